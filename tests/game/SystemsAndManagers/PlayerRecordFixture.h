#pragma once
// A save system that holds a player record the test made, as after loading one.
#include <memory>

#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

class SaveSystemWithRecord : public SaveSystem {
public:
    void Give(std::shared_ptr<SaveSystemDataArchitecture::PlayerData> record) {
        playerData = std::move(record);
    }
};

inline std::shared_ptr<SaveSystemDataArchitecture::PlayerData> GivePlayerRecord(engine::Scene& scene) {
    auto& system = scene.CreateObject("SaveSystem").AddComponent<SaveSystemWithRecord>();
    auto record = std::make_shared<SaveSystemDataArchitecture::PlayerData>();
    system.Give(record);
    return record;
}
