/*
 * Numbers objects from an atomic counter and gives each a life flag, shared under SameLifeAs, that
 * destruction turns false.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++), alive_(std::make_shared<bool>(true)) {}

Object::Object(SameLifeAs life) : instanceId_(nextInstanceId++), alive_(life.owner.alive_) {}

Object::~Object() {
    *alive_ = false;
}

}  // namespace engine
