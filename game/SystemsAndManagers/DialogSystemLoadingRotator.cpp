/*
 * Turns the object by an unscaled-time step each frame, once Start has cached its transform.
 */
#include "SystemsAndManagers/DialogSystemLoadingRotator.h"

#include "engine/core/Time.h"

void DialogSystemLoadingRotator::Start() {
    _transform = &transform();
}

void DialogSystemLoadingRotator::Update() {
    if (_transform) _transform->Rotate({0, 0, -RotateSpeed * engine::Time::unscaledDeltaTime()});
}
