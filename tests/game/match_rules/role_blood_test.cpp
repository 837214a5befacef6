// Health: the arithmetic of hits, repairs, upgrades and extra shares on a bar, and death at 0
// for the two kinds of owner (a monster, a door).
#include <gtest/gtest.h>

#include "MatchRulesKit.h"
#include "engine/scene/Template.h"
#include "engine/ui/Graphic.h"
#include "game/builds/Door_D.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleBlood.h"

namespace {

using matchkit::MatchRulesTest;

// Selects the call a row of kCases makes on its bar. The switch in the table test maps each value
// to one call, ExtraTwice to two. A new value needs its own branch there, or its row would only
// compare the starting values.
enum class Op { Hurt, HurtPercent, AddBlood, AddBloodNoLevel, Extra, ExtraTwice, Fix, Cut };

// The first four values are written straight into the bar's fields before the call. arg is what
// the call receives; HurtPercent, Fix and Cut take none, so their rows hold 0.
struct Case {
    const char* what;
    float max, now, extra;
    bool invincible;
    Op op;
    float arg;
    float expectMax, expectNow;
    bool expectReturn;  // OnHurt's answer (Hurt only)
    float expectFill;   // -1: untouched by the operation
};

// How the less obvious numbers come about: 1 % of 250 is 2.5 and the fraction is dropped, so 2; on
// 99 it is 0, yet the picture is still redrawn to 1. The upgrade with a 0.1 share gives (200 +
// 100) * 1.1 = 330, while the health gains just the plain 100. Two shares of 0.2 give 500 * 1.2 *
// 1.2 = 720. A repair step on 500 is 10, so 495 stops at 500.
const Case kCases[] = {
    {"a hit below the health", 100, 100, 0, false, Op::Hurt, 30, 100, 70, false, 0.7f},
    {"a hit equal to the health kills", 100, 40, 0, false, Op::Hurt, 40, 100, 0, true, -1},
    {"a hit past the health stops at 0", 100, 40, 0, false, Op::Hurt, 75, 100, 0, true, -1},
    {"a hit while invincible changes nothing", 100, 40, 0, true, Op::Hurt, 75, 100, 40, false, -1},
    {"a percent hit on 250 deals 2", 250, 250, 0, false, Op::HurtPercent, 0, 250, 248, false, 248.f / 250.f},
    {"a percent hit on 99 deals nothing", 99, 99, 0, false, Op::HurtPercent, 0, 99, 99, false, 1},
    {"an upgrade adds its share of the new maximum", 200, 150, 0.1f, false, Op::AddBlood, 100, 330, 250, false,
     250.f / 330.f},
    {"an upgrade caps the health at the new maximum", 200, 200, 0, false, Op::AddBlood, 100, 300, 300, false, 1},
    {"health without a level-up is capped at the maximum", 200, 150, 0, false, Op::AddBloodNoLevel, 100, 200, 200,
     false, 1},
    {"an extra share raises the maximum, not the health", 500, 300, 0, false, Op::Extra, 0.2f, 600, 300, false, -1},
    {"two extra shares compound", 500, 300, 0, false, Op::ExtraTwice, 0.2f, 720, 300, false, -1},
    {"a repair step is 2 % of the maximum", 500, 100, 0, false, Op::Fix, 0, 500, 110, false, 110.f / 500.f},
    {"a repair step stops at the maximum", 500, 495, 0, false, Op::Fix, 0, 500, 500, false, 1},
    {"a full repair", 500, 1, 0, false, Op::Cut, 0, 500, 500, false, 1},
};

// Builds bare bars with no monster or door behind them, so a killing hit tests the arithmetic and
// the answer alone. fill belongs to the bar made last: a second call to Bar replaces it.
class RoleBloodTest : public MatchRulesTest {
protected:
    // A bar as the game's template has it, with the filled picture under child 0.
    Role::RoleBlood* Bar(float blood) {
        eng::GameObject* bar = w.Create("Bar");
        eng::GameObject* bg = w.Create("Bg", &bar->transform());
        fill = w.Create("Fill", &bg->transform())->AddComponent<eng::Image>();
        fill->fillAmount = 1;
        // Added after the children, so the picture is already in place when the component starts
        // and when Init runs.
        auto* b = bar->AddComponent<Role::RoleBlood>();
        b->Init(blood, nullptr);
        return b;
    }
    eng::Image* fill = nullptr;
};

TEST_F(RoleBloodTest, ArithmeticOfHitsRepairsAndUpgrades) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Role::RoleBlood* b = Bar(c.max);
        // Plain field writes replace what Init worked out. The extra share is therefore not yet in
        // the maximum: the row with 0.1 starts at exactly 200.
        b->maxHealth = c.max;
        b->NowHealth = c.now;
        b->extraBlood = c.extra;
        b->isInvincible = c.invincible;
        fill->fillAmount = 0.5f;  // so an untouched bar is told apart
        bool r = false;
        switch (c.op) {
            case Op::Hurt: r = b->OnHurt(static_cast<int>(c.arg)); break;
            case Op::HurtPercent: b->OnHurtPercent(); break;
            case Op::AddBlood: b->OnAddBlood(c.arg, true); break;
            case Op::AddBloodNoLevel: b->OnAddBlood(c.arg, false); break;
            case Op::Extra: b->ChangeExtraBlood(c.arg); break;
            case Op::ExtraTwice:
                b->ChangeExtraBlood(c.arg);
                b->ChangeExtraBlood(c.arg);
                break;
            case Op::Fix: b->OnFixDoor(); break;
            case Op::Cut: b->Cut(); break;
        }
        EXPECT_FLOAT_EQ(b->maxHealth, c.expectMax);
        EXPECT_FLOAT_EQ(b->NowHealth, c.expectNow);
        EXPECT_EQ(r, c.expectReturn);
        // No row expects a fill of 0.5, so that value can only mean the call left the picture
        // alone.
        EXPECT_FLOAT_EQ(fill->fillAmount, c.expectFill < 0 ? 0.5f : c.expectFill);
        EXPECT_EQ(b->OnNeedFix(), b->NowHealth == b->maxHealth) << "true means full";
    }
}

TEST_F(RoleBloodTest, TheExtraShareCountsFromTheStartAndOnEveryMaximumWritten) {
    Role::RoleBlood* b = Bar(1);
    b->extraBlood = 0.2f;
    // The share has to be set before this second Init: the maximum becomes 100 * 1.2 = 120 and the
    // health stays at 100, so the bar starts out not full.
    b->Init(100, nullptr);
    EXPECT_FLOAT_EQ(b->maxHealth, 120);
    EXPECT_FLOAT_EQ(b->NowHealth, 100);
    EXPECT_FALSE(b->OnNeedFix());
    // The share applies to the value written, 50 * 1.2 = 60, and does not build on the earlier
    // 120.
    b->SetMaxHealth(50);
    EXPECT_FLOAT_EQ(b->MaxHealth(), 60);
}

TEST_F(RoleBloodTest, TheShippedBarDrainsItsFilledPictureNotItsBackground) {
    // A monster's bar and one of a later owner (no monster, no door), both from the template.
    DataCenter::Ins().pointMonster = {{4, 4}};
    eng::GameObject* obj = RoleManager::Ins().CreatMonster(false);
    ASSERT_NE(obj, nullptr);
    obj->GetComponent<Role::MonsterRole>()->_state = MonsterState::NoMove;
    eng::GameObject* plain = eng::Instantiate("UiPrefab/blood_obj");
    ASSERT_NE(plain, nullptr);
    auto* other = plain->GetComponent<Role::RoleBlood>();
    other->Init(200, nullptr);
    for (Role::RoleBlood* b : {obj->GetComponent<Role::MonsterRole>()->Blood(), other}) {
        ASSERT_NE(b, nullptr);
        eng::Image* drawn = b->img_Blood.get();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->type, eng::Image::Type::Filled);
        EXPECT_EQ(&drawn->transform(), b->transform().GetChild(0)) << "child 0 holds the filled picture";
        // Half of each bar's own maximum, so one expected fill serves both: 100 of 200 for the
        // plain bar. The maximum must be an even whole number, since the cast would drop half a
        // point and miss 0.5.
        b->OnHurt(static_cast<int>(b->maxHealth / 2));
        EXPECT_FLOAT_EQ(drawn->fillAmount, 0.5f);
        // Looks at the other pictures too, because a bar that took the first Image it found could
        // drain the background instead.
        for (eng::Image* img : b->gameObject().GetComponentsInChildren<eng::Image>(true)) {
            if (img != drawn) {
                EXPECT_FLOAT_EQ(img->fillAmount, 1) << "the background stays whole";
            }
        }
    }
}

TEST_F(RoleBloodTest, AMonsterDiesOnceAtZeroAndItsBarGoesWithIt) {
    DataCenter::Ins().pointMonster = {{4, 4}};
    eng::GameObject* obj = RoleManager::Ins().CreatMonster(false);
    ASSERT_NE(obj, nullptr);
    auto* m = obj->GetComponent<Role::MonsterRole>();
    m->_state = MonsterState::NoMove;
    Role::RoleBlood* b = m->Blood();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->maxHealth, 60) << "wave 1 uses row 0";
    // Taken before the kill, since these references turn false once their objects are gone. The
    // raw pointers stay usable until the Step below, as the objects leave at the end of the frame.
    eng::Ref<eng::GameObject> bar(&b->gameObject()), monster(obj);
    EXPECT_FALSE(b->OnHurt(59));
    EXPECT_TRUE(b->OnHurt(1));
    EXPECT_FLOAT_EQ(b->NowHealth, 0);
    EXPECT_TRUE(b->OnHurt(5)) << "a hit on the dead still answers true";
    ASSERT_EQ(ear.monsterDied.size(), 1u) << "but dies only once";
    EXPECT_EQ(ear.monsterDied[0], obj->GetInstanceID());
    // Checked before the Step: the dead monster leaves the count and the list at once, though its
    // object still exists.
    EXPECT_EQ(RoleManager::Ins().MonsterNum, 0);
    EXPECT_TRUE(RoleManager::Ins().monster_List.empty());
    w.Step();
    EXPECT_FALSE(monster) << "gone at the end of the frame";
    EXPECT_FALSE(bar);
}

TEST_F(RoleBloodTest, ADoorBreaksAtZeroAtOnceAndItsBarHides) {
    eng::GameObject* room = w.Create("Room");
    eng::GameObject* door = Thing("Door", "doorH", "Default", {0, 0}, &room->transform());
    auto* d = door->AddComponent<Door_D>();
    w.Step();  // its first frame makes the bar from row 0
    Role::RoleBlood* b = d->Blood();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->maxHealth, 100);
    eng::Ref<eng::GameObject> doorRef(door);
    // 99 of 100 leaves 1 point, so the next hit of 1 lands exactly on 0.
    EXPECT_FALSE(d->OnHurt(99));
    EXPECT_TRUE(d->OnHurt(1));
    // From here door and d point to a destroyed object and must not be used. The bar is hidden,
    // not destroyed, so b still works and takes the last hit directly.
    EXPECT_FALSE(doorRef) << "destroyed at once, not at the end of the frame";
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_TRUE(b->OnHurt(1)) << "no owner left: nothing more happens";
    // One more frame runs with the bar left behind and its door gone.
    w.Step();
}

}  // namespace
