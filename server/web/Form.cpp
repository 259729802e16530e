/*
 * Turns URL-encoded text into a multimap: Read cuts the raw text into pairs, Decode converts each
 * name and value to bytes, and First looks a field up by its decoded name.
 */
#include "web/Form.h"

namespace web {

namespace {

// Gives -1 for a non-digit, which Decode rules out before doing arithmetic.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string FormReader::Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // "%2D" gives 2 * 16 + 13 = 45, the byte for "-".
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

Form FormReader::Read(std::string_view encoded) {
    Form form;
    while (!encoded.empty()) {
        const auto amp = encoded.find('&');
        const std::string_view pair = encoded.substr(0, amp);
        encoded = amp == std::string_view::npos ? std::string_view() : encoded.substr(amp + 1);
        if (pair.empty()) continue;
        const auto equals = pair.find('=');
        const std::string_view name = pair.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        // Decoding follows splitting, so "%26" in a value becomes "&" without cutting the field
        // there.
        form.emplace(Decode(name), Decode(value));
    }
    return form;
}

std::string FormReader::First(const Form& form, const std::string& name) {
    // A multimap keeps equal keys in insertion order, so lower_bound lands on the earliest one.
    const auto found = form.lower_bound(name);
    return found == form.end() || found->first != name ? std::string() : found->second;
}

}  // namespace web
