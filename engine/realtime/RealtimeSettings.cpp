#include "engine/realtime/RealtimeSettings.h"

namespace engine::realtime {
namespace {
std::unique_ptr<RealtimeSettings>& Holder() {
    static std::unique_ptr<RealtimeSettings> holder = std::make_unique<RealtimeSettings>();
    return holder;
}
}  // namespace

RealtimeSettings* RealtimeSettings::Instance() {
    return Holder().get();
}
void RealtimeSettings::SetInstance(std::unique_ptr<RealtimeSettings> settings) {
    Holder() = std::move(settings);
}
void RealtimeSettings::Reset() {
    Holder() = std::make_unique<RealtimeSettings>();
}

}  // namespace engine::realtime
