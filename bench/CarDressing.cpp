// Cost of dressing cars and of their shadows.
//
// BM_StickerBake: one car's bake of eight picture stickers and two text stickers into its 1024 x
// 1024 body texture, as the garage does after every sticker change. Goal: under 50 ms, so the sticker
// editor answers within a few frames.
//
// BM_CarShadows: twelve cars' ground-following shadows (45 rays each, on the job system) over hilly
// ground, one frame each, against the same frame with the projectors switched off (argument 0).
// Goal: under 0.5 ms of the main thread's time ("CPU") a frame for the twelve; the wall time also
// waits for the job system's workers, and so for whatever else the machine runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../tests/game/Car/CarBodyPoints.h"
#include "Car/CarCustomizationApplier.h"
#include "Car/CarDatabase.h"
#include "Car/FakeProjector.h"
#include "Core/SceneDeterminer.h"
#include "engine/core/Engine.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/testing/TestWorld.h"

namespace {
using engine::Vector3;
using StickerList = CarCustomizationApplier::StickerList;

void BM_StickerBake(benchmark::State& state) {
    engine::testing::TestWorld world;
    SceneDeterminer::SetSceneType(SceneType::MainMenu);
    engine::GameObject& car = CarDatabase::Instance()->Instantiate("Golf");
    auto& applier = *car.GetComponent<CarCustomizationApplier>();
    const CarBody body(applier);
    auto stickers = std::make_shared<StickerList>();
    for (int i = 0; i < 8; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const BodyPoint at = body.Side(side, -0.8f + 0.4f * static_cast<float>(i / 2));
        stickers->push_back(MakeSticker("s" + std::to_string(1 + i), at.point, CarBody::Facing(side), 0.5f,
                                        {0.2f, 0.4f, 1, 1}));
    }
    for (float side : {1.0f, -1.0f}) {
        stickers->push_back(WithText(
            MakeSticker("s0", body.Side(side, 0.9f).point, CarBody::Facing(side), 0.5f, {1, 0, 0, 1}),
            "CURBSIDE"));
    }
    for (auto _ : state) {
        applier.ApplyDecals(stickers, nullptr, nullptr);
        benchmark::DoNotOptimize(applier.paintedTexture);
    }
}
BENCHMARK(BM_StickerBake)->Unit(benchmark::kMillisecond);

float Hill(float x, float z) {
    return 1.5f * std::sin(x / 7.0f) * std::cos(z / 9.0f);
}

void Ground() {
    constexpr int kCells = 64;
    constexpr float kSize = 200;
    auto mesh = std::make_shared<engine::CollisionMesh>();
    const float step = kSize / kCells;
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            const float x = -kSize / 2 + static_cast<float>(i) * step,
                        z = -kSize / 2 + static_cast<float>(j) * step;
            mesh->vertices.push_back({x, Hill(x, z), z});
        }
    auto index = [](int i, int j) { return j * (kCells + 1) + i; };
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            mesh->triangles.insert(mesh->triangles.end(), {index(i, j), index(i, j + 1), index(i + 1, j)});
            mesh->triangles.insert(mesh->triangles.end(),
                                   {index(i + 1, j), index(i, j + 1), index(i + 1, j + 1)});
        }
    engine::SceneManager::GetActiveScene()
        .CreateObject("Ground")
        .AddComponent<engine::MeshCollider>()
        .SetSharedMesh(mesh);
}

// Twelve cars' shadows sliding over the hills, with or without their projectors switched on.
double ShadowFrame(benchmark::State& state, bool shadows) {
    engine::testing::TestWorld world;
    Ground();
    std::vector<engine::Transform*> holders;
    for (int i = 0; i < 12; ++i) {
        engine::GameObject& car = CarDatabase::Instance()->Instantiate("Golf");
        car.SetActive(false);
        engine::Transform* shadow = car.transform().Find("Shadow");
        shadow->SetParent(nullptr);
        shadow->SetPosition({static_cast<float>(i % 4) * 10 - 15, 3, static_cast<float>(i / 4) * 10 - 10});
        shadow->SetLocalScale({1, 6, 1});
        shadow->gameObject().GetComponent<FakeProjector>()->SetEnabled(shadows);
        holders.push_back(shadow);
    }
    world.Step();
    double total = 0;
    for (auto _ : state) {
        for (auto* holder : holders) holder->Translate({0, 0, 0.05f}, true);
        const auto start = std::chrono::steady_clock::now();
        world.Step();
        const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(frame);
        total += frame;
    }
    return total / static_cast<double>(state.iterations());
}

void BM_CarShadows(benchmark::State& state) {
    state.counters["frame_us"] = ShadowFrame(state, state.range(0) != 0) * 1e6;
}
BENCHMARK(BM_CarShadows)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
