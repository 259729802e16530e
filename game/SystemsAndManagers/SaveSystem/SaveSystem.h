#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "Utilities/SingletonComponent.h"

namespace SaveSystemDataArchitecture {
class PlayerData;
}

// Owner of the player record and of its save file.
class SaveSystem : public SingletonComponent<SaveSystem> {
public:
    // Raised by every setter of the player record that changes a stored value; lowered only by the
    // save system after a successful upload to the web server.
    static inline std::atomic<bool> anyUpdateForServer{false};

    // The record of the live save system; none without one.
    static std::shared_ptr<SaveSystemDataArchitecture::PlayerData> PlayerData();

    // The compact JSON text of the whole record, every character outside ASCII escaped as \uXXXX.
    static std::string SerializeData(SaveSystemDataArchitecture::PlayerData& data);
    // A new record read from JSON text; throws when the text is not JSON or a value does not convert.
    static std::shared_ptr<SaveSystemDataArchitecture::PlayerData> DeserializeData(const std::string& text);

protected:
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> playerData;
};
