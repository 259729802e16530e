/*
 * Fills one car's factory settings from JSON, field by field. Every field passes its current value
 * as the fallback, so a key missing from the data leaves the field untouched and the defaults in
 * the class decide the result. Colours go through a helper that treats a missing colour and a
 * missing channel differently.
 */
#include "Car/CarDefaultSettings.h"

namespace {

// Only a colour absent as a whole takes the fallback.
engine::Color ReadColor(const engine::Json& j, const char* key, engine::Color fallback) {
    if (!j.contains(key)) return fallback;
    const auto& c = j.at(key);
    // Channels inside a present colour do not use the fallback: {"r": 1} gives (1, 0, 0, 0), fully
    // transparent, so authored colours need their alpha written out.
    return {c.value("r", 0.0f), c.value("g", 0.0f), c.value("b", 0.0f), c.value("a", 0.0f)};
}

}  // namespace

void from_json(const engine::Json& j, CarDefaultSettings& s) {
    s.id = j.value("id", s.id);
    s.carPaintSmothness = j.value("carPaintSmothness", s.carPaintSmothness);
    s.carPaintMetallic = j.value("carPaintMetallic", s.carPaintMetallic);
    s.carPaintColor = ReadColor(j, "carPaintColor", s.carPaintColor);
    s.glassPaintColor = ReadColor(j, "glassPaintColor", s.glassPaintColor);
    s.neonLightColor = ReadColor(j, "neonLightColor", s.neonLightColor);
    // Without this key a freshly built object keeps "wheel0", and likewise spoilerId below keeps
    // "NONE".
    s.wheelId = j.value("wheelId", s.wheelId);
    s.wheelColor = ReadColor(j, "wheelColor", s.wheelColor);
    s.spoilerId = j.value("spoilerId", s.spoilerId);
    s.spoilerColor = ReadColor(j, "spoilerColor", s.spoilerColor);
    s.frontCamber = j.value("frontCamber", s.frontCamber);
    s.rearCamber = j.value("rearCamber", s.rearCamber);
    s.frontSuspensionDistance = j.value("frontSuspensionDistance", s.frontSuspensionDistance);
    s.rearSuspensionDistance = j.value("rearSuspensionDistance", s.rearSuspensionDistance);
    s.frontSpringForce = j.value("frontSpringForce", s.frontSpringForce);
    s.rearSpringForce = j.value("rearSpringForce", s.rearSpringForce);
    s.frontDamper = j.value("frontDamper", s.frontDamper);
    s.rearDamper = j.value("rearDamper", s.rearDamper);
    s.finalDriveRatio = j.value("finalDriveRatio", s.finalDriveRatio);
    s.gearShiftingThreshold = j.value("gearShiftingThreshold", s.gearShiftingThreshold);
    s.engineUpgradeState = j.value("engineUpgradeState", s.engineUpgradeState);
    s.gearBoxUpgradeState = j.value("gearBoxUpgradeState", s.gearBoxUpgradeState);
    s.brakesUpgradeState = j.value("brakesUpgradeState", s.brakesUpgradeState);
    s.turboUpgradeState = j.value("turboUpgradeState", s.turboUpgradeState);
    s.exhaustUpgradeState = j.value("exhaustUpgradeState", s.exhaustUpgradeState);
    s.drivetrain = j.value("drivetrain", s.drivetrain);
}
