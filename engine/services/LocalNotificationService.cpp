/*
 * Keeps the channels and notifications of a simulated device in memory and mirrors them to a JSON
 * file. Public calls take mutex_, get the state through Loaded, which reads the file or builds
 * default channels at first use, and call Write after a change. The cancel methods differ only in
 * the test they pass to RemoveWhere. Whether a notification is still scheduled or already
 * displayed isn't stored: it follows from comparing its fire time with the device clock.
 */
#include "engine/services/LocalNotificationService.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Files.h"

namespace engine::services {

namespace {
using Importance = NotificationService::Importance;
using Visibility = NotificationService::LockScreenVisibility;
using Style = NotificationService::Style;

const char* ImportanceName(Importance value) {
    switch (value) {
        case Importance::None:
            return "None";
        case Importance::Low:
            return "Low";
        case Importance::Default:
            return "Default";
        case Importance::High:
            return "High";
    }
    return "Default";
}
// Compares against ImportanceName, so reading and writing share one set of names. An unknown name
// becomes Default instead of making the file unreadable.
Importance ImportanceFrom(const std::string& name) {
    for (auto v : {Importance::None, Importance::Low, Importance::Default, Importance::High})
        if (name == ImportanceName(v)) return v;
    return Importance::Default;
}
const char* VisibilityName(Visibility value) {
    switch (value) {
        case Visibility::Secret:
            return "Secret";
        case Visibility::Private:
            return "Private";
        case Visibility::Public:
            return "Public";
    }
    return "Private";
}
Visibility VisibilityFrom(const std::string& name) {
    for (auto v : {Visibility::Secret, Visibility::Private, Visibility::Public})
        if (name == VisibilityName(v)) return v;
    return Visibility::Private;
}
const char* StyleName(Style value) {
    return value == Style::BigText ? "BigText" : "None";
}

// Reads what FormatTime writes. All six numbers must be present, so a date without a time gives
// nullopt.
std::optional<DeviceClock::LocalTime> ParseTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(y),
                                           std::chrono::month(static_cast<unsigned>(mo)),
                                           std::chrono::day(static_cast<unsigned>(d))};
    // Rejects dates the calendar doesn't have, such as 2024-02-30, before they are turned into a
    // day count.
    if (!date.ok()) return std::nullopt;
    // The date becomes whole days since 1970-01-01 and the time of day is added:
    // "2024-05-01T18:30:00" is 19844 days plus 18 hours and 30 minutes. No time zone is applied,
    // as the value stays in local time.
    return DeviceClock::LocalTime{std::chrono::local_days(date).time_since_epoch() + std::chrono::hours(h) +
                                  std::chrono::minutes(mi) + std::chrono::seconds(s)};
}

// Enumerations are stored by name, so the file doesn't depend on their numeric values. ChannelFrom
// reads the same keys: a new field has to be added to both or it is lost at the next start.
Json ChannelJson(const NotificationService::Channel& c) {
    return Json{{"id", c.id},
                {"name", c.name},
                {"description", c.description},
                {"importance", ImportanceName(c.importance)},
                {"canBypassDnd", c.canBypassDnd},
                {"canShowBadge", c.canShowBadge},
                {"enableLights", c.enableLights},
                {"enableVibration", c.enableVibration},
                {"lockScreenVisibility", VisibilityName(c.lockScreenVisibility)}};
}

// Only the id is required: at() throws when it is missing, which makes Loaded give up the whole
// file. Other missing fields take the defaults given here.
NotificationService::Channel ChannelFrom(const Json& j) {
    NotificationService::Channel c;
    c.id = j.at("id").get<std::string>();
    c.name = j.value("name", "");
    c.description = j.value("description", "");
    c.importance = ImportanceFrom(j.value("importance", "Default"));
    c.canBypassDnd = j.value("canBypassDnd", false);
    c.canShowBadge = j.value("canShowBadge", false);
    c.enableLights = j.value("enableLights", false);
    c.enableVibration = j.value("enableVibration", false);
    c.lockScreenVisibility = VisibilityFrom(j.value("lockScreenVisibility", "Private"));
    return c;
}

// Strips spaces and tabs at both ends and keeps inner ones: " a b " becomes "a b". Blank text
// gives an empty string.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}
}  // namespace

std::string LocalNotificationService::FormatTime(DeviceClock::LocalTime time) {
    // Rounding down to the day, not towards zero, keeps the remaining time of day non-negative
    // even for dates before 1970. Any fraction of a second is cut off.
    const auto days = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{days};
    const std::chrono::hh_mm_ss clock{std::chrono::floor<std::chrono::seconds>(time - days)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

// Callers must hold mutex_, and may use the returned reference only while they hold it. The file
// is read once; edits made to it afterwards aren't seen and are overwritten by the next Write.
LocalNotificationService::State& LocalNotificationService::Loaded() {
    if (state_) return *state_;
    // The state exists before the file is tried, so after a failed read the code below fills this
    // empty state with default channels, and later calls don't read again.
    state_.emplace();
    const auto path = Application::persistentDataPath() / kFileName;
    if (auto text = Files::ReadAll(path)) {
        try {
            const Json j = Json::parse(*text);
            // Entries are gathered in a separate State and moved over only when all of them were
            // read, so an error halfway leaves nothing half loaded.
            State read;
            read.nextId = j.value("nextId", 1);
            for (const auto& c : j.at("channels")) read.channels.push_back(ChannelFrom(c));
            for (const auto& n : j.at("notifications")) {
                Stored s;
                s.id = n.at("id").get<int>();
                s.channelId = n.at("channel").get<std::string>();
                s.notification.title = n.value("title", "");
                s.notification.text = n.value("text", "");
                auto fire = ParseTime(n.at("fireTime").get<std::string>());
                // One unreadable fire time gives up the whole file, through the handler below,
                // rather than dropping a single notification.
                if (!fire) throw std::runtime_error("bad fire time " + n.at("fireTime").dump());
                s.notification.fireTime = *fire;
                s.notification.style = n.value("style", "None") == "BigText" ? Style::BigText : Style::None;
                s.notification.shouldAutoCancel = n.value("autoCancel", false);
                // Keeps new ids clear of stored ones even if the file's counter is missing or too
                // low: with nextId 1 and a stored id 7, the next id is 8.
                read.nextId = std::max(read.nextId, s.id + 1);
                read.notifications.push_back(std::move(s));
            }
            *state_ = std::move(read);
            return *state_;
        } catch (const std::exception& e) {
            Log::Error(std::string("[Notifications] ") + kFileName +
                       " cannot be read, the device starts afresh: " + e.what());
        }
    }
    // Reached when there is no file or it couldn't be read; after a good read the setting is
    // ignored. The default channels aren't written here, only with the next change.
    std::string list = Settings::GetString(ChannelsSetting, "miscellaneous");
    // Walks the list piece by piece, skipping blank ones. For "a, b" the first piece ends at 1 and
    // gives "a"; the next starts at 2, finds no comma, ends at 4 and is trimmed to "b"; start then
    // becomes 5, past the size of 4, and the loop ends.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string id = Trim(list.substr(start, end - start));
        if (!id.empty()) {
            Channel c;
            c.id = id;
            c.name = id;
            state_->channels.push_back(c);
        }
        start = end + 1;
    }
    return *state_;
}

// Needs mutex_ held and the state already loaded, since state_ is used without a check.
void LocalNotificationService::Write() {
    const State& s = *state_;
    Json channels = Json::array();
    for (const auto& c : s.channels) channels.push_back(ChannelJson(c));
    Json notifications = Json::array();
    for (const auto& n : s.notifications)
        notifications.push_back(Json{{"id", n.id},
                                     {"channel", n.channelId},
                                     {"title", n.notification.title},
                                     {"text", n.notification.text},
                                     {"fireTime", FormatTime(n.notification.fireTime)},
                                     {"style", StyleName(n.notification.style)},
                                     {"autoCancel", n.notification.shouldAutoCancel}});
    const Json file{{"nextId", s.nextId}, {"channels", channels}, {"notifications", notifications}};
    // A failed write is logged and not passed on: the change stays in memory, the caller's request
    // still succeeds, and the next Write tries again with the full state.
    try {
        Files::WriteAllAtomic(Application::persistentDataPath() / kFileName, file.dump(2) + "\n");
    } catch (const std::exception& e) {
        Log::Error(std::string("[Notifications] ") + e.what());
    }
}

// A notification counts as displayed from the exact moment of its fire time. As the clock decides,
// setting it back makes the notification scheduled again.
bool LocalNotificationService::Displayed(const Stored& stored) {
    return stored.notification.fireTime <= DeviceClock::LocalNow();
}

// Takes mutex_ itself, so callers must not hold it, and the predicate, which runs under the lock,
// must not call a method that takes it. When nothing matches, the file isn't written.
template <typename Pred>
void LocalNotificationService::RemoveWhere(Pred pred) {
    std::lock_guard lock(mutex_);
    auto& list = Loaded().notifications;
    const auto before = list.size();
    std::erase_if(list, pred);
    if (list.size() != before) Write();
}

void LocalNotificationService::RegisterChannel(const Channel& channel) {
    Record("RegisterChannel " + channel.id);
    std::lock_guard lock(mutex_);
    auto& channels = Loaded().channels;
    auto it =
        std::find_if(channels.begin(), channels.end(), [&](const Channel& c) { return c.id == channel.id; });
    // Registering a known id replaces the channel in place: it keeps its position, and its
    // notifications stay attached because they refer to it by id.
    if (it != channels.end())
        *it = channel;
    else
        channels.push_back(channel);
    Write();
}

// Both refusals throw before an id is taken or the state changes, but the request has been
// recorded by then.
int LocalNotificationService::SendNotification(const Notification& notification,
                                               const std::string& channelId) {
    Record("SendNotification " + channelId);
    if (Settings::GetBool(SendFailsSetting, false))
        throw std::runtime_error("notifications are switched off");
    std::lock_guard lock(mutex_);
    State& s = Loaded();
    if (std::none_of(s.channels.begin(), s.channels.end(),
                     [&](const Channel& c) { return c.id == channelId; }))
        throw std::runtime_error("no notification channel " + channelId);
    // The advanced counter is saved with the notification, so ids aren't reused after a cancel or
    // a restart. With nextId 3 the call returns 3 and stores 4, and cancelling 3 leaves the 4 in
    // place.
    const int id = s.nextId++;
    s.notifications.push_back(Stored{id, channelId, notification});
    Write();
    Log::Info("[Notifications] Scheduled " + std::to_string(id) + " for " +
              FormatTime(notification.fireTime) + ": " + notification.title);
    return id;
}

void LocalNotificationService::CancelNotification(int id) {
    Record("CancelNotification " + std::to_string(id));
    RemoveWhere([id](const Stored& s) { return s.id == id; });
}

void LocalNotificationService::CancelScheduledNotification(int id) {
    Record("CancelScheduledNotification " + std::to_string(id));
    // An id that has already fired is left alone here, just as CancelDisplayedNotification leaves
    // one that is still waiting; CancelNotification removes it either way.
    RemoveWhere([id](const Stored& s) { return s.id == id && !Displayed(s); });
}

void LocalNotificationService::CancelDisplayedNotification(int id) {
    Record("CancelDisplayedNotification " + std::to_string(id));
    RemoveWhere([id](const Stored& s) { return s.id == id && Displayed(s); });
}

void LocalNotificationService::CancelAllNotifications() {
    Record("CancelAllNotifications");
    RemoveWhere([](const Stored&) { return true; });
}

void LocalNotificationService::CancelAllScheduledNotifications() {
    Record("CancelAllScheduledNotifications");
    RemoveWhere([](const Stored& s) { return !Displayed(s); });
}

void LocalNotificationService::CancelAllDisplayedNotifications() {
    Record("CancelAllDisplayedNotifications");
    RemoveWhere([](const Stored& s) { return Displayed(s); });
}

std::vector<NotificationService::Channel> LocalNotificationService::GetNotificationChannels() {
    Record("GetNotificationChannels");
    std::lock_guard lock(mutex_);
    // The list is copied under the lock, so changing the result doesn't affect the device.
    return Loaded().channels;
}

void LocalNotificationService::DeleteNotificationChannel(const std::string& channelId) {
    Record("DeleteNotificationChannel " + channelId);
    std::lock_guard lock(mutex_);
    State& s = Loaded();
    const auto before = s.channels.size();
    std::erase_if(s.channels, [&](const Channel& c) { return c.id == channelId; });
    // A channel takes its notifications with it.
    std::erase_if(s.notifications, [&](const Stored& n) { return n.channelId == channelId; });
    // One write covers both removals, so the file isn't saved with the channel gone and its
    // notifications still there. An unknown channel id writes nothing.
    if (s.channels.size() != before) Write();
}

std::vector<LocalNotificationService::Stored> LocalNotificationService::Notifications() {
    // This look at the state isn't recorded, so it doesn't show up in Requests.
    std::lock_guard lock(mutex_);
    return Loaded().notifications;
}

std::vector<std::string> LocalNotificationService::Requests() const {
    return requests_.All();
}

}  // namespace engine::services
