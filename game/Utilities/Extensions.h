#pragma once
// Shared helpers of the whole game: number, date and enumeration texts, JSON texts and copies, the
// JSON validity test, list and array helpers, a weighted random choice, scene look-ups, colour
// texts and rotations. Stateless apart from the three shared number formats.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "SystemsAndManagers/SaveSystem/SaveRecordJson.h"
#include "Utilities/DateTime.h"
#include "Utilities/EnumTraits.h"
#include "Utilities/NumberFormat.h"
#include "Utilities/SerializableTwoDimensionArray.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Extensions {

// ---- Culture and platform

// The neutral English number format with "," as decimal separator.
const NumberFormat& CommaCulture();
// ... with "." as decimal separator.
const NumberFormat& PointCulture();
// ... with "/" as decimal separator.
const NumberFormat& LineCulture();

bool IsAndroidPlatform();
bool IsiOSPlatform();

// ---- Numbers and enumerations

// Whether the text is a 32-bit whole number (blanks around and a leading sign allowed).
bool IsInt(const std::string& str);
// The whole number of the text; 0 and the error "Can't parse this string: <text>" when it is none.
int ToInt(const std::string& str);

// The value whose name equals the text ignoring letter case, or whose number the text is; throws
// std::invalid_argument for any other text.
template <NamedEnum E>
E ParseEnum(const std::string& value);
// The value whose name equals the text exactly, or whose number it is; false and the value 0 otherwise.
template <NamedEnum E>
bool TryParseEnum(const std::string& value, E& result);
// The next value in the order of their numbers; the largest is followed by the value 0.
template <NamedEnum E>
E GetNextEnum(E v);
// The previous value; the value 0 is preceded by the largest.
template <NamedEnum E>
E GetPreviousEnum(E v);

// ---- Dates and times

// "dd.MM.yyyy HH:mm:ss" (05.03.2024 14:07:09).
std::string ConvertDateTimeToString(const DateTime& value);
// Reads exactly that form; any other text throws std::invalid_argument.
DateTime ConvertStringToDateTime(const std::string& value);
// Whole seconds from the start of 1970 (UTC, as a local clock time) to the value.
int ConvertDateTimeToTimestamp(const DateTime& value);
// The local clock time `value` seconds after the start of 1970 UTC.
DateTime ConvertTimestampToDateTime(float value);

// ---- JSON

// The JSON text of a value; saved records are written through their members.
template <typename T>
std::string SerializeObject(T&& obj, bool indentedFormatting = false);
// A saved record read back from its JSON text: a new object (std::shared_ptr) that shares nothing
// with the source. Other values come back by value.
template <typename T>
auto DeepCopyObjectWithJson(T& obj);
// Whether the text has the shape of a JSON object or array and parses; parse errors are logged.
bool IsValidJson(const std::string& strInput);
// ... and reads as a T.
template <typename T>
bool IsValidJson(const std::string& strInput);
// ... and gives what it read in `result` (T{} when false). For a record, T is std::shared_ptr<R>.
template <typename T>
bool IsValidJson(const std::string& strInput, T& result);

// The JSON text of a value with the save value converter; texts escape every character outside
// ASCII as \uXXXX so that the text may go through the save-file cipher.
template <typename T>
std::string SerializeSaveSystemObject(T&& obj, bool indentedFormatting = false);
// A copy through the save value converter's compact JSON (records as std::shared_ptr<R>).
template <typename T>
auto DeepCopySaveSystemObjectWithJson(T& obj);

// ---- Collections and arrays

template <typename C>
requires requires(const C& c) {
    std::size(c);
}
bool HaveIndex(const C& list, int index) {
    auto count = std::size(list);
    return count > 0 && index >= 0 && static_cast<size_t>(index) < static_cast<size_t>(count);
}
template <typename C>
bool HaveIndex(const std::shared_ptr<C>& list, int index) {
    return list && HaveIndex(*list, index);
}
template <typename C>
bool HaveIndex(const C* list, int index) {
    return list && HaveIndex(*list, index);
}

// Whether two lists hold the very same element objects in the same places (both absent: true).
// Elements held by std::shared_ptr are the same when they point at one object; elements held by
// value belong to their list, so two lists of them are the same only as one list or when empty.
template <typename E>
bool CheckListClassesAreSame(const std::shared_ptr<std::vector<E>>& list,
                             const std::shared_ptr<std::vector<E>>& compareList);

// A new list with the element at oldIndex moved to newIndex; the same list when the two are equal.
// Indexes outside the list throw std::out_of_range.
template <typename T>
std::shared_ptr<std::vector<T>> ShiftElement(const std::shared_ptr<std::vector<T>>& list, int oldIndex,
                                             int newIndex);

template <typename T>
SerializableTwoDimensionArray<T> ResizeArray(const SerializableTwoDimensionArray<T>& source, int rows,
                                             int cols);
// Rows of `width` elements filled from the flat array in order; the last row is padded with T{}.
template <typename T>
SerializableTwoDimensionArray<T> ToTwoDimensionArray(const std::vector<T>& flatArray, int width);

// One of the objects, drawn at random with the percentages (which must add up to 100) as weights.
template <typename T>
T GetRandomObjectByPercentage(const std::vector<T>& objects, const std::vector<float>& percentages);
// The same choice for a number already drawn from 0.0001 to 100.
template <typename T>
T GetRandomObjectByPercentage(const std::vector<T>& objects, const std::vector<float>& percentages,
                              float drawnNumber);

// ---- Scene objects

// Every descendant, depth first.
std::vector<engine::Transform*> GetAllChildsDeep(const engine::Transform& parent);
engine::GameObject& SetName(engine::GameObject& gameObject, const std::string& name);
void SetLayer(engine::GameObject& gameObject, int layer, bool applyToChildren);
// The component T of the object at a "/"-separated path of names in the active scene ("\" counts
// as "/", empty parts are skipped); none when that object has no T. Throws std::invalid_argument
// "The path is null" for an empty path and "The path is corrupt" when a name matches nothing.
template <typename T>
T* FindComponentInScene(const std::string& path);

// ---- Colours, geometry, application

// "#RRGGBBAA": each channel times 255, halves to even, clamped to 0..255.
std::string ToHexColor(engine::Color color);
// The colour of "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; opaque white for any other text.
engine::Color ToColorFromHex(const std::string& hex);
float Distance(engine::Vector3 a, engine::Vector3 b);
engine::Quaternion TransformRotation(const engine::Transform& target, engine::Quaternion localRotation);
engine::Quaternion InverseTransformRotation(const engine::Transform& target,
                                            engine::Quaternion worldRotation);
// The rotation of Euler angles in degrees.
engine::Quaternion ToQuaternion(engine::Vector3 v);
void Quit();

// Interface helpers: each changes one component and keeps the others.
void SetAlpha(engine::ui::Graphic& graphic, float alpha);
void SetSizeDeltaX(engine::ui::RectTransform& rect, float value);
void SetSizeDeltaY(engine::ui::RectTransform& rect, float value);
void SetAnchorPosX(engine::ui::RectTransform& rect, float value);
void SetAnchorPosY(engine::ui::RectTransform& rect, float value);
void SetPivotPosX(engine::ui::RectTransform& rect, float value);
void SetPivotPosY(engine::ui::RectTransform& rect, float value);
// A tween of the source's volume to endValue over duration seconds of real time.
engine::tween::Tween DoVolume(engine::audio::AudioSource& source, float endValue, float duration);

// ---- Implementation

namespace detail {
// A number from 0.0001 to 100, both included, from the game's shared random generator.
float DrawPercentage();
std::string ParseTrimmed(const std::string& value);
bool EqualsIgnoringCase(const std::string& a, std::string_view b);
[[noreturn]] void ThrowNoElements();
template <typename T>
using CopyOf = std::conditional_t<SaveRecord<std::remove_cvref_t<T>>, std::shared_ptr<std::remove_cvref_t<T>>,
                                  std::remove_cvref_t<T>>;
template <typename T>
engine::Json ToJson(T& obj, const JsonValueConverterForSaveValues& converter) {
    if constexpr (SaveRecord<T>)
        return SaveRecordJson::WriteRecord(obj, converter);
    else
        return SaveRecordJson::Write(obj, converter);
}
}  // namespace detail

template <NamedEnum E>
E ParseEnum(const std::string& value) {
    std::string text = detail::ParseTrimmed(value);
    for (const auto& entry : EnumTraits<E>::entries)
        if (detail::EqualsIgnoringCase(text, entry.name)) return entry.value;
    int number = 0;
    if (!text.empty() && NumberFormat::TryParseInt32(text, number)) return static_cast<E>(number);
    throw std::invalid_argument("Requested value '" + value + "' was not found.");
}

template <NamedEnum E>
bool TryParseEnum(const std::string& value, E& result) {
    for (const auto& entry : EnumTraits<E>::entries)
        if (entry.name == value) {
            result = entry.value;
            return true;
        }
    int number = 0;
    if (NumberFormat::TryParseInt32(value, number)) {
        result = static_cast<E>(number);
        return true;
    }
    result = static_cast<E>(0);
    return false;
}

namespace detail {
template <NamedEnum E>
std::vector<E> SortedValuesThenZero() {
    std::vector<E> values;
    for (const auto& entry : EnumTraits<E>::entries) values.push_back(entry.value);
    std::stable_sort(values.begin(), values.end(), [](E a, E b) {
        return static_cast<std::underlying_type_t<E>>(a) < static_cast<std::underlying_type_t<E>>(b);
    });
    values.push_back(static_cast<E>(0));
    return values;
}
template <typename E>
E ValueAfter(const std::vector<E>& sequence, E v) {
    auto it = std::find(sequence.begin(), sequence.end(), v);
    if (it == sequence.end() || std::next(it) == sequence.end()) ThrowNoElements();
    return *std::next(it);
}
}  // namespace detail

template <NamedEnum E>
E GetNextEnum(E v) {
    return detail::ValueAfter(detail::SortedValuesThenZero<E>(), v);
}

template <NamedEnum E>
E GetPreviousEnum(E v) {
    auto sequence = detail::SortedValuesThenZero<E>();
    std::reverse(sequence.begin(), sequence.end());
    return detail::ValueAfter(sequence, v);
}

template <typename T>
std::string SerializeObject(T&& obj, bool indentedFormatting) {
    JsonValueConverterForSaveValues converter;
    return detail::ToJson(obj, converter).dump(indentedFormatting ? 2 : -1);
}

template <typename T>
auto DeepCopyObjectWithJson(T& obj) {
    std::string text = SerializeObject(obj);
    JsonValueConverterForSaveValues converter;
    return SaveRecordJson::Read<detail::CopyOf<T>>(engine::Json::parse(text), converter);
}

template <typename T>
bool IsValidJson(const std::string& strInput) {
    detail::CopyOf<T> ignored{};
    return IsValidJson(strInput, ignored);
}

template <typename T>
bool IsValidJson(const std::string& strInput, T& result) {
    if (!IsValidJson(strInput)) {
        result = T{};
        return false;
    }
    try {
        JsonValueConverterForSaveValues converter;
        result = SaveRecordJson::Read<T>(engine::Json::parse(strInput), converter);
        return true;
    } catch (const std::exception&) {
        result = T{};
        return false;
    }
}

template <typename T>
std::string SerializeSaveSystemObject(T&& obj, bool indentedFormatting) {
    JsonValueConverterForSaveValues converter;
    return converter.ToText(detail::ToJson(obj, converter), indentedFormatting ? 2 : -1);
}

template <typename T>
auto DeepCopySaveSystemObjectWithJson(T& obj) {
    std::string text = SerializeSaveSystemObject(obj);
    JsonValueConverterForSaveValues converter;
    return SaveRecordJson::Read<detail::CopyOf<T>>(engine::Json::parse(text), converter);
}

template <typename E>
bool CheckListClassesAreSame(const std::shared_ptr<std::vector<E>>& list,
                             const std::shared_ptr<std::vector<E>>& compareList) {
    return SaveSystemDataArchitecture::SameElements(list, compareList);
}

template <typename T>
std::shared_ptr<std::vector<T>> ShiftElement(const std::shared_ptr<std::vector<T>>& list, int oldIndex,
                                             int newIndex) {
    if (oldIndex == newIndex) return list;
    std::vector<T> array = list ? *list : std::vector<T>{};
    auto at = [&](int i) -> T& {
        if (i < 0 || static_cast<size_t>(i) >= array.size())
            throw std::out_of_range("Index was outside the bounds of the array.");
        return array[static_cast<size_t>(i)];
    };
    T moved = at(oldIndex);
    at(newIndex);
    if (newIndex < oldIndex) {
        for (int i = oldIndex; i > newIndex; --i) at(i) = at(i - 1);
    } else {
        for (int i = oldIndex; i < newIndex; ++i) at(i) = at(i + 1);
    }
    at(newIndex) = moved;
    return std::make_shared<std::vector<T>>(std::move(array));
}

template <typename T>
SerializableTwoDimensionArray<T> ResizeArray(const SerializableTwoDimensionArray<T>& source, int rows,
                                             int cols) {
    SerializableTwoDimensionArray<T> result(rows, cols);
    int keepRows = std::min(rows, source.GetLength(0));
    int keepCols = std::min(cols, source.GetLength(1));
    for (int i = 0; i < keepRows; ++i)
        for (int j = 0; j < keepCols; ++j) result(i, j) = source(i, j);
    return result;
}

template <typename T>
SerializableTwoDimensionArray<T> ToTwoDimensionArray(const std::vector<T>& flatArray, int width) {
    if (width <= 0) throw std::invalid_argument("width must be positive");
    int rows =
        static_cast<int>(std::ceil(static_cast<double>(flatArray.size()) / static_cast<double>(width)));
    SerializableTwoDimensionArray<T> result(rows, width);
    for (size_t i = 0; i < flatArray.size(); ++i)
        result(static_cast<int>(i) / width, static_cast<int>(i) % width) = flatArray[i];
    return result;
}

template <typename T>
T GetRandomObjectByPercentage(const std::vector<T>& objects, const std::vector<float>& percentages) {
    return GetRandomObjectByPercentage(objects, percentages, detail::DrawPercentage());
}

template <typename T>
T GetRandomObjectByPercentage(const std::vector<T>& objects, const std::vector<float>& percentages,
                              float drawnNumber) {
    if (objects.size() != percentages.size())
        throw std::runtime_error("objects count is not equal to percentages count");
    if constexpr (requires(const T& t) { t == nullptr; }) {
        for (const auto& o : objects)
            if (o == nullptr) throw std::runtime_error("One or more objects are empty");
    }
    for (float p : percentages)
        if (p < 0) throw std::runtime_error("One or more percentages are less than 0");
    double total = 0;
    for (float p : percentages) total += p;
    if (static_cast<float>(total) != 100.0f)
        throw std::runtime_error("The total of percentages is not equal to 100");

    std::vector<size_t> order(objects.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return percentages[a] < percentages[b]; });
    float running = 0;
    for (size_t i : order) {
        running += percentages[i];
        if (percentages[i] <= 0) continue;
        if (running >= drawnNumber) return objects[i];
    }
    throw std::runtime_error("WTF");
}

template <typename T>
T* FindComponentInScene(const std::string& path) {
    if (path.empty()) throw std::invalid_argument("The path is null");
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    if (parts.empty()) throw std::invalid_argument("The path is corrupt");

    engine::GameObject* current = nullptr;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->name() == parts[0]) {
            current = root;
            break;
        }
    if (!current) throw std::invalid_argument("The path is corrupt");
    for (size_t i = 1; i < parts.size(); ++i) {
        engine::GameObject* next = nullptr;
        for (engine::Transform* child : current->transform().children())
            if (child->gameObject().name() == parts[i]) {
                next = &child->gameObject();
                break;
            }
        if (!next) throw std::invalid_argument("The path is corrupt");
        current = next;
    }
    return current->GetComponent<T>();
}

}  // namespace Extensions
