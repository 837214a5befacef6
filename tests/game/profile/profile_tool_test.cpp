// snooze-tool profile <file>: the game's reader, then the game's writer, on one line.
#include <gtest/gtest.h>

#include "kit/ToolRun.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using testkit::RunTool;

}  // namespace

TEST(ProfileTool, PrintsTheGamesOwnSerialization) {
    namespace fs = std::filesystem;
    fs::path f = fs::temp_directory_path() / ("snooze-profile-tool-" + std::to_string(::getpid()) + ".json");
    std::ofstream(f) << "{ \"Score\": 4,\n  \"ComMoney\": 10, \"Name\": \"小\" }\n";
    auto ok = RunTool(f.string());
    // A path alone is not taken as a command, so the tool stops with status 2 before any profile
    // is printed.
    EXPECT_EQ(ok.status, 2);  // no command given: usage
    ok = RunTool("profile " + f.string());
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_EQ(ok.out,
              "{\"ComMoney\":10,\"RareMoney\":0,\"Name\":\"\\u5C0F\",\"ID\":0,\"LV\":0,\"Count\":0,\"Token\":0,"
              "\"DayTask\":0,\"Day\":0,\"Month\":0,\"Continuous\":0,\"IsGetDay\":false,\"WarCount\":0,\"WarEx\":0,"
              "\"WarNum\":null,\"Score\":4,\"ListRoleSkinS\":null}\n");

    // Opening the stream again truncates the file, so none of the earlier, longer text remains
    // behind the new one.
    std::ofstream(f) << "{\"Gems\":1}";
    auto bad = RunTool("profile " + f.string());
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.out.find("unknown key \"Gems\""), std::string::npos) << bad.out;

    auto missing = RunTool("profile " + f.string() + ".none");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.out.find("cannot read"), std::string::npos) << missing.out;
    fs::remove(f);
}
