/*
 * Free helper functions for number formats, dates, JSON checks, the object tree, colours,
 * rotations, interface rectangles and volume fades. They are mostly independent of each other;
 * LocalClockOf serves both timestamp conversions, and SetLayer walks the tree through
 * GetAllChildsDeep. Bad input is answered differently from one to the next: ToInt logs and gives
 * 0, ToColorFromHex gives white, and the conversions that produce a DateTime throw.
 */
#include "Utilities/Extensions.h"

#include <climits>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

namespace Extensions {

namespace {

// The width counts digits only and the sign goes in front: -5 at width 2 gives "-05". A longer
// number is not cut, so 123 at width 2 stays "123".
std::string Pad(long long value, size_t width) {
    bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    if (digits.size() < width) digits.insert(digits.begin(), width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// The local clock time of a moment given as seconds since 1970 UTC.
std::chrono::local_seconds LocalClockOf(std::time_t moment) {
    std::tm local{};
    // Fills the caller's own struct, so threads do not share a result buffer as they may with
    // localtime.
    localtime_r(&moment, &local);
    using namespace std::chrono;
    // tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 is January 2024.
    auto day = local_days{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                          static_cast<unsigned>(local.tm_mday)};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

const NumberFormat& CommaCulture() {
    // Built on the first call and kept until the program ends, so the returned reference may be
    // held.
    static const NumberFormat format(',', ',');
    return format;
}

const NumberFormat& PointCulture() {
    static const NumberFormat format('.', ',');
    return format;
}

const NumberFormat& LineCulture() {
    static const NumberFormat format('/', ',');
    return format;
}

bool IsAndroidPlatform() {
    return true;
}
bool IsiOSPlatform() {
    return false;
}

bool IsInt(const std::string& str) {
    int ignored = 0;
    return NumberFormat::TryParseInt32(str, ignored);
}

int ToInt(const std::string& str) {
    int value = 0;
    if (NumberFormat::TryParseInt32(str, value)) return value;
    engine::Log::Error("Can't parse this string: " + str);
    // The same result as for the text "0"; a caller that must tell them apart asks IsInt first.
    return 0;
}

std::string ConvertDateTimeToString(const DateTime& value) {
    using namespace std::chrono;
    // Rounds down rather than towards zero, which matters before 1970: half a second before
    // midnight on 1 January 1970 becomes 23:59:59 of the day before. Fractions of a second are
    // dropped from the text.
    auto secondsTime = floor<seconds>(value);
    auto day = floor<days>(secondsTime);
    year_month_day date{day};
    hh_mm_ss<seconds> time{secondsTime - day};
    return Pad(static_cast<unsigned>(date.day()), 2) + "." + Pad(static_cast<unsigned>(date.month()), 2) +
           "." + Pad(static_cast<int>(date.year()), 4) + " " + Pad(time.hours().count(), 2) + ":" +
           Pad(time.minutes().count(), 2) + ":" + Pad(time.seconds().count(), 2);
}

DateTime ConvertStringToDateTime(const std::string& value) {
    auto fail = [&]() -> DateTime {
        throw std::invalid_argument("String '" + value + "' was not recognized as a valid DateTime.");
    };
    // dd.MM.yyyy HH:mm:ss
    static constexpr char kPattern[] = "00.00.0000 00:00:00";
    // sizeof counts the closing null character, hence the 1 taken off; a valid text has 19
    // characters.
    if (value.size() != sizeof(kPattern) - 1) return fail();
    for (size_t i = 0; i < value.size(); ++i) {
        bool digit = value[i] >= '0' && value[i] <= '9';
        // A '0' in the pattern stands for a digit and any other character for itself, so
        // "1.2.2024" or a dash between the parts fails.
        if (kPattern[i] == '0' ? !digit : value[i] != kPattern[i]) return fail();
    }
    auto number = [&](size_t at, size_t length) {
        int n = 0;
        for (size_t i = at; i < at + length; ++i) n = n * 10 + (value[i] - '0');
        return n;
    };
    using namespace std::chrono;
    // The pattern check has already proved these positions to be digits: "31.12.2024 23:59:58"
    // gives 31, 12, 2024, 23, 59 and 58.
    int d = number(0, 2), mo = number(3, 2), y = number(6, 4), h = number(11, 2), mi = number(14, 2),
        s = number(17, 2);
    year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // date.ok() refuses days the month does not have, such as 31.02. or 29.02.2023. A leap second
    // written as 60 is refused too.
    if (y < 1 || !date.ok() || h > 23 || mi > 59 || s > 59) return fail();
    return DateTime{local_days{date} + hours{h} + minutes{mi} + seconds{s}};
}

int ConvertDateTimeToTimestamp(const DateTime& value) {
    using namespace std::chrono;
    // The value is a local clock time, so it is measured from the local reading of the 1970 start.
    // Where that reading was 01:00, a value of 02:00 on the same day gives 3600.
    auto epochAsLocal = LocalClockOf(0);
    auto elapsed = duration_cast<seconds>(value - epochAsLocal).count();
    // An int of seconds ends in January 2038; a moment beyond the range returns INT_MIN as a
    // marker instead of wrapping round.
    if (elapsed < INT_MIN || elapsed > INT_MAX) return INT_MIN;
    return static_cast<int>(elapsed);
}

DateTime ConvertTimestampToDateTime(float value) {
    // Converting NaN or an infinity to time_t further down would be undefined behaviour.
    if (!std::isfinite(value)) throw std::invalid_argument("The timestamp is not a number");
    using namespace std::chrono;
    // Rounding down keeps the fraction from being negative: -1.25 splits into -2 and 0.75.
    double whole = std::floor(static_cast<double>(value));
    double fraction = static_cast<double>(value) - whole;
    auto local = LocalClockOf(static_cast<std::time_t>(whole));
    return DateTime{local} + microseconds{static_cast<long long>(std::llround(fraction * 1e6))};
}

bool IsValidJson(const std::string& strInput) {
    if (strInput.size() < 2) return false;
    size_t first = strInput.find_first_not_of(" \t\n\v\f\r");
    size_t last = strInput.find_last_not_of(" \t\n\v\f\r");
    if (first == std::string::npos) return false;
    std::string trimmed = strInput.substr(first, last - first + 1);
    bool object = trimmed.front() == '{' && trimmed.back() == '}';
    bool array = trimmed.front() == '[' && trimmed.back() == ']';
    // A bare number or string is valid JSON to the parser but is refused here; only an object or
    // an array passes.
    if (!object && !array) return false;
    try {
        // Parsed only to see whether it throws; the brackets alone would let "{a}" through.
        engine::Json parsed = engine::Json::parse(trimmed);
        (void)parsed;
        return true;
    } catch (const engine::Json::parse_error& e) {
        engine::Log::Info(e.what());
    } catch (const std::exception& e) {
        engine::Log::Info(engine::TypeNameOf(typeid(e)) + ": " + e.what());
    }
    return false;
}

std::vector<engine::Transform*> GetAllChildsDeep(const engine::Transform& parent) {
    // Each child is followed by everything below it before the next child comes: a parent with
    // children A and C, where A holds B, gives A, B, C. The parent itself is not in the list.
    std::vector<engine::Transform*> out;
    for (engine::Transform* child : parent.children()) {
        out.push_back(child);
        auto below = GetAllChildsDeep(*child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

engine::GameObject& SetName(engine::GameObject& gameObject, const std::string& name) {
    gameObject.SetName(name);
    return gameObject;
}

void SetLayer(engine::GameObject& gameObject, int layer, bool applyToChildren) {
    gameObject.SetLayer(layer);
    if (!applyToChildren) return;
    for (engine::Transform* child : GetAllChildsDeep(gameObject.transform()))
        child->gameObject().SetLayer(layer);
}

std::string ToHexColor(engine::Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (float channel : {color.r, color.g, color.b, color.a}) {
        float scaled = std::nearbyint(channel * 255.0f);
        // NaN has to be caught before the cast, since clamp lets it through and its conversion to
        // int is undefined. Values outside 0 to 1 end at 00 or FF.
        int byte = std::isnan(scaled) ? 0 : static_cast<int>(std::clamp(scaled, 0.0f, 255.0f));
        // High half first: a channel of 0.5 scales to 127.5, rounds to 128 and is written "80".
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

engine::Color ToColorFromHex(const std::string& hex) {
    const engine::Color white = engine::Color::white();
    if (hex.size() < 2 || hex[0] != '#') return white;
    std::string digits = hex.substr(1);
    // Checked for the whole text up front, so the -1 of HexDigit cannot enter the sums below.
    for (char c : digits)
        if (HexDigit(c) < 0) return white;
    std::vector<int> channels;
    if (digits.size() == 3 || digits.size() == 4) {
        // Times 17 doubles the digit, as the short form means: F becomes 255 (FF) and 8 becomes
        // 136 (88).
        for (char c : digits) channels.push_back(HexDigit(c) * 17);
    } else if (digits.size() == 6 || digits.size() == 8) {
        for (size_t i = 0; i < digits.size(); i += 2)
            channels.push_back(HexDigit(digits[i]) * 16 + HexDigit(digits[i + 1]));
    } else {
        return white;
    }
    // Without alpha digits the colour is opaque.
    if (channels.size() == 3) channels.push_back(255);
    return {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

float Distance(engine::Vector3 a, engine::Vector3 b) {
    float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

engine::Quaternion TransformRotation(const engine::Transform& target, engine::Quaternion localRotation) {
    return target.rotation() * localRotation;
}

engine::Quaternion InverseTransformRotation(const engine::Transform& target,
                                            engine::Quaternion worldRotation) {
    // Undoes TransformRotation for the same target. The order of the factors matters, as
    // quaternion products do not commute.
    return engine::Quaternion::Inverse(target.rotation()) * worldRotation;
}

engine::Quaternion ToQuaternion(engine::Vector3 v) {
    return engine::Quaternion::Euler(v.x, v.y, v.z);
}

void Quit() {
    engine::Application::Quit();
}

namespace detail {

float DrawPercentage() {
    // Both ends included, as the engine's ranged random numbers are.
    return engine::Random::Range(0.0001f, 100.0f);
}

std::string ParseTrimmed(const std::string& value) {
    size_t first = value.find_first_not_of(" \t\n\v\f\r");
    // Without this exit a text of blanks alone would pass npos on to substr.
    if (first == std::string::npos) return "";
    size_t last = value.find_last_not_of(" \t\n\v\f\r");
    return value.substr(first, last - first + 1);
}

bool EqualsIgnoringCase(const std::string& a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z and ignores the locale, so bytes outside ASCII must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void ThrowNoElements() {
    throw std::runtime_error("Sequence contains no elements");
}

}  // namespace detail

void SetAlpha(engine::ui::Graphic& graphic, float alpha) {
    engine::Color c = graphic.color();
    c.a = alpha;
    graphic.SetColor(c);
}

void SetSizeDeltaX(engine::ui::RectTransform& rect, float value) {
    // The size delta is read whole and written back with the other axis unchanged; the setters
    // below work the same way.
    auto v = rect.sizeDelta();
    rect.SetSizeDelta({value, v.y});
}

void SetSizeDeltaY(engine::ui::RectTransform& rect, float value) {
    auto v = rect.sizeDelta();
    rect.SetSizeDelta({v.x, value});
}

void SetAnchorPosX(engine::ui::RectTransform& rect, float value) {
    auto v = rect.anchoredPosition();
    rect.SetAnchoredPosition({value, v.y});
}

void SetAnchorPosY(engine::ui::RectTransform& rect, float value) {
    auto v = rect.anchoredPosition();
    rect.SetAnchoredPosition({v.x, value});
}

void SetPivotPosX(engine::ui::RectTransform& rect, float value) {
    auto v = rect.pivot();
    rect.SetPivot({value, v.y});
}

void SetPivotPosY(engine::ui::RectTransform& rect, float value) {
    auto v = rect.pivot();
    rect.SetPivot({v.x, value});
}

engine::tween::Tween DoVolume(engine::audio::AudioSource& source, float endValue, float duration) {
    engine::Ref<engine::audio::AudioSource> ref(source);
    // The tween calls these functions after DoVolume has returned, so they hold their own copy of
    // ref and test it on each call; capturing the parameter by reference instead could leave them
    // using a source that is gone.
    auto tween = engine::tween::To([ref] { return ref ? ref->volume() : 0.0f; },
                                   [ref](float v) {
                                       if (ref) ref->SetVolume(v);
                                   },
                                   endValue, duration);
    tween.SetUpdate(engine::tween::UpdateType::Unscaled).SetTarget(source);
    return tween;
}

}  // namespace Extensions
