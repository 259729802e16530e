/*
 * Keeps each day's missions and decides which day it is from the server's time, or the device's
 * when that cannot be read. A date request, started by a login reset or by Update's retry, leads
 * through TodayFromServerTime to LoadMissions, which keeps today's saved missions and draws the
 * rest. Update then counts down to midnight and loads again. AddValue and ClaimMission change
 * mission objects that the active list shares with the cache, so saving the cache also saves their
 * progress.
 */
#include "SystemsAndManagers/DailyMissionsManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "Game/RandomIndex.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "Utilities/Extensions.h"
#include "Utilities/SystemBootTime.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/DeviceClock.h"
#include "protocol/web/Pages.h"

namespace {
using namespace std::chrono;

std::shared_ptr<SaveSystemDataArchitecture::DailySystemsData> DailyData() {
    auto record = SaveSystem::PlayerData();
    if (!record) return nullptr;
    return record->DailySystemsData();
}
}  // namespace

std::string DailyMissionsManager::MissionTypeName(MissionType type) {
    if (auto name = EnumName(type)) return std::string(*name);
    return std::to_string(static_cast<int>(type));
}

Cost DailyMissionsManager::Mission::reward() const {
    return RemoteData::Instance().DailyMissionRewards()[MissionTypeName(missionType)];
}

// For the timed kind targetValue is a limit in seconds, not a count, so a single success completes
// it: with a limit of 40, reachedValue 1 is enough.
bool DailyMissionsManager::ActiveMission::IsCompleted() const {
    if (Type() == MissionType::CompleteAParkingLevelInSeconds) return reachedValue > 0;
    return reachedValue >= targetValue;
}

int DailyMissionsManager::ActiveMission::TargetValueForUI() const {
    if (Type() == MissionType::CompleteAParkingLevelInSeconds) return reachedValue > 0 ? 1 : 0;
    return targetValue;
}

// A host set for the date alone takes precedence over the general web server.
std::string DailyMissionsManager::UrlDate() {
    std::string host = engine::Settings::GetString("dailyMissionsDateHost");
    if (host.empty()) host = engine::Settings::GetString("webServerBaseUrl");
    return host + std::string(protocol::web::pages::DateTime);
}

void DailyMissionsManager::CheckInternetAndDate() {
    if (checkingInternet || internetActive) return;
    StartDateRequest();
}

void DailyMissionsManager::StartDateRequest() {
    StartRoutine(CheckInternetAndDateIE(UrlDate()));
}

engine::Routine DailyMissionsManager::CheckInternetAndDateIE(std::string url) {
    // Keeps Update and the focus handler from starting a second request; both ways out of the
    // routine clear it again.
    checkingInternet = true;
    // Dropped with the routine: a reply that comes after a login reset reaches nobody.
    engine::http::HttpRequest request =
        engine::http::HttpClient::Get(url, TimeModelForJson::RequestTimeOutSeconds());
    co_await request;
    std::optional<TimeModelForJson> reply = TimeModelForJson::FromReply(request.result());
    if (!reply) {
        // With both flags off, Update's retry timer starts counting again.
        internetActive = false;
        checkingInternet = false;
        co_return;
    }
    DateTime today = TodayFromServerTime(*reply, AnalyticsEvents::MissionsDateUnreadable);
    // At 22:30 this gives the coming midnight, with 5400 seconds left.
    nextDay = DateTime{floor<days>(today) + days{1}};
    timeRemaniningForNextDay = duration<float>(nextDay - today).count();
    // Set before the missions are loaded, so that listeners of OnUpdatedMissions already find
    // AddValue accepting progress.
    internetActive = true;
    checkingInternet = false;
    LoadMissions(today);
}

DateTime DailyMissionsManager::TodayFromServerTime(const TimeModelForJson& reply, int unreadableErrorNumber) {
    std::optional<TimeModelForJson::ServerTime> server;
    if (reply.currentDateTime) server = TimeModelForJson::ReadDateTime(*reply.currentDateTime);
    if (!server) {
        PluginCenter::Send(AnalyticsEvents::DebugError(unreadableErrorNumber));
        server = TimeModelForJson::ServerTime{engine::DeviceClock::LocalNow(), TimeModelForJson::Kind::Local};
    }
    auto daily = DailyData();
    std::optional<int> offset = daily ? daily->TimeDifference() : std::nullopt;
    // The offset is worked out once and then kept in the player's data, so a later change of the
    // device's time zone does not move the player's midnight. Whole hours only: a difference of
    // 5:30 is stored as 5. Without a player record it serves this call alone.
    if (!offset) {
        auto difference = TimeModelForJson::ToLocalTime(*server) - server->value;
        offset = static_cast<int>(duration_cast<hours>(difference).count());  // truncated toward zero
        if (daily) daily->SetTimeDifference(offset);
        SaveSystem::AsyncSave();
    }
    return server->value + hours{*offset};
}

DailyMissionsManager::MissionList DailyMissionsManager::ReadMissionsJson(
    const std::optional<std::string>& text) {
    MissionList list;
    if (!text || text->empty()) return list;
    if (!Extensions::IsValidJson(*text, list)) {
        // A failed read may have filled part of the list, so an empty one is returned instead.
        engine::Log::Warning("[DailyMissionsManager] [LoadMissions] The saved missions cannot be read");
        return {};
    }
    // Later steps read the kind through the mission pointer, so entries without one are dropped
    // here.
    std::erase_if(list, [](const std::shared_ptr<ActiveMission>& m) { return !m || !m->mission; });
    // The target was already chosen when the mission was made, so the choices are not needed any
    // more.
    for (auto& m : list) m->mission->xValues.clear();
    return list;
}

std::string DailyMissionsManager::WriteMissionsJson(const MissionList& list) {
    return Extensions::SerializeSaveSystemObject(list);
}

void DailyMissionsManager::LoadMissions(DateTime dateNow) {
    auto daily = DailyData();
    MissionList loaded = ReadMissionsJson(daily ? daily->OldOrActiveMissionsJson() : std::nullopt);

    const auto today = floor<days>(dateNow);
    MissionList todays;
    // Compared by calendar day, so a restart on the same day keeps the missions and their
    // progress. The pointers are shared with the loaded list, not copied.
    for (auto& m : loaded)
        if (floor<days>(m->creationDate) == today) todays.push_back(m);

    while (static_cast<int>(todays.size()) < CountOfMissionsToShowDaily) {
        // Drawing an entry at random and drawing again while its kind is already there is the same
        // as drawing among the entries of the kinds still missing; that also ends when the pool runs out.
        std::vector<const Mission*> candidates;
        for (const auto& entry : missions) {
            bool taken = std::any_of(todays.begin(), todays.end(),
                                     [&](const auto& m) { return m->Type() == entry.missionType; });
            if (!taken) candidates.push_back(&entry);
        }
        if (candidates.empty()) {
            engine::Log::Warning("[DailyMissionsManager] [LoadMissions] The pool holds only " +
                                 std::to_string(todays.size()) + " kinds of mission");
            break;
        }
        const Mission& entry =
            *candidates[static_cast<size_t>(RandomIndex(static_cast<int>(candidates.size())))];
        auto mission = std::make_shared<ActiveMission>();
        // A copy of its own, so the active mission does not point into the pool.
        mission->mission = std::make_shared<Mission>(entry);
        mission->targetValue =
            entry.xValues.empty()
                ? 1
                : entry.xValues[static_cast<size_t>(RandomIndex(static_cast<int>(entry.xValues.size())))];
        // This date is what lets the next load on the same day recognise the mission.
        mission->creationDate = dateNow;
        todays.push_back(mission);
        loaded.push_back(mission);
    }

    // New missions are appended, so the oldest stand at the front and go first: with a limit of
    // 10, a list of 12 loses its first two.
    if (loaded.size() > static_cast<size_t>(CountOfOldMissionsToCache))
        loaded.erase(loaded.begin(), loaded.end() - CountOfOldMissionsToCache);

    activeMissions = std::move(todays);
    missionsCache = std::move(loaded);
    SaveMissions();
    OnUpdatedMissions.Invoke();
}

// Missions are written only for a started game with a logged-in player and a chosen login method.
// Otherwise SaveMissions does nothing and the progress stays in memory.
bool DailyMissionsManager::CanWritePlayerState() {
    SaveSystem* save = SaveSystem::Instance();
    return Initializer::Initialized && save && save->logined && save->loginInfo &&
           save->loginInfo->loginMethod != LoginInfo::LoginMethod::None;
}

void DailyMissionsManager::SaveMissions() {
    if (!CanWritePlayerState()) return;
    auto daily = DailyData();
    if (!daily) return;
    daily->SetOldOrActiveMissionsJson(WriteMissionsJson(missionsCache));
    SaveSystem::AsyncSaveLocal({}, false);
}

// Credits the first unfinished active mission of the kind. Progress made before the date is known
// is dropped, not kept for later.
void DailyMissionsManager::AddValue(MissionType missionType, int value) {
    if (!internetActive) return;
    bool changed = false;
    for (auto& mission : activeMissions) {
        if (!mission || mission->Type() != missionType || mission->IsCompleted()) continue;
        if (missionType == MissionType::CompleteAParkingLevelInSeconds) {
            // Here the value is the time taken: with a limit of 60, a level finished in 45 counts
            // and one finished in 61 does not.
            if (mission->targetValue >= value) {
                mission->reachedValue += 1;
                changed = true;
                break;
            }
            continue;
        }
        // Summed wide so that a large credit cannot wrap around before the clamp.
        long long reached = static_cast<long long>(mission->reachedValue) + value;
        // Clamped to the target: 4 of 5 with 3 more gives 5, not 7.
        mission->reachedValue = static_cast<int>(std::min<long long>(reached, mission->targetValue));
        changed = true;
        break;
    }
    if (!changed) return;
    SaveMissions();
    OnUpdatedMissions.Invoke();
}

// Matches by kind and not by address, so the caller may pass a copy; this relies on a day holding
// one mission of each kind. It marks the mission as collected and pays no reward itself.
void DailyMissionsManager::ClaimMission(const ActiveMission& activeMission) {
    for (auto& mission : activeMissions)
        if (mission && mission->Type() == activeMission.Type()) {
            mission->collectedRewarded = true;
            break;
        }
    SaveMissions();
    OnUpdatedMissions.Invoke();
}

void DailyMissionsManager::RegisterForLogin() {
    ResetForLoginClassContainer::Add(this, this);
}

void DailyMissionsManager::OnResetForLogin() {
    // Stopped first, so a reply still on its way for the previous login cannot fill the lists
    // cleared below. The stopped routine can no longer clear checkingInternet, so that is done
    // here, before the new request.
    StopAllRoutines();
    internetActive = false;
    checkingInternet = false;
    counterForCheckInternet = 0;
    lastTimeForFocusGame = -1;
    timeRemaniningForNextDay = -1;
    nextDay = DateTime{};
    activeMissions = {};
    missionsCache = {};
    StartDateRequest();
}

void DailyMissionsManager::Awake() {
    // A duplicate that does not become the instance leaves the money hook alone.
    if (!SetInstance()) return;
    // Every credit of Money counts toward the money missions.
    CurrencyTransaction::countMadeMoney = [](int amount) {
        // The instance is looked up at each credit, so the hook holds no pointer to a manager that
        // may be gone.
        if (auto* manager = Instance()) manager->AddValue(MissionType::MakeMoney, amount);
    };
}

void DailyMissionsManager::Start() {
    RegisterForLogin();
}

void DailyMissionsManager::Update() {
    if (internetActive) {
        counterForCheckInternet = 0;
        // Real time: a paused game does not hold back the next day.
        timeRemaniningForNextDay -= engine::Time::unscaledDeltaTime();
        if (timeRemaniningForNextDay < 0) {
            // Every midnight passed (more than one after days in the background) moves the day on;
            // the missions are those of the last one.
            DateTime day = nextDay;
            // With a day of 86400 seconds, -90000 becomes -3600 and then 82800: two midnights have
            // passed, day is the second of them and nextDay the one after.
            while (timeRemaniningForNextDay < 0) {
                day = nextDay;
                timeRemaniningForNextDay += secondsOfADay;
                nextDay = nextDay + days{1};
            }
            LoadMissions(day);
        }
        return;
    }
    if (checkingInternet) {
        counterForCheckInternet = 0;
        return;
    }
    // Reached only while no date is known and no request is running, so failed requests are
    // repeated at the pace of checkInternetRate.
    counterForCheckInternet += engine::Time::unscaledDeltaTime();
    if (counterForCheckInternet >= checkInternetRate) {
        counterForCheckInternet = 0;
        StartDateRequest();
    }
}

void DailyMissionsManager::OnApplicationFocus(bool hasFocus) {
    if (engine::Time::time() <= 5.0f) return;
    if (!hasFocus) {
        if (internetActive) SaveMissions();
        // Time since the system started is used because changing the device's date does not affect
        // it.
        lastTimeForFocusGame = SystemBootTime::GetSystemUpTime();
        return;
    }
    // After a login reset the mark is -1, so regaining focus without a recorded loss changes
    // nothing.
    if (lastTimeForFocusGame < 2) return;
    if (internetActive) {
        // Only the countdown is moved: 600 seconds left and 900 away give -300, and the next
        // Update loads the new day.
        timeRemaniningForNextDay -=
            static_cast<float>(SystemBootTime::GetSystemUpTime() - lastTimeForFocusGame);
    } else if (!checkingInternet) {
        StartDateRequest();
    }
}

void DailyMissionsManager::OnApplicationQuit() {
    if (internetActive) SaveMissions();
}
