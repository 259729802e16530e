#include "engine/testing/TestWorld.h"

#include <atomic>
#include <random>

#include "engine/core/StaticResets.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/realtime/RealtimeSettings.h"

namespace engine::testing {
namespace {
std::filesystem::path MakeTempFolder() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / ("curbside-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                         "-" + std::to_string(rd() % 100000));
        std::error_code ec;
        if (std::filesystem::create_directories(p, ec)) return p;
    }
}

void ResetEngine() {
    realtime::Realtime::Reset();
    TaskPool::WaitIdle();
    SceneManager::Reset();
    RoutineScheduler::Clear();
    World::Compact();
    Loop::Reset();
    Templates::Clear();
    Time::Reset();
    Application::Reset();
    Settings::Reset();
    Prefs::Reset();
    DeviceInfo::Reset();
    Screen::Reset();
    Resources::SetRoot({});
    realtime::RealtimeSettings::Reset();
}
}  // namespace

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options options) {
    ResetEngine();
    if (!options.keepBuildList) SceneManager::ClearBuildList();
    dataPath_ = MakeTempFolder();
    Application::SetPersistentDataPath(dataPath_);
    Time::UseManualClock(true);
    if (!options.resources.empty()) Resources::SetRoot(options.resources);
    StaticResets::RunAll();
}

TestWorld::~TestWorld() {
    ResetEngine();
    StaticResets::RunAll();
    std::error_code ec;
    std::filesystem::remove_all(dataPath_, ec);
}

void TestWorld::Step(float dt) {
    Loop::RunFrame(dt);
}

void TestWorld::RunFor(float seconds, float dt) {
    double end = Time::unscaledTimeAsDouble() + seconds;
    while (Time::unscaledTimeAsDouble() + 1e-9 < end) Step(dt);
}

bool TestWorld::RunUntil(const std::function<bool()>& pred, float seconds, float dt) {
    double end = Time::unscaledTimeAsDouble() + seconds;
    while (!pred()) {
        if (Time::unscaledTimeAsDouble() >= end) return pred();
        Step(dt);
    }
    return true;
}

void TestWorld::LoadScene(int buildIndex) {
    SceneManager::LoadScene(buildIndex);
    SceneManager::ProcessPending();
}

void TestWorld::LoadScene(const std::string& name) {
    SceneManager::LoadScene(name);
    SceneManager::ProcessPending();
}

}  // namespace engine::testing
