/*
 * Gathers a player's progress into one object: values and lists sit in wrappers whose Set can call
 * ReportChange, sections in wrappers whose Set does not. VisitMembers pairs each property with a
 * JSON key, so loaded plain values pass through the same comparison as values set by the game.
 * Sections are handed out as shared pointers to the record's own objects, and changes inside them
 * are reported by their own fields, as in NetworkData and OtherData.
 */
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
    // The reference points into the stored name, so copy the text if it must outlive the next
    // SetUsername.
    const std::string& Username();
    void SetUsername(std::optional<std::string> value) { username_.Set(std::move(value)); }
    int Gold() const { return gold_.Get(); }
    // Any int is accepted, without a clamp. With 100 stored, setting 100 reports nothing, while
    // setting 90 reports a change and stores 90.
    void SetGold(int value) { gold_.Set(value); }
    int Cash() const { return cash_.Get(); }
    void SetCash(int value) { cash_.Set(value); }
    int UserLevel() const { return userLevel_.Get(); }
    void SetUserLevel(int value) { userLevel_.Set(value); }

    // Lists compare by identity of their elements: setting the stored list again changes nothing,
    // setting a newly built one marks the record changed. Lists and sections are created when read
    // while absent.
    const ValueList<std::string>& AppVersionHistory() { return appVersionHistory_.Get(); }
    // Strings are compared by address: a copy holding the same three versions already differs at
    // index 0 and is reported. Appending to the held list and setting it back reports nothing,
    // because both pointers lead to the same vector.
    void SetAppVersionHistory(ValueList<std::string> value) { appVersionHistory_.Set(std::move(value)); }
    const RecordList<TestDriveCar>& TestDriveCars() { return testDriveCars_.Get(); }
    // Records are compared by pointer, so a new vector with the same records in the same order is
    // no change, while one record more or another order is.
    void SetTestDriveCars(RecordList<TestDriveCar> value) { testDriveCars_.Set(std::move(value)); }
    const RecordList<SaveSystemDataArchitecture::Car>& Cars() { return cars_.Get(); }
    // The comparison sees only which cars are listed. An edit inside a car that stays in the list
    // goes unnoticed here.
    void SetCars(RecordList<SaveSystemDataArchitecture::Car> value) { cars_.Set(std::move(value)); }

    // The section types are written with their namespace because, inside this class, the getters
    // of the same names hide them.
    const std::shared_ptr<SaveSystemDataArchitecture::ExpData>& ExpData() { return expData_.Get(); }
    // Callers still holding the old pointer go on editing an object that the record no longer
    // writes.
    void SetExpData(std::shared_ptr<SaveSystemDataArchitecture::ExpData> value) {
        expData_.Set(std::move(value));
    }
    const std::shared_ptr<SaveSystemDataArchitecture::SettingsData>& SettingsData() {
        return settingsData_.Get();
    }
    // Passing null works as a reset: the next SettingsData() call creates a section with default
    // values.
    void SetSettingsData(std::shared_ptr<SaveSystemDataArchitecture::SettingsData> value) {
        settingsData_.Set(std::move(value));
    }
    const std::shared_ptr<SaveSystemDataArchitecture::TutorialData>& TutorialData() {
        return tutorialData_.Get();
    }
    void SetTutorialData(std::shared_ptr<SaveSystemDataArchitecture::TutorialData> value) {
        tutorialData_.Set(std::move(value));
    }
    const std::shared_ptr<SaveSystemDataArchitecture::LevelSystemData>& LevelSystemData() {
        return levelSystemData_.Get();
    }
    void SetLevelSystemData(std::shared_ptr<SaveSystemDataArchitecture::LevelSystemData> value) {
        levelSystemData_.Set(std::move(value));
    }
    const std::shared_ptr<SaveSystemDataArchitecture::DailySystemsData>& DailySystemsData() {
        return dailySystemsData_.Get();
    }
    void SetDailySystemsData(std::shared_ptr<SaveSystemDataArchitecture::DailySystemsData> value) {
        dailySystemsData_.Set(std::move(value));
    }
    const std::shared_ptr<SaveSystemDataArchitecture::EventSystemData>& EventSystemData() {
        return eventSystemData_.Get();
    }
    void SetEventSystemData(std::shared_ptr<SaveSystemDataArchitecture::EventSystemData> value) {
        eventSystemData_.Set(std::move(value));
    }
    const std::shared_ptr<SaveSystemDataArchitecture::NetworkData>& NetworkData() {
        return networkData_.Get();
    }
    void SetNetworkData(std::shared_ptr<SaveSystemDataArchitecture::NetworkData> value) {
        networkData_.Set(std::move(value));
    }
    const std::shared_ptr<SaveSystemDataArchitecture::OtherData>& OtherData() { return otherData_.Get(); }
    void SetOtherData(std::shared_ptr<SaveSystemDataArchitecture::OtherData> value) {
        otherData_.Set(std::move(value));
    }

    // The order here is the order of writing. When reading, the whole list is walked once for each
    // JSON key and only the member with that key acts, so keys must be unique. Renaming a key
    // drops the value from records already written, since unknown keys are skipped.
    template <typename V>
    void VisitMembers(V& v) {
        using OptText = std::optional<std::string>;
        // The user id is written as stored (null when never set) and read straight into its member.
        v.Member(
            "UserID", [this] { return userID_; }, [this](OptText x) { userID_ = std::move(x); });
        // The getter creates a missing name, so Username is written as text where UserID may be
        // null.
        v.Member(
            "Username", [this] { return Username(); }, [this](OptText x) { SetUsername(std::move(x)); });
        VisitField(v, "Gold", gold_);
        VisitField(v, "Cash", cash_);
        VisitField(v, "UserLevel", userLevel_);
        // Loading appends to a held list without calling Set: with "1.0" stored and "1.1" in the
        // JSON, the list ends as "1.0", "1.1" and nothing is reported. Populating a record that
        // already has items therefore keeps them and can double them.
        VisitField(v, "AppVersionHistory", appVersionHistory_);
        VisitField(v, "TestDriveCars", testDriveCars_);
        VisitField(v, "Cars", cars_);
        // Sections are filled in place, and members missing from the JSON keep their current
        // values. A JSON null clears the section instead, until the next read creates a default
        // one. Writing also reads through Get, so an absent section is written as a default
        // object, not as null.
        VisitField(v, "ExpData", expData_);
        VisitField(v, "SettingsData", settingsData_);
        VisitField(v, "TutorialData", tutorialData_);
        VisitField(v, "LevelSystemData", levelSystemData_);
        VisitField(v, "DailySystemsData", dailySystemsData_);
        VisitField(v, "EventSystemData", eventSystemData_);
        VisitField(v, "NetworkData", networkData_);
        VisitField(v, "OtherData", otherData_);
    }

private:
    std::optional<std::string> userID_;
    Reported<std::optional<std::string>> username_;
    Reported<int> gold_{0};
    Reported<int> cash_{0};
    Reported<int> userLevel_{0};
    // With the default rules, lists compare by identity and are created quietly, so merely reading
    // a missing list leaves the record unmarked.
    ReportedList<ValueList<std::string>> appVersionHistory_;
    ReportedList<RecordList<TestDriveCar>> testDriveCars_;
    ReportedList<RecordList<SaveSystemDataArchitecture::Car>> cars_;
    Section<SaveSystemDataArchitecture::ExpData> expData_;
    Section<SaveSystemDataArchitecture::SettingsData> settingsData_;
    Section<SaveSystemDataArchitecture::TutorialData> tutorialData_;
    Section<SaveSystemDataArchitecture::LevelSystemData> levelSystemData_;
    Section<SaveSystemDataArchitecture::DailySystemsData> dailySystemsData_;
    Section<SaveSystemDataArchitecture::EventSystemData> eventSystemData_;
    Section<SaveSystemDataArchitecture::NetworkData> networkData_;
    Section<SaveSystemDataArchitecture::OtherData> otherData_;
};

}  // namespace SaveSystemDataArchitecture
