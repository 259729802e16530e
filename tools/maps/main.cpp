// curbside-mapgen: writes the map data of the three map scenes and the parking levels' map table
// into content/Resources, or into the folder given with --out. The output is the same on every run.
#include <CLI/CLI.hpp>
#include <iostream>

#include "MapContent.h"

int main(int argc, char** argv) {
    CLI::App app{"Generates the maps of Curbside"};
    std::string out = std::string(CURBSIDE_CONTENT_DIR) + "/Resources";
    app.add_option("--out", out, "the resources folder to write into");
    CLI11_PARSE(app, argc, argv);

    const auto files = mapgen::GenerateMapContent();
    cargen::WriteCarContent(out, files);
    std::cout << "wrote " << files.size() << " files into " << out << "\n";
    return 0;
}
