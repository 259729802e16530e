#include "SystemsAndManagers/SaveSystem/SaveSystem.h"

#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "Utilities/Extensions.h"
#include "engine/core/StaticResets.h"

namespace {
const bool registered = [] {
    engine::StaticResets::Add("SaveSystem.anyUpdateForServer",
                              [] { SaveSystem::anyUpdateForServer = false; });
    return true;
}();
}  // namespace

std::shared_ptr<SaveSystemDataArchitecture::PlayerData> SaveSystem::PlayerData() {
    SaveSystem* instance = Instance();
    return instance ? instance->playerData : nullptr;
}

std::string SaveSystem::SerializeData(SaveSystemDataArchitecture::PlayerData& data) {
    return Extensions::SerializeSaveSystemObject(data);
}

std::shared_ptr<SaveSystemDataArchitecture::PlayerData> SaveSystem::DeserializeData(const std::string& text) {
    JsonValueConverterForSaveValues converter;
    auto json = engine::Json::parse(text);
    if (!json.is_object())
        throw std::runtime_error("The save text holds no player record: " + text.substr(0, 64));
    auto data = std::make_shared<SaveSystemDataArchitecture::PlayerData>();
    SaveRecordJson::Populate(json, *data, converter);
    return data;
}
