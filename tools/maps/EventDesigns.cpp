/*
 * Lays out the events of each map and the courses of the event levels. Areas, speed checks and
 * pickups are placed by map name and set to the height of the ground. EventLevels pairs a city
 * course from hand-written points with a mountain course cut from the road's centre line, and both
 * kinds of builder fill the same parts: a way to drive, a start, gates and perhaps obstacles.
 * CheckEventCourse then walks such a course against its map and reports what can't be driven.
 */
#include "EventDesigns.h"

#include <algorithm>
#include <cmath>

#include "LevelDesigns.h"

namespace mapgen {
namespace {

// Course points keep this height. Areas, speed checks and pickups lose it again, because Lifted
// replaces y.
constexpr float kCityY = 0.05f;
// A gate trigger's height and depth along the road.
constexpr float kGateHeight = 6, kGateDepth = 3;
// The slowest pace a time trial is timed for, in m/s, and the time given on top.
constexpr float kTimedPace = 10, kSpareSeconds = 10;
// A checkpoint race's clock gives 9 s to every leg: no leg may be longer than a car drives in it.
constexpr float kLongestCheckpointLeg = 75;

Vector3 City(float x, float z) {
    return {x, kCityY, z};
}

float Length(const std::vector<Vector3>& way) {
    float length = 0;
    for (size_t i = 1; i < way.size(); ++i) length += Vector3::Distance(way[i - 1], way[i]);
    return length;
}

int TimeFor(const std::vector<Vector3>& way) {
    // The first city trial is 160 m long: 160 / 10 + 10 = 26 s, rounded up to the next multiple of
    // 5, so 30 s.
    const float seconds = Length(way) / kTimedPace + kSpareSeconds;
    return static_cast<int>(std::ceil(seconds / 5)) * 5;
}

// Needs two points, because the car is turned towards the second.
Pose StartOf(const std::vector<Vector3>& way) {
    return {way[0], YawOf(way[1] - way[0])};
}

// A gate on a way point, across the way's direction there.
Gate GateAt(const std::vector<Vector3>& way, size_t i, float width) {
    // The gate is square to the leg that arrives at the point, not to the one that leaves it, so
    // at a crossing it faces the car before the turn. The first point has no arriving leg and uses
    // the one that follows.
    const Vector3 from = way[i == 0 ? 0 : i - 1], to = way[i == 0 ? 1 : i];
    return {{way[i], YawOf(to - from)}, width};
}

// A city course through road centre points, with a gate on every point after the start.
EventCourse CityCourse(const std::vector<Vector3>& way) {
    EventCourse c;
    c.map = "Map_City";
    c.way = way;
    c.start = StartOf(way);
    for (size_t i = 1; i < way.size(); ++i) c.gates.push_back(GateAt(way, i, 14));
    c.time = TimeFor(way);
    return c;
}

// A barrier over one half of the road at a point, across the direction of travel.
Box HalfRoadBarrier(int index, Vector3 at, float yaw, float side, float roadWidth) {
    const Vector3 f = DirectionOf(yaw);
    // The heading turned a quarter in the ground plane: (0, 0, 1) gives (1, 0, 0).
    const Vector3 right{f.z, 0, -f.x};
    const float half = roadWidth / 2;
    // `side` is 1 or -1 and picks the half. On a 16 m road the centre moves 4 m aside and the
    // barrier is 7.5 m wide, so it covers 0.25 m to 7.75 m from the centre line.
    Vector3 centre = at + right * (side * half / 2);
    // Half of the 1.2 m height, so that the barrier stands on the road instead of sinking into it.
    centre.y += 0.6f;
    return {"Barrier_" + std::to_string(index), centre, {half - 0.5f, 1.2f, 1.0f}, yaw};
}

// A slalom on a straight city street: barriers over alternate halves, then the finish.
EventCourse CityParkour(Vector3 start, float yaw, int barriers, float spacing, float firstSide) {
    // With 2 barriers and a spacing of 30, they stand 30 m and 60 m from the start and the finish
    // is at 90 m. The time is not set, and CheckEventCourse asks for one only in time trials.
    EventCourse c;
    c.map = "Map_City";
    const Vector3 f = DirectionOf(yaw);
    const Vector3 right{f.z, 0, -f.x};
    c.way.push_back(start);
    float side = firstSide;
    for (int k = 0; k < barriers; ++k) {
        const Vector3 at = start + f * (spacing * static_cast<float>(k + 1));
        c.obstacles.push_back(HalfRoadBarrier(k + 1, at, yaw, side, 16));
        // Round it on the other half.
        c.way.push_back(at - f * 8 - right * (side * 4));
        // The way passes each barrier 4 m over on the free half, from 8 m before it to 6 m after.
        // The spacing must stay above 14 m or the way would run backwards. At the tightest spacing
        // used, 20 m, the car has 6 m of road to cross 8 m sideways.
        c.way.push_back(at - right * (side * 4));
        c.way.push_back(at + f * 6 - right * (side * 4));
        side = -side;
    }
    const Vector3 finish = start + f * (spacing * static_cast<float>(barriers + 1));
    c.way.push_back(finish);
    c.start = {start, yaw};
    c.gates.push_back({{finish, yaw}, 14});
    return c;
}

// Everything on the mountain follows the first road in the map, so its place in the list matters
// and the list must not be empty. The reference points into the map, which has to outlive it.
const Road& MountainRoad(const MapModel& mountain) {
    return mountain.roads.front();
}

float RoadYaw(const std::vector<Vector3>& line, size_t i) {
    // Takes the direction from the point before to the point after, which evens out the bend. At
    // either end the missing neighbour is replaced by the point itself, so the line needs two
    // points.
    const size_t a = i == 0 ? 0 : i - 1, b = std::min(i + 1, line.size() - 1);
    return YawOf(line[b] - line[a]);
}

// A mountain course along the road from point `first`, a gate every `step` points.
EventCourse MountainCourse(const MapModel& mountain, size_t first, size_t step, int gates) {
    const auto& line = MountainRoad(mountain).centre;
    EventCourse c;
    c.map = "Map_Mountain";
    // A course that would run past the end of the road stops at its last point, and the gates use
    // the same limit.
    const size_t last = std::min(line.size() - 1, first + step * static_cast<size_t>(gates));
    // The way takes in every road point and not just the gates, so its length, and with it the
    // time, follows the bends.
    for (size_t i = first; i <= last; ++i) c.way.push_back(line[i]);
    c.start = {line[first], RoadYaw(line, first)};
    for (int g = 1; g <= gates; ++g) {
        const size_t i = std::min(last, first + step * static_cast<size_t>(g));
        c.gates.push_back({{line[i], RoadYaw(line, i)}, 11});
    }
    c.time = TimeFor(c.way);
    return c;
}

// A slalom up the mountain road: barriers over alternate halves every `spacing` points.
EventCourse MountainParkour(const MapModel& mountain, size_t first, int barriers, size_t spacing) {
    // The finish is held to the end of the road but the barrier points are not, so the caller must
    // choose `first` with at least spacing * barriers points left after it.
    const auto& road = MountainRoad(mountain);
    const auto& line = road.centre;
    EventCourse c;
    c.map = "Map_Mountain";
    const size_t finish = std::min(line.size() - 1, first + spacing * static_cast<size_t>(barriers + 1));
    std::vector<size_t> at;
    float side = 1;
    for (int k = 0; k < barriers; ++k) {
        const size_t i = first + spacing * static_cast<size_t>(k + 1);
        at.push_back(i);
        c.obstacles.push_back(HalfRoadBarrier(k + 1, line[i], RoadYaw(line, i), side, road.width));
        side = -side;
    }
    for (size_t i = first; i <= finish; ++i) {
        // Within two points of a barrier the way moves 3.2 m to the free half, and elsewhere it
        // keeps to the centre line. With a spacing of 12, the first barrier shifts points 10 to 14
        // after the start.
        Vector3 p = line[i];
        for (size_t k = 0; k < at.size(); ++k)
            if (i + 2 >= at[k] && i <= at[k] + 2) {
                const Vector3 f = DirectionOf(RoadYaw(line, i));
                const Vector3 right{f.z, 0, -f.x};
                // Must repeat the alternation of `side` above, where barrier 0 is on the positive
                // side, or the way would lead into the barriers.
                const float barrierSide = k % 2 == 0 ? 1.0f : -1.0f;
                p = p - right * (barrierSide * 3.2f);
            }
        c.way.push_back(p);
    }
    c.start = {line[first], RoadYaw(line, first)};
    c.gates.push_back({{line[finish], RoadYaw(line, finish)}, 11});
    return c;
}

// The point of the mountain road at a share of its length, moved sideways.
Pose MountainPose(const MapModel& mountain, float share, float sideways = 0) {
    const auto& line = MountainRoad(mountain).centre;
    // The share counts road points and not metres, rounded down: 0.5 of 101 points is point 50. It
    // must lie between 0 and 1.
    const size_t i = static_cast<size_t>(share * static_cast<float>(line.size() - 1));
    const float yaw = RoadYaw(line, i);
    const Vector3 f = DirectionOf(yaw);
    return {line[i] + Vector3{f.z, 0, -f.x} * sideways, yaw};
}

Vector3 Lifted(const MapModel& map, Vector3 p, float lift) {
    p.y = map.SurfaceHeight(p.x, p.z) + lift;
    return p;
}

}  // namespace

// Any map name other than the two below gives an empty list, and the same holds for the speed
// checks and the pickups.
std::vector<EventAreaModel> EventAreas(const MapModel& map) {
    std::vector<EventAreaModel> out;
    auto add = [&](const std::string& kind, Pose pose) {
        // A lift of 3 is half the area's height of 6, so a box centred there starts at the ground.
        pose.position = Lifted(map, pose.position, 3);
        // The number counts all areas of the map and not those of one kind, so the city has
        // TimeEventArea_1, ParkourEventArea_2, CheckpointEventArea_3 and TimeEventArea_4.
        out.push_back({kind + "Area_" + std::to_string(out.size() + 1), kind, pose, {12, 6, 12}, 0});
    };
    if (map.name == "Map_City") {
        add("TimeEvent", {City(0, -200), 0});
        add("ParkourEvent", {City(-215, 0), 270});
        add("CheckpointEvent", {City(215, 0), 90});
        add("TimeEvent", {City(0, 215), 180});
    } else if (map.name == "Map_Mountain") {
        add("TimeEvent", MountainPose(map, 0.12f));
        add("ParkourEvent", MountainPose(map, 0.3f));
        add("CheckpointEvent", MountainPose(map, 0.5f));
    }
    return out;
}

std::vector<EventAreaModel> SpeedChecks(const MapModel& map) {
    std::vector<EventAreaModel> out;
    // The name is made from the speed alone, so speeds must differ within a map for the names to
    // be unique.
    auto add = [&](int speed, Pose pose) {
        pose.position = Lifted(map, pose.position, 3);
        out.push_back(
            {"SpeedCheck_" + std::to_string(speed) + "KMH", "SpeedCheckEvent", pose, {14, 6, 4}, speed});
    };
    if (map.name == "Map_City") {
        // Each 40 m past a crossing of the two streets without traffic.
        add(90, {City(160, 0), 90});
        add(140, {City(0, 160), 0});
        add(150, {City(-160, 0), 270});
    } else if (map.name == "Map_Mountain") {
        add(90, MountainPose(map, 0.7f));
        add(140, MountainPose(map, 0.9f));
    }
    return out;
}

std::vector<MysteryRewardModel> MysteryRewards(const MapModel& map) {
    std::vector<MysteryRewardModel> out;
    const char* kinds[] = {"Cash", "Gold", "Exp"};
    const int amounts[][3] = {{500, 5, 40}, {1000, 10, 80}, {2000, 20, 120}};
    auto add = [&](Vector3 at) {
        const size_t n = out.size();
        // The kind changes with every pickup and the amount goes up a row after every three. The
        // fifth, n = 4, is kinds[1] and amounts[1][1], so 10 Gold, and the tenth starts again at
        // 500 Cash.
        out.push_back({"MysteryReward_" + std::to_string(n + 1), kinds[n % 3], amounts[(n / 3) % 3][n % 3],
                       Lifted(map, at, 1)});
    };
    if (map.name == "Map_City") {
        for (float street : {-240.0f, -120.0f, 120.0f, 240.0f})
            for (float x : {-150.0f, 90.0f}) add(City(x, street + 5));
        for (float street : {-240.0f, 240.0f})
            for (float z : {-60.0f, 180.0f}) add(City(street - 5, z));
    } else if (map.name == "Map_Mountain") {
        // Along the road, away from where free drive puts the car.
        for (float share : {0.06f, 0.1f, 0.14f, 0.26f, 0.3f, 0.34f, 0.46f, 0.53f, 0.66f, 0.73f, 0.86f, 0.94f})
            add(MountainPose(map, share, 3).position);
    }
    return out;
}

std::vector<EventLevelModel> EventLevels() {
    const MapModel& mountain = MapNamed("MOUNTAIN");
    const size_t roadPoints = MountainRoad(mountain).centre.size();
    // Turns a share of the road into a point index, so the mountain courses keep their relative
    // places if the road gets more points.
    auto share = [&](float s) { return static_cast<size_t>(s * static_cast<float>(roadPoints - 1)); };
    std::vector<EventLevelModel> out;

    // Time trials: the city's streets without traffic, with a turn or two at their crossings.
    const std::vector<std::vector<Vector3>> cityTrials = {
        {City(0, -60), City(0, 0), City(0, 60), City(0, 100)},
        {City(-100, 0), City(-40, 0), City(0, 0), City(0, 60), City(0, 110)},
        {City(0, -100), City(0, -40), City(0, 0), City(-60, 0), City(-120, 0), City(-120, 60)},
        {City(100, 0), City(40, 0), City(0, 0), City(0, -60), City(0, -120), City(60, -120)},
        {City(-60, 0), City(0, 0), City(0, 60), City(0, 120), City(60, 120), City(120, 120), City(120, 60)},
    };
    // Each city table is read at n - 1, so it needs at least kEventLevelsPerKind rows. Raising
    // that constant means adding a row to all three.
    for (int n = 1; n <= kEventLevelsPerKind; ++n) {
        EventLevelModel level{"TimeEvent", n, {}};
        // The city course goes in first on purpose of order: EventLevelFile makes the first course
        // the level's root and files the mountain one under its map name.
        level.courses.push_back(CityCourse(cityTrials[static_cast<size_t>(n - 1)]));
        level.courses.push_back(
            MountainCourse(mountain, share(0.04f + 0.17f * static_cast<float>(n - 1)), 20, 3 + n % 2));
        out.push_back(level);
    }

    // Parkour: slaloms round barriers to a finish line.
    const struct {
        Vector3 start;
        float yaw;
        int barriers;
        // `side` is the half the first barrier blocks, and the following ones alternate from
        // there.
        float spacing, side;
    } cityParkours[] = {{City(0, -110), 0, 2, 30, -1},
                        {City(-110, 0), 90, 3, 26, 1},
                        {City(0, 110), 180, 3, 24, -1},
                        {City(110, 0), 270, 4, 22, 1},
                        {City(0, -110), 0, 4, 20, 1}};
    for (int n = 1; n <= kEventLevelsPerKind; ++n) {
        const auto& p = cityParkours[n - 1];
        EventLevelModel level{"ParkourEvent", n, {}};
        level.courses.push_back(CityParkour(p.start, p.yaw, p.barriers, p.spacing, p.side));
        // The integer division gives 2, 3, 3, 4 and 4 barriers for levels 1 to 5.
        level.courses.push_back(
            MountainParkour(mountain, share(0.08f + 0.17f * static_cast<float>(n - 1)), 2 + n / 2, 12));
        out.push_back(level);
    }

    // Checkpoint races: a gate every 60 m or less, each reached before the 9 s run out.
    const std::vector<std::vector<Vector3>> cityRaces = {
        {City(0, -100), City(0, -40), City(0, 20), City(0, 80)},
        {City(-110, 0), City(-60, 0), City(0, 0), City(0, 60), City(0, 110)},
        {City(100, 0), City(50, 0), City(0, 0), City(0, -50), City(0, -100)},
        {City(0, 100), City(0, 50), City(0, 0), City(-50, 0), City(-100, 0), City(-120, 0), City(-120, -50)},
        {City(-100, 0), City(-50, 0), City(0, 0), City(50, 0), City(100, 0), City(120, 0), City(120, 50),
         City(120, 100)},
    };
    for (int n = 1; n <= kEventLevelsPerKind; ++n) {
        EventLevelModel level{"CheckpointEvent", n, {}};
        level.courses.push_back(CityCourse(cityRaces[static_cast<size_t>(n - 1)]));
        // Later levels start further up the road and have more gates, from 4 in level 1 to 8 in
        // level 5, each 14 road points apart.
        level.courses.push_back(
            MountainCourse(mountain, share(0.1f + 0.17f * static_cast<float>(n - 1)), 14, 3 + n));
        out.push_back(level);
    }
    return out;
}

std::vector<std::string> CheckEventCourse(const std::string& id, const EventCourse& course,
                                          const MapModel& map) {
    std::vector<std::string> problems;
    const std::string name = id + " on " + map.name;
    // Returns at once, because the checks below rely on a leg to drive and a gate to reach.
    if (course.way.size() < 2 || course.gates.empty()) return {name + " has no course"};
    // The obstacles go into a copy, so the caller's map stays as it was and the next course is not
    // blocked by this one's barriers.
    MapModel withObstacles = map;
    for (const auto& box : course.obstacles) withObstacles.barriers.push_back(box);
    if (!map.OnRoad(course.start.position, 1)) problems.push_back(name + " starts off the road");
    // Stops at the first bad point, so a course that goes wrong once gives one message instead of
    // one for every point after it.
    for (size_t i = 1; i < course.way.size(); ++i) {
        if (!map.OnRoad(course.way[i], 0.5f)) {
            problems.push_back(name + " leaves the road at point " + std::to_string(i));
            break;
        }
        if (!withObstacles.ClearPath(course.way[i - 1], course.way[i], kCarHalfWay)) {
            problems.push_back(name + " has no way through at point " + std::to_string(i));
            break;
        }
    }
    // Every gate stands on the way, in order, and on the road.
    size_t from = 0;
    float along = 0, lastGate = 0;
    for (size_t g = 0; g < course.gates.size(); ++g) {
        const Vector3 at = course.gates[g].pose.position;
        if (!map.OnRoad(at, 1) || !map.Inside(at, 5))
            problems.push_back(name + " has gate " + std::to_string(g + 1) + " off the road");
        size_t found = course.way.size();
        float walked = along;
        // The search goes on from the last gate's way point, which is what enforces the order: a
        // gate that lies behind it is reported as off the way. Starting at that point and not
        // after it lets two gates close together share one.
        for (size_t i = from; i < course.way.size(); ++i) {
            // `walked` already holds the distance up to `from`, so only the legs after it are
            // added. In the first city race the gates are found at 60, 120 and 180 m, which makes
            // each leg 60 m and within the limit.
            if (i > from) walked += Vector3::Distance(course.way[i - 1], course.way[i]);
            const Vector3 d = course.way[i] - at;
            // Height is ignored, so a gate on a slope still matches its way point.
            if (std::hypot(d.x, d.z) < 4.5f) {
                found = i;
                break;
            }
        }
        if (found == course.way.size()) {
            // Without a match there is no distance to measure the next gate from, so the loop ends
            // here.
            problems.push_back(name + " has gate " + std::to_string(g + 1) + " off its way");
            break;
        }
        if (id.rfind("CheckpointEvent", 0) == 0 && walked - lastGate > kLongestCheckpointLeg)
            problems.push_back(name + " has a leg to gate " + std::to_string(g + 1) +
                               " too long for its clock");
        lastGate = along = walked;
        from = found;
    }
    // rfind with position 0 tests whether the id begins with the kind. A parkour is exempt because
    // its builders give it only a finish.
    if (id.rfind("ParkourEvent", 0) != 0 && course.gates.size() < 2)
        problems.push_back(name + " has fewer than two checkpoints");
    if (id.rfind("TimeEvent", 0) == 0 && course.time <= 0) problems.push_back(name + " has no time limit");
    return problems;
}

}  // namespace mapgen
