/*
 * Each setter hands its field and the new value to StoreAndReport, so storing a setting and
 * reporting the change stay one step. No setter checks or clamps its value: SetFps accepts any
 * int, and the enum setters accept whatever they are given.
 */
#include "SystemsAndManagers/SaveSystem/SettingsData.h"

namespace SaveSystemDataArchitecture {

void SettingsData::SetTrafficOn(bool value) {
    StoreAndReport(trafficOn_, value);
}
void SettingsData::SetDriftModeOn(bool value) {
    StoreAndReport(driftModeOn_, value);
}
void SettingsData::SetSteeringHelperOn(bool value) {
    StoreAndReport(steeringHelperOn_, value);
}
void SettingsData::SetAbsOn(bool value) {
    StoreAndReport(absOn_, value);
}
void SettingsData::SetEspOn(bool value) {
    StoreAndReport(espOn_, value);
}
void SettingsData::SetTcsOn(bool value) {
    StoreAndReport(tcsOn_, value);
}
void SettingsData::SetMusicOn(bool value) {
    StoreAndReport(musicOn_, value);
}
void SettingsData::SetSoundOn(bool value) {
    StoreAndReport(soundOn_, value);
}
// Taken by value and moved on, so a temporary string reaches the field without a copy. An empty
// optional is a valid argument and means that no language is chosen.
void SettingsData::SetSelectedLanguage(std::optional<std::string> value) {
    StoreAndReport(selectedLanguage_, std::move(value));
}
void SettingsData::SetCarControlType(SettingsPreferences::Control value) {
    StoreAndReport(carControlType_, value);
}
void SettingsData::SetGasPedalType(SettingsPreferences::GasPedal value) {
    StoreAndReport(gasPedalType_, value);
}
void SettingsData::SetSpeedUnitType(SettingsPreferences::SpeedUnit value) {
    StoreAndReport(speedUnitType_, value);
}
void SettingsData::SetGraphic(SettingsPreferences::GraphicsSettings value) {
    StoreAndReport(graphic_, value);
}
void SettingsData::SetResolution(SettingsPreferences::Resolution value) {
    StoreAndReport(resolution_, value);
}
void SettingsData::SetFps(int value) {
    StoreAndReport(fps_, value);
}

}  // namespace SaveSystemDataArchitecture
