/*
 * Checks CreatePlane's grid mesh and the FakeProjector that lays such a mesh on the ground. The
 * projector casts down from its pivot points, one per mesh vertex, and moves the vertices to what
 * it hits. The helpers set up a ramp of known slope and a projector above it, so the expected
 * height of a vertex follows from its z alone. The parameterized tests run with useJobs on and off
 * and expect the same result from both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Car/CarDatabase.h"
#include "Car/CreatePlane.h"
#include "Car/FakeProjector.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestWorld.h"

namespace {
using engine::Quaternion;
using engine::Vector3;
using Anchor = CreatePlane::AnchorPoint;
using Orientation = CreatePlane::Orientation;

// Shared by the ramp, the height formula and the car test, so that they cannot drift apart.
constexpr float kSlopeDegrees = 20;

// Ground that rises along +z at 20 degrees, its surface through the world's origin.
engine::GameObject& Ramp(engine::Scene& scene) {
    // The box is 2 m thick. Its centre is moved 1 m along the tilted down direction, not straight
    // down, which is what puts the middle of its top face exactly at the origin.
    auto& ramp = scene.CreateObject("Ramp");
    const Quaternion tilt = Quaternion::Euler(-kSlopeDegrees, 0, 0);
    ramp.transform().SetPositionAndRotation(tilt * Vector3{0, -1, 0}, tilt);
    ramp.AddComponent<engine::BoxCollider>().SetSize({40, 2, 40});
    return ramp;
}
// The height of the surface at a given z, x having no influence: at z = 2 it is 2 × tan 20° ≈
// 0.73. It holds within the box, which reaches about 19 m either way.
float RampHeight(float z) {
    return z * std::tan(kSlopeDegrees * 3.14159265f / 180);
}

// A projector 2 m above the origin over a 4 m x 4 m grid, reaching 5 m down.
struct Projector {
    engine::GameObject* object;
    FakeProjector* projector;

    // The pieces are wired before the first Step, so a test can still change fields after this
    // constructor and before the projector runs.
    Projector(engine::Scene& scene, bool jobs,
              FakeProjector::LeanType lean = FakeProjector::LeanType::Bottom) {
        object = &scene.CreateObject("Projector");
        object->transform().SetPosition({0, 2, 0});
        // The y scale is the reach, so a local y of -1 is 5 m below the object.
        object->transform().SetLocalScale({1, 5, 1});
        // Four segments a side give 5 × 5 = 25 vertices, two metres out from the centre in each
        // direction.
        auto mesh = CreatePlane::CreateMesh(4, 4, 4, 4, Anchor::Center, Orientation::Horizontal);
        auto& filter = object->AddComponent<engine::MeshFilter>();
        filter.SetSharedMesh(mesh);
        object->AddComponent<engine::MeshRenderer>();
        projector = &object->AddComponent<FakeProjector>();
        projector->useJobs = jobs;
        projector->leanWhenRaycastNoCollision = lean;
        // The mesh's own vertices serve as pivots, so the counts match and pivot i belongs to
        // vertex i.
        projector->raycastPivotPointsLocal = mesh->vertices();
        projector->meshFilter = &filter;
        projector->material = std::make_shared<engine::Material>("Shadow");
    }
    // The projector writes vertices in its local space, where heights are divided by the scale.
    // They are taken back to world space here to be compared with the ground.
    std::vector<Vector3> World() const {
        std::vector<Vector3> out;
        for (const Vector3& v : projector->mesh()->vertices())
            out.push_back(object->transform().TransformPoint(v));
        return out;
    }
};

struct ProjectorPaths : ::testing::TestWithParam<bool> {};

}  // namespace

TEST(CreatePlane, BuildsAGridRowByRowFromItsAnchor) {
    // Two segments across 4 m and one along 2 m: (2 + 1) × (1 + 1) = 6 vertices, stored along x
    // first and then along z.
    auto mesh = CreatePlane::CreateMesh(2, 1, 4, 2, Anchor::BottomLeft, Orientation::Horizontal);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name(), "Plane");
    EXPECT_EQ(mesh->vertices(),
              (std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {0, 0, 2}, {2, 0, 2}, {4, 0, 2}}));
    // Two triangles a cell. The first cell has corners 0 and 1 in the near row and 3 and 4 in the
    // far row, giving 0-3-1 and 3-4-1. The winding decides the side it faces, which the normal
    // confirms.
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 3, 1, 3, 4, 1, 1, 4, 2, 4, 5, 2}));
    EXPECT_EQ(mesh->uv()[5], (engine::Vector2{1, 1}));
    EXPECT_EQ(mesh->tangents()[0], (engine::Vector4{1, 0, 0, -1}));
    EXPECT_NEAR(mesh->normals()[4].y, 1, 1e-5f);  // faces up

    // Upright, the second size runs along y instead of z, and the centre anchor puts half of each
    // size on either side of zero.
    auto upright = CreatePlane::CreateMesh(1, 2, 2, 4, Anchor::Center, Orientation::Vertical);
    EXPECT_EQ(upright->vertices().front(), (Vector3{-1, -2, 0}));
    EXPECT_EQ(upright->vertices().back(), (Vector3{1, 2, 0}));

    engine::LogCapture log;
    // Zero segments would leave no cell to build; the result is null and an error is logged.
    EXPECT_FALSE(CreatePlane::CreateMesh(0, 3, 1, 1, Anchor::Center, Orientation::Horizontal));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CreatePlane.CreateMesh"));
}

TEST_P(ProjectorPaths, TheMeshFollowsASlopedGroundAndHangsDownOverAHole) {
    engine::testing::TestWorld world;
    Ramp(world.scene());
    Projector p(world.scene(), GetParam());
    world.Step();
    const auto onRamp = p.World();
    ASSERT_EQ(onRamp.size(), 25u);
    for (const Vector3& v : onRamp) {
        // On the ramp, lifted 5 cm along the projector's up axis.
        EXPECT_NEAR(v.y, RampHeight(v.z) + 0.05f, 1e-3f) << v.x << ", " << v.z;
    }

    // Over a hole a vertex hangs down by the reach, or stays at its pivot.
    engine::Destroy(engine::GameObject::Find("Ramp"));
    // Two steps: the ramp goes away during the first, and in the second the projector surely casts
    // without it.
    world.Step();
    world.Step();
    // Leaning to the bottom gives 2 - 5 = -3. The 5 cm lift belongs to hits and is not added here.
    for (const Vector3& v : p.World()) EXPECT_NEAR(v.y, 2 - 5, 1e-4f);
    p.projector->leanWhenRaycastNoCollision = FakeProjector::LeanType::Top;
    world.Step();
    for (const Vector3& v : p.World()) EXPECT_NEAR(v.y, 2, 1e-4f);
}

TEST_P(ProjectorPaths, AStillMeshIsNotWrittenAgainWhenChangesAreWatched) {
    engine::testing::TestWorld world;
    Ramp(world.scene());
    Projector p(world.scene(), GetParam());
    p.projector->detectVertexChanges = true;
    world.Step();
    // The revision counts writes to the mesh, so it shows a rewrite even when the same numbers are
    // written.
    const auto written = p.projector->mesh()->revision();
    world.Step();
    world.Step();
    EXPECT_EQ(p.projector->mesh()->revision(), written);
    // Moving 1 m up the slope raises the ground under each vertex by about 0.36 m while the
    // projector stays at its height, so the local positions must change.
    p.object->transform().SetPosition({0, 2, 1});  // along the ramp: every vertex moves
    world.Step();
    EXPECT_NE(p.projector->mesh()->revision(), written);
}

// A projector turned upside down by its scale reaches nowhere: both paths leave the vertices at the
// same places, off by the reach in the object's down direction, and the numbers stay numbers.
TEST_P(ProjectorPaths, ANegativeYScaleCastsNoRay) {
    engine::testing::TestWorld world;
    Ramp(world.scene());
    Projector p(world.scene(), GetParam());
    // A miss puts the vertex at a local y of -1, and -1 × -5 = +5 lifts it above the object, hence
    // 2 + 5 = 7 below.
    p.object->transform().SetLocalScale({1, -5, 1});
    world.Step();
    for (const Vector3& v : p.World()) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_NEAR(v.y, 2 + 5, 1e-4f);
    }
}

// The suite has no prefix; the names in the test output come from the parameter, which the tests
// pass on as useJobs.
INSTANTIATE_TEST_SUITE_P(, ProjectorPaths, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Jobs" : "MainThread"; });

TEST(FakeProjector, AHitAtTheWorldsOriginIsAHit) {
    engine::testing::TestWorld world;
    auto& floor = world.scene().CreateObject("Floor");
    floor.transform().SetPosition({0, -1, 0});  // its top at y = 0
    floor.AddComponent<engine::BoxCollider>().SetSize({10, 2, 10});
    // The point hit below the middle vertex is (0, 0, 0), the same as an unset vector. A projector
    // that took this for a miss would put the vertex at -3 instead of 0.05.
    Projector p(world.scene(), true);
    world.Step();
    const auto vertices = p.World();
    // Row 2, column 2 of the 5 × 5 grid: 2 × 5 + 2 = 12.
    EXPECT_NEAR(vertices[12].x, 0, 1e-5f);  // the middle vertex, right above the origin
    EXPECT_NEAR(vertices[12].y, 0.05f, 1e-4f);
}

TEST(FakeProjector, AMeshWithTooFewVerticesOrNoPivotsSwitchesTheProjectorOff) {
    engine::testing::TestWorld world;
    // The mesh has 25 vertices, so 26 pivots is the smallest count it cannot serve; 0 gives
    // nothing to cast from.
    for (int pivots : {26, 0}) {
        engine::LogCapture log;
        Projector p(world.scene(), true);
        std::vector<Vector3> points(static_cast<size_t>(pivots), Vector3{0, 0, 0});
        p.projector->raycastPivotPointsLocal = points;
        const auto before = p.object->GetComponent<engine::MeshFilter>()->sharedMesh()->vertices();
        world.Step();
        EXPECT_FALSE(p.projector->enabled()) << pivots;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FakeProjector")) << pivots;
        // The projector must give up before it writes anything, so the mesh keeps its vertices.
        EXPECT_EQ(p.object->GetComponent<engine::MeshFilter>()->sharedMesh()->vertices(), before);
        engine::Destroy(*p.object);
        world.Step();
    }
}

TEST(FakeProjector, ACarsShadowLiesOnTheSlopeItStandsOn) {
    engine::testing::TestWorld world;
    Ramp(world.scene());
    const Quaternion tilt = Quaternion::Euler(-kSlopeDegrees, 0, 0);
    // The car starts with the ramp's tilt, 5 cm off the surface along the slope's normal, so that
    // it settles without tumbling.
    engine::GameObject& car = CarDatabase::Instance()->Instantiate("Golf", tilt * Vector3{0, 0.05f, 0}, tilt);
    world.RunFor(0.5f, 0.02f);
    engine::Transform* shadow = car.transform().Find("Shadow");
    ASSERT_TRUE(shadow);
    auto* projector = shadow->gameObject().GetComponent<FakeProjector>();
    // Checked together, as a projector that has switched itself off would leave an unprojected
    // mesh to be measured.
    ASSERT_TRUE(projector && projector->enabled() && projector->mesh());
    for (const Vector3& v : projector->mesh()->vertices()) {
        // The upright gap times cos 20° is the distance at right angles to the slope: 0.05 m
        // upright is about 0.047 m.
        const Vector3 w = shadow->TransformPoint(v);
        // On the slope, a few centimetres up from it.
        const float above = (w.y - RampHeight(w.z)) * std::cos(kSlopeDegrees * 3.14159265f / 180);
        EXPECT_GT(above, 0.0f);
        EXPECT_LT(above, 0.1f);
    }
}
