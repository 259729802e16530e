#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

#include "Native/AnalyticsEvents.h"
#include "Utilities/NumberFormat.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

// A typed key/value save entry: the value is kept as text with the number of its kind
// (0 text, 1 whole number, 2 float, 3 flag).
class SaveSystemData {
public:
    std::optional<std::string> key;
    int valueT = 0;
    std::optional<std::string> sValue;

    SaveSystemData() = default;
    template <typename T>
    SaveSystemData(const std::string& entryKey, const T& value) {
        Set(entryKey, value);
    }

    // Stores the key, the value's text and its kind; a value of another type keeps the kind and
    // logs "An error occured. valueTypeCache : <type>".
    template <typename T>
    void Set(const std::string& entryKey, const T& value);

    // The type of the stored kind; throws "Undefined value type : <kind>" for an unknown kind.
    std::type_index GetValueType() const;

    // The stored text as T (text, whole number, float or flag). A text that does not convert logs
    // its error and throws "Undefined value type : <type> : <text>", as does any other T.
    template <typename T>
    T GetValueAsType();

    // Whether the text holds a character outside ASCII.
    static bool IsIncludingNonASCIICharhacter(const std::string& text);

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "key", [this] { return key; }, [this](std::optional<std::string> x) { key = std::move(x); });
        v.Member(
            "valueT", [this] { return valueT; }, [this](int x) { valueT = x; });
        v.Member(
            "sValue", [this] { return sValue; },
            [this](std::optional<std::string> x) { sValue = std::move(x); });
    }

private:
    void Store(const std::string& entryKey, std::string text, std::optional<int> kind,
               const std::string& typeName);
    std::optional<int> ParseWhole(const std::string& text) const;
    std::optional<bool> ParseFlag(const std::string& text) const;
    std::optional<float> ParseFloat(const std::string& text) const;
    // Logs a text that did not convert and sends the internal-error beacon of that step.
    void LogFailure(const char* step, int beacon, const std::string& text, const std::string& typeName) const;
};

template <typename T>
void SaveSystemData::Set(const std::string& entryKey, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        Store(entryKey, value ? "True" : "False", 3, engine::TypeName<T>());
    } else if constexpr (std::is_same_v<T, int>) {
        Store(entryKey, std::to_string(value), 1, engine::TypeName<T>());
    } else if constexpr (std::is_same_v<T, float>) {
        Store(entryKey, NumberFormat::EnUS().Format(value), 2, engine::TypeName<T>());
    } else if constexpr (std::is_convertible_v<T, std::string>) {
        Store(entryKey, std::string(value), 0, engine::TypeName<std::string>());
    } else {
        Store(entryKey, engine::TypeName<T>(), std::nullopt, engine::TypeName<T>());
    }
}

template <typename T>
T SaveSystemData::GetValueAsType() {
    std::string typeName = engine::TypeName<T>();
    if constexpr (std::is_same_v<T, std::string>) {
        if (!sValue) sValue = "";
        return *sValue;
    } else if constexpr (std::is_same_v<T, int>) {
        if (!sValue) sValue = "0";
        if (auto v = ParseWhole(*sValue)) return *v;
        LogFailure("0", AnalyticsEvents::SavedValueUnreadable, *sValue, typeName);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!sValue) sValue = "False";
        if (auto v = ParseFlag(*sValue)) return *v;
        LogFailure("0", AnalyticsEvents::SavedValueUnreadable, *sValue, typeName);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!sValue) sValue = "0";
        if (auto v = ParseFloat(*sValue)) return *v;
        LogFailure("1", AnalyticsEvents::SavedDecimalUnreadable, *sValue, typeName);
    }
    throw std::runtime_error("Undefined value type : " + typeName + " : " + sValue.value_or(""));
}
