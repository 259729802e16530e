/*
 * Reads a car's authored definition from JSON and looks its price up on demand. The price is not
 * part of the asset: carName links the two, so it has to match a key of the price table.
 */
#include "Car/CarInfo.h"

#include "SystemsAndManagers/RemoteData.h"
#include "Utilities/Extensions.h"

Cost CarInfo::cost() const {
    // Fetched on each call and not stored here, so the result follows the table in use at that
    // moment.
    return RemoteData::Instance().CarPrices()[carName];
}

void from_json(const engine::Json& j, CarInfo& info) {
    info.carName = j.value("carName", info.carName);
    // A missing or empty path skips the load and leaves the handle as it was.
    if (auto icon = j.value("carIcon", std::string()); !icon.empty())
        info.carIcon = engine::ui::LoadSprite(icon);
    // The type is stored by its name, such as "SUV", not by its number; an absent key keeps the
    // current type.
    if (j.contains("carType"))
        info.carType = Extensions::ParseEnum<CarInfo::CarType>(j.at("carType").get<std::string>());
    info.isNew = j.value("isNew", info.isNew);
    info.brakeEmissionIntensity = j.value("brakeEmissionIntensity", info.brakeEmissionIntensity);
    if (j.contains("signalEmissionColor")) {
        const auto& c = j.at("signalEmissionColor");
        info.signalEmissionColor = {c.value("r", 0.0f), c.value("g", 0.0f), c.value("b", 0.0f),
                                    c.value("a", 0.0f)};
    }
    info.isTestable = j.value("isTestable", info.isTestable);
    info.maxTestDrivesAllowed = j.value("maxTestDrivesAllowed", info.maxTestDrivesAllowed);
    info.testDriveDuration = j.value("testDriveDuration", info.testDriveDuration);
    info.supportSpoiler = j.value("supportSpoiler", info.supportSpoiler);
    info.canUseTurbo = j.value("canUseTurbo", info.canUseTurbo);
    info.hasExhaust = j.value("hasExhaust", info.hasExhaust);
}
