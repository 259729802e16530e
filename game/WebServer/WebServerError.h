#pragma once
#include <optional>
#include <string>

#include "WebServer/ErrorType.h"

// The error a web-server callback carries; shown to the player through its localized text.
class WebServerError {
public:
    // No value yet; ToString gives it Unknown.
    WebServerError() = default;

    std::optional<ErrorType> error;

    static WebServerError Create(ErrorType type);
    // The value named exactly (letter case counts) by the text; Unknown for any other text.
    static WebServerError Create(const std::string& name);

    // The value; throws std::logic_error when there is none.
    ErrorType Error() const;

    // The text of the value's key ("unknownError", "connectionError", ...) in the player's language
    // ("NAN" without a language manager); the value's own name for PromoNotFoundForPlayer, which has
    // no key. An error without a value becomes Unknown.
    std::string ToString();

    // The localization key of a value; empty for PromoNotFoundForPlayer.
    static std::string LocalizationKey(ErrorType type);
};
