/*
 * Tests the daily missions from the date request to the saved record. CheckInternetAndDate asks a
 * server for the time; the reply fixes the player's day, and LoadMissions then restores that day's
 * missions or draws new ones. AddValue and ClaimMission change them, and the changes go into the
 * record as text and from there to disk. The Missions fixture builds the game, answers the
 * requests and reads back the saved file. Time moves through frames, the elapsed clock or the
 * server's reply, so a test can reach midnight without waiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <optional>
#include <set>

#include "Core/Initializer.h"
#include "Native/PluginCenter.h"
#include "Scenes/DailySystemsWindows.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "Utilities/EncryptionAndDecryption.h"
#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Files.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/DateServer.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"
#include "web/Database.h"
#include "web/WebServer.h"

using namespace std::chrono;
using MT = DailyMissionsManager::MissionType;
using Mission = DailyMissionsManager::Mission;
using SaveSystemDataArchitecture::PlayerData;

namespace {
DateTime Local(year_month_day date, hours h, minutes m = minutes{0}, seconds s = seconds{0}) {
    return DateTime{local_days{date} + h + m + s};
}

// Six kinds with one target each: every day's draw holds exactly these.
std::vector<Mission> SixKinds() {
    // The timed mission is met by a value at or below its number, the others by reaching it.
    return {{MT::MakeMoney, {5000}},
            {MT::CompleteAParkingLevelInSeconds, {60}},
            {MT::CompleteParkingLevels, {3}},
            {MT::BuyANewCar, {1}},
            {MT::LevelUp, {1}},
            {MT::CollectDailyReward, {1}}};
}

// The missions manager of a running game, with a save record, its date server and a device three
// hours east of UTC.
struct Missions {
    engine::Object subscriber;  // owns the test's handlers
    struct Options {
        bool loggedIn = true;
        // The missions drawn from; the authored pool when none.
        std::optional<std::vector<Mission>> pool = SixKinds();
        // The serialised record a previous run saved; a fresh record when empty.
        std::string savedRecord{};
    };

    engine::testing::TestWorld world;
    DateServer server;
    std::shared_ptr<PlayerData> record;
    // These pointers belong to the world's scene and must not be used after it is gone.
    SaveSystemWithRecord* save = nullptr;
    DailyMissionsManager* manager = nullptr;
    // Counts how often OnUpdatedMissions was raised after the constructor subscribed.
    int updates = 0;

    Missions() : Missions(Options{}) {}
    explicit Missions(Options o) {
        // 180 minutes east, so a reply of 09:00 UTC means 12:00 on the device; the expected dates
        // below include these three hours.
        engine::Settings::Set("utcOffsetMinutes", "180");
        engine::Settings::Set("dailyMissionsDateHost", server.Host() + "/DUNVEX");
        Initializer::Initialized = true;
        {
            engine::DeferAwake defer;
            auto& scene = world.scene();
            scene.CreateObject("PluginCenter").AddComponent<PluginCenter>();
            scene.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
            save = &scene.CreateObject("SaveSystem").AddComponent<SaveSystemWithRecord>();
            manager = &DailySystemsWindows::AddDailyMissionsManager(scene);
            // The pool is replaced while waking is still deferred, so the manager doesn't wake
            // with the authored one.
            if (o.pool) manager->missions = *o.pool;
        }
        record = o.savedRecord.empty() ? std::make_shared<PlayerData>()
                                       : SaveSystem::DeserializeData(o.savedRecord);
        save->StartWith(record, o.loggedIn);
        world.Step();
        // Added after the first frame, so updates raised during the start aren't counted.
        manager->OnUpdatedMissions.Add(subscriber, [this] { ++updates; });
    }

    // Waits for the transfers and runs the frame that hands over their results.
    void Arrive() {
        // The order matters: a frame run before the transfer is done would find no result to hand
        // over.
        engine::http::HttpClient::WaitIdle();
        world.Step();
    }
    // The record the saves wrote to the data folder; none before the first save.
    std::shared_ptr<PlayerData> OnDisk() {
        // Saves are written on the task pool, so a pending write has to finish before the file is
        // read.
        engine::TaskPool::WaitIdle();
        auto text = engine::Files::ReadAll(
            std::filesystem::path(world.DataPath().string() + SaveSystem::DataFileName));
        std::string plain;
        // A missing file and one that can't be deciphered both give null.
        if (!text || !EncryptionAndDecryption::TryDecrypt(*text, plain)) return nullptr;
        return SaveSystem::DeserializeData(plain);
    }
    // Removes the saved file and lets the shortest time between two saves pass.
    void ForgetTheSave() {
        // A write still under way could put the file back after its removal.
        engine::TaskPool::WaitIdle();
        std::filesystem::remove(std::filesystem::path(world.DataPath().string() + SaveSystem::DataFileName));
        // Without this pause the next save could fall inside the minimum interval and be held
        // back, and a test would wrongly find no file.
        world.RunFor(SaveSystem::minimumSaveInterval + 0.1f);
    }
    void Connect(const std::string& currentDateTime) {
        // The answer is set before the request goes out, so the reply can't be an earlier one.
        server.Answer(currentDateTime);
        manager->CheckInternetAndDate();
        Arrive();
    }
    DailyMissionsManager::ActiveMission& Of(MT type) {
        for (auto& m : manager->activeMissions)
            if (m->Type() == type) return *m;
        // Throwing fails the test with the name of the kind instead of going on with no mission.
        throw std::runtime_error("no mission of kind " + DailyMissionsManager::MissionTypeName(type));
    }
    std::vector<MT> Kinds() const {
        std::vector<MT> kinds;
        // The kinds keep the order of the active missions, so comparing two lists also compares
        // their order.
        for (auto& m : manager->activeMissions) kinds.push_back(m->Type());
        return kinds;
    }
    std::set<DateTime> Dates() const {
        std::set<DateTime> dates;
        // Equal dates collapse in the set, so a single element shows that the whole draw shares
        // one creation date.
        for (auto& m : manager->activeMissions) dates.insert(m->creationDate);
        return dates;
    }
    // A record without saved missions gives a blank text, which a test can search without a check
    // of its own.
    std::string SavedText() { return record->DailySystemsData()->OldOrActiveMissionsJson().value_or(""); }
};
}  // namespace

TEST(DailyMissions, TheAddressIsTheWebServersUnlessItsOwnHostIsSet) {
    engine::testing::TestWorld world;
    engine::Settings::Set("webServerBaseUrl", "http://game.example:8080/DUNVEX");
    // With no host of its own the date request goes to the web server's base address; the script
    // name is appended in both cases.
    EXPECT_EQ(DailyMissionsManager::UrlDate(), "http://game.example:8080/DUNVEX/DateTime.php");
    engine::Settings::Set("dailyMissionsDateHost", "http://dates.example/DUNVEX");
    EXPECT_EQ(DailyMissionsManager::UrlDate(), "http://dates.example/DUNVEX/DateTime.php");
}

TEST(DailyMissions, ReportsBeforeTheServerDateAreDroppedAndTheRequestIsRetriedEveryFiveSeconds) {
    Missions m;
    m.server.AnswerBody("busy", 503);
    m.manager->CheckInternetAndDate();
    EXPECT_TRUE(m.manager->checkingInternet);
    m.Arrive();
    EXPECT_FALSE(m.manager->internetActive);
    EXPECT_FALSE(m.manager->checkingInternet);
    // There are no missions to add to yet, and the report isn't kept for later: after the date
    // arrives only the second 100 is counted.
    m.manager->AddValue(MT::MakeMoney, 100);
    EXPECT_TRUE(m.manager->activeMissions.empty());
    EXPECT_EQ(m.updates, 0);

    // 4.9 seconds stay just short of the retry and the further 0.2 pass it, which pins the
    // interval at five seconds from both sides.
    m.world.RunFor(4.9f);
    EXPECT_EQ(m.server.requests, 1);
    m.server.Answer("2024-05-01T09:00:00Z");
    m.world.RunFor(0.2f);
    m.Arrive();
    EXPECT_EQ(m.server.requests, 2);
    ASSERT_TRUE(m.manager->internetActive);
    EXPECT_EQ(m.manager->activeMissions.size(), 6u);
    m.manager->AddValue(MT::MakeMoney, 100);
    EXPECT_EQ(m.Of(MT::MakeMoney).reachedValue, 100);
    // Known for the rest of the run: no more requests.
    m.manager->CheckInternetAndDate();
    m.world.RunFor(6);
    EXPECT_EQ(m.server.requests, 2);
}

TEST(DailyMissions, TheDayIsReadFromAUtcReplyAndFromAReplyWithAnOffset) {
    struct Case {
        std::string reply;
        DateTime today;
        int offset;
    };
    // 22:30 UTC is 01:30 of the next day on this device, so a reply taken without the shift would
    // give the wrong day's missions. The third case, 20:30, becomes 23:30 and stays on its day.
    for (const auto& c : std::vector<Case>{
             {"2024-05-01T22:30:00Z", Local(2024y / May / 2, 1h, 30min), 3},
             // Converted to the device's time when read, so no hours are added.
             {"2024-05-01T22:30:00+00:00", Local(2024y / May / 2, 1h, 30min), 0},
             // Without a zone the time counts as UTC.
             {"2024-05-01T20:30:00", Local(2024y / May / 1, 23h, 30min), 3},
         }) {
        Missions m;
        m.Connect(c.reply);
        ASSERT_TRUE(m.manager->internetActive) << c.reply;
        EXPECT_EQ(m.Dates(), std::set<DateTime>{c.today}) << c.reply;
        EXPECT_EQ(m.record->DailySystemsData()->TimeDifference(), c.offset) << c.reply;
        // The hour offset must also reach the file, since a later run reads it from there.
        auto saved = m.OnDisk();
        ASSERT_TRUE(saved) << c.reply;
        EXPECT_EQ(saved->DailySystemsData()->TimeDifference(), c.offset) << c.reply;
        // The next day begins at the midnight after today: from 01:30 on 2 May that is 3 May
        // 00:00, 81000 seconds away.
        EXPECT_EQ(m.manager->nextDay, DateTime{floor<days>(c.today) + days{1}}) << c.reply;
        EXPECT_NEAR(m.manager->timeRemaniningForNextDay,
                    duration<float>(m.manager->nextDay - c.today).count(), 0.1)
            << c.reply;
    }
}

TEST(DailyMissions, AStoredHourOffsetIsKeptAndAnUnreadableTimeFallsBackToTheDevicesClock) {
    {
        Missions m;
        // A stored offset wins over the device's three hours: 22:30 plus 5 is 03:30 on 2 May.
        m.record->DailySystemsData()->SetTimeDifference(5);
        m.Connect("2024-05-01T22:30:00Z");
        EXPECT_EQ(m.Dates(), std::set<DateTime>{Local(2024y / May / 2, 3h, 30min)});
        EXPECT_EQ(m.record->DailySystemsData()->TimeDifference(), 5);
    }
    for (const std::string body : {R"({"id":"x","currentDateTime":"soon"})", R"({"id":"x"})"}) {
        Missions m;
        // 08:00 UTC on the device's clock is 11:00 local, in another month than the server dates
        // of the other tests, so the source of the date is plain.
        engine::DeviceClock::SetUtcNow(sys_days{2024y / July / 10} + 8h);
        m.server.AnswerBody(body);
        m.manager->CheckInternetAndDate();
        m.Arrive();
        ASSERT_TRUE(m.manager->internetActive) << body;
        ASSERT_EQ(m.Dates().size(), 1u) << body;
        // The device's clock moves on with the frames.
        EXPECT_EQ(floor<minutes>(*m.Dates().begin()), Local(2024y / July / 10, 11h)) << body;
        // The device's clock already gives local time, so no hours are to be added.
        EXPECT_EQ(m.record->DailySystemsData()->TimeDifference(), 0) << body;
        // The fallback is reported once for each reply that can't be read.
        EXPECT_EQ(engine::services::AnalyticsLog::Events("engine", "game_debug_error_15").size(), 1u) << body;
    }
}

TEST(DailyMissions, SixMissionsOfSixKindsComeBackWithTheirProgressAfterARestartTheSameDay) {
    std::string saved;
    std::vector<MT> kinds;
    {
        // The first run lives in this block, so its world is gone before the second one starts.
        Missions m({.pool = std::nullopt});
        m.Connect("2024-05-01T09:00:00Z");
        kinds = m.Kinds();
        ASSERT_EQ(kinds.size(), 6u);
        // As many different kinds as missions, so none was drawn twice.
        EXPECT_EQ(std::set<MT>(kinds.begin(), kinds.end()).size(), 6u);
        // Connecting has already saved once; with that file gone, the one found below can only
        // come from AddValue.
        m.ForgetTheSave();
        // A report of 1 brings the reached value to 1 for a counted kind and also for the timed
        // one, where it is a time within the limit, so it doesn't matter which kind came first.
        m.manager->AddValue(kinds[0], 1);
        auto onDisk = m.OnDisk();
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(onDisk->DailySystemsData()->OldOrActiveMissionsJson(), m.SavedText());

        auto json = engine::Json::parse(m.SavedText());
        ASSERT_EQ(json.size(), 6u);
        std::vector<std::string> keys;
        for (auto& [key, value] : json[0].items()) keys.push_back(key);
        // The keys are compared in the order they were written, so both their names and their
        // sequence are fixed by this test.
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"mission", "targetValue", "reachedValue", "collectedRewarded",
                                            "creationDate", "TargetValueForUI", "IsCompleted"}));
        EXPECT_EQ(json[0]["mission"]["missionType"], static_cast<int>(kinds[0]));
        EXPECT_TRUE(json[0]["mission"]["reward"].contains("Price"));
        // 09:00 UTC is noon on the device, written with the day before the month.
        EXPECT_EQ(json[0]["creationDate"], "01.05.2024 12:00:00");
        EXPECT_EQ(json[0]["reachedValue"], 1);
        // The whole record is carried over, as a restarted game would find it.
        saved = SaveSystem::SerializeData(*m.record);
    }
    Missions again({.pool = std::nullopt, .savedRecord = saved});
    // 18:00 UTC is 21:00 on the device, still the same day, so the missions must be restored
    // rather than drawn.
    again.Connect("2024-05-01T18:00:00Z");
    EXPECT_EQ(again.Kinds(), kinds);
    EXPECT_EQ(again.Of(kinds[0]).reachedValue, 1);
    EXPECT_EQ(again.manager->missionsCache.size(), 6u);
}

TEST(DailyMissions, APlayerWhoIsNotLoggedInGetsMissionsForTheRunOnly) {
    Missions m({.loggedIn = false});
    m.Connect("2024-05-01T09:00:00Z");
    EXPECT_EQ(m.manager->activeMissions.size(), 6u);
    // The missions can be played, but they enter neither the record nor a file.
    EXPECT_FALSE(m.record->DailySystemsData()->OldOrActiveMissionsJson());
    EXPECT_FALSE(m.OnDisk());
}

TEST(DailyMissions, ProgressStopsAtTheTargetAndAFinishedMissionTakesNoMoreReports) {
    Missions m;
    m.Connect("2024-05-01T09:00:00Z");
    // Loading the day has raised the event already, so later counts are taken relative to this
    // one.
    int updates = m.updates;
    m.manager->AddValue(MT::MakeMoney, 3000);
    EXPECT_EQ(m.Of(MT::MakeMoney).reachedValue, 3000);
    // 3000 plus 4000 would be 7000; the value stops at the target of 5000.
    m.manager->AddValue(MT::MakeMoney, 4000);
    EXPECT_EQ(m.Of(MT::MakeMoney).reachedValue, 5000);
    EXPECT_TRUE(m.Of(MT::MakeMoney).IsCompleted());
    EXPECT_EQ(m.updates, updates + 2);
    m.ForgetTheSave();
    m.manager->AddValue(MT::MakeMoney, 10);
    EXPECT_EQ(m.Of(MT::MakeMoney).reachedValue, 5000);
    EXPECT_EQ(m.updates, updates + 2);
    // The file was removed before the last report, so its absence shows that a finished mission
    // causes no save.
    EXPECT_FALSE(m.OnDisk());

    // A huge credit cannot wrap the sum around.
    m.manager->AddValue(MT::CompleteParkingLevels, 1);
    // 1 plus INT_MAX doesn't fit in an int; the result must still be the target, 3.
    m.manager->AddValue(MT::CompleteParkingLevels, INT_MAX);
    EXPECT_EQ(m.Of(MT::CompleteParkingLevels).reachedValue, 3);

    auto& timed = m.Of(MT::CompleteAParkingLevelInSeconds);
    EXPECT_EQ(timed.TargetValueForUI(), 0);
    // For the timed mission the report is a duration: 75 seconds miss the limit of 60, while
    // exactly 60 meet it. The reached value then becomes 1, not the number of seconds.
    m.manager->AddValue(MT::CompleteAParkingLevelInSeconds, 75);
    EXPECT_EQ(timed.reachedValue, 0);
    m.manager->AddValue(MT::CompleteAParkingLevelInSeconds, 60);
    EXPECT_EQ(timed.reachedValue, 1);
    EXPECT_TRUE(timed.IsCompleted());
    EXPECT_EQ(timed.TargetValueForUI(), 1);

    m.manager->ClaimMission(m.Of(MT::MakeMoney));
    EXPECT_TRUE(m.Of(MT::MakeMoney).collectedRewarded);
    auto json = engine::Json::parse(m.SavedText());
    int claimed = 0;
    // Each flag adds 0 or 1, so the sum is the number of claimed missions in the saved text.
    for (auto& entry : json) claimed += entry["collectedRewarded"].get<bool>();
    EXPECT_EQ(claimed, 1);
}

TEST(DailyMissions, TheDayRollsOverAtMidnightEvenWhileTheGameIsPaused) {
    Missions m;
    m.Connect("2024-05-01T20:59:50Z");  // 23:59:50 on the device
    EXPECT_NEAR(m.manager->timeRemaniningForNextDay, 10, 0.05);
    // Game time stands still from here on, so the countdown has to run on real time.
    engine::Time::SetTimeScale(0);
    const int updates = m.updates;
    // 9.9 seconds end just before midnight, and 0.2 more pass it.
    m.world.RunFor(9.9f);
    EXPECT_EQ(m.Dates(), std::set<DateTime>{Local(2024y / May / 1, 23h, 59min, 50s)});
    m.world.RunFor(0.2f);
    // The new missions carry midnight itself as their date, not the moment of the frame that
    // noticed it.
    EXPECT_EQ(m.Dates(), std::set<DateTime>{Local(2024y / May / 2, 0h)});
    EXPECT_EQ(m.updates, updates + 1);
    // The new countdown is a full day of 86400 seconds less the fraction of a second already
    // passed.
    EXPECT_GT(m.manager->timeRemaniningForNextDay, 86399.0f);
    EXPECT_LE(m.manager->timeRemaniningForNextDay, 86400.0f);
    EXPECT_EQ(m.manager->nextDay, Local(2024y / May / 3, 0h));
    // Six missions of yesterday stay in the cache beside today's six.
    EXPECT_EQ(m.manager->missionsCache.size(), 12u);
}

TEST(DailyMissions, TimeInTheBackgroundCountsTowardTheNextDay) {
    struct Case {
        std::int64_t awaySeconds;
        DateTime day;
        DateTime nextDay;
        float remaining;
    };
    // Six seconds of play make it 22:00:06. Two hours away lead to 00:00:06 on 2 May, which leaves
    // 86394 seconds; three days away lead to 22:00:06 on 4 May, which leaves 7194.
    for (const auto& c : std::vector<Case>{
             // Two hours away from 22:00: the new day is two hours old less the six seconds played.
             {7200, Local(2024y / May / 2, 0h), Local(2024y / May / 3, 0h), 86400 - 6},
             // Three days away: the missions of the last midnight passed, and its countdown.
             {3 * 86400, Local(2024y / May / 4, 0h), Local(2024y / May / 5, 0h), 7200 - 6},
         }) {
        Missions m;
        engine::DeviceInfo::SetElapsedRealtimeMs(1'000'000);
        m.Connect("2024-05-01T19:00:00Z");  // 22:00 on the device, two hours to midnight
        m.world.RunFor(6);
        engine::Application::RaiseFocus(false);
        // The elapsed time is given in milliseconds but remembered in seconds: 1,000,000 becomes
        // 1000.
        EXPECT_EQ(m.manager->lastTimeForFocusGame, 1000);
        // Only the elapsed clock is moved, so the time away has to be taken from it and not from
        // the frames.
        engine::DeviceInfo::SetElapsedRealtimeMs(1'000'000 + c.awaySeconds * 1000);
        engine::Application::RaiseFocus(true);
        m.world.Step();
        EXPECT_EQ(m.Dates(), std::set<DateTime>{c.day}) << c.awaySeconds;
        EXPECT_EQ(m.manager->nextDay, c.nextDay) << c.awaySeconds;
        EXPECT_NEAR(m.manager->timeRemaniningForNextDay, c.remaining, 0.5) << c.awaySeconds;
    }
}

TEST(DailyMissions, FocusRegainedWhileOfflineAsksAtOnce) {
    Missions m;
    m.server.AnswerBody("", 500);
    m.manager->CheckInternetAndDate();
    m.Arrive();
    m.world.RunFor(5.5f);  // past the first five seconds of game time, one retry failed
    m.Arrive();
    // The count so far is noted instead of assumed, as the retries before it aren't what is
    // tested.
    const int asked = m.server.requests;
    engine::DeviceInfo::SetElapsedRealtimeMs(50'000);
    engine::Application::RaiseFocus(false);
    // The elapsed clock didn't move between the two calls, so the new request comes from the
    // return of focus and not from time away.
    engine::Application::RaiseFocus(true);
    // No time is run here, so the five-second retry can't be what sends the request.
    m.Arrive();
    EXPECT_EQ(m.server.requests, asked + 1);
}

TEST(DailyMissions, ThreeDaysOfPlayKeepTheLastTwoDaysInTheSave) {
    Missions m;
    m.Connect("2024-05-01T09:00:00Z");
    // Later days are loaded directly, without a reply or a midnight for each.
    m.manager->LoadMissions(Local(2024y / May / 2, 0h));
    m.manager->LoadMissions(Local(2024y / May / 3, 0h));
    auto cached = DailyMissionsManager::ReadMissionsJson(m.SavedText());
    // Two days of six missions; the six of 1 May have been dropped.
    ASSERT_EQ(cached.size(), 12u);
    std::set<DateTime> dayStarts;
    for (auto& mission : cached) dayStarts.insert(DateTime{floor<days>(mission->creationDate)});
    EXPECT_EQ(dayStarts, (std::set<DateTime>{Local(2024y / May / 2, 0h), Local(2024y / May / 3, 0h)}));
}

TEST(DailyMissions, MissionsOfTheSameDayOfAnotherMonthAreNotTodays) {
    Missions m;
    // Set by hand because no date is requested here and reports are dropped until one is known.
    m.manager->internetActive = true;
    m.manager->LoadMissions(Local(2024y / April / 5, 10h));
    m.manager->AddValue(MT::LevelUp, 1);
    // Both dates are the fifth at the same hour, so a comparison of the day number alone would
    // bring back April's missions with their progress.
    m.manager->LoadMissions(Local(2024y / May / 5, 10h));
    EXPECT_EQ(m.Dates(), std::set<DateTime>{Local(2024y / May / 5, 10h)});
    EXPECT_EQ(m.Of(MT::LevelUp).reachedValue, 0);
    EXPECT_EQ(m.manager->missionsCache.size(), 12u);
}

TEST(DailyMissions, APoolWithFewerKindsThanADayNeedsGivesWhatItHas) {
    // Three entries but only two kinds: MakeMoney is listed twice and can be drawn once.
    Missions m(
        {.pool = std::vector<Mission>{{MT::MakeMoney, {1000}}, {MT::LevelUp, {}}, {MT::MakeMoney, {2000}}}});
    // The capture starts before Connect, since the shortage is logged during the draw.
    engine::LogCapture log;
    m.Connect("2024-05-01T09:00:00Z");
    EXPECT_EQ(m.manager->activeMissions.size(), 2u);
    EXPECT_EQ(m.Of(MT::LevelUp).targetValue, 1);  // no targets authored
    EXPECT_TRUE(log.Contains("The pool holds only 2 kinds of mission"));
}

TEST(DailyMissions, AnUnreadableSavedTextGivesSixNewMissions) {
    // The texts are a list cut short, an object in place of a list, entries that are null or hold
    // no mission, and an empty list.
    for (const std::string text :
         {"[{\"mission\":", "{\"not\":\"a list\"}", "[null, {\"mission\": null}]", "[]"}) {
        Missions m;
        m.record->DailySystemsData()->SetOldOrActiveMissionsJson(text);
        m.Connect("2024-05-01T09:00:00Z");
        EXPECT_EQ(m.manager->activeMissions.size(), 6u) << text;
        // The unreadable text must also be replaced in the record, or the next start would meet it
        // again.
        EXPECT_EQ(DailyMissionsManager::ReadMissionsJson(m.SavedText()).size(), 6u) << text;
    }
}

TEST(DailyMissions, AReplyThatComesAfterALoginResetIsDropped) {
    Missions m;
    m.server.HoldNext("2024-05-01T09:00:00Z");
    m.manager->CheckInternetAndDate();
    // The first request has to be at the server before the answer is changed; otherwise it could
    // receive the June date itself.
    m.server.WaitForHeldRequest();
    m.server.Answer("2024-06-01T09:00:00Z");
    const int updates = m.updates;
    ResetForLoginClassContainer::OnReset();
    // The reset alone raises no update; listeners hear of new missions only when a date has come.
    EXPECT_EQ(m.updates, updates);
    EXPECT_TRUE(m.manager->checkingInternet);
    // The held reply of 1 May arrives after the reset and must not decide the day.
    m.server.Release();
    m.Arrive();
    m.world.RunFor(0.5f);
    ASSERT_TRUE(m.manager->internetActive);
    EXPECT_EQ(m.Dates(), std::set<DateTime>{Local(2024y / June / 1, 12h)});
    // Looks for the old month in the saved text, where missions drawn from the dropped reply would
    // show up.
    EXPECT_EQ(m.SavedText().find("05.2024"), std::string::npos);
    // One request from before the reset and one after it.
    EXPECT_EQ(m.server.requests, 2);
}

TEST(DailyMissions, ARequestThatNeverEndsTimesOutAndTheRetryGoesOn) {
    Missions m;
    // A short limit keeps the test quick, as the request can end only by running into it.
    engine::Settings::Set("dateRequestTimeOutSeconds", "0.3");
    m.server.NeverAnswer();
    m.manager->CheckInternetAndDate();
    m.Arrive();
    EXPECT_FALSE(m.manager->checkingInternet);
    EXPECT_FALSE(m.manager->internetActive);
    m.world.RunFor(5.1f);
    // The retry is under way by now; the server doesn't answer this one either, so the flag stays
    // up until it times out in turn.
    EXPECT_TRUE(m.manager->checkingInternet);
    m.Arrive();
    EXPECT_EQ(m.server.requests, 2);
    EXPECT_FALSE(m.manager->checkingInternet);
}

TEST(DailyMissions, TheGamesOwnWebServerGivesTheDate) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("curbside-daily-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // Server and database live in this block, so they are closed before the folder is removed.
        web::Database database(folder / "web.db");
        web::WebServer server(database);
        server.Start();
        Missions m;
        // Set after the fixture is built, because its constructor points the date host at its own
        // server.
        engine::Settings::Set("webServerBaseUrl", server.BaseUrl());
        engine::Settings::Set("dailyMissionsDateHost", "");
        m.manager->CheckInternetAndDate();
        m.Arrive();
        ASSERT_TRUE(m.manager->internetActive);
        ASSERT_EQ(m.Dates().size(), 1u);
        auto drawn = *m.Dates().begin();
        // Both clocks move on during the test, so the dates are only required to lie within a
        // minute of each other.
        EXPECT_LT(abs(drawn - engine::DeviceClock::LocalNow()), minutes{1});
    }
    std::filesystem::remove_all(folder);
}

TEST(DailyMissions, EveryAuthoredKindHasARewardAndADescriptionWithItsTarget) {
    engine::testing::TestWorld world;
    auto& scene = world.scene();
    scene.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
    auto& language = scene.CreateObject("LanguageManager").AddComponent<LanguageManager>();
    // Called by hand because no frame runs in this test.
    language.LoadSystem();
    for (const auto& entry : DailySystemsWindows::MissionPool()) {
        const std::string name = DailyMissionsManager::MissionTypeName(entry.missionType);
        // The reward is worked out by a call, so a kind without one shows up here and not when a
        // player claims it.
        EXPECT_NO_THROW(entry.reward()) << name;
        EXPECT_FALSE(entry.xValues.empty()) << name;
        for (LanguageType l : language.availableLanguages) {
            // A number no text would hold by itself, so finding it shows that the target was
            // filled in for that language.
            std::string text = language.GetValue(name, l, {"4321"});
            EXPECT_NE(text.find("4321"), std::string::npos) << name << " in " << LanguageTypeName(l);
        }
    }
}
