// Frame time of the game in its window at 1280x720 on the software renderer: the main menu, and a
// free drive with twelve cars on screen. Each iteration is one whole frame: window events, input,
// the frame's updates and the drawing, finished on the GPU. Runs on the display in DISPLAY, or on
// a virtual one of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "../tests/display/WindowBoot.h"
#include "../tests/display/Xvfb.h"
#include "Car/CarBehaviour.h"
#include "Car/CarDatabase.h"
#include "engine/core/Engine.h"
#include "engine/display/Desktop.h"
#include "engine/display/GlRenderer.h"
#include "engine/testing/TestWorld.h"

namespace {

struct Window {
    std::optional<Xvfb> xvfb;
    std::optional<engine::testing::TestWorld> world;
    engine::display::Display* display = nullptr;

    bool Open() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        if (!engine::display::Display::DisplayAvailable()) xvfb.emplace(1280, 720);
        world.emplace();
        display =
            engine::display::Desktop::AddTo(world->runtime(), {true, false, {1280, 720, "Curbside", true}})
                .display();
        return display != nullptr;
    }
    void Frame(bool draw) {
        display->PumpEvents();
        display->BeginFrame();
        world->Step();
        if (!draw) return;
        display->Render();
        display->Swap();
    }
};

void Measure(benchmark::State& state, Window& window) {
    for (auto _ : state) {
        window.Frame(true);
        // Waits for the drawing to end, so that the frame's time is all in.
        window.display->Finish();
    }
    state.counters["meshes"] = window.display->renderer().drawnMeshes();
    state.counters["graphics"] = window.display->renderer().drawnGraphics();
}

void BM_MainMenuFrame(benchmark::State& state) {
    Window window;
    if (!window.Open() || !window_boot::ToMainMenu([&] { window.Frame(false); })) {
        state.SkipWithError("no window or no main menu");
        return;
    }
    for (int i = 0; i < 30; ++i) window.Frame(true);
    Measure(state, window);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_FreeDriveFrame12Cars(benchmark::State& state) {
    Window window;
    auto frame = [&] { window.Frame(false); };
    if (!window.Open() || !window_boot::ToMainMenu(frame) || !window_boot::ToFreeDrive(frame)) {
        state.SkipWithError("no window or no free drive");
        return;
    }
    // Eleven more cars around the player's, in a row ahead of it.
    engine::Transform& player = InGameManager::Instance()->localVehicleBehaviour->transform();
    for (int i = 1; i < 12; ++i) {
        engine::GameObject& car = CarDatabase::Instance()->Instantiate("Golf");
        car.transform().SetPositionAndRotation(
            player.position() + player.forward() * (6.0f + 5.0f * static_cast<float>(i / 2)) +
                player.right() * (i % 2 == 0 ? 2.5f : -2.5f),
            player.rotation());
    }
    for (int i = 0; i < 60; ++i) window.Frame(i % 10 == 0);
    Measure(state, window);
}
BENCHMARK(BM_FreeDriveFrame12Cars)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
