#pragma once
// The vehicles of a scene: every enabled vehicle controller registers here, one of them is the
// active player vehicle that the on-screen drive controls drive, and the scene's one instance of
// the drive controls registers here too. Made in the scene by the first vehicle or controls that
// need it when the scene has none.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class VehicleControllerBase;
class MobileDriveButtonsBase;

class VehicleSceneManager : public Component {
public:
    static constexpr const char* kObjectName = "VehicleSceneManager";

    // The vehicle the player drives; the first vehicle to register when none is set.
    Ref<VehicleControllerBase> activePlayerVehicle;
    // The scene's drive controls: the first to register; later ones are not used.
    Ref<MobileDriveButtonsBase> driveControls;

    // The scene's manager; none when no scene has one.
    static VehicleSceneManager* Instance();
    // The manager, made in the active scene when there is none.
    static VehicleSceneManager& Ensure();

    void RegisterVehicle(VehicleControllerBase& vehicle);
    void DeRegisterVehicle(VehicleControllerBase& vehicle);
    void SetActivePlayerVehicle(VehicleControllerBase* vehicle);
    // The registered vehicles that are still there, in the order they registered.
    std::vector<VehicleControllerBase*> vehicles() const;

    // Takes the controls when none are registered; false when another instance already is.
    bool RegisterDriveControls(MobileDriveButtonsBase& controls);
    void DeRegisterDriveControls(MobileDriveButtonsBase& controls);

private:
    std::vector<Ref<VehicleControllerBase>> allVehicles_;
};

}  // namespace engine
