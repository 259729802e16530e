#pragma once
#include <optional>
#include <string>

#include "Utilities/DateTime.h"
#include "engine/http/HttpResult.h"
#include "protocol/web/Replies.h"

// The reply of the date-time endpoint: {"id": "...", "currentDateTime": "2024-05-01T12:34:56Z"}.
class TimeModelForJson {
public:
    // Not used by the game.
    std::optional<std::string> id;
    // The server's current date and time.
    std::optional<std::string> currentDateTime;

    // How a date-time text names its time zone.
    enum class Kind { Unspecified, Utc, Local };
    struct ServerTime {
        DateTime value;
        Kind kind = Kind::Unspecified;
    };

    // Reads a date-time text in the invariant culture, keeping its zone: ending in "Z" it is a UTC
    // time; with an offset ("+03:00", "-0530") it is converted at once to the device's local time;
    // without either its kind is unspecified. Takes "yyyy-MM-dd", optionally followed by "T" or a
    // blank, "HH:mm", ":ss" and a fraction, and "MM/dd/yyyy HH:mm:ss". None for any other text.
    static std::optional<ServerTime> ReadDateTime(const std::string& text);
    // The time on the device's clock: a local time stays as it is; UTC and unspecified times are
    // taken as UTC and converted to the device's zone.
    static DateTime ToLocalTime(const ServerTime& time);

    // The reply of a finished request when it counts as received: no error of any kind, a body,
    // and a body that is a JSON object reading as this record.
    static std::optional<TimeModelForJson> FromReply(const engine::http::HttpResult& result);

    // Seconds a date request may take before it counts as failed (the setting
    // "dateRequestTimeOutSeconds", 30 by default).
    static double RequestTimeOutSeconds();

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            protocol::web::datetime::Id.data(), [this] { return id; },
            [this](std::optional<std::string> x) { id = std::move(x); });
        v.Member(
            protocol::web::datetime::CurrentDateTime.data(), [this] { return currentDateTime; },
            [this](std::optional<std::string> x) { currentDateTime = std::move(x); });
    }
};
