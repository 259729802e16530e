/*
 * Appends each record to a bounded list in memory, to a file and to the engine log. One mutex
 * covers the list and the file, so both hold the records in the same order; queries read the list
 * only.
 */
#include "engine/services/AnalyticsLog.h"

#include <deque>
#include <fstream>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::services {

namespace {
struct AnalyticsRecords : Facility {
    std::mutex mutex;
    std::deque<Json> records;
};
AnalyticsRecords& S() {
    return Runtime::Current().Get<AnalyticsRecords>();
}
}  // namespace

void AnalyticsLog::AddTo(Runtime& runtime) {
    runtime.Add<AnalyticsRecords>();
}

void AnalyticsLog::Write(const Json& record) {
    // Built before the lock, so other threads do not wait for the formatting.
    const std::string line = record.dump();
    {
        std::lock_guard lock(S().mutex);
        S().records.push_back(record);
        while (S().records.size() > kKeptRecords) S().records.pop_front();
        // Errors are not thrown: if the folder or file cannot be had, the record still stays in
        // memory and goes to the engine log.
        std::error_code ec;
        const auto folder = Application::persistentDataPath();
        std::filesystem::create_directories(folder, ec);
        std::ofstream out(folder / kFileName, std::ios::app | std::ios::binary);
        if (out) out << line << '\n';
    }
    Log::Info("[Analytics] " + line);
}

std::vector<Json> AnalyticsLog::Records() {
    std::lock_guard lock(S().mutex);
    return {S().records.begin(), S().records.end()};
}

std::vector<Json> AnalyticsLog::Events(const std::string& service, const std::string& name) {
    std::vector<Json> out;
    // Works on a copy, so the lock is not held while filtering. Records without an "event", such
    // as user ids, count as an empty name.
    for (auto& r : Records())
        if (r.value("service", "") == service && r.value("event", "") == name) out.push_back(r);
    return out;
}

void AnalyticsLog::Clear() {
    std::lock_guard lock(S().mutex);
    // The file keeps its lines.
    S().records.clear();
}

}  // namespace engine::services
