// The profile: a new player, the file's exact text, reading it back, and a save that never loses data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/WholeFile.h"
#include "game/config/ConfigTools.h"
#include "game/core/MyTools.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/ProfileJson.h"
#include "game/profile/ProfileSlot.h"
#include "kit/ProfileFolder.h"
#include "kit/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a folder of its own, a table of two skins and the path its profile would have; no
// profile exists until the test writes one. Tests call the reader, the writer and the file
// functions directly, or go through MyTools as the game does.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigTools::Ins().InitConfigData();
        // A header line and two skins. The row 睡衣小子,1,9999,,,0 becomes Name, Path 1, Count 9999,
        // two empty times and HaveTime 0, as kNewPlayer shows; changing these rows changes that
        // text too.
        ConfigTools::Ins().OnRoleSkinText("h\n睡衣小子,1,9999,,,0\n小熊宝宝,2,0,,,0\n");
        file = profile_file::ProfilePath(dir);
    }
    // The lock, the persistent folder and the current player outlive a test, so they are given up
    // here before the next one starts.
    void TearDown() override {
        MyTools::Ins().profileLock.reset();
        eng::DataFolders::SetPersistent({});
        CurrentPlayerData().reset();
    }
    // Makes the parent folder first, since a test may have removed it, and writes in binary so
    // that the bytes on disk are exactly the text.
    static void Put(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string Get(const fs::path& p) { return profile_file::ReadWholeFile(p).value_or("<none>"); }
    // The files set aside as unusable, found by their name prefix. The profile's folder must
    // exist, or the iterator throws.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(file.parent_path()))
            if (e.path().filename().string().starts_with("UserData.json.broken-")) out.push_back(e.path());
        return out;
    }

    testkit::TestWorld w;
    testkit::ProfileFolder folder{"snooze-profile"};
    const fs::path& dir = folder.path();
    fs::path file;
};

// Pins the order of the keys, the absence of spaces, null for an unset name and upper-case hex in
// the escapes. The skins are the two rows from SetUp; WarCount 3 and the ten true flags come from
// Init.
const char* kNewPlayer =
    R"({"ComMoney":0,"RareMoney":0,"Name":null,"ID":0,"LV":0,"Count":0,"Token":0,"DayTask":0,"Day":0,"Month":0,)"
    R"("Continuous":0,"IsGetDay":false,"WarCount":3,"WarEx":0,"WarNum":[true,true,true,true,true,true,true,true,)"
    R"(true,true],"Score":0,"ListRoleSkinS":[{"Name":"\u7761\u8863\u5C0F\u5B50","Path":1,"Count":9999,"MinTime":"",)"
    R"("MaxTime":"","HaveTime":0},{"Name":"\u5C0F\u718A\u5B9D\u5B9D","Path":2,"Count":0,"MinTime":"","MaxTime":"",)"
    R"("HaveTime":0}]})";

}  // namespace

TEST_F(ProfileTest, ANewPlayerIsWrittenExactly) {
    PlayerData p;
    p.Init();
    EXPECT_TRUE(testkit::TestWorld::LogContains("初始化数据中"));
    EXPECT_EQ(p.ListRoleSkinS, ConfigTools::Ins().GetAllRoleSkin());  // the table itself, not a copy
    EXPECT_EQ(profile_json::Write(p), kNewPlayer);
    // Without Init the counts are 0 and both lists are null. Other tests tell a new player from a
    // merely constructed one by WarCount, 3 against 0.
    PlayerData empty;
    EXPECT_EQ(profile_json::Write(empty),
              R"({"ComMoney":0,"RareMoney":0,"Name":null,"ID":0,"LV":0,"Count":0,"Token":0,"DayTask":0,"Day":0,)"
              R"("Month":0,"Continuous":0,"IsGetDay":false,"WarCount":0,"WarEx":0,"WarNum":null,"Score":0,)"
              R"("ListRoleSkinS":null})");
}

TEST_F(ProfileTest, StringEscapes) {
    EXPECT_EQ(profile_json::Quote("a\"b\\c"), R"("a\"b\\c")");
    EXPECT_EQ(profile_json::Quote("\b\t\n\f\r"), R"("\b\t\n\f\r")");
    // Control characters without a short escape, and DEL, take the four-digit form.
    EXPECT_EQ(profile_json::Quote(std::string("\x01\x7F", 2)), R"("\u0001\u007F")");
    EXPECT_EQ(profile_json::Quote("~ é"), R"("~ \u00E9")");
    // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    EXPECT_EQ(profile_json::Quote("😀"), R"("\uD83D\uDE00")");  // UTF-16 units, upper case
    // 0xFF can't occur in UTF-8, so it is written as the replacement character rather than making
    // the save fail.
    EXPECT_EQ(profile_json::Quote("\xFF"), R"("\uFFFD")");
}

TEST_F(ProfileTest, EveryPropertyAndSkinSurvivesARoundTrip) {
    PlayerData p;
    p.Init();
    p.ComMoney = 1234;
    p.RareMoney = 5;  // amounts are 0 .. amounts::kMax (AmountsOutOfRangeAreClampedByName)
    p.Name = "夜猫\n\"x\"";
    p.ID = 7;
    p.LV = 8;
    p.Count = 9;
    p.Token = 10;
    p.DayTask = 11;
    p.Day = 31;
    p.Month = 12;
    p.Continuous = 6;
    p.IsGetDay = true;
    p.WarEx = 150;
    (*p.WarNum)[3] = false;
    p.Score = 27;
    (*p.ListRoleSkinS)[1]->Count = -1;
    (*p.ListRoleSkinS)[1]->MinTime = "12/31/2026 23:50:07";
    (*p.ListRoleSkinS)[1]->MaxTime = "1/1/2027 23:50:0";
    // A null entry must come back as null in the same place. The list is the table's own, so this
    // also lengthens the table until OnRoleSkinText is called again.
    p.ListRoleSkinS->push_back(nullptr);
    std::string text = profile_json::Write(p);
    EXPECT_EQ(text.find("夜猫"), std::string::npos);  // stored as escapes
    auto back = profile_json::Read(text);
    ASSERT_EQ(back.status, profile_json::ReadResult::Status::Ok) << back.error;
    // Writing the result again compares every stored key at once, including those with no check of
    // their own below.
    EXPECT_EQ(profile_json::Write(*back.data), text);
    EXPECT_EQ(back.data->ToString(), p.ToString());
    EXPECT_EQ(back.data->Name, p.Name);
    EXPECT_EQ(*back.data->WarNum, *p.WarNum);
    ASSERT_EQ(back.data->ListRoleSkinS->size(), 3u);
    // Both pointers are followed, so the skins are compared by content and not by address.
    EXPECT_EQ(*(*back.data->ListRoleSkinS)[0], *(*p.ListRoleSkinS)[0]);
    EXPECT_EQ(*(*back.data->ListRoleSkinS)[1], *(*p.ListRoleSkinS)[1]);
    EXPECT_EQ((*back.data->ListRoleSkinS)[2], nullptr);
    EXPECT_NE(back.data->ListRoleSkinS, ConfigTools::Ins().GetAllRoleSkin());  // a list of its own
    // Reloading the table with a single skin must leave the loaded profile's three entries alone;
    // a shared list would change with it.
    ConfigTools::Ins().OnRoleSkinText("h\n新皮肤,3,0,,,0\n");
    EXPECT_EQ(back.data->ListRoleSkinS->size(), 3u);
}

// Absent keys keep what the constructor gave, not what Init gives: WarCount stays 0 and WarNum
// null. The same holds inside a skin, where an absent MaxTime is unset, which differs from an
// empty string.
TEST_F(ProfileTest, MissingKeysKeepTheirConstructedValues) {
    auto r = profile_json::Read(R"({"ComMoney":5,"ListRoleSkinS":[{"Name":"a"}]})");
    ASSERT_EQ(r.status, profile_json::ReadResult::Status::Ok);
    EXPECT_EQ(r.data->ComMoney, 5);
    EXPECT_EQ(r.data->Score, 0);
    EXPECT_EQ(r.data->WarCount, 0);
    EXPECT_EQ(r.data->WarNum, nullptr);
    EXPECT_EQ(r.data->Name, std::nullopt);
    EXPECT_EQ((*r.data->ListRoleSkinS)[0]->MaxTime, std::nullopt);
    EXPECT_EQ(profile_json::Read("{}").status, profile_json::ReadResult::Status::Ok);
}

TEST_F(ProfileTest, TextsTheReaderRefuses) {
    using S = profile_json::ReadResult::Status;
    struct Case {
        const char* text;
        S status;
    };
    // The text null has a status of its own; the other refusals are Invalid. Types are strict: no
    // number in quotes, no fraction, no 0 or 1 for a bool. 4294967296 is 2^32 and doesn't fit an
    // int, while an int outside an amount's range is accepted and clamped.
    for (auto c :
         {Case{"null", S::Null}, Case{"", S::Invalid}, Case{"{\"ComMoney\":", S::Invalid}, Case{"[1,2]", S::Invalid},
          Case{R"({"Bogus":1})", S::Invalid}, Case{R"({"comMoney":1})", S::Invalid},  // keys are case-sensitive
          Case{R"({"ComMoney":"10"})", S::Invalid}, Case{R"({"ComMoney":1.5})", S::Invalid},
          Case{R"({"ComMoney":4294967296})", S::Invalid}, Case{R"({"IsGetDay":1})", S::Invalid},
          Case{R"({"WarNum":[true,0]})", S::Invalid}, Case{R"({"ListRoleSkinS":[{"Extra":1}]})", S::Invalid},
          Case{R"({"ListRoleSkinS":[3]})", S::Invalid}}) {
        auto r = profile_json::Read(c.text);
        EXPECT_EQ(r.status, c.status) << c.text;
        // Every refusal, null included, leaves no half-read data behind and gives a reason.
        EXPECT_EQ(r.data, nullptr) << c.text;
        EXPECT_FALSE(r.error.empty()) << c.text;
    }
}

// Loading creates the folder but no file: a new player is on disk only after the first save.
TEST_F(ProfileTest, FirstStartMakesANewPlayerAndWritesNothing) {
    auto p = profile_file::Load(file);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ComMoney, 0);
    EXPECT_EQ(p->WarCount, 3);
    EXPECT_EQ(p->WarNum->size(), 10u);
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(testkit::TestWorld::LogContains("新建玩家完成"));
}

TEST_F(ProfileTest, AStoredProfileIsLoaded) {
    Put(file, R"({"ComMoney":77,"Score":12})");
    auto p = profile_file::Load(file);
    EXPECT_EQ(p->ComMoney, 77);
    EXPECT_EQ(p->Score, 12);
    EXPECT_TRUE(testkit::TestWorld::LogContains(R"(Data内容:{"ComMoney":77,"Score":12})"));
    EXPECT_FALSE(testkit::TestWorld::LogContains("Json配置文件内容")) << "the profile's text is logged once";
    EXPECT_TRUE(testkit::TestWorld::LogContains("玩家数据存在---"));
}

// The three texts are one cut short, a bare null, and one that is well formed but has an unknown
// key. All three take the same path: the file is renamed, and a new player is returned.
TEST_F(ProfileTest, AnUnusableFileIsKeptAsideAndANewPlayerMade) {
    for (const char* bad : {"{\"ComMoney\":12", "null", R"({"ComMoney":12,"Gems":3})"}) {
        // Clears the previous round's kept file, so that exactly one is expected each time.
        fs::remove_all(file.parent_path());
        Put(file, bad);
        auto p = profile_file::Load(file);
        ASSERT_NE(p, nullptr) << bad;
        EXPECT_EQ(p->WarCount, 3) << bad;  // a new player
        EXPECT_FALSE(fs::exists(file)) << bad;
        auto kept = Kept();
        ASSERT_EQ(kept.size(), 1u) << bad;
        EXPECT_EQ(Get(kept[0]), bad);  // the old data, byte for byte
        // The next save does not touch the kept file.
        EXPECT_TRUE(profile_file::Save(file, p.get()));
        EXPECT_EQ(Get(kept[0]), bad);
    }
    EXPECT_TRUE(testkit::TestWorld::LogContains("Json为空"));
}

TEST_F(ProfileTest, SavingReplacesTheFileWhole) {
    PlayerData p;
    p.Init();
    ASSERT_TRUE(profile_file::Save(file, &p));
    EXPECT_EQ(Get(file), kNewPlayer);
    p.ComMoney = 5;
    // The second save goes over an existing file, the first did not; both ways must work.
    ASSERT_TRUE(profile_file::Save(file, &p));
    EXPECT_EQ(profile_file::Load(file)->ComMoney, 5);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(ProfileTest, AFailedOrInterruptedSaveLeavesTheOldFile) {
    PlayerData p;
    p.Init();
    p.ComMoney = 100;
    ASSERT_TRUE(profile_file::Save(file, &p));
    const std::string before = Get(file);

    // Interrupted half-way: only the temporary file is cut short; the profile loads as it was.
    Put(file.string() + ".tmp", "{\"ComMoney\":99");
    EXPECT_EQ(profile_file::Load(file)->ComMoney, 100);
    EXPECT_EQ(Get(file), before);

    // The temporary file cannot be made (its name would pass the longest a file name may be):
    // the save fails, says so, and changes nothing.
    const fs::path longFile = dir / std::string(250, 'u');
    Put(longFile, before);
    p.ComMoney = 1;
    EXPECT_FALSE(profile_file::Save(longFile, &p));
    EXPECT_TRUE(testkit::TestWorld::LogContains("保存玩家数据失败"));
    EXPECT_EQ(Get(longFile), before);

    // No profile at all is never written over the player's file.
    EXPECT_FALSE(profile_file::Save(file, nullptr));
    EXPECT_EQ(Get(file), before);
}

TEST_F(ProfileTest, LoadAndSaveThroughMyTools) {
    // Must be set before the load, which takes the profile's path from this folder.
    eng::DataFolders::SetPersistent(dir);
    MyTools::Ins().SaveToPPath().Resume();  // the load finishes without waiting
    ASSERT_NE(CurrentPlayerData(), nullptr);
    EXPECT_EQ(MyTools::Ins().path, file.string());
    EXPECT_TRUE(testkit::TestWorld::LogContains(file.string()));
    CurrentPlayerData()->ComMoney = 42;
    MyTools::Ins().SaveRoleData();
    // Drops the player in memory, so that the 42 can only come from the file.
    CurrentPlayerData().reset();
    MyTools::Ins().SaveToPPath().Resume();
    EXPECT_EQ(CurrentPlayerData()->ComMoney, 42);
}

TEST_F(ProfileTest, TextForm) {
    PlayerData p;
    p.Name = "n";
    p.ComMoney = 3;
    p.Count = 4;
    p.Day = 5;
    p.IsGetDay = true;
    p.WarNum = std::make_shared<std::vector<bool>>(std::vector<bool>{true, false});
    p.ListRoleSkinS = std::make_shared<RoleSkinList>();
    p.ListRoleSkinS->push_back(nullptr);
    // The 4 comes from Count, the only field set to 4, and stands in the text twice. Bools are
    // written as True and False, each war flag on a line of its own.
    EXPECT_EQ(p.ToString(), "n////0////0////3////0//True\nFalse\n\n//4////4////0////0////0////5////0////True");
}

TEST_F(ProfileTest, TwoWritersKilledAtRandomNeverLeaveATornProfile) {
    // Two games saving at once, each killed at a random moment: every save goes through a file
    // of its own, so whatever is left is one whole profile, never an empty or mixed one.
    PlayerData p;
    p.Init();
    // A whole profile is there before the first round, so a writer killed before finishing its
    // first save still leaves something valid to read.
    ASSERT_TRUE(profile_file::Save(file, &p));
    // A fixed seed repeats the same pauses on each run, though where the writers are when killed
    // still varies.
    std::srand(7);
    for (int round = 0; round < 20; ++round) {
        pid_t writers[2];
        for (int w = 0; w < 2; ++w) {
            writers[w] = ::fork();
            ASSERT_GE(writers[w], 0);
            // The child never leaves this loop, so it never runs the rest of the test; only the
            // kill ends it.
            if (writers[w] == 0) {
                PlayerData mine;
                mine.Init();
                for (int n = 0;; ++n) {
                    // Writer 0 counts up from 0 and writer 1 from 1000000, so each save has a
                    // different text and all stay within the range of amounts.
                    mine.ComMoney = w * 1000000 + n;
                    profile_file::Save(file, &mine);
                }
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + std::rand() % 20000));
        for (pid_t pid : writers) ::kill(pid, SIGKILL);
        // Both writers must be gone before the file is read; otherwise a save could still replace
        // it during the check.
        for (pid_t pid : writers) ::waitpid(pid, nullptr, 0);
        const auto read = profile_json::Read(Get(file));
        ASSERT_EQ(read.status, profile_json::ReadResult::Status::Ok) << "round " << round << ": " << Get(file);
    }
    // The killed saves' half-written files are cleared by the next game that owns the profile.
    profile_file::RemoveStaleTemporaries(file);
    for (auto& e : fs::directory_iterator(dir / "MyData"))
        EXPECT_FALSE(e.path().filename().string().starts_with("UserData.json.tmp")) << e.path();
}

TEST_F(ProfileTest, ASecondGameSaysSoAndRunsWithoutSaving) {
    PlayerData p;
    p.Init();
    p.ComMoney = 5;
    ASSERT_TRUE(profile_file::Save(file, &p));
    const std::string before = Get(file);
    // Held by a separate object in this same process, which is enough to make the lock MyTools
    // asks for next come back busy.
    auto first = std::make_unique<profile_file::ProfileLock>(file);
    ASSERT_TRUE(first->held());

    // A second game in the same folder (here: through MyTools, as the game loads) gets no lock,
    // says so, loads the profile and never writes it.
    eng::DataFolders::SetPersistent(dir);
    // Gives up any lock MyTools has from before, so that the load has to ask for it anew.
    MyTools::Ins().profileLock.reset();
    MyTools::Ins().SaveToPPath().Resume();
    ASSERT_NE(CurrentPlayerData(), nullptr);
    EXPECT_EQ(CurrentPlayerData()->ComMoney, 5);
    // busy() means that someone else has the lock, which is different from a lock that could not
    // be opened at all.
    EXPECT_TRUE(MyTools::Ins().profileLock && MyTools::Ins().profileLock->busy());
    EXPECT_TRUE(testkit::TestWorld::LogContains("另一个游戏正在使用存档"));
    CurrentPlayerData()->ComMoney = 6;
    // The player in memory has 6 coins now, but without the lock the file must stay as it was.
    MyTools::Ins().SaveRoleData();
    EXPECT_EQ(Get(file), before);

    // Once the first game is gone the profile is free again, and saves work.
    first.reset();
    // The busy lock object is dropped as well, so that the next load makes a new one, which can
    // succeed now that the first is released.
    MyTools::Ins().profileLock.reset();
    MyTools::Ins().SaveToPPath().Resume();
    EXPECT_TRUE(MyTools::Ins().profileLock->held());
    CurrentPlayerData()->ComMoney = 7;
    MyTools::Ins().SaveRoleData();
    EXPECT_EQ(profile_json::Read(Get(file)).data->ComMoney, 7);
    MyTools::Ins().profileLock.reset();
}

TEST_F(ProfileTest, LinksBesideTheProfileAreNeverFollowed) {
    // Links planted where the save's temporary file and the lock used to be: neither target
    // is written, the save still lands, and a lock file that is a link is refused.
    const fs::path victim = dir / "victim.txt";
    Put(victim, "keep me");
    fs::create_directories(file.parent_path());
    // The save uses a temporary file of another name, so this link is neither opened nor an
    // obstacle.
    fs::create_symlink(victim, file.string() + ".tmp");
    PlayerData p;
    p.Init();
    p.ComMoney = 3;
    ASSERT_TRUE(profile_file::Save(file, &p));
    EXPECT_EQ(profile_json::Read(Get(file)).data->ComMoney, 3);
    EXPECT_EQ(Get(victim), "keep me");

    fs::create_symlink(victim, file.string() + ".lock");
    profile_file::ProfileLock lock(file);
    // Neither held nor busy: the lock file could not be opened, and the log must say that instead
    // of blaming another game.
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.busy());
    EXPECT_TRUE(testkit::TestWorld::LogContains("无法打开存档锁"));
    EXPECT_EQ(Get(victim), "keep me");
}

TEST_F(ProfileTest, AFifoADeviceOrAnOversizedFileIsKeptAsideWithoutBeingRead) {
    // A FIFO blocked the load for ever, /dev/zero was read to 2 GB, a huge file was logged whole.
    struct Case {
        const char* name;
        // A function and not a ready-made file, because the folder is emptied before each case and
        // the file has to be made after that.
        std::function<void()> make;
        const char* why;
    } cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "not a regular file"},
        {"device", [&] { fs::create_symlink("/dev/zero", file); }, "not a regular file"},
        {"oversized",
         [&] {
             // Valid JSON, so only its size can rule it out. The text around the x's adds 24 bytes
             // to the limit, giving 16777240; reading it anyway would give 5 coins instead of the
             // 0 expected below.
             std::ofstream out(file, std::ios::binary);
             out << R"({"ComMoney":5,"Name":")" << std::string(profile_file::kMaxProfileBytes, 'x') << R"("})";
         },
         "more than 16777216"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        // Two cases share the same reason, so the log is emptied to make sure that the message
        // found belongs to this round.
        eng::Log::ClearCapture();
        c.make();
        auto p = profile_file::Load(file);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->ComMoney, 0) << "a new player";
        EXPECT_TRUE(testkit::TestWorld::LogContains(c.why));
        EXPECT_EQ(Kept().size(), 1u) << "kept aside like a broken profile";
        // symlink_status looks at the link itself. For the device case, following it would test
        // /dev/zero, which is still there after the link has been moved away.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    }
}

TEST_F(ProfileTest, TheLogShowsAShortExcerptOfALargeProfileOnce) {
    PlayerData big;
    big.Init();
    big.Name = std::string(50000, 'n') + "名字";
    big.ComMoney = 9;
    ASSERT_TRUE(profile_file::Save(file, &big));
    // Leaves only what the load logs, so the count below is of its lines alone.
    eng::Log::ClearCapture();
    EXPECT_EQ(profile_file::Load(file)->ComMoney, 9);
    int lines = 0;
    for (const auto& e : eng::Log::Captured())
        if (e.text.find("Data内容:") != std::string::npos) {
            ++lines;
            // The name alone is 50006 bytes, so a line under 400 shows that the profile was cut;
            // the closing note still gives its full size.
            EXPECT_LT(e.text.size(), 400u);
            EXPECT_NE(e.text.find("bytes in all)"), std::string::npos) << e.text;
        }
    EXPECT_EQ(lines, 1);
    // A cut never splits a character, and control bytes are not written out raw.
    EXPECT_EQ(profile_file::ProfileExcerpt("a\nb"), "a?b");
    // 199 letters and then two characters of three bytes each: a cut at byte 200 would fall inside
    // the first one. The excerpt keeps that one whole and leaves out the second.
    const std::string cut = profile_file::ProfileExcerpt(std::string(199, 'a') + "名字");
    EXPECT_TRUE(cut.starts_with(std::string(199, 'a') + "名")) << cut;
    EXPECT_EQ(cut.find("字"), std::string::npos);
}

TEST_F(ProfileTest, AmountsOutOfRangeAreClampedByName) {
    struct Case {
        const char* json;
        int coins, tokens, streak;
    } cases[] = {
        {R"({"ComMoney":-5,"RareMoney":2147483647,"Continuous":3})", 0, 999999999, 3},
        {R"({"ComMoney":-2147483648,"RareMoney":7,"Continuous":2147483647})", 0, 7, 999999999},
    };
    // Below 0 becomes 0 and above 999999999 becomes 999999999, while values in range, such as 7
    // and 3, pass unchanged. The extremes used are the limits of a 32-bit int, so they still parse
    // as numbers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto read = profile_json::Read(c.json);
        ASSERT_EQ(read.status, profile_json::ReadResult::Status::Ok) << read.error;
        EXPECT_EQ(read.data->ComMoney, c.coins);
        EXPECT_EQ(read.data->RareMoney, c.tokens);
        EXPECT_EQ(read.data->Continuous, c.streak);
    }
    // The message names the field, the value found and the allowed range.
    EXPECT_TRUE(testkit::TestWorld::LogContains("玩家数据 ComMoney = -5 超出 0..999999999"));
}

TEST_F(ProfileTest, ASaveStoppedByTheFileSizeLimitFailsAndKeepsTheOldOne) {
    PlayerData p;
    p.Init();
    p.ComMoney = 1;
    ASSERT_TRUE(profile_file::Save(file, &p));
    const std::string before = Get(file);
    // A child process takes the limit, since a lowered hard limit can't be raised again without
    // privileges and would spoil later tests.
    const pid_t child = ::fork();
    if (child == 0) {
        // Passing the limit raises SIGXFSZ, which ends a process by default. Ignored, the write
        // fails with an error instead, and the save can report it.
        eng::IgnoreFileSizeSignal();  // as the game and the tools do at start
        struct rlimit limit {
            64, 64
        };  // bytes: far less than a profile
        ::setrlimit(RLIMIT_FSIZE, &limit);
        PlayerData q;
        q.Init();
        q.ComMoney = 2;
        // _exit leaves at once, so the child neither returns into the test nor runs exit handlers.
        // Its code, 0 or 3, carries the result of the save to the parent.
        _exit(profile_file::Save(file, &q) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the save reported failure";
    EXPECT_EQ(Get(file), before);
    // A failed save also has to clear away its own temporary file.
    for (auto& e : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(ProfileTest, AReadOnlySaveFolderIsNamedAsSuch) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    eng::DataFolders::SetPersistent(dir);
    fs::create_directories(file.parent_path());
    // The folder can be listed and entered, but no file can be made in it, neither a lock nor a
    // temporary one.
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    MyTools::Ins().profileLock.reset();
    MyTools::Ins().SaveToPPath().Resume();
    MyTools::Ins().SaveRoleData();
    EXPECT_TRUE(testkit::TestWorld::LogContains("存档文件夹无法写入"));
    // The two reasons for not saving must not be confused: no other game is running here.
    EXPECT_FALSE(testkit::TestWorld::LogContains("存档由另一个游戏使用"));
    // Restored so that the folder can be cleared afterwards. The checks above are EXPECTs, so this
    // runs even when one of them fails.
    fs::permissions(file.parent_path(), fs::perms::owner_all);
}
