#pragma once
// Whole-file reads and writes; a write goes to a temporary file that is then renamed into place.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Files {
public:
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);
    // Throws std::runtime_error when the file cannot be written.
    static void WriteAllAtomic(const std::filesystem::path& path, const std::string& bytes);
    static bool Exists(const std::filesystem::path& path);
};

}  // namespace engine
