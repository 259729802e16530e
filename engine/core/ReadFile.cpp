/*
 * Streams the file into a string in binary mode, so line endings are not translated on any
 * platform.
 */
#include "engine/core/ReadFile.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

}  // namespace engine
