#pragma once
#include <cstdint>
#include <string>

#include "Network/PlayerNetwork.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class VehicleController;

// One row of the room's player list: name, level, car picture and engine power.
class MultiplayerPlayerListItemBehaviour : public engine::Component {
public:
    engine::Ref<engine::ui::Text> playerNameText;
    engine::Ref<engine::ui::Text> lvText;
    engine::Ref<engine::ui::Image> canInfoIcon;
    engine::Ref<engine::ui::Text> carInfoText;
    engine::Ref<engine::GameObject> raceButton;
    engine::Ref<engine::GameObject> carInfos;
    std::int32_t actorNumber = -1;
    bool raceEnabled = false;

    // Fills the row from the player's published data and car, and shows it; a player whose car is
    // not there yet is shown in no row.
    void Set(int order, std::int32_t actor, const PlayerNetwork::PublishedData& data);
    // "270 HP\n300 NM" for an engine torque of 300.
    static std::string GetCarInfoText(const VehicleController& controller);

    void EnableRace();
    void DisableRace();
    // Races between players are not offered.
    void OnClickRaceButton() {}
};
