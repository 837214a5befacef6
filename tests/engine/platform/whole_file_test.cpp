// The one whole-file reader: the asset store, the tables, the profile and the tools all read
// through it, so what it refuses is refused everywhere, and it never waits on a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/WholeFile.h"

namespace {

namespace fs = std::filesystem;

// Gives the test a folder that starts empty and is deleted afterwards; one path in it becomes a
// file, a folder or a FIFO in turn.
class WholeFileRead : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("snooze-whole-file-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(WholeFileRead, ReadsEveryByteAndRefusesWhatIsNoRegularFileOrTooLarge) {
    const fs::path file = dir / "table.csv";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::uintmax_t limit;
        // An empty string is still a success: the empty file must give "", not nullopt.
        std::optional<std::string> bytes;  // nullopt: refused
        const char* why;
    };
    // The explicit length 3 keeps the NUL and the b; built from the bare literal, the string would
    // stop after one byte.
    const Case cases[] = {
        {"bytes with a NUL and no newline", [&] { std::ofstream(file, std::ios::binary) << std::string("a\0b", 3); },
         100, std::string("a\0b", 3), ""},
        {"an empty file", [&] { std::ofstream{file}; }, 100, "", ""},
        {"exactly at the limit", [&] { std::ofstream(file) << "12345"; }, 5, "12345", ""},
        {"one byte over", [&] { std::ofstream(file) << "123456"; }, 5, std::nullopt, "6 bytes, more than 5"},
        {"missing", [] {}, 100, std::nullopt, "No such file or directory"},
        {"a folder", [&] { fs::create_directory(file); }, 100, std::nullopt, "not a regular file"},
        {"a FIFO, not waited on", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, 100, std::nullopt,
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses this path, so without the removal "missing" would find the 6-byte file
        // before it, and mkfifo would fail on the folder.
        fs::remove_all(file);
        c.make();
        std::string why;
        // No one writes to the FIFO, so a plain blocking open would hang here.
        const auto text = eng::ReadWholeFile(file, &why, c.limit);
        if (c.bytes) {
            ASSERT_TRUE(text.has_value()) << why;
            EXPECT_EQ(*text, *c.bytes);
        } else {
            EXPECT_FALSE(text.has_value());
            // Compared whole, so rewording a refusal breaks this test.
            EXPECT_EQ(why, c.why);
        }
    }
}

}  // namespace
