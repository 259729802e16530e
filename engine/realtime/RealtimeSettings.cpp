/*
 * Keeps one RealtimeSettings inside a facility of each runtime it is added to, and lets the static
 * accessors read or replace the current runtime's object.
 */
#include "engine/realtime/RealtimeSettings.h"

#include "engine/core/Runtime.h"

namespace engine::realtime {
namespace {
struct RealtimeSettingsHolder : Facility {
    std::unique_ptr<RealtimeSettings> settings = std::make_unique<RealtimeSettings>();
};

std::unique_ptr<RealtimeSettings>& Holder() {
    return Runtime::Current().Get<RealtimeSettingsHolder>().settings;
}
}  // namespace

void RealtimeSettings::AddTo(Runtime& runtime) {
    runtime.Add<RealtimeSettingsHolder>();
}

RealtimeSettings* RealtimeSettings::Instance() {
    return Holder().get();
}
void RealtimeSettings::SetInstance(std::unique_ptr<RealtimeSettings> settings) {
    Holder() = std::move(settings);
}
// The old object is destroyed here, so a pointer from an earlier Instance() must not be used
// afterwards.
void RealtimeSettings::Reset() {
    Holder() = std::make_unique<RealtimeSettings>();
}

}  // namespace engine::realtime
