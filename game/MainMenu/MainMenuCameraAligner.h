#pragma once
#include <array>

#include "Utilities/EnumTraits.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

class GarageOrbitCamera;

// Moves the main menu's camera between the free orbit view and the close-ups of the spoiler and
// wheel menus, switching the orbiting off while away from the orbit view. Leaving the orbit view
// remembers where the player had orbited to, and coming back restores it.
class MainMenuCameraAligner : public SingletonComponent<MainMenuCameraAligner> {
public:
    enum class CameraPosition : int { Default = 0, Spoiler = 1, Wheel = 2 };

    CameraPosition currentCameraPosition = CameraPosition::Default;
    // Authored: the poses of the two close-ups.
    engine::Ref<engine::Transform> spoilerCameraPos, wheelCameraPos;
    // The pose stored when leaving the orbit view.
    engine::Vector3 defaultCameraPos;
    engine::Quaternion defaultCameraRot;
    // Seconds and easing of a move.
    float duration = 1;
    engine::tween::Ease animEase = engine::tween::Ease::Linear;
    // Taken from the same object when it starts.
    engine::Ref<GarageOrbitCamera> garageOrbitCamera;
    bool isAnimating = false;
    engine::tween::Tween tweenedPos, tweenedRot;

    // Moves to a viewpoint: at once with force, else tweened over `duration`.
    void ChangeCameraSmoothly(CameraPosition cameraPos, bool force);
    // The stored orbit pose for Default, a close-up's pose otherwise.
    engine::Vector3 GetCameraPosition(CameraPosition cameraPos) const;
    engine::Quaternion GetCameraRotation(CameraPosition cameraPos) const;

    void Start() override;

private:
    void SetOrbiting(bool on);
};

template <>
struct EnumTraits<MainMenuCameraAligner::CameraPosition> {
    using E = MainMenuCameraAligner::CameraPosition;
    static constexpr std::array<EnumEntry<E>, 3> entries{
        {{E::Default, "Default"}, {E::Spoiler, "Spoiler"}, {E::Wheel, "Wheel"}}};
};
