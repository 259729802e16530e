#pragma once
#include "engine/core/Scene.h"

// What an editor would have authored for a multiplayer room in the map scenes: the in-room
// heads-up interface (top line, chat panel, player list) listed with the scene's heads-up
// interfaces, and the templates of its rows and of the name card over other players' cars.
namespace RoomWindows {

inline constexpr const char* kChatRowTemplate = "MultiplayerInterface/ChatMessage";
inline constexpr const char* kPlayerRowTemplate = "MultiplayerInterface/PlayerListItem";

void AddToMapScene(engine::Scene& scene);
// The rows' and the name card's templates (with every other template of the game, at start).
void RegisterTemplates();

}  // namespace RoomWindows
