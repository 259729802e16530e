/*
 * Checks that physics state follows the life of scenes and objects: a scene's colliders and bodies
 * live in its own PhysicsWorld, while the static Physics queries look through all the worlds. The
 * fixture registers two small scenes as builder functions, and the tests load, unload or mix them,
 * run some simulated time and then compare world counts, contact logs and ray hits. The later
 * tests build in the fixture's own scene and watch how static colliders follow transform changes
 * at each SyncTransforms. One test drives Bullet's own world directly with a vehicle.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {
// Counts the exits heard by objects of any scene.
struct ExitCounter : Component {
    // Shared by all instances, so the count can still be read once the unloaded scene's components
    // are gone. A test has to zero it first, since it carries over between tests.
    static inline int exits = 0;
    void OnCollisionExit(const Collision&) override { ++exits; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

// The scenes are registered in SetUp, but nothing is built until a test loads one by name.
struct Worlds : ::testing::Test {
    engine::testing::TestWorld world;
    void SetUp() override {
        SceneManager::Register("Track", 1, [](Scene& s) {
            auto& ground = s.CreateObject("Ground");
            // One metre thick and centred at -0.5, so its top lies at y = 0.
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
            for (int i = 0; i < 3; ++i) {
                auto& crate = s.CreateObject("Crate" + std::to_string(i));
                // Crate i stands at x = 2i with its bottom i metres above the ground: Crate0
                // starts in touch, Crate2 at (4, 2.5, 0) has two metres to fall. The spacing of 2
                // keeps the unit boxes from landing on each other.
                crate.transform().SetPosition({i * 2.0f, 0.5f + i, 0});
                crate.AddComponent<BoxCollider>();
                crate.AddComponent<Rigidbody>();
                crate.AddComponent<ContactLog>();
                crate.AddComponent<ExitCounter>();
            }
            auto& zone = s.CreateObject("Zone");
            zone.AddComponent<BoxCollider>().SetIsTrigger(true);
            // Reaches from -5 to 5 in x and z, so it encloses the resting crates and lies in the
            // way of rays cast at them.
            zone.GetComponent<BoxCollider>()->SetSize({10, 4, 10});
        });
        SceneManager::Register("Props", 2, [](Scene& s) {
            auto& post = s.CreateObject("Post");
            post.transform().SetPosition({0, 0, 5});
            post.AddComponent<BoxCollider>();
        });
    }
};
}  // namespace

TEST_F(Worlds, EachLoadedSceneHasItsWorldAndRaycastsSeeThemAll) {
    world.LoadScene("Track");
    // Additive, so Track and its world stay loaded beside Props.
    SceneManager::LoadScene("Props", LoadSceneMode::Additive);
    world.Step();
    Scene* track = SceneManager::GetSceneByName("Track");
    Scene* props = SceneManager::GetSceneByName("Props");
    ASSERT_TRUE(track && props);
    ASSERT_NE(PhysicsWorld::Find(*track), nullptr);
    ASSERT_NE(PhysicsWorld::Find(*props), nullptr);
    EXPECT_NE(PhysicsWorld::Find(*track), PhysicsWorld::Find(*props));
    // Ground, three crates and the zone make five colliders; the crates alone have bodies.
    EXPECT_EQ(PhysicsWorld::Find(*track)->colliderCount(), 5);
    EXPECT_EQ(PhysicsWorld::Find(*track)->bodyCount(), 3);
    RaycastHit hit;
    // Triggers are ignored because the zone's face at z = -5 would be met before Crate0's at -0.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, -20}, Vector3::forward(), hit, Physics::Infinity,
                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "Crate0");
    // From the other side Post's face at z = 5.5 comes before the zone's at 5, so the nearest hit
    // has to be chosen across two worlds.
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, Vector3::back(), hit));
    EXPECT_EQ(hit.collider->name(), "Post");
}

TEST_F(Worlds, UnloadingASceneTakesItsBodiesAndItsWorldAway) {
    world.LoadScene("Track");
    SceneManager::LoadScene("Props", LoadSceneMode::Additive);
    world.RunFor(1.0f);
    Scene* track = SceneManager::GetSceneByName("Track");
    // Without live contacts at this point, the zero exits expected below would prove nothing.
    ASSERT_GT(PhysicsWorld::Find(*track)->contactPairCount(), 0);
    int worlds = static_cast<int>(PhysicsWorld::All().size());
    ExitCounter::exits = 0;
    SceneManager::UnloadSceneAsync(*track);
    // The unload is asynchronous, so some frames have to pass before its effects are checked.
    world.RunFor(0.5f);
    EXPECT_EQ(ExitCounter::exits, 0) << "a scene going away hears no exits";
    EXPECT_EQ(static_cast<int>(PhysicsWorld::All().size()), worlds - 1);
    // With Track gone nothing lies under the origin, while Post, from z = 4.5 to 5.5, is still
    // under the second ray.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20));
    EXPECT_TRUE(Physics::Raycast({0, 10, 5}, Vector3::down(), 20));
    world.LoadScene("Track");  // and back, from scratch
    world.RunFor(1.0f);
    EXPECT_TRUE(Near(GameObject::Find("Crate0")->transform().position(), {0, 0.5f, 0}, 0.05f));
}

TEST_F(Worlds, DestroyingABodyInContactEndsItsContactsForTheOthers) {
    world.LoadScene("Track");
    // Long enough for all three crates to land, so each touches the ground before the log is
    // added.
    world.RunFor(1.5f);
    auto* ground = GameObject::Find("Ground");
    auto& groundLog = ground->AddComponent<ContactLog>();
    auto* crate = GameObject::Find("Crate1");
    // Two ways to end a body: Crate1 goes as a whole object, while Crate2 loses its Rigidbody and
    // keeps its collider. The ground must hear one exit for each, and one body of three remains.
    Destroy(crate);
    Destroy(GameObject::Find("Crate2")->GetComponent<Rigidbody>());
    world.RunFor(0.5f);
    EXPECT_EQ(GameObject::Find("Crate1"), nullptr);
    EXPECT_EQ(groundLog.Count("CollisionExit", "Crate1"), 1);
    EXPECT_EQ(groundLog.Count("CollisionExit", "Crate2"), 1) << "its collider is static now";
    EXPECT_EQ(PhysicsWorld::Find(world.scene())->bodyCount(), 1);
    EXPECT_TRUE(Physics::Raycast({4, 10, 0}, Vector3::down(), 20)) << "the body's collider stays";
}

TEST_F(Worlds, AnObjectKeptAcrossScenesMovesToThePersistentWorld) {
    world.LoadScene("Track");
    auto& keeper = MakeObject("Keeper", {0, 0, -5});
    keeper.AddComponent<BoxCollider>();
    // Lets the collider join Track's world first, so that keeping the object has to move it
    // between worlds.
    world.Step();
    DontDestroyOnLoad(keeper);
    world.LoadScene("Props");  // Track goes
    world.RunFor(0.1f);
    PhysicsWorld* persistent = PhysicsWorld::Find(SceneManager::DontDestroyOnLoadScene());
    ASSERT_NE(persistent, nullptr);
    // The keeper alone: the rest of Track went with its scene, and Post belongs to the world of
    // Props.
    EXPECT_EQ(persistent->colliderCount(), 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -20}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->name(), "Keeper");
}

TEST_F(Worlds, TheBulletWorldCarriesARaycastVehicle) {
    world.LoadScene("Track");
    auto& car = MakeObject("Car", {0, 1, -8});  // clear of the zone: the stock ray caster stops at triggers
    car.AddComponent<BoxCollider>().SetSize({2, 0.5f, 4});
    auto& body = car.AddComponent<Rigidbody>();
    body.SetMass(1200);
    btDiscreteDynamicsWorld& dynamics = PhysicsWorld::Of(world.scene()).dynamicsWorld();
    btDefaultVehicleRaycaster raycaster(&dynamics);
    btRaycastVehicle::btVehicleTuning tuning;
    btRaycastVehicle vehicle(tuning, &body.body(), &raycaster);
    // Axis indices for right, up and forward: x, y and z.
    vehicle.setCoordinateSystem(0, 1, 2);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.5f, 1.5f})
            vehicle.addWheel(btVector3(x, 0, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.5f, 0.35f,
                             tuning, z > 0);
    // A chassis at rest would otherwise be put to sleep by Bullet.
    body.body().setActivationState(DISABLE_DEACTIVATION);
    dynamics.addAction(&vehicle);
    world.RunFor(2.0f);
    // The world holds a plain pointer to the vehicle, a local variable, so the action must be
    // removed before the test returns.
    dynamics.removeAction(&vehicle);
    EXPECT_TRUE(vehicle.getWheelInfo(0).m_raycastInfo.m_isInContact);
    float y = car.transform().position().y;
    // The chassis is 0.5 high and would lie at y = 0.25 on its belly. Suspension length 0.5 plus
    // wheel radius 0.35 puts the wheels' reach at 0.85, so a height between 0.3 and 1 means the
    // wheels carry it.
    EXPECT_GT(y, 0.3f) << "held up on its wheels";
    EXPECT_LT(y, 1.0f);
}

namespace {
// The name of the collider a ray cast forward from `from` meets within 10 m, or "" for none.
std::string HitAhead(Vector3 from) {
    RaycastHit hit;
    return Physics::Raycast(from, Vector3::forward(), hit, 10) ? hit.collider->name() : std::string();
}
}  // namespace

TEST_F(Worlds, AStaticColliderThatStaysPutIsSkippedAndOneThatMovesIsFollowed) {
    Scene& scene = world.scene();
    auto& sign = scene.CreateObject("Sign");
    auto& board = sign.CreateChild("Board");
    board.transform().SetLocalPosition({0, 1, 0});
    board.AddComponent<BoxCollider>();
    Physics::SyncTransforms();
    EXPECT_EQ(HitAhead({0, 1, -5}), "Board");
    Physics::SyncTransforms();  // nothing moved
    EXPECT_EQ(HitAhead({0, 1, -5}), "Board");
    sign.transform().SetPosition({30, 0, 0});  // the parent moves the collider with it
    Physics::SyncTransforms();
    EXPECT_EQ(HitAhead({0, 1, -5}), "");
    EXPECT_EQ(HitAhead({30, 1, -5}), "Board");
    // A unit box scaled by 8 in z reaches 4 m to each side, so its near face moves from z = -0.5
    // to -4, still ahead of the ray's start at -5.
    board.transform().SetLocalScale({1, 1, 8});  // grows ahead of the ray's start
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({30, 1, -5}, Vector3::forward(), hit, 10));
    EXPECT_NEAR(hit.point.z, -4.0f, 1e-3f);
    board.SetLayer(2);  // the ignore-raycast layer: rays pass
    Physics::SyncTransforms();
    EXPECT_EQ(HitAhead({30, 1, -5}), "");
}

TEST_F(Worlds, AStaticColliderFollowsTheAncestorsItHasNowAndForgetsTheOnesItLeft) {
    Scene& scene = world.scene();
    auto& oldParent = scene.CreateObject("OldParent");
    auto& grandparent = scene.CreateObject("Grandparent");
    auto& newParent = grandparent.CreateChild("NewParent");
    auto& board = oldParent.CreateChild("Board");
    board.AddComponent<BoxCollider>();
    Physics::SyncTransforms();
    ASSERT_EQ(HitAhead({0, 0, -5}), "Board");

    // Passing false keeps the local pose. Both parents stand at the origin here, so the board does
    // not move yet.
    board.transform().SetParent(&newParent.transform(), false);
    Physics::SyncTransforms();
    // Moving both tells old from new: a board still tied to OldParent would turn up at x = 50, one
    // that follows its grandparent at x = 20.
    oldParent.transform().SetPosition({50, 0, 0});  // no longer its parent
    grandparent.transform().SetPosition({20, 0, 0});
    Physics::SyncTransforms();
    EXPECT_EQ(HitAhead({0, 0, -5}), "");
    EXPECT_EQ(HitAhead({50, 0, -5}), "");
    EXPECT_EQ(HitAhead({20, 0, -5}), "Board");

    // The parent moved away and then the branch moved whole under another object.
    newParent.transform().SetLocalPosition({0, 10, 0});
    // The local (0, 10, 0) is kept under OldParent at x = 50, so the board lands at (50, 10, 0),
    // and moving the former grandparent to -40 must not affect it.
    newParent.transform().SetParent(&oldParent.transform(), false);
    grandparent.transform().SetPosition({-40, 0, 0});
    Physics::SyncTransforms();
    EXPECT_EQ(HitAhead({50, 10, -5}), "Board");

    // A changed object destroyed before the next sync is forgotten with its collider.
    oldParent.transform().SetPosition({0, 0, 0});
    // The board goes with its ancestor while the move to the origin is still unsynced; had the
    // move been applied to a surviving collider, the ray at y = 10 would hit it.
    DestroyImmediate(&oldParent);
    Physics::SyncTransforms();
    EXPECT_EQ(HitAhead({0, 10, -5}), "");
    EXPECT_EQ(PhysicsWorld::Find(scene)->colliderCount(), 0);
}
