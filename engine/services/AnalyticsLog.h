#pragma once
// Where the local analytics services record what they are asked: each record is one JSON line
// appended to "analytics.log" in the data folder and written to the engine log. Safe from any thread.
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace engine {
class Runtime;
}

namespace engine::services {

class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.log";

    // How many of the latest records are kept in memory; the file keeps them all.
    static constexpr size_t kKeptRecords = 10000;

    static void Write(const Json& record);
    // The records written since the last reset of the engine, the latest kKeptRecords of them.
    static std::vector<Json> Records();
    // The event records of one service ("app" or "engine") with that name.
    static std::vector<Json> Events(const std::string& service, const std::string& name);
    static void Clear();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine::services
