/*
 * Tweens the camera's position and rotation side by side between viewpoints, taking the camera
 * from GarageOrbitCamera and handing it back. ChangeCameraSmoothly stores the orbit pose first,
 * stops running tweens, and turns orbiting on again when the camera arrives in the orbit view, so
 * that orbit steps and tweens do not fight over the transform.
 */
#include "MainMenu/MainMenuCameraAligner.h"

#include "MainMenu/GarageOrbitCamera.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void MainMenuCameraAligner::Start() {
    garageOrbitCamera = GetComponent<GarageOrbitCamera>();
}

engine::Vector3 MainMenuCameraAligner::GetCameraPosition(CameraPosition cameraPos) const {
    switch (cameraPos) {
        case CameraPosition::Spoiler:
            return spoilerCameraPos.deref().position();
        case CameraPosition::Wheel:
            return wheelCameraPos.deref().position();
        case CameraPosition::Default:
            break;
    }
    return defaultCameraPos;
}

engine::Quaternion MainMenuCameraAligner::GetCameraRotation(CameraPosition cameraPos) const {
    switch (cameraPos) {
        case CameraPosition::Spoiler:
            return spoilerCameraPos.deref().rotation();
        case CameraPosition::Wheel:
            return wheelCameraPos.deref().rotation();
        case CameraPosition::Default:
            break;
    }
    return defaultCameraRot;
}

void MainMenuCameraAligner::SetOrbiting(bool on) {
    // Looked up again here because a change may be asked for before Start has run.
    if (!garageOrbitCamera) garageOrbitCamera = GetComponent<GarageOrbitCamera>();
    if (!garageOrbitCamera) return;
    garageOrbitCamera->SetEnabled(on);
    garageOrbitCamera->EnableOrbiting = on;
}

void MainMenuCameraAligner::ChangeCameraSmoothly(CameraPosition cameraPos, bool force) {
    engine::Transform& camera = transform();
    // Between two close-ups nothing is stored: going from Spoiler to Wheel to Default still
    // returns to the pose held before Spoiler.
    if (currentCameraPosition == CameraPosition::Default) {
        defaultCameraPos = camera.position();
        defaultCameraRot = camera.rotation();
    }
    // Stopped before any new move, or the old tweens would go on writing the transform, even over
    // a forced jump.
    tweenedPos.Kill();
    tweenedRot.Kill();
    currentCameraPosition = cameraPos;
    const engine::Vector3 position = GetCameraPosition(cameraPos);
    const engine::Quaternion rotation = GetCameraRotation(cameraPos);
    if (force) {
        // A move killed on its way has ended too.
        isAnimating = false;
        SetOrbiting(cameraPos == CameraPosition::Default);
        camera.SetPosition(position);
        camera.SetRotation(rotation);
        return;
    }
    SetOrbiting(false);
    isAnimating = true;
    tweenedPos = engine::tween::Move(camera, position, duration).SetEase(animEase);
    engine::Ref<MainMenuCameraAligner> self(this);
    // One handler serves both tweens, as they start together and last equally long.
    tweenedRot = engine::tween::Rotate(camera, rotation.eulerAngles(), duration)
                     .SetEase(animEase)
                     .OnComplete([self, cameraPos] {
                         if (!self) return;
                         self->tweenedPos.Reset();
                         self->tweenedRot.Reset();
                         if (cameraPos == CameraPosition::Default) self->SetOrbiting(true);
                         self->isAnimating = false;
                     });
}
