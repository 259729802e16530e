/*
 * Lays out the three maps as plain data, using fixed coordinates, splines and seeded random sizes.
 * Each map function fills a MapModel step by step, and later steps query what earlier ones stored:
 * roads must exist before ground is flattened, barriers are filtered or cabins placed, and rails
 * before cabins. The ground plane is x and z, yaw 0 looks along +z and 90 along +x, and traffic
 * keeps to the right of its heading. Lanes refer to each other by index, so their order in the
 * list is part of the data.
 */
#include "MapDesigns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mapgen {
namespace {

constexpr float kRoadLift = 0.05f;  // a road's surface above the ground under it
// The same list goes into each of the three maps, and MapFile writes it out as the "parents"
// section.
const std::vector<std::string> kParents = {"ParkingLevels",      "DriftLevels",           "TimeEventLevels",
                                           "ParkourEventLevels", "CheckpointEventLevels", "EventAreas",
                                           "SpeedCheckAreas",    "MysteryRewards"};

// A small deterministic random source, so a map comes out the same on every run and machine.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed) {}
    float Range(float min, float max) {
        // A linear congruential step; the unsigned overflow wraps modulo 2^32 by the rules of the
        // language, alike on every platform.
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, so the top 24 are used, which a float
        // also holds exactly. From state 0, Range(26, 40) steps to 1013904223, shifts to 3960563,
        // divides to about 0.236 and returns about 29.3.
        return min + (max - min) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t state_;
};

Heightfield FlatGround(Vector2 min, Vector2 max, float margin) {
    Heightfield g;
    g.originX = min.x - margin;
    g.originZ = min.y - margin;
    g.cellsX = 1;
    g.cellsZ = 1;
    // Cells are square, so the single cell takes the longer side. The race track area of 680 by
    // 440 with margin 60 gives an 800 m square from (-400, -280), reaching well past the northern
    // edge.
    g.cellSize = std::max(max.x - min.x, max.y - min.y) + 2 * margin;
    // Four corner heights for the one cell, all zero.
    g.heights.assign(4, 0.0f);
    return g;
}

// Four trigger walls just outside the area, tall enough for every height of the map.
std::vector<Box> BorderWalls(Vector2 min, Vector2 max) {
    const float thick = 10, height = 400;
    // The extra two thicknesses make the walls overlap at the corners, leaving no gap there. For
    // the city's 640 m sides each wall is 660 m long.
    const float w = max.x - min.x + 2 * thick, d = max.y - min.y + 2 * thick;
    const float cx = (min.x + max.x) / 2, cz = (min.y + max.y) / 2;
    // Each wall's inner face lies on the area's edge: the city's west wall is centred at x = -325
    // and spans -330 to -320. Centred at y = 0, the walls reach from -200 to 200.
    return {{"BorderWest", {min.x - thick / 2, 0, cz}, {thick, height, d}, 0},
            {"BorderEast", {max.x + thick / 2, 0, cz}, {thick, height, d}, 0},
            {"BorderSouth", {cx, 0, min.y - thick / 2}, {w, height, thick}, 0},
            {"BorderNorth", {cx, 0, max.y + thick / 2}, {w, height, thick}, 0}};
}

// A Catmull-Rom curve through the points, resampled every `step` metres along its length.
std::vector<Vector3> Spline(const std::vector<Vector3>& points, bool loop, float step) {
    const size_t n = points.size();
    // Fetches a control point by an index that may run off either end. A loop wraps, so -1 gives
    // the last point (the second modulo handles C++'s negative remainder); an open line repeats
    // its end point.
    auto at = [&](long i) {
        if (loop)
            return points[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                              static_cast<long>(n))];
        return points[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    std::vector<Vector3> dense;
    const long segments = loop ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long s = 0; s < segments; ++s) {
        const Vector3 p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
        // Forty samples a segment approximate the curve by short chords, whose lengths are easy to
        // add up. The sample at t = 1 is left out because the next segment starts with it.
        for (int k = 0; k < 40; ++k) {
            const float t = static_cast<float>(k) / 40, t2 = t * t, t3 = t2 * t;
            dense.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                             (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                            0.5f);
        }
    }
    if (!loop) dense.push_back(points.back());
    std::vector<Vector3> out{dense.front()};
    // Distance walked since the last emitted point, carried over from chord to chord so that the
    // spacing ignores where the chords begin.
    float carried = 0;
    for (size_t i = 1; i < dense.size(); ++i) {
        Vector3 a = dense[i - 1];
        const Vector3 b = dense[i];
        float length = Vector3::Distance(a, b);
        // One chord may yield several points. With step 4, 3 m carried and a chord of 2.5 m, t is
        // 0.4: a point is emitted 1 m along and 1.5 m is carried on. The step must be positive, or
        // this loop would not end.
        while (carried + length >= step) {
            const float t = (step - carried) / length;
            a = Vector3::Lerp(a, b, t);
            out.push_back(a);
            length = Vector3::Distance(a, b);
            carried = 0;
        }
        carried += length;
    }
    // An open line gets its exact end point unless the last sample is already within a quarter
    // step of it, which avoids a tiny final segment.
    if (!loop && Vector3::Distance(out.back(), points.back()) > step * 0.25f) out.push_back(points.back());
    // A loop's last point is dropped when it nearly coincides with the first, since the closing
    // segment joins them anyway.
    if (loop && Vector3::Distance(out.back(), out.front()) < step * 0.5f) out.pop_back();
    return out;
}

// The direction of a line at one of its points, on the ground plane.
Vector3 Heading(const std::vector<Vector3>& line, size_t i, bool loop) {
    const size_t n = line.size();
    // Same neighbour rule as the road mesh: the middle points look from previous to next, the ends
    // of an open line one way.
    const Vector3 a = loop ? line[(i + n - 1) % n] : line[i == 0 ? 0 : i - 1];
    const Vector3 b = loop ? line[(i + 1) % n] : line[std::min(i + 1, n - 1)];
    Vector3 d{b.x - a.x, 0, b.z - a.z};
    return d.normalized();
}

// The line moved sideways by `offset` metres to the right of its direction.
std::vector<Vector3> Offset(const std::vector<Vector3>& line, float offset, bool loop) {
    std::vector<Vector3> out;
    for (size_t i = 0; i < line.size(); ++i) {
        // Each point keeps its own height. A negative offset moves the line to the left, still in
        // its original order.
        const Vector3 f = Heading(line, i, loop);
        out.push_back(line[i] + Vector3{f.z, 0, -f.x} * offset);
    }
    return out;
}

// A rectangle of lane waypoints round the centre at half size h, anticlockwise seen from above
// (east along the south side) or clockwise, with each corner cut by a point on either side.
std::vector<Vector3> RectangleLane(float h, float y, bool anticlockwise) {
    const float c = 10;
    std::vector<Vector3> corners{{h, y, -h}, {h, y, h}, {-h, y, h}, {-h, y, -h}};
    // Reversing the corners reverses the driving direction, because the points are emitted in
    // corner order.
    if (!anticlockwise) std::reverse(corners.begin(), corners.end());
    std::vector<Vector3> out;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector3 prev = corners[(i + corners.size() - 1) % corners.size()];
        const Vector3 here = corners[i], next = corners[(i + 1) % corners.size()];
        // For h = 124 the corner (124, -124) becomes (114, -124) on the way in and (124, -114) on
        // the way out. h must be above 10, or the cuts from both ends of a side would meet.
        out.push_back(here + (prev - here).normalized() * c);
        out.push_back(here + (next - here).normalized() * c);
    }
    return out;
}

// A turner box round the end of an open lane, along its last heading: narrow enough to catch only
// the cars arriving on that lane, not those leaving on the opposite one.
Box TurnerAtEnd(const std::string& name, const std::vector<Vector3>& lane, float width, float length) {
    const Vector3 end = lane.back();
    const Vector3 f = Heading(lane, lane.size() - 1, false);
    // The box reaches 1 m past the lane's end and length - 1 back along it. With length 10 its
    // centre lies 4 m before the end. Vertically it spans 1 m below to 5 m above the lane.
    return {name, end - f * (length / 2 - 1) + Vector3{0, 2, 0}, {width, 6, length}, YawOf(f)};
}

}  // namespace

MapModel CityMap() {
    MapModel m;
    m.name = "Map_City";
    m.areaMin = {-320, -320};
    m.areaMax = {320, 320};
    m.ground = FlatGround(m.areaMin, m.areaMax, 60);
    // Streets run 16 m beyond the outermost ones, 8 m past their far edge, so the outer crossings
    // are fully paved.
    const float y = kRoadLift, width = 16, reach = 256;
    const float streets[] = {-240, -120, 0, 120, 240};
    for (float s : streets) {
        const std::string at = std::to_string(static_cast<int>(s));
        m.roads.push_back({"StreetX" + at, {{-reach, y, s}, {reach, y, s}}, width, false});
        m.roads.push_back({"StreetZ" + at, {{s, y, -reach}, {s, y, reach}}, width, false});
    }
    // The spur starts at x = 248, the edge of the outer street, overlaps the end of the middle
    // street by 8 m and stops 8 m inside the area.
    m.roads.push_back({"Spur", {{reach - 8, y, 0}, {312, y, 0}}, width, false});

    // Four buildings to a block, except on the open lots.
    Random random(0xC17Fu);
    // Block indices as {bx, bz}. These blocks are skipped before any random draw, so changing the
    // list also changes the building sizes in the blocks after them.
    const int lots[][2] = {{1, 1}, {2, 2}, {0, 3}, {3, 0}};
    int count = 0;
    for (int bx = 0; bx < 4; ++bx)
        for (int bz = 0; bz < 4; ++bz) {
            bool lot = false;
            for (const auto& l : lots) lot = lot || (l[0] == bx && l[1] == bz);
            if (lot) continue;
            // For the first block x0 is -226, with building centres at -206 and -154. Even at the
            // full 40 m width the buildings stay 6 m off the street edges and 12 m from each
            // other.
            const float x0 = streets[bx] + 14, z0 = streets[bz] + 14;
            for (int i = 0; i < 2; ++i)
                for (int k = 0; k < 2; ++k) {
                    // Three draws in this order for each building; reordering them would change
                    // the map.
                    const float sx = random.Range(26, 40), sz = random.Range(26, 40),
                                sy = random.Range(12, 60);
                    const float cx = x0 + 20 + static_cast<float>(i) * 52,
                                cz = z0 + 20 + static_cast<float>(k) * 52;
                    // The centre sits at half the height, so the building stands on the ground at
                    // y = 0.
                    m.buildings.push_back(
                        {"Building_" + std::to_string(++count), {cx, sy / 2, cz}, {sx, sy, sz}, 0});
                }
        }
    m.borders = BorderWalls(m.areaMin, m.areaMax);

    // Each pose is 4 m to the right of a street's centre line for its heading: east at z = -4,
    // west at z = 4, north at x = 4, south at x = -4.
    m.freeDriveSpawnPoints = {{{60, y, -4}, 90},   {{-60, y, 4}, 270},  {{4, y, 60}, 0},
                              {{-4, y, -60}, 180}, {{180, y, 116}, 90}, {{-180, y, -116}, 270}};
    // Five pairs in opposite lanes of the street at z = -120 and two more cars on the one at x =
    // -120 make twelve places.
    for (int i = 0; i < 5; ++i) {
        const float x = -220 + 20 * static_cast<float>(i);
        m.multiplayerSpawnPoints.push_back({{x, y, -124}, 90});
        m.multiplayerSpawnPoints.push_back({{x, y, -116}, 270});
    }
    m.multiplayerSpawnPoints.push_back({{-116, y, -60}, 0});
    m.multiplayerSpawnPoints.push_back({{-116, y, -40}, 0});

    // The rings follow the streets at 240 and 120, 4 m to either side. Along the south side the
    // anticlockwise lane goes east at z = -244 and the clockwise one west at z = -236, so both
    // keep right.
    m.lanes.push_back({"OuterRingAnticlockwise", RectangleLane(244, y, true), true, -1});
    m.lanes.push_back({"OuterRingClockwise", RectangleLane(236, y, false), true, -1});
    m.lanes.push_back({"InnerRingAnticlockwise", RectangleLane(124, y, true), true, -1});
    m.lanes.push_back({"InnerRingClockwise", RectangleLane(116, y, false), true, -1});
    std::vector<Vector3> east, west;
    // In steps of 6 m the lane out runs from x = 254 to 296 and the lane back from 300 to 258.
    for (float x = 254; x <= 300.5f; x += 6) east.push_back({x, y, -4});
    for (float x = 300; x >= 253.5f; x -= 6) west.push_back({x, y, 4});
    // Taken before the two spur lanes are added: with four rings it is 4, so east is lane 4, west
    // is lane 5, and each names the other.
    const int first = static_cast<int>(m.lanes.size());
    m.lanes.push_back({"SpurEast", east, false, first + 1});
    m.lanes.push_back({"SpurWest", west, false, first});
    // At 6 m wide, the box round the lane at z = -4 covers z from -7 to -1 and stays clear of the
    // lane back at z = 4.
    m.turners.push_back(TurnerAtEnd("SpurEndTurner", east, 6, 10));
    m.turners.push_back(TurnerAtEnd("SpurStartTurner", west, 6, 8));
    m.parents = kParents;
    return m;
}

MapModel MountainMap() {
    MapModel m;
    m.name = "Map_Mountain";
    m.areaMin = {-400, -400};
    m.areaMax = {400, 400};
    const float width = 12, slope = 0.06f;
    // Road height depends on z alone, so neighbouring road and ground agree wherever they share a
    // z. It climbs 6 cm a metre, from 3.6 at z = -340 to 43.8 at z = 330, and stays level beyond
    // both, which is where the plazas lie.
    auto roadHeight = [&](float z) { return std::clamp(slope * (z + 400), slope * 60, slope * 730); };

    const std::vector<Vector3> controls{
        {-300, 0, -340}, {-150, 0, -330}, {0, 0, -300}, {150, 0, -260}, {300, 0, -200}, {340, 0, -140},
        {300, 0, -90},   {150, 0, -60},   {0, 0, -40},  {-150, 0, -10}, {-300, 0, 30},  {-340, 0, 90},
        {-300, 0, 140},  {-150, 0, 160},  {0, 0, 190},  {150, 0, 220},  {300, 0, 250},  {330, 0, 300},
        {250, 0, 335},   {120, 0, 340},   {0, 0, 330}};
    // Resampled while still flat, so the 4 m spacing is measured on the ground plane; heights are
    // added afterwards.
    std::vector<Vector3> centre = Spline(controls, false, 4);
    for (auto& p : centre) p.y = roadHeight(p.z) + kRoadLift;
    m.roads.push_back({"MountainRoad", centre, width, false});
    // A plaza is a two-point road 40 m long and 40 m wide, level and turned along the road it
    // joins. As a road it takes part in the flattening and distance checks below.
    auto plaza = [&](const std::string& name, Vector3 at, Vector3 towards) {
        const Vector3 f = Vector3{towards.x - at.x, 0, towards.z - at.z}.normalized();
        const float y = roadHeight(at.z) + kRoadLift;
        m.roads.push_back({name,
                           {{at.x - f.x * 20, y, at.z - f.z * 20}, {at.x + f.x * 20, y, at.z + f.z * 20}},
                           40,
                           false});
    };
    plaza("ValleyPlaza", centre.front(), centre[3]);
    plaza("SummitPlaza", centre.back(), centre[centre.size() - 4]);

    // The slope with its folds, flattened under and beside the road.
    m.ground.cellSize = 10;
    // 92 cells of 10 m reach from -460 to 460, which is 60 m beyond the area on each side.
    m.ground.cellsX = m.ground.cellsZ = 92;
    m.ground.originX = m.ground.originZ = -460;
    // Distances count from a centre line. The fully flattened band of 36 m covers a plaza's 20 m
    // half width with 16 m to spare, and the ground blends back to its natural shape by 66 m.
    const float inner = 20 + 16, outer = inner + 30;
    const int row = m.ground.cellsX + 1;
    // Each vertex's distance to the nearest road, measured only near each road's segments.
    std::vector<float> distance(static_cast<size_t>(row * (m.ground.cellsZ + 1)), outer);
    auto vertexX = [&](int ix) { return m.ground.originX + static_cast<float>(ix) * m.ground.cellSize; };
    auto vertexZ = [&](int iz) { return m.ground.originZ + static_cast<float>(iz) * m.ground.cellSize; };
    for (const auto& road : m.roads)
        for (size_t i = 0; i + 1 < road.centre.size(); ++i) {
            const Vector3 a = road.centre[i], b = road.centre[i + 1];
            auto index = [&](float v, float origin) {
                return static_cast<int>(std::floor((v - origin) / m.ground.cellSize));
            };
            // Grid range of the vertices that can lie within outer of this segment, clamped to the
            // grid. For x from 0 to 4 it is columns 39 to 54; the added 1 covers the floor on the
            // high side.
            const int x0 = std::max(0, index(std::min(a.x, b.x) - outer, m.ground.originX));
            const int x1 = std::min(m.ground.cellsX, index(std::max(a.x, b.x) + outer, m.ground.originX) + 1);
            const int z0 = std::max(0, index(std::min(a.z, b.z) - outer, m.ground.originZ));
            const int z1 = std::min(m.ground.cellsZ, index(std::max(a.z, b.z) + outer, m.ground.originZ) + 1);
            const Road piece{"", {a, b}, road.width, false};
            // A model holding just this segment lets DistanceToRoad measure it alone instead of
            // walking through all the roads for each vertex.
            MapModel one;
            one.roads.push_back(piece);
            for (int iz = z0; iz <= z1; ++iz)
                for (int ix = x0; ix <= x1; ++ix) {
                    float& d = distance[static_cast<size_t>(iz * row + ix)];
                    d = std::min(d, one.DistanceToRoad({vertexX(ix), 0, vertexZ(iz)}));
                }
        }
    for (int iz = 0; iz <= m.ground.cellsZ; ++iz)
        for (int ix = 0; ix <= m.ground.cellsX; ++ix) {
            const float x = vertexX(ix), z = vertexZ(iz);
            // An even slope with folds of up to 8 m either way laid over it.
            const float natural = slope * (z + 400) + 8 * std::sin(x / 70) * std::sin(z / 55);
            const float d = distance[static_cast<size_t>(iz * row + ix)];
            // Falls from 1 at 36 m to 0 at 66 m; the next line smooths it so that the ground has
            // no crease where the blend starts and ends. At 43.5 m it is 0.75 and becomes about
            // 0.84.
            float w = d <= inner ? 1 : d >= outer ? 0 : 1 - (d - inner) / (outer - inner);
            w = w * w * (3 - 2 * w);
            // Near the road the ground lies 0.25 below roadHeight, and the road surface 0.05 above
            // it: at z = 0 that is 23.75 against 24.05, which keeps the ground from showing
            // through. Heights are appended in the same row order as the distances.
            m.ground.heights.push_back(natural + (roadHeight(z) - 0.25f - natural) * w);
        }

    // Guard rails on the outside of the tight bends.
    int rails = 0;
    // Every second point is 8 m on, so 8.5 m rails overlap slightly. The bounds keep four points
    // on either side for the headings.
    for (size_t i = 4; i + 4 < centre.size(); i += 2) {
        const Vector3 before = Heading(centre, i - 4, false), after = Heading(centre, i + 4, false);
        const float turn = YawOf(after) - YawOf(before);
        // Yaws jump at 180 degrees: from 170 to -170 the difference is -340, which this turns into
        // a right turn of 20.
        const float wrapped = std::remainder(turn, 360.0f);
        if (std::abs(wrapped) < 30) continue;
        const Vector3 f = Heading(centre, i, false);
        const Vector3 right{f.z, 0, -f.x};
        // Turning left (negative yaw change) throws the car to the right.
        const float side = wrapped < 0 ? 1.0f : -1.0f;
        Vector3 at = centre[i] + right * (side * (width / 2 + 1.5f));
        // The rail is placed 7.5 m from its own point, but the bend or another road may bring a
        // centre line closer; below 6.8 m it is left out.
        if (m.DistanceToRoad(at) < width / 2 + 0.8f) continue;
        at.y = roadHeight(at.z) + 0.5f;
        m.barriers.push_back({"GuardRail_" + std::to_string(++rails), at, {0.4f, 1.0f, 8.5f}, YawOf(f)});
    }
    // Cabins beside the road.
    Random random(0x40C7u);
    int cabins = 0;
    // Candidate places are 70 points, or about 280 m, apart.
    for (size_t i = 30; i < centre.size() && cabins < 8; i += 70) {
        const Vector3 f = Heading(centre, i, false);
        const Vector3 right{f.z, 0, -f.x};
        // The right side is tried first; the break below leaves at most one cabin at each place.
        for (float side : {1.0f, -1.0f}) {
            Vector3 at = centre[i] + right * (side * 34);
            // The sizes are drawn before the checks, so a rejected candidate uses up two draws as
            // well. The braces fix the order of the draws.
            const Box cabin{"Cabin_" + std::to_string(cabins + 1),
                            at,
                            {random.Range(8, 12), 6, random.Range(8, 12)},
                            YawOf(f)};
            // Blocked looks at the rails and the cabins placed so far, which is why the rails are
            // built first.
            if (!m.Inside(at, 20) || m.DistanceToRoad(at) < 24 || m.Blocked(cabin)) continue;
            m.buildings.push_back(cabin);
            // Set after the checks, which ignore height; 3 is half the cabin's height, so its
            // middle stands on the ground.
            m.buildings.back().center.y = m.ground.HeightAt(at.x, at.z) + 3;
            ++cabins;
            break;
        }
    }
    m.borders = BorderWalls(m.areaMin, m.areaMax);

    const std::vector<Vector3> up = Offset(centre, width / 4, false);
    // Moved to the left of the climb first and reversed after, which leaves it on the right for a
    // car going down.
    std::vector<Vector3> down = Offset(centre, -width / 4, false);
    std::reverse(down.begin(), down.end());
    // The partner numbers 1 and 0 hold because these are the first two lanes of this map.
    m.lanes.push_back({"Uphill", up, false, 1});
    m.lanes.push_back({"Downhill", down, false, 0});
    m.turners.push_back(TurnerAtEnd("SummitTurner", up, 5, 10));
    m.turners.push_back(TurnerAtEnd("ValleyTurner", down, 5, 10));

    auto poseOnLane = [&](size_t i) {
        const Vector3 f = Heading(up, i, false);
        return Pose{up[i], YawOf(f)};
    };
    // Shares of the lane's point count; they must stay below 1 to index a point.
    for (float share : {0.02f, 0.2f, 0.4f, 0.6f, 0.8f})
        m.freeDriveSpawnPoints.push_back(
            poseOnLane(static_cast<size_t>(share * static_cast<float>(up.size()))));
    // Points 20 to 53 of the uphill lane, three apart, which puts the cars about 12 m from each
    // other in single file.
    for (size_t k = 0; k < 12; ++k) m.multiplayerSpawnPoints.push_back(poseOnLane(20 + 3 * k));
    m.parents = kParents;
    return m;
}

MapModel RaceTrackMap() {
    MapModel m;
    m.name = "Map_RaceTrack";
    m.areaMin = {-340, -220};
    m.areaMax = {340, 220};
    m.ground = FlatGround(m.areaMin, m.areaMax, 60);
    const float y = kRoadLift, width = 16;
    const std::vector<Vector3> controls{{-200, y, -150}, {-100, y, -150}, {0, y, -150},  {100, y, -150},
                                        {200, y, -150},  {270, y, -110},  {290, y, -20}, {260, y, 70},
                                        {170, y, 110},   {90, y, 70},     {0, y, 95},    {-80, y, 140},
                                        {-190, y, 150},  {-270, y, 100},  {-295, y, 10}, {-270, y, -100}};
    const std::vector<Vector3> centre = Spline(controls, true, 5);
    m.roads.push_back({"Track", centre, width, true});

    int count = 0;
    for (float side : {1.0f, -1.0f}) {
        const std::vector<Vector3> edge = Offset(centre, side * (width / 2 + 2.5f), true);
        // Points are about 5 m apart on a straight, so the 5.6 m barriers close up without gaps
        // there.
        for (size_t i = 0; i < edge.size(); ++i) {
            // On the inside of a tight bend the shifted line can fold back towards the track;
            // pieces closer than 9.2 m to the centre line are skipped. Numbering runs on without
            // holes and across both sides.
            if (m.DistanceToRoad(edge[i]) < width / 2 + 1.2f) continue;
            const Vector3 f = Heading(edge, i, true);
            m.barriers.push_back({"Barrier_" + std::to_string(++count),
                                  edge[i] + Vector3{0, 0.5f, 0},
                                  {0.8f, 1.0f, 5.6f},
                                  YawOf(f)});
        }
    }
    m.borders = BorderWalls(m.areaMin, m.areaMax);

    // The start line first: a test drive starts there.
    m.freeDriveSpawnPoints.push_back({{-40, y, -150}, 90});
    // The spline points are evenly spaced, so these indices lie about a quarter, a half and three
    // quarters of the way round.
    for (size_t i : {centre.size() / 4, centre.size() / 2, centre.size() * 3 / 4})
        m.freeDriveSpawnPoints.push_back({centre[i], YawOf(Heading(centre, i, true))});
    // Six rows of two behind the start line, 8 m apart: i = 0 and 1 stand at x = -60, z = -154 and
    // -146, and i = 11 at x = -100.
    for (int i = 0; i < 12; ++i)
        m.multiplayerSpawnPoints.push_back(
            {{-60 - 8 * static_cast<float>(i / 2), y, -150 + (i % 2 == 0 ? -4.0f : 4.0f)}, 90});
    m.parents = kParents;
    return m;
}

std::vector<MapModel> AllMaps() {
    // Every call builds the models anew, and this order sets that of the generated map files.
    return {CityMap(), MountainMap(), RaceTrackMap()};
}

std::vector<std::string> ParkingLevelMaps() {
    std::vector<std::string> maps;
    for (int n = 1; n <= kParkingLevelCount; ++n)
        maps.push_back(n % 10 == 0 ? "RACETRACK" : n % 5 == 0 ? "MOUNTAIN" : "CITY");
    return maps;
}

}  // namespace mapgen
