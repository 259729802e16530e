#pragma once
// One map as the generators see it: the drivable area, the ground, the roads, the obstacles, the
// spawn points, the border, the traffic lanes with their turners and the parents that levels,
// event areas and pickups hang on. Level and event generators place their content against it:
// Inside, OnRoad, Blocked and ClearPath answer on the ground plane (x and z).
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mapgen {

using engine::Vector2;
using engine::Vector3;

// A place and a heading (degrees about the vertical axis; 0 faces +z, 90 faces +x).
struct Pose {
    Vector3 position;
    float yaw = 0;
};

// A box standing on the map: its centre, its full size and its heading.
struct Box {
    std::string name;
    Vector3 center;
    Vector3 size;
    float yaw = 0;
};

// A road: its centre line (points on the road's surface) and its width.
struct Road {
    std::string name;
    std::vector<Vector3> centre;
    float width = 10;
    bool loop = false;
};

// A traffic lane: the waypoints a traffic car follows in order. An open lane ends in a turner that
// turns the car round onto its opposite lane.
struct Lane {
    std::string name;
    std::vector<Vector3> points;
    bool loop = true;
    int opposite = -1;
};

// The ground: heights on a square grid, each cell split along its diagonal from (x0, z0) to (x1, z1).
struct Heightfield {
    float originX = 0, originZ = 0;
    float cellSize = 10;
    int cellsX = 1, cellsZ = 1;
    // (cellsX + 1) * (cellsZ + 1) heights, row by row along x.
    std::vector<float> heights;

    float At(int ix, int iz) const { return heights[static_cast<size_t>(iz * (cellsX + 1) + ix)]; }
    // The height of the ground's triangles at a point (the nearest edge outside the grid).
    float HeightAt(float x, float z) const;
};

// The heading of a direction on the ground plane, in degrees.
float YawOf(Vector3 direction);
// The unit direction of a heading on the ground plane.
Vector3 DirectionOf(float yaw);

struct MapModel {
    // The scene the map is built into ("Map_City").
    std::string name;
    // The drivable area; the border triggers stand just outside it.
    Vector2 areaMin, areaMax;
    Heightfield ground;
    std::vector<Road> roads;
    // Static boxes a car collides with.
    std::vector<Box> buildings;
    std::vector<Box> barriers;
    // Triggers a car crosses when it leaves the area.
    std::vector<Box> borders;
    std::vector<Pose> freeDriveSpawnPoints;
    std::vector<Pose> multiplayerSpawnPoints;
    std::vector<Lane> lanes;
    std::vector<Box> turners;
    // Empty objects the game hangs levels, event areas and pickups on.
    std::vector<std::string> parents;

    // Whether the point lies in the drivable area at least `margin` metres from its edge.
    bool Inside(Vector3 point, float margin = 0) const;
    // Whether the point lies on a road at least `margin` metres inside its edge.
    bool OnRoad(Vector3 point, float margin = 0) const;
    // Distance on the ground plane from the point to the nearest road's centre line.
    float DistanceToRoad(Vector3 point) const;
    // The height a car stands at: the road's surface on a road, else the ground's.
    float SurfaceHeight(float x, float z) const;
    // Whether a footprint (the box's base, turned by its heading) overlaps a building or barrier.
    bool Blocked(const Box& footprint) const;
    // Whether a body `halfWidth` metres wide on each side gets from a to b in a straight line
    // without leaving the area or touching a building or barrier.
    bool ClearPath(Vector3 a, Vector3 b, float halfWidth) const;
    // The turner whose box holds the point, or none.
    const Box* TurnerAt(Vector3 point) const;
};

// Whether two boxes' bases overlap on the ground plane.
bool FootprintsOverlap(const Box& a, const Box& b);
// Whether the point lies inside the box (its base on the ground plane, and between its bottom and top).
bool Contains(const Box& box, Vector3 point);

}  // namespace mapgen
