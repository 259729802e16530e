// The primary pointer as components read it in their frame updates, reported by a test or by the
// window's input device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputDevice.h"
#include "engine/input/Pointer.h"
#include "engine/testing/TestWorld.h"

namespace {
using engine::Vector2;
using engine::input::Pointer;

// Writes down what the pointer was in each frame's update.
class PointerLog : public engine::Component {
public:
    // One line per update, in the order the frames ran.
    std::vector<std::string> frames;
    void Update() override {
        std::string line = Pointer::held() ? "held" : "free";
        if (Pointer::down()) line += " down";
        if (Pointer::up()) line += " up";
        const Vector2 p = Pointer::position(), d = Pointer::delta();
        // The casts drop fractions, so the tests keep to whole coordinates.
        line += " at " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        // The movement is written only when there is some, so a line without "moved" also states
        // that the delta was zero.
        if (d.x != 0 || d.y != 0)
            line += " moved " + std::to_string(static_cast<int>(d.x)) + "," +
                    std::to_string(static_cast<int>(d.y));
        line += " touches " + std::to_string(Pointer::touchCount());
        frames.push_back(line);
    }
};

struct Pointers : ::testing::Test {
    engine::testing::TestWorld world;
    PointerLog* log = nullptr;
    // The scene's object owns the component; the fixture keeps just a pointer to it.
    void SetUp() override { log = &world.scene().CreateObject("Log").AddComponent<PointerLog>(); }
};
}  // namespace

TEST_F(Pointers, APressIsSeenInItsFrameMovesAddUpToTheFramesDeltaAndTheReleaseEndsTheTouch) {
    world.Step();  // the log starts
    // Drops the line of the starting frame, so the expected list begins with the press.
    log->frames.clear();
    Pointer::Press({100, 200});
    world.Step();
    world.Step();
    Pointer::MoveTo({110, 190});
    // Both moves fall into one frame: 10,-10 and then 20,-20 add up to the 30,-30 expected.
    Pointer::MoveTo({130, 170});
    world.Step();
    // In the frame of the release the pointer is already free, with up set and the touch count
    // back at 0.
    Pointer::Release();
    world.Step();
    Pointer::MoveTo({140, 170});
    world.Step();
    EXPECT_EQ(log->frames, (std::vector<std::string>{
                               "held down at 100,200 touches 1",
                               "held at 100,200 touches 1",
                               "held at 130,170 moved 30,-30 touches 1",
                               "free up at 130,170 touches 0",
                               "free at 140,170 moved 10,0 touches 0",
                           }));
}

TEST_F(Pointers, TheWindowsQuickClickIsHeldForOneFrameAndItsMouseMovesWithoutAPress) {
    world.Step();
    log->frames.clear();
    engine::input::InputDevice device;
    // Here the device is the source: its frame begins, Report passes its state to the pointer, and
    // the update then reads it.
    auto frame = [&] {
        device.BeginFrame();
        Pointer::Report(device);
        world.Step();
    };
    // The pointer starts at 0,0, so the first move gives a delta equal to its position, without
    // any touch.
    device.MovePointer({50, 60});
    frame();
    device.PressPointer({50, 60});
    // Press and release come before one frame, so they are spread over two: held at 50, then free
    // at 70 with the 20 between them as movement. The last frame shows that neither up nor the
    // delta lingers.
    device.ReleasePointer({70, 60});
    frame();
    frame();
    frame();
    EXPECT_EQ(log->frames, (std::vector<std::string>{
                               "free at 50,60 moved 50,60 touches 0",
                               "held down at 50,60 touches 1",
                               "free up at 70,60 moved 20,0 touches 0",
                               "free at 70,60 touches 0",
                           }));
}
