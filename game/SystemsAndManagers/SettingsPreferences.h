/*
 * Gathers the choices a setting can take and gives each enumeration a table of its values and
 * their names. The tables are EnumTraits specialisations built at compile time, so generic code
 * can go between a value and its text. Adding a value means extending both the enum and its table,
 * including the array size.
 */
#pragma once
#include <array>

#include "Utilities/EnumTraits.h"

// The holder of the settings' enumerations.
class SettingsPreferences {
public:
    enum class Control : int { SteeringWheel = 0, Arrows = 1, Tilting = 2 };
    // Numbered from best to worst, so a larger number means lower quality.
    enum class GraphicsSettings : int { Ultra = 0, High = 1, Medium = 2, Low = 3 };
    // On is 0 here and in Sound, the reverse of a bool: casting true to either type gives Off.
    enum class Music : int { On = 0, Off = 1 };
    enum class Sound : int { On = 0, Off = 1 };
    enum class GasPedal : int { Gradual = 0, Normal = 1 };
    enum class SpeedUnit : int { KMH = 0, MPH = 1 };
    // None stands for no choice yet, while Max keeps the start-up size when it is applied.
    enum class Resolution : int { None = 0, Low = 1, Medium = 2, Max = 3 };
};

// The array size is written by hand. Too small a number fails to compile, but one that is too
// large can compile and leave blank entries at the end.
template <>
struct EnumTraits<SettingsPreferences::Control> {
    using E = SettingsPreferences::Control;
    static constexpr std::array<EnumEntry<E>, 3> entries{
        {{E::SteeringWheel, "SteeringWheel"}, {E::Arrows, "Arrows"}, {E::Tilting, "Tilting"}}};
};
template <>
struct EnumTraits<SettingsPreferences::GraphicsSettings> {
    using E = SettingsPreferences::GraphicsSettings;
    static constexpr std::array<EnumEntry<E>, 4> entries{
        {{E::Ultra, "Ultra"}, {E::High, "High"}, {E::Medium, "Medium"}, {E::Low, "Low"}}};
};
template <>
struct EnumTraits<SettingsPreferences::Music> {
    using E = SettingsPreferences::Music;
    static constexpr std::array<EnumEntry<E>, 2> entries{{{E::On, "On"}, {E::Off, "Off"}}};
};
template <>
struct EnumTraits<SettingsPreferences::Sound> {
    using E = SettingsPreferences::Sound;
    static constexpr std::array<EnumEntry<E>, 2> entries{{{E::On, "On"}, {E::Off, "Off"}}};
};
template <>
struct EnumTraits<SettingsPreferences::GasPedal> {
    using E = SettingsPreferences::GasPedal;
    static constexpr std::array<EnumEntry<E>, 2> entries{{{E::Gradual, "Gradual"}, {E::Normal, "Normal"}}};
};
template <>
struct EnumTraits<SettingsPreferences::SpeedUnit> {
    using E = SettingsPreferences::SpeedUnit;
    static constexpr std::array<EnumEntry<E>, 2> entries{{{E::KMH, "KMH"}, {E::MPH, "MPH"}}};
};
template <>
struct EnumTraits<SettingsPreferences::Resolution> {
    using E = SettingsPreferences::Resolution;
    static constexpr std::array<EnumEntry<E>, 4> entries{
        {{E::None, "None"}, {E::Low, "Low"}, {E::Medium, "Medium"}, {E::Max, "Max"}}};
};
