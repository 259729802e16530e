#pragma once
// What a local agent was asked, in the order it came; each request is also written to the engine
// log behind the agent's prefix ("[Ads] LoadInterstitial"). Safe from any thread.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::services {

class RequestLog {
public:
    explicit RequestLog(std::string prefix) : prefix_(std::move(prefix)) {}

    void Record(const std::string& request) {
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        Log::Info(prefix_ + request);
    }
    std::vector<std::string> All() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int Count(const std::string& request) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(requests_.begin(), requests_.end(), request));
    }

private:
    const std::string prefix_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace engine::services
