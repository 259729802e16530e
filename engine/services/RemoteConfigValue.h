#pragma once
// One value of the remote configuration, held as text and read as a truth value, a number or text.
#include <map>
#include <string>

#include "engine/core/Json.h"

namespace engine::services {

class RemoteConfigValue {
public:
    enum class Source {
        Static,   // no value under the key
        Default,  // the value set as a default
        Remote,   // the value of the last activated fetch
    };

    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, Source source) : text_(std::move(text)), source_(source) {}
    // A JSON string gives its characters; any other value its compact JSON text (true, 12.5, {...}).
    static RemoteConfigValue FromJson(const Json& value, Source source);

    const std::string& AsString() const { return text_; }
    // "1", "true", "t", "yes", "y", "on" are true and "0", "false", "f", "no", "n", "off" and the
    // empty text false, in any letter case; any other text fails with std::invalid_argument.
    bool AsBool() const;
    // The whole text as a decimal number ("." as separator, optional exponent); fails with
    // std::invalid_argument for anything else, the infinities and not-a-number included.
    double AsDouble() const;
    Source source() const { return source_; }

    friend bool operator==(const RemoteConfigValue&, const RemoteConfigValue&) = default;

private:
    std::string text_;
    Source source_ = Source::Static;
};

using RemoteConfigValues = std::map<std::string, RemoteConfigValue>;

}  // namespace engine::services
