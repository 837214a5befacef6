// The CSV field rules and the six file layouts, as the game reads them.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "game/config/CsvTables.h"

using namespace csv;

// Each row pairs a text with the int it must give, and nullopt means the text is refused. The two
// ends of the int range are read, while 2147483648, one past the top, is refused and does not wrap
// to a negative number. "1 2" shows that white space is dropped at the ends only, and "+-1" that a
// single sign is taken.
TEST(CsvFields, IntegersTolerateWhiteSpaceAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<int> want;
    };
    for (auto c :
         {Case{"12", 12}, Case{" 12 ", 12}, Case{"12\r", 12}, Case{"\t-3", -3}, Case{"+5", 5},
          Case{"-2147483648", INT32_MIN}, Case{"2147483647", INT32_MAX}, Case{"2147483648", std::nullopt},
          Case{"", std::nullopt}, Case{" ", std::nullopt}, Case{"1.5", std::nullopt}, Case{"1 2", std::nullopt},
          Case{"abc", std::nullopt}, Case{"+-1", std::nullopt}, Case{"0x10", std::nullopt}}) {
        EXPECT_EQ(ParseInt(c.text), c.want) << '"' << c.text << '"';
    }
}

// Flags are stricter than numbers: ParseInt reads "12\r" as 12, but ParseFlag says no to "1\r" and
// " 1". A flag in the last column of a file with carriage returns therefore reads as false.
TEST(CsvFields, DecimalsUseAPointAndFlagsAreOnlyOne) {
    EXPECT_FLOAT_EQ(*ParseDecimal("1.5"), 1.5f);
    EXPECT_FLOAT_EQ(*ParseDecimal(" 2 "), 2.f);
    EXPECT_FLOAT_EQ(*ParseDecimal("1.75\r"), 1.75f);
    for (const char* bad : {"", "1,5", "abc", "inf", "nan", "1.5x"}) EXPECT_EQ(ParseDecimal(bad), std::nullopt) << bad;
    EXPECT_TRUE(ParseFlag("1"));
    for (const char* no : {"0", "true", "1\r", " 1", "01", ""}) EXPECT_FALSE(ParseFlag(no)) << no;
}

TEST(CsvFields, DecimalsReadAsTheTablesWriteThemAndRoundToTheNearestFloat) {
    struct Case {
        const char* text;
        std::optional<float> want;
    };
    // The edges of the float range: 3.4028235e38 is the largest float and is read, 1e39 is past it
    // and refused. 1e-60 is too small for even a subnormal, and it is refused too, not rounded to
    // zero. An exponent mark needs digits both before and after it.
    for (auto c : {Case{"0.1", 0.1f},
                   Case{".5", 0.5f},
                   Case{"5.", 5.f},
                   Case{"-.25", -0.25f},
                   Case{"+0.5", 0.5f},
                   Case{"1.5e2", 150.f},
                   Case{"25E-1", 2.5f},
                   Case{"-0", -0.f},
                   Case{"3.4028235e38", FLT_MAX},
                   Case{"1e39", std::nullopt},
                   Case{"1e-60", std::nullopt},
                   Case{"1e", std::nullopt},
                   Case{"1e+", std::nullopt},
                   Case{"e5", std::nullopt},
                   Case{".", std::nullopt},
                   Case{"-", std::nullopt},
                   Case{"0x1p3", std::nullopt},
                   Case{"1_0", std::nullopt},
                   Case{"- 1", std::nullopt},
                   Case{"1.2.3", std::nullopt}}) {
        auto got = ParseDecimal(c.text);
        // Has to be an ASSERT: the lines below look inside both optionals once got is filled, so a
        // mismatch must end the test here.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << '"' << c.text << '"';
        if (got) {
            // Compares bits because -0.f == 0.f is true, so a plain comparison would let the "-0"
            // row pass with its sign lost.
            EXPECT_EQ(std::bit_cast<uint32_t>(*got), std::bit_cast<uint32_t>(*c.want)) << '"' << c.text << '"';
        }
    }
    // Any float written in its shortest form reads back to the same bits (the browser build parses
    // the tables as the desktop does only if both round correctly).
    std::mt19937 bits(7);
    // The generator has a fixed seed, so a failure comes back on the next run. Each draw is 32
    // random bits taken as a float pattern, which spreads the values over all exponents and not
    // just around 1.
    for (int i = 0; i < 20000; ++i) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        if (!std::isfinite(f) || (f != 0 && std::fabs(f) < FLT_MIN)) continue;  // no infinities, no subnormals
        // "{}" gives the shortest text that still names this float. "{:.9e}" gives ten significant
        // digits, one more than the nine that are enough for any float. Both must lead back to the
        // same bits.
        for (const std::string& text : {fmt::format("{}", f), fmt::format("{:.9e}", f)}) {
            auto got = ParseDecimal(text);
            ASSERT_TRUE(got.has_value()) << text;
            EXPECT_EQ(std::bit_cast<uint32_t>(*got), std::bit_cast<uint32_t>(f)) << text;
        }
    }
}

TEST(CsvFields, LinesAndFieldsAreCutExactly) {
    // Three line feeds cut the text into four pieces: "a,b\r", "c" and two empty ones. The piece
    // after the final line feed counts as a line, which is why the table readers must accept an
    // empty last line.
    auto lines = SplitLines("a,b\r\nc\n\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "a,b\r");  // the carriage return stays with the last field
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    // Three commas make four fields. The comma between the quotes cuts like the others, so "q and
    // r" become separate fields with their quote marks left on.
    auto fields = SplitFields(" x ,,\"q,r\"");
    ASSERT_EQ(fields.size(), 4u);  // no quoting, no trimming
    EXPECT_EQ(fields[0], " x ");
    EXPECT_EQ(fields[1], "");
    EXPECT_EQ(fields[2], "\"q");
}

// A name may have plain folder parts joined by single slashes. Refused are the empty name, a
// leading slash, "." and ".." parts, empty parts, backslashes, colons and a trailing carriage
// return. The last matters because a text field at the end of a line keeps its carriage return.
TEST(CsvFields, AssetNamesStayInsideTheAssetFolder) {
    for (const char* ok : {"Door0", "Img/Door0", "God2"}) EXPECT_TRUE(IsSafeAssetName(ok)) << ok;
    for (const char* bad : {"", "/etc/passwd", "../Door0", "Img/../../x", "a\\b", "C:x", "Door0\r", "a//b", "./a"})
        EXPECT_FALSE(IsSafeAssetName(bad)) << bad;
}

namespace {
const char* kTurret = "Battery,木塔,0,描述,1.5,60,10,0,Battery0";
// Counting the kind as field 0, blood is field 5 (300), path2 is field 7 and path is field 8. With
// path last on the line, this row also serves the carriage return test below.
const char* kDoor = "Door,纸门,0,门,30,300,0,DoorV0,Door0";
}  // namespace

TEST(AllData, KindsGoToTheirTablesAndOtherLinesAreSkipped) {
    // Four lines here belong to no table: the "#Battery" header, the lower-case kind, the line
    // without a comma and the one with an empty kind. They neither warn nor end the read, so the
    // monster after them still arrives. Only a bad field in a line of a known kind stops the file.
    std::string text = std::string("#Battery,名称,等级\n") + kTurret + "\n" +
                       "Cassette,手摇,0,发电,40,1,Cassette0,7,8\n"  // fields past 6 are ignored: power stays 0
                       "Chair,硬床,0,床,40,2,5,Chair0\n" +
                       kDoor + "\n" +
                       "Monster,虫,1,60,8,2\n"
                       "battery,lower case is no kind,0,x,1,1,1,1,p\n"
                       "no comma at all\n"
                       ",empty kind,1,2\n"
                       "Monster,虫,2,70,9,2\n";
    auto r = ParseAllData(text);
    EXPECT_FALSE(r.endedEarly);
    EXPECT_TRUE(r.report.warnings.empty());
    ASSERT_EQ(r.battery.size(), 1u);
    EXPECT_EQ(r.battery[0]->name, "木塔");
    EXPECT_FLOAT_EQ(r.battery[0]->scope, 1.5f);
    EXPECT_EQ(r.battery[0]->money, 60);
    EXPECT_EQ(r.battery[0]->attack, 10);
    EXPECT_EQ(r.battery[0]->path, "Battery0");
    ASSERT_EQ(r.cassette.size(), 1u);
    EXPECT_EQ(r.cassette[0]->power, 0);
    // PdPower() gives 1 while power is 0, so the two cannot be swapped for each other. The chair
    // row below does fill power, from its field 6.
    EXPECT_EQ(r.cassette[0]->PdPower(), 1);
    EXPECT_EQ(r.cassette[0]->path, "Cassette0");
    ASSERT_EQ(r.chair.size(), 1u);
    EXPECT_EQ(r.chair[0]->PdMoney(), 2);
    EXPECT_EQ(r.chair[0]->power, 5);
    ASSERT_EQ(r.door.size(), 1u);
    EXPECT_EQ(r.door[0]->path2, "DoorV0");
    EXPECT_EQ(r.door[0]->path, "Door0");
    EXPECT_FLOAT_EQ(r.door[0]->blood, 300.f);
    ASSERT_EQ(r.monster.size(), 2u);
    EXPECT_EQ(r.monster[1]->Lv, 2);
    EXPECT_FLOAT_EQ(r.monster[1]->blood, 70.f);
    EXPECT_FALSE(r.monster[1]->isCrazy);
}

// Stop lines count from 1 and stop fields from 0, the kind being field 0. In
// "Monster,b,2,lots,9,2" the bad text is field 3. "Monster,b,2,70" has fields 0 to 3, so the first
// one missing is 4. Rows before the stop are kept and monster c after it is never read, which
// leaves one.
TEST(AllData, HowAFileEnds) {
    struct Case {
        std::string name, text;
        size_t monsters;
        bool endedEarly;
        int stopLine, stopField, warnings;
    };
    for (const auto& c : std::vector<Case>{
             {"trailing line feed", "Monster,a,1,60,8,2\nMonster,b,2,70,9,2\n", 2, false, 0, 0, 0},
             {"no trailing line feed", "Monster,a,1,60,8,2\nMonster,b,2,70,9,2", 2, false, 0, 0, 0},
             {"carriage returns before line feeds", "Monster,a,1,60,8,2\r\nMonster,b,2,70,9,2\r\n", 2, false, 0, 0, 0},
             {"bad integer ends the read", "Monster,a,1,60,8,2\nMonster,b,2,lots,9,2\nMonster,c,3,80,9,2\n", 1, true, 2,
              3, 0},
             {"too few fields ends the read", "Monster,a,1,60,8,2\nMonster,b,2,70\nMonster,c,3,80,9,2\n", 1, true, 2, 4,
              0},
         }) {
        // The carriage return case gives no warning because a Monster line ends in a number, and
        // number fields drop white space at the ends.
        auto r = ParseAllData(c.text);
        EXPECT_EQ(r.monster.size(), c.monsters) << c.name;
        EXPECT_EQ(r.endedEarly, c.endedEarly) << c.name;
        if (c.endedEarly) {
            ASSERT_TRUE(r.report.stop) << c.name;
            EXPECT_EQ(r.report.stop->line, c.stopLine) << c.name;
            EXPECT_EQ(r.report.stop->field, c.stopField) << c.name;
        }
        EXPECT_EQ(static_cast<int>(r.report.warnings.size()), c.warnings) << c.name;
    }
}

TEST(AllData, ACarriageReturnLandsInTheLastTextFieldAndIsFlagged) {
    auto r = ParseAllData(std::string(kDoor) + "\r\n");
    ASSERT_EQ(r.door.size(), 1u);
    EXPECT_EQ(r.door[0]->path, "Door0\r");  // read as it stands, as the game does
    ASSERT_FALSE(r.report.warnings.empty());
    EXPECT_EQ(r.report.warnings[0].line, 1);
    EXPECT_EQ(r.report.warnings[0].field, 8);
}

TEST(HeaderFiles, TheHeaderIsSkippedAndAnEmptyLastLineIsNormal) {
    auto r = ParseSpecialData("whatever,is,here\n坚固门锁,phone,d,d2,300,200\n盒子,box,d,d2,50,180\n");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_TRUE(r.report.complete());
    EXPECT_EQ(r.rows[0]->path, "phone");
    EXPECT_EQ(r.rows[0]->hurt, 300);
    EXPECT_EQ(r.rows[1]->money, 180);

    auto gap = ParseSpecialData("h\na,phone,d,d2,1,2\n\nb,box,d,d2,3,4\n");
    EXPECT_EQ(gap.rows.size(), 1u);  // an empty line in the middle ends the file
    ASSERT_TRUE(gap.report.stop);
    EXPECT_EQ(gap.report.stop->line, 3);

    EXPECT_TRUE(ParseSpecialData("").rows.empty());
    EXPECT_TRUE(ParseSpecialData("only a header").report.complete());
}

TEST(HeaderFiles, DayRewardKinds) {
    auto r = ParseDayData("天,奖励,数量\n第1天,金币,100\n第2天,稀有代币,5\n第3天,金币和稀有代币,7\n第7天,皮肤体验,5\n");
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_TRUE(r.report.complete());
    EXPECT_TRUE(r.report.warnings.empty());
    struct Want {
        const char* icon;
        int count;
        const char* text1;
        const char* text2;
    };
    // For coins and tokens the number in the file is the count. For a skin it goes into the icon
    // name instead: 5 gives "Role5" and a count of 1, while Text1 still shows "5".
    Want want[] = {{"God", 100, "100", "金币"},
                   {"Mb", 5, "5", "稀有代币"},
                   {"God", 7, "7", "金币和稀有代币"},  // both words: coins win
                   {"Role5", 1, "5", "皮肤体验"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.rows[i]->IconPath(), want[i].icon) << i;
        EXPECT_EQ(r.rows[i]->Count(), want[i].count) << i;
        EXPECT_EQ(r.rows[i]->Text1(), want[i].text1) << i;
        EXPECT_EQ(r.rows[i]->Text2(), want[i].text2) << i;
    }
    // A coin row needs a number; a skin row does not, but the login panel would misread it.
    EXPECT_FALSE(ParseDayData("h\n第1天,金币,lots\n").report.complete());
    // The row is kept and only a warning is added, unlike the coin row above, where a bad number
    // stops the read.
    auto skin = ParseDayData("h\n第1天,皮肤,five\n");
    EXPECT_EQ(skin.rows.size(), 1u);
    EXPECT_EQ(skin.report.warnings.size(), 1u);
}

TEST(HeaderFiles, RandomBuildingFlagsAndFieldOrder) {
    auto r = ParseOtherBuildData(
        "h\nOther0,存钱罐,d,3,0,1,1\nOther1,b,d,0,2,0,1\nOther2,c,d,0,2,true,0\nOther3,d,d,5,0,1,1\r\n");
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0]->path, "Other0");  // the sprite comes before the name in this file
    EXPECT_EQ(r.rows[0]->name, "存钱罐");
    EXPECT_TRUE(r.rows[0]->witch);
    EXPECT_TRUE(r.rows[0]->islong);
    EXPECT_FALSE(r.rows[1]->witch);
    EXPECT_FALSE(r.rows[2]->witch);   // "true" is not "1"
    EXPECT_FALSE(r.rows[3]->islong);  // "1\r" is not "1"
    ASSERT_EQ(r.report.warnings.size(), 2u);
    EXPECT_EQ(r.report.warnings[0].line, 4);
    EXPECT_EQ(r.report.warnings[1].line, 5);
    EXPECT_EQ(r.report.warnings[1].field, 6);
    // The name is printed before the path, the reverse of their order in the file, and a separator
    // follows the last value too.
    EXPECT_EQ(r.rows[0]->ToString(),
              "存钱罐/////////Other0/////////d/////////3/////////0/////////True/////////True/////////");
}

TEST(HeaderFiles, BattlePassIconsFollowTheRewardKind) {
    auto r = ParseWarData("h\n1,皮肤,1000,7,1,1\n2,金币,0,100,1,0\n3,代币,300,5,0,0\n");
    ASSERT_EQ(r.rows.size(), 3u);
    // The 7 comes from field 3 of the row and completes the icon name.
    EXPECT_EQ(r.rows[0]->path, "Photo7");  // a skin whatever isMoney says
    EXPECT_EQ(r.rows[1]->path, "God");
    EXPECT_EQ(r.rows[2]->path, "Mb");
    EXPECT_EQ(r.rows[0]->countEx, 1000);
    EXPECT_EQ(r.rows[2]->ToString(),
              "3/////////Mb/////////代币/////////300/////////5/////////False/////////False/////////");
}

TEST(HeaderFiles, SkinRows) {
    // The first row leaves both times empty, which is allowed and does not end the read.
    auto r = ParseRoleSkinData("h\n睡衣小子,1,9999,,,0\n小熊,2,0,01/02/2026 03:04:05,1/3/2026 3:4:0,1\r\n");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_TRUE(r.report.warnings.empty());  // the carriage return falls on a number
    EXPECT_EQ(r.rows[0]->Name, "睡衣小子");
    EXPECT_EQ(r.rows[0]->Count, 9999);
    EXPECT_EQ(r.rows[0]->MinTime, "");
    EXPECT_EQ(r.rows[1]->HaveTime, 1);
    // The times are kept as text, so the padded 01/02/2026 and the unpadded 1/3/2026 both come out
    // as they were written. The runs of slashes differ in length, and the comparison is exact.
    EXPECT_EQ(
        r.rows[1]->ToString(),
        "名称小熊////路径2/////数量0/////获取时间01/02/2026 03:04:05//////结束时间1/3/2026 3:4:0/////总可用时间1");
}
