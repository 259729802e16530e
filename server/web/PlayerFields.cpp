/*
 * Turns the name and value of one uploaded field into a reason for refusing it, or none when the
 * value fits the kind that KindOf gives for the name.
 */
#include "web/PlayerFields.h"

#include "protocol/web/Fields.h"

namespace web {

std::optional<std::string> PlayerFields::WhyRefused(std::string_view name, std::string_view value) {
    using protocol::web::FieldKind;
    const auto kind = protocol::web::KindOf(name);
    // The name comes from the upload and may be long, so the reason quotes its first 64 bytes at
    // most.
    const std::string field(name.substr(0, 64));
    if (!kind) return "unknown field " + field;
    if (protocol::web::FitsKind(*kind, value)) return std::nullopt;
    switch (*kind) {
        case FieldKind::Text:
            return std::nullopt;
        case FieldKind::Number:
            return "field " + field + " is not a 32-bit decimal number";
        case FieldKind::List:
            return "field " + field + " is not the JSON text of a list";
        case FieldKind::Section:
            return "field " + field + " is not the JSON text of a section";
    }
    return "field " + field + " has no kind";
}

}  // namespace web
