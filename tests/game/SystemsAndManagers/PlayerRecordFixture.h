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
    // As after the splash loaded an empty data folder, holding the test's record; signed in as a
    // guest when asked, so that the record is saved.
    void StartWith(std::shared_ptr<SaveSystemDataArchitecture::PlayerData> record, bool guest) {
        LoadLoginInfo();
        LoadDataFromLocal();
        Give(std::move(record));
        if (guest) loginInfo->GuestLogin();
    }
};

inline std::shared_ptr<SaveSystemDataArchitecture::PlayerData> GivePlayerRecord(engine::Scene& scene) {
    auto& system = scene.CreateObject("SaveSystem").AddComponent<SaveSystemWithRecord>();
    auto record = std::make_shared<SaveSystemDataArchitecture::PlayerData>();
    system.Give(record);
    return record;
}
