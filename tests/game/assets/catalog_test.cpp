// Every asset the game asks the store for by name is shipped and loads as the kind the game
// loads it as: the fixed names of the code (StringCon, the panels, the picture families made
// from skin, monster, prop and crack numbers), every picture the balance tables name (read with
// the game's own parser), the number texture of every bed and generator output, every
// animation set with all of its frames, and the match sounds. A failure lists what is missing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"
#include "game/config/CsvTables.h"
#include "game/core/PanelName.h"
#include "game/core/ResFile.h"
#include "game/core/ResManager.h"
#include "game/core/StringCon.h"

namespace {

namespace fs = std::filesystem;

// Selects which loader and checks an asset goes through. A new value needs a case in both KindName
// and Problem, or it is reported as an unknown kind.
enum class Kind { Sprite, Texture, Sound, AnimSet, Template };

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Sprite: return "sprite";
        case Kind::Texture: return "texture";
        case Kind::Sound: return "sound";
        case Kind::AnimSet: return "animation set";
        case Kind::Template: return "template";
    }
    // Reached only for a value outside the enum; the switch has no default.
    return "?";
}

struct Want {
    std::string path;  // full store path, "Img/Door0"
    Kind kind;
    // Only the first asker is kept when several name the same asset.
    std::string who;  // who names it, for the failure list
};

// The names a game catalog asks for; one entry per (path, kind), the first reason kept.
class Catalog {
public:
    // Turns the name into a store path by the game's own rule, so the catalog looks exactly where
    // the game would. Repeats are common, because table rows share pictures, and they are dropped
    // here.
    void Add(std::string_view name, ResFile category, Kind kind, std::string who) {
        std::string path = ResManager::FullPath(name, category);
        // insert().second is true only for a pair not seen before. The kind is part of the key, so
        // one path asked for as a sprite and as a texture is checked both ways. Entries keep the
        // order in which they were added.
        if (seen_.insert({path, kind}).second) wants_.push_back({path, kind, std::move(who)});
    }
    // The reference points into the catalog, so it lasts only as long as the catalog does, and a
    // later Add may move the elements.
    const std::vector<Want>& wants() const { return wants_; }

private:
    std::set<std::pair<std::string, Kind>> seen_;
    std::vector<Want> wants_;
};

// Catches pictures that decode without an error but show nothing. A null texture or one without a
// surface counts as having no visible pixel.
bool HasVisiblePixel(const std::shared_ptr<eng::Texture>& tex) {
    SDL_Surface* s = tex ? tex->surface() : nullptr;
    if (!s) return false;
    bool any = false;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && !any; ++y) {
        // The pitch is in bytes, so the row address is worked out on a byte pointer and only then
        // read as 32-bit pixels.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && !any; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            // Alpha runs from 0 to 255, and values up to 8 still count as invisible. The first
            // pixel above that ends both loops through their conditions, so the surface is still
            // unlocked below.
            any = a > 8;
        }
    }
    SDL_UnlockSurface(s);
    return any;
}

// "" when the asset is there and usable, else what is wrong with it.
std::string Problem(const Want& w) {
    auto& store = eng::AssetStore::Get();
    switch (w.kind) {
        case Kind::Sprite: {
            // Existence is asked before loading so that a file that is not there and a file that
            // is broken give different messages. The other kinds follow the same pattern.
            if (!store.Exists<eng::Sprite>(w.path)) return "no .svg or .png file";
            auto sp = store.Load<eng::Sprite>(w.path);
            if (!sp || !sp->texture) return "does not decode";
            if (!HasVisiblePixel(sp->texture)) return "decodes to a fully transparent picture";
            return "";
        }
        case Kind::Texture: {
            if (!store.Exists<eng::Texture>(w.path)) return "no .svg or .png file";
            auto tex = store.Load<eng::Texture>(w.path);
            if (!tex) return "does not decode";
            if (!HasVisiblePixel(tex)) return "decodes to a fully transparent picture";
            return "";
        }
        case Kind::Sound: {
            if (!store.Exists<eng::AudioClip>(w.path)) return "no .ogg or .wav file";
            auto clip = store.Load<eng::AudioClip>(w.path);
            if (!clip) return "does not decode";
            // Only .wav clips are held to a length above zero. For an .ogg clip, loading is all
            // that is checked here.
            if (clip->file.ends_with(".wav") && clip->length <= 0) return "holds no samples";
            return "";
        }
        case Kind::AnimSet: {
            if (!store.Exists<eng::AnimationSet>(w.path)) return "no .json file";
            if (!store.Load<eng::AnimationSet>(w.path)) return "does not parse as an animation set";
            return "";
        }
        case Kind::Template: {
            if (!store.Exists<eng::JsonAsset>(w.path)) return "no .json file";
            if (!store.Load<eng::JsonAsset>(w.path)) return "does not parse";
            return "";
        }
    }
    return "unknown kind";
}

// Every problem, one line each: "Img/Door3 (sprite, AllData.csv door row 3 path): no .svg or .png file".
std::string Check(const std::vector<Want>& wants) {
    std::ostringstream out;
    for (const Want& w : wants) {
        std::string p = Problem(w);
        // Assets without a problem add nothing, so an empty result means the whole list passed,
        // and that is what the tests compare against.
        if (!p.empty()) out << "  " << w.path << " (" << KindName(w.kind) << ", " << w.who << "): " << p << "\n";
    }
    return out.str();
}

// Reads a shipped file byte for byte, without newline conversion. A file that cannot be opened
// gives an empty string and no error, so callers have to check that their parse result is complete
// or not empty.
std::string ReadShipped(const std::string& rel) {
    std::ifstream in(fs::path(SNOOZE_TEST_ASSETS) / rel, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class AssetCatalog : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The asset store is shared by the whole
    // process, so its root is set and its cache emptied here, to keep earlier tests' assets out of
    // the results.
    static void SetUpTestSuite() {
        eng::Audio::UseSilentBackend();
        eng::RegisterEngineComponents();
        eng::AssetStore::Get().SetRoot(SNOOZE_TEST_ASSETS);
        eng::AssetStore::Get().ClearCache();
    }
    static void TearDownTestSuite() { eng::AssetStore::Get().ClearCache(); }

    // The skin numbers of the shipped skin table (the pictures R, Sit, Role, Photo and RoleBg/R are named by them).
    static std::vector<int> SkinNumbers() {
        auto skins = csv::ParseRoleSkinData(ReadShipped("Config/RoleSkinData.csv"));
        std::vector<int> n;
        // In this table Path is a number. It is the suffix that picture names are built from.
        for (auto& s : skins.rows) n.push_back(s->Path);
        return n;
    }
};

TEST_F(AssetCatalog, PicturesSoundsAndNumberTexturesNamedByCodeAndTables) {
    Catalog cat;
    const std::string t = "AllData.csv ";

    // The balance tables, read as the game reads them.
    auto all = csv::ParseAllData(ReadShipped("Config/AllData.csv"));
    // The ASSERTs stop the test at once, because a table cut short or empty would add fewer names
    // and the missing pictures would go unnoticed.
    ASSERT_FALSE(all.endedEarly) << "AllData.csv stops early; the catalog would miss its later rows";
    ASSERT_FALSE(all.battery.empty() || all.cassette.empty() || all.chair.empty() || all.door.empty());
    for (size_t i = 0; i < all.battery.size(); ++i)
        cat.Add(all.battery[i]->path, ResFile::Img, Kind::Sprite, t + "turret row " + std::to_string(i) + " path");
    for (size_t i = 0; i < all.cassette.size(); ++i) {
        cat.Add(all.cassette[i]->path, ResFile::Img, Kind::Sprite, t + "generator row " + std::to_string(i) + " path");
        // The output amount itself is the name of the texture: a row that yields 16 asks for the
        // texture named 16. Changing a number in the table can therefore call for a new picture.
        // Beds work the same way with PdMoney.
        cat.Add(std::to_string(all.cassette[i]->PdPower()), ResFile::Texture2DS, Kind::Texture,
                t + "generator row " + std::to_string(i) + " PdPower");
    }
    for (size_t i = 0; i < all.chair.size(); ++i) {
        cat.Add(all.chair[i]->path, ResFile::Img, Kind::Sprite, t + "bed row " + std::to_string(i) + " path");
        cat.Add(std::to_string(all.chair[i]->PdMoney()), ResFile::Texture2DS, Kind::Texture,
                t + "bed row " + std::to_string(i) + " PdMoney");
    }
    for (size_t i = 0; i < all.door.size(); ++i) {
        cat.Add(all.door[i]->path, ResFile::Img, Kind::Sprite, t + "door row " + std::to_string(i) + " path");
        // Each door row names two pictures, and both are needed.
        cat.Add(all.door[i]->path2, ResFile::Img, Kind::Sprite, t + "door row " + std::to_string(i) + " path2");
    }
    auto others = csv::ParseOtherBuildData(ReadShipped("Config/OtherBuildData.csv"));
    ASSERT_TRUE(others.report.complete());
    for (size_t i = 0; i < others.rows.size(); ++i)
        cat.Add(others.rows[i]->path, ResFile::Img, Kind::Sprite,
                "OtherBuildData.csv row " + std::to_string(i) + " path");
    auto specials = csv::ParseSpecialData(ReadShipped("Config/SpecialData.csv"));
    ASSERT_TRUE(specials.report.complete());
    for (size_t i = 0; i < specials.rows.size(); ++i)
        cat.Add(specials.rows[i]->path, ResFile::Img, Kind::Sprite,
                "SpecialData.csv row " + std::to_string(i) + " path");
    auto war = csv::ParseWarData(ReadShipped("Config/WarConfig.csv"));
    ASSERT_TRUE(war.report.complete());
    for (size_t i = 0; i < war.rows.size(); ++i)
        cat.Add(war.rows[i]->path, ResFile::Img, Kind::Sprite, "WarConfig.csv row " + std::to_string(i) + " path");
    auto days = csv::ParseDayData(ReadShipped("Config/DayData.csv"));
    ASSERT_TRUE(days.report.complete());
    for (size_t i = 0; i < days.rows.size(); ++i)
        cat.Add(days.rows[i]->IconPath(), ResFile::Img, Kind::Sprite,
                "DayData.csv row " + std::to_string(i) + " IconPath");

    // Fixed names and the picture families the code builds from numbers.
    cat.Add("FixUI", ResFile::Img, Kind::Sprite, "build menu repair entry");
    cat.Add("icon_null", ResFile::Img, Kind::Sprite, "matchmaking empty slot");
    cat.Add(StringCon::Photo1, ResFile::Img, Kind::Sprite, "StringCon::Photo1");
    // The families do not count alike: cracks run from 1 to 7, prop offers from 0 to 2 and
    // monsters from 1 to 3.
    for (int k = 1; k <= 7; ++k)
        cat.Add(std::string(StringCon::Breach) + std::to_string(k), ResFile::Img, Kind::Sprite, "earthquake crack");
    for (int j = 0; j < 3; ++j)
        cat.Add(std::string(StringCon::Prop) + std::to_string(j), ResFile::Img, Kind::Sprite, "match prop offer");
    for (int m = 1; m <= 3; ++m)
        cat.Add("Monster" + std::to_string(m), ResFile::Img, Kind::Sprite, "matchmaking monster picture");
    auto skins = SkinNumbers();
    ASSERT_FALSE(skins.empty());
    for (int n : skins) {
        std::string s = std::to_string(n);
        cat.Add("R" + s, ResFile::Img, Kind::Sprite, "skin " + s + " character");
        cat.Add("Sit" + s, ResFile::Img, Kind::Sprite, "skin " + s + " sitting on a bed");
        cat.Add("Photo" + s, ResFile::Img, Kind::Sprite, "skin " + s + " portrait");
        cat.Add("Role" + s, ResFile::Img, Kind::Sprite, "skin " + s + " card");
        // Has the same name as the character picture above but lies in another category, so it
        // gets its own path and its own entry. Skin 3 thus asks for R3 twice, in Img and in
        // RoleBg.
        cat.Add("R" + s, ResFile::RoleBg, Kind::Sprite, "skin " + s + " large picture");
    }

    // The match sounds, in the order the game loads them.
    for (const char* name : StringCon::Musics) cat.Add(name, ResFile::Music, Kind::Sound, "StringCon::Musics");

    std::string missing = Check(cat.wants());
    EXPECT_TRUE(missing.empty()) << "assets the game names but the store cannot give:\n" << missing;
    // A floor under the number of distinct assets. Without it, tables that parse to very little
    // would give an empty failure list and a passing test.
    EXPECT_GE(cat.wants().size(), 150u);  // the catalog really was walked
}

TEST_F(AssetCatalog, EveryAnimationSetLoadsWithEveryFrame) {
    Catalog cat;
    std::ostringstream problems;
    std::vector<fs::path> sets;
    // Takes the sets from the folder and not from a list, so a newly added set is checked without
    // touching this test. The directory order is unspecified, which does no harm because each set
    // is judged by itself.
    for (auto& f : fs::directory_iterator(fs::path(SNOOZE_TEST_ASSETS) / "Anim"))
        if (f.path().extension() == ".json") sets.push_back(f.path());
    ASSERT_FALSE(sets.empty());

    std::set<std::string> names;
    for (const fs::path& file : sets) {
        std::string name = file.stem().string();
        names.insert(name);
        // The name already carries its folder, and Temp is the category used for such complete
        // paths. The frame names below are passed the same way.
        cat.Add("Anim/" + name, ResFile::Temp, Kind::AnimSet, "Anim folder");
        // Read a second time as plain JSON to get at the frame names. With the last argument
        // false, a syntax error gives a discarded value instead of an exception, so one bad file
        // is noted and the loop goes on.
        auto doc = nlohmann::json::parse(ReadShipped("Anim/" + file.filename().string()), nullptr, false);
        if (doc.is_discarded() || !doc.contains("states")) {
            problems << "  Anim/" << name << ": not an animation document\n";
            continue;
        }
        for (auto& st : doc["states"]) {
            if (!st.contains("frames") || st["frames"].empty())
                problems << "  Anim/" << name << " state " << st.value("name", "?") << ": no frames\n";
            // A state without frames falls back to an empty array, so it is reported once above
            // and adds nothing here.
            for (auto& fr : st.value("frames", nlohmann::json::array()))
                cat.Add(fr.get<std::string>(), ResFile::Temp, Kind::Sprite,
                        "Anim/" + name + " state " + st.value("name", "?") + " frame");
        }
        if (name == "Role") {
            // The wardrobe preview and the characters raise "Role<skin>" for each skin.
            std::set<std::string> params;
            for (auto& p : doc.value("parameters", nlohmann::json::array())) params.insert(p.get<std::string>());
            // Skins and parameters come from different files: a skin numbered 4 in the table needs
            // a parameter Role4 in this set. This is where a skin added to only one of them shows
            // up.
            for (int n : SkinNumbers())
                if (!params.count("Role" + std::to_string(n)))
                    problems << "  Anim/Role: no parameter Role" << n << " for skin " << n << "\n";
        }
    }
    // The folder scan cannot notice a set that is absent, so the required ones are checked by
    // name.
    for (const char* wanted : {"Role", "Monster1", "Monster2", "Monster3", "Fire"})
        if (!names.count(wanted)) problems << "  Anim/" << wanted << ": the set is not shipped\n";

    std::string missing = problems.str() + Check(cat.wants());
    EXPECT_TRUE(missing.empty()) << "animation sets that will not play as shipped:\n" << missing;
}

// Templates are JSON documents; a category whose folder is not shipped yet is reported and
// skipped, but once the folder is there every template the game loads from it must be.
TEST_F(AssetCatalog, TemplatesOfEveryShippedCategory) {
    struct Family {
        ResFile category;
        std::vector<std::string> names;
    };
    std::vector<std::string> panels;
    // Counts up from 0 until a value has no text, so new panels are picked up by themselves. This
    // relies on the enum being contiguous from 0; a value without a name in the middle would end
    // the list early.
    for (int i = 0; !PanelNameText(static_cast<PanelName>(i)).empty(); ++i)
        panels.emplace_back(PanelNameText(static_cast<PanelName>(i)));
    const std::vector<Family> families = {
        {ResFile::MapGrid, {StringCon::Plane1, StringCon::Plane2}},
        {ResFile::Prefab,
         {StringCon::BatteryObj, StringCon::CassetteObj, StringCon::ChairObj, StringCon::OtherBuild, "select_obj",
          StringCon::GiftObj}},
        {ResFile::Role, {"Role", "NPC", "Monster1", "Monster2", "Monster3"}},
        {ResFile::UIPanel, panels},
        {ResFile::UiPrefab,
         {StringCon::BloodObj, StringCon::WrenchObj, StringCon::GoodsObj, StringCon::SpecialObj, StringCon::WarObj,
          StringCon::JoyStickObj}},
    };
    Catalog cat;
    for (const Family& f : families) {
        std::string folder(ResFileFolder(f.category));
        // Templates are checked only as JSON that exists and parses. Their components are not
        // built here.
        for (const std::string& n : f.names) cat.Add(n, f.category, Kind::Template, folder + " template");
    }
    std::string missing = Check(cat.wants());
    EXPECT_TRUE(missing.empty()) << "templates the game loads but the store cannot give:\n" << missing;
}

// The check itself: a missing name and a picture that decodes to nothing are both reported.
TEST_F(AssetCatalog, ReportsMissingAndInvisiblePictures) {
    // The process id in the folder name keeps test runs at the same time from writing into each
    // other's files.
    fs::path root = fs::temp_directory_path() / ("catalog_test_" + std::to_string(::getpid()));
    fs::create_directories(root / "Img");
    // A well-formed picture with nothing drawn in it, so it passes the existence and decoding
    // checks and can fail only on visibility.
    std::ofstream(root / "Img/Blank.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"></svg>)";
    std::ofstream(root / "Img/Dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><circle cx="4" cy="4" r="3" fill="#f00"/></svg>)";
    auto& store = eng::AssetStore::Get();
    store.SetRoot(root);
    // Emptied after each change of root, so a path loaded from one root is not answered from the
    // cache under the other.
    store.ClearCache();
    Catalog cat;
    cat.Add("Dot", ResFile::Img, Kind::Sprite, "a");
    cat.Add("Blank", ResFile::Img, Kind::Sprite, "b");
    cat.Add("Gone", ResFile::Img, Kind::Sprite, "c");
    cat.Add("Gone", ResFile::Music, Kind::Sound, "d");
    std::string report = Check(cat.wants());
    // The shared store is put back before any expectation runs. The checks below need only the
    // report text, so the temporary folder can go as well.
    store.SetRoot(SNOOZE_TEST_ASSETS);
    store.ClearCache();
    fs::remove_all(root);

    // The visible dot must not appear at all, which shows that the check does not simply report
    // everything.
    EXPECT_EQ(report.find("Img/Dot"), std::string::npos) << report;
    EXPECT_NE(report.find("Img/Blank (sprite, b): decodes to a fully transparent picture"), std::string::npos)
        << report;
    EXPECT_NE(report.find("Img/Gone (sprite, c): no .svg or .png file"), std::string::npos) << report;
    EXPECT_NE(report.find("Music/Gone (sound, d): no .ogg or .wav file"), std::string::npos) << report;
}

}  // namespace
