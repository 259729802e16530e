#pragma once
#include <array>
#include <string>

#include "Core/Cost.h"
#include "Utilities/EnumTraits.h"
#include "engine/core/Json.h"
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

// The authored definition of one car model (data asset "CarInfos/<car id>").
class CarInfo {
public:
    enum class CarType : int {
        SEDAN = 0,
        HATCHBACK = 1,
        SUV = 2,
        SUPERSPORT = 3,
        CLASSIC = 4,
        LUXURY = 5,
        COUPE = 6,
    };

    // The car id; key of the car price table.
    std::string carName = "CAR";
    // Picture in the garage lists and on reward tiles; none when the asset names no picture.
    engine::ui::SpriteHandle carIcon;
    CarType carType = CarType::SEDAN;
    // The garage's buy button shows its new-car look.
    bool isNew = false;
    // Brightness of lit brake lights.
    float brakeEmissionIntensity = 6;
    // Colour of lit turn signals.
    engine::Color signalEmissionColor{1, 0.6196079f, 0.01568628f, 1};
    bool isTestable = true;
    int maxTestDrivesAllowed = 2;
    // Seconds of one test drive.
    int testDriveDuration = 60;
    bool supportSpoiler = true;
    bool canUseTurbo = true;
    bool hasExhaust = true;

    // The price under carName in the current car price table; throws when the table lacks it.
    Cost cost() const;
};

template <>
struct EnumTraits<CarInfo::CarType> {
    static constexpr std::array<EnumEntry<CarInfo::CarType>, 7> entries{{
        {CarInfo::CarType::SEDAN, "SEDAN"},
        {CarInfo::CarType::HATCHBACK, "HATCHBACK"},
        {CarInfo::CarType::SUV, "SUV"},
        {CarInfo::CarType::SUPERSPORT, "SUPERSPORT"},
        {CarInfo::CarType::CLASSIC, "CLASSIC"},
        {CarInfo::CarType::LUXURY, "LUXURY"},
        {CarInfo::CarType::COUPE, "COUPE"},
    }};
};

// Reads the asset; the icon is the PNG picture at the resource path under "carIcon".
void from_json(const engine::Json& j, CarInfo& info);
