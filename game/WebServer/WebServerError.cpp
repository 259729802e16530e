/*
 * Turns the web server's error names into values, and values into text for the player. The text
 * comes from the language manager by way of a localization key, or from the enumerator's own name
 * when the key is empty.
 */
#include "WebServer/WebServerError.h"

#include <stdexcept>

#include "SystemsAndManagers/LanguageManager.h"

WebServerError WebServerError::Create(ErrorType type) {
    WebServerError created;
    created.error = type;
    return created;
}

WebServerError WebServerError::Create(const std::string& name) {
    return Create(protocol::web::ErrorNamed(name).value_or(ErrorType::Unknown));
}

ErrorType WebServerError::Error() const {
    if (!error) throw std::logic_error("Nullable object must have a value.");
    return *error;
}

std::string WebServerError::LocalizationKey(ErrorType type) {
    switch (type) {
        case ErrorType::Unknown:
            return "unknownError";
        case ErrorType::NonConnection:
            return "connectionError";
        case ErrorType::PlayerNotFound:
            return "playerNotFound";
        case ErrorType::PromoNotFound:
            return "PromoNotFound";
        case ErrorType::PromoSoldOut:
            return "PromoSoldOut";
        case ErrorType::GameVersionNotSupportingForThisPromo:
            return "GameVersionNotSupportingForThisPromo";
        case ErrorType::PromoNotFoundForPlayer:
            // The empty key makes ToString skip the language manager.
            return "";
    }
    // Reached by a value that no case lists, so it still gets a key.
    return "unknownError";
}

std::string WebServerError::ToString() {
    // The Unknown is stored, so Error() no longer throws after this call.
    if (!error) error = ErrorType::Unknown;
    const std::string key = LocalizationKey(*error);
    if (key.empty()) {
        if (auto name = EnumName(*error)) return std::string(*name);
        return std::to_string(static_cast<int>(*error));
    }
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : std::string("NAN");
}
