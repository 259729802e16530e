#include "Game/MiniMapManager.h"

void MiniMapManager::AddPlayer(engine::Transform& player, bool isLocal) {
    for (auto& p : players)
        if (p.player.get() == &player) return;
    players.push_back({&player, isLocal});
    if (isLocal) localPlayerTransform = &player;
}

void MiniMapManager::Awake() {
    SingletonComponent<MiniMapManager>::Awake();
    if (LocalPlayerToAdd) AddPlayer(*LocalPlayerToAdd.get(), true);
    LocalPlayerToAdd.get().reset();
}
