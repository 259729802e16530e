/*
 * Keeps the authored numbers in three constant tables and hands each out by reference. Every table
 * is a function-local static, built on the first call to its accessor and kept until the program
 * ends, so callers share one copy that they can't change. Rows are filled by position in the field
 * order of the structs, and a car row stops after its paint, leaving the remaining fields at their
 * defaults. The tables don't depend on one another, so the accessors may be called in any order.
 */
#include "CarDesigns.h"

namespace cargen {

// Seven doubles follow each other in a row, so swapping two of them still compiles. The first car
// reads as 4.20 m long, 1.63 m wide, 1.34 m high, 2.40 m between the axles, 940 kg, 149 Nm and 200
// km/h. A new struct field belongs after the existing ones, or the values of every row shift.
const std::vector<CarDesign>& CarDesigns() {
    // id, type, drive, length, width, height, wheelbase, mass, torque, top speed, paint.
    static const std::vector<CarDesign> designs = {
        {"AE86_Hachiroku", "CLASSIC", "RWD", 4.20, 1.63, 1.34, 2.40, 940, 149, 200, "#F2F1EBFF"},
        {"AMG_GT", "SUPERSPORT", "RWD", 4.55, 1.94, 1.29, 2.63, 1615, 630, 310, "#C9C3B8FF"},
        {"Arteon", "SEDAN", "FWD", 4.86, 1.87, 1.43, 2.84, 1600, 350, 245, "#2F4A6BFF"},
        {"AUDI_RS7", "SEDAN", "AWD", 5.01, 1.95, 1.42, 2.93, 2065, 800, 305, "#5A5E63FF"},
        {"AudiR8", "SUPERSPORT", "AWD", 4.43, 1.94, 1.24, 2.65, 1590, 560, 330, "#B5121BFF"},
        {"BMW_i8", "SUPERSPORT", "AWD", 4.69, 1.94, 1.29, 2.80, 1535, 570, 250, "#E8ECEFFF"},
        {"BMW_M3_E36", "COUPE", "RWD", 4.43, 1.71, 1.34, 2.70, 1460, 350, 250, "#1D3A8AFF"},
        {"C63AMG", "SEDAN", "RWD", 4.75, 1.84, 1.44, 2.84, 1725, 700, 290, "#16181BFF"},
        {"Camaro", "COUPE", "RWD", 4.78, 1.90, 1.35, 2.81, 1690, 617, 290, "#F2C200FF"},
        {"Challenger", "COUPE", "RWD", 5.02, 1.92, 1.45, 2.95, 1950, 650, 300, "#D9480FFF"},
        {"Charger", "SEDAN", "RWD", 5.04, 1.91, 1.48, 3.05, 1950, 637, 280, "#3B3F45FF"},
        {"Chiron", "SUPERSPORT", "AWD", 4.54, 2.04, 1.21, 2.71, 1995, 1600, 420, "#10306BFF"},
        {"CivicSedan", "SEDAN", "FWD", 4.65, 1.80, 1.42, 2.70, 1300, 220, 200, "#8D1B24FF"},
        {"CivicTypeR", "HATCHBACK", "FWD", 4.56, 1.88, 1.43, 2.70, 1400, 400, 272, "#F4F4F2FF"},
        {"CLA", "SEDAN", "FWD", 4.69, 1.83, 1.44, 2.73, 1450, 300, 250, "#9EA3A8FF"},
        {"CorvetteC3", "CLASSIC", "RWD", 4.63, 1.75, 1.22, 2.49, 1500, 490, 210, "#A3161CFF"},
        {"CorvetteC7", "SUPERSPORT", "RWD", 4.49, 1.93, 1.24, 2.71, 1500, 630, 300, "#E8E9E6FF"},
        {"EgeaHB", "HATCHBACK", "FWD", 4.37, 1.79, 1.49, 2.64, 1250, 200, 185, "#6E7A85FF"},
        {"Escalade", "SUV", "AWD", 5.38, 2.06, 1.94, 3.07, 2650, 624, 210, "#0E0F11FF"},
        {"f360", "SUPERSPORT", "RWD", 4.48, 1.92, 1.21, 2.60, 1390, 373, 295, "#C8101AFF"},
        {"Gle", "SUV", "AWD", 4.92, 1.95, 1.77, 2.99, 2150, 500, 240, "#D6D8DAFF"},
        {"Golf", "HATCHBACK", "FWD", 4.26, 1.79, 1.49, 2.62, 1250, 250, 210, "#4F6F8FFF"},
        {"GTR", "SUPERSPORT", "AWD", 4.71, 1.90, 1.37, 2.78, 1750, 632, 315, "#7A7F86FF"},
        {"Hakosuka", "CLASSIC", "RWD", 4.40, 1.61, 1.39, 2.57, 1100, 176, 200, "#E3DCC8FF"},
        {"Laferrari", "SUPERSPORT", "RWD", 4.70, 1.99, 1.12, 2.65, 1585, 900, 350, "#D10F14FF"},
        {"m4", "COUPE", "RWD", 4.80, 1.89, 1.39, 2.86, 1725, 650, 290, "#2E8B57FF"},
        {"m8", "COUPE", "AWD", 4.87, 1.90, 1.36, 2.83, 1885, 750, 305, "#1F2A44FF"},
        {"McLaren", "SUPERSPORT", "RWD", 4.54, 1.93, 1.20, 2.67, 1420, 770, 340, "#FF7A00FF"},
        {"Megane", "HATCHBACK", "FWD", 4.36, 1.81, 1.45, 2.67, 1300, 260, 210, "#F5C400FF"},
        {"Mercedes190E_evo2", "CLASSIC", "RWD", 4.48, 1.71, 1.37, 2.66, 1340, 245, 250, "#2B2D30FF"},
        {"MercedesA180", "HATCHBACK", "FWD", 4.42, 1.80, 1.44, 2.73, 1350, 200, 215, "#BFC3C7FF"},
        {"MercedesMaybach", "LUXURY", "AWD", 5.47, 1.92, 1.51, 3.40, 2300, 900, 250, "#1A1A1CFF"},
        {"Minicooper", "HATCHBACK", "FWD", 3.88, 1.73, 1.41, 2.50, 1200, 220, 210, "#1B4D3EFF"},
        {"Mustang_Premium", "COUPE", "RWD", 4.79, 1.92, 1.38, 2.72, 1750, 556, 250, "#0B4FA3FF"},
        {"Old_Porsche_911", "CLASSIC", "RWD", 4.16, 1.61, 1.32, 2.27, 1080, 215, 230, "#E0A21BFF"},
        {"Panamera", "LUXURY", "AWD", 5.05, 1.94, 1.42, 2.95, 1900, 770, 315, "#48525CFF"},
        {"PorscheCayenne", "SUV", "AWD", 4.92, 1.98, 1.70, 2.90, 2100, 550, 250, "#F0F0EEFF"},
        {"Regera", "SUPERSPORT", "RWD", 4.56, 2.05, 1.11, 2.66, 1590, 1600, 410, "#C0C6CCFF"},
        {"RX7", "COUPE", "RWD", 4.29, 1.76, 1.23, 2.43, 1280, 294, 255, "#B8141CFF"},
        {"S5", "COUPE", "AWD", 4.69, 1.85, 1.37, 2.76, 1690, 500, 250, "#5B6770FF"},
        {"s600", "LUXURY", "RWD", 5.25, 1.90, 1.50, 3.17, 2200, 830, 250, "#22252AFF"},
        {"Scirocco", "HATCHBACK", "FWD", 4.26, 1.81, 1.40, 2.58, 1300, 280, 230, "#E4E6E8FF"},
        {"Seat", "HATCHBACK", "FWD", 4.26, 1.80, 1.44, 2.64, 1250, 250, 215, "#C1272DFF"},
        {"SubaruBRZ", "COUPE", "RWD", 4.24, 1.78, 1.31, 2.58, 1270, 212, 226, "#1E4FB0FF"},
        {"SupraMK5", "COUPE", "RWD", 4.38, 1.85, 1.29, 2.47, 1500, 500, 250, "#E5E2DAFF"},
        {"TeslaModelX", "SUV", "AWD", 5.04, 2.00, 1.68, 2.97, 2450, 967, 250, "#F3F4F5FF"},
        {"Tofas", "CLASSIC", "RWD", 4.20, 1.60, 1.40, 2.45, 1000, 110, 150, "#7B2E2AFF"},
        {"Vogue", "SUV", "AWD", 5.00, 2.05, 1.87, 3.00, 2400, 700, 250, "#2C3B2FFF"},
        {"Vulcan", "SUPERSPORT", "RWD", 4.81, 2.06, 1.18, 2.80, 1350, 750, 360, "#3D5F7AFF"},
        {"XC90", "SUV", "AWD", 4.95, 1.96, 1.78, 2.98, 2100, 400, 230, "#6A7B8AFF"},
    };
    // No row gives isNew, canUseTurbo, hasExhaust or spoilerId, so each car takes the defaults
    // from the struct. A row that needs another value must also write the fields before it,
    // because positional initialisation can't skip one: setting hasExhaust means writing isNew and
    // canUseTurbo too.
    return designs;
}

const std::vector<WheelDesign>& WheelDesigns() {
    // The first three numbers after the spoke count mix units. Spoke width is a share of the rim,
    // the rim a share of the tyre, and the last is metres. In the first row a tyre of 0.35 m
    // radius gets a rim of 0.35 * 0.62 = 0.217 m and spokes of 0.217 * 0.16 = about 0.035 m. Rim
    // ratios must stay below 1 for the rim to fit inside the tyre.
    static const std::vector<WheelDesign> designs = {
        {5, 0.16, 0.62, 0.21, "#C3C7CCFF"},  {6, 0.12, 0.64, 0.21, "#B8BCC1FF"},
        {10, 0.07, 0.66, 0.24, "#A9AEB4FF"}, {5, 0.22, 0.70, 0.26, "#2A2C2FFF"},
        {7, 0.10, 0.71, 0.27, "#D0D3D6FF"},  {3, 0.26, 0.72, 0.28, "#1C1D1FFF"},
        {4, 0.30, 0.58, 0.19, "#E0E0DCFF"},  {12, 0.05, 0.68, 0.24, "#D9DCDFFF"},
        {8, 0.09, 0.69, 0.25, "#8D9299FF"},  {6, 0.18, 0.67, 0.25, "#C9A227FF"},
        {9, 0.08, 0.73, 0.27, "#3A3D41FF"},  {5, 0.12, 0.74, 0.28, "#F0F1F2FF"},
    };
    return designs;
}

// A row has no id, as with the wheels, so its position is all that tells it apart. Appending keeps
// the index of the existing rows, inserting does not.
const std::vector<SpoilerDesign>& SpoilerDesigns() {
    // The fourth value is an angle in degrees and is negative in every row, from -2 to -14.
    static const std::vector<SpoilerDesign> designs = {
        {1.30, 0.20, 0.08, -4, false}, {1.45, 0.26, 0.22, -8, true},  {1.35, 0.24, 0.30, -10, true},
        {1.60, 0.34, 0.34, -14, true}, {1.25, 0.22, 0.16, -6, false}, {1.50, 0.28, 0.12, -5, true},
        {1.40, 0.18, 0.04, -2, false}, {1.55, 0.30, 0.40, -12, true},
    };
    return designs;
}

}  // namespace cargen
