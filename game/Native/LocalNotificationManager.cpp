/*
 * Cancels and reschedules the return reminders through the platform's notification service, and
 * keeps the ids it gets back as comma-ended text in the preferences so that a later run can still
 * cancel them. Pause and quit cancel first and then schedule, while start and resume stop after
 * cancelling. CreateNotification appends to the stored text and CancelAllNotifications empties it,
 * so cancelling has to come before scheduling. Each reminder gets a channel of its own, which a
 * later cancellation finds again by a piece of its id.
 */
#include "Native/LocalNotificationManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "SystemsAndManagers/LanguageManager.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Prefs.h"
#include "engine/services/NotificationService.h"

namespace {
using engine::services::NotificationService;

// The reminders in the order they are scheduled: days after leaving and the body's key.
constexpr std::array<std::pair<int, const char*>, 5> kReminders{{
    {1, "localNotificationOneDay"},
    {3, "localNotificationThreeDays"},
    {7, "localNotificationSevenDays"},
    {14, "localNotificationFourteenDays"},
    {30, "localNotificationThirtyDays"},
}};

// The coarser chrono units convert to seconds implicitly and without loss, so 3 with Days becomes
// 259200 seconds.
std::chrono::seconds Delay(int afterTimes, LocalNotificationManager::TimeType timeType) {
    switch (timeType) {
        case LocalNotificationManager::TimeType::Seconds:
            return std::chrono::seconds(afterTimes);
        case LocalNotificationManager::TimeType::Minutes:
            return std::chrono::minutes(afterTimes);
        case LocalNotificationManager::TimeType::Hours:
            return std::chrono::hours(afterTimes);
        case LocalNotificationManager::TimeType::Days:
            return std::chrono::days(afterTimes);
    }
    // Reached only by a value outside the four enumerators, which is then counted as seconds.
    return std::chrono::seconds(afterTimes);
}

// Works on a copy, so the caller's text stays as it was. The lambda takes an unsigned char because
// std::tolower is undefined for negative values other than EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Reads back the text CreateNotification builds: "12,-7," gives 12 and -7, and the empty piece
// after the last comma is dropped. The loop ends because start moves past end in every round.
std::vector<int> StoredIds(const std::string& stored) {
    std::vector<int> ids;
    for (size_t start = 0; start <= stored.size();) {
        size_t end = stored.find(',', start);
        if (end == std::string::npos) end = stored.size();
        const char* first = stored.data() + start;
        const char* last = stored.data() + end;
        int id = 0;
        auto [at, error] = std::from_chars(first, last, id);
        // A piece counts only when from_chars used it up to its last character, so "12x" or a
        // number too large for int is skipped and the pieces after it are still read.
        if (first != last && error == std::errc() && at == last) ids.push_back(id);
        start = end + 1;
    }
    return ids;
}
}  // namespace

std::string LocalNotificationManager::ProductName() {
    return engine::Settings::GetString("productName", "Curbside");
}

void LocalNotificationManager::CreateNotification(const std::string& title, const std::string& body,
                                                  int afterTimes, TimeType timeType) {
    // Standard exceptions end here, so one failed reminder does not keep
    // GiveLocalNotificationOrder from trying the others.
    try {
        auto service = NotificationService::Agent();
        if (!service) throw std::runtime_error("the device has no notifications");
        // The number only serves to tell channel ids apart; a negative one gives an id such as
        // "channel_id-5".
        const int number = std::uniform_int_distribution<int>(std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max())(random_);
        NotificationService::Channel channel;
        channel.id = "channel_id" + std::to_string(number);
        channel.name = ProductName();
        channel.description = ProductName();
        channel.importance = NotificationService::Importance::High;
        channel.canBypassDnd = true;
        channel.canShowBadge = true;
        channel.enableLights = true;
        channel.enableVibration = true;
        channel.lockScreenVisibility = NotificationService::LockScreenVisibility::Public;
        // Registered before the send, which refers to the channel by its id.
        service->RegisterChannel(channel);

        NotificationService::Notification notification;
        notification.title = title;
        notification.text = body;
        // The delay counts from this call, so one day means 24 hours later and not the next
        // calendar day.
        notification.fireTime = engine::DeviceClock::LocalNow() + Delay(afterTimes, timeType);
        notification.style = NotificationService::Style::None;
        notification.shouldAutoCancel = true;
        const int id = service->SendNotification(notification, channel.id);
        // Appended only after the send has returned an id. The trailing comma lets the next id
        // follow without a look at what is already stored.
        engine::Prefs::SetString(PreferenceKey,
                                 engine::Prefs::GetString(PreferenceKey, "") + std::to_string(id) + ",");
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("[LocalNotificationManager] A reminder was not scheduled: ") +
                             e.what());
    }
}

void LocalNotificationManager::GiveLocalNotificationOrder() {
    LanguageManager* language = LanguageManager::Instance();
    if (!language) return;
    for (const auto& [days, key] : kReminders)
        CreateNotification(ProductName(), language->GetValue(key), days, TimeType::Days);
}

void LocalNotificationManager::CancelAllNotifications() {
    scheduledNotificationCount = 0;
    auto service = NotificationService::Agent();
    const std::string stored = engine::Prefs::GetString(PreferenceKey, "");
    // The shortest text that holds an id is one digit and its comma, such as "7,", so a shorter
    // one has nothing to cancel.
    if (service && stored.size() > 1) {
        for (int id : StoredIds(stored)) {
            service->CancelNotification(id);
            service->CancelScheduledNotification(id);
            service->CancelDisplayedNotification(id);
        }
    }
    engine::Prefs::SetString(PreferenceKey, "");
    if (!service) return;
    service->CancelAllNotifications();
    service->CancelAllScheduledNotifications();
    service->CancelAllDisplayedNotifications();
    for (const auto& channel : service->GetNotificationChannels()) {
        const std::string id = Lower(channel.id);
        // The prefix from CreateNotification is matched by a fragment in lower case:
        // "channel_id42" contains "hannel_i" and goes, while an id with "iscellaneou" in it stays.
        // The deletion uses the id in its own spelling.
        if (id.find("iscellaneou") == std::string::npos && id.find("hannel_i") != std::string::npos)
            service->DeleteNotificationChannel(channel.id);
    }
}

void LocalNotificationManager::Start() {
    CancelAllNotifications();
}

void LocalNotificationManager::OnApplicationPause(bool paused) {
    // Without this, each pause would add another five reminders to those already waiting.
    CancelAllNotifications();
    if (paused) GiveLocalNotificationOrder();
    // The process may be ended while it is in the background.
    engine::Prefs::Save();
}

void LocalNotificationManager::OnApplicationQuit() {
    CancelAllNotifications();
    GiveLocalNotificationOrder();
}
