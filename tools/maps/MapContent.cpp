/*
 * Turns each map model into one JSON document and gathers it with the level and event files into a
 * list of paths and texts; nothing here writes to disk. MapFile builds the ground, road and box
 * meshes, then an object tree that refers to materials and meshes by their position in two arrays,
 * so the order of those arrays and the index numbers in the helpers have to change together. The
 * model is read but not altered, and lists keep its order. GenerateMapContent is the entry point
 * that runs the map, table, level and event steps in turn.
 */
#include "MapContent.h"

#include <cmath>

#include "ContentJson.h"
#include "EventContent.h"
#include "LevelContent.h"
#include "MapDesigns.h"
#include "MeshBuilder.h"
#include "engine/core/Json.h"

namespace mapgen {
namespace {
using engine::Json;

using json::Cm;
using json::Material;
using json::Vec;
using json::Yaw;

// An indexed mesh whose triangles all face upwards.
class SurfaceMesh {
public:
    // Returns the new vertex's index, which callers keep for Triangle. Vertices are not merged, so
    // two roads that meet have separate ones.
    int Vertex(Vector3 v) {
        vertices_.push_back(v);
        return static_cast<int>(vertices_.size()) - 1;
    }
    // The indices must come from earlier Vertex calls, as the corner positions are looked up at
    // once to find the winding.
    void Triangle(int a, int b, int c) {
        const Vector3 n =
            Vector3::Cross(vertices_[static_cast<size_t>(b)] - vertices_[static_cast<size_t>(a)],
                           vertices_[static_cast<size_t>(c)] - vertices_[static_cast<size_t>(a)]);
        // The cross product's y sign tells which way the face looks. Swapping two corners turns it
        // over, so callers may pass corners in either order. A vertical or zero-area triangle has
        // y = 0 and keeps the order it came in.
        if (n.y < 0) std::swap(b, c);
        triangles_.insert(triangles_.end(), {a, b, c});
    }
    Json ToJson(const std::string& name) const {
        Json flat = Json::array();
        for (const auto& v : vertices_) {
            flat.push_back(Cm(v.x));
            flat.push_back(Cm(v.y));
            flat.push_back(Cm(v.z));
        }
        return {{"name", name}, {"vertices", flat}, {"subMeshes", Json::array({triangles_})}};
    }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

Json GroundMesh(const Heightfield& g) {
    SurfaceMesh mesh;
    // Vertices go in row by row along x, one more than the cells each way, which the index
    // arithmetic below relies on.
    for (int iz = 0; iz <= g.cellsZ; ++iz)
        for (int ix = 0; ix <= g.cellsX; ++ix)
            mesh.Vertex({g.originX + static_cast<float>(ix) * g.cellSize, g.At(ix, iz),
                         g.originZ + static_cast<float>(iz) * g.cellSize});
    const int row = g.cellsX + 1;
    for (int iz = 0; iz < g.cellsZ; ++iz)
        for (int ix = 0; ix < g.cellsX; ++ix) {
            // With cellsX = 1 a row has 2 vertices, so cell (0, 0) gets v00 = 0, v10 = 1, v01 = 2
            // and v11 = 3.
            const int v00 = iz * row + ix, v10 = v00 + 1, v01 = v00 + row, v11 = v01 + 1;
            // Both triangles share the v00 to v11 diagonal. Heightfield::HeightAt splits its cells
            // the same way; with the other diagonal here, computed heights would leave the visible
            // ground on uneven cells.
            mesh.Triangle(v00, v11, v10);
            mesh.Triangle(v00, v01, v11);
        }
    return mesh.ToJson("Ground");
}

// Every road as a strip of quads between its two edges.
Json RoadMesh(const std::vector<Road>& roads) {
    SurfaceMesh mesh;
    for (const auto& road : roads) {
        const size_t n = road.centre.size();
        std::vector<int> left, right;
        for (size_t i = 0; i < n; ++i) {
            // The direction at a point runs from its previous to its next neighbour, which shares
            // a bend between the two quads that meet there. A loop wraps round at its ends; an
            // open road uses the end point itself in place of the neighbour it lacks.
            const Vector3 a = road.loop ? road.centre[(i + n - 1) % n] : road.centre[i == 0 ? 0 : i - 1];
            const Vector3 b = road.loop ? road.centre[(i + 1) % n] : road.centre[std::min(i + 1, n - 1)];
            const Vector3 f = Vector3{b.x - a.x, 0, b.z - a.z}.normalized();
            // Right of the heading: for a road along +z, f is (0, 0, 1) and side points along +x.
            // Half the width goes to each side of the centre line.
            const Vector3 side = Vector3{f.z, 0, -f.x} * (road.width / 2);
            right.push_back(mesh.Vertex(road.centre[i] + side));
            left.push_back(mesh.Vertex(road.centre[i] - side));
        }
        // A loop has one quad more, joining its last point back to its first through the modulo
        // below.
        const size_t quads = road.loop ? n : n - 1;
        for (size_t i = 0; i < quads; ++i) {
            const size_t j = (i + 1) % n;
            mesh.Triangle(left[i], left[j], right[i]);
            mesh.Triangle(right[i], left[j], right[j]);
        }
    }
    return mesh.ToJson("Roads");
}

// A static box: the shared unit cube scaled to the box, with a box collider of the same size.
Json SolidBox(const Box& box, int material) {
    // Mesh 2 is the unit cube's place in MapFile's mesh array. The collider stays at size 1
    // because the object's scale already carries the box's size.
    return {{"name", box.name},
            {"position", Vec(box.center)},
            {"rotation", Yaw(box.yaw)},
            {"scale", Vec(box.size)},
            {"mesh", 2},
            {"materials", Json::array({material})},
            {"box", {{"center", Json::array({0, 0, 0})}, {"size", Json::array({1, 1, 1})}}}};
}

Json Trigger(const Box& box, const std::string& tag) {
    // There is no mesh and no scale here, so the collider itself holds the full size, unlike in
    // SolidBox.
    return {{"name", box.name},
            {"position", Vec(box.center)},
            {"rotation", Yaw(box.yaw)},
            {"tag", tag},
            {"box", {{"center", Json::array({0, 0, 0})}, {"size", Vec(box.size)}, {"trigger", true}}}};
}

Json Group(const std::string& name, Json children) {
    return {{"name", name}, {"children", std::move(children)}};
}

Json Poses(const std::vector<Pose>& poses) {
    Json out = Json::array();
    for (const auto& p : poses) out.push_back({{"position", Vec(p.position)}, {"rotation", Yaw(p.yaw)}});
    return out;
}
}  // namespace

GeneratedFile MapFile(const MapModel& map) {
    cargen::MeshBuilder cube("UnitBox", 1, {1, 1, 1});
    cube.Box(0, {0, 0, 0}, {1, 1, 1});
    // The order matters: 0 ground, 1 asphalt, 2 building, 3 barrier are the numbers used in the
    // object tree and in the SolidBox calls below.
    Json materials = Json::array({Material("Ground", map.name == "Map_Mountain" ? "#5B7F3FFF" : "#6E7366FF"),
                                  Material("Asphalt", "#3A3D42FF"), Material("Building", "#B9B2A5FF"),
                                  Material("Barrier", "#D9D9D4FF")});
    // Mesh 0 is the ground, 1 the roads and 2 the cube that buildings and barriers share.
    Json meshes = Json::array({GroundMesh(map.ground), RoadMesh(map.roads), cube.ToJson()});

    Json buildings = Json::array(), barriers = Json::array(), borders = Json::array();
    for (const auto& b : map.buildings) buildings.push_back(SolidBox(b, 2));
    for (const auto& b : map.barriers) barriers.push_back(SolidBox(b, 3));
    for (const auto& b : map.borders) borders.push_back(Trigger(b, "MapBorder"));
    Json root = {
        {"name", map.name},
        {"children", Json::array({
                         {{"name", "Ground"}, {"mesh", 0}, {"materials", {0}}, {"meshCollider", true}},
                         {{"name", "Roads"}, {"mesh", 1}, {"materials", {1}}, {"meshCollider", true}},
                         Group("Buildings", buildings),
                         Group("Barriers", barriers),
                         Group("MapBorders", borders),
                     })}};

    Json lanes = Json::array(), turners = Json::array();
    // Lanes must stay in model order, since "opposite" is an index into this same list, with -1 on
    // lanes that have no partner.
    for (const auto& lane : map.lanes) {
        Json points = Json::array();
        for (const auto& p : lane.points) points.push_back(Vec(p));
        lanes.push_back(
            {{"name", lane.name}, {"loop", lane.loop}, {"opposite", lane.opposite}, {"points", points}});
    }
    for (const auto& t : map.turners)
        turners.push_back(
            {{"name", t.name}, {"position", Vec(t.center)}, {"rotation", Yaw(t.yaw)}, {"size", Vec(t.size)}});

    // The area corners are two-dimensional: their y component is the map's z coordinate.
    Json data = {{"materials", materials},
                 {"meshes", meshes},
                 {"root", root},
                 {"area",
                  {{"min", Json::array({Cm(map.areaMin.x), Cm(map.areaMin.y)})},
                   {"max", Json::array({Cm(map.areaMax.x), Cm(map.areaMax.y)})}}},
                 {"spawnPoints",
                  {{"freeDrive", Poses(map.freeDriveSpawnPoints)},
                   {"multiplayer", Poses(map.multiplayerSpawnPoints)}}},
                 {"traffic", {{"lanes", lanes}, {"turners", turners}}},
                 {"parents", map.parents},
                 {"events", MapEvents(map)}};
    return {"Maps/" + map.name + ".json", data.dump() + "\n"};
}

std::vector<GeneratedFile> GenerateMapContent() {
    std::vector<GeneratedFile> files;
    // Files follow the order of AllMaps, then the parking table, the levels and the events, so the
    // list is the same on each run as long as its sources are.
    for (const auto& map : AllMaps()) files.push_back(MapFile(map));
    const engine::Json table = {{"parkingLevelMaps", ParkingLevelMaps()}};
    files.push_back({"ParkingLevelMaps.json", table.dump(2) + "\n"});
    for (auto& level : GenerateLevelContent()) files.push_back(std::move(level));
    for (auto& level : GenerateEventContent()) files.push_back(std::move(level));
    return files;
}

std::vector<std::string> GeneratedFolders() {
    // "Maps" has to match the path prefix in MapFile. ParkingLevelMaps.json lies outside these
    // folders and is not covered by the list.
    return {"Maps",
            "ParkingLevels",
            "DriftLevels",
            EventLevelFolder("TimeEvent"),
            EventLevelFolder("ParkourEvent"),
            EventLevelFolder("CheckpointEvent")};
}

}  // namespace mapgen
