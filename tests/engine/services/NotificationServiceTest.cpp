/*
 * Exercises the local notification service on a device with a pinned clock and UTC offset, so that
 * fire times come out as fixed values. A channel is registered first and notifications are then
 * sent to it by id; the outcome is read from the service or from the JSON file it writes into the
 * world's data directory. That file is also what carries channels and notifications from one
 * service object to the next. Each test makes its Device before the service, because the Device
 * sets up the world, clock and settings the service works with.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Files.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/services/NotificationService.h"
#include "engine/testing/TestWorld.h"

using namespace std::chrono;
using engine::DeviceClock;
using engine::services::LocalNotificationService;
using engine::services::NotificationService;

namespace {
// The device at 10:00 UTC on 1 May 2024, two hours east of UTC.
struct Device {
    // As a member, the world exists before the constructor body changes its settings and clock.
    engine::testing::TestWorld world;
    Device() {
        engine::Settings::Set("utcOffsetMinutes", "120");
        DeviceClock::SetUtcNow(sys_days{2024y / May / 1} + 10h);
    }
    engine::Json File() const {
        auto text = engine::Files::ReadAll(world.DataPath() / LocalNotificationService::kFileName);
        // A missing file ends the test here instead of passing for a file with no notifications.
        if (!text) throw std::runtime_error("no notifications file");
        return engine::Json::parse(*text);
    }
};

NotificationService::Notification In(seconds delay, const std::string& text) {
    NotificationService::Notification n;
    n.title = "Curbside";
    n.text = text;
    // Fire times are local: 10:00 UTC with an offset of 120 minutes makes LocalNow 12:00.
    n.fireTime = DeviceClock::LocalNow() + delay;
    n.shouldAutoCancel = true;
    return n;
}

NotificationService::Channel Channel(const std::string& id) {
    NotificationService::Channel c;
    c.id = id;
    c.name = "Curbside";
    c.importance = NotificationService::Importance::High;
    return c;
}
}  // namespace

TEST(LocalNotificationService,
     ScheduledNotificationsAreWrittenWithTheirLocalFireTimesAndRemovedWhenCancelled) {
    Device device;
    LocalNotificationService service;
    service.RegisterChannel(Channel("channel_id7"));
    const int first = service.SendNotification(In(days(1), "Come back"), "channel_id7");
    const int second = service.SendNotification(In(hours(3), "Later"), "channel_id7");
    EXPECT_NE(first, second);

    engine::Json file = device.File();
    // Entries stay in sending order, not in order of fire time: the one due in a day comes before
    // the one due in three hours.
    ASSERT_EQ(file["notifications"].size(), 2u);
    EXPECT_EQ(file["notifications"][0]["id"], first);
    EXPECT_EQ(file["notifications"][0]["fireTime"], "2024-05-02T12:00:00");
    EXPECT_EQ(file["notifications"][0]["text"], "Come back");
    EXPECT_EQ(file["notifications"][0]["channel"], "channel_id7");
    EXPECT_EQ(file["notifications"][1]["fireTime"], "2024-05-01T15:00:00");
    // Index 0 is the device's own channel, so the registered one is at 1.
    EXPECT_EQ(file["channels"][1]["importance"], "High");

    service.CancelNotification(first);
    file = device.File();
    ASSERT_EQ(file["notifications"].size(), 1u);
    EXPECT_EQ(file["notifications"][0]["id"], second);
    service.CancelAllNotifications();
    EXPECT_TRUE(device.File()["notifications"].empty());
}

TEST(LocalNotificationService, ANotificationIsScheduledUntilItsMomentAndDisplayedAfter) {
    Device device;
    LocalNotificationService service;
    service.RegisterChannel(Channel("channel_id1"));
    const int id = service.SendNotification(In(seconds(10), "Soon"), "channel_id1");
    // The notification is still waiting for its moment, so cancelling displayed ones must leave it
    // alone.
    service.CancelDisplayedNotification(id);
    service.CancelAllDisplayedNotifications();
    ASSERT_EQ(service.Notifications().size(), 1u);
    // Eleven seconds of frames carry the device clock past the ten second fire time. From here the
    // notification counts as displayed, and the calls that cancel scheduled ones no longer touch
    // it.
    device.world.RunFor(11.0f, 0.5f);
    service.CancelScheduledNotification(id);
    service.CancelAllScheduledNotifications();
    ASSERT_EQ(service.Notifications().size(), 1u);
    service.CancelDisplayedNotification(id);
    EXPECT_TRUE(service.Notifications().empty());
}

TEST(LocalNotificationService, TheNextRunFindsTheChannelsAndNotificationsOfTheLastOne) {
    Device device;
    int id = 0;
    {
        LocalNotificationService lastRun;
        EXPECT_EQ(lastRun.GetNotificationChannels().size(), 1u);  // the device's own channel
        lastRun.RegisterChannel(Channel("channel_id-42"));
        // The scope ends right after this, so the second service can learn of the channel and the
        // notification only from what was stored.
        id = lastRun.SendNotification(In(days(3), "Three days"), "channel_id-42");
    }
    LocalNotificationService service;
    auto channels = service.GetNotificationChannels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].id, "miscellaneous");
    EXPECT_EQ(channels[1].id, "channel_id-42");
    auto stored = service.Notifications();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, id);
    EXPECT_EQ(stored[0].notification.fireTime, local_days{2024y / May / 4} + 12h);
    // Numbering goes on from the stored ids; starting over could give a new notification the id of
    // one still waiting.
    EXPECT_GT(service.SendNotification(In(days(1), "Next"), "channel_id-42"), id);

    // Deleting a channel also removes the notifications sent to it, including the one sent just
    // above.
    service.DeleteNotificationChannel("channel_id-42");
    EXPECT_EQ(service.GetNotificationChannels().size(), 1u);
    EXPECT_TRUE(service.Notifications().empty());
}

TEST(LocalNotificationService, FailuresThrowAndAnUnreadableFileIsLoggedAndStartedAfresh) {
    Device device;
    // The broken file has to be in place before the service is made and first used.
    engine::Files::WriteAllAtomic(device.world.DataPath() / LocalNotificationService::kFileName, "{not json");
    // The setting is a comma-separated list of channel ids, and the space after the comma is not
    // part of the id.
    engine::Settings::Set(LocalNotificationService::ChannelsSetting, "miscellaneous, updates");
    engine::LogCapture log;
    LocalNotificationService service;
    auto channels = service.GetNotificationChannels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1].id, "updates");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "notifications.json cannot be read"));

    // Sending to a channel that was not registered throws.
    EXPECT_THROW(service.SendNotification(In(days(1), "x"), "channel_id9"), std::runtime_error);
    service.RegisterChannel(Channel("channel_id9"));
    engine::Settings::Set(LocalNotificationService::SendFailsSetting, "true");
    // The channel exists now, so this throw comes from the setting alone. Neither memory nor the
    // file may keep a notification whose sending failed.
    EXPECT_THROW(service.SendNotification(In(days(1), "x"), "channel_id9"), std::runtime_error);
    EXPECT_TRUE(service.Notifications().empty());
    EXPECT_TRUE(device.File()["notifications"].empty());
}
