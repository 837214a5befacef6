// The number-texture tool reads bed and generator production amounts out of the
// main balance table the way the game reads the table.
#include "../../tools/numbergen/NumberGen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string readFixture(const char* name) {
    std::ifstream in(std::string(SNOOZE_TEST_FIXTURES) + "/numbergen/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(NumberGen, FixtureTableGivesTheAmountsOfBedsAndGeneratorsUpToTheFirstBadLine) {
    const numbergen::Amounts a = numbergen::readAmounts(readFixture("AllData.csv"));
    // Header skipped; " 0 " style white space is accepted; the "Chair" line with
    // the price "x" ends the reading, so the 999 after it never counts.
    EXPECT_EQ(a.values, (std::set<int32_t>{1, 2, 3, 12}));
    EXPECT_EQ(a.chairRows, 3);
    EXPECT_EQ(a.cassetteRows, 2);
    EXPECT_EQ(a.stoppedAtLine, 10);
}

TEST(NumberGen, LinesOfTheTable) {
    struct Case {
        const char* text;
        std::set<int32_t> values;
        int stopped;
    };
    const Case cases[] = {
        {"Chair,a,0,d,10,5,0,p\n", {5}, 0},
        {"Chair,a,0,d,10,5,0,p\r\nCassette,a,0,d,10,7,p\r\n", {5, 7}, 0},  // CR stays in the ignored last field
        {"Chair,a,0,d,10,5,0\n", {}, 1},                                   // too few fields
        {"chair,a,0,d,10,5,0,p\n", {}, 0},                                 // kinds are case-sensitive
        {",Chair,a,0,d,10,5,0,p\nnocomma\n\n", {}, 0},                     // no kind: skipped
        {"Battery,a,0,d,far,1,1,1,p\nChair,a,0,d,1,5,0,p\n", {}, 1},       // a bad turret range stops the file too
        {"Cassette,a,0,d,1,99999999999,p\n", {}, 1},                       // out of 32-bit range
        {"Cassette,a,0,d,1,-3,p\nChair,a,0,d,1,-3,0,p\n", {-3}, 0},
    };
    for (const Case& c : cases) {
        const numbergen::Amounts a = numbergen::readAmounts(c.text);
        EXPECT_EQ(a.values, c.values) << c.text;
        EXPECT_EQ(a.stoppedAtLine, c.stopped) << c.text;
    }
}

TEST(NumberGen, TextureDrawsPlusAndDigitsWithPathsOnly) {
    EXPECT_EQ(numbergen::label(12), "+12");
    EXPECT_EQ(numbergen::label(0), "0");
    EXPECT_EQ(numbergen::label(-4), "-4");
    const std::string svg = numbergen::numberSvg(1234567890);
    EXPECT_EQ(svg.find("<text"), std::string::npos);
    // three strokes (outline, body, shine) per glyph, 11 glyphs
    size_t paths = 0;
    for (size_t p = svg.find("<path"); p != std::string::npos; p = svg.find("<path", p + 1)) ++paths;
    EXPECT_EQ(paths, 33u);
}

}  // namespace
