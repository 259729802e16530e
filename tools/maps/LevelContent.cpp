/*
 * Turns the parking and drift level models into JSON data files, each holding materials, two
 * shared meshes, a node tree and a block of level settings. GenerateLevelContent drives it: it
 * takes the finished models from ParkingLevels and DriftLevels, passes each to its file builder
 * and adds the table of drift maps last. The parts of a file refer to each other by array index or
 * node path, so the order of meshes and materials and the node names must stay in step with the
 * references.
 */
#include "LevelContent.h"

#include "ContentJson.h"
#include "MeshBuilder.h"
#include "engine/core/Json.h"

namespace mapgen {
namespace {
using engine::Json;

using json::Cm;
using json::Material;
using json::Vec;
using json::Yaw;

// A flat square of 1 m facing up, and a cube of 1 m.
Json SharedMeshes() {
    // Nodes pick these meshes by position in the returned array: 0 is the flat square, 1 the cube.
    // Swapping them would turn the bay markings into blocks. Both measure 1 m, so a node's scale
    // is its size in metres.
    cargen::MeshBuilder plane("UnitPlane", 1, {1, 1, 1});
    plane.Face(0, {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}}, {0, 1, 0});
    cargen::MeshBuilder cube("UnitBox", 1, {1, 1, 1});
    cube.Box(0, {0, 0, 0}, {1, 1, 1});
    return Json::array({plane.ToJson(), cube.ToJson()});
}

// The box is centred on the node, so a trigger that stands on the ground needs `at` raised by half
// its height, as BayNode does with h / 2. The node gets no scale, which keeps `size` and any
// children in metres.
Json TriggerBox(const std::string& name, Vector3 at, Vector3 size) {
    return {{"name", name},
            {"position", Vec(at)},
            {"box", {{"center", Json::array({0, 0, 0})}, {"size", Vec(size)}, {"trigger", true}}}};
}

// A bay: its painted marking, the inside trigger and the four border lines round it, numbered
// left, right, back (the entrance) and front.
Json BayNode(const Bay& bay, int number) {
    // The border strips lie edge to edge with the inside trigger. With w = 3.6 and b = 0.15 the
    // left strip is centred at -1.875 and runs from -1.95 to -1.8, just where the inside begins.
    // The strips also run on by b at both ends, so the corners are covered.
    const float w = bay.width, l = bay.length, b = kBorderLine, h = 2;
    Json inside = TriggerBox("InsideParkingArea", {0, h / 2, 0}, {w, h, l});
    inside["tag"] = "InsideParkingArea";
    Json children =
        Json::array({{{"name", "Marking"},
                      {"position", Json::array({0, 0.03, 0})},
                      {"scale", Vec({w + 2 * b, 1, l + 2 * b})},
                      {"mesh", 0},
                      {"materials", {0}}},
                     inside,
                     TriggerBox("OutsideParkingArea1", {-(w + b) / 2, h / 2, 0}, {b, h, l + 2 * b}),
                     TriggerBox("OutsideParkingArea2", {(w + b) / 2, h / 2, 0}, {b, h, l + 2 * b}),
                     TriggerBox("OutsideParkingArea3", {0, h / 2, -(l + b) / 2}, {w + 2 * b, h, b}),
                     TriggerBox("OutsideParkingArea4", {0, h / 2, (l + b) / 2}, {w + 2 * b, h, b})});
    // The children are placed relative to the bay's centre and heading, so only this node carries
    // the bay's place on the map.
    return {{"name", "ParkingArea_" + std::to_string(number)},
            {"position", Vec(bay.center)},
            {"rotation", Yaw(bay.yaw)},
            {"children", children}};
}

Json SpawnNode(const Pose& spawn) {
    return {{"name", "SpawnPoint"}, {"position", Vec(spawn.position)}, {"rotation", Yaw(spawn.yaw)}};
}
}  // namespace

GeneratedFile ParkingLevelFile(const ParkingLevelModel& level) {
    const std::string name = "Level_" + std::to_string(level.levelNumber);
    Json bays = Json::array(), paths = Json::array(), cones = Json::array();
    // Node names and paths are both numbered from k + 1. They have to agree, because the level
    // settings find each bay by its path.
    for (size_t k = 0; k < level.bays.size(); ++k) {
        bays.push_back(BayNode(level.bays[k], static_cast<int>(k + 1)));
        paths.push_back("ParkingAreas/ParkingArea_" + std::to_string(k + 1));
    }
    // The collision box is 1 m like the mesh, so the node's scale sizes both alike. No rotation is
    // written, which suits the cones of MakeParkingLevel, whose yaw is 0.
    for (const auto& cone : level.cones)
        cones.push_back({{"name", cone.name},
                         {"position", Vec(cone.center)},
                         {"scale", Vec(cone.size)},
                         {"mesh", 1},
                         {"materials", {1}},
                         {"box", {{"center", Json::array({0, 0, 0})}, {"size", Json::array({1, 1, 1})}}}});
    Json root = {{"name", name},
                 {"children", Json::array({SpawnNode(level.spawn),
                                           {{"name", "ParkingAreas"}, {"children", bays}},
                                           {{"name", "Cones"}, {"children", cones}}})}};
    // Material 0 is used by the bay markings and material 1 by the cones, so this order is fixed
    // by the nodes above.
    Json data = {
        {"materials", Json::array({Material("ParkingArea", "#FFFFFFFF"), Material("Cone", "#FF7A1AFF")})},
        {"meshes", SharedMeshes()},
        {"root", root},
        {"parkingLevel",
         {{"levelNumber", level.levelNumber},
          {"maxCrashesAllowed", 1},
          {"difficulty", level.difficulty},
          {"map", level.map},
          {"spawnTransform", "SpawnPoint"},
          {"parkingAreas", paths}}}};
    return {"ParkingLevels/" + name + ".json", data.dump() + "\n"};
}

GeneratedFile DriftLevelFile(const DriftLevelModel& level) {
    const std::string name = "Drift_Level_" + std::to_string(level.levelNumber);
    const Box& f = level.finish;
    Json finish = TriggerBox(f.name, f.center, f.size);
    finish["rotation"] = Yaw(f.yaw);
    finish["tag"] = "DriftFinishPoint";
    finish["children"] = Json::array({{{"name", "FinishLine"},
                                       {"position", Json::array({0, Cm(0.03f - f.size.y / 2), 0})},
                                       {"scale", Vec({f.size.x, 1, f.size.z})},
                                       {"mesh", 0},
                                       {"materials", {0}}}});
    Json root = {{"name", name}, {"children", Json::array({SpawnNode(level.spawn), finish})}};
    Json data = {{"materials", Json::array({Material("FinishLine", "#F2F2F2FF")})},
                 {"meshes", SharedMeshes()},
                 {"root", root},
                 {"driftLevel",
                  {{"levelNumber", level.levelNumber},
                   {"scoreGoal", level.scoreGoal},
                   {"time", level.time},
                   {"map", level.map},
                   {"spawnTransform", "SpawnPoint"},
                   {"finishPoint", f.name}}}};
    return {"DriftLevels/" + name + ".json", data.dump() + "\n"};
}

std::vector<GeneratedFile> GenerateLevelContent() {
    std::vector<GeneratedFile> files;
    for (const auto& level : ParkingLevels()) files.push_back(ParkingLevelFile(level));
    for (const auto& level : DriftLevels()) files.push_back(DriftLevelFile(level));
    // DriftLevelMaps lists the maps in level order, so index 0 belongs to level 1.
    const engine::Json table = {{"driftLevelMaps", DriftLevelMaps()}};
    files.push_back({"DriftLevelMaps.json", table.dump(2) + "\n"});
    return files;
}

}  // namespace mapgen
