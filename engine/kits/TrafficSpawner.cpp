#include "engine/kits/TrafficSpawner.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct MainTrafficSpawner : Facility {
    Ref<TrafficSpawner> main;
};

Ref<TrafficSpawner>& MainRef() {
    return Runtime::Current().Get<MainTrafficSpawner>().main;
}
}  // namespace

void TrafficSpawner::AddTo(Runtime& runtime) {
    runtime.Add<MainTrafficSpawner>();
}

TrafficSpawner* TrafficSpawner::Main() {
    return MainRef().get();
}

void TrafficSpawner::Close() {
    running_ = false;
}

void TrafficSpawner::Initialize() {
    running_ = true;
}

void TrafficSpawner::Awake() {
    if (!MainRef()) MainRef() = this;
}

void TrafficSpawner::OnDestroy() {
    if (MainRef().get() == this) MainRef().reset();
}

}  // namespace engine
