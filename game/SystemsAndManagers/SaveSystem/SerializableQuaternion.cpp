/*
 * Formats the cached rotation with five decimals per component, using the EnUS number format.
 */
#include "SystemsAndManagers/SaveSystem/SerializableQuaternion.h"

#include "Utilities/NumberFormat.h"

namespace SaveSystemDataArchitecture {

std::string SerializableQuaternion::ToString() const {
    const auto& f = NumberFormat::EnUS();
    engine::Quaternion q = Quaternion();
    std::string text = "(";
    for (float c : {q.x, q.y, q.z, q.w}) {
        // Past the opening bracket, so a component is already written.
        if (text.size() > 1) text += ", ";
        text += f.FormatFixed(c, 5);
    }
    text += ")";
    return text;
}

}  // namespace SaveSystemDataArchitecture
