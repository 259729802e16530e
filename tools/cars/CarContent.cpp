#include "CarContent.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "Canvas.h"
#include "CarDesigns.h"
#include "MeshBuilder.h"
#include "engine/core/Json.h"
#include "engine/platform/Files.h"

namespace cargen {
namespace {

using engine::Json;
using engine::Vector2;
using engine::Vector3;

constexpr double kPi = 3.14159265358979323846;
// The wheel models are made for this tyre radius; a car's wheel anchors scale them to its own.
constexpr double kWheelModelRadius = 0.33;
const char* const kFontFolder = "/usr/share/fonts/truetype/dejavu/";

std::string Text(const Json& j) {
    return j.dump(2) + "\n";
}
std::string Compact(const Json& j) {
    return j.dump() + "\n";
}

Json Vec(double x, double y, double z) {
    return Json::array({Round(x), Round(y), Round(z)});
}

// {"r", "g", "b", "a"} of a "#RRGGBBAA" text, as the factory defaults store colours.
Json ColorObject(const std::string& hex) {
    engine::Color c = Hex(hex.c_str());
    return {{"r", Round(c.r)}, {"g", Round(c.g)}, {"b", Round(c.b)}, {"a", Round(c.a)}};
}

std::string PngBytes(const engine::Texture2D& picture) {
    auto png = picture.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

// ---- Per type

struct TypeShape {
    const char* folder;
    double wheelRadius, clearance, beltline, hood, trunk, windRun, rearRun;
    double smoothness, metallic, glassAlpha, suspension, springPerKg, camberFront, camberRear;
    double finalDrive, shiftThreshold, shiftDelay, steerAngle;
    int gears;
    const char* wheelId;
};

const TypeShape& ShapeOf(const std::string& type) {
    static const std::map<std::string, TypeShape> shapes = {
        {"SEDAN", {"Sedan", 0.33, 0.14, 0.52, 0.28, 0.20, 1.0,  0.9, 0.62, 0.45,    0.55,
                   0.20,    22,   0,    0,    3.4,  0.80, 0.30, 38,  6,    "wheel0"}},
        {"HATCHBACK", {"Hatchback", 0.31, 0.14, 0.52, 0.25, 0.06, 1.0,  0.25, 0.58, 0.40,    0.55,
                       0.20,        22,   0,    0,    3.9,  0.80, 0.30, 38,   6,    "wheel1"}},
        {"SUV", {"Suv", 0.38, 0.22, 0.55, 0.24, 0.05, 1.0,  0.15, 0.60, 0.50,    0.75,
                 0.26,  22,   0,    0,    3.2,  0.75, 0.40, 35,   8,    "wheel2"}},
        {"SUPERSPORT", {"Supersport", 0.35, 0.10, 0.55, 0.30, 0.12, 1.6,  1.5, 0.80, 0.65,    0.55,
                        0.13,         30,   -1.0, -0.8, 3.3,  0.90, 0.15, 34,  7,    "wheel3"}},
        {"CLASSIC", {"Classic", 0.30, 0.16, 0.52, 0.30, 0.18, 1.0,  0.8, 0.50, 0.20,    0.45,
                     0.22,      20,   0,    0,    4.1,  0.80, 0.45, 38,  5,    "wheel6"}},
        {"LUXURY", {"Luxury", 0.36, 0.15, 0.52, 0.30, 0.20, 1.0,  0.9, 0.75, 0.60,    0.75,
                    0.22,     22,   0,    0,    2.9,  0.75, 0.30, 37,  8,    "wheel7"}},
        {"COUPE", {"Coupe", 0.34, 0.13, 0.53, 0.33, 0.16, 1.3,  1.4, 0.70, 0.55,    0.55,
                   0.17,    26,   -0.5, -0.3, 3.6,  0.85, 0.22, 37,  6,    "wheel8"}},
    };
    return shapes.at(type);
}

bool SupportsSpoiler(const std::string& type) {
    return type != "SUV" && type != "LUXURY";
}

// Factory extras of a few cars.
CarDesign WithExtras(CarDesign d) {
    static const std::map<std::string, std::string> spoilers = {
        {"CivicTypeR", "spoiler2"},        {"GTR", "spoiler1"},     {"Vulcan", "spoiler3"},
        {"Mercedes190E_evo2", "spoiler4"}, {"McLaren", "spoiler6"}, {"SubaruBRZ", "spoiler1"},
    };
    if (auto it = spoilers.find(d.id); it != spoilers.end()) d.spoilerId = it->second;
    if (d.id == "SupraMK5" || d.id == "TeslaModelX" || d.id == "Vulcan") d.isNew = true;
    if (d.id == "TeslaModelX") d.canUseTurbo = d.hasExhaust = false;
    return d;
}

// ---- Car geometry

struct CarShape {
    double halfLength, halfWidth, height, clearance, beltline;
    double windshieldBase, rearWindowBase, roofFront, roofRear;
    double wheelRadius, track;
    bool hasTrunk;
};

CarShape ShapeCar(const CarDesign& d) {
    const TypeShape& t = ShapeOf(d.type);
    CarShape s{};
    s.halfLength = d.length / 2;
    s.halfWidth = d.width / 2;
    s.height = d.height;
    s.clearance = t.clearance;
    s.beltline = t.clearance + (d.height - t.clearance) * t.beltline;
    s.windshieldBase = s.halfLength - d.length * t.hood;
    s.rearWindowBase = -s.halfLength + d.length * t.trunk;
    const double cabin = d.height - s.beltline;
    s.roofFront = s.windshieldBase - cabin * t.windRun;
    s.roofRear = s.rearWindowBase + cabin * t.rearRun;
    s.wheelRadius = t.wheelRadius;
    s.track = d.width - 0.22;
    s.hasTrunk = t.trunk > 0.1;
    return s;
}

// The lower body seen from the side, (z, y) points around it.
std::vector<Vector2> HullProfile(const CarShape& s) {
    const double L = s.halfLength, c = s.clearance, b = s.beltline;
    return {{float(-L), float(c + 0.05)},         {float(L - 0.2), float(c)},
            {float(L), float(c + 0.5 * (b - c))}, {float(L - 0.12), float(b - 0.06)},
            {float(s.windshieldBase), float(b)},  {float(-L + 0.05), float(b)},
            {float(-L), float(b - 0.12)}};
}

Vector3 Lerp(Vector3 a, Vector3 b, double t) {
    return a + (b - a) * static_cast<float>(t);
}

// A lamp on the front strip between the nose and the hood's front edge, across x0..x1.
void FrontLamp(MeshBuilder& mesh, int slot, const CarShape& s, double x0, double x1, double t0, double t1) {
    const Vector3 nose{0, float(s.clearance + 0.5 * (s.beltline - s.clearance)), float(s.halfLength)};
    const Vector3 hood{0, float(s.beltline - 0.06), float(s.halfLength - 0.12)};
    const Vector3 out{0, 0.12f / 1.0f, 1};
    auto at = [&](double x, double t) {
        Vector3 p = Lerp(nose, hood, t) + Vector3{0, 0.004f, 0.006f};
        p.x = static_cast<float>(x);
        return p;
    };
    mesh.Face(slot, {at(x0, t0), at(x1, t0), at(x1, t1), at(x0, t1)}, out);
}

void RearLamp(MeshBuilder& mesh, int slot, const CarShape& s, double x0, double x1) {
    const float z = static_cast<float>(-s.halfLength - 0.006);
    const float top = static_cast<float>(s.beltline - 0.14), bottom = static_cast<float>(s.beltline - 0.26);
    mesh.Face(slot,
              {{float(x0), bottom, z}, {float(x1), bottom, z}, {float(x1), top, z}, {float(x0), top, z}},
              {0, 0, -1});
}

// Body slots.
enum Slot { kPaint, kGlass, kHeadLights, kBrakeLeft, kBrakeRight, kSignalLeft, kSignalRight, kSlotCount };

Json BodyMesh(const CarDesign& d, const CarShape& s) {
    MeshBuilder mesh(d.id + " Body", kSlotCount, {float(d.width), float(d.height), float(d.length)});
    mesh.Extrude(kPaint, HullProfile(s), -s.halfWidth, s.halfWidth);
    // The cabin: glass all round, the roof painted.
    const float b = float(s.beltline), h = float(s.height);
    const float wb = float(s.halfWidth * 0.92), wt = float(s.halfWidth * 0.78);
    const float zw = float(s.windshieldBase), zr = float(s.rearWindowBase);
    const float zf = float(s.roofFront), zb = float(s.roofRear);
    const Vector3 bl{-wb, b, zr}, br{wb, b, zr}, fl{-wb, b, zw}, fr{wb, b, zw};
    const Vector3 tbl{-wt, h, zb}, tbr{wt, h, zb}, tfl{-wt, h, zf}, tfr{wt, h, zf};
    mesh.Face(kGlass, {fl, fr, tfr, tfl}, {0, 0.5f, 1});
    mesh.Face(kGlass, {bl, br, tbr, tbl}, {0, 0.5f, -1});
    mesh.Face(kGlass, {bl, fl, tfl, tbl}, {-1, 0.2f, 0});
    mesh.Face(kGlass, {br, fr, tfr, tbr}, {1, 0.2f, 0});
    mesh.Face(kPaint, {tbl, tbr, tfr, tfl}, {0, 1, 0});
    // Lamps, left is -x.
    const double w = s.halfWidth;
    FrontLamp(mesh, kHeadLights, s, -(w - 0.10), -(w - 0.40), 0.30, 0.80);
    FrontLamp(mesh, kHeadLights, s, w - 0.40, w - 0.10, 0.30, 0.80);
    FrontLamp(mesh, kSignalLeft, s, -(w - 0.02), -(w - 0.09), 0.30, 0.80);
    FrontLamp(mesh, kSignalRight, s, w - 0.09, w - 0.02, 0.30, 0.80);
    RearLamp(mesh, kBrakeLeft, s, -(w - 0.05), -(w - 0.34));
    RearLamp(mesh, kBrakeRight, s, w - 0.34, w - 0.05);
    return mesh.ToJson();
}

Json NeonMesh(const CarDesign& d, const CarShape& s) {
    MeshBuilder mesh(d.id + " Neon", 1, {float(d.width), float(d.height), float(d.length)});
    const float y = float(s.clearance - 0.02), x = float(s.halfWidth * 0.8), z = float(s.halfLength * 0.8);
    mesh.Face(0, {{-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}}, {0, -1, 0});
    return mesh.ToJson();
}

Json Material(const std::string& name, const std::string& shader, const std::string& color,
              Json floats = Json::object(), bool emission = false) {
    Json m = {{"name", name}, {"shader", shader}, {"colors", {{"_Color", color}}}};
    if (!floats.empty()) m["floats"] = floats;
    if (emission) {
        m["colors"]["_EmissionColor"] = "#000000FF";
        m["keywords"] = Json::array({"_EMISSION"});
        m["globalIllumination"] = "BakedEmissive";
    } else {
        m["globalIllumination"] = "EmissiveIsBlack";
    }
    return m;
}

Json Node(const std::string& name, Json position = Vec(0, 0, 0)) {
    return {{"name", name}, {"position", position}};
}

Json Picker(const std::string& object, std::vector<int> slots) {
    return {{"object", object}, {"slots", slots}};
}

std::string GlassColor(double alpha) {
    char text[16];
    std::snprintf(text, sizeof text, "#14191E%02X", static_cast<int>(std::lround(alpha * 255)));
    return text;
}

Json CarModel(const CarDesign& d, const std::string& path) {
    const TypeShape& t = ShapeOf(d.type);
    const CarShape s = ShapeCar(d);
    Json materials = Json::array({
        Material(d.id + " Paint", "Curbside/CarPaint", d.paint,
                 {{"_Glossiness", Round(t.smoothness)}, {"_Metallic", Round(t.metallic)}}),
        Material(d.id + " Glass", "Curbside/Glass", GlassColor(t.glassAlpha)),
        Material(d.id + " Head Lights", "Curbside/Lamp", "#F4F6F8FF", Json::object(), true),
        Material(d.id + " Brake Light Left", "Curbside/Lamp", "#8E0C12FF", Json::object(), true),
        Material(d.id + " Brake Light Right", "Curbside/Lamp", "#8E0C12FF", Json::object(), true),
        Material(d.id + " Signal Left", "Curbside/Lamp", "#D98A1CFF", Json::object(), true),
        Material(d.id + " Signal Right", "Curbside/Lamp", "#D98A1CFF", Json::object(), true),
        Material(d.id + " Neon", "Curbside/Neon", "#33A3FFFF", Json::object(), true),
    });
    Json meshes = Json::array({BodyMesh(d, s), NeonMesh(d, s)});

    Json body = Node("Body");
    body["mesh"] = 0;
    body["materials"] = Json::array({0, 1, 2, 3, 4, 5, 6});
    Json neon = Node("NeonLight");
    neon["mesh"] = 1;
    neon["materials"] = Json::array({7});

    const double x = s.track / 2, z = d.wheelbase / 2, r = s.wheelRadius, scale = r / kWheelModelRadius;
    Json wheels = Node("WheelModels");
    for (auto [name, wx, wz] : {std::tuple{"FL", -x, z}, {"FR", x, z}, {"RL", -x, -z}, {"RR", x, -z}}) {
        Json wheel = Node(name, Vec(wx, r, wz));
        wheel["scale"] = Vec(scale, scale, scale);
        wheels["children"].push_back(wheel);
    }

    Json colliders = Node("Colliders");
    Json hull = Node("Hull");
    hull["box"] = {{"center", Vec(0, (s.clearance + s.beltline) / 2, 0)},
                   {"size", Vec(d.width, s.beltline - s.clearance, d.length)}};
    Json cabin = Node("Cabin");
    cabin["box"] = {
        {"center", Vec(0, (s.beltline + s.height) / 2, (s.windshieldBase + s.rearWindowBase) / 2)},
        {"size", Vec(d.width * 0.85, s.height - s.beltline, s.windshieldBase - s.rearWindowBase)}};
    colliders["children"] = Json::array({hull, cabin});

    const double lampY = s.clearance + 0.75 * (s.beltline - s.clearance);
    Json lights = Node("Lights");
    auto flare = [&](const char* name, double fx, double fy, double fz, const char* color) {
        Json n = Node(name, Vec(fx, fy, fz));
        n["lensFlare"] = {{"brightness", 0}, {"color", color}};
        lights["children"].push_back(n);
    };
    flare("HeadLightLeft", -(s.halfWidth - 0.25), lampY, s.halfLength - 0.04, "#FFF7E6FF");
    flare("HeadLightRight", s.halfWidth - 0.25, lampY, s.halfLength - 0.04, "#FFF7E6FF");
    flare("BrakeLightLeft", -(s.halfWidth - 0.2), s.beltline - 0.2, -s.halfLength - 0.01, "#FF2A1AFF");
    flare("BrakeLightRight", s.halfWidth - 0.2, s.beltline - 0.2, -s.halfLength - 0.01, "#FF2A1AFF");

    Json root = Node(d.id);
    root["children"] = Json::array({body, neon, wheels, colliders, lights});
    const bool spoilerMount = SupportsSpoiler(d.type);
    if (spoilerMount) {
        const double mountZ = s.hasTrunk ? -s.halfLength + 0.22 : s.roofRear + 0.05;
        const double mountY = s.hasTrunk ? s.beltline : s.height;
        root["children"].push_back(Node("SpoilerMount", Vec(0, mountY, mountZ)));
    }
    root["children"].push_back(Node("IdCardPosition", Vec(0, d.height + 0.8, 0)));

    Json car = {
        {"carId", d.id},
        {"carInfo", "CarInfos/" + d.id},
        {"bodyMaterial", Picker("Body", {kPaint})},
        {"glassMaterial", Picker("Body", {kGlass})},
        {"neonLightMaterial", Picker("NeonLight", {0})},
        {"leftSignalMaterial", Picker("Body", {kSignalLeft})},
        {"rightSignalMaterial", Picker("Body", {kSignalRight})},
        {"leftBrakeLightMaterial", Picker("Body", {kBrakeLeft})},
        {"rightBrakeLightMaterial", Picker("Body", {kBrakeRight})},
        {"headLightMaterial", Picker("Body", {kHeadLights})},
    };
    if (spoilerMount) car["spoilersParent"] = "SpoilerMount";
    car["wheelModels"] =
        Json::array({"WheelModels/FL", "WheelModels/FR", "WheelModels/RL", "WheelModels/RR"});
    car["positionOfIdCard"] = "IdCardPosition";
    car["vehicle"] = {
        {"mass", d.massKg},
        {"engineTorque", d.engineTorqueNm},
        {"maxSpeed", d.maxSpeedKmh},
        {"brakeTorque", Round(std::round(d.massKg * 1.8 / 10) * 10)},
        {"gearShiftingDelay", t.shiftDelay},
        {"gears", t.gears},
        {"maxSteerAngle", t.steerAngle},
        {"wheelRadius", Round(s.wheelRadius)},
        {"wheelbase", d.wheelbase},
        {"track", Round(s.track)},
        {"centreOfMassHeight", Round(s.clearance + 0.35 * (d.height - s.clearance))},
        {"drivetrain", d.drivetrain},
    };
    (void)path;
    return {{"car", car}, {"materials", materials}, {"meshes", meshes}, {"root", root}};
}

// ---- Car data assets

Json CarInfoAsset(const CarDesign& d) {
    return {
        {"carName", d.id},
        {"carIcon", "CarIcons/" + d.id},
        {"carType", d.type},
        {"isNew", d.isNew},
        {"brakeEmissionIntensity", 6},
        {"signalEmissionColor", {{"r", 1}, {"g", 0.6196079}, {"b", 0.01568628}, {"a", 1}}},
        {"isTestable", true},
        {"maxTestDrivesAllowed", 2},
        {"testDriveDuration", 60},
        {"supportSpoiler", SupportsSpoiler(d.type)},
        {"canUseTurbo", d.canUseTurbo},
        {"hasExhaust", d.hasExhaust},
    };
}

int WheelIndex(const std::string& wheelId) {
    return std::stoi(wheelId.substr(5));
}

Json FactoryDefaults(const CarDesign& d) {
    const TypeShape& t = ShapeOf(d.type);
    const double spring = std::round(d.massKg * t.springPerKg / 100) * 100;
    const double front = std::round(spring * 1.05 / 100) * 100, rear = std::round(spring * 0.95 / 100) * 100;
    return {
        {"id", d.id},
        {"carPaintSmothness", Round(t.smoothness)},
        {"carPaintMetallic", Round(t.metallic)},
        {"carPaintColor", ColorObject(d.paint)},
        {"glassPaintColor", ColorObject(GlassColor(t.glassAlpha))},
        {"neonLightColor", ColorObject("#33A3FFFF")},
        {"wheelId", t.wheelId},
        {"wheelColor", ColorObject(WheelDesigns()[static_cast<size_t>(WheelIndex(t.wheelId))].rimColor)},
        {"spoilerId", d.spoilerId},
        // Without a factory spoiler the colour stays invisible until one is fitted.
        {"spoilerColor", ColorObject(d.spoilerId == "NONE" ? "#00000000" : d.paint)},
        {"frontCamber", t.camberFront},
        {"rearCamber", t.camberRear},
        {"frontSuspensionDistance", t.suspension},
        {"rearSuspensionDistance", t.suspension},
        {"frontSpringForce", front},
        {"rearSpringForce", rear},
        {"frontDamper", std::round(front / 14 / 10) * 10},
        {"rearDamper", std::round(rear / 14 / 10) * 10},
        {"finalDriveRatio", t.finalDrive},
        {"gearShiftingThreshold", t.shiftThreshold},
        {"engineUpgradeState", 0},
        {"gearBoxUpgradeState", 0},
        {"brakesUpgradeState", 0},
        {"turboUpgradeState", 0},
        {"exhaustUpgradeState", 0},
        {"drivetrain", d.drivetrain},
    };
}

// ---- Icons: the car seen from its right side.

engine::Color Shade(engine::Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

engine::Texture2D CarIcon(const CarDesign& d) {
    constexpr int W = 128, H = 64;
    Canvas canvas(W, H);
    const CarShape s = ShapeCar(d);
    const double scale = 116.0 / d.length;
    const double baseY = 8;
    auto P = [&](double z, double y) {
        return Vector2{float(W / 2.0 + z * scale), float(baseY + y * scale)};
    };
    canvas.Ellipse(P(0, 0), d.length * scale * 0.5, 3.2, {0, 0, 0, 0.28f});
    const engine::Color paint = Hex(d.paint.c_str());
    std::vector<Vector2> hull;
    for (const auto& p : HullProfile(s)) hull.push_back(P(p.x, p.y));
    canvas.Polygon(hull, Shade(paint, 0.85f));
    // A lighter band along the beltline.
    const double b = s.beltline, c = s.clearance;
    canvas.Polygon({P(-s.halfLength + 0.02, b - 0.12), P(s.halfLength - 0.12, b - 0.12),
                    P(s.halfLength - 0.12, b - 0.06), P(s.windshieldBase, b), P(-s.halfLength + 0.05, b)},
                   paint);
    canvas.Polygon(
        {P(s.rearWindowBase, b), P(s.windshieldBase, b), P(s.roofFront, s.height), P(s.roofRear, s.height)},
        paint);
    const double inset = 0.06;
    canvas.Polygon(
        {P(s.rearWindowBase + inset * 2, b + inset * 0.6), P(s.windshieldBase - inset * 2, b + inset * 0.6),
         P(s.roofFront - inset, s.height - inset), P(s.roofRear + inset, s.height - inset)},
        Hex("#2B3640FF"));
    canvas.Rect(P(-s.halfLength, c).x, P(0, c).y, P(s.halfLength - 0.15, 0).x, P(0, c + 0.05).y,
                Hex("#1A1B1DFF"));
    canvas.Rect(P(s.halfLength - 0.1, 0).x, P(0, b - 0.2).y, P(s.halfLength, 0).x, P(0, b - 0.1).y,
                Hex("#FFF3C4FF"));
    canvas.Rect(P(-s.halfLength, 0).x, P(0, b - 0.24).y, P(-s.halfLength + 0.06, 0).x, P(0, b - 0.14).y,
                Hex("#C4161CFF"));
    const engine::Color rim =
        Hex(WheelDesigns()[static_cast<size_t>(WheelIndex(ShapeOf(d.type).wheelId))].rimColor.c_str());
    for (double wz : {d.wheelbase / 2, -d.wheelbase / 2}) {
        const Vector2 centre = P(wz, s.wheelRadius);
        canvas.Circle(centre, s.wheelRadius * scale * 1.08, Shade(paint, 0.35f));
        canvas.Circle(centre, s.wheelRadius * scale, Hex("#141516FF"));
        canvas.Circle(centre, s.wheelRadius * scale * 0.62, rim);
        canvas.Circle(centre, s.wheelRadius * scale * 0.18, Shade(rim, 0.6f));
    }
    return canvas.ToTexture();
}

// ---- Wheels and spoilers

Json WheelModel(int index, const WheelDesign& w) {
    const std::string id = "wheel" + std::to_string(index);
    const double R = kWheelModelRadius, half = w.width / 2, rim = R * w.rimRatio;
    constexpr int kSegments = 16;
    auto ring = [&](double r, double x, int i) {
        const double a = 2 * kPi * i / kSegments;
        return Vector3{float(x), float(r * std::cos(a)), float(r * std::sin(a))};
    };
    MeshBuilder tyre(id + " Tyre", 1, {float(w.width), float(2 * R), float(2 * R)});
    for (int i = 0; i < kSegments; ++i) {
        const double mid = 2 * kPi * (i + 0.5) / kSegments;
        const Vector3 out{0, float(std::cos(mid)), float(std::sin(mid))};
        tyre.Face(0, {ring(R, -half, i), ring(R, half, i), ring(R, half, i + 1), ring(R, -half, i + 1)}, out);
        for (double side : {-1.0, 1.0})
            tyre.Face(0,
                      {ring(rim, side * half, i), ring(R, side * half, i), ring(R, side * half, i + 1),
                       ring(rim, side * half, i + 1)},
                      {float(side), 0, 0});
    }
    // The rim on the outer face (-x: the model is a left-hand wheel; right-hand copies are mirrored).
    MeshBuilder rimMesh(id + " Rim", 1, {float(w.width), float(2 * R), float(2 * R)});
    const double x = -half - 0.004, inner = rim * 0.84, hub = rim * 0.22;
    for (int i = 0; i < kSegments; ++i) {
        rimMesh.Face(0, {ring(inner, x, i), ring(rim, x, i), ring(rim, x, i + 1), ring(inner, x, i + 1)},
                     {-1, 0, 0});
        rimMesh.Face(0, {Vector3{float(x - 0.01), 0, 0}, ring(hub, x - 0.01, i), ring(hub, x - 0.01, i + 1)},
                     {-1, 0, 0});
    }
    for (int k = 0; k < w.spokes; ++k) {
        const double a = 2 * kPi * k / w.spokes, half_w = rim * w.spokeWidth / 2;
        const Vector3 dir{0, float(std::cos(a)), float(std::sin(a))},
            side{0, float(-std::sin(a)), float(std::cos(a))};
        auto p = [&](double r, double s) {
            return Vector3{float(x - 0.006), 0, 0} + dir * float(r) + side * float(s);
        };
        rimMesh.Face(0, {p(hub, -half_w), p(inner, -half_w), p(inner, half_w), p(hub, half_w)}, {-1, 0, 0});
    }
    Json tyreNode = Node("Tyre");
    tyreNode["mesh"] = 0;
    tyreNode["materials"] = Json::array({0});
    Json rimNode = Node("Rim");
    rimNode["mesh"] = 1;
    rimNode["materials"] = Json::array({1});
    Json root = Node(id);
    root["children"] = Json::array({tyreNode, rimNode});
    return {
        {"wheelId", id},
        {"rimMaterial", Picker("Rim", {0})},
        {"materials", Json::array({Material(id + " Rubber", "Standard", "#1B1C1EFF", {{"_Glossiness", 0.2}}),
                                   Material(id + " Rim", "Curbside/Metal", w.rimColor,
                                            {{"_Glossiness", 0.8}, {"_Metallic", 0.9}})})},
        {"meshes", Json::array({tyre.ToJson(), rimMesh.ToJson()})},
        {"root", root},
    };
}

Json SpoilerModel(int index, const SpoilerDesign& sp) {
    const std::string id = "spoiler" + std::to_string(index);
    const Vector3 extents{float(sp.span), float(sp.height + 0.05), float(sp.chord)};
    MeshBuilder wing(id + " Wing", 1, extents);
    wing.Box(0, {0, float(sp.height), 0}, {float(sp.span), 0.03f, float(sp.chord)}, sp.angleDeg);
    if (sp.endPlates)
        for (double side : {-1.0, 1.0})
            wing.Box(0, {float(side * sp.span / 2), float(sp.height), 0},
                     {0.02f, 0.12f, float(sp.chord * 1.1)});
    MeshBuilder struts(id + " Struts", 1, extents);
    if (sp.height > 0.06)
        for (double side : {-1.0, 1.0})
            struts.Box(0, {float(side * sp.span * 0.3), float(sp.height / 2), 0},
                       {0.03f, float(sp.height), 0.08f});
    else
        struts.Box(0, {0, float(sp.height / 2), 0}, {float(sp.span * 0.9), float(sp.height), 0.05f});
    Json wingNode = Node("Wing");
    wingNode["mesh"] = 0;
    wingNode["materials"] = Json::array({0});
    Json strutNode = Node("Struts");
    strutNode["mesh"] = 1;
    strutNode["materials"] = Json::array({1});
    Json root = Node(id);
    root["children"] = Json::array({wingNode, strutNode});
    return {
        {"spoilerId", id},
        {"spoilerMaterial", Picker("Wing", {0})},
        {"materials",
         Json::array({Material(id + " Paint", "Curbside/CarPaint", "#FFFFFFFF",
                               {{"_Glossiness", 0.7}, {"_Metallic", 0.5}}),
                      Material(id + " Black", "Standard", "#151617FF", {{"_Glossiness", 0.3}})})},
        {"meshes", Json::array({wing.ToJson(), struts.ToJson()})},
        {"root", root},
    };
}

// ---- Stickers: 64 × 64 pictures, white where the player's colour tints them.

struct StickerDesign {
    bool text;
    bool white;
    void (*draw)(Canvas&);
};

const engine::Color kWhite{1, 1, 1, 1};

Vector2 Polar(double cx, double cy, double r, double degrees) {
    const double a = degrees * kPi / 180;
    return {float(cx + r * std::cos(a)), float(cy + r * std::sin(a))};
}

std::vector<Vector2> Star(double cx, double cy, double outer, double inner, int points) {
    std::vector<Vector2> out;
    for (int i = 0; i < points * 2; ++i)
        out.push_back(Polar(cx, cy, i % 2 ? inner : outer, 90 + 180.0 * i / points));
    return out;
}

const std::vector<StickerDesign>& StickerDesigns() {
    static const std::vector<StickerDesign> designs = {
        {true, true,
         [](Canvas& c) {  // the text sticker's button: a "T"
             c.Rect(12, 46, 52, 54, kWhite);
             c.Rect(28, 10, 36, 54, kWhite);
         }},
        {false, true, [](Canvas& c) { c.Polygon(Star(32, 31, 28, 11, 5), kWhite); }},
        {false, false,
         [](Canvas& c) {  // flame
             c.Polygon({{6, 10},
                        {58, 8},
                        {50, 18},
                        {60, 26},
                        {44, 28},
                        {54, 40},
                        {34, 36},
                        {40, 54},
                        {22, 40},
                        {12, 50},
                        {12, 30}},
                       Hex("#E8430FFF"));
             c.Polygon(
                 {{12, 14}, {48, 13}, {40, 20}, {48, 26}, {34, 26}, {38, 36}, {24, 30}, {18, 38}, {16, 24}},
                 Hex("#FFC21AFF"));
         }},
        {false, true,
         [](Canvas& c) {  // racing stripes
             c.Rect(16, 0, 26, 64, kWhite);
             c.Rect(38, 0, 48, 64, kWhite);
         }},
        {false, true,
         [](Canvas& c) {  // roundel
             c.Ring({32, 32}, 20, 29, kWhite);
             c.Circle({32, 32}, 14, kWhite);
         }},
        {false, true,
         [](Canvas& c) {  // lightning bolt
             c.Polygon({{38, 62}, {14, 28}, {30, 28}, {22, 2}, {50, 38}, {34, 38}}, kWhite);
         }},
        {false, false,
         [](Canvas& c) {  // chequered flag
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 8; ++x)
                     c.Rect(x * 8, y * 8, x * 8 + 8, y * 8 + 8, (x + y) % 2 ? Hex("#111111FF") : kWhite);
         }},
        {false, true,
         [](Canvas& c) {  // heart
             c.Circle({22, 40}, 13, kWhite);
             c.Circle({42, 40}, 13, kWhite);
             c.Polygon({{10.5, 34}, {53.5, 34}, {32, 8}}, kWhite);
         }},
        {false, true,
         [](Canvas& c) {  // chevron arrow
             c.Polygon({{8, 14}, {30, 32}, {8, 50}, {20, 50}, {42, 32}, {20, 14}}, kWhite);
             c.Polygon({{26, 14}, {48, 32}, {26, 50}, {38, 50}, {60, 32}, {38, 14}}, kWhite);
         }},
        {false, true,
         [](Canvas& c) {  // warning triangle
             c.Polygon({{32, 60}, {4, 6}, {60, 6}}, kWhite);
             c.Polygon({{32, 48}, {14, 13}, {50, 13}}, {0, 0, 0, 0});
         }},
        {false, true,
         [](Canvas& c) {  // target
             c.Ring({32, 32}, 26, 31, kWhite);
             c.Ring({32, 32}, 15, 20, kWhite);
             c.Circle({32, 32}, 8, kWhite);
         }},
        {false, true,
         [](Canvas& c) {
             c.Polygon({{32, 62}, {8, 32}, {32, 2}, {56, 32}}, kWhite);
         }},
        {false, true,
         [](Canvas& c) {  // dots
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 3; ++x) c.Circle({float(12 + x * 20), float(12 + y * 20)}, 7, kWhite);
         }},
        {false, true,
         [](Canvas& c) {  // wings
             c.Polygon({{30, 30}, {2, 44}, {8, 36}, {2, 30}, {8, 24}, {2, 18}}, kWhite);
             c.Polygon({{34, 30}, {62, 44}, {56, 36}, {62, 30}, {56, 24}, {62, 18}}, kWhite);
             c.Circle({32, 30}, 6, kWhite);
         }},
        {false, true,
         [](Canvas& c) {  // crown
             c.Polygon({{6, 12}, {58, 12}, {60, 50}, {46, 30}, {32, 54}, {18, 30}, {4, 50}}, kWhite);
         }},
        {false, false,
         [](Canvas& c) {  // plus on a red disc
             c.Circle({32, 32}, 30, Hex("#D7261EFF"));
             c.Rect(26, 12, 38, 52, kWhite);
             c.Rect(12, 26, 52, 38, kWhite);
         }},
    };
    return designs;
}

struct FontDesign {
    const char* asset;
    const char* family;
    const char* regular;
    const char* bold;
    const char* italic;
    const char* boldItalic;
};

const FontDesign kFonts[] = {
    {"DejaVuSans", "DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
     "DejaVuSans-BoldOblique.ttf"},
    {"DejaVuSerif", "DejaVu Serif", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf",
     "DejaVuSerif-BoldItalic.ttf"},
    {"DejaVuSansMono", "DejaVu Sans Mono", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
     "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"},
};

}  // namespace

std::vector<std::string> GeneratedFolders() {
    return {"Cars", "CarInfos", "CarIcons", "Wheels", "Spoilers", "CarPaint/Stickers", "Fonts"};
}

std::vector<GeneratedFile> GenerateCarContent() {
    std::vector<GeneratedFile> files;
    Json runtimeObjects = Json::array(), catalogue = Json::array(), defaults = Json::array();
    int index = 0;
    for (const CarDesign& base : CarDesigns()) {
        const CarDesign d = WithExtras(base);
        const std::string path = std::string("Cars/") + ShapeOf(d.type).folder + "/" + d.id;
        runtimeObjects.push_back({{"resourcesURL", path}, {"key", d.id}});
        catalogue.push_back({{"staticIndex", index++}, {"key", d.id}});
        defaults.push_back(FactoryDefaults(d));
        files.push_back({path + ".json", Compact(CarModel(d, path))});
        files.push_back({"CarInfos/" + d.id + ".json", Text(CarInfoAsset(d))});
        files.push_back({"CarIcons/" + d.id + ".png", PngBytes(CarIcon(d))});
    }
    files.push_back({"RuntimeObjectDB.json", Text({{"items", runtimeObjects}})});
    files.push_back(
        {"CarDatabase.json", Text({{"cars", catalogue}, {"carsForTutorial", {"MercedesA180", "Golf"}}})});
    files.push_back({"CarDefaultSettingsManager.json", Text({{"carDefaultSettings", defaults}})});

    Json wheels = Json::array();
    for (size_t i = 0; i < WheelDesigns().size(); ++i) {
        const std::string path = "Wheels/wheel" + std::to_string(i);
        wheels.push_back({{"wheelPrefab", path}});
        files.push_back({path + ".json", Compact(WheelModel(static_cast<int>(i), WheelDesigns()[i]))});
    }
    files.push_back({"WheelDatabase.json", Text({{"wheels", wheels}})});
    Json spoilers = Json::array();
    for (size_t i = 0; i < SpoilerDesigns().size(); ++i) {
        const std::string path = "Spoilers/spoiler" + std::to_string(i);
        spoilers.push_back({{"spoilerPrefab", path}});
        files.push_back({path + ".json", Compact(SpoilerModel(static_cast<int>(i), SpoilerDesigns()[i]))});
    }
    files.push_back({"SpoilerDatabase.json", Text({{"spoilers", spoilers}})});

    Json decals = Json::array();
    for (size_t i = 0; i < StickerDesigns().size(); ++i) {
        const StickerDesign& s = StickerDesigns()[i];
        const std::string id = "s" + std::to_string(i), picture = "CarPaint/Stickers/" + id;
        Canvas canvas(64, 64);
        s.draw(canvas);
        files.push_back({picture + ".png", PngBytes(canvas.ToTexture())});
        decals.push_back({{"id", id},
                          {"carPaintUIItemType", s.text ? 1 : 0},
                          {"sprite", picture},
                          {"selectSetColorWhite", s.white}});
    }
    Json fonts = Json::array();
    for (size_t i = 0; i < std::size(kFonts); ++i) {
        const FontDesign& f = kFonts[i];
        const std::string dir = kFontFolder;
        files.push_back(
            {std::string("Fonts/") + f.asset + ".json", Text({{"familyName", f.family},
                                                              {"regular", dir + f.regular},
                                                              {"bold", dir + f.bold},
                                                              {"italic", dir + f.italic},
                                                              {"boldItalic", dir + f.boldItalic}})});
        fonts.push_back({{"id", "f" + std::to_string(i)}, {"font", std::string("Fonts/") + f.asset}});
    }
    files.push_back({"CarPaintDB.json", Text({
                                            {"metallicLimit", {{"x", 0}, {"y", 1}}},
                                            {"smoothnessLimit", {{"x", 0.25}, {"y", 1}}},
                                            {"glassAlphaLimit", {{"x", 0}, {"y", 1}}},
                                            {"neonAlphaLimit", {{"x", 0}, {"y", 1}}},
                                            {"textChacterLimit", {{"x", -20}, {"y", 150}}},
                                            {"decalSize", {{"x", 1024}, {"y", 1024}}},
                                            {"decalItems", decals},
                                            {"fonts", fonts},
                                        })});
    return files;
}

void WriteCarContent(const std::filesystem::path& resources, const std::vector<GeneratedFile>& files) {
    for (const auto& file : files) {
        const auto target = resources / file.path;
        std::filesystem::create_directories(target.parent_path());
        engine::Files::WriteAllAtomic(target, file.bytes);
    }
}

}  // namespace cargen
