#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "Utilities/SingletonComponent.h"

// Keeps five return reminders scheduled for after the player leaves: 1, 3, 7, 14 and 30 days
// after the game is paused or closed. Every pause or quit cancels the earlier reminders and
// schedules the five anew; resuming only cancels them, so none fires while the game is in use.
// The ids it scheduled are kept in the preference "LocalNotifications".
class LocalNotificationManager : public SingletonComponent<LocalNotificationManager> {
public:
    enum class TimeType { Seconds = 0, Minutes = 1, Hours = 2, Days = 3 };

    static constexpr const char* PreferenceKey = "LocalNotifications";
    // The title of every reminder: the setting "productName".
    static std::string ProductName();

    // Set to 0 on every cancellation.
    int scheduledNotificationCount = 0;

    // Registers a new channel and schedules one notification on it, afterTimes units from now; a
    // failure leaves that reminder out.
    void CreateNotification(const std::string& title, const std::string& body, int afterTimes,
                            TimeType timeType);
    // Schedules the five reminders; nothing without the language manager.
    void GiveLocalNotificationOrder();
    // Cancels the stored ids and everything else, and deletes the game's own channels.
    void CancelAllNotifications();

    // The game is in use again after it was closed: the reminders of the last run are cancelled.
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    std::mt19937 random_{std::random_device{}()};
};
