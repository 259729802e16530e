#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SystemsAndManagers/SaveSystem/CarDrivetrain.h"
#include "SystemsAndManagers/SaveSystem/CarMaterialData.h"
#include "SystemsAndManagers/SaveSystem/CarSpoiler.h"
#include "SystemsAndManagers/SaveSystem/CarSticker.h"
#include "SystemsAndManagers/SaveSystem/CarWheel.h"
#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "SystemsAndManagers/SaveSystem/SerializableColor.h"

namespace SaveSystemDataArchitecture {

// The saved record of one owned car: which catalogue car it is, its paints and colours, the parts
// bought for it, its upgrade stages, gearing and suspension numbers, and its stickers.
class Car {
public:
    // Catalogue id of the car.
    const std::optional<std::string>& Id() const { return id_; }
    void SetId(std::optional<std::string> value);
    // This car is the selected car.
    bool IsActive() const { return isActive_; }
    void SetIsActive(bool value);

    // A zero colour is created when read while absent.
    const std::shared_ptr<SerializableColor>& WheelColor();
    // An absent value is replaced by the car's factory wheel colour (white without factory defaults).
    void SetWheelColor(std::shared_ptr<SerializableColor> value);
    const std::shared_ptr<SerializableColor>& SpoilerColor();
    void SetSpoilerColor(std::shared_ptr<SerializableColor> value);

    // Wheels, drivetrains and stickers mark the record changed when read while absent (an empty
    // list is created); spoilers do not.
    const RecordList<CarWheel>& Wheels();
    void SetWheels(RecordList<CarWheel> value);
    const RecordList<CarSpoiler>& Spoilers();
    void SetSpoilers(RecordList<CarSpoiler> value);
    const RecordList<CarDrivetrain>& Drivetrains();
    void SetDrivetrains(RecordList<CarDrivetrain> value);
    const RecordList<CarSticker>& Stickers();
    void SetStickers(RecordList<CarSticker> value);

    int EngineStage() const { return engineStage_; }
    void SetEngineStage(int value);
    int BrakesStage() const { return brakesStage_; }
    void SetBrakesStage(int value);
    int GearboxStage() const { return gearboxStage_; }
    void SetGearboxStage(int value);
    // 0 or less means not set.
    float FinalDriveRatio() const { return finalDriveRatio_; }
    void SetFinalDriveRatio(float value);
    float GearShiftingThreshold() const { return gearShiftingThreshold_; }
    void SetGearShiftingThreshold(float value);
    int TurboStage() const { return turboStage_; }
    void SetTurboStage(int value);
    int ExhaustStage() const { return exhaustStage_; }
    void SetExhaustStage(int value);

    // An empty paint (metallic -1, smoothness 0, no colour) is created when read while absent. An
    // absent value given to a setter is replaced by the car's factory paint (an empty paint without
    // factory defaults).
    const std::shared_ptr<CarMaterialData>& BodyMaterialData();
    void SetBodyMaterialData(std::shared_ptr<CarMaterialData> value);
    const std::shared_ptr<CarMaterialData>& GlassMaterialData();
    void SetGlassMaterialData(std::shared_ptr<CarMaterialData> value);
    const std::shared_ptr<CarMaterialData>& NeonMaterialData();
    void SetNeonMaterialData(std::shared_ptr<CarMaterialData> value);

    // Absent only in records written before these settings existed.
    std::optional<float> FCamber() const { return fCamber_; }
    void SetFCamber(std::optional<float> value);
    std::optional<float> RCamber() const { return rCamber_; }
    void SetRCamber(std::optional<float> value);
    std::optional<float> FSuspensionDistance() const { return fSuspensionDistance_; }
    void SetFSuspensionDistance(std::optional<float> value);
    std::optional<float> RSuspensionDistance() const { return rSuspensionDistance_; }
    void SetRSuspensionDistance(std::optional<float> value);
    std::optional<float> FSuspensionDamper() const { return fSuspensionDamper_; }
    void SetFSuspensionDamper(std::optional<float> value);
    std::optional<float> RSuspensionDamper() const { return rSuspensionDamper_; }
    void SetRSuspensionDamper(std::optional<float> value);
    std::optional<float> FSuspensionSpringForce() const { return fSuspensionSpringForce_; }
    void SetFSuspensionSpringForce(std::optional<float> value);
    std::optional<float> RSuspensionSpringForce() const { return rSuspensionSpringForce_; }
    void SetRSuspensionSpringForce(std::optional<float> value);

    template <typename V>
    void VisitMembers(V& v) {
        using OptText = std::optional<std::string>;
        using OptFloat = std::optional<float>;
        v.Member(
            "Id", [this] { return Id(); }, [this](OptText x) { SetId(std::move(x)); });
        v.Member(
            "IsActive", [this] { return IsActive(); }, [this](bool x) { SetIsActive(x); });
        v.Member(
            "WheelColor", [this] { return WheelColor(); }, [this](auto x) { SetWheelColor(std::move(x)); });
        v.Member(
            "SpoilerColor", [this] { return SpoilerColor(); },
            [this](auto x) { SetSpoilerColor(std::move(x)); });
        v.Member(
            "Wheels", [this] { return Wheels(); }, [this](auto x) { SetWheels(std::move(x)); });
        v.Member(
            "Spoilers", [this] { return Spoilers(); }, [this](auto x) { SetSpoilers(std::move(x)); });
        v.Member(
            "Drivetrains", [this] { return Drivetrains(); },
            [this](auto x) { SetDrivetrains(std::move(x)); });
        v.Member(
            "Stickers", [this] { return Stickers(); }, [this](auto x) { SetStickers(std::move(x)); });
        v.Member(
            "EngineStage", [this] { return EngineStage(); }, [this](int x) { SetEngineStage(x); });
        v.Member(
            "BrakesStage", [this] { return BrakesStage(); }, [this](int x) { SetBrakesStage(x); });
        v.Member(
            "GearboxStage", [this] { return GearboxStage(); }, [this](int x) { SetGearboxStage(x); });
        v.Member(
            "FinalDriveRatio", [this] { return FinalDriveRatio(); },
            [this](float x) { SetFinalDriveRatio(x); });
        v.Member(
            "GearShiftingThreshold", [this] { return GearShiftingThreshold(); },
            [this](float x) { SetGearShiftingThreshold(x); });
        v.Member(
            "TurboStage", [this] { return TurboStage(); }, [this](int x) { SetTurboStage(x); });
        v.Member(
            "ExhaustStage", [this] { return ExhaustStage(); }, [this](int x) { SetExhaustStage(x); });
        v.Member(
            "BodyMaterialData", [this] { return BodyMaterialData(); },
            [this](auto x) { SetBodyMaterialData(std::move(x)); });
        v.Member(
            "GlassMaterialData", [this] { return GlassMaterialData(); },
            [this](auto x) { SetGlassMaterialData(std::move(x)); });
        v.Member(
            "NeonMaterialData", [this] { return NeonMaterialData(); },
            [this](auto x) { SetNeonMaterialData(std::move(x)); });
        v.Member(
            "FCamber", [this] { return FCamber(); }, [this](OptFloat x) { SetFCamber(x); });
        v.Member(
            "RCamber", [this] { return RCamber(); }, [this](OptFloat x) { SetRCamber(x); });
        v.Member(
            "FSuspensionDistance", [this] { return FSuspensionDistance(); },
            [this](OptFloat x) { SetFSuspensionDistance(x); });
        v.Member(
            "RSuspensionDistance", [this] { return RSuspensionDistance(); },
            [this](OptFloat x) { SetRSuspensionDistance(x); });
        v.Member(
            "FSuspensionDamper", [this] { return FSuspensionDamper(); },
            [this](OptFloat x) { SetFSuspensionDamper(x); });
        v.Member(
            "RSuspensionDamper", [this] { return RSuspensionDamper(); },
            [this](OptFloat x) { SetRSuspensionDamper(x); });
        v.Member(
            "FSuspensionSpringForce", [this] { return FSuspensionSpringForce(); },
            [this](OptFloat x) { SetFSuspensionSpringForce(x); });
        v.Member(
            "RSuspensionSpringForce", [this] { return RSuspensionSpringForce(); },
            [this](OptFloat x) { SetRSuspensionSpringForce(x); });
    }

private:
    std::optional<std::string> id_;
    bool isActive_ = false;
    std::shared_ptr<SerializableColor> wheelColor_;
    std::shared_ptr<SerializableColor> spoilerColor_;
    RecordList<CarWheel> wheels_;
    RecordList<CarSpoiler> spoilers_;
    RecordList<CarDrivetrain> drivetrains_;
    RecordList<CarSticker> stickers_;
    int engineStage_ = 0;
    int brakesStage_ = 0;
    int gearboxStage_ = 0;
    float finalDriveRatio_ = 0;
    float gearShiftingThreshold_ = 0;
    int turboStage_ = 0;
    int exhaustStage_ = 0;
    std::shared_ptr<CarMaterialData> bodyMaterialData_;
    std::shared_ptr<CarMaterialData> glassMaterialData_;
    std::shared_ptr<CarMaterialData> neonMaterialData_;
    std::optional<float> fCamber_;
    std::optional<float> rCamber_;
    std::optional<float> fSuspensionDistance_;
    std::optional<float> rSuspensionDistance_;
    std::optional<float> fSuspensionDamper_;
    std::optional<float> rSuspensionDamper_;
    std::optional<float> fSuspensionSpringForce_;
    std::optional<float> rSuspensionSpringForce_;
};

}  // namespace SaveSystemDataArchitecture
