#pragma once
// Everything the car catalogues are made of, generated from the designs: the catalogues, one model
// and information asset and icon per car, the wheel and spoiler models, the stickers and the fonts.
#include <filesystem>
#include <string>
#include <vector>

namespace cargen {

struct GeneratedFile {
    // Relative to content/Resources.
    std::string path;
    std::string bytes;
    bool IsPicture() const { return path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0; }
};

// The same files, byte for byte, on every run.
std::vector<GeneratedFile> GenerateCarContent();

// Folders whose every file the generator owns (a file there that it does not write is stale).
std::vector<std::string> GeneratedFolders();

// Writes the files under the resources folder, each through a temporary file and a rename.
void WriteCarContent(const std::filesystem::path& resources, const std::vector<GeneratedFile>& files);

}  // namespace cargen
