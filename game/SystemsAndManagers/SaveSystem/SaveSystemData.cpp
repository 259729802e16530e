/*
 * Holds one save entry as text plus a kind number, and turns that text back into typed values. The
 * Set template picks the kind and formats the text before handing both to Store; GetValueAsType
 * goes the other way through the Parse helpers. Those report bad text as an empty optional instead
 * of throwing, so the template can call LogFailure first and throw afterwards.
 */
#include "SystemsAndManagers/SaveSystem/SaveSystemData.h"

#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/SaveSystem/JsonValueConverterForSaveValues.h"
#include "engine/core/Application.h"

void SaveSystemData::Store(const std::string& entryKey, std::string text, std::optional<int> kind,
                           const std::string& typeName) {
    if (engine::Application::isDevelopmentBuild() && IsIncludingNonASCIICharhacter(text))
        engine::Log::Error("[SaveSystemData] Contains non ascii character(s) : " + text);
    // Without a kind the previous valueT stays, yet the key and text below are still replaced.
    if (kind)
        valueT = *kind;
    else
        engine::Log::Error("An error occured. valueTypeCache : " + typeName);
    key = entryKey;
    sValue = std::move(text);
}

std::type_index SaveSystemData::GetValueType() const {
    switch (valueT) {
        case 0:
            return typeid(std::string);
        case 1:
            return typeid(int);
        case 2:
            return typeid(float);
        case 3:
            return typeid(bool);
        default:
            throw std::runtime_error("Undefined value type : " + std::to_string(valueT));
    }
}

bool SaveSystemData::IsIncludingNonASCIICharhacter(const std::string& text) {
    // The unsigned type matters: where plain char is signed, bytes from 0x80 up would be negative
    // and never pass the test.
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

std::optional<int> SaveSystemData::ParseWhole(const std::string& text) const {
    int value = 0;
    if (NumberFormat::TryParseInt32(text, value)) return value;
    return std::nullopt;
}

std::optional<bool> SaveSystemData::ParseFlag(const std::string& text) const {
    // "True" or "False" in any letter case, blanks around allowed.
    size_t first = text.find_first_not_of(" \t\n\v\f\r");
    // Empty or all-blank text has no first character, so it ends here before substr could get a
    // bad offset.
    if (first == std::string::npos) return std::nullopt;
    size_t last = text.find_last_not_of(" \t\n\v\f\r");
    JsonValueConverterForSaveValues converter;
    try {
        // For " true " first is 1 and last is 4, so substr(1, 4) passes "true" to the converter.
        return converter.ReadJson<bool>(engine::Json(text.substr(first, last - first + 1)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<float> SaveSystemData::ParseFloat(const std::string& text) const {
    JsonValueConverterForSaveValues converter;
    try {
        return converter.ReadJson<float>(engine::Json(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void SaveSystemData::LogFailure(const char* step, int beacon, const std::string& text,
                                const std::string& typeName) const {
    // The key may still be unset here, hence the empty fallback.
    engine::Log::Error(std::string(step) + " : " + text + " : " + typeName + " : " + key.value_or("") +
                       " : FormatException: The input string '" + text + "' was not in a correct format.");
    PluginCenter::Send(AnalyticsEvents::DebugError(beacon, std::string_view(text)));
}
