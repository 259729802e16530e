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
    bool TrafficOn() const { return trafficOn_; }
    void SetTrafficOn(bool value);
    bool DriftModeOn() const { return driftModeOn_; }
    void SetDriftModeOn(bool value);
    bool SteeringHelperOn() const { return steeringHelperOn_; }
    void SetSteeringHelperOn(bool value);
    bool AbsOn() const { return absOn_; }
    void SetAbsOn(bool value);
    bool EspOn() const { return espOn_; }
    void SetEspOn(bool value);
    bool TcsOn() const { return tcsOn_; }
    void SetTcsOn(bool value);
    bool MusicOn() const { return musicOn_; }
    void SetMusicOn(bool value);
    bool SoundOn() const { return soundOn_; }
    void SetSoundOn(bool value);
    // Name of the chosen display language ("English"); absent until one is chosen.
    const std::optional<std::string>& SelectedLanguage() const { return selectedLanguage_; }
    void SetSelectedLanguage(std::optional<std::string> value);
    SettingsPreferences::Control CarControlType() const { return carControlType_; }
    void SetCarControlType(SettingsPreferences::Control value);
    SettingsPreferences::GasPedal GasPedalType() const { return gasPedalType_; }
    void SetGasPedalType(SettingsPreferences::GasPedal value);
    SettingsPreferences::SpeedUnit SpeedUnitType() const { return speedUnitType_; }
    void SetSpeedUnitType(SettingsPreferences::SpeedUnit value);
    SettingsPreferences::GraphicsSettings Graphic() const { return graphic_; }
    void SetGraphic(SettingsPreferences::GraphicsSettings value);
    SettingsPreferences::Resolution Resolution() const { return resolution_; }
    void SetResolution(SettingsPreferences::Resolution value);
    // Target frame rate chosen by the player.
    int Fps() const { return fps_; }
    void SetFps(int value);

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "TrafficOn", [this] { return TrafficOn(); }, [this](bool x) { SetTrafficOn(x); });
        v.Member(
            "DriftModeOn", [this] { return DriftModeOn(); }, [this](bool x) { SetDriftModeOn(x); });
        v.Member(
            "SteeringHelperOn", [this] { return SteeringHelperOn(); },
            [this](bool x) { SetSteeringHelperOn(x); });
        v.Member(
            "AbsOn", [this] { return AbsOn(); }, [this](bool x) { SetAbsOn(x); });
        v.Member(
            "EspOn", [this] { return EspOn(); }, [this](bool x) { SetEspOn(x); });
        v.Member(
            "TcsOn", [this] { return TcsOn(); }, [this](bool x) { SetTcsOn(x); });
        v.Member(
            "MusicOn", [this] { return MusicOn(); }, [this](bool x) { SetMusicOn(x); });
        v.Member(
            "SoundOn", [this] { return SoundOn(); }, [this](bool x) { SetSoundOn(x); });
        v.Member(
            "SelectedLanguage", [this] { return SelectedLanguage(); },
            [this](std::optional<std::string> x) { SetSelectedLanguage(std::move(x)); });
        v.Member(
            "CarControlType", [this] { return CarControlType(); },
            [this](SettingsPreferences::Control x) { SetCarControlType(x); });
        v.Member(
            "GasPedalType", [this] { return GasPedalType(); },
            [this](SettingsPreferences::GasPedal x) { SetGasPedalType(x); });
        v.Member(
            "SpeedUnitType", [this] { return SpeedUnitType(); },
            [this](SettingsPreferences::SpeedUnit x) { SetSpeedUnitType(x); });
        v.Member(
            "Graphic", [this] { return Graphic(); },
            [this](SettingsPreferences::GraphicsSettings x) { SetGraphic(x); });
        v.Member(
            "Resolution", [this] { return Resolution(); },
            [this](SettingsPreferences::Resolution x) { SetResolution(x); });
        v.Member(
            "Fps", [this] { return Fps(); }, [this](int x) { SetFps(x); });
    }

private:
    bool trafficOn_ = false;
    bool driftModeOn_ = false;
    bool steeringHelperOn_ = false;
    bool absOn_ = false;
    bool espOn_ = false;
    bool tcsOn_ = false;
    bool musicOn_ = false;
    bool soundOn_ = false;
    std::optional<std::string> selectedLanguage_;
    SettingsPreferences::Control carControlType_ = SettingsPreferences::Control::SteeringWheel;
    SettingsPreferences::GasPedal gasPedalType_ = SettingsPreferences::GasPedal::Gradual;
    SettingsPreferences::SpeedUnit speedUnitType_ = SettingsPreferences::SpeedUnit::KMH;
    SettingsPreferences::GraphicsSettings graphic_ = SettingsPreferences::GraphicsSettings::Ultra;
    SettingsPreferences::Resolution resolution_ = SettingsPreferences::Resolution::None;
    int fps_ = 0;
};

}  // namespace SaveSystemDataArchitecture
