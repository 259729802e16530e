/*
 * Checks the reminders that LocalNotificationManager schedules when the game is paused or quit,
 * and their removal on resume. The tests raise application events or cancel directly, then compare
 * the local device's notifications, channels and request log with the stored preference. That
 * preference links one run of the scheduling to the next: it lists the ids to cancel, each
 * followed by a comma. Channels are cleaned up by their id instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Native/LocalNotificationManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Prefs.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/testing/TestWorld.h"

using namespace std::chrono;
using engine::DeviceClock;
using engine::services::LocalNotificationService;
using engine::services::NotificationService;

namespace {
// The reminders manager with the language manager, on a device at 20:15 UTC on 1 May 2024,
// three hours east of UTC.
struct Reminders {
    engine::testing::TestWorld world;
    std::shared_ptr<LocalNotificationService> device = std::make_shared<LocalNotificationService>();
    LocalNotificationManager* manager = nullptr;

    // Offset, clock and device are set before the manager exists, so it never sees other values.
    // Without the language manager there is no source for the reminder texts.
    explicit Reminders(bool withLanguage = true) {
        engine::Settings::Set("utcOffsetMinutes", "180");
        DeviceClock::SetUtcNow(sys_days{2024y / May / 1} + 20h + 15min);
        NotificationService::SetAgent(device);
        if (withLanguage) world.scene().CreateObject("LanguageManager").AddComponent<LanguageManager>();
        manager =
            &world.scene().CreateObject("LocalNotificationManager").AddComponent<LocalNotificationManager>();
        world.Step();
    }
    std::string Stored() const {
        // The fallback tells a preference that was never written from one stored as an empty list.
        return engine::Prefs::GetString(LocalNotificationManager::PreferenceKey, "<none>");
    }
    std::vector<std::string> ChannelIds() const {
        std::vector<std::string> ids;
        for (auto& c : device->GetNotificationChannels()) ids.push_back(c.id);
        return ids;
    }
    int CancelsById() const {
        auto requests = device->Requests();
        return static_cast<int>(std::count_if(requests.begin(), requests.end(), [](const std::string& r) {
            // Searching from position 0 matches only at the start, and the trailing space keeps
            // out requests whose names merely begin the same way.
            return r.rfind("CancelNotification ", 0) == 0;
        }));
    }
};
}  // namespace

TEST(LocalNotificationManager, PausingTwiceLeavesExactlyTheFiveRemindersAndTheirIds) {
    Reminders r;
    engine::Application::RaisePause(true);
    engine::Application::RaisePause(true);
    auto scheduled = r.device->Notifications();
    ASSERT_EQ(scheduled.size(), 5u);
    const local_days today = local_days{2024y / May / 1};
    // Days are counted in local time: 20:15 UTC plus 180 minutes is 23:15, still 1 May. The last
    // reminder therefore falls on 31 May at 23:15.
    const std::vector<local_days> expected{today + days(1), today + days(3), today + days(7),
                                           today + days(14), today + days(30)};
    std::string ids;
    for (size_t i = 0; i < scheduled.size(); ++i) {
        const auto& n = scheduled[i].notification;
        // Rounding down to minutes ignores any seconds the clock has moved on since it was set.
        EXPECT_EQ(floor<minutes>(n.fireTime), expected[i] + 23h + 15min) << i;
        EXPECT_EQ(n.title, "Curbside");
        EXPECT_TRUE(n.shouldAutoCancel);
        EXPECT_NE(n.text, "NAN") << i;  // every body key is in the table
        // The comma follows the last id too, as in the stored list.
        ids += std::to_string(scheduled[i].id) + ",";
    }
    EXPECT_EQ(scheduled[0].notification.text,
              LanguageManager::Instance()->GetValue("localNotificationOneDay"));
    EXPECT_EQ(scheduled[4].notification.text,
              LanguageManager::Instance()->GetValue("localNotificationThirtyDays"));
    EXPECT_EQ(r.Stored(), ids);
    EXPECT_EQ(r.CancelsById(), 5);  // the second pause cancelled the first one's five

    // One channel per reminder, the earlier ones gone; the device's own channel stays.
    auto channels = r.device->GetNotificationChannels();
    // Five reminder channels and the device's own.
    ASSERT_EQ(channels.size(), 6u);
    EXPECT_EQ(channels[0].id, "miscellaneous");
    for (size_t i = 1; i < channels.size(); ++i) {
        EXPECT_EQ(channels[i].id.rfind("channel_id", 0), 0u) << channels[i].id;
        // Channel 0 belongs to the device, so channel i goes with reminder i - 1.
        EXPECT_EQ(channels[i].id, scheduled[i - 1].channelId);
        EXPECT_EQ(channels[i].importance, NotificationService::Importance::High);
        EXPECT_EQ(channels[i].lockScreenVisibility, NotificationService::LockScreenVisibility::Public);
        EXPECT_TRUE(channels[i].canBypassDnd && channels[i].canShowBadge && channels[i].enableLights &&
                    channels[i].enableVibration);
    }
}

TEST(LocalNotificationManager, ResumingLeavesNoReminderAndAnEmptyStoredList) {
    Reminders r;
    engine::Application::RaisePause(true);
    ASSERT_EQ(r.device->Notifications().size(), 5u);
    engine::Application::RaisePause(false);
    EXPECT_TRUE(r.device->Notifications().empty());
    EXPECT_EQ(r.Stored(), "");
    EXPECT_EQ(r.ChannelIds(), std::vector<std::string>{"miscellaneous"});
    EXPECT_EQ(r.manager->scheduledNotificationCount, 0);
}

TEST(LocalNotificationManager, TheStoredListIsReadForWholeIdsOnly) {
    Reminders r;
    // Only empty parts lie around this comma, so there is nothing to cancel.
    engine::Prefs::SetString(LocalNotificationManager::PreferenceKey, ",");
    r.manager->CancelAllNotifications();
    EXPECT_EQ(r.CancelsById(), 0);
    EXPECT_EQ(r.Stored(), "");

    // Of the parts 12, abc, an empty one, 7x, 40 and the empty end, only 12 and 40 are whole
    // numbers. 7x must not be read as 7.
    engine::Prefs::SetString(LocalNotificationManager::PreferenceKey, "12,abc,,7x,40,");
    r.manager->CancelAllNotifications();
    auto requests = r.device->Requests();
    EXPECT_EQ(r.CancelsById(), 2);
    EXPECT_NE(std::find(requests.begin(), requests.end(), "CancelNotification 12"), requests.end());
    EXPECT_NE(std::find(requests.begin(), requests.end(), "CancelNotification 40"), requests.end());
}

TEST(LocalNotificationManager, OnlyTheGamesOwnChannelsAreDeleted) {
    Reminders r;
    for (const char* id :
         {"channel_id5", "Channel_ID-9", "channel_idMISCELLANEOUS", "Miscellaneous_channel_id", "updates"}) {
        NotificationService::Channel c;
        c.id = id;
        r.device->RegisterChannel(c);
    }
    r.manager->CancelAllNotifications();
    // The first two are deleted because the prefix is compared without regard to case.
    // channel_idMISCELLANEOUS has the prefix but stays, as it also contains the name of the
    // device's channel. In Miscellaneous_channel_id the prefix is not at the start, and updates
    // does not have it.
    EXPECT_EQ(r.ChannelIds(), (std::vector<std::string>{"miscellaneous", "channel_idMISCELLANEOUS",
                                                        "Miscellaneous_channel_id", "updates"}));
}

TEST(LocalNotificationManager, WithoutTheLanguageManagerOrWhenSendingFailsNothingIsLeftScheduled) {
    {
        Reminders r(false);
        // An id left from earlier must still be cancelled, which shows that the clean-up does not
        // depend on the language manager.
        engine::Prefs::SetString(LocalNotificationManager::PreferenceKey, "3,");
        engine::Application::RaisePause(true);
        EXPECT_TRUE(r.device->Notifications().empty());
        EXPECT_EQ(r.CancelsById(), 1);
        EXPECT_EQ(r.Stored(), "");
    }
    Reminders r;
    engine::Settings::Set(LocalNotificationService::SendFailsSetting, "true");
    engine::LogCapture log;
    // Quitting schedules the reminders just as pausing does. Each of the five attempts fails and
    // is logged, so one failure does not stop the rest, and no failed reminder enters the stored
    // list.
    engine::Application::RaiseQuit();
    EXPECT_TRUE(r.device->Notifications().empty());
    EXPECT_EQ(r.Stored(), "");
    EXPECT_EQ(log.Count("[LocalNotificationManager] A reminder was not scheduled"), 5);
}
