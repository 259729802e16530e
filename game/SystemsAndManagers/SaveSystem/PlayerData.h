#pragma once
#include <memory>
#include <optional>
#include <string>

#include "SystemsAndManagers/SaveSystem/Car.h"
#include "SystemsAndManagers/SaveSystem/DailySystemsData.h"
#include "SystemsAndManagers/SaveSystem/EventSystemData.h"
#include "SystemsAndManagers/SaveSystem/ExpData.h"
#include "SystemsAndManagers/SaveSystem/LevelSystemData.h"
#include "SystemsAndManagers/SaveSystem/NetworkData.h"
#include "SystemsAndManagers/SaveSystem/OtherData.h"
#include "SystemsAndManagers/SaveSystem/RecordValues.h"
#include "SystemsAndManagers/SaveSystem/SettingsData.h"
#include "SystemsAndManagers/SaveSystem/TestDriveCar.h"
#include "SystemsAndManagers/SaveSystem/TutorialData.h"

namespace SaveSystemDataArchitecture {

// The one record of a player's progress. Getters create missing texts, lists and sections; setters
// mark the record changed for the web server when a value changes (sections never do).
class PlayerData {
public:
    // The player's user id on the game's web server ("" is stored when read while absent).
    const std::string& UserID();
    // Stores the id the web server assigned, without marking the record changed.
    void SetUserID(std::optional<std::string> userID);
    const std::string& Username();
    void SetUsername(std::optional<std::string> value);
    int Gold() const { return gold_; }
    void SetGold(int value);
    int Cash() const { return cash_; }
    void SetCash(int value);
    int UserLevel() const { return userLevel_; }
    void SetUserLevel(int value);

    // Lists compare by identity of their elements: setting the stored list again changes nothing,
    // setting a newly built one marks the record changed.
    const ValueList<std::string>& AppVersionHistory();
    void SetAppVersionHistory(ValueList<std::string> value);
    const RecordList<TestDriveCar>& TestDriveCars();
    void SetTestDriveCars(RecordList<TestDriveCar> value);
    const RecordList<SaveSystemDataArchitecture::Car>& Cars();
    void SetCars(RecordList<SaveSystemDataArchitecture::Car> value);

    const std::shared_ptr<SaveSystemDataArchitecture::ExpData>& ExpData();
    void SetExpData(std::shared_ptr<SaveSystemDataArchitecture::ExpData> value) {
        expData_ = std::move(value);
    }
    const std::shared_ptr<SaveSystemDataArchitecture::SettingsData>& SettingsData();
    void SetSettingsData(std::shared_ptr<SaveSystemDataArchitecture::SettingsData> value) {
        settingsData_ = std::move(value);
    }
    const std::shared_ptr<SaveSystemDataArchitecture::TutorialData>& TutorialData();
    void SetTutorialData(std::shared_ptr<SaveSystemDataArchitecture::TutorialData> value) {
        tutorialData_ = std::move(value);
    }
    const std::shared_ptr<SaveSystemDataArchitecture::LevelSystemData>& LevelSystemData();
    void SetLevelSystemData(std::shared_ptr<SaveSystemDataArchitecture::LevelSystemData> value) {
        levelSystemData_ = std::move(value);
    }
    const std::shared_ptr<SaveSystemDataArchitecture::DailySystemsData>& DailySystemsData();
    void SetDailySystemsData(std::shared_ptr<SaveSystemDataArchitecture::DailySystemsData> value) {
        dailySystemsData_ = std::move(value);
    }
    const std::shared_ptr<SaveSystemDataArchitecture::EventSystemData>& EventSystemData();
    void SetEventSystemData(std::shared_ptr<SaveSystemDataArchitecture::EventSystemData> value) {
        eventSystemData_ = std::move(value);
    }
    const std::shared_ptr<SaveSystemDataArchitecture::NetworkData>& NetworkData();
    void SetNetworkData(std::shared_ptr<SaveSystemDataArchitecture::NetworkData> value) {
        networkData_ = std::move(value);
    }
    const std::shared_ptr<SaveSystemDataArchitecture::OtherData>& OtherData();
    void SetOtherData(std::shared_ptr<SaveSystemDataArchitecture::OtherData> value) {
        otherData_ = std::move(value);
    }

    template <typename V>
    void VisitMembers(V& v) {
        using OptText = std::optional<std::string>;
        // The user id is written as stored (null when never set) and read straight into its member.
        v.Member(
            "UserID", [this] { return userID_; }, [this](OptText x) { userID_ = std::move(x); });
        v.Member(
            "Username", [this] { return Username(); }, [this](OptText x) { SetUsername(std::move(x)); });
        v.Member(
            "Gold", [this] { return Gold(); }, [this](int x) { SetGold(x); });
        v.Member(
            "Cash", [this] { return Cash(); }, [this](int x) { SetCash(x); });
        v.Member(
            "UserLevel", [this] { return UserLevel(); }, [this](int x) { SetUserLevel(x); });
        v.Member(
            "AppVersionHistory", [this] { return AppVersionHistory(); },
            [this](auto x) { SetAppVersionHistory(std::move(x)); });
        v.Member(
            "TestDriveCars", [this] { return TestDriveCars(); },
            [this](auto x) { SetTestDriveCars(std::move(x)); });
        v.Member(
            "Cars", [this] { return Cars(); }, [this](auto x) { SetCars(std::move(x)); });
        v.Member(
            "ExpData", [this] { return ExpData(); }, [this](auto x) { SetExpData(std::move(x)); });
        v.Member(
            "SettingsData", [this] { return SettingsData(); },
            [this](auto x) { SetSettingsData(std::move(x)); });
        v.Member(
            "TutorialData", [this] { return TutorialData(); },
            [this](auto x) { SetTutorialData(std::move(x)); });
        v.Member(
            "LevelSystemData", [this] { return LevelSystemData(); },
            [this](auto x) { SetLevelSystemData(std::move(x)); });
        v.Member(
            "DailySystemsData", [this] { return DailySystemsData(); },
            [this](auto x) { SetDailySystemsData(std::move(x)); });
        v.Member(
            "EventSystemData", [this] { return EventSystemData(); },
            [this](auto x) { SetEventSystemData(std::move(x)); });
        v.Member(
            "NetworkData", [this] { return NetworkData(); },
            [this](auto x) { SetNetworkData(std::move(x)); });
        v.Member(
            "OtherData", [this] { return OtherData(); }, [this](auto x) { SetOtherData(std::move(x)); });
    }

private:
    std::optional<std::string> userID_;
    std::optional<std::string> username_;
    int gold_ = 0;
    int cash_ = 0;
    int userLevel_ = 0;
    ValueList<std::string> appVersionHistory_;
    RecordList<TestDriveCar> testDriveCars_;
    RecordList<SaveSystemDataArchitecture::Car> cars_;
    std::shared_ptr<SaveSystemDataArchitecture::ExpData> expData_;
    std::shared_ptr<SaveSystemDataArchitecture::SettingsData> settingsData_;
    std::shared_ptr<SaveSystemDataArchitecture::TutorialData> tutorialData_;
    std::shared_ptr<SaveSystemDataArchitecture::LevelSystemData> levelSystemData_;
    std::shared_ptr<SaveSystemDataArchitecture::DailySystemsData> dailySystemsData_;
    std::shared_ptr<SaveSystemDataArchitecture::EventSystemData> eventSystemData_;
    std::shared_ptr<SaveSystemDataArchitecture::NetworkData> networkData_;
    std::shared_ptr<SaveSystemDataArchitecture::OtherData> otherData_;
};

}  // namespace SaveSystemDataArchitecture
