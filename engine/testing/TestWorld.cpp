/*
 * Builds an engine runtime on a manual clock over a temporary folder of its own, and drives it
 * frame by frame through the engine's static Loop, Time and SceneManager. The folder is made
 * before the runtime and removed after it.
 */
#include "engine/testing/TestWorld.h"

#include <atomic>
#include <random>

#include "engine/core/ParsedContent.h"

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
        // False without an error means the folder already existed, so another name is tried rather
        // than sharing it.
        if (std::filesystem::create_directories(p, ec)) return p;
    }
}

// The one thing a test program's worlds share: parsed content files, which nobody changes.
const std::shared_ptr<ParsedContent> gParsedContent = std::make_shared<ParsedContent>();
}  // namespace

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options options) : dataPath_(MakeTempFolder()) {
    try {
        Runtime::Options run;
        run.dataPath = dataPath_;
        run.resources = options.resources;
        run.manualClock = true;
        run.parsedContent = gParsedContent;
        runtime_ = std::make_unique<EngineRuntime>(run);
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove_all(dataPath_, ec);
        throw;
    }
}

TestWorld::~TestWorld() {
    // Members would outlive this body, so the runtime is ended explicitly before its data folder
    // goes.
    runtime_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataPath_, ec);
}

void TestWorld::Step(float dt) {
    Loop::RunFrame(dt);
}

void TestWorld::RunFor(float seconds, float dt) {
    // The small tolerance in the loop keeps rounding from adding a frame. When dt does not divide
    // the time, the last step runs past the end: 1 s in steps of 0.3 takes four.
    double end = Time::unscaledTimeAsDouble() + seconds;
    while (Time::unscaledTimeAsDouble() + 1e-9 < end) Step(dt);
}

bool TestWorld::RunUntil(const std::function<bool()>& pred, float seconds, float dt) {
    double end = Time::unscaledTimeAsDouble() + seconds;
    while (!pred()) {
        // pred is asked once more at the time limit, so it should have no side effects that count
        // calls.
        if (Time::unscaledTimeAsDouble() >= end) return pred();
        Step(dt);
    }
    return true;
}

void TestWorld::LoadScene(int buildIndex) {
    SceneManager::LoadScene(buildIndex);
    // Carries out the load before returning, so a test can look up objects right away.
    SceneManager::ProcessPending();
}

void TestWorld::LoadScene(const std::string& name) {
    SceneManager::LoadScene(name);
    SceneManager::ProcessPending();
}

}  // namespace engine::testing
