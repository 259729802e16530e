/*
 * Fills one row of the player list from a player's published data and from that player's car in
 * the scene. Set finds the car by the actor number that owns its network view, and shows the row
 * only if the car is there. Any standard exception on the way leaves the row hidden. Each
 * successful Set also switches the race button off, so EnableRace has to come after it.
 */
#include "UI/Game/MultiplayerPlayerListItemBehaviour.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "Car/CarBehaviour.h"
#include "Car/VehicleController.h"
#include "Network/MultiplayerText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/vehicle/VehicleSceneManager.h"

namespace {
// A car without a network component or view belongs to nobody here and never matches.
bool OwnedBy(engine::Component& controller, std::int32_t actor) {
    auto* network = controller.GetComponent<PlayerNetwork>();
    auto* view = network ? network->networkView() : nullptr;
    return view && view->ownerActorNr() == actor;
}

VehicleController* FindCar(std::int32_t actor) {
    if (auto* vehicles = engine::VehicleSceneManager::Instance())
        for (engine::VehicleControllerBase* vehicle : vehicles->vehicles())
            if (auto* car = dynamic_cast<VehicleController*>(vehicle); car && OwnedBy(*car, actor))
                return car;
    // Searches the whole scene when there is no vehicle manager or its list has no match.
    for (VehicleController* car : engine::FindObjectsOfType<VehicleController>())
        if (OwnedBy(*car, actor)) return car;
    return nullptr;
}
}  // namespace

std::string MultiplayerPlayerListItemBehaviour::GetCarInfoText(const VehicleController& controller) {
    // Both values are rounded down separately: a torque of 405.5 shows as 405 NM, and 405.5 * 0.9
    // = 364.95 as 364 HP.
    const auto torque = static_cast<long long>(std::floor(controller.engineTorque));
    const auto power = static_cast<long long>(std::floor(controller.engineTorque * 0.9f));
    return std::to_string(power) + " HP\n" + std::to_string(torque) + " NM";
}

void MultiplayerPlayerListItemBehaviour::Set(int /*order*/, std::int32_t actor,
                                             const PlayerNetwork::PublishedData& data) {
    try {
        VehicleController* car = FindCar(actor);
        // Thrown to reach the handler below, which logs it, puts dashes in the texts and hides the
        // row.
        if (!car) throw std::runtime_error("no car of actor " + std::to_string(actor));
        const auto local = engine::realtime::Realtime::LocalPlayer();
        const bool own = local && local->actorNumber() == actor;
        if (playerNameText) {
            playerNameText->SetText(
                MultiplayerText::Shown(data.username, MultiplayerText::kMaxNameCharacters));
            playerNameText->SetColor(own ? engine::Color{0, 1, 0, 1} : engine::Color{1, 1, 1, 1});
        }
        if (lvText) lvText->SetText(std::to_string(data.userLevel));
        if (carInfoText) carInfoText->SetText(GetCarInfoText(*car));
        auto* behaviour = car->CarBehaviour();
        if (canInfoIcon && behaviour && behaviour->carInfo)
            canInfoIcon->SetSprite(behaviour->carInfo->carIcon);
        DisableRace();
        // Stored after the steps that can fail, so a failed Set keeps the earlier actor number.
        actorNumber = actor;
        gameObject().SetActive(true);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("MultiplayerPlayerListItemBehaviour bir hata var : ") + e.what());
        if (playerNameText) playerNameText->SetText("-");
        if (lvText) lvText->SetText("-");
        gameObject().SetActive(false);
    }
}

void MultiplayerPlayerListItemBehaviour::EnableRace() {
    raceEnabled = true;
    if (raceButton) raceButton->SetActive(true);
    if (carInfos) carInfos->SetActive(true);
}

// Unlike EnableRace, this leaves carInfos as it is, so the car details stay visible once shown.
void MultiplayerPlayerListItemBehaviour::DisableRace() {
    raceEnabled = false;
    if (raceButton) raceButton->SetActive(false);
}
