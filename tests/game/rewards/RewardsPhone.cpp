#include "RewardsPhone.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonRead.h"
#include "engine/platform/DataFolders.h"
#include "engine/scene/Template.h"
#include "game/GameMain.h"
#include "game/config/ConfigTools.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/profile/ProfileFile.h"
#include "game/world/DataCenter.h"
#include "kit/DrawnText.h"
#include "kit/ToolRun.h"

namespace rewards_test {

namespace fs = std::filesystem;

namespace {
// Runs the table reads and the profile load, as the game's root component does.
class Starter : public eng::Component {
public:
    void Start() override { ConfigTools::Ins().StartReadingAll(*this); }
};

// The tests' own daily and battle pass tables (as shipped when they were written), so that a
// change of balance in the shipped files does not change what the tests expect.
constexpr const char* kDayTable =
    "天数,奖励,数量\n第1天,金币,100\n第2天,稀有代币,5\n第3天,金币,200\n第4天,稀有代币,10\n"
    "第5天,金币,300\n第6天,稀有代币,15\n第7天,皮肤体验,5\n";
constexpr const char* kWarTable =
    "等级,描述,经验,数量,金币,皮肤\n1,金币x100,0,100,1,0\n2,稀有代币x5,300,5,0,0\n3,金币x200,650,200,1,0\n"
    "4,皮肤体验：夜猫少女,1000,3,0,1\n5,金币x300,1400,300,1,0\n6,稀有代币x10,1800,10,0,0\n"
    "7,金币x500,2200,500,1,0\n8,皮肤体验：梦游者,2600,6,0,1\n9,稀有代币x20,2900,20,0,0\n"
    "10,皮肤体验：熬夜学霸,3250,10,0,1\n";

eng::GameObject* MainSceneWithoutStartUp() {
    auto asset = eng::AssetStore::Get().Load<eng::JsonAsset>(GameMain::kMainScene);
    if (!asset) return nullptr;
    nlohmann::json tmpl = asset->json;
    nlohmann::json gameMain = nlohmann::json::object();
    nlohmann::json kept = nlohmann::json::array();
    for (auto& c : tmpl["components"])
        if (c.value("type", std::string()) == "GameMain") gameMain = c;
        else kept.push_back(c);
    tmpl["components"] = kept;
    eng::GameObject* root = eng::InstantiateJson(tmpl);
    if (root) GameMain::HandOver(GameMain::PartsNamedIn(gameMain, *root));
    return root;
}
}  // namespace

RewardsPhone::RewardsPhone(const fs::path& profileDir) {
    eng::DataFolders::SetPersistent(profileDir);
    DataCenter::Ins().player_data.reset();
    MyTools::Ins().path.clear();
    root_ = MainSceneWithoutStartUp();
    UiManager::Ins().ResetForTests();
    // Empty tables until this run's reads are in (an earlier run in this process left its rows).
    ConfigTools::Ins().InitConfigData();
    if (root_) root_->AddComponent<Starter>();
}

RewardsPhone::~RewardsPhone() {
    UiManager::Ins().ResetForTests();
    DataCenter::Ins().player_data.reset();
}

bool RewardsPhone::Ready() {
    ConfigTools& tables = ConfigTools::Ins();
    auto read = [&tables] {
        // Every read is in (the two tables replaced below have arrived, so nothing appends to them later).
        return tables.isReady && !tables.list_DayData.empty() && !tables.list_WarData.empty() &&
               tables.list_RoleSkinData->size() == 10;
    };
    const auto until = std::chrono::steady_clock::now() + testkit::kHangGuard;
    while (root_ && !read() && std::chrono::steady_clock::now() < until) phone_.Step();
    if (!read()) return false;
    tables.list_DayData.clear();
    tables.OnDayDataText(std::string(kDayTable));
    tables.list_WarData.clear();
    tables.OnWarDataText(std::string(kWarTable));
    if (tables.list_DayData.size() != 7 || tables.list_WarData.size() != 10) return false;
    // The profile, as the loading screen loads it (a new player when the folder has no file).
    if (!DataCenter::Ins().player_data) root_->GetComponent<Starter>()->StartRoutine(MyTools::Ins().SaveToPPath());
    phone_.Step();
    return DataCenter::Ins().player_data != nullptr;
}

PlayerData& RewardsPhone::Profile() { return *DataCenter::Ins().player_data; }

bool RewardsPhone::TapOn(eng::Transform& root, const std::string& name) {
    eng::Transform* t = root.FindDeep(name);
    auto* rect = t ? t->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    const eng::Vec2 at = rect ? testkit::CentreOf(*rect) : eng::Vec2{-1, -1};
    if (at.x < 0) return false;
    phone_.Tap(at);
    return true;
}

std::string RewardsPhone::Drawn(eng::Transform& root) {
    std::string out;
    for (const std::string& t : testkit::DrawnTexts(&root.gameObject())) out += t + "|";
    return out;
}

void RewardsPhone::Shot(const std::string& name) {
    if (const char* dir = std::getenv("SNOOZE_TEST_SHOTS"))
        phone_.Screen().Save((fs::path(dir) / (name + ".png")).string());
}

fs::path ProfileFolder::File() const { return profile_file::ProfilePath(path()); }

}  // namespace rewards_test
