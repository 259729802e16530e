/*
 * Supplies the colours and paints of a car with defaults and reports their changes. A getter fills
 * an empty slot with a default object without calling ReportChange; a setter compares the new
 * value with the stored one, reports a difference, then stores it. Most setters swap an absent
 * value for the factory one found through the car's id, so the id must be in place before they
 * run.
 */
#include "SystemsAndManagers/SaveSystem/Car.h"

#include "Car/CarDefaultSettingsManager.h"
#include "Utilities/Extensions.h"

namespace SaveSystemDataArchitecture {

namespace {

// The car's factory defaults; none when there are none for any reason (no id, no catalogue, no entry).
const CarDefaultSettings* FactoryDefaults(const std::optional<std::string>& id) {
    // The lookup may throw, for example for an unknown id; the catch turns that into null so that
    // setters fall back to plain defaults instead of failing.
    try {
        if (!id) return nullptr;
        CarDefaultSettingsManager* manager = CarDefaultSettingsManager::Instance();
        // The pointer refers to the manager's own entry, so callers copy from it and never delete
        // it.
        return manager ? &manager->Find(*id) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Paints are compared by value, but the pointer is replaced even when they are equal. Handing back
// the stored object after editing it reports nothing here, because it is compared with itself.
void StorePaint(std::shared_ptr<CarMaterialData>& stored, std::shared_ptr<CarMaterialData> value) {
    if (!stored || !(value.get() == stored.get() || stored->Equals(value))) ReportChange();
    stored = std::move(value);
}

std::shared_ptr<CarMaterialData> PaintOfColorOnly(const engine::Color& color) {
    auto paint = std::make_shared<CarMaterialData>();
    // Metallic stays -1 and smoothness 0. SetMainColor compares with a fresh zero colour, so
    // filling this temporary paint can itself report a change.
    paint->SetMainColor(std::make_shared<SerializableColor>(color));
    return paint;
}

}  // namespace

const std::shared_ptr<SerializableColor>& Car::WheelColor() {
    if (!wheelColor_) wheelColor_ = std::make_shared<SerializableColor>();
    return wheelColor_;
}

void Car::SetWheelColor(std::shared_ptr<SerializableColor> value) {
    if (!wheelColor_) wheelColor_ = std::make_shared<SerializableColor>();
    if (!value) {
        const CarDefaultSettings* defaults = FactoryDefaults(id_.Get());
        value = std::make_shared<SerializableColor>(defaults ? defaults->wheelColor : engine::Color::white());
    }
    // The comparison must come before the move, which leaves value empty.
    if (!SerializableColor::AreEqual(wheelColor_, value)) ReportChange();
    wheelColor_ = std::move(value);
}

const std::shared_ptr<SerializableColor>& Car::SpoilerColor() {
    if (!spoilerColor_) spoilerColor_ = std::make_shared<SerializableColor>();
    return spoilerColor_;
}

void Car::SetSpoilerColor(std::shared_ptr<SerializableColor> value) {
    if (!spoilerColor_) spoilerColor_ = std::make_shared<SerializableColor>();
    // An absent colour gets no factory replacement; null is stored and the next SpoilerColor()
    // call turns it into a zero colour.
    if (!SerializableColor::AreEqual(spoilerColor_, value)) ReportChange();
    spoilerColor_ = std::move(value);
}

const std::shared_ptr<CarMaterialData>& Car::BodyMaterialData() {
    if (!bodyMaterialData_) bodyMaterialData_ = std::make_shared<CarMaterialData>();
    return bodyMaterialData_;
}

void Car::SetBodyMaterialData(std::shared_ptr<CarMaterialData> value) {
    if (!bodyMaterialData_) bodyMaterialData_ = std::make_shared<CarMaterialData>();
    if (!value) {
        value = std::make_shared<CarMaterialData>();
        if (const CarDefaultSettings* defaults = FactoryDefaults(id_.Get())) {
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
        const CarDefaultSettings* defaults = FactoryDefaults(id_.Get());
        value = defaults ? PaintOfColorOnly(defaults->glassPaintColor) : std::make_shared<CarMaterialData>();
    }
    // The slot is not filled beforehand as for body and neon, so the first glass paint is reported
    // even when it equals an empty one.
    StorePaint(glassMaterialData_, std::move(value));
}

const std::shared_ptr<CarMaterialData>& Car::NeonMaterialData() {
    if (!neonMaterialData_) neonMaterialData_ = std::make_shared<CarMaterialData>();
    return neonMaterialData_;
}

void Car::SetNeonMaterialData(std::shared_ptr<CarMaterialData> value) {
    if (!neonMaterialData_) neonMaterialData_ = std::make_shared<CarMaterialData>();
    if (!value) {
        const CarDefaultSettings* defaults = FactoryDefaults(id_.Get());
        value = defaults ? PaintOfColorOnly(defaults->neonLightColor) : std::make_shared<CarMaterialData>();
    }
    StorePaint(neonMaterialData_, std::move(value));
}

}  // namespace SaveSystemDataArchitecture
