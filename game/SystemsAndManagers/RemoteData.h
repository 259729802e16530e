#pragma once
// The game's tunable data: prices, rewards, unlock rules, first balances, seasonal switches and the
// pacing of advertisements. Built with the defaults below, so the game is complete offline; the
// remote configuration may replace values at start-up. Read everywhere through RemoteData::Instance().
#include <array>
#include <optional>
#include <string>

#include "Core/Cost.h"
#include "SystemsAndManagers/RemoteDataTable.h"
#include "Utilities/EnumTraits.h"
#include "engine/core/Json.h"
#include "engine/services/RemoteConfigValue.h"

class RemoteData {
public:
    // The reward of one parking, drift or free-drive event level.
    struct LevelRewardData {
        std::optional<Cost> Reward;  // none: no reward
        int ExpReward = 0;

        LevelRewardData() = default;
        LevelRewardData(Cost reward, int expReward) : Reward(reward), ExpReward(expReward) {}
        friend bool operator==(const LevelRewardData&, const LevelRewardData&) = default;
        friend void to_json(engine::Json& j, const LevelRewardData& row);
        friend void from_json(const engine::Json& j, LevelRewardData& row);
    };

    // How a tuning menu or a game mode is unlocked.
    struct UnlockFeatureData {
        enum class AchieveType { ByWatchingVideo = 0, ByPayPrice = 1, ByReachLevel = 2, Free = 3 };

        AchieveType AchieveMethod = AchieveType::ByWatchingVideo;
        int NecessaryLevel = 0;              // the player level that unlocks it under ByReachLevel
        std::optional<Cost> NecessaryPrice;  // what is paid under ByPayPrice

        UnlockFeatureData() = default;
        UnlockFeatureData(AchieveType achieveMethod, int necessaryLevel, std::optional<Cost> necessaryPrice)
            : AchieveMethod(achieveMethod), NecessaryLevel(necessaryLevel), NecessaryPrice(necessaryPrice) {}
        friend bool operator==(const UnlockFeatureData&, const UnlockFeatureData&) = default;
        friend void to_json(engine::Json& j, const UnlockFeatureData& row);
        friend void from_json(const engine::Json& j, UnlockFeatureData& row);
    };

    // One day of the 30-day reward calendar.
    struct DailyRewardDay {
        enum class RewardType { Gold = 0, Cash = 1, Car = 2 };

        RewardType RewardCurrency = RewardType::Gold;
        int RewardAmount = 0;
        std::optional<std::string> CarName;  // the car id on a Car day

        DailyRewardDay() = default;
        DailyRewardDay(RewardType rewardCurrency, int rewardAmount, std::optional<std::string> carName)
            : RewardCurrency(rewardCurrency), RewardAmount(rewardAmount), CarName(std::move(carName)) {}
        friend bool operator==(const DailyRewardDay&, const DailyRewardDay&) = default;
        friend void to_json(engine::Json& j, const DailyRewardDay& row);
        friend void from_json(const engine::Json& j, DailyRewardDay& row);
    };

    using CostTable = RemoteDataTable<std::string, Cost>;
    using DailyRewardTable = RemoteDataTable<int, DailyRewardDay>;
    using LevelRewardTable = RemoteDataTable<std::string, LevelRewardData>;
    using UnlockFeatureTable = RemoteDataTable<std::string, UnlockFeatureData>;

    // Every built-in default.
    RemoteData();

    // The data of the remote-configuration manager at the moment of the call; fails when the
    // manager does not exist.
    static RemoteData& Instance();

    bool RamadanEventActive() const { return ramadanEventActive; }
    void SetRamadanEventActive(bool value) { ramadanEventActive = value; }
    bool EasterEventActive() const { return easterEventActive; }
    void SetEasterEventActive(bool value) { easterEventActive = value; }
    bool ShowBannerInFreeMode() const { return showBannerInFreeMode; }
    void SetShowBannerInFreeMode(bool value) { showBannerInFreeMode = value; }
    bool ShowInterstitialWhenFirstActionHappened() const { return showInterstitialWhenFirstActionHappened; }
    void SetShowInterstitialWhenFirstActionHappened(bool value) {
        showInterstitialWhenFirstActionHappened = value;
    }
    bool CanShowInterstitialEveryXSeconds() const { return canShowInterstitialEveryXSeconds; }
    void SetCanShowInterstitialEveryXSeconds(bool value) { canShowInterstitialEveryXSeconds = value; }
    float ShowInterstitialEveryXSeconds() const { return showInterstitialEveryXSeconds; }
    void SetShowInterstitialEveryXSeconds(float value) { showInterstitialEveryXSeconds = value; }
    bool CanShowInterstitialEveryCompletingXParkingLevels() const {
        return canShowInterstitialEveryCompletingXParkingLevels;
    }
    void SetCanShowInterstitialEveryCompletingXParkingLevels(bool value) {
        canShowInterstitialEveryCompletingXParkingLevels = value;
    }
    int ShowInterstitialEveryCompletingXParkingLevels() const {
        return showInterstitialEveryCompletingXParkingLevels;
    }
    void SetShowInterstitialEveryCompletingXParkingLevels(int value) {
        showInterstitialEveryCompletingXParkingLevels = value;
    }
    bool CanShowInterstitialEveryCompletingXDriftLevels() const {
        return canShowInterstitialEveryCompletingXDriftLevels;
    }
    void SetCanShowInterstitialEveryCompletingXDriftLevels(bool value) {
        canShowInterstitialEveryCompletingXDriftLevels = value;
    }
    int ShowInterstitialEveryCompletingXDriftLevels() const {
        return showInterstitialEveryCompletingXDriftLevels;
    }
    void SetShowInterstitialEveryCompletingXDriftLevels(int value) {
        showInterstitialEveryCompletingXDriftLevels = value;
    }
    int InitialMoney() const { return initialMoney; }
    void SetInitialMoney(int value) { initialMoney = value; }
    int InitialGold() const { return initialGold; }
    void SetInitialGold(int value) { initialGold = value; }

    // Tables and costs are the stored objects themselves: copy a row before changing it.
    CostTable& CarPrices() { return carPrices; }
    const CostTable& CarPrices() const { return carPrices; }
    void SetCarPrices(CostTable value) { carPrices = std::move(value); }
    CostTable& CustomizationPrices() { return customizationPrices; }
    const CostTable& CustomizationPrices() const { return customizationPrices; }
    void SetCustomizationPrices(CostTable value) { customizationPrices = std::move(value); }
    CostTable& FreeRewards() { return freeRewards; }
    const CostTable& FreeRewards() const { return freeRewards; }
    void SetFreeRewards(CostTable value) { freeRewards = std::move(value); }
    DailyRewardTable& DailyRewards() { return dailyRewards; }
    const DailyRewardTable& DailyRewards() const { return dailyRewards; }
    void SetDailyRewards(DailyRewardTable value) { dailyRewards = std::move(value); }
    Cost& ChangeNamePrice() { return changeNamePrice; }
    const Cost& ChangeNamePrice() const { return changeNamePrice; }
    void SetChangeNamePrice(Cost value) { changeNamePrice = value; }
    CostTable& DailyMissionRewards() { return dailyMissionRewards; }
    const CostTable& DailyMissionRewards() const { return dailyMissionRewards; }
    void SetDailyMissionRewards(CostTable value) { dailyMissionRewards = std::move(value); }
    LevelRewardTable& ParkingLevelRewards() { return parkingLevelRewards; }
    const LevelRewardTable& ParkingLevelRewards() const { return parkingLevelRewards; }
    void SetParkingLevelRewards(LevelRewardTable value) { parkingLevelRewards = std::move(value); }
    LevelRewardTable& DriftLevelRewards() { return driftLevelRewards; }
    const LevelRewardTable& DriftLevelRewards() const { return driftLevelRewards; }
    void SetDriftLevelRewards(LevelRewardTable value) { driftLevelRewards = std::move(value); }
    LevelRewardTable& EventLevelRewards() { return eventLevelRewards; }
    const LevelRewardTable& EventLevelRewards() const { return eventLevelRewards; }
    void SetEventLevelRewards(LevelRewardTable value) { eventLevelRewards = std::move(value); }
    UnlockFeatureTable& UnlockFeatures() { return unlockFeatures; }
    const UnlockFeatureTable& UnlockFeatures() const { return unlockFeatures; }
    void SetUnlockFeatures(UnlockFeatureTable value) { unlockFeatures = std::move(value); }
    float MultiplayerAdsTime() const { return multiplayerAdsTime; }
    void SetMultiplayerAdsTime(float value) { multiplayerAdsTime = value; }

    // The defaults handed to the remote-configuration service: key to value, in table order.
    engine::Json GetValues() const;
    // Applies fetched values step by step; a step that fails is logged and leaves its values.
    // Nothing changes when data is none. Never fails.
    void OnFetchData(const engine::services::RemoteConfigValues* data);

    // The whole object as JSON (the cache file's content), and back: reading starts from the
    // defaults, replaces single values, and puts table rows in by key.
    friend void to_json(engine::Json& j, const RemoteData& data);
    friend void from_json(const engine::Json& j, RemoteData& data);

private:
    bool ramadanEventActive = false;
    bool easterEventActive = false;
    bool showBannerInFreeMode = true;
    bool showInterstitialWhenFirstActionHappened = false;
    bool canShowInterstitialEveryXSeconds = true;
    float showInterstitialEveryXSeconds = 120;
    bool canShowInterstitialEveryCompletingXParkingLevels = true;
    int showInterstitialEveryCompletingXParkingLevels = 3;
    bool canShowInterstitialEveryCompletingXDriftLevels = true;
    int showInterstitialEveryCompletingXDriftLevels = 2;
    int initialMoney = 22000;
    int initialGold = 10;
    CostTable carPrices;
    CostTable customizationPrices;
    CostTable freeRewards;
    DailyRewardTable dailyRewards;
    Cost changeNamePrice{20, Currency::Gold};
    CostTable dailyMissionRewards;
    LevelRewardTable parkingLevelRewards;
    LevelRewardTable driftLevelRewards;
    LevelRewardTable eventLevelRewards;
    UnlockFeatureTable unlockFeatures;

public:
    // Public as well as behind MultiplayerAdsTime; the cache carries it under both names.
    float multiplayerAdsTime = 240;
};

// JSON texts hold these by their names.
template <>
struct EnumTraits<RemoteData::UnlockFeatureData::AchieveType> {
    using E = RemoteData::UnlockFeatureData::AchieveType;
    static constexpr std::array<EnumEntry<E>, 4> entries{{{E::ByWatchingVideo, "ByWatchingVideo"},
                                                          {E::ByPayPrice, "ByPayPrice"},
                                                          {E::ByReachLevel, "ByReachLevel"},
                                                          {E::Free, "Free"}}};
    static constexpr bool byName = true;
};

template <>
struct EnumTraits<RemoteData::DailyRewardDay::RewardType> {
    using E = RemoteData::DailyRewardDay::RewardType;
    static constexpr std::array<EnumEntry<E>, 3> entries{
        {{E::Gold, "Gold"}, {E::Cash, "Cash"}, {E::Car, "Car"}}};
    static constexpr bool byName = true;
};
