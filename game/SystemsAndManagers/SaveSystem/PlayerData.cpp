#include "SystemsAndManagers/SaveSystem/PlayerData.h"

namespace SaveSystemDataArchitecture {

const std::string& PlayerData::UserID() {
    if (!userID_) userID_ = std::string();
    return *userID_;
}

void PlayerData::SetUserID(std::optional<std::string> userID) {
    userID_ = std::move(userID);
}

const std::string& PlayerData::Username() {
    // Read while absent the name becomes "", which is no change to report.
    if (!username_.Get()) username_ = Reported<std::optional<std::string>>(std::string());
    return *username_.Get();
}

}  // namespace SaveSystemDataArchitecture
