/*
 * Checks that a group of components built together finishes its Awake calls before its first
 * Start, even when groups are built from inside one another. Waker records both callbacks in the
 * shared journal and can instantiate a template from either. The test loads a scene that builds a
 * car, which in turn builds a wheel, and then examines the recorded lines by label prefix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {
// Waker writes through this without a null check, so it must point at a live list before anything
// wakes.
std::vector<std::string>* journal = nullptr;

struct Waker : Component {
    std::string label;
    // A template this component builds when it wakes or when it starts.
    std::string buildOnAwake, buildOnStart;
    void Awake() override {
        journal->push_back(label + ".Awake");
        // Comes after the line is recorded, so the builder's own wake stands before those of the
        // objects it creates.
        if (!buildOnAwake.empty()) Instantiate(buildOnAwake);
    }
    void Start() override {
        journal->push_back(label + ".Start");
        if (!buildOnStart.empty()) Instantiate(buildOnStart);
    }
};

Waker& AddWaker(GameObject& object, std::string label) {
    auto& w = object.AddComponent<Waker>();
    // Set after AddComponent returns, so the right label in the journal depends on Awake waiting
    // until the builder is done.
    w.label = std::move(label);
    return w;
}

// Every wake whose label starts with `group` comes before every start of that group.
void ExpectWakesBeforeStarts(const std::vector<std::string>& lines, const std::string& group,
                             size_t members) {
    // The starting values suit min and max but would pass the order check for an empty group, so
    // the counts are compared with members as well.
    size_t lastAwake = 0, firstStart = lines.size(), awakes = 0, starts = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // rfind from position 0 can match only at the very start, which makes it a prefix test.
        if (lines[i].rfind(group, 0) != 0) continue;
        if (lines[i].ends_with(".Awake")) {
            lastAwake = std::max(lastAwake, i);
            ++awakes;
        } else if (lines[i].ends_with(".Start")) {
            firstStart = std::min(firstStart, i);
            ++starts;
        }
    }
    EXPECT_EQ(awakes, members) << group;
    EXPECT_EQ(starts, members) << group;
    EXPECT_LT(lastAwake, firstStart) << group;
}
}  // namespace

TEST(WakeOrder, EveryWakeOfASceneAndOfEachTemplateRunsBeforeAnyOfItsStarts) {
    engine::testing::TestWorld world;
    std::vector<std::string> lines;
    journal = &lines;

    // A car-like template: three components on a root and a child; its wheel part is a template of
    // its own, built while the car wakes.
    Templates::Register("Test/Wheel", [](Scene& scene) -> GameObject& {
        auto& wheel = scene.CreateObject("Wheel");
        AddWaker(wheel, "wheel.hub");
        AddWaker(wheel.CreateChild("Rim"), "wheel.rim");
        return wheel;
    });
    Templates::Register("Test/Car", [](Scene& scene) -> GameObject& {
        auto& car = scene.CreateObject("Car");
        AddWaker(car, "car.controller").buildOnAwake = "Test/Wheel";
        AddWaker(car, "car.behaviour");
        AddWaker(car.CreateChild("Body"), "car.body");
        return car;
    });
    SceneManager::Register("Map", 0, [](Scene& scene) {
        // The nesting starts here: the hub builds the car in its Start, and the car's controller
        // builds the wheel in its Awake. Wakes of one group may thus follow starts of another,
        // which is why groups are checked separately.
        AddWaker(scene.CreateObject("Hub"), "scene.hub").buildOnStart = "Test/Car";
        auto& partner = scene.CreateObject("Partner");
        AddWaker(partner, "scene.partner");
        AddWaker(partner.CreateChild("Panel"), "scene.panel");
    });

    world.LoadScene(0);
    world.Step();
    // Extra frames give the components created during a Start time to reach their own Start.
    world.Step();
    journal = nullptr;

    ExpectWakesBeforeStarts(lines, "scene.", 3);
    ExpectWakesBeforeStarts(lines, "car.", 3);
    ExpectWakesBeforeStarts(lines, "wheel.", 2);
}
