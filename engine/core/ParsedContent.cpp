/*
 * Keeps parsed JSON trees by file path and returns one only while the file's size and write time
 * equal those recorded with it.
 */
#include "engine/core/ParsedContent.h"

namespace engine {

bool ParsedContent::Stamp(const std::filesystem::path& file, std::uintmax_t& size,
                          std::filesystem::file_time_type& written) {
    std::error_code ec;
    size = std::filesystem::file_size(file, ec);
    if (ec) return false;
    written = std::filesystem::last_write_time(file, ec);
    return !ec;
}

std::shared_ptr<const Json> ParsedContent::Find(const std::filesystem::path& file) const {
    std::uintmax_t size;
    std::filesystem::file_time_type written;
    // The disk is queried before the lock is taken, so slow file access does not hold up other
    // threads.
    if (!Stamp(file, size, written)) return nullptr;
    std::lock_guard lock(mutex_);
    auto it = files_.find(file.string());
    if (it == files_.end() || it->second.size != size || it->second.written != written) return nullptr;
    return it->second.tree;
}

void ParsedContent::Keep(const std::filesystem::path& file, std::shared_ptr<const Json> tree) {
    Entry entry;
    // Without a tree or a readable stamp, an earlier entry stays as it was.
    if (!tree || !Stamp(file, entry.size, entry.written)) return;
    entry.tree = std::move(tree);
    std::lock_guard lock(mutex_);
    files_[file.string()] = std::move(entry);
}

}  // namespace engine
