/*
 * Turns the event models into JSON, in two separate outputs. MapEvents gives a map's own section,
 * with its areas, speed checks and pickups. GenerateEventContent gives one file per event level,
 * where EventLevelFile adds the shared materials and the single box mesh, and CourseRoot builds a
 * node tree for every course out of gates and obstacles. The nodes refer to the mesh and the
 * materials by index, so the order of those lists in EventLevelFile must match the numbers used in
 * the nodes.
 */
#include "EventContent.h"

#include "ContentJson.h"
#include "MeshBuilder.h"

namespace mapgen {
namespace {
using engine::Json;

using json::Material;
using json::Vec;
using json::Yaw;

Json Area(const EventAreaModel& area) {
    Json j = {{"name", area.name},
              {"kind", area.kind},
              {"position", Vec(area.pose.position)},
              {"rotation", Yaw(area.pose.yaw)},
              {"size", Vec(area.size)}};
    // The key is left out when no speed is needed. EventAreas sets 0, so only the speed checks
    // carry it.
    if (area.requiredSpeed > 0) j["requiredSpeed"] = area.requiredSpeed;
    return j;
}

// A gate: its trigger across the road, two posts and the bar over it (the visible parts).
Json GateNode(const std::string& name, const std::string& tag, const Gate& gate, int material) {
    const float w = gate.width, h = 6;
    // Mesh 0 is a box of side 1, so the scale is the size of the part in metres.
    auto part = [&](const char* partName, Vector3 at, Vector3 scale) {
        return Json{{"name", partName},
                    {"position", Vec(at)},
                    {"scale", Vec(scale)},
                    {"mesh", 0},
                    {"materials", {material}}};
    };
    Vector3 centre = gate.pose.position;
    // The node sits at half the gate's height, and the parts are placed relative to that. On a
    // road at 0.05 the node is at 3.05, the posts reach from 0.05 to 6.05, and the bar, centred
    // 2.7 above the node and 0.6 thick, ends level with their tops.
    centre.y += h / 2;
    return {{"name", name},
            {"position", Vec(centre)},
            {"rotation", Yaw(gate.pose.yaw)},
            {"tag", tag},
            {"box", {{"center", Json::array({0, 0, 0})}, {"size", Vec({w, h, 3})}, {"trigger", true}}},
            {"children", Json::array({part("PostLeft", {-w / 2, 0, 0}, {0.4f, h, 0.4f}),
                                      part("PostRight", {w / 2, 0, 0}, {0.4f, h, 0.4f}),
                                      part("Bar", {0, h / 2 - 0.3f, 0}, {w, 0.6f, 0.4f})})}};
}

// The course needs at least one gate, since a parkour takes its finish from the last one.
Json CourseRoot(const EventLevelModel& level, const EventCourse& course) {
    const bool parkour = level.kind == "ParkourEvent";
    Json start = {{"name", "StartPoint"},
                  {"position", Vec(course.start.position)},
                  {"rotation", Yaw(course.start.yaw)}};
    Json obstacles = Json::array();
    for (const auto& box : course.obstacles)
        obstacles.push_back(
            {{"name", box.name},
             {"position", Vec(box.center)},
             {"rotation", Yaw(box.yaw)},
             {"scale", Vec(box.size)},
             {"mesh", 0},
             {"materials", {2}},
             {"box", {{"center", Json::array({0, 0, 0})}, {"size", Json::array({1, 1, 1})}}}});
    Json children = Json::array({start});
    if (parkour) {
        children.push_back({{"name", "Obstacles"}, {"children", obstacles}});
        // A parkour has its finish as a direct child with a tag of its own, while the other kinds
        // put every gate under "Checkpoints".
        children.push_back(GateNode("Finish", "ParkourFinish", course.gates.back(), 1));
    } else {
        Json gates = Json::array();
        for (size_t g = 0; g < course.gates.size(); ++g) {
            // The last gate is named and coloured as the finish but keeps the common tag. Three
            // gates become Checkpoint_1, Checkpoint_2 and Finish.
            const bool last = g + 1 == course.gates.size();
            gates.push_back(GateNode(last ? "Finish" : "Checkpoint_" + std::to_string(g + 1), "Checkpoint",
                                     course.gates[g], last ? 1 : 0));
        }
        children.push_back({{"name", "Checkpoints"}, {"children", gates}});
        children.push_back({{"name", "Obstacles"}, {"children", obstacles}});
    }
    return {{"name", level.Id()}, {"children", children}};
}
}  // namespace

// A map without events still gets all three keys, each with an empty list.
Json MapEvents(const MapModel& map) {
    Json areas = Json::array(), speedChecks = Json::array(), rewards = Json::array();
    for (const auto& a : EventAreas(map)) areas.push_back(Area(a));
    for (const auto& a : SpeedChecks(map)) speedChecks.push_back(Area(a));
    for (const auto& r : MysteryRewards(map))
        rewards.push_back(
            {{"name", r.name}, {"reward", r.reward}, {"amount", r.amount}, {"position", Vec(r.position)}});
    return {{"eventAreas", areas}, {"speedChecks", speedChecks}, {"mysteryRewards", rewards}};
}

std::string EventLevelFolder(const std::string& kind) {
    if (kind == "TimeEvent") return "Events/TimeEventLevels";
    if (kind == "ParkourEvent") return "Events/ParkourEventLevels";
    // Any other kind ends up here. The unusual capitals are part of the path the levels are loaded
    // by, so they must stay.
    return "Events/CheckpointEventLEvels";
}

GeneratedFile EventLevelFile(const EventLevelModel& level) {
    cargen::MeshBuilder cube("UnitBox", 1, {1, 1, 1});
    cube.Box(0, {0, 0, 0}, {1, 1, 1});
    Json times = Json::object(), mapRoots = Json::object();
    for (size_t i = 0; i < level.courses.size(); ++i) {
        const EventCourse& course = level.courses[i];
        times[course.map] = course.time;
        // The first course becomes "root" and only the later ones go in by map name, while the
        // times list every map including the first. A level must have at least one course.
        if (i > 0) mapRoots[course.map] = CourseRoot(level, course);
    }
    Json data = {
        {"materials", Json::array({Material("Checkpoint", "#9EE000C4"), Material("Finish", "#F2F2F2FF"),
                                   Material("Barrier", "#FF7A1AFF")})},
        {"meshes", Json::array({cube.ToJson()})},
        {"root", CourseRoot(level, level.courses.front())},
        {"mapRoots", mapRoots},
        {"eventLevel", {{"id", level.Id()}, {"kind", level.kind}, {"times", times}}}};
    return {EventLevelFolder(level.kind) + "/" + level.Id() + ".json", data.dump() + "\n"};
}

std::vector<GeneratedFile> GenerateEventContent() {
    std::vector<GeneratedFile> files;
    for (const auto& level : EventLevels()) files.push_back(EventLevelFile(level));
    return files;
}

}  // namespace mapgen
