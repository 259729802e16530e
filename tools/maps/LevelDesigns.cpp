/*
 * Computes the parking and drift levels from their level number alone, with no random input, and
 * checks finished levels against a map. A parking level picks a straight corridor on its map, sets
 * bays along it and then cones around them; a drift level follows the track's centre line and puts
 * its finish at the end. Difficulty grows through t, which runs from 0 at the first level to 1 at
 * the last and blends sizes, distances and goals. The builders share the maps that MapNamed keeps,
 * and do not run the checks themselves; that is left to the caller.
 */
#include "LevelDesigns.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "MapDesigns.h"

namespace mapgen {
namespace {

// t is not clamped, so values outside 0 to 1 run past a and b.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// A straight stretch of a map where a parking level is laid out: the car starts at its start and
// drives along its heading; bays may lie up to `lateral` metres to either side of its line.
struct Corridor {
    Vector3 start;
    float yaw = 0;
    float length = 0;
    float lateral = 0;

    // A positive `side` lies to the right of the heading. On the corridor with yaw 90, which runs
    // towards +x, right is (0, 0, -1). The height stays that of the start, so MakeParkingLevel
    // sets each bay's y from the surface afterwards.
    Vector3 At(float along, float side) const {
        const Vector3 f = DirectionOf(yaw);
        const Vector3 right{f.z, 0, -f.x};
        return start + f * along + right * side;
    }
};

// An unknown name gives the first road, so the map must have at least one. The reference points
// into `map` and lives only as long as it does.
const Road& RoadNamed(const MapModel& map, const std::string& name) {
    for (const auto& road : map.roads)
        if (road.name == name) return road;
    return map.roads.front();
}

// The city's two middle streets, which no traffic drives, in both directions on the right lane.
std::vector<Corridor> CityCorridors(const MapModel& city) {
    // Each corridor starts 4 m to the right of its street's middle line, so the two directions of
    // a street do not share a line.
    const float y = city.SurfaceHeight(0, 0);
    return {{{-100, y, -4}, 90, 200, 3},
            {{4, y, -100}, 0, 200, 3},
            {{100, y, 4}, 270, 200, 3},
            {{-4, y, 100}, 180, 200, 3}};
}

// The mountain's two plazas, beside the lanes that the traffic turns round on.
std::vector<Corridor> MountainCorridors(const MapModel& mountain) {
    std::vector<Corridor> out;
    for (const char* name : {"ValleyPlaza", "SummitPlaza"}) {
        const Road& plaza = RoadNamed(mountain, name);
        const Vector3 a = plaza.centre.front(), b = plaza.centre.back();
        const float yaw = YawOf(b - a);
        Corridor c{a, yaw, 36, 4};
        // At still works from the plaza's first centre point here; the result, 2 m further along
        // and 11 m to the right, then becomes the start.
        c.start = c.At(2, 11);
        out.push_back(c);
    }
    return out;
}

// The race track's start straight, both ways.
std::vector<Corridor> RaceTrackCorridors(const MapModel& track) {
    const float y = track.SurfaceHeight(0, -150);
    return {{{-150, y, -150}, 90, 300, 4}, {{150, y, -150}, 270, 300, 4}};
}

// Returns the first step whose upper limit is not below n: levels 1 and 2 give 0, 3 to 10 give 1,
// and 86 to 100 give 6. Anything above 100 also gives 6.
int DifficultyOf(int n) {
    const int upTo[] = {2, 10, 25, 45, 65, 85, 100};
    for (int d = 0; d < 7; ++d)
        if (n <= upTo[d]) return d;
    return 6;
}

// `at` is the foot of the cone: its centre is raised by 0.35, half its height of 0.7.
Box Cone(int index, Vector3 at) {
    return {"Cone_" + std::to_string(index), at + Vector3{0, 0.35f, 0}, {0.4f, 0.7f, 0.4f}, 0};
}

ParkingLevelModel MakeParkingLevel(int n, const std::string& mapName) {
    const MapModel& map = MapNamed(mapName);
    const float t = static_cast<float>(n - 1) / static_cast<float>(kParkingLevelCount - 1);
    std::vector<Corridor> corridors = mapName == "MOUNTAIN"    ? MountainCorridors(map)
                                      : mapName == "RACETRACK" ? RaceTrackCorridors(map)
                                                               : CityCorridors(map);
    // Each map's levels take its corridors in turn.
    const int onMap = mapName == "CITY" ? n - n / 5 : n / 10;
    // The divisions are whole-number ones. City level 6 gives 6 - 1 = 5, and 5 % 4 = 1 picks the
    // second corridor.
    const Corridor& way = corridors[static_cast<size_t>(onMap) % corridors.size()];
    const bool plaza = mapName == "MOUNTAIN";

    ParkingLevelModel level;
    level.levelNumber = n;
    level.map = mapName;
    level.difficulty = DifficultyOf(n);
    level.spawn = {way.start, way.yaw};
    // A plaza stops at two bays because its corridor is 36 m long: they stand at 14 and 28 m, and
    // a third would be at 42 m.
    const int bays = plaza ? (n <= 8 ? 1 : 2) : n <= 8 ? 1 : n <= 40 ? 2 : 3;
    // Bays shrink from 3.6 by 7.5 m to 2.6 by 6.2 m. The last size is just above the 2.5 by 6.0 m
    // that CheckParkingLevel demands, so a lower end value can make late levels fail it.
    const float width = Lerp(3.6f, 2.6f, t), length = Lerp(7.5f, 6.2f, t);
    const float first = plaza ? 14 : Lerp(24, 30, t), spacing = plaza ? 14 : Lerp(30, 20, t);
    Vector3 from = way.start;
    for (int k = 0; k < bays; ++k) {
        // Tutorial levels keep the bays on the corridor's line. Later ones alternate sides from
        // bay to bay: in level 11 the first lies left (11 is odd) and the second right. The offset
        // grows from 1 towards 4 m but is held to the corridor's lateral limit, so city level 100
        // uses 3 m.
        const float side = level.difficulty == 0
                               ? 0
                               : ((n + k) % 2 == 0 ? 1.0f : -1.0f) * std::min(way.lateral, Lerp(1, 4, t));
        Bay bay;
        bay.center = way.At(first + spacing * static_cast<float>(k), side);
        bay.center.y = map.SurfaceHeight(bay.center.x, bay.center.z);
        // The bay faces away from the place the car comes from, so the car can enter straight
        // through the back. This needs `from` to be moved on to each bay once it is placed.
        bay.yaw = YawOf(bay.center - from);
        bay.width = width;
        bay.length = length;
        level.bays.push_back(bay);
        from = bay.center;
    }

    // Cones beside every bay from level 6, at the bay's entrance from level 30, and one past the
    // last bay's far end from level 60.
    int cones = 0;
    // The counter runs on through all bays, so cone names stay unique within the level.
    for (size_t k = 0; k < level.bays.size(); ++k) {
        const Bay& bay = level.bays[k];
        const Vector3 f = DirectionOf(bay.yaw);
        const Vector3 right{f.z, 0, -f.x};
        // For a bay 2.6 m wide this is 1.3 + 0.15 + 0.6 = 2.05 m from its centre line. A cone is
        // 0.4 m wide, so 0.4 m stays free between it and the border line.
        const float sideGap = bay.width / 2 + kBorderLine + 0.6f;
        if (n >= 6)
            for (float s : {1.0f, -1.0f})
                level.cones.push_back(Cone(++cones, bay.center + right * (s * sideGap)));
        if (n >= 30)
            for (float s : {1.0f, -1.0f})
                level.cones.push_back(
                    Cone(++cones, bay.center + right * (s * sideGap) - f * (bay.length / 2 + kBorderLine)));
        if (n >= 60 && k + 1 == level.bays.size())
            level.cones.push_back(Cone(++cones, bay.center + f * (bay.length / 2 + kBorderLine + 1.2f)));
    }
    for (auto& cone : level.cones) cone.center.y += map.SurfaceHeight(cone.center.x, cone.center.z);
    return level;
}

// The loop's centre line from the point nearest `from`, `distance` metres along its direction.
std::vector<Vector3> AlongLoop(const Road& road, Vector3 from, float distance) {
    const size_t n = road.centre.size();
    size_t start = 0;
    float best = 1e30f;
    for (size_t i = 0; i < n; ++i) {
        const float d = Vector3::Distance(road.centre[i], from);
        if (d < best) best = d, start = i;
    }
    // The course begins at `from` itself, and the nearest centre point is left out. Whole points
    // are added until the distance is reached, so the course may overshoot by part of a stretch:
    // with points 10 m apart, 25 m becomes 30. It stops before a full lap, however large the
    // distance.
    std::vector<Vector3> course{from};
    float covered = 0;
    for (size_t k = 1; k < n && covered < distance; ++k) {
        const Vector3 p = road.centre[(start + k) % n];
        covered += Vector3::Distance(course.back(), p);
        course.push_back(p);
    }
    return course;
}

float LoopLength(const Road& road) {
    float length = 0;
    // The modulo joins the last point to the first, so the closing stretch is counted too.
    for (size_t i = 0; i < road.centre.size(); ++i)
        length += Vector3::Distance(road.centre[i], road.centre[(i + 1) % road.centre.size()]);
    return length;
}

DriftLevelModel MakeDriftLevel(int n) {
    const MapModel& track = MapNamed("RACETRACK");
    const Road& road = RoadNamed(track, "Track");
    const float t = static_cast<float>(n - 1) / static_cast<float>(kDriftLevelCount - 1);
    DriftLevelModel level;
    level.levelNumber = n;
    level.map = "RACETRACK";
    level.spawn = track.freeDriveSpawnPoints.front();
    // The course grows from 190 m to 85 % of a lap, so the finish of the last level stays short of
    // the spawn.
    const float distance = Lerp(190, LoopLength(road) * 0.85f, t);
    level.course = AlongLoop(road, level.spawn.position, distance);
    const Vector3 end = level.course.back();
    // Two points are needed here for a heading. AlongLoop gives them as long as the track has at
    // least two centre points and the distance is above 0.
    const Vector3 before = level.course[level.course.size() - 2];
    // The trigger is 4 m high and centred 2 m up, so it stands on the road. It is 19 m across and
    // turned to the course's last stretch.
    level.finish = {"FinishPoint", end + Vector3{0, 2, 0}, {19, 4, 2}, YawOf(end - before)};
    // The limit is worked out from the real length, overshoot included. For 950 m that is 76 s at
    // 12.5 m/s, 98.8 with the drifting share and 118.8 with the fixed 20, rounded up to 120 s. At
    // level 20 the goal would then be 120 * 130 = 15600 points.
    float length = 0;
    for (size_t i = 1; i < level.course.size(); ++i)
        length += Vector3::Distance(level.course[i - 1], level.course[i]);
    // Time to drive the course at 45 km/h with room for drifting, in whole 5 s.
    level.time = n == 1 ? 60 : static_cast<int>(std::ceil((length / 12.5f * 1.3f + 20) / 5)) * 5;
    // The goal asks for a growing share of the time spent drifting: points per second of the limit.
    // The first level, a straight, asks for a few slides.
    level.scoreGoal = n == 1 ? 600
                             : static_cast<int>(std::round(static_cast<float>(level.time) *
                                                           Lerp(1000.0f / 60, 130, t) / 100)) *
                                   100;
    return level;
}

// Tests the four corners on the ground plane, with size.z along the heading and size.x across it.
bool InsideWithMargin(const MapModel& map, const Box& box, float margin) {
    const Vector3 f = DirectionOf(box.yaw);
    const Vector3 right{f.z, 0, -f.x};
    for (float a : {-0.5f, 0.5f})
        for (float b : {-0.5f, 0.5f})
            if (!map.Inside(box.center + f * (box.size.z * a) + right * (box.size.x * b), margin))
                return false;
    return true;
}

std::string At(Vector3 p) {
    return "(" + std::to_string(static_cast<int>(std::round(p.x))) + ", " +
           std::to_string(static_cast<int>(std::round(p.z))) + ")";
}

}  // namespace

// Equal in width and length to the marking that BayNode paints: a bay of 3.6 by 7.5 m gives 3.9 by
// 7.8 m.
Box Bay::Footprint() const {
    return {"bay", center, {width + 2 * kBorderLine, 2, length + 2 * kBorderLine}, yaw};
}

// All three maps are built once, on the first call, and kept until the program ends, so callers
// may hold the reference. A name that is not in the table gives the city.
const MapModel& MapNamed(const std::string& map) {
    static const std::map<std::string, MapModel> maps = {
        {"CITY", CityMap()}, {"MOUNTAIN", MountainMap()}, {"RACETRACK", RaceTrackMap()}};
    auto it = maps.find(map);
    return it != maps.end() ? it->second : maps.at("CITY");
}

std::vector<ParkingLevelModel> ParkingLevels() {
    const std::vector<std::string> maps = ParkingLevelMaps();
    std::vector<ParkingLevelModel> levels;
    // The list of maps is read without a bounds check, so it needs an entry for every level up to
    // kParkingLevelCount.
    for (int n = 1; n <= kParkingLevelCount; ++n)
        levels.push_back(MakeParkingLevel(n, maps[static_cast<size_t>(n - 1)]));
    return levels;
}

std::vector<DriftLevelModel> DriftLevels() {
    std::vector<DriftLevelModel> levels;
    for (int n = 1; n <= kDriftLevelCount; ++n) levels.push_back(MakeDriftLevel(n));
    return levels;
}

std::vector<std::string> DriftLevelMaps() {
    std::vector<std::string> maps;
    // Builds every drift level anew just to read its map, so the table cannot drift apart from the
    // levels.
    for (const auto& level : DriftLevels()) maps.push_back(level.map);
    return maps;
}

std::vector<std::string> CheckParkingLevel(const ParkingLevelModel& level, const MapModel& map) {
    std::vector<std::string> problems;
    const std::string name = "Level_" + std::to_string(level.levelNumber);
    if (level.bays.empty()) problems.push_back(name + " has no bay");
    // The cones are obstacles as much as the map's own.
    MapModel withCones = map;
    // Works on a copy, so the caller's map stays free of this level's cones.
    withCones.barriers.insert(withCones.barriers.end(), level.cones.begin(), level.cones.end());
    const Box car{"car", level.spawn.position, {kLargestCarWidth, 1.5f, kLargestCarLength}, level.spawn.yaw};
    if (!map.Inside(level.spawn.position, 5) || withCones.Blocked(car))
        problems.push_back(name + " starts the car outside the map or on an obstacle at " +
                           At(level.spawn.position));
    Vector3 from = level.spawn.position;
    for (size_t k = 0; k < level.bays.size(); ++k) {
        const Bay& bay = level.bays[k];
        const std::string which = name + " bay " + std::to_string(k + 1);
        if (bay.width < kLargestCarWidth + 0.4f || bay.length < kLargestCarLength + 0.5f)
            problems.push_back(which + " is too small for the largest car");
        if (!InsideWithMargin(map, bay.Footprint(), 5)) problems.push_back(which + " lies outside the map");
        if (withCones.Blocked(bay.Footprint())) problems.push_back(which + " lies on an obstacle");
        // Each leg starts where the last one ended: from the spawn to the first bay, then from bay
        // to bay. `from` moves on even after a failure, so one bad bay does not hide problems with
        // the next.
        if (!withCones.ClearPath(from, bay.center, kCarHalfWay))
            problems.push_back(which + " cannot be reached in a straight line from " + At(from));
        from = bay.center;
    }
    return problems;
}

std::vector<std::string> CheckDriftLevel(const DriftLevelModel& level, const MapModel& map) {
    std::vector<std::string> problems;
    const std::string name = "Drift_Level_" + std::to_string(level.levelNumber);
    // Returns at once, since without two points there is no stretch to test.
    if (level.course.size() < 2) return {name + " has no course"};
    if (!InsideWithMargin(map, level.finish, 5)) problems.push_back(name + " has its finish outside the map");
    if (map.Blocked(level.finish)) problems.push_back(name + " has its finish on an obstacle");
    for (size_t i = 1; i < level.course.size(); ++i)
        if (!map.ClearPath(level.course[i - 1], level.course[i], kCarHalfWay)) {
            // Only the first blocked stretch is reported; the message names the point where it
            // ends.
            problems.push_back(name + " has no way through at " + At(level.course[i]));
            break;
        }
    if (level.time <= 0 || level.scoreGoal <= 0) problems.push_back(name + " has no time or goal");
    return problems;
}

}  // namespace mapgen
