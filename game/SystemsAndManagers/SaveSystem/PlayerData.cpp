#include "SystemsAndManagers/SaveSystem/PlayerData.h"

#include "Utilities/Extensions.h"

namespace SaveSystemDataArchitecture {

namespace {

template <typename L>
const L& CreateList(L& stored) {
    if (!stored) stored = std::make_shared<typename L::element_type>();
    return stored;
}

template <typename L>
void StoreList(L& stored, L value) {
    if (!Extensions::CheckListClassesAreSame(stored, value)) ReportChange();
    stored = std::move(value);
}

template <typename S>
const std::shared_ptr<S>& CreateSection(std::shared_ptr<S>& stored) {
    if (!stored) stored = std::make_shared<S>();
    return stored;
}

}  // namespace

const std::string& PlayerData::UserID() {
    if (!userID_) userID_ = std::string();
    return *userID_;
}

void PlayerData::SetUserID(std::optional<std::string> userID) {
    userID_ = std::move(userID);
}

const std::string& PlayerData::Username() {
    if (!username_) username_ = std::string();
    return *username_;
}

void PlayerData::SetUsername(std::optional<std::string> value) {
    StoreAndReport(username_, std::move(value));
}
void PlayerData::SetGold(int value) {
    StoreAndReport(gold_, value);
}
void PlayerData::SetCash(int value) {
    StoreAndReport(cash_, value);
}
void PlayerData::SetUserLevel(int value) {
    StoreAndReport(userLevel_, value);
}

const ValueList<std::string>& PlayerData::AppVersionHistory() {
    return CreateList(appVersionHistory_);
}
void PlayerData::SetAppVersionHistory(ValueList<std::string> value) {
    StoreList(appVersionHistory_, std::move(value));
}
const RecordList<TestDriveCar>& PlayerData::TestDriveCars() {
    return CreateList(testDriveCars_);
}
void PlayerData::SetTestDriveCars(RecordList<TestDriveCar> value) {
    StoreList(testDriveCars_, std::move(value));
}
const RecordList<Car>& PlayerData::Cars() {
    return CreateList(cars_);
}
void PlayerData::SetCars(RecordList<Car> value) {
    StoreList(cars_, std::move(value));
}

const std::shared_ptr<ExpData>& PlayerData::ExpData() {
    return CreateSection(expData_);
}
const std::shared_ptr<SettingsData>& PlayerData::SettingsData() {
    return CreateSection(settingsData_);
}
const std::shared_ptr<TutorialData>& PlayerData::TutorialData() {
    return CreateSection(tutorialData_);
}
const std::shared_ptr<LevelSystemData>& PlayerData::LevelSystemData() {
    return CreateSection(levelSystemData_);
}
const std::shared_ptr<DailySystemsData>& PlayerData::DailySystemsData() {
    return CreateSection(dailySystemsData_);
}
const std::shared_ptr<EventSystemData>& PlayerData::EventSystemData() {
    return CreateSection(eventSystemData_);
}
const std::shared_ptr<NetworkData>& PlayerData::NetworkData() {
    return CreateSection(networkData_);
}
const std::shared_ptr<OtherData>& PlayerData::OtherData() {
    return CreateSection(otherData_);
}

}  // namespace SaveSystemDataArchitecture
