// Cost of driving: 12 cars under scripted input on a map-sized ground mesh (2 km square, 130,000
// triangles of rolling hills), one fixed step per frame. The frame is the game's per-step cost; the
// physics hook alone is Bullet's step (sync, simulation, write-back, contacts), timed by frame-loop
// hooks on either side of it. Goal: the frame at most twice Bullet's step, and under 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../tests/engine/vehicle/TestCar.h"
#include "engine/core/Engine.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"

using namespace engine;
using namespace vehicle_test;

namespace {
constexpr int kCars = 12;
constexpr int kCells = 256;
constexpr float kSize = 2000;

float HillHeight(float x, float z) {
    return 2.0f * std::sin(x / 60.0f) * std::cos(z / 80.0f);
}

void MapGround() {
    auto mesh = std::make_shared<CollisionMesh>();
    const float step = kSize / kCells;
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            float x = -kSize / 2 + i * step, z = -kSize / 2 + j * step;
            mesh->vertices.push_back({x, HillHeight(x, z), z});
        }
    auto index = [](int i, int j) { return j * (kCells + 1) + i; };
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            // Wound so that the faces look up.
            mesh->triangles.insert(mesh->triangles.end(), {index(i, j), index(i, j + 1), index(i + 1, j)});
            mesh->triangles.insert(mesh->triangles.end(),
                                   {index(i + 1, j), index(i, j + 1), index(i + 1, j + 1)});
        }
    SceneManager::GetActiveScene().CreateObject("Map").AddComponent<MeshCollider>().SetSharedMesh(mesh);
}

struct Traffic {
    engine::testing::TestWorld world;
    std::vector<VehicleControllerBase*> cars;
    std::vector<Vector3> starts;

    Traffic() {
        MapGround();
        for (int i = 0; i < kCars; ++i) {
            CarSetup setup;
            setup.name = "Car" + std::to_string(i);
            float x = static_cast<float>(i % 4) * 40 - 60, z = static_cast<float>(i / 4) * 40 - 40;
            setup.position = {x, HillHeight(x, z) + 0.8f, z};
            setup.yaw = static_cast<float>(i) * 30;
            setup.drive = static_cast<VehicleControllerBase::WheelType>(i % 4);
            auto& car = MakeCar(setup);
            car.assists.ABS = i % 2 == 0;
            car.assists.TCS = i % 3 == 0;
            car.assists.ESP = i % 4 == 0;
            cars.push_back(&car);
            starts.push_back(setup.position);
        }
        world.RunFor(1, kStep);
    }

    // Each car weaves with its own rhythm, lifting off and braking now and then; one that wanders
    // off towards the map's edge is put back where it started.
    void Drive() {
        float t = Time::time();
        for (size_t i = 0; i < cars.size(); ++i) {
            Transform& at = cars[i]->transform();
            if (at.position().magnitude() > 700) at.SetPosition(starts[i]);
            float phase = t * 0.4f + static_cast<float>(i);
            float throttle = std::sin(phase * 0.7f) > -0.6f ? 0.8f : 0.0f;
            float brake = throttle == 0 ? 0.6f : 0.0f;
            cars[i]->ApplyPlayerInputs({throttle, brake, std::sin(phase)});
        }
    }
};

void BM_VehiclesFixedStep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point physicsStart;
    double physics = 0;
    Traffic traffic;
    Runtime& runtime = Runtime::Current();
    runtime.AddStepBefore(LoopPhase::FixedStep, "physics", "bench.physics.start",
                          [&] { physicsStart = Clock::now(); });
    runtime.AddStep(LoopPhase::FixedStep, "bench.physics.stop",
                    [&] { physics = std::chrono::duration<double>(Clock::now() - physicsStart).count(); });
    double frames = 0, bullet = 0, vehicles = 0;
    for (auto _ : state) {
        traffic.Drive();
        Clock::time_point start = Clock::now();
        Loop::RunFrame(kStep);  // exactly one fixed step
        double frame = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(frame);
        frames += frame;
        bullet += physics;
        vehicles += std::chrono::duration<double>(physicsStart - start).count();
    }
    runtime.RemoveStep("bench.physics.start");
    runtime.RemoveStep("bench.physics.stop");
    double n = static_cast<double>(state.iterations());
    state.counters["game_us"] = frames / n * 1e6;
    state.counters["bullet_us"] = bullet / n * 1e6;
    // The fixed updates before the physics step: the vehicles' own step.
    state.counters["fixed_updates_us"] = vehicles / n * 1e6;
    state.counters["ratio"] = bullet > 0 ? frames / bullet : 0;
    float fastest = 0;
    for (auto* car : traffic.cars) fastest = std::max(fastest, car->speed);
    state.counters["fastest_kmh"] = fastest;
}
BENCHMARK(BM_VehiclesFixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
