#pragma once
// Reads a whole file; what engine/core needs of the file system (writes live in engine/platform).
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file's bytes; none when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace engine
