/*
 * Holds the saved state of one car and exposes it in two ways: typed getters and setters, and
 * VisitMembers, which hands the same members to a visitor by name. Plain values and lists sit in
 * Reported and ReportedList wrappers, while colours and paints are bare shared pointers whose
 * accessors create defaults and report changes. The colour and paint getters return references to
 * the stored pointers, so a caller that needs the old object after a later set must copy the
 * pointer first. The id drives the factory lookup, so it belongs before the colours and paints.
 */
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
    const std::optional<std::string>& Id() const { return id_.Get(); }
    // Changing the id does not repaint the car: stored colours stay, and the new id matters only
    // when a later setter gets an absent value.
    void SetId(std::optional<std::string> value) { id_.Set(std::move(value)); }
    // This car is the selected car.
    bool IsActive() const { return isActive_.Get(); }
    // Sets the flag of this car alone and clears it on no other car.
    void SetIsActive(bool value) { isActive_.Set(value); }

    // A zero colour is created when read while absent.
    const std::shared_ptr<SerializableColor>& WheelColor();
    // An absent value is replaced by the car's factory wheel colour (white without factory defaults).
    void SetWheelColor(std::shared_ptr<SerializableColor> value);
    // Creates a zero colour when none is stored, so the result is not null and the getter cannot
    // be const.
    const std::shared_ptr<SerializableColor>& SpoilerColor();
    // An absent value is stored as it is, with no factory colour in its place.
    void SetSpoilerColor(std::shared_ptr<SerializableColor> value);

    // Wheels, drivetrains and stickers mark the record changed when read while absent (an empty
    // list is created); spoilers do not.
    const RecordList<CarWheel>& Wheels() { return wheels_.Get(); }
    void SetWheels(RecordList<CarWheel> value) { wheels_.Set(std::move(value)); }
    const RecordList<CarSpoiler>& Spoilers() { return spoilers_.Get(); }
    void SetSpoilers(RecordList<CarSpoiler> value) { spoilers_.Set(std::move(value)); }
    const RecordList<CarDrivetrain>& Drivetrains() { return drivetrains_.Get(); }
    void SetDrivetrains(RecordList<CarDrivetrain> value) { drivetrains_.Set(std::move(value)); }
    const RecordList<CarSticker>& Stickers() { return stickers_.Get(); }
    void SetStickers(RecordList<CarSticker> value) { stickers_.Set(std::move(value)); }

    int EngineStage() const { return engineStage_.Get(); }
    // Stages start at 0. This setter does no range check of its own, so the caller must pass a
    // stage that makes sense.
    void SetEngineStage(int value) { engineStage_.Set(value); }
    int BrakesStage() const { return brakesStage_.Get(); }
    void SetBrakesStage(int value) { brakesStage_.Set(value); }
    int GearboxStage() const { return gearboxStage_.Get(); }
    void SetGearboxStage(int value) { gearboxStage_.Set(value); }
    // 0 or less means not set.
    float FinalDriveRatio() const { return finalDriveRatio_.Get(); }
    void SetFinalDriveRatio(float value) { finalDriveRatio_.Set(value); }
    float GearShiftingThreshold() const { return gearShiftingThreshold_.Get(); }
    void SetGearShiftingThreshold(float value) { gearShiftingThreshold_.Set(value); }
    int TurboStage() const { return turboStage_.Get(); }
    void SetTurboStage(int value) { turboStage_.Set(value); }
    int ExhaustStage() const { return exhaustStage_.Get(); }
    void SetExhaustStage(int value) { exhaustStage_.Set(value); }

    // An empty paint (metallic -1, smoothness 0, no colour) is created when read while absent. An
    // absent value given to a setter is replaced by the car's factory paint (an empty paint without
    // factory defaults).
    const std::shared_ptr<CarMaterialData>& BodyMaterialData();
    // Factory defaults supply colour, metallic and smoothness for the body; for glass and neon
    // they supply the colour only, leaving metallic at -1 and smoothness at 0.
    void SetBodyMaterialData(std::shared_ptr<CarMaterialData> value);
    const std::shared_ptr<CarMaterialData>& GlassMaterialData();
    void SetGlassMaterialData(std::shared_ptr<CarMaterialData> value);
    const std::shared_ptr<CarMaterialData>& NeonMaterialData();
    void SetNeonMaterialData(std::shared_ptr<CarMaterialData> value);

    // Absent only in records written before these settings existed.
    std::optional<float> FCamber() const { return fCamber_.Get(); }
    // Absent and 0 are different states: a stored 0 is a real camber, so test the optional before
    // using it.
    void SetFCamber(std::optional<float> value) { fCamber_.Set(value); }
    std::optional<float> RCamber() const { return rCamber_.Get(); }
    void SetRCamber(std::optional<float> value) { rCamber_.Set(value); }
    std::optional<float> FSuspensionDistance() const { return fSuspensionDistance_.Get(); }
    void SetFSuspensionDistance(std::optional<float> value) { fSuspensionDistance_.Set(value); }
    std::optional<float> RSuspensionDistance() const { return rSuspensionDistance_.Get(); }
    void SetRSuspensionDistance(std::optional<float> value) { rSuspensionDistance_.Set(value); }
    std::optional<float> FSuspensionDamper() const { return fSuspensionDamper_.Get(); }
    void SetFSuspensionDamper(std::optional<float> value) { fSuspensionDamper_.Set(value); }
    std::optional<float> RSuspensionDamper() const { return rSuspensionDamper_.Get(); }
    void SetRSuspensionDamper(std::optional<float> value) { rSuspensionDamper_.Set(value); }
    std::optional<float> FSuspensionSpringForce() const { return fSuspensionSpringForce_.Get(); }
    void SetFSuspensionSpringForce(std::optional<float> value) { fSuspensionSpringForce_.Set(value); }
    std::optional<float> RSuspensionSpringForce() const { return rSuspensionSpringForce_.Get(); }
    void SetRSuspensionSpringForce(std::optional<float> value) { rSuspensionSpringForce_.Set(value); }

    // Visiting is not a pure read: the getters used below create absent colours and paints in the
    // car, which is why the method is not const.
    template <typename V>
    void VisitMembers(V& v) {
        // The id goes first so that a visitor writing members in this order has it stored before
        // an absent colour or paint needs the factory lookup.
        VisitField(v, "Id", id_);
        VisitField(v, "IsActive", isActive_);
        // Goes through the accessors instead of the field, so a visitor reads a created colour
        // rather than null, and its writes get the factory fallback and the change report. The
        // lambdas hold a bare this pointer and must not outlive the car.
        v.Member(
            "WheelColor", [this]() -> const auto& { return WheelColor(); },
            [this](auto x) { SetWheelColor(std::move(x)); });
        v.Member(
            "SpoilerColor", [this]() -> const auto& { return SpoilerColor(); },
            [this](auto x) { SetSpoilerColor(std::move(x)); });
        VisitField(v, "Wheels", wheels_);
        VisitField(v, "Spoilers", spoilers_);
        VisitField(v, "Drivetrains", drivetrains_);
        VisitField(v, "Stickers", stickers_);
        VisitField(v, "EngineStage", engineStage_);
        VisitField(v, "BrakesStage", brakesStage_);
        VisitField(v, "GearboxStage", gearboxStage_);
        VisitField(v, "FinalDriveRatio", finalDriveRatio_);
        VisitField(v, "GearShiftingThreshold", gearShiftingThreshold_);
        VisitField(v, "TurboStage", turboStage_);
        VisitField(v, "ExhaustStage", exhaustStage_);
        // A null written here becomes factory paint: if the catalogue entry has metallic 0.5, the
        // car gets 0.5; without an entry it gets -1 and no colour.
        v.Member(
            "BodyMaterialData", [this]() -> const auto& { return BodyMaterialData(); },
            [this](auto x) { SetBodyMaterialData(std::move(x)); });
        v.Member(
            "GlassMaterialData", [this]() -> const auto& { return GlassMaterialData(); },
            [this](auto x) { SetGlassMaterialData(std::move(x)); });
        v.Member(
            "NeonMaterialData", [this]() -> const auto& { return NeonMaterialData(); },
            [this](auto x) { SetNeonMaterialData(std::move(x)); });
        VisitField(v, "FCamber", fCamber_);
        VisitField(v, "RCamber", rCamber_);
        VisitField(v, "FSuspensionDistance", fSuspensionDistance_);
        VisitField(v, "RSuspensionDistance", rSuspensionDistance_);
        VisitField(v, "FSuspensionDamper", fSuspensionDamper_);
        VisitField(v, "RSuspensionDamper", rSuspensionDamper_);
        VisitField(v, "FSuspensionSpringForce", fSuspensionSpringForce_);
        VisitField(v, "RSuspensionSpringForce", rSuspensionSpringForce_);
    }

private:
    Reported<std::optional<std::string>> id_;
    Reported<bool> isActive_{false};
    // Null until first read or set. A member-wise copy of the car would share the colour object,
    // so an edit made through one car would show in the other.
    std::shared_ptr<SerializableColor> wheelColor_;
    std::shared_ptr<SerializableColor> spoilerColor_;
    // OnCreate::Report gives the wheel, drivetrain and sticker lists their mark-on-read behaviour;
    // the spoiler list keeps the template defaults.
    ReportedList<RecordList<CarWheel>, ListChange::ByIdentity, OnCreate::Report> wheels_;
    ReportedList<RecordList<CarSpoiler>> spoilers_;
    ReportedList<RecordList<CarDrivetrain>, ListChange::ByIdentity, OnCreate::Report> drivetrains_;
    ReportedList<RecordList<CarSticker>, ListChange::ByIdentity, OnCreate::Report> stickers_;
    Reported<int> engineStage_{0};
    Reported<int> brakesStage_{0};
    Reported<int> gearboxStage_{0};
    // Starting at 0 makes a new car count as having no ratio set, with no separate flag.
    Reported<float> finalDriveRatio_{0};
    Reported<float> gearShiftingThreshold_{0};
    Reported<int> turboStage_{0};
    Reported<int> exhaustStage_{0};
    // Null means no paint yet, so code inside the class should use BodyMaterialData() unless it
    // handles null itself.
    std::shared_ptr<CarMaterialData> bodyMaterialData_;
    std::shared_ptr<CarMaterialData> glassMaterialData_;
    std::shared_ptr<CarMaterialData> neonMaterialData_;
    // With no initial value, this and the seven settings below start absent until something sets
    // them.
    Reported<std::optional<float>> fCamber_;
    Reported<std::optional<float>> rCamber_;
    Reported<std::optional<float>> fSuspensionDistance_;
    Reported<std::optional<float>> rSuspensionDistance_;
    Reported<std::optional<float>> fSuspensionDamper_;
    Reported<std::optional<float>> rSuspensionDamper_;
    Reported<std::optional<float>> fSuspensionSpringForce_;
    Reported<std::optional<float>> rSuspensionSpringForce_;
};

}  // namespace SaveSystemDataArchitecture
