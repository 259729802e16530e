/*
 * Keeps the settings in memory, each wrapped in a Reported field that is read through Get and
 * written through Set. VisitMembers offers the same fields to a visitor under fixed text names, so
 * code that walks the record needs no knowledge of the individual getters and setters. A new
 * setting therefore needs a field with a starting value, an accessor pair and a line in
 * VisitMembers. SettingsApplier reads these values and turns them into game state.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "SystemsAndManagers/SettingsPreferences.h"

namespace SaveSystemDataArchitecture {

// The player's settings.
class SettingsData {
public:
    bool TrafficOn() const { return trafficOn_.Get(); }
    void SetTrafficOn(bool value) { trafficOn_.Set(value); }
    bool DriftModeOn() const { return driftModeOn_.Get(); }
    void SetDriftModeOn(bool value) { driftModeOn_.Set(value); }
    bool SteeringHelperOn() const { return steeringHelperOn_.Get(); }
    void SetSteeringHelperOn(bool value) { steeringHelperOn_.Set(value); }
    bool AbsOn() const { return absOn_.Get(); }
    void SetAbsOn(bool value) { absOn_.Set(value); }
    bool EspOn() const { return espOn_.Get(); }
    void SetEspOn(bool value) { espOn_.Set(value); }
    bool TcsOn() const { return tcsOn_.Get(); }
    void SetTcsOn(bool value) { tcsOn_.Set(value); }
    bool MusicOn() const { return musicOn_.Get(); }
    void SetMusicOn(bool value) { musicOn_.Set(value); }
    bool SoundOn() const { return soundOn_.Get(); }
    void SetSoundOn(bool value) { soundOn_.Set(value); }
    // Name of the chosen display language ("English"); absent until one is chosen.
    const std::optional<std::string>& SelectedLanguage() const { return selectedLanguage_.Get(); }
    // Passing std::nullopt returns the setting to its unchosen state, which is different from
    // storing an empty string.
    void SetSelectedLanguage(std::optional<std::string> value) { selectedLanguage_.Set(std::move(value)); }
    SettingsPreferences::Control CarControlType() const { return carControlType_.Get(); }
    void SetCarControlType(SettingsPreferences::Control value) { carControlType_.Set(value); }
    SettingsPreferences::GasPedal GasPedalType() const { return gasPedalType_.Get(); }
    void SetGasPedalType(SettingsPreferences::GasPedal value) { gasPedalType_.Set(value); }
    SettingsPreferences::SpeedUnit SpeedUnitType() const { return speedUnitType_.Get(); }
    void SetSpeedUnitType(SettingsPreferences::SpeedUnit value) { speedUnitType_.Set(value); }
    SettingsPreferences::GraphicsSettings Graphic() const { return graphic_.Get(); }
    void SetGraphic(SettingsPreferences::GraphicsSettings value) { graphic_.Set(value); }
    SettingsPreferences::Resolution Resolution() const { return resolution_.Get(); }
    void SetResolution(SettingsPreferences::Resolution value) { resolution_.Set(value); }
    // Target frame rate chosen by the player.
    int Fps() const { return fps_.Get(); }
    void SetFps(int value) { fps_.Set(value); }

    // Calls VisitField once per field, in the order of declaration, with the field itself and not
    // a copy, so a visitor can write as well as read. A field left out here is invisible to every
    // visitor. The names are plain strings, independent of the C++ identifiers: renaming a member
    // does not change the name a visitor sees.
    template <typename V>
    void VisitMembers(V& v) {
        VisitField(v, "TrafficOn", trafficOn_);
        VisitField(v, "DriftModeOn", driftModeOn_);
        VisitField(v, "SteeringHelperOn", steeringHelperOn_);
        VisitField(v, "AbsOn", absOn_);
        VisitField(v, "EspOn", espOn_);
        VisitField(v, "TcsOn", tcsOn_);
        VisitField(v, "MusicOn", musicOn_);
        VisitField(v, "SoundOn", soundOn_);
        VisitField(v, "SelectedLanguage", selectedLanguage_);
        VisitField(v, "CarControlType", carControlType_);
        VisitField(v, "GasPedalType", gasPedalType_);
        VisitField(v, "SpeedUnitType", speedUnitType_);
        VisitField(v, "Graphic", graphic_);
        VisitField(v, "Resolution", resolution_);
        VisitField(v, "Fps", fps_);
    }

private:
    // The switches all start as off. With soundOn_ and musicOn_ both false, CheckGeneralAudio sets
    // the global volume to 0, so one of them must be turned on before anything is heard.
    Reported<bool> trafficOn_{false};
    Reported<bool> driftModeOn_{false};
    Reported<bool> steeringHelperOn_{false};
    Reported<bool> absOn_{false};
    Reported<bool> espOn_{false};
    Reported<bool> tcsOn_{false};
    Reported<bool> musicOn_{false};
    Reported<bool> soundOn_{false};
    Reported<std::optional<std::string>> selectedLanguage_;
    // This and the four defaults below that use enums are the values numbered 0 in their
    // enumerations, so reordering those enums would not move the defaults, but renumbering them
    // would break that match.
    Reported<SettingsPreferences::Control> carControlType_{SettingsPreferences::Control::SteeringWheel};
    Reported<SettingsPreferences::GasPedal> gasPedalType_{SettingsPreferences::GasPedal::Gradual};
    Reported<SettingsPreferences::SpeedUnit> speedUnitType_{SettingsPreferences::SpeedUnit::KMH};
    Reported<SettingsPreferences::GraphicsSettings> graphic_{SettingsPreferences::GraphicsSettings::Ultra};
    // None means that no size has been picked yet; OnChangeResolution replaces it with Medium when
    // it is applied.
    Reported<SettingsPreferences::Resolution> resolution_{SettingsPreferences::Resolution::None};
    Reported<int> fps_{0};
};

}  // namespace SaveSystemDataArchitecture
