#pragma once
#include <string>
#include <string_view>

// How numbers are written and read: the game's number texts follow the "en-US" culture ("." for
// decimals, "," between groups of three digits). Nothing here depends on the C locale.
class NumberFormat {
public:
    char decimalSeparator = '.';
    char groupSeparator = ',';

    constexpr NumberFormat() = default;
    constexpr NumberFormat(char decimal, char group) : decimalSeparator(decimal), groupSeparator(group) {}

    // The "en-US" format every number text of the game uses.
    static const NumberFormat& EnUS();

    // A decimal number: blanks around it, an optional leading sign, digits (group separators allowed
    // among the whole digits), an optional fraction after the decimal separator and an optional
    // exponent; "NaN", "Infinity" and "-Infinity" in any letter case. Too large becomes an infinity.
    bool TryParseSingle(std::string_view text, float& value) const;
    bool TryParseDouble(std::string_view text, double& value) const;
    // A 32-bit whole number: blanks around it, an optional leading sign and decimal digits only.
    static bool TryParseInt32(std::string_view text, int& value);

    // The nearest 32-bit float to a double; beyond the float range an infinity of the same sign.
    static float NarrowToSingle(double value);

    // The shortest text that reads back to the same value: "0.1", "2", "1E-05", "1E+15", "NaN",
    // "Infinity", "-Infinity".
    std::string Format(double value) const;
    std::string Format(float value) const;
    // A fixed number of decimals ("F2"): the exact value rounded with halves away from zero; no
    // sign when every shown digit is 0.
    std::string FormatFixed(double value, int decimals) const;
    // The pattern "{0:0,0}": at least two digits, groups of three separated.
    std::string FormatGrouped(long long value) const;
};
