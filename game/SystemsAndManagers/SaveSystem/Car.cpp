#include "SystemsAndManagers/SaveSystem/Car.h"

#include "Car/CarDefaultSettingsManager.h"
#include "Utilities/Extensions.h"

namespace SaveSystemDataArchitecture {

namespace {

// The car's factory defaults; none when there are none for any reason (no id, no catalogue, no entry).
const CarDefaultSettings* FactoryDefaults(const std::optional<std::string>& id) {
    try {
        if (!id) return nullptr;
        CarDefaultSettingsManager* manager = CarDefaultSettingsManager::Instance();
        return manager ? &manager->Find(*id) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

template <typename T>
void StoreList(RecordList<T>& stored, RecordList<T> value) {
    if (!Extensions::CheckListClassesAreSame(stored, value)) ReportChange();
    stored = std::move(value);
}

template <typename T>
const RecordList<T>& CreateList(RecordList<T>& stored, bool reportCreation) {
    if (!stored) {
        stored = std::make_shared<std::vector<std::shared_ptr<T>>>();
        if (reportCreation) ReportChange();
    }
    return stored;
}

void StorePaint(std::shared_ptr<CarMaterialData>& stored, std::shared_ptr<CarMaterialData> value) {
    if (!stored || !(value.get() == stored.get() || stored->Equals(value))) ReportChange();
    stored = std::move(value);
}

std::shared_ptr<CarMaterialData> PaintOfColorOnly(const engine::Color& color) {
    auto paint = std::make_shared<CarMaterialData>();
    paint->SetMainColor(std::make_shared<SerializableColor>(color));
    return paint;
}

}  // namespace

void Car::SetId(std::optional<std::string> value) {
    StoreAndReport(id_, std::move(value));
}
void Car::SetIsActive(bool value) {
    StoreAndReport(isActive_, value);
}

const std::shared_ptr<SerializableColor>& Car::WheelColor() {
    if (!wheelColor_) wheelColor_ = std::make_shared<SerializableColor>();
    return wheelColor_;
}

void Car::SetWheelColor(std::shared_ptr<SerializableColor> value) {
    if (!wheelColor_) wheelColor_ = std::make_shared<SerializableColor>();
    if (!value) {
        const CarDefaultSettings* defaults = FactoryDefaults(id_);
        value = std::make_shared<SerializableColor>(defaults ? defaults->wheelColor : engine::Color::white());
    }
    if (!SerializableColor::AreEqual(wheelColor_, value)) ReportChange();
    wheelColor_ = std::move(value);
}

const std::shared_ptr<SerializableColor>& Car::SpoilerColor() {
    if (!spoilerColor_) spoilerColor_ = std::make_shared<SerializableColor>();
    return spoilerColor_;
}

void Car::SetSpoilerColor(std::shared_ptr<SerializableColor> value) {
    if (!spoilerColor_) spoilerColor_ = std::make_shared<SerializableColor>();
    if (!SerializableColor::AreEqual(spoilerColor_, value)) ReportChange();
    spoilerColor_ = std::move(value);
}

const RecordList<CarWheel>& Car::Wheels() {
    return CreateList(wheels_, true);
}
void Car::SetWheels(RecordList<CarWheel> value) {
    StoreList(wheels_, std::move(value));
}
const RecordList<CarSpoiler>& Car::Spoilers() {
    return CreateList(spoilers_, false);
}
void Car::SetSpoilers(RecordList<CarSpoiler> value) {
    StoreList(spoilers_, std::move(value));
}
const RecordList<CarDrivetrain>& Car::Drivetrains() {
    return CreateList(drivetrains_, true);
}
void Car::SetDrivetrains(RecordList<CarDrivetrain> value) {
    StoreList(drivetrains_, std::move(value));
}
const RecordList<CarSticker>& Car::Stickers() {
    return CreateList(stickers_, true);
}
void Car::SetStickers(RecordList<CarSticker> value) {
    StoreList(stickers_, std::move(value));
}

void Car::SetEngineStage(int value) {
    StoreAndReport(engineStage_, value);
}
void Car::SetBrakesStage(int value) {
    StoreAndReport(brakesStage_, value);
}
void Car::SetGearboxStage(int value) {
    StoreAndReport(gearboxStage_, value);
}
void Car::SetFinalDriveRatio(float value) {
    StoreAndReport(finalDriveRatio_, value);
}
void Car::SetGearShiftingThreshold(float value) {
    StoreAndReport(gearShiftingThreshold_, value);
}
void Car::SetTurboStage(int value) {
    StoreAndReport(turboStage_, value);
}
void Car::SetExhaustStage(int value) {
    StoreAndReport(exhaustStage_, value);
}

const std::shared_ptr<CarMaterialData>& Car::BodyMaterialData() {
    if (!bodyMaterialData_) bodyMaterialData_ = std::make_shared<CarMaterialData>();
    return bodyMaterialData_;
}

void Car::SetBodyMaterialData(std::shared_ptr<CarMaterialData> value) {
    if (!bodyMaterialData_) bodyMaterialData_ = std::make_shared<CarMaterialData>();
    if (!value) {
        value = std::make_shared<CarMaterialData>();
        if (const CarDefaultSettings* defaults = FactoryDefaults(id_)) {
            value->SetMainColor(std::make_shared<SerializableColor>(defaults->carPaintColor));
            value->SetMetallic(defaults->carPaintMetallic);
            value->SetSmoothness(defaults->carPaintSmothness);
        }
    }
    StorePaint(bodyMaterialData_, std::move(value));
}

const std::shared_ptr<CarMaterialData>& Car::GlassMaterialData() {
    if (!glassMaterialData_) glassMaterialData_ = std::make_shared<CarMaterialData>();
    return glassMaterialData_;
}

void Car::SetGlassMaterialData(std::shared_ptr<CarMaterialData> value) {
    if (!value) {
        const CarDefaultSettings* defaults = FactoryDefaults(id_);
        value = defaults ? PaintOfColorOnly(defaults->glassPaintColor) : std::make_shared<CarMaterialData>();
    }
    StorePaint(glassMaterialData_, std::move(value));
}

const std::shared_ptr<CarMaterialData>& Car::NeonMaterialData() {
    if (!neonMaterialData_) neonMaterialData_ = std::make_shared<CarMaterialData>();
    return neonMaterialData_;
}

void Car::SetNeonMaterialData(std::shared_ptr<CarMaterialData> value) {
    if (!neonMaterialData_) neonMaterialData_ = std::make_shared<CarMaterialData>();
    if (!value) {
        const CarDefaultSettings* defaults = FactoryDefaults(id_);
        value = defaults ? PaintOfColorOnly(defaults->neonLightColor) : std::make_shared<CarMaterialData>();
    }
    StorePaint(neonMaterialData_, std::move(value));
}

void Car::SetFCamber(std::optional<float> value) {
    StoreAndReport(fCamber_, value);
}
void Car::SetRCamber(std::optional<float> value) {
    StoreAndReport(rCamber_, value);
}
void Car::SetFSuspensionDistance(std::optional<float> value) {
    StoreAndReport(fSuspensionDistance_, value);
}
void Car::SetRSuspensionDistance(std::optional<float> value) {
    StoreAndReport(rSuspensionDistance_, value);
}
void Car::SetFSuspensionDamper(std::optional<float> value) {
    StoreAndReport(fSuspensionDamper_, value);
}
void Car::SetRSuspensionDamper(std::optional<float> value) {
    StoreAndReport(rSuspensionDamper_, value);
}
void Car::SetFSuspensionSpringForce(std::optional<float> value) {
    StoreAndReport(fSuspensionSpringForce_, value);
}
void Car::SetRSuspensionSpringForce(std::optional<float> value) {
    StoreAndReport(rSuspensionSpringForce_, value);
}

}  // namespace SaveSystemDataArchitecture
