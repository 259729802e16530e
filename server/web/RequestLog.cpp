/*
 * Builds the log text of one request on a single line. Line first gathers the ids to hide, from
 * the form's id fields and from the list its caller adds, then sends the path, the form's names
 * and values, the reply and the note through MaskIds and Cut. Nothing is kept between calls except
 * the constant list of id field names.
 */
#include "web/RequestLog.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "web/Database.h"

namespace web {

namespace {

// Gives an id as it stands between the quotes of a JSON string, since a reply may carry it
// escaped: a"b becomes a\"b. Invalid UTF-8 is replaced here, where the library's default would
// throw.
std::string InsideJson(const std::string& text) {
    const std::string quoted =
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return quoted.substr(1, quoted.size() - 2);
}

}  // namespace

const std::vector<std::string>& RequestLog::IdFields() {
    static const std::vector<std::string> fields{"authID", "userID"};
    return fields;
}

// The mask is as long as the id: ten bytes give six stars and the last four bytes. An id of four
// bytes or fewer becomes stars only, because its tail would be the whole id.
std::string RequestLog::MaskId(std::string_view id) {
    const std::size_t shown = id.size() > 4 ? 4 : 0;
    return std::string(id.size() - shown, '*') + std::string(id.substr(id.size() - shown));
}

std::string RequestLog::MaskIds(std::string_view text, std::vector<std::string> ids) {
    // Longest first: if "abcd" were masked before "xxabcdyy", the longer id would be broken up and
    // no longer found.
    std::sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    // Masks keep an id's length, so only what starts within the part a line shows needs a look.
    const std::size_t shownUpTo = std::min(text.size(), MaxTextLength + 1);
    std::string out(text);
    for (const auto& id : ids) {
        // An empty text is found at every position and would never move the search below forward.
        if (id.empty()) continue;
        const std::string masked = MaskId(id);
        for (const std::string& form : {id, InsideJson(id)}) {
            for (std::size_t at = out.find(form); at < shownUpTo; at = out.find(form, at + form.size()))
                out.replace(at, form.size(), form == id ? masked : std::string(form.size(), '*'));
        }
    }
    return out;
}

std::string RequestLog::Cut(std::string_view text) {
    std::size_t length = text.size();
    bool cut = false;
    if (length > MaxTextLength) {
        length = MaxTextLength;
        // Back off to the start of a UTF-8 character.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
        cut = true;
    }
    std::string out;
    out.reserve(length + 8);
    for (char c : text.substr(0, length)) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes are written as visible escapes, so a text cannot break the line in two;
        // byte 0x1B, for one, becomes \x1B.
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    if (cut) out += "...";
    return out;
}

std::string RequestLog::Line(const Request& request) {
    std::vector<std::string> ids;
    if (request.form) {
        for (const auto& field : IdFields()) {
            const auto [begin, end] = request.form->equal_range(field);
            for (auto it = begin; it != end && ids.size() < MaxMaskedIds; ++it)
                if (it->second.size() <= Database::MaxIdLength) ids.push_back(it->second);
        }
    }
    for (const auto& id : request.ids)
        if (ids.size() < MaxMaskedIds) ids.push_back(id);
    // Masking has to come before cutting: an id cut in half at the end would no longer match and
    // its first part would be shown.
    auto shown = [&ids](std::string_view text) { return Cut(MaskIds(text, ids)); };

    std::string line(request.method);
    line.append(" ").append(shown(request.path));
    if (request.form) {
        std::size_t count = 0;
        for (const auto& [name, value] : *request.form) {
            if (++count > MaxShownFields) {
                line.append(" ...");
                break;
            }
            const bool isId = std::find(IdFields().begin(), IdFields().end(), name) != IdFields().end();
            line.append(" ").append(shown(name)).append("=").append(isId ? Cut(MaskId(value)) : shown(value));
        }
    }
    line.append(" -> ").append(std::to_string(request.status)).append(" ").append(shown(request.reply));
    if (!request.note.empty()) line.append(" (").append(shown(request.note)).append(")");
    return line;
}

}  // namespace web
