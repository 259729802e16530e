/*
 * Checks which contact callbacks the physics world raises, on which objects, how often and with
 * what data. Most scenes pair a static box with a moving body and attach ContactLog components,
 * whose entries are counted after the world has run for a while. Later tests destroy or deactivate
 * objects from inside the callbacks, where the order in which components are added decides who
 * hears what. Exits caused by switching off or destroying a collider are expected within that
 * call, not at the next step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {
// GoogleTest builds a new fixture for each test, so each one starts with its own world.
struct Contacts : ::testing::Test {
    engine::testing::TestWorld world;
};

// A 2 m trigger cube at the origin with a log, and a gravity-free body crossing it along x at 5 m/s.
struct Crossing {
    // Plain pointers to scene components, usable only while the object they belong to exists.
    ContactLog* triggerLog;
    ContactLog* bodyLog;
    Rigidbody* body;
    BoxCollider* trigger;
};
// The body starts 5 m before the gate's centre and would reach it after one second. The gate's log
// is added here, ahead of any component a test adds to the gate later.
Crossing MakeCrossing() {
    auto& trigger = Box("Gate", {0, 0, 0}, {2, 2, 2});
    trigger.SetIsTrigger(true);
    auto& triggerLog = trigger.gameObject().AddComponent<ContactLog>();
    auto& body = BoxBody("Runner", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
    body.gameObject().SetTag("Player");
    body.SetUseGravity(false);
    body.SetVelocity({5, 0, 0});
    auto& bodyLog = body.gameObject().AddComponent<ContactLog>();
    return {&triggerLog, &bodyLog, &body, &trigger};
}
}  // namespace

TEST_F(Contacts, ATriggerIsEnteredAndLeftByAMovingBody) {
    Crossing c = MakeCrossing();
    // After 0.6 s the body's centre is at x = -2, still short of the gate's face at x = -1.
    world.RunFor(0.6f);  // not there yet
    EXPECT_TRUE(c.triggerLog->entries.empty());
    world.RunFor(1.4f);  // through and out
    for (ContactLog* log : {c.triggerLog, c.bodyLog}) {
        EXPECT_EQ(log->Count("TriggerEnter"), 1);
        EXPECT_EQ(log->Count("TriggerExit"), 1);
        EXPECT_GE(log->Count("TriggerStay"), 10);  // about 0.45 s inside, a stay every step
        EXPECT_EQ(log->Count("CollisionEnter"), 0);
    }
    EXPECT_EQ(c.triggerLog->First("TriggerEnter")->other, "Runner");
    EXPECT_EQ(c.triggerLog->First("TriggerEnter")->tag, "Player");
    EXPECT_EQ(c.bodyLog->First("TriggerEnter")->other, "Gate");
    EXPECT_NEAR(c.body->velocity().x, 5.0f, 1e-4f);  // a trigger pushes nothing
    EXPECT_GT(c.body->transform().position().x, 4.0f);
}

// One way for a collider to vanish while inside a trigger, with the way to undo it. An empty
// comeBack ends the test after the exit checks.
struct LeaveCase {
    const char* name;
    std::function<void(Rigidbody&)> leave;
    std::function<void(Rigidbody&)> comeBack;  // none for a destroyed body
};

class LeavingInside : public ::testing::TestWithParam<LeaveCase> {
protected:
    engine::testing::TestWorld world;
};

TEST_P(LeavingInside, AColliderThatLeavesInsideATriggerRaisesTheExit) {
    const LeaveCase& lc = GetParam();
    Crossing c = MakeCrossing();
    c.body->SetVelocity({});
    // Placed at rest in the middle of the gate, the body cannot drift out, so only the leave
    // action can cause an exit.
    c.body->transform().SetPosition({0, 0, 0});
    world.RunFor(0.1f);
    ASSERT_EQ(c.triggerLog->Count("TriggerEnter"), 1);
    lc.leave(*c.body);
    // No step runs between leaving and this check. The counts after the next steps show that the
    // exit is not raised a second time.
    EXPECT_EQ(c.triggerLog->Count("TriggerExit", "Runner"), 1) << "at once";
    world.RunFor(0.2f);
    EXPECT_EQ(c.triggerLog->Count("TriggerExit"), 1);
    EXPECT_EQ(c.triggerLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(PhysicsWorld::Of(world.scene()).contactPairCount(), 0);
    if (!lc.comeBack) return;
    int stays = c.triggerLog->Count("TriggerStay");
    world.RunFor(0.1f);
    EXPECT_EQ(c.triggerLog->Count("TriggerStay"), stays) << "no stays while away";
    lc.comeBack(*c.body);
    world.RunFor(0.1f);
    // Coming back counts as a new entry, so the total goes from 1 to 2.
    EXPECT_EQ(c.triggerLog->Count("TriggerEnter"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    , LeavingInside,
    ::testing::Values(
        LeaveCase{"deactivated", [](Rigidbody& b) { b.gameObject().SetActive(false); },
                  [](Rigidbody& b) { b.gameObject().SetActive(true); }},
        LeaveCase{"collider disabled", [](Rigidbody& b) { b.GetComponent<BoxCollider>()->SetEnabled(false); },
                  [](Rigidbody& b) { b.GetComponent<BoxCollider>()->SetEnabled(true); }},
        LeaveCase{"destroyed", [](Rigidbody& b) { DestroyImmediate(&b.gameObject()); }, nullptr}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "collider
        // disabled" becomes "collider_disabled".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(Contacts, ADisabledColliderOnAnActiveObjectStillHearsItsOwnExit) {
    Crossing c = MakeCrossing();
    c.body->SetVelocity({});
    c.body->transform().SetPosition({0, 0, 0});
    world.RunFor(0.1f);
    // Only the collider is switched off; the log on the same object stays active and can receive
    // the exit.
    c.body->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(c.bodyLog->Count("TriggerExit", "Gate"), 1);
}

TEST_F(Contacts, ACollisionTellsTheOtherObjectItsTagAndTheImpactSpeed) {
    auto& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    ground.gameObject().SetTag("Ground");
    auto& groundLog = ground.gameObject().AddComponent<ContactLog>();
    auto& body = BoxBody("Crate", {0, 5.5f, 0});
    body.gameObject().SetTag("Player");
    auto& bodyLog = body.gameObject().AddComponent<ContactLog>();
    ASSERT_TRUE(world.RunUntil([&] { return bodyLog.Count("CollisionEnter") > 0; }, 3));
    // From v = sqrt(2 g h): sqrt(2 * 9.81 * 5) is about 9.9 m/s.
    float impact = std::sqrt(2 * 9.81f * 5.0f);  // fell 5 m
    const auto* hit = bodyLog.First("CollisionEnter");
    EXPECT_EQ(hit->other, "Ground");
    EXPECT_EQ(hit->tag, "Ground");
    EXPECT_GT(hit->contacts, 0);
    EXPECT_TRUE(Near(hit->normal, Vector3::up(), 0.01f));
    // Relative velocity is the other object's velocity minus the receiver's own. For the crate
    // that is 0 - (-9.9) = +9.9 upwards; the ground sees -9.9, and its normal is reversed too.
    EXPECT_TRUE(Near(hit->relativeVelocity, {0, impact, 0}, 0.4f));
    const auto* felt = groundLog.First("CollisionEnter");
    ASSERT_NE(felt, nullptr);
    EXPECT_EQ(felt->other, "Crate");
    EXPECT_EQ(felt->tag, "Player");
    EXPECT_TRUE(Near(felt->relativeVelocity, {0, -impact, 0}, 0.4f));
    EXPECT_TRUE(Near(felt->normal, Vector3::down(), 0.01f));

    world.RunFor(0.5f);
    EXPECT_GT(bodyLog.Count("CollisionStay"), 10);
    // A resting contact goes on as stays and does not enter again.
    EXPECT_EQ(bodyLog.Count("CollisionEnter"), 1);
    body.transform().SetPosition({0, 10, 0});  // lifted away
    world.RunFor(0.1f);
    EXPECT_EQ(bodyLog.Count("CollisionExit", "Ground"), 1);
    EXPECT_EQ(groundLog.Count("CollisionExit", "Crate"), 1);
}

TEST_F(Contacts, ContactsOfChildCollidersReachTheBodysObjectToo) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& car = MakeObject("Car", {0, 2, 0});
    car.AddComponent<Rigidbody>();
    auto& carLog = car.AddComponent<ContactLog>();
    auto& wheel = car.CreateChild("Wheel");
    wheel.AddComponent<SphereCollider>();
    auto& wheelLog = wheel.AddComponent<ContactLog>();
    auto& sensor = car.CreateChild("Sensor");
    sensor.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& gate = Box("Gate", {0, 0.5f, 0}, {4, 1, 4});
    gate.SetIsTrigger(true);
    world.RunFor(1.5f);
    // Of the two child colliders only the wheel is solid, so the body's object hears one collision
    // with the ground.
    EXPECT_EQ(carLog.Count("CollisionEnter", "Ground"), 1);
    EXPECT_EQ(wheelLog.Count("CollisionEnter", "Ground"), 1);
    // The wheel and the sensor each enter the gate; the wheel's object hears only its own.
    EXPECT_EQ(carLog.Count("TriggerEnter", "Gate"), 2);
    EXPECT_EQ(wheelLog.Count("TriggerEnter", "Gate"), 1);
    EXPECT_EQ(carLog.Count("TriggerEnter", "Sensor"), 0) << "a body does not touch itself";
    EXPECT_EQ(carLog.Count("TriggerEnter", "Wheel"), 0);
}

TEST_F(Contacts, IgnoredLayersPassThroughEachOtherWithoutCallbacks) {
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, because the setting holds for the pair in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    auto& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, 9);
    auto& groundLog = ground.gameObject().AddComponent<ContactLog>();
    auto& ghost = BoxBody("Ghost", {0, 2, 0}, Vector3::one(), 8);
    auto& solid = BoxBody("Solid", {3, 2, 0}, Vector3::one(), 0);
    world.RunFor(1.5f);
    // Free fall for 1.5 s covers about 11 m, so the ghost is far below the ground, while the solid
    // box rests half its height above y = 0.
    EXPECT_LT(ghost.transform().position().y, -3.0f);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(groundLog.Count("CollisionEnter", "Ghost"), 0);
    EXPECT_EQ(groundLog.Count("CollisionEnter", "Solid"), 1);

    // Turned back on, the layers meet again.
    Physics::IgnoreLayerCollision(8, 9, false);
    ghost.transform().SetPosition({0, 2, 0});
    // Without this the ghost would start its second fall with the speed gained in the first.
    ghost.SetVelocity({});
    world.RunFor(1.5f);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(groundLog.Count("CollisionEnter", "Ghost"), 1);
}

TEST_F(Contacts, ALayerChangeAtRunTimeFollowsTheMatrix) {
    Physics::IgnoreLayerCollision(8, 0);
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& body = BoxBody("Crate", {0, 0.6f, 0});
    // The crate first comes to rest on the ground in its original layer, so the later fall can
    // only come from the layer change.
    ASSERT_TRUE(world.RunUntil([&] { return body.IsSleeping(); }, 10));
    body.gameObject().SetLayer(8);
    // A sleeping body is not simulated, so the test wakes it for the new layer to show.
    body.WakeUp();
    world.RunFor(1.0f);
    EXPECT_LT(body.transform().position().y, -1.0f);
}

TEST_F(Contacts, StaticAndKinematicCollidersOnlyMeetThroughTriggers) {
    auto& wall = Box("Wall", {0, 0, 0}, {1, 4, 4});
    auto& wallLog = wall.gameObject().AddComponent<ContactLog>();
    auto& zone = Box("Zone", {0, 0, 8}, {1, 4, 4});
    zone.SetIsTrigger(true);
    auto& zoneLog = zone.gameObject().AddComponent<ContactLog>();
    auto& mover = BoxBody("Mover", {-3, 0, 0});
    mover.SetIsKinematic(true);
    // Fifty moves of 0.12 m make 6 m, from x = -3 to x = 3, straight through the wall around x =
    // 0.
    for (int i = 0; i < 50; ++i) {
        mover.transform().Translate({0.12f, 0, 0}, true);
        world.Step(0.02f);
    }
    EXPECT_NEAR(mover.transform().position().x, 3.0f, 1e-3f) << "nothing stops a kinematic body";
    EXPECT_TRUE(wallLog.entries.empty());
    mover.transform().SetPosition({0, 0, 8});
    world.Step(0.02f);
    EXPECT_EQ(zoneLog.Count("TriggerEnter", "Mover"), 1);
}

namespace {
// Deactivates whatever enters it.
struct Trap : Component {
    void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
};
// Throws on every contact.
struct Faulty : Component {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("faulty handler"); }
};
}  // namespace

TEST_F(Contacts, CallbacksMayDeactivateTheOtherObjectAndAFailingOneIsLogged) {
    LogCapture logs;
    Crossing c = MakeCrossing();
    // The gate's components now run in the order log, Faulty, Trap. The exception has to be caught
    // for each handler separately, or Trap would not get to deactivate the runner.
    c.trigger->gameObject().AddComponent<Faulty>();
    c.trigger->gameObject().AddComponent<Trap>();
    world.RunFor(2.0f);
    EXPECT_FALSE(c.body->gameObject().activeSelf());
    EXPECT_EQ(c.triggerLog->Count("TriggerEnter"), 1);
    // Trap deactivates the runner during the enter callbacks, and the exit still arrives exactly
    // once.
    EXPECT_EQ(c.triggerLog->Count("TriggerExit"), 1);
    // Once inactive, the body hears nothing more.
    EXPECT_EQ(c.bodyLog->Count("TriggerExit"), c.bodyLog->Count("TriggerEnter"));
    EXPECT_TRUE(logs.Contains(LogLevel::Exception, "faulty handler"));
}

namespace {
// Destroys at once whatever it touches, or itself.
struct Wrecker : Component {
    // Chooses the victim: true destroys this component's own object in the middle of its callback,
    // false the object that touched it.
    bool self = false;
    void OnCollisionEnter(const engine::Collision& c) override {
        DestroyImmediate(self ? &gameObject() : &c.collider->gameObject());
    }
};
}  // namespace

TEST_F(Contacts, ACallbackMayDestroyEitherObjectOnTheSpot) {
    // Both rounds share one world, so the ground is destroyed at the end of each to leave nothing
    // for the next.
    for (bool crateWrecksItself : {false, true}) {
        auto& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        // Added before any Wrecker, so this log hears the enter before the destruction starts and
        // then the single exit that follows.
        auto& groundLog = ground.gameObject().AddComponent<ContactLog>();
        auto& crate = BoxBody("Crate", {0, 1, 0});
        if (crateWrecksItself)
            crate.gameObject().AddComponent<Wrecker>().self = true;
        else
            ground.gameObject().AddComponent<Wrecker>();  // wrecks the crate
        // Components after the wrecker must not hear of what it destroyed.
        crate.gameObject().AddComponent<ContactLog>();
        ground.gameObject().AddComponent<ContactLog>();
        world.RunFor(1.0f);
        EXPECT_EQ(GameObject::Find("Crate"), nullptr);
        EXPECT_EQ(groundLog.Count("CollisionEnter", "Crate"), 1);
        EXPECT_EQ(groundLog.Count("CollisionExit", "Crate"), 1);
        EXPECT_EQ(PhysicsWorld::Of(world.scene()).contactPairCount(), 0);
        DestroyImmediate(&ground.gameObject());
    }
}

namespace {
// Takes the touching collider off its body and destroys the body's object, leaving the collider.
struct BodySnatcher : Component {
    void OnCollisionEnter(const engine::Collision& c) override {
        GameObject& body = c.rigidbody->gameObject();
        // The collider must leave its parent first, because destroying the body's object takes its
        // children with it.
        c.collider->transform().SetParent(nullptr);
        DestroyImmediate(&body);
    }
};
}  // namespace

TEST_F(Contacts, ABodyDestroyedBeforeItsContactIsDeliveredIsNotReported) {
    auto& wall = Box("Wall", {0, 0, 0}, {1, 4, 4});
    wall.gameObject().AddComponent<BodySnatcher>();
    // Added after the BodySnatcher, so its turn comes when the body is already gone.
    auto& wallLog = wall.gameObject().AddComponent<ContactLog>();
    auto& car = MakeObject("Car", {-3, 0, 0});
    auto& body = car.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({5, 0, 0});
    auto& bumper = car.CreateChild("Bumper");
    bumper.AddComponent<BoxCollider>();
    auto& bumperLog = bumper.AddComponent<ContactLog>();
    // A Ref turns false once its object is destroyed, which lets the test ask about the car
    // without touching a dangling reference.
    Ref<GameObject> carRef(car), bumperRef(bumper);
    world.RunFor(1.0f);
    EXPECT_FALSE(carRef);
    // Stops the test on failure, since the last check reads a log that lives on the bumper.
    ASSERT_TRUE(bumperRef);
    // The contact named a body that is gone: the rest of its delivery is dropped on both sides.
    EXPECT_EQ(wallLog.Count("CollisionEnter"), 0);
    EXPECT_EQ(bumperLog.Count("CollisionEnter"), 0);
}
