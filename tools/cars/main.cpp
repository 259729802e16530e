// curbside-cargen: writes the car catalogues (cars, wheels, spoilers, icons, stickers, fonts) into
// content/Resources, or into the folder given with --out. The output is the same on every run.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <set>

#include "CarContent.h"

int main(int argc, char** argv) {
    CLI::App app{"Generates the car catalogues of Curbside"};
    std::string out = std::string(CURBSIDE_CONTENT_DIR) + "/Resources";
    bool prune = false;
    app.add_option("--out", out, "the resources folder to write into");
    app.add_flag("--prune", prune,
                 "remove files of the generated folders that the generator no longer writes");
    // On a bad option or --help this macro returns from main, so nothing is written or removed.
    CLI11_PARSE(app, argc, argv);

    const auto files = cargen::GenerateCarContent();
    cargen::WriteCarContent(out, files);
    if (prune) {
        // Paths are compared as spelled, not by looking at the disk. Both sides must therefore
        // start from the same `out`, or files just written would count as stale and be deleted.
        std::set<std::filesystem::path> written;
        for (const auto& f : files) written.insert(std::filesystem::path(out) / f.path);
        for (const auto& folder : cargen::GeneratedFolders()) {
            const auto dir = std::filesystem::path(out) / folder;
            // The directory iterator throws on a missing folder, so one that doesn't exist is
            // passed over.
            if (!std::filesystem::exists(dir)) continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
                if (entry.is_regular_file() && !written.count(entry.path())) {
                    // Only regular files are removed, so folders emptied by this stay behind.
                    std::cout << "removed " << entry.path().string() << "\n";
                    std::filesystem::remove(entry.path());
                }
        }
    }
    std::cout << "wrote " << files.size() << " files into " << out << "\n";
    return 0;
}
