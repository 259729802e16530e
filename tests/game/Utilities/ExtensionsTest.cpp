/*
 * Covers a broad set of helpers: parsing of numbers, enums, dates and JSON, a weighted choice,
 * list and array operations, colour texts, scene lookups and small setters for interface and
 * audio. The tests are independent of one another, and those that need scene objects build their
 * own TestWorld. Where a helper reports a failure by its message or its log line, that text is
 * checked too. Random choice is tested mainly through an overload that takes the draw as an
 * argument, which makes the outcome fixed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>

#include "Core/ServerRegion.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "Utilities/Extensions.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"

namespace {

using Map = GameModeManager::Map;
using namespace std::chrono;

// Builds a local wall-clock time without any zone, so the expected values read the same on every
// machine.
DateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return DateTime{local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s}};
}

// Runs the body in a fixed time zone three hours east of UTC.
struct InZonePlusThree {
    std::string previous;
    // Tells a TZ that was not set from one that was set to an empty text, since the two are
    // restored differently.
    bool had = false;
    InZonePlusThree() {
        if (const char* tz = std::getenv("TZ")) {
            had = true;
            // Copied at once, because the pointer from getenv may no longer be valid after setenv.
            previous = tz;
        }
        // POSIX counts hours west of Greenwich as positive, so "XYZ-3" is three hours ahead of
        // UTC. tzset() makes the C library take up the change.
        setenv("TZ", "XYZ-3", 1);
        tzset();
    }
    // The destructor restores the zone however the test ends, so later tests in the process do not
    // run in this one.
    ~InZonePlusThree() {
        if (had)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

// Blanks around a number are accepted, but trailing letters spoil the whole text and "12a" does
// not become 12. As a failure also gives 0, only IsInt or the log can tell it from a real zero.
TEST(Extensions, WholeNumberTextsParseOrLogAndGiveZero) {
    engine::LogCapture log;
    EXPECT_TRUE(Extensions::IsInt(" -12 "));
    EXPECT_EQ(Extensions::ToInt(" -12 "), -12);
    EXPECT_FALSE(Extensions::IsInt("12a"));
    EXPECT_EQ(Extensions::ToInt("12a"), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't parse this string: 12a"));
}

TEST(Extensions, ParseEnumIgnoresCaseAndTakesNumbersButTryParseWantsTheExactName) {
    EXPECT_EQ(Extensions::ParseEnum<Map>("racetrack"), Map::RACETRACK);
    EXPECT_EQ(Extensions::ParseEnum<Map>(" 1 "), Map::MOUNTAIN);
    EXPECT_THROW(Extensions::ParseEnum<Map>("Moon"), std::invalid_argument);

    // Starts at a value other than CITY, so the check after the failed call proves that the result
    // was reset and not just left alone.
    Map result = Map::MOUNTAIN;
    EXPECT_FALSE(Extensions::TryParseEnum("racetrack", result));
    EXPECT_EQ(result, Map::CITY);
    EXPECT_TRUE(Extensions::TryParseEnum("RACETRACK", result));
    EXPECT_EQ(result, Map::RACETRACK);
}

// Steps form a ring: the last value is followed by CITY, and the value before CITY is the last
// one.
TEST(Extensions, EnumStepsWrapAroundThroughTheValueZero) {
    EXPECT_EQ(Extensions::GetNextEnum(Map::CITY), Map::MOUNTAIN);
    EXPECT_EQ(Extensions::GetNextEnum(Map::RACETRACK), Map::CITY);
    EXPECT_EQ(Extensions::GetPreviousEnum(Map::CITY), Map::RACETRACK);
    EXPECT_EQ(Extensions::GetPreviousEnum(Map::RACETRACK), Map::MOUNTAIN);
    // Gaps in the numbers are stepped over in order.
    EXPECT_EQ(Extensions::GetNextEnum(ServerRegion::Region::Japan), ServerRegion::Region::None);
    // None lies between Japan and Europe in the ring, so it is reached going forward from the one
    // and backward from the other.
    EXPECT_EQ(Extensions::GetNextEnum(ServerRegion::Region::None), ServerRegion::Region::Europe);
    EXPECT_EQ(Extensions::GetPreviousEnum(ServerRegion::Region::Europe), ServerRegion::Region::None);
    // 7 is no value of Map, so there is no place to step from and the call throws instead of
    // guessing a neighbour.
    EXPECT_THROW(Extensions::GetNextEnum(static_cast<Map>(7)), std::runtime_error);
}

TEST(Extensions, DateTimesHaveTheSaveFormAndReadBackToTheSecond) {
    // The text ends at whole seconds, so these 250 ms are lost and the time read back is exactly
    // 14:07:09.
    DateTime moment = At(2024, 3, 5, 14, 7, 9) + milliseconds{250};
    std::string text = Extensions::ConvertDateTimeToString(moment);
    EXPECT_EQ(text, "05.03.2024 14:07:09");
    EXPECT_EQ(Extensions::ConvertStringToDateTime(text), At(2024, 3, 5, 14, 7, 9));
    // Reading is strict: a one-digit day, another order of the parts, a day that February does not
    // have, hour 24, a leading blank and other separators are all refused.
    for (const char* bad : {"5.03.2024 14:07:09", "2024-03-05 14:07:09", "31.02.2024 00:00:00",
                            "05.03.2024 24:00:00", " 05.03.2024 14:07:09", "05/03/2024 14:07:09"})
        EXPECT_THROW(Extensions::ConvertStringToDateTime(bad), std::invalid_argument) << bad;
}

TEST(Extensions, TimestampsCountFromTheStartOf1970InTheDevicesZone) {
    InZonePlusThree zone;
    EXPECT_EQ(Extensions::ConvertTimestampToDateTime(0), At(1970, 1, 1, 3, 0, 0));
    // 14:07:09 in this zone is 11:07:09 UTC, and the timestamp counts the seconds from 1970 to
    // that moment.
    EXPECT_EQ(Extensions::ConvertDateTimeToTimestamp(At(2024, 3, 5, 14, 7, 9)), 1709636829);
    // One day and half a second after the start, shown three hours later in this zone; the half
    // second has to survive as 500 ms.
    EXPECT_EQ(Extensions::ConvertTimestampToDateTime(86400.5f), At(1970, 1, 2, 3, 0, 0) + milliseconds{500});
}

TEST(Extensions, JsonValidityWantsAnObjectOrArrayThatParses) {
    engine::LogCapture log;
    EXPECT_TRUE(Extensions::IsValidJson("{}"));
    EXPECT_TRUE(Extensions::IsValidJson("[1, 2]"));
    EXPECT_TRUE(Extensions::IsValidJson("  {\"a\": 1}\n"));
    EXPECT_FALSE(Extensions::IsValidJson("{"));
    EXPECT_FALSE(Extensions::IsValidJson("\"text\""));
    EXPECT_FALSE(Extensions::IsValidJson("12"));
    // The three texts above are turned down quietly, as they do not have the brackets of an object
    // or array at both ends. The next one has them, fails in parsing and is logged.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(Extensions::IsValidJson("{\"a\" 1}"));
    EXPECT_FALSE(log.Lines().empty());
}

TEST(Extensions, TypedJsonValidityAlsoReadsTheValue) {
    std::vector<int> numbers;
    EXPECT_TRUE(Extensions::IsValidJson("[1, 2, 3]", numbers));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(Extensions::IsValidJson("[1, \"x\"]", numbers));
    // A failed read empties the list, so neither the earlier 1, 2, 3 nor the 1 read before the bad
    // element stays behind.
    EXPECT_TRUE(numbers.empty());
    // Valid JSON, but an object cannot be read as a list of numbers.
    EXPECT_FALSE(Extensions::IsValidJson<std::vector<int>>("{\"a\": 1}"));
}

// Each table breaks one rule where it can, so the message shows which check spoke. The two
// percentages for three objects add up to 100, and so do -10 and 110, which leaves only the count
// and the sign to object to.
TEST(Extensions, WeightedChoiceRejectsBadTablesInOrder) {
    std::vector<std::string> three{"A", "B", "C"};
    auto message = [&](const std::vector<std::string>& objects, const std::vector<float>& percentages) {
        try {
            Extensions::GetRandomObjectByPercentage(objects, percentages);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message(three, {50, 50}), "objects count is not equal to percentages count");
    EXPECT_EQ(message({}, {}), "The total of percentages is not equal to 100");
    EXPECT_EQ(message({"A", "B"}, {50, 50.5f}), "The total of percentages is not equal to 100");
    EXPECT_EQ(message({"A", "B"}, {-10, 110}), "One or more percentages are less than 0");
    // An empty pointer among the objects is refused even though the counts and the total are
    // right.
    std::vector<std::shared_ptr<int>> withEmpty{std::make_shared<int>(1), nullptr};
    EXPECT_THROW(Extensions::GetRandomObjectByPercentage(withEmpty, {50, 50}), std::runtime_error);
}

// Sorted upward the weights are C 10, A 20 and B 70, with running sums 10, 30 and 100. The first
// object whose sum reaches the draw is taken: 10 still gives C, 10.5 gives A, 30 still gives A and
// 30.5 gives B.
TEST(Extensions, WeightedChoiceSortsByPercentageAndKeepsTheOrderOfEqualOnes) {
    std::vector<std::string> abc{"A", "B", "C"};
    std::vector<float> weights{20, 70, 10};
    EXPECT_EQ(Extensions::GetRandomObjectByPercentage(abc, weights, 10.0f), "C");
    EXPECT_EQ(Extensions::GetRandomObjectByPercentage(abc, weights, 10.5f), "A");
    EXPECT_EQ(Extensions::GetRandomObjectByPercentage(abc, weights, 30.0f), "A");
    EXPECT_EQ(Extensions::GetRandomObjectByPercentage(abc, weights, 30.5f), "B");

    std::vector<int> four{1, 2, 3, 4};
    std::vector<float> equal{25, 25, 25, 25};
    // Equal weights must keep their given order, so the sums 25, 50, 75 and 100 belong to 1, 2, 3
    // and 4. An unstable sort could hand 25 to another element.
    EXPECT_EQ(Extensions::GetRandomObjectByPercentage(four, equal, 25.0f), 1);
    EXPECT_EQ(Extensions::GetRandomObjectByPercentage(four, equal, 25.5f), 2);
    EXPECT_EQ(Extensions::GetRandomObjectByPercentage(four, equal, 100.0f), 4);

    // Single-precision running sums can end below the draw.
    EXPECT_THROW(
        {
            try {
                // The table passes the check of its total, but adding 0.1f a thousand times in
                // single precision ends at about 99.999. A draw of 100 is then reached by no
                // element.
                Extensions::GetRandomObjectByPercentage(std::vector<int>(1000, 1),
                                                        std::vector<float>(1000, 0.1f), 100.0f);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "WTF");
                // Thrown on so that the outer EXPECT_THROW still sees the exception; the inner
                // catch is there only to compare the message.
                throw;
            }
        },
        std::runtime_error);

    std::map<std::string, int> seen;
    // Without a given draw the choice is random. The rarest object has a weight of 10, so missing
    // it in 300 rounds has a chance of about 2 in 10^14.
    for (int i = 0; i < 300; ++i) ++seen[Extensions::GetRandomObjectByPercentage(abc, weights)];
    EXPECT_EQ(seen.size(), 3u);
    // Weights of 0 sort to the front with a running sum of 0, so any draw above 0 passes them by.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Extensions::GetRandomObjectByPercentage(abc, {0, 100, 0}), "B");
}

// Valid positions run from 0 to size - 1. A null list, whether a shared or a plain pointer, has no
// positions and gives false instead of being followed.
TEST(Extensions, HaveIndexAcceptsOnlyPositionsInsideAList) {
    std::vector<int> empty, three{1, 2, 3};
    std::shared_ptr<std::vector<int>> none;
    EXPECT_FALSE(Extensions::HaveIndex(empty, 0));
    EXPECT_FALSE(Extensions::HaveIndex(none, 0));
    EXPECT_FALSE(Extensions::HaveIndex(static_cast<std::vector<int>*>(nullptr), 0));
    for (int i : {0, 1, 2}) EXPECT_TRUE(Extensions::HaveIndex(three, i));
    EXPECT_FALSE(Extensions::HaveIndex(three, 3));
    EXPECT_FALSE(Extensions::HaveIndex(three, -1));
    int array[2] = {4, 5};
    EXPECT_TRUE(Extensions::HaveIndex(array, 1));
}

// Elements are compared by identity and not by value: two lists that each hold their own "x"
// differ, while two lists holding the same shared int are the same. Two null lists are equal and
// so are two empty ones, but null and empty are not.
TEST(Extensions, ListsAreTheSameOnlyWithTheSameElementObjects) {
    using Texts = std::shared_ptr<std::vector<std::string>>;
    Texts none, empty = std::make_shared<std::vector<std::string>>();
    Texts a = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"x"});
    Texts b = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"x"});
    EXPECT_TRUE(Extensions::CheckListClassesAreSame(none, none));
    EXPECT_FALSE(Extensions::CheckListClassesAreSame(empty, none));
    EXPECT_TRUE(Extensions::CheckListClassesAreSame(empty, std::make_shared<std::vector<std::string>>()));
    EXPECT_FALSE(Extensions::CheckListClassesAreSame(a, b));
    EXPECT_TRUE(Extensions::CheckListClassesAreSame(a, a));

    auto shared = std::make_shared<int>(1);
    using Objects = std::shared_ptr<std::vector<std::shared_ptr<int>>>;
    Objects p = std::make_shared<std::vector<std::shared_ptr<int>>>(std::vector{shared});
    Objects q = std::make_shared<std::vector<std::shared_ptr<int>>>(std::vector{shared});
    Objects r = std::make_shared<std::vector<std::shared_ptr<int>>>(std::vector{std::make_shared<int>(1)});
    EXPECT_TRUE(Extensions::CheckListClassesAreSame(p, q));
    EXPECT_FALSE(Extensions::CheckListClassesAreSame(p, r));
}

// The element is taken out first and then put in at the target position of what remains: moving A
// from 0 to 2 in A B C D gives B C A D. The source list is left as it was.
TEST(Extensions, ShiftElementMovesOneElementIntoANewList) {
    auto list = std::make_shared<std::vector<char>>(std::vector<char>{'A', 'B', 'C', 'D'});
    EXPECT_EQ(*Extensions::ShiftElement(list, 0, 2), (std::vector<char>{'B', 'C', 'A', 'D'}));
    EXPECT_EQ(*Extensions::ShiftElement(list, 3, 1), (std::vector<char>{'A', 'D', 'B', 'C'}));
    // With equal positions nothing moves and the very same list comes back, so a caller may not
    // count on getting a separate copy.
    EXPECT_EQ(Extensions::ShiftElement(list, 1, 1), list);
    EXPECT_EQ(*list, (std::vector<char>{'A', 'B', 'C', 'D'}));
    EXPECT_THROW(Extensions::ShiftElement(list, 0, 4), std::out_of_range);
}

TEST(Extensions, TwoDimensionArraysFillRowByRowAndKeepWhatFits) {
    // Five values in rows of two need three rows, rounded up, and the unused last cell is 0.
    auto grid = Extensions::ToTwoDimensionArray(std::vector<int>{1, 2, 3, 4, 5}, 2);
    ASSERT_EQ(grid.GetLength(0), 3);
    ASSERT_EQ(grid.GetLength(1), 2);
    EXPECT_EQ(grid(0, 1), 2);
    EXPECT_EQ(grid(2, 0), 5);
    EXPECT_EQ(grid(2, 1), 0);

    // Cells keep their row and column and are not poured in again: the result is 1 2 0 over 3 4 0,
    // and the 5 of the dropped third row is lost.
    auto resized = Extensions::ResizeArray(grid, 2, 3);
    EXPECT_EQ(resized(1, 1), 4);
    EXPECT_EQ(resized(1, 2), 0);
    EXPECT_EQ(resized.GetLength(0), 2);
}

struct HexCase {
    engine::Color color;
    const char* text;
};
// GoogleTest calls this to print a parameter in its messages; without it a HexCase would be shown
// as raw bytes.
void PrintTo(const HexCase& c, std::ostream* os) {
    *os << c.text;
}
class HexColor : public ::testing::TestWithParam<HexCase> {};
// The digits stand for red, green, blue and alpha. 0.5 scales to 127.5 and rounds to 128, or 80;
// 0.498 scales to 126.99 and must round to 7F, where cutting off would give 7E. Values outside 0
// to 1 end at FF or 00.
TEST_P(HexColor, ScalesRoundsHalvesToEvenAndClamps) {
    EXPECT_EQ(Extensions::ToHexColor(GetParam().color), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(, HexColor,
                         ::testing::Values(HexCase{{1, 1, 1, 1}, "#FFFFFFFF"},
                                           HexCase{{0, 0, 0, 0}, "#00000000"},
                                           HexCase{{1, 0.5f, 0, 1}, "#FF8000FF"},
                                           HexCase{{0.498f, 0, 0, 1}, "#7F0000FF"},
                                           HexCase{{1.5f, -0.2f, 0, 1}, "#FF0000FF"}));

TEST(Extensions, HexColorTextsReadBackToSteps) {
    engine::Color color(0.3f, 0.6f, 0.9f, 0.25f);
    engine::Color back = Extensions::ToColorFromHex(Extensions::ToHexColor(color));
    // The first and third parts fall on halves: 76.5 goes down to 76 and 229.5 up to 230, both to
    // the even number. 0.25 gives 63.75 and so 64. The way back divides by 255, so only these
    // steps return.
    EXPECT_EQ(back, engine::Color(76 / 255.0f, 153 / 255.0f, 230 / 255.0f, 64 / 255.0f));
    // The short form doubles each digit and has full alpha. Text that is no colour, or has a wrong
    // number of digits, gives white and does not throw.
    EXPECT_EQ(Extensions::ToColorFromHex("#F00"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(Extensions::ToColorFromHex("not a colour"), engine::Color::white());
    EXPECT_EQ(Extensions::ToColorFromHex("#12345"), engine::Color::white());
}

// An empty component of the test's own, so a lookup can only find the one that was placed.
struct Marker : engine::Component {};

TEST(Extensions, FindComponentInSceneFollowsAPathOfNames) {
    engine::testing::TestWorld world;
    auto& root = world.scene().CreateObject("Canvas");
    auto& panel = root.CreateChild("Panel");
    auto& marker = panel.CreateChild("Button").AddComponent<Marker>();
    EXPECT_EQ(Extensions::FindComponentInScene<Marker>("Canvas/Panel/Button"), &marker);
    // Doubled and trailing separators are skipped, and a backslash works like a slash.
    EXPECT_EQ(Extensions::FindComponentInScene<Marker>("Canvas//Panel\\Button/"), &marker);
    // The object exists but has no Marker, which gives null. A path that leads to no object throws
    // instead, as the messages below show.
    EXPECT_EQ(Extensions::FindComponentInScene<Marker>("Canvas/Panel"), nullptr);
    auto message = [](const std::string& path) {
        try {
            Extensions::FindComponentInScene<Marker>(path);
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message(""), "The path is null");
    // A path must begin at a root object; Panel exists, but only below Canvas.
    EXPECT_EQ(message("Panel/Button"), "The path is corrupt");
    // Only separators, so no name is left to look for. This counts as corrupt and not as an empty
    // path.
    EXPECT_EQ(message("//"), "The path is corrupt");
    EXPECT_EQ(message("Canvas/Missing"), "The path is corrupt");
}

TEST(Extensions, ChildrenAreListedDepthFirstAndLayersReachThem) {
    engine::testing::TestWorld world;
    auto& root = world.scene().CreateObject("Root");
    auto& a = root.CreateChild("A");
    auto& a1 = a.CreateChild("A1");
    auto& b = root.CreateChild("B");
    // A parent comes right before its own children, so A1 is listed before B. The starting object
    // itself is not in the list.
    auto all = Extensions::GetAllChildsDeep(root.transform());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], &a.transform());
    EXPECT_EQ(all[1], &a1.transform());
    EXPECT_EQ(all[2], &b.transform());

    Extensions::SetLayer(root, 5, false);
    // A1 sits two levels down, so it shows both that the plain call leaves descendants alone and
    // that the deep one goes past the direct children.
    EXPECT_EQ(a1.layer(), 0);
    Extensions::SetLayer(root, 5, true);
    EXPECT_EQ(a1.layer(), 5);
    // The setter returns the object it was given, not a copy, so calls can be chained.
    EXPECT_EQ(&Extensions::SetName(b, "Renamed"), &b);
    EXPECT_EQ(b.name(), "Renamed");
}

}  // namespace

// Colour, size and position are each set as a whole value, so a setter for one part has to carry
// the other parts over. Starting from distinct values makes a lost or swapped part visible, as in
// (1, 2), where setting y to 9 must give (1, 9).
TEST(Extensions, InterfaceSettersChangeOneComponentAndKeepTheOthers) {
    engine::testing::TestWorld world;
    auto& go = world.scene().CreateObject("Panel");
    auto& image = go.AddComponent<engine::ui::Image>();
    auto& rect = engine::ui::RectTransform::Of(go);
    image.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    Extensions::SetAlpha(image, 0.25f);
    EXPECT_EQ(image.color(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
    rect.SetSizeDelta({10, 20});
    Extensions::SetSizeDeltaX(rect, 5);
    Extensions::SetSizeDeltaY(rect, 7);
    EXPECT_EQ(rect.sizeDelta(), engine::Vector2(5, 7));
    rect.SetAnchoredPosition({1, 2});
    Extensions::SetAnchorPosY(rect, 9);
    EXPECT_EQ(rect.anchoredPosition(), engine::Vector2(1, 9));
    Extensions::SetAnchorPosX(rect, 3);
    EXPECT_EQ(rect.anchoredPosition(), engine::Vector2(3, 9));
    Extensions::SetPivotPosX(rect, 0);
    Extensions::SetPivotPosY(rect, 1);
    EXPECT_EQ(rect.pivot(), engine::Vector2(0, 1));
}

TEST(Extensions, DoVolumeFadesTheSourceOnRealTimeAlsoAtTimeScaleZero) {
    engine::testing::TestWorld world;
    auto& source = world.scene().CreateObject("Music").AddComponent<engine::audio::AudioSource>();
    source.SetVolume(1.0f);
    // Scaled time stands still from here on, so a fade that counted it would stay at full volume.
    engine::Time::SetTimeScale(0);
    Extensions::DoVolume(source, 0.0f, 1.0f);
    world.RunFor(0.5f);
    EXPECT_GT(source.volume(), 0.0f);
    EXPECT_LT(source.volume(), 1.0f);
    // Together with the first half second this makes 1.1 s, safely past the 1 s fade, so the
    // volume must have arrived at 0 and not just come near it.
    world.RunFor(0.6f);
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);
}
