#pragma once
// Whole-file reads and writes; a write goes to a temporary file that is then renamed into place and
// the folder is synced, so that a power cut leaves either the old file or the new one.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);
    // Throws std::system_error with the cause when the file cannot be written.
    static void WriteAllAtomic(const std::filesystem::path& path, const std::string& bytes);
    static bool Exists(const std::filesystem::path& path);
    // Makes the folder's entries (a rename into it) durable; throws std::runtime_error naming the
    // cause when the folder cannot be synced.
    static void SyncFolder(const std::filesystem::path& folder);
    // Removes the temporary files that writes of processes no longer running left in the folder
    // (a write cut short by a crash or a power cut); returns their names.
    static std::vector<std::string> RemoveStaleTemporaries(const std::filesystem::path& folder);
};

}  // namespace engine
