/*
 * Checks that the car generator and the files committed under Resources agree, and that the
 * generator is repeatable. The first test goes both ways: each generated file must be present with
 * the same content, and each file found in the generated folders must be one the generator still
 * makes. The second compares two runs byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "CarContent.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture2D.h"

namespace {

const std::filesystem::path kResources = std::filesystem::path(CURBSIDE_CONTENT_DIR) / "Resources";

// Pictures are compared by their pixels, so another build of the PNG library cannot fail the test.
TEST(CarContent, TheCommittedCatalogueIsWhatTheGeneratorWrites) {
    const auto files = cargen::GenerateCarContent();
    std::set<std::filesystem::path> generated;
    for (const auto& file : files) {
        const auto committed = kResources / file.path;
        generated.insert(committed);
        auto bytes = engine::Files::ReadAll(committed);
        ASSERT_TRUE(bytes) << file.path << " is not committed; run curbside-cargen";
        if (file.IsPicture()) {
            engine::Texture2D expected(1, 1), actual(1, 1);
            ASSERT_TRUE(expected.LoadImage({file.bytes.begin(), file.bytes.end()})) << file.path;
            ASSERT_TRUE(actual.LoadImage({bytes->begin(), bytes->end()})) << file.path;
            // The same list of pixels could fill another shape, 16 being 2 by 8 or 4 by 4, so the
            // width is compared as well.
            EXPECT_EQ(actual.width(), expected.width()) << file.path;
            EXPECT_TRUE(actual.GetPixels32() == expected.GetPixels32())
                << file.path << " differs; run curbside-cargen";
        } else {
            EXPECT_TRUE(*bytes == file.bytes) << file.path << " differs; run curbside-cargen";
        }
    }
    // Paths are matched as spelled, which works because both sides are built from kResources.
    for (const auto& folder : cargen::GeneratedFolders()) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kResources / folder)) {
            if (entry.is_regular_file()) {
                EXPECT_TRUE(generated.count(entry.path()))
                    << entry.path() << " is stale; run curbside-cargen --prune";
            }
        }
    }
}

TEST(CarContent, TwoRunsGiveTheSameBytes) {
    const auto first = cargen::GenerateCarContent();
    const auto second = cargen::GenerateCarContent();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].path, second[i].path);
        EXPECT_TRUE(first[i].bytes == second[i].bytes) << first[i].path;
    }
}

}  // namespace
