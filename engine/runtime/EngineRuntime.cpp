#include "engine/runtime/EngineRuntime.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/http/HttpClient.h"
#include "engine/input/Pointer.h"
#include "engine/kits/TrafficSpawner.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/realtime/RealtimeSettings.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsBackend.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine {

EngineRuntime::EngineRuntime(const Options& options) : Runtime(options) {
    // The core is built (see Runtime). Then the folders above it, each after what it uses; they are
    // torn down in the reverse order, after every scene has been unloaded.
    DeviceInfo::AddTo(*this);
    Screen::AddTo(*this);
    DeviceClock::AddTo(*this);
    Prefs::AddTo(*this);
    http::HttpClient::AddTo(*this);
    audio::AudioListener::AddTo(*this);
    audio::AudioDevice::AddTo(*this);
    QualitySettings::AddTo(*this);
    Physics::AddTo(*this);
    ui::EventSystem::AddTo(*this);
    input::Pointer::AddTo(*this);
    tween::Tweens::AddTo(*this);
    VehicleSettings::AddTo(*this);
    services::AnalyticsLog::AddTo(*this);
    services::Analytics::AddTo(*this);
    services::AnalyticsBackend::AddTo(*this);
    services::RemoteConfigService::AddTo(*this);
    services::Services::AddTo(*this);
    realtime::RealtimeSettings::AddTo(*this);
    realtime::Realtime::AddTo(*this);
    TrafficSpawner::AddTo(*this);

    // What each phase of the frame runs after the core's own steps (see Loop), in this order.
    AddStep(LoopPhase::FixedStep, "physics", [] { Physics::FixedStep(); });
    AddStep(LoopPhase::LateFrame, "tweens", [] { tween::Tweens::Update(); });
    AddStep(LoopPhase::LateFrame, "audio", [] { audio::AudioDevice::Tick(); });
    AddStep(LoopPhase::LateFrame, "realtime", [] { realtime::Realtime::Tick(); });
    AddStep(LoopPhase::EndOfFrame, "pointer", [] { input::Pointer::EndFrame(); });
}

void EngineRuntime::Quit() {
    Application::RaiseQuit();
    Prefs::Save();
}

}  // namespace engine
