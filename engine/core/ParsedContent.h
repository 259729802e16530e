#pragma once
// Content files read as JSON and kept for whoever holds the store. A runtime given one (see
// Runtime::Options) reads each file of the content folder once for as long as the store lives: the
// test programs hand one store to every runtime they make, so the authored files are parsed once a
// program rather than once a test. The trees are never changed once kept; a file whose size or time
// of writing differs from the kept one's is read again.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/Json.h"

namespace engine {

class ParsedContent {
public:
    // The tree kept for the file as it is now on disk; null when there is none.
    std::shared_ptr<const Json> Find(const std::filesystem::path& file) const;
    void Keep(const std::filesystem::path& file, std::shared_ptr<const Json> tree);

private:
    struct Entry {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        std::shared_ptr<const Json> tree;
    };
    static bool Stamp(const std::filesystem::path& file, std::uintmax_t& size,
                      std::filesystem::file_time_type& written);
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> files_;
};

}  // namespace engine
