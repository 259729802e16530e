#include "web/RequestLog.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace web {

namespace {

constexpr const char* kSignInIdField = "authID";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string RequestLog::MaskId(std::string_view id) {
    const std::size_t shown = id.size() > 4 ? 4 : 0;
    return std::string(id.size() - shown, '*') + std::string(id.substr(id.size() - shown));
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

std::string RequestLog::Line(const httplib::Request& request, const httplib::Params& form,
                             const httplib::Response& response) {
    std::string line = request.method;
    line.append(" ").append(Cut(request.path));
    std::string signInId;
    for (const auto& [name, value] : form) {
        line.append(" ").append(Cut(name)).append("=");
        if (name == kSignInIdField) {
            signInId = value;
            line += Cut(MaskId(value));
        } else {
            line += Cut(value);
        }
    }
    std::string body = response.body;
    // A record echoes the sign-in id it belongs to: it is masked there too.
    if (!signInId.empty()) {
        ReplaceAll(body, signInId, MaskId(signInId));
        std::string quoted =
            nlohmann::json(signInId).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        ReplaceAll(body, quoted.substr(1, quoted.size() - 2), MaskId(signInId));
    }
    line.append(" -> ").append(std::to_string(response.status)).append(" ").append(Cut(body));
    return line;
}

}  // namespace web
