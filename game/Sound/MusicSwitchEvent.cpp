#include "Sound/MusicSwitchEvent.h"

#include "engine/core/StaticResets.h"

namespace {
const bool registered = [] {
    engine::StaticResets::Add("MusicSwitchEvent", [] { MusicSwitchEvent::find = nullptr; });
    return true;
}();
}  // namespace
