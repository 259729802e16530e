#pragma once
// The authored designs the car content is generated from: one row per car of the price table, and
// the wheel and spoiler models.
#include <string>
#include <vector>

namespace cargen {

struct CarDesign {
    std::string id;
    // CarInfo.CarType name: SEDAN, HATCHBACK, SUV, SUPERSPORT, CLASSIC, LUXURY, COUPE.
    std::string type;
    std::string drivetrain;
    // Metres.
    double length, width, height, wheelbase;
    double massKg;
    double engineTorqueNm;
    double maxSpeedKmh;
    // Factory paint "#RRGGBBAA".
    std::string paint;
    bool isNew = false;
    bool canUseTurbo = true;
    bool hasExhaust = true;
    std::string spoilerId = "NONE";
};

struct WheelDesign {
    int spokes;
    double spokeWidth;  // fraction of the rim radius
    double rimRatio;    // rim radius / tyre radius
    double width;       // metres
    std::string rimColor;
};

struct SpoilerDesign {
    double span, chord, height, angleDeg;
    bool endPlates;
};

const std::vector<CarDesign>& CarDesigns();
const std::vector<WheelDesign>& WheelDesigns();
const std::vector<SpoilerDesign>& SpoilerDesigns();

}  // namespace cargen
