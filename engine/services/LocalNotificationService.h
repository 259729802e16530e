#pragma once
// The local notifications of this build: nothing pops up; what the device would hold is kept in
// "notifications.json" in the data folder, written whole after every change and read again at the
// next start, so a player can see the channels and every scheduled notification with its fire
// time. Settings: "notificationChannels" (default "miscellaneous"), the ids of the channels the
// device has before the game registers any, separated by ","; "notificationSendFails" (default
// false) makes every notification fail to schedule. Every request is recorded and written to the
// engine log as "[Notifications] " followed by its name.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/services/NotificationService.h"
#include "engine/services/RequestLog.h"

namespace engine::services {

class LocalNotificationService : public NotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";
    static constexpr const char* ChannelsSetting = "notificationChannels";
    static constexpr const char* SendFailsSetting = "notificationSendFails";

    struct Stored {
        int id = 0;
        std::string channelId;
        Notification notification;
    };

    void RegisterChannel(const Channel& channel) override;
    int SendNotification(const Notification& notification, const std::string& channelId) override;
    void CancelNotification(int id) override;
    void CancelScheduledNotification(int id) override;
    void CancelDisplayedNotification(int id) override;
    void CancelAllNotifications() override;
    void CancelAllScheduledNotifications() override;
    void CancelAllDisplayedNotifications() override;
    std::vector<Channel> GetNotificationChannels() override;
    void DeleteNotificationChannel(const std::string& channelId) override;

    // What the device holds now, in the order it was scheduled.
    std::vector<Stored> Notifications();
    // The requests in the order they came ("SendNotification", "CancelNotification 12", ...).
    std::vector<std::string> Requests() const;

    // The local-clock text a fire time is written with: "2024-05-01T18:30:00".
    static std::string FormatTime(DeviceClock::LocalTime time);

private:
    struct State {
        int nextId = 1;
        std::vector<Channel> channels;
        std::vector<Stored> notifications;
    };

    void Record(const std::string& request) { requests_.Record(request); }
    // The state, read from the file at first use.
    State& Loaded();
    void Write();
    // Removes the notifications that match; writes the file when any went.
    template <typename Pred>
    void RemoveWhere(Pred pred);
    static bool Displayed(const Stored& stored);

    mutable std::mutex mutex_;
    RequestLog requests_{"[Notifications] "};
    std::optional<State> state_;
};

}  // namespace engine::services
