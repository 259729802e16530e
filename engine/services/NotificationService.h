#pragma once
// The device's local notifications: channels the game registers and notifications scheduled on
// them for a moment of the device's local clock, each with the id the service gives it. A
// notification whose moment has come counts as displayed, before that as scheduled. Main thread.
// The agent of the run is the local one (LocalNotificationService) unless a test or a real
// platform puts another one, or none, in its place.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DeviceClock.h"

namespace engine::services {

class NotificationService {
public:
    enum class Importance { None, Low, Default, High };
    enum class LockScreenVisibility { Secret, Private, Public };
    enum class Style { None, BigText };

    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        Importance importance = Importance::Default;
        bool canBypassDnd = false;
        bool canShowBadge = false;
        bool enableLights = false;
        bool enableVibration = false;
        LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
    };

    struct Notification {
        std::string title;
        std::string text;
        DeviceClock::LocalTime fireTime{};
        Style style = Style::None;
        // Removed when the player taps it.
        bool shouldAutoCancel = false;
    };

    virtual ~NotificationService() = default;

    // Adds the channel, or replaces the one with its id.
    virtual void RegisterChannel(const Channel& channel) = 0;
    // Schedules the notification on a registered channel and returns its id; throws
    // std::runtime_error when it cannot be scheduled.
    virtual int SendNotification(const Notification& notification, const std::string& channelId) = 0;
    // Removes the notification whatever its state / only while scheduled / only once displayed.
    virtual void CancelNotification(int id) = 0;
    virtual void CancelScheduledNotification(int id) = 0;
    virtual void CancelDisplayedNotification(int id) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual std::vector<Channel> GetNotificationChannels() = 0;
    virtual void DeleteNotificationChannel(const std::string& channelId) = 0;

    // None when the device has no notifications.
    static std::shared_ptr<NotificationService> Agent();
    static void SetAgent(std::shared_ptr<NotificationService> agent);
};

}  // namespace engine::services
