/*
 * Turns date-time text, and the JSON reply that carries it, into values on the device's clock.
 * FromReply decides whether a finished request counts and parses its body; ReadDateTime turns a
 * text into a value plus a Kind, and ToLocalTime uses that Kind to decide whether a zone
 * conversion is still due. Both text forms are read left to right through one Cursor. The first
 * mismatch ends the read with nullopt, and so does text left over after the last part.
 */
#include "SystemsAndManagers/TimeModelForJson.h"

#include <cctype>
#include <chrono>

#include "Utilities/Extensions.h"
#include "engine/core/Settings.h"
#include "engine/platform/DeviceClock.h"

namespace {
using namespace std::chrono;

// A cursor over the text with the few reads the date forms need.
struct Cursor {
    const std::string& text;
    size_t at = 0;

    bool AtEnd() const { return at >= text.size(); }
    bool Take(char c) {
        if (AtEnd() || text[at] != c) return false;
        ++at;
        return true;
    }
    // Exactly `count` digits, or from `count` to `most` when most is larger.
    std::optional<int> Digits(size_t count, size_t most = 0) {
        // With most left at 0 the limit equals count, so Digits(2) on "123" yields 12 and leaves
        // the 3 for the next read to refuse. Digits(1, 2) accepts "5" as well as "05".
        size_t limit = std::max(count, most);
        size_t start = at;
        int value = 0;
        while (at < text.size() && at - start < limit && std::isdigit(static_cast<unsigned char>(text[at])))
            value = value * 10 + (text[at++] - '0');
        // The cursor is not rewound after a short run, so a caller must give up on nullopt instead
        // of trying another form from the same place.
        if (at - start < count) return std::nullopt;
        return value;
    }
};

// date.ok() refuses days the calendar lacks, such as 2023-02-29. The clock parts need just an
// upper bound, because Digits cannot return a negative number.
std::optional<local_seconds> MakeTime(int y, int mo, int d, int h, int mi, int s) {
    year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    // Blank text becomes an empty string, which then fails at the first Digits call of
    // ReadDateTime.
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// "MM/dd/yyyy HH:mm:ss".
std::optional<TimeModelForJson::ServerTime> ReadInvariantForm(const std::string& text) {
    Cursor c{text};
    auto mo = c.Digits(1, 2);
    if (!mo || !c.Take('/')) return std::nullopt;
    auto d = c.Digits(1, 2);
    if (!d || !c.Take('/')) return std::nullopt;
    auto y = c.Digits(4);
    if (!y) return std::nullopt;
    int h = 0, mi = 0, s = 0;
    // The clock part is optional and stays at midnight when missing. Here the hour may have one
    // digit but the minute needs two: "5/1/2024 7:05" reads as 1 May, 07:05:00.
    if (c.Take(' ')) {
        auto hh = c.Digits(1, 2);
        if (!hh || !c.Take(':')) return std::nullopt;
        auto mm = c.Digits(2);
        if (!mm) return std::nullopt;
        h = *hh, mi = *mm;
        if (c.Take(':')) {
            auto ss = c.Digits(2);
            if (!ss) return std::nullopt;
            s = *ss;
        }
    }
    if (!c.AtEnd()) return std::nullopt;
    auto time = MakeTime(*y, *mo, *d, h, mi, s);
    if (!time) return std::nullopt;
    return TimeModelForJson::ServerTime{DateTime{*time}, TimeModelForJson::Kind::Unspecified};
}
}  // namespace

std::optional<TimeModelForJson::ServerTime> TimeModelForJson::ReadDateTime(const std::string& raw) {
    // The Cursor keeps a reference to this copy, so it has to live until the end of the read.
    const std::string text = Trimmed(raw);
    if (text.find('/') != std::string::npos) return ReadInvariantForm(text);
    Cursor c{text};
    auto y = c.Digits(4);
    if (!y || !c.Take('-')) return std::nullopt;
    auto mo = c.Digits(2);
    if (!mo || !c.Take('-')) return std::nullopt;
    auto d = c.Digits(2);
    if (!d) return std::nullopt;
    int h = 0, mi = 0, s = 0;
    microseconds fraction{0};
    if (c.Take('T') || c.Take(' ')) {
        auto hh = c.Digits(2);
        if (!hh || !c.Take(':')) return std::nullopt;
        auto mm = c.Digits(2);
        if (!mm) return std::nullopt;
        h = *hh, mi = *mm;
        if (c.Take(':')) {
            auto ss = c.Digits(2);
            if (!ss) return std::nullopt;
            s = *ss;
            if (c.Take('.')) {
                size_t start = c.at;
                long long micros = 0;
                size_t digits = 0;
                while (!c.AtEnd() && std::isdigit(static_cast<unsigned char>(text[c.at]))) {
                    // Digits past the sixth are skipped, not rounded: ".1234567" gives 123456
                    // microseconds. Shorter fractions are padded by the loop below, so ".5" reads
                    // 5 and is multiplied by ten five times to 500000.
                    if (digits < 6) micros = micros * 10 + (text[c.at] - '0'), ++digits;
                    ++c.at;
                }
                if (c.at == start) return std::nullopt;
                while (digits++ < 6) micros *= 10;
                fraction = microseconds{micros};
            }
        }
    }
    Kind kind = Kind::Unspecified;
    minutes offset{0};
    if (c.Take('Z') || c.Take('z')) {
        kind = Kind::Utc;
    } else if (!c.AtEnd() && (text[c.at] == '+' || text[c.at] == '-')) {
        int sign = text[c.at++] == '-' ? -1 : 1;
        auto oh = c.Digits(2);
        if (!oh) return std::nullopt;
        // The colon may be missing, and so may the minutes: "+03:00", "+0300" and "+03" give the
        // same offset.
        c.Take(':');
        int om = 0;
        if (!c.AtEnd()) {
            auto mm = c.Digits(2);
            if (!mm) return std::nullopt;
            om = *mm;
        }
        if (*oh > 14 || om > 59) return std::nullopt;
        kind = Kind::Local;
        offset = minutes{sign * (*oh * 60 + om)};
    }
    if (!c.AtEnd()) return std::nullopt;
    auto time = MakeTime(*y, *mo, *d, h, mi, s);
    if (!time) return std::nullopt;
    DateTime value = DateTime{*time} + fraction;
    if (kind == Kind::Local) {
        // Subtracting the offset gives UTC: 12:00 at "+03:00" is 09:00 UTC, and 12:00 at "-0530"
        // is 17:30 UTC. The zone conversion then starts from that instant.
        engine::DeviceClock::UtcTime utc{value.time_since_epoch() - offset};
        value = engine::DeviceClock::ToLocal(utc);
    }
    return ServerTime{value, kind};
}

DateTime TimeModelForJson::ToLocalTime(const ServerTime& time) {
    // ReadDateTime has already moved such a value to the device's zone; converting again would
    // shift it twice.
    if (time.kind == Kind::Local) return time.value;
    return engine::DeviceClock::ToLocal(engine::DeviceClock::UtcTime{time.value.time_since_epoch()});
}

std::optional<TimeModelForJson> TimeModelForJson::FromReply(const engine::http::HttpResult& result) {
    if (!result.succeeded || result.errorKind != engine::http::HttpErrorKind::None ||
        !result.errorText.empty() || result.body.empty())
        return std::nullopt;
    std::shared_ptr<TimeModelForJson> reply;
    // The pointer is tested besides the result because it is dereferenced next. The text in
    // currentDateTime is not examined here; that is left to ReadDateTime.
    if (!Extensions::IsValidJson(result.body, reply) || !reply) return std::nullopt;
    return *reply;
}

double TimeModelForJson::RequestTimeOutSeconds() {
    return engine::Settings::GetDouble("dateRequestTimeOutSeconds", 30.0);
}
