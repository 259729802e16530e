#pragma once
// A sequence plays tweens, intervals and callbacks on one timeline. Its own ease maps its time
// linearly unless SetEase is given; the tweens in it keep their own eases, and their own time
// bases and loop-forever settings give way to the sequence's (a nested tween loops as often as it
// was told, forever counting as once). A tween's delay is part of its place on the timeline.
// Callbacks run once each time the timeline passes them in the direction it plays.
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

class Sequence : public Tween {
public:
    Sequence() = default;
    // A new, empty sequence that the frame update plays.
    static Sequence Create();

    // Places a tween at the end of the timeline.
    Sequence& Append(const Tween& tween);
    // Places a tween where the last appended, joined or inserted item starts.
    Sequence& Join(const Tween& tween);
    // Places a tween at a time.
    Sequence& Insert(float atSeconds, const Tween& tween);
    // Lengthens the timeline by an empty stretch.
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

}  // namespace engine::tween
