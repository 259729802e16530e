/*
 * Reads and writes numbers with the format's own separators, independent of the process locale.
 * Parsing trims the text, tests the words for infinity and NaN, rewrites the rest into the plain
 * form that from_chars accepts and converts that. The general format lays out the shortest digits
 * that read back to the same value, while the fixed format rounds the exact decimal expansion by
 * hand. A failed parse returns false and leaves the caller's value untouched.
 */
#include "Utilities/NumberFormat.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <type_traits>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The result is a view into the caller's text, so it is valid only as long as that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only; bytes of multi-byte characters must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The words for the values that are not numbers: 1 for +infinity, -1 for -infinity, 2 for NaN, 0 none.
int SpecialWord(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The sign is dropped for NaN, so "-nan" gives 2 as well.
    if (EqualsIgnoreCase(s, "nan")) return 2;
    // The escaped bytes are the UTF-8 form of the infinity sign. The short form "inf" is not
    // accepted.
    if (EqualsIgnoreCase(s, "infinity") || s == "\xE2\x88\x9E") return negative ? -1 : 1;
    return 0;
}

// Rewrites a culture-formatted decimal number as "[-]digits[.digits][e[-]digits]" for from_chars.
bool Normalize(std::string_view s, char decimal, char group, std::string& out, bool& negative,
               bool& exponentNegative) {
    // With '.' and ',' as separators, "1,234.5e-3" becomes "1234.5e-3" and exponentNegative is
    // set.
    size_t i = 0;
    negative = false;
    exponentNegative = false;
    // A leading '+' is consumed but not copied, because from_chars rejects it.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    bool digits = false, seenDecimal = false;
    std::string mantissa;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (IsDigit(c)) {
            mantissa += c;
            digits = true;
        } else if (c == decimal && !seenDecimal) {
            seenDecimal = true;
            mantissa += '.';
        } else if (c == group && digits && !seenDecimal) {
            // Group separators are skipped after the first digit and before the decimal separator,
            // wherever they stand: "1,2,3" reads as 123.
            continue;
        } else {
            break;
        }
    }
    if (!digits) return false;
    std::string exponent;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        bool expNeg = false;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) expNeg = s[j++] == '-';
        size_t start = j;
        while (j < s.size() && IsDigit(s[j])) ++j;
        // An 'e' without digits leaves i where it is, so the length check below rejects texts such
        // as "5e".
        if (j > start) {
            exponent = std::string(expNeg ? "e-" : "e") + std::string(s.substr(start, j - start));
            exponentNegative = expNeg;
            i = j;
        }
    }
    if (i != s.size()) return false;
    if (mantissa.front() == '.') mantissa.insert(mantissa.begin(), '0');
    out = (negative ? "-" : "") + mantissa + exponent;
    return true;
}

template <typename F>
bool ParseFloating(std::string_view text, char decimal, char group, F& value) {
    std::string_view s = Trim(text);
    if (s.empty()) return false;
    if (int special = SpecialWord(s)) {
        value = special == 2 ? std::numeric_limits<F>::quiet_NaN()
                             : (special > 0 ? std::numeric_limits<F>::infinity()
                                            : -std::numeric_limits<F>::infinity());
        return true;
    }
    std::string normal;
    bool negative = false, exponentNegative = false;
    if (!Normalize(s, decimal, group, normal, negative, exponentNegative)) return false;
    F result{};
    // from_chars ignores the locale and always expects '.', which is why the text was normalized
    // first.
    auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), result);
    if (ptr != normal.data() + normal.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the type's range: too large reads as an infinity, too small as zero.
        double wide = 0;
        // The error code does not tell overflow from underflow. For a float the wider type usually
        // settles it: "1e39" fits a double and narrows to infinity, "1e-50" narrows to zero. For a
        // double this second attempt fails again and the branch below decides.
        auto [p2, e2] = std::from_chars(normal.data(), normal.data() + normal.size(), wide);
        (void)p2;
        if (e2 == std::errc()) {
            if constexpr (std::is_same_v<F, float>)
                result = NumberFormat::NarrowToSingle(wide);
            else
                result = static_cast<F>(wide);
        } else {
            // Here the sign of the written exponent picks the result: "1e400" gives infinity, and
            // "-1e-400" gives a negative zero.
            F magnitude = exponentNegative ? F(0) : std::numeric_limits<F>::infinity();
            result = negative ? -magnitude : magnitude;
        }
    } else if (ec != std::errc()) {
        return false;
    }
    value = result;
    return true;
}

// Digits and decimal exponent of the shortest text of a finite value: 1.25e-3 gives "125" and -3.
template <typename F>
void ShortestDigits(F value, std::string& digits, int& exponent) {
    // The value must be finite, since the code relies on finding an 'e' in the text. Without a
    // precision argument to_chars writes the fewest digits that read back to the same value.
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(r.ptr - buffer));
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    auto e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (IsDigit(c)) digits += c;
    int exp = 0;
    std::string_view expText = text.substr(e + 1);
    // from_chars does not take a '+', which to_chars writes for exponents of zero and above.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exp);
    exponent = exp;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The general format: fixed notation unless the exponent is below -5 or needs more places than the
// type's precision; then "d.dddE+XX" with at least two exponent digits.
template <typename F>
std::string FormatGeneral(F value, int precision, char decimal) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::string digits;
    int exponent = 0;
    ShortestDigits(value, digits, exponent);
    std::string out = std::signbit(value) ? "-" : "";
    // Negative zero keeps its sign and comes out as "-0".
    if (digits == "0") return out + "0";
    int scale = exponent + 1;  // places before the decimal separator
    // The precision never cuts digits; it only sets how large a number may grow before the
    // exponent form. The float 16777216 has eight digits, so it stays in fixed notation despite a
    // precision of 7.
    int maxDigits = std::max(static_cast<int>(digits.size()), precision);
    // 0.0001 has scale -3 and stays fixed, while 0.00001 has scale -4 and becomes "1E-05". With
    // precision 15, 1e14 is written out and 1e15 becomes "1E+15".
    if (scale > maxDigits || scale < -3) {
        out += digits[0];
        if (digits.size() > 1) {
            out += decimal;
            out += digits.substr(1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        if (e.size() < 2) e.insert(e.begin(), '0');
        return out + e;
    }
    // For 0.05 the digits are "5" and the scale is -1, so one zero goes between the separator and
    // the digit.
    if (scale <= 0) {
        out += '0';
        out += decimal;
        out.append(static_cast<size_t>(-scale), '0');
        return out + digits;
    }
    // For 1200 the digits are "12" and the scale is 4, so two zeros are appended.
    if (static_cast<int>(digits.size()) <= scale) {
        out += digits;
        out.append(static_cast<size_t>(scale) - digits.size(), '0');
        return out;
    }
    out += digits.substr(0, static_cast<size_t>(scale));
    out += decimal;
    out += digits.substr(static_cast<size_t>(scale));
    return out;
}

}  // namespace

float NumberFormat::NarrowToSingle(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // Halfway between the largest float and the next power of two: from here on it rounds to infinity.
    constexpr double kOverflow = 3.4028235677973366e38;
    // Converting a finite double beyond the float range is undefined behaviour in C++, so these
    // values never reach the cast. Infinities and NaN convert normally.
    if (std::isfinite(value) && std::fabs(value) > kMax) {
        float magnitude = std::fabs(value) < kOverflow ? std::numeric_limits<float>::max()
                                                       : std::numeric_limits<float>::infinity();
        return value < 0 ? -magnitude : magnitude;
    }
    return static_cast<float>(value);
}

const NumberFormat& NumberFormat::EnUS() {
    static const NumberFormat format('.', ',');
    return format;
}

bool NumberFormat::TryParseSingle(std::string_view text, float& value) const {
    return ParseFloating(text, decimalSeparator, groupSeparator, value);
}

bool NumberFormat::TryParseDouble(std::string_view text, double& value) const {
    return ParseFloating(text, decimalSeparator, groupSeparator, value);
}

bool NumberFormat::TryParseInt32(std::string_view text, int& value) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    std::int64_t magnitude = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        magnitude = magnitude * 10 + (c - '0');
        // Checking after each digit keeps the 64-bit sum from overflowing on long texts. The limit
        // is one above INT_MAX so that "-2147483648" passes; the same digits without the minus are
        // refused below.
        if (magnitude > static_cast<std::int64_t>(INT_MAX) + 1) return false;
    }
    std::int64_t result = negative ? -magnitude : magnitude;
    if (result > INT_MAX || result < INT_MIN) return false;
    value = static_cast<int>(result);
    return true;
}

std::string NumberFormat::Format(double value) const {
    return FormatGeneral(value, 15, decimalSeparator);
}

std::string NumberFormat::Format(float value) const {
    return FormatGeneral(value, 7, decimalSeparator);
}

std::string NumberFormat::FormatFixed(double value, int decimals) const {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0) decimals = 0;
    // Every binary fraction ends within 1074 places, so this text is the exact value.
    std::string exact(1500, '\0');
    // The longest whole part of a double has 309 digits, so with the point and 1100 places the
    // text fits the buffer.
    auto r = std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(value),
                           std::chars_format::fixed, 1100);
    exact.resize(static_cast<size_t>(r.ptr - exact.data()));
    auto point = exact.find('.');
    std::string whole = exact.substr(0, point);
    std::string fraction = exact.substr(point + 1);
    std::string kept = whole + fraction.substr(0, static_cast<size_t>(decimals));
    // The first dropped digit of the exact value decides, with halves going away from zero. At two
    // decimals 0.125 gives "0.13", but 2.675 is stored slightly below its written value and gives
    // "2.67".
    bool roundUp = fraction[static_cast<size_t>(decimals)] >= '5';
    if (roundUp) {
        // The carry runs leftwards through the nines and may add a digit: 9.96 at one decimal goes
        // from "99" to "100".
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<size_t>(i)];
    }
    // Counted after the carry, so an added digit falls into the whole part and "100" is split as
    // "10" and "0".
    size_t wholeDigits = kept.size() - static_cast<size_t>(decimals);
    // A negative value that rounds to zero is shown without its sign ("0.00").
    bool allZero = kept.find_first_not_of('0') == std::string::npos;
    std::string out = std::signbit(value) && !allZero ? "-" : "";
    out += kept.substr(0, wholeDigits);
    if (decimals > 0) {
        out += decimalSeparator;
        out += kept.substr(wholeDigits);
    }
    return out;
}

std::string NumberFormat::FormatGrouped(long long value) const {
    bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, which has no positive
    // counterpart.
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    // At least two digits are shown: 5 gives "05" and -5 gives "-05".
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the number of digits left is a multiple of three: 1234567
        // gets one before the 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += groupSeparator;
        out += digits[i];
    }
    return negative ? "-" + out : out;
}
