#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Cost.h"
#include "SystemsAndManagers/SaveSystem/IResettableForLogin.h"
#include "SystemsAndManagers/TimeModelForJson.h"
#include "Utilities/DateTime.h"
#include "Utilities/EnumTraits.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/Routine.h"

// Six missions of six kinds each day, drawn from an authored pool. Progress is reported from the
// whole game through AddValue; the day follows the game server's clock, asked of the date-time
// endpoint and retried every 5 s of real time until it answers. Before that, no missions exist and
// reports are dropped.
class DailyMissionsManager : public SingletonComponent<DailyMissionsManager>, public IResettableForLogin {
public:
    // The kinds of mission. A kind's name is also the localization key of its description and the
    // key of its reward in RemoteData::DailyMissionRewards.
    enum class MissionType {
        CompleteParkingLevels = 0,
        MakeScoreInDriftMode = 1,
        CreateARoomForMultiplayerMode = 2,
        BuyANewCar = 3,
        ChangeColorOfYourCar = 4,
        ChangeWheelOfYourCar = 5,
        BuyANewSpoilerForYourCar = 6,
        CollectDailyReward = 7,
        CompleteAParkingLevelInSeconds = 8,
        MakeMoneyByWatchingAVideo = 9,
        JoinARoomInMultiplayerMode = 11,
        JoinARoomThatIncludingMountainMapInMultiplayer = 12,
        MakeMoney = 13,
        CompleteDriftLevels = 14,
        CompleteEventsInFreeDriveMode = 15,
        CompleteASpeedCheckEventInFreeMode = 16,
        DriveKmInFreeRideModeInCityMap = 17,
        LevelUp = 18,
        DoubleYourRewardByWatchingAVideo = 19,
        ChangeSpoilerOfYourCar = 21,
        CompleteALevelWithoutCrashing = 22,
        CompleteCheckpointLevels = 23,
        PaintYourCarWithASkin = 24,
        FollowUsOnSocialMedia = 25,
        PaintYourCarToChromeColor = 26,
        PaintYourCarToMatteColor = 27,
        CompleteParkourLevels = 28,
        CompleteTimeLevels = 29,
        CompleteMountainParkingLevels = 30,
        DriveKmInFreeRideModeInMountainMap = 31,
        SpendTimeInMultiplayerMode = 32,
    };
    // The kind's name ("MakeMoney"); its number for a value without a name.
    static std::string MissionTypeName(MissionType type);
    // Started through the start-up scene, a save system exists and its player logged in with a
    // login method: only then are the player's daily missions and rewards written.
    static bool CanWritePlayerState();

    // One entry of the pool.
    class Mission {
    public:
        MissionType missionType = MissionType::CompleteParkingLevels;
        // The possible targets; never saved.
        std::vector<int> xValues;

        Mission() = default;
        Mission(MissionType type, std::vector<int> targets)
            : missionType(type), xValues(std::move(targets)) {}

        // The entry of RemoteData::DailyMissionRewards under the kind's name; fails without one.
        Cost reward() const;

        // Derived members are written for the readers of the save and ignored when read back.
        template <typename V>
        void VisitMembers(V& v) {
            v.Member(
                "missionType", [this] { return missionType; }, [this](MissionType x) { missionType = x; });
            v.Member(
                "reward", [this] { return engine::Json(reward()); }, [](const engine::Json&) {});
        }
    };

    // One mission of a day.
    class ActiveMission {
    public:
        std::shared_ptr<Mission> mission;
        int targetValue = 0;
        int reachedValue = 0;
        bool collectedRewarded = false;
        // The server-based time at which it was drawn.
        DateTime creationDate{};

        // A timed parking mission is complete with one level inside the limit; the others at the target.
        bool IsCompleted() const;
        // A timed parking mission shows 1 once completed, else 0; the others their target.
        int TargetValueForUI() const;
        MissionType Type() const {
            return mission ? mission->missionType : MissionType::CompleteParkingLevels;
        }

        template <typename V>
        void VisitMembers(V& v) {
            v.Member(
                "mission", [this] { return mission; },
                [this](std::shared_ptr<Mission> x) { mission = std::move(x); });
            v.Member(
                "targetValue", [this] { return targetValue; }, [this](int x) { targetValue = x; });
            v.Member(
                "reachedValue", [this] { return reachedValue; }, [this](int x) { reachedValue = x; });
            v.Member(
                "collectedRewarded", [this] { return collectedRewarded; },
                [this](bool x) { collectedRewarded = x; });
            v.Member(
                "creationDate", [this] { return creationDate; }, [this](DateTime x) { creationDate = x; });
            v.Member(
                "TargetValueForUI", [this] { return engine::Json(TargetValueForUI()); },
                [](const engine::Json&) {});
            v.Member(
                "IsCompleted", [this] { return engine::Json(IsCompleted()); }, [](const engine::Json&) {});
        }
    };
    using MissionList = std::vector<std::shared_ptr<ActiveMission>>;

    static constexpr int CountOfMissionsToShowDaily = 6;
    static constexpr int CountOfOldMissionsToCache = 12;
    static constexpr float checkInternetRate = 5.0f;
    static constexpr float secondsOfADay = 86400.0f;
    // The date-time endpoint: the setting "dailyMissionsDateHost" (empty: the web server's base
    // address, "webServerBaseUrl") followed by "/DateTime.php".
    static std::string UrlDate();

    // The pool; authored.
    std::vector<Mission> missions;
    // The server time is known and the day's missions exist.
    bool internetActive = false;
    bool checkingInternet = false;
    float counterForCheckInternet = 0;
    int lastTimeForFocusGame = -1;
    float timeRemaniningForNextDay = -1;
    DateTime nextDay{};
    // Today's missions in drawing order; the same objects are in missionsCache.
    MissionList activeMissions;
    // The missions written to the save, oldest first.
    MissionList missionsCache;
    // Raised whenever the missions change (UpdatedMissionsEvent).
    engine::Event<> OnUpdatedMissions;

    // Starts a date request unless one runs or the server time is known.
    void CheckInternetAndDate();
    // Reports progress toward today's first unfinished mission of the kind.
    void AddValue(MissionType missionType, int value);
    // Marks today's mission of the same kind as claimed, saves and tells the listeners.
    void ClaimMission(const ActiveMission& activeMission);
    // Builds today's missions for a server-based date and time.
    void LoadMissions(DateTime dateNow);
    // Writes missionsCache to the save when the player's state may be written.
    void SaveMissions();
    engine::Routine CheckInternetAndDateIE(std::string url);

    // The saved missions text read back; empty for an empty or unreadable text.
    static MissionList ReadMissionsJson(const std::optional<std::string>& text);
    static std::string WriteMissionsJson(const MissionList& list);

    // Today on the server's clock as the device counts days: the reply's time (the device's local
    // time when it cannot be read, with the beacon for `unreadableErrorNumber`) plus the device's
    // hour offset, measured once and kept in the save.
    static DateTime TodayFromServerTime(const TimeModelForJson& reply, int unreadableErrorNumber);

    void RegisterForLogin() override;
    void OnResetForLogin() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    void StartDateRequest();
};

template <>
struct EnumTraits<DailyMissionsManager::MissionType> {
    using T = DailyMissionsManager::MissionType;
    static constexpr std::array<EnumEntry<T>, 31> entries{{
        {T::CompleteParkingLevels, "CompleteParkingLevels"},
        {T::MakeScoreInDriftMode, "MakeScoreInDriftMode"},
        {T::CreateARoomForMultiplayerMode, "CreateARoomForMultiplayerMode"},
        {T::BuyANewCar, "BuyANewCar"},
        {T::ChangeColorOfYourCar, "ChangeColorOfYourCar"},
        {T::ChangeWheelOfYourCar, "ChangeWheelOfYourCar"},
        {T::BuyANewSpoilerForYourCar, "BuyANewSpoilerForYourCar"},
        {T::CollectDailyReward, "CollectDailyReward"},
        {T::CompleteAParkingLevelInSeconds, "CompleteAParkingLevelInSeconds"},
        {T::MakeMoneyByWatchingAVideo, "MakeMoneyByWatchingAVideo"},
        {T::JoinARoomInMultiplayerMode, "JoinARoomInMultiplayerMode"},
        {T::JoinARoomThatIncludingMountainMapInMultiplayer, "JoinARoomThatIncludingMountainMapInMultiplayer"},
        {T::MakeMoney, "MakeMoney"},
        {T::CompleteDriftLevels, "CompleteDriftLevels"},
        {T::CompleteEventsInFreeDriveMode, "CompleteEventsInFreeDriveMode"},
        {T::CompleteASpeedCheckEventInFreeMode, "CompleteASpeedCheckEventInFreeMode"},
        {T::DriveKmInFreeRideModeInCityMap, "DriveKmInFreeRideModeInCityMap"},
        {T::LevelUp, "LevelUp"},
        {T::DoubleYourRewardByWatchingAVideo, "DoubleYourRewardByWatchingAVideo"},
        {T::ChangeSpoilerOfYourCar, "ChangeSpoilerOfYourCar"},
        {T::CompleteALevelWithoutCrashing, "CompleteALevelWithoutCrashing"},
        {T::CompleteCheckpointLevels, "CompleteCheckpointLevels"},
        {T::PaintYourCarWithASkin, "PaintYourCarWithASkin"},
        {T::FollowUsOnSocialMedia, "FollowUsOnSocialMedia"},
        {T::PaintYourCarToChromeColor, "PaintYourCarToChromeColor"},
        {T::PaintYourCarToMatteColor, "PaintYourCarToMatteColor"},
        {T::CompleteParkourLevels, "CompleteParkourLevels"},
        {T::CompleteTimeLevels, "CompleteTimeLevels"},
        {T::CompleteMountainParkingLevels, "CompleteMountainParkingLevels"},
        {T::DriveKmInFreeRideModeInMountainMap, "DriveKmInFreeRideModeInMountainMap"},
        {T::SpendTimeInMultiplayerMode, "SpendTimeInMultiplayerMode"},
    }};
};
