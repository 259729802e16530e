#pragma once
// A URL-encoded form ("Event=GetData&authID=g%2D1"): its fields in the order they came, a name
// possibly more than once.

#include <map>
#include <string>
#include <string_view>

namespace web {

using Form = std::multimap<std::string, std::string>;

class FormReader {
public:
    // Splits at "&" and "=", turns "+" into a blank and "%XX" into its byte; a "%" not followed by two
    // hexadecimal digits stays as it is. A field without "=" has an empty value.
    static Form Read(std::string_view encoded);

    // The first value of a field, or an empty text.
    static std::string First(const Form& form, const std::string& name);

    static std::string Decode(std::string_view text);
};

}  // namespace web
