#include "engine/kits/TrafficSpawner.h"

namespace engine {
namespace {
Ref<TrafficSpawner>& MainRef() {
    static Ref<TrafficSpawner> main;
    return main;
}
}  // namespace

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
