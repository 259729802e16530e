// Cost of the physics of a busy map: 12 cars of 5 colliders each driving among 10,000 static
// colliders, one fixed step at a time, and of 1,000 raycasts cast one by one or as a batch.
//
// BM_PhysicsStepAgainstBareBullet: the engine's fixed step side by side with a bare Bullet world
// holding the same bodies, driven the same way. Counters: the medians of both in microseconds and
// their ratio "ratio" (goal: at most 1.3; the statics cost nothing while they stay put).
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Jobs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RaycastCommand.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {
constexpr int kCars = 12;
constexpr int kStatics = 10000;

struct Map {
    engine::testing::TestWorld world;
    std::vector<Rigidbody*> cars;

    Map() {
        Scene& scene = world.scene();
        auto& ground = scene.CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({1000, 1, 1000});
        // Street furniture on a grid, leaving an open square of 100 m around the middle for the cars.
        int placed = 0;
        for (int i = 0; placed < kStatics; ++i) {
            float x = static_cast<float>(i % 120 - 60) * 6;
            float z = static_cast<float>(i / 120 - 60) * 6;
            if (std::abs(x) < 100 && std::abs(z) < 100) continue;
            auto& prop = scene.CreateObject("Prop" + std::to_string(placed));
            prop.transform().SetPosition({x, 1, z});
            if (placed % 4 == 0)
                prop.AddComponent<SphereCollider>();
            else if (placed % 4 == 1)
                prop.AddComponent<CapsuleCollider>();
            else
                prop.AddComponent<BoxCollider>().SetSize({1, 2, 1});
            if (placed % 50 == 0) prop.GetComponent<Collider>()->SetIsTrigger(true);
            ++placed;
        }
        for (int i = 0; i < kCars; ++i) cars.push_back(&MakeCar(scene, i));
        PlaceCars();
        world.RunFor(0.5f, 0.02f);
    }

    Rigidbody& MakeCar(Scene& scene, int i) {
        auto& car = scene.CreateObject("Car" + std::to_string(i));
        auto& body = car.AddComponent<Rigidbody>();
        body.SetMass(1200);
        auto part = [&](const char* name, Vector3 at, Vector3 size) {
            auto& p = car.CreateChild(name);
            p.transform().SetLocalPosition(at);
            p.AddComponent<BoxCollider>().SetSize(size);
        };
        part("Chassis", {0, 0.4f, 0}, {1.8f, 0.5f, 4.2f});
        part("Cabin", {0, 0.95f, -0.3f}, {1.6f, 0.6f, 2.2f});
        part("FrontBumper", {0, 0.35f, 2.2f}, {1.8f, 0.3f, 0.2f});
        part("RearBumper", {0, 0.35f, -2.2f}, {1.8f, 0.3f, 0.2f});
        auto& sensor = car.CreateChild("Sensor");
        sensor.transform().SetLocalPosition({0, 0.5f, 3});
        auto& trigger = sensor.AddComponent<SphereCollider>();
        trigger.SetIsTrigger(true);
        trigger.SetRadius(1);
        return body;
    }

    void PlaceCars() {
        for (int i = 0; i < kCars; ++i) {
            float angle = static_cast<float>(i) / kCars * 6.2831853f;
            cars[static_cast<size_t>(i)]->transform().SetPosition(
                {std::cos(angle) * 40, 0.2f, std::sin(angle) * 40});
        }
    }

    // Keeps every car driving round the square at 15 m/s.
    void Drive() {
        for (Rigidbody* car : cars) {
            Vector3 p = car->position();
            Vector3 tangent = Vector3{-p.z, 0, p.x}.normalized();
            Vector3 v = car->velocity();
            car->SetVelocity({tangent.x * 15, v.y, tangent.z * 15});
        }
    }
};

std::vector<RaycastCommand> Rays(int count) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> place(-300, 300), spread(-1, 1);
    std::vector<RaycastCommand> rays;
    for (int i = 0; i < count; ++i) {
        RaycastCommand c;
        if (i % 2 == 0) {  // straight down, as the ground projector casts
            c.from = {place(rng), 5, place(rng)};
            c.direction = Vector3::down();
            c.distance = 10;
        } else {  // across the street, as the parking sensors cast
            c.from = {place(rng), 0.5f, place(rng)};
            c.direction = Vector3{spread(rng), 0, spread(rng)};
            c.distance = 30;
        }
        rays.push_back(c);
    }
    return rays;
}

// The physics of one fixed step alone (sync, simulation, write-back and contact callbacks): the
// step the frame loop runs after FixedUpdate, timed on its own.
void BM_PhysicsFixedStep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Map map;
    for (auto _ : state) {
        map.Drive();
        const auto start = Clock::now();
        Physics::FixedStep();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["colliders"] = static_cast<double>(kStatics + 1 + kCars * 5);
    state.counters["bodies"] = kCars;
}
BENCHMARK(BM_PhysicsFixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same map in a bare Bullet world: the ground, the statics (one in fifty a trigger that makes
// no contact), and twelve bodies of four boxes each with a sensor sphere that follows them.
struct BareMap {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> cars;
    std::vector<std::unique_ptr<btCollisionObject>> sensors;

    btCollisionShape* Shape(btCollisionShape* shape) {
        shapes.emplace_back(shape);
        return shape;
    }
    // Static rigid bodies, as the engine makes them (the vehicle's wheel rays need rigid bodies).
    void AddStatic(btCollisionShape* shape, btVector3 at, bool trigger) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        auto object = std::make_unique<btRigidBody>(info);
        if (trigger)
            object->setCollisionFlags(object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addRigidBody(object.get());
        statics.push_back(std::move(object));
    }

    BareMap() {
        world.setGravity({0, -9.81f, 0});
        // Static objects keep their bounding boxes: only the moving ones are updated each step.
        world.setForceUpdateAllAabbs(false);
        AddStatic(Shape(new btBoxShape({500, 0.5f, 500})), {0, -0.5f, 0}, false);
        btCollisionShape* sphere = Shape(new btSphereShape(0.5f));
        btCollisionShape* capsule = Shape(new btCapsuleShape(0.5f, 1.0f));
        btCollisionShape* box = Shape(new btBoxShape({0.5f, 1, 0.5f}));
        int placed = 0;
        for (int i = 0; placed < kStatics; ++i) {
            float x = static_cast<float>(i % 120 - 60) * 6;
            float z = static_cast<float>(i / 120 - 60) * 6;
            if (std::abs(x) < 100 && std::abs(z) < 100) continue;
            AddStatic(placed % 4 == 0   ? sphere
                      : placed % 4 == 1 ? capsule
                                        : box,
                      {x, 1, z}, placed % 50 == 0);
            ++placed;
        }
        auto* compound = new btCompoundShape();
        Shape(compound);
        auto part = [&](btVector3 at, btVector3 size) {
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), at),
                                    Shape(new btBoxShape(size / 2)));
        };
        part({0, 0.4f, 0}, {1.8f, 0.5f, 4.2f});
        part({0, 0.95f, -0.3f}, {1.6f, 0.6f, 2.2f});
        part({0, 0.35f, 2.2f}, {1.8f, 0.3f, 0.2f});
        part({0, 0.35f, -2.2f}, {1.8f, 0.3f, 0.2f});
        btCollisionShape* sensorShape = Shape(new btSphereShape(1));
        for (int i = 0; i < kCars; ++i) {
            float angle = static_cast<float>(i) / kCars * 6.2831853f;
            btTransform at(btQuaternion::getIdentity(), {std::cos(angle) * 40, 0.2f, std::sin(angle) * 40});
            btVector3 inertia;
            compound->calculateLocalInertia(1200, inertia);
            motions.push_back(std::make_unique<btDefaultMotionState>(at));
            auto body = std::make_unique<btRigidBody>(1200, motions.back().get(), compound, inertia);
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            cars.push_back(std::move(body));
            auto sensor = std::make_unique<btCollisionObject>();
            sensor->setCollisionShape(sensorShape);
            sensor->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
            world.addCollisionObject(sensor.get());
            sensors.push_back(std::move(sensor));
        }
        for (int i = 0; i < 25; ++i) Step();
    }

    void Step() {
        for (auto& car : cars) {
            btVector3 p = car->getWorldTransform().getOrigin();
            btVector3 tangent = btVector3(-p.z(), 0, p.x()).normalized();
            btVector3 v = car->getLinearVelocity();
            car->setLinearVelocity({tangent.x() * 15, v.y(), tangent.z() * 15});
        }
        world.stepSimulation(0.02f, 0, 0.02f);
        // Poses read back and the sensors moved along, contacts looked at, as a game would.
        for (size_t i = 0; i < cars.size(); ++i) {
            btTransform pose;
            motions[i]->getWorldTransform(pose);
            sensors[i]->setWorldTransform(pose * btTransform(btQuaternion::getIdentity(), {0, 0.5f, 3}));
            world.updateSingleAabb(sensors[i].get());
        }
        int touching = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
            touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0 ? 1 : 0;
        benchmark::DoNotOptimize(touching);
    }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_PhysicsStepAgainstBareBullet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Map map;
    BareMap bare;
    std::vector<double> engineSteps, bareSteps;
    for (auto _ : state) {
        map.Drive();
        auto start = Clock::now();
        Physics::FixedStep();
        engineSteps.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        start = Clock::now();
        bare.Step();
        bareSteps.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["engine_us"] = Median(engineSteps) * 1e6;
    state.counters["bullet_us"] = Median(bareSteps) * 1e6;
    state.counters["ratio"] = Median(engineSteps) / Median(bareSteps);
}
BENCHMARK(BM_PhysicsStepAgainstBareBullet)->Unit(benchmark::kMicrosecond);

// A whole frame with its fixed step, for scale.
void BM_FrameWithOneFixedStep(benchmark::State& state) {
    Map map;
    for (auto _ : state) {
        map.Drive();
        Loop::RunFrame(0.02);
    }
}
BENCHMARK(BM_FrameWithOneFixedStep)->Unit(benchmark::kMicrosecond);

void BM_ThousandRaycasts(benchmark::State& state) {
    Map map;
    auto rays = Rays(1000);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const RaycastCommand& c : rays) {
            RaycastHit hit;
            hits += Physics::Raycast(c.from, c.direction, hit, c.distance) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_ThousandRaycasts)->Unit(benchmark::kMicrosecond);

void BM_ThousandRaycastsBatched(benchmark::State& state) {
    Map map;
    Jobs::SetRunInline(state.range(0) != 0);
    auto rays = Rays(1000);
    std::vector<RaycastHit> hits(rays.size());
    for (auto _ : state) {
        RaycastCommand::ScheduleBatch(rays, hits, 32).Complete();
        benchmark::DoNotOptimize(hits.data());
    }
    Jobs::SetRunInline(false);
}
BENCHMARK(BM_ThousandRaycastsBatched)->Arg(0)->Arg(1)->ArgName("inline")->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
