// The wardrobe played on a Phone: skin buttons tapped on the screen, their looks and the preview
// read back, the use button's unlock and choice, rentals, the re-initialisation of each opening,
// and the skin entries under the buttons.
#include <gtest/gtest.h>

#include <string>

#include "MenuPhone.h"
#include "engine/anim/Animator.h"
#include "engine/platform/LocalClock.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MessageManager.h"
#include "game/core/ResManager.h"
#include "game/profile/SkinRental.h"
#include "game/ui/menu/ClothPanel.h"
#include "game/ui/menu/MainPanel.h"
#include "game/ui/menu/MenuBurst.h"
#include "game/ui/menu/SelectRole_obj.h"

namespace {

using menu_test::MenuPhone;

// How a skin button looks: which of its marks are drawn.
enum class Look { Available, Locked, SelectedAvailable, SelectedLocked };

const char* Name(Look l) {
    switch (l) {
        case Look::Available: return "available";
        case Look::Locked: return "locked";
        case Look::SelectedAvailable: return "selected and available";
        case Look::SelectedLocked: return "selected and locked";
    }
    return "";
}

class Wardrobe : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m.Ready()); }
    void TearDown() override { eng::LocalClock::SetFixed(std::nullopt); }

    /// As the main menu opens it: one re-initialisation due, then the panel.
    ClothPanel* Open() {
        DataCenter::Ins().joinClothPanel += 1;
        UiManager::Ins().OpenUI(PanelName::ClothPanel);
        m.phone().Step(2);
        return menu_test::PanelOf<ClothPanel>(PanelName::ClothPanel);
    }
    bool Drawn(eng::Transform* t) { return t && testkit::IsDrawn(&t->gameObject()); }
    /// The look of button i as drawn; the frame (child 0) only counts for the two selected looks.
    Look LookOf(ClothPanel& p, int i) {
        eng::Transform& b = p.SkinButton(i)->transform();
        const bool frame = Drawn(b.GetChild(0)), mark = Drawn(b.GetChild(2)), cover = Drawn(b.GetChild(3)),
                   lock = Drawn(b.GetChild(4));
        if (frame && mark && !cover && lock) return Look::SelectedLocked;
        if (frame && !mark && !cover && !lock) return Look::SelectedAvailable;
        if (!frame && !mark && cover && lock) return Look::Locked;
        if (!mark && !cover && !lock) return Look::Available;
        ADD_FAILURE() << "button " << i << " has no look: frame " << frame << " mark " << mark << " cover " << cover
                      << " lock " << lock;
        return Look::Available;
    }
    void ExpectLooks(ClothPanel& p, const std::vector<Look>& looks) {
        for (int i = 0; i < ClothPanel::kSkins; ++i)
            EXPECT_EQ(Name(LookOf(p, i)), std::string(Name(looks[static_cast<size_t>(i)]))) << "button " << i;
    }
    /// The preview's animation parameter that is on (0 when none, -1 when several).
    int PreviewSkin(ClothPanel& p) {
        int on = 0;
        for (int n = 1; n <= ClothPanel::kSkins; ++n)
            if (p.PreviewAnimator()->GetBool("Role" + std::to_string(n))) on = on ? -1 : n;
        return on;
    }
    bool Shown(ClothPanel& p) { return p._canvasGroup && p._canvasGroup->alpha > 0; }
    std::string EntryText(ClothPanel& p, int i) { return p.Entry(i)->TimeText()->text(); }

    MenuPhone m;
};

constexpr Look A = Look::Available, L = Look::Locked, SA = Look::SelectedAvailable, SL = Look::SelectedLocked;

}  // namespace

TEST_F(Wardrobe, ChoosingSkinsSetsTheLooksThePreviewAndTheUseFace) {
    m.Skin(3).Count = 5;  // a skin with uses; the others but the first are locked
    ClothPanel* p = Open();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(Shown(*p));
    ExpectLooks(*p, {SA, L, A, L, L, L, L, L, L, L});
    EXPECT_TRUE(p->UseFaceShown());
    EXPECT_FALSE(p->LookFaceShown());
    EXPECT_EQ(PreviewSkin(*p), 1);
    EXPECT_TRUE(p->GlowShown());
    EXPECT_EQ(EntryText(*p, 0), "剩余:9999次");
    EXPECT_EQ(EntryText(*p, 2), "剩余:5次");
    EXPECT_EQ(EntryText(*p, 5), "看广告获取");
    m.Shot("wardrobe-first-skin");

    // A locked skin: its frame and the advert mark, the use button offers the advert.
    m.TapOn(p->SkinButton(4));
    ExpectLooks(*p, {A, L, A, L, SL, L, L, L, L, L});
    EXPECT_EQ(p->Index(), 4);
    EXPECT_TRUE(p->NeedLook());
    EXPECT_TRUE(p->LookFaceShown());
    EXPECT_FALSE(p->UseFaceShown());
    EXPECT_EQ(PreviewSkin(*p), 5);
    EXPECT_TRUE(p->Burst(0)->IsPlaying());
    EXPECT_TRUE(p->Burst(1)->IsPlaying());
    m.phone().StepSeconds(0.3f);
    m.Shot("wardrobe-locked-skin");
    // The preview shows skin 5's own frames.
    const auto& frames = p->PreviewAnimator()->animationSet()->states[4].frames;
    EXPECT_NE(std::find(frames.begin(), frames.end(), p->Preview()->sprite), frames.end());

    // A skin with uses: the selected-and-available look; the locked one is locked again.
    m.TapOn(p->SkinButton(2));
    ExpectLooks(*p, {A, L, SA, L, L, L, L, L, L, L});
    EXPECT_TRUE(p->UseFaceShown());
    EXPECT_FALSE(p->NeedLook());
    EXPECT_EQ(PreviewSkin(*p), 3);
    m.phone().StepSeconds(1);
    EXPECT_FALSE(p->Burst(0)->IsPlaying()) << "a burst is over within its time";
    m.Shot("wardrobe-available-skin");

    // Back to the first skin.
    m.TapOn(p->SkinButton(0));
    ExpectLooks(*p, {SA, L, A, L, L, L, L, L, L, L});
    EXPECT_EQ(PreviewSkin(*p), 1);
}

TEST_F(Wardrobe, UseOnALockedSkinUnlocksItWithOneUseSelectsItAndRedrawsTheMenuIcon) {
    // The main menu's picture of the chosen skin.
    eng::GameObject* icon = eng::Instantiate("UiPrefab/Special_obj", &UiManager::Ins().Cas()->transform());
    UIPanel::MainPanel::img_SelectIcon =
        icon->transform().FindDeep("img_icon")->gameObject().GetComponent<eng::Image>();
    ClothPanel* p = Open();
    m.TapOn(p->SkinButton(6));
    ASSERT_TRUE(p->NeedLook());
    m.TapNamed(p, "btn_UseCloths");
    EXPECT_EQ(m.Skin(7).Count, 1);
    EXPECT_EQ(DataCenter::Ins().SelectRoleIndex, 7);
    EXPECT_FALSE(Shown(*p)) << "use closes the wardrobe";
    EXPECT_FALSE(p->Preview()->enabled());
    EXPECT_FALSE(p->GlowShown());
    eng::Image* drawn = UIPanel::MainPanel::img_SelectIcon.get();
    EXPECT_EQ(drawn->sprite, ResManager::Ins().MyLoad<eng::Sprite>("R7", ResFile::RoleBg));
    EXPECT_EQ(drawn->rectTransform().sizeDelta().x, drawn->sprite->rect.w) << "at its native size";
    for (int n : {2, 3, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(m.Skin(n).Count, 0) << "skin " << n;

    // Opened again: skin 7 is available with its one use.
    p = Open();
    ExpectLooks(*p, {SA, L, L, L, L, L, A, L, L, L});
    EXPECT_EQ(EntryText(*p, 6), "剩余:1次");
    EXPECT_TRUE(p->Preview()->enabled());
    m.TapOn(p->SkinButton(6));
    m.Shot("wardrobe-after-use");
    ExpectLooks(*p, {A, L, L, L, L, L, SA, L, L, L});
}

TEST_F(Wardrobe, ARunningRentalIsPlayedAsARentalUntilItsDateComes) {
    // Half a minute into the minute: six days from now end 5 days 23 h 59 min 30 s later.
    eng::LocalClock::SetFixed(eng::LocalDateTime{std::chrono::year{2027} / 3 / 10, 9, 0, 30});
    skin_rental::GetOneDayRoleSkin(m.Profile(), 4, 6, skin_rental::Now());
    ASSERT_EQ(m.Skin(4).Count, -1);
    ClothPanel* p = Open();
    ExpectLooks(*p, {SA, L, L, A, L, L, L, L, L, L});
    EXPECT_EQ(EntryText(*p, 3), "剩余:5天") << "the entry tells the rental's days";
    m.TapOn(p->SkinButton(3));
    EXPECT_TRUE(p->UseFaceShown()) << "the big button offers to use it, as the entry says it is held";
    EXPECT_FALSE(p->LookFaceShown());
    m.TapNamed(p, "btn_UseCloths");
    EXPECT_EQ(m.Skin(4).Count, -1) << "the rental stays a rental";
    EXPECT_EQ(DataCenter::Ins().SelectRoleIndex, 4);
    // The main menu's start of a normal match uses nothing of a rental.
    skin_rental::CheckRoleSkinNum(m.Profile(), DataCenter::Ins().SelectRoleIndex);
    EXPECT_EQ(m.Skin(4).Count, -1);
    p = Open();
    ExpectLooks(*p, {SA, L, L, A, L, L, L, L, L, L});
    EXPECT_EQ(EntryText(*p, 3), "剩余:5天");

    // The rental's end: locked again, by the rules of rentals.
    eng::LocalClock::SetFixed(eng::LocalDateTime{std::chrono::year{2027} / 3 / 16, 9, 0, 1});
    p = Open();
    ExpectLooks(*p, {SA, L, L, L, L, L, L, L, L, L});
    EXPECT_EQ(m.Skin(4).Count, 0);
    m.TapOn(p->SkinButton(3));
    EXPECT_TRUE(p->LookFaceShown()) << "an ended rental is unlocked as any locked skin";
}

TEST_F(Wardrobe, EveryOpeningStartsAgainOnTheFirstSkinAndBackKeepsTheChoice) {
    m.Skin(5).Count = 2;
    DataCenter::Ins().SelectRoleIndex = 2;
    ClothPanel* p = Open();
    m.TapOn(p->SkinButton(4));
    ASSERT_EQ(PreviewSkin(*p), 5);
    m.TapNamed(p, "btn_Back");
    EXPECT_FALSE(Shown(*p));
    EXPECT_EQ(DataCenter::Ins().SelectRoleIndex, 2) << "back keeps the skin chosen before";
    EXPECT_EQ(m.Skin(5).Count, 2);

    // Shown again without the menu's re-initialisation, it still stands on skin 5 ...
    UiManager::Ins().OpenUI(PanelName::ClothPanel);
    m.phone().Step();
    EXPECT_EQ(p->Index(), 4);
    // ... the menu's opening sets it back on the next late step, once.
    DataCenter::Ins().joinClothPanel += 1;
    m.phone().Step();
    EXPECT_EQ(DataCenter::Ins().joinClothPanel, 0);
    EXPECT_EQ(p->Index(), 0);
    EXPECT_EQ(PreviewSkin(*p), 1);
    EXPECT_TRUE(p->GlowShown());
    ExpectLooks(*p, {SA, L, L, L, A, L, L, L, L, L});
    // Use at once: skin 1, no record touched.
    m.TapNamed(p, "btn_UseCloths");
    EXPECT_EQ(DataCenter::Ins().SelectRoleIndex, 1);
    EXPECT_EQ(m.Skin(1).Count, 9999);
    EXPECT_EQ(m.Skin(5).Count, 2);
}

TEST_F(Wardrobe, AnEntryOffersALockedSkinForAnAdvertAndNamesItsOwnSkin) {
    static int heardPath = 0, heard = 0;
    heardPath = heard = 0;
    MessageManager::Ins().AddMessageListen(
        LocalMsg::SelectRole, +[](RoleSkinData* d) {
            ++heard;
            heardPath = d ? d->Path : -1;
        });
    ClothPanel* p = Open();
    SelectRole_obj* entry = p->Entry(8);
    ASSERT_TRUE(entry->NeedLook());
    EXPECT_TRUE(testkit::IsDrawn(&entry->SelectButton()->transform().GetChild(0)->gameObject())) << "the look face";
    m.TapOn(entry->SelectButton());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(heardPath, 9) << "the message carries skin 9's own record";
    EXPECT_EQ(m.Skin(9).Count, 1);
    EXPECT_FALSE(entry->NeedLook());
    EXPECT_EQ(entry->TimeText()->text(), "剩余:1次");
    EXPECT_TRUE(testkit::IsDrawn(&entry->SelectButton()->transform().GetChild(1)->gameObject())) << "the use face";
    // The wardrobe turns to that skin, now available.
    EXPECT_EQ(p->Index(), 8);
    ExpectLooks(*p, {A, L, L, L, L, L, L, L, SA, L});
    // Pressed again: no second use, the same record.
    m.TapOn(entry->SelectButton());
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(m.Skin(9).Count, 1);
}

TEST_F(Wardrobe, SkinsMissingFromAShortProfileListStayLockedAndCannotBeChosen) {
    auto shortList =
        std::make_shared<RoleSkinList>(m.Profile().ListRoleSkinS->begin(), m.Profile().ListRoleSkinS->begin() + 8);
    m.Profile().ListRoleSkinS = shortList;
    ClothPanel* p = Open();
    ExpectLooks(*p, {SA, L, L, L, L, L, L, L, L, L});
    m.TapOn(p->SkinButton(9));
    EXPECT_TRUE(p->LookFaceShown());
    m.TapNamed(p, "btn_UseCloths");
    EXPECT_TRUE(eng::Log::Contains("ClothPanel: no skin record 9"));
    EXPECT_EQ(DataCenter::Ins().SelectRoleIndex, 1) << "the choice stays";
    EXPECT_EQ(shortList->size(), 8u) << "no record is made up";
    EXPECT_FALSE(Shown(*p));
}
