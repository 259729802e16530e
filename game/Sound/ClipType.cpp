/*
 * Turns a sound effect's value into text for error messages.
 */
#include "Sound/ClipType.h"

std::string ClipTypeName(ClipType clipType) {
    if (auto name = EnumName(clipType)) return std::string(*name);
    return std::to_string(static_cast<int>(clipType));
}
