#pragma once
#include <memory>
#include <utility>

#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

// A save system that holds the record a test gives it.
class TestSaveSystem : public SaveSystem {
public:
    void Hold(std::shared_ptr<SaveSystemDataArchitecture::PlayerData> data) { playerData = std::move(data); }
};

// Adds a save system holding a fresh record to the scene and returns the record.
inline std::shared_ptr<SaveSystemDataArchitecture::PlayerData> AddSavedPlayer(engine::Scene& scene) {
    auto data = std::make_shared<SaveSystemDataArchitecture::PlayerData>();
    scene.CreateObject("SaveSystem").AddComponent<TestSaveSystem>().Hold(data);
    return data;
}
