/*
 * Runs a room's door from open gap to closed, upgradable barrier with its own health bar. SetPos
 * closes it once, either behind a character leaving the trigger or when the player sits, depending
 * on DataCenter's IsCheckWin. If the player closed it, SetPos also moves it to the "Touch" layer,
 * which the shield, health bonus and fire handlers require. Damage, repairs and upgrades all go
 * through the RoleBlood bar made in Start, and OnHealthGone destroys the door when that bar runs
 * out.
 */
#include "game/builds/Door_D.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "game/builds/BuildEvents.h"
#include "game/builds/BuildKinds.h"
#include "game/builds/ClickTipsPanel.h"
#include "game/builds/OfferRules.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/ResManager.h"
#include "game/core/StringCon.h"
#include "game/core/UiManager.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/NPCOperation.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"
#include "game/world/WorldLayers.h"

// Relies on the child order: 0 the picture, with the shield picture as its own child 0, 1 the hit
// burst, 2 the fire, 3 the gap. The door subscribes here whoever owns it, so the handlers filter
// for themselves. FixDoor is left out because SetPos adds it for the player's door alone.
void Door_D::Awake() {
    gameObject().SetName("Door");
    if (eng::Transform* pic = transform().GetChild(0)) {
        img_self = pic->gameObject().GetComponent<eng::SpriteRenderer>();
        if (eng::Transform* tro = pic->GetChild(0)) img_Tro = &tro->gameObject();
    }
    if (eng::Transform* hit = transform().GetChild(1)) {
        auto* ps = hit->gameObject().GetComponent<eng::ParticleSystem>();
        _particleSystem = ps ? ps : hit->gameObject().AddComponent<eng::ParticleSystem>();
    }
    if (eng::Transform* fire = transform().GetChild(2)) _parFire = &fire->gameObject();
    if (eng::Transform* gap = transform().GetChild(3)) _gap = &gap->gameObject();
    if (auto* t = img_Tro.get()) t->SetActive(false);
    if (auto* f = _parFire.get()) f->SetActive(false);
    bus_.Listen(LocalMsg::UsingShield, this, &Door_D::OnUseShield);
    bus_.Listen(LocalMsg::DoorBloodAdd, this, &Door_D::OnAddDoorBloodMax);
    bus_.Listen(LocalMsg::DoorIsFiring, this, &Door_D::OnDoorIsFiring);
    bus_.Listen(LocalMsg::PlayerSit, this, &Door_D::OnPlayerSit);
}

void Door_D::Start() {
    eng::Transform* room = transform().parent();
    _cityID = room ? room->gameObject().GetInstanceID() : 0;
    _boxCollider2D = GetComponent<eng::BoxCollider2D>();
    _doorData = ConfigTools::Ins().GetDoorData(0);
    // A door's bar reads orange, a monster's red, so a glance tells them apart.
    _blood = Role::RoleBlood::CreatBloodObject(_doorData ? _doorData->blood : 1.f, this, "Img/BloodFillDoor");
    isClose = false;
    // Kept for SetPos and UpLeven, which need the direction of the slide to choose the axis and
    // the picture.
    moveDerY = CheckWhichDoor();
}

void Door_D::OnDestroy() {
    bus_.Clear();
    se.Kill();
}

// A "doorV" tag means the door slides along y; with another tag it slides along x.
bool Door_D::CheckWhichDoor() const { return gameObject().CompareTag("doorV"); }

// Asks CheckWhichDoor directly instead of reading moveDerY, so the answer doesn't depend on Start
// having run. An open "doorV" at (2, 3) has its gap at (2, 3.58), another open door there at (2.5,
// 3). Once isClose is set the door's own position is returned, even while the slide is still
// running.
eng::Vec2 Door_D::GapPosition() const {
    if (isClose) return transform().position();
    // An open door stands beside its gap, by the length of its slide (see SetPos).
    return transform().position() + (CheckWhichDoor() ? eng::Vec2{0, 0.58f} : eng::Vec2{0.5f, 0});
}

// May be called repeatedly: both the end of the slide and waitLittle lead here, and the later call
// finds the trigger already off.
void Door_D::MakeSolid() {
    if (auto* box = _boxCollider2D.get(); box && box->isTrigger()) box->SetTrigger(false);
}

void Door_D::SetPos(eng::Transform* master) {
    if (isClose) return;
    // Set before the slide begins, so later exits or sit messages can't restart it or change the
    // owner. A null master still closes the door, but leaves it without an owner.
    isClose = true;
    if (eng::GameObject* gap = _gap.get()) gap->SetActive(false);
    masterTrs = master ? &master->gameObject() : nullptr;
    leven = 0;
    // The slide runs in the room's coordinates, so rooms may sit anywhere on the map.
    const eng::Vec2 p = transform().localPosition();
    // A door at local (1, 2) that slides along x ends at (1.5, 2). The lengths must equal those in
    // GapPosition, or the reported gap and the closed door come apart.
    pos = moveDerY ? eng::Vec2{p.x, p.y + 0.58f} : eng::Vec2{p.x + 0.5f, p.y};
    eng::Ref<Door_D> self(this);
    auto solid = [self] {
        if (Door_D* d = self.get()) d->MakeSolid();
    };
    if (moveDerY) eng::Tween::LocalMoveY(transform(), pos.y, 0.3f).SetLink(&gameObject()).OnComplete(solid);
    else eng::Tween::LocalMoveX(transform(), pos.x, 0.3f).SetLink(&gameObject()).OnComplete(solid);
    // The open leaf is drawn aside, clear of the doorway; it swings home with the slide.
    if (eng::SpriteRenderer* leaf = img_self.get()) {
        eng::Transform& t = leaf->transform();
        if (moveDerY) eng::Tween::LocalMoveY(t, 0.f, 0.3f).SetLink(&gameObject());
        else eng::Tween::LocalMoveX(t, 0.f, 0.3f).SetLink(&gameObject());
    }

    eng::GameObject* m = masterTrs.get();
    // The rest is for the player's door only: a rival's door gets no wrench, no FixDoor
    // subscription and no change of layer.
    if (!m || !m->CompareTag("Player")) return;
    bus_.Listen(LocalMsg::FixDoor, this, &Door_D::OnFixDoor);
    MessageManager::Ins().BroadCast(LocalMsg::PlayerOccupy, _cityID);
    Role::RoleBlood* blood = _blood.get();
    if (eng::GameObject* wrench = eng::Instantiate(ResManager::FullPath(StringCon::WrenchObj, ResFile::UiPrefab),
                                                   blood ? &blood->transform() : nullptr)) {
        img_wean = wrench;
        auto* g = wrench->GetComponent<eng::CanvasGroup>();
        if (!g) g = wrench->AddComponent<eng::CanvasGroup>();
        // The wrench waits unseen under the health bar until OnFixDoor raises its alpha.
        g->alpha = 0;
        wean_Group = g;
        eng::Ref<eng::CanvasGroup> group(g);
        // Built once and paused, with auto-kill off so that OnFixDoor can restart it for each
        // repair. That is also why OnDestroy has to kill it.
        se = eng::Tween::NewSequence()
                 .Append(eng::Tween::Rotate(wrench->transform(), 45, 0.4f))
                 .SetAutoKill(false)
                 .Pause()
                 .OnComplete([group] {
                     if (auto* gg = group.get()) gg->alpha = 0;
                 });
    }
    gameObject().SetLayer(world_layers::Get("Touch"));
}

// Closes the door behind the first role to leave the trigger and makes that role its owner. Later
// exits find isClose set and change nothing in SetPos.
void Door_D::OnTriggerExit2D(const eng::Contact2D& c) {
    if (!DataCenter::Ins().IsCheckWin()) return;
    if (c.otherLayer != world_layers::Get("Role")) return;
    eng::GameObject* other = c.other.get();
    SetPos(other ? &other->transform() : nullptr);
    StartRoutine(waitLittle());
}

// A second way to a solid door: the slide takes 0.3 seconds, so by 0.5 the collider is switched
// even if the slide's completion never fired.
eng::Routine Door_D::waitLittle() {
    co_await eng::Wait{0.5f};
    MakeSolid();
}

// The counterpart of OnTriggerExit2D: the two test IsCheckWin in opposite ways, so only one of
// them can act at a given moment.
void Door_D::OnPlayerSit(int) {
    if (DataCenter::Ins().IsCheckWin()) return;
    eng::GameObject* player = RoleManager::Ins().RoleMain();
    SetPos(player ? &player->transform() : nullptr);
}

void Door_D::OnTriggerEnter2D(const eng::Contact2D& c) {
    if (!DataCenter::Ins().IsCheckWin()) return;
    if (c.otherLayer != world_layers::Get("Role")) return;
    eng::GameObject* other = c.other.get();
    if (!other) return;
    // The first role to enter is only remembered. Later ones go on to the crowding checks below.
    if (!touch) {
        touch = other;
        return;
    }
    eng::GameObject* player = RoleManager::Ins().RoleMain();
    if (c.otherTag == "npc" && player) {
        // Measured between the two characters, not to the door. An npc offset by (0.6, 0.7) is
        // about 0.92 away and counts; one offset by (0.8, 0.8) is about 1.13 away and does not.
        const eng::Vec2 d = other->transform().position() - player->transform().position();
        if (std::sqrt(d.x * d.x + d.y * d.y) <= 1.0f) retrunFirst = true;
    }
    if (c.otherTag == "Player") {
        eng::Collider2D* found[1] = {};
        if (eng::Physics2D::OverlapCircle(other->transform().position(), 2.f, found) >= 1) retrunFirst = true;
    }
}

// Does nothing until OnTriggerEnter2D sets retrunFirst, then waits for waitTimes and puts the
// player back at BirthPoint. If the player or the point is missing, the request is dropped without
// a move.
void Door_D::Update() {
    if (!retrunFirst) return;
    times += eng::Time::DeltaTime();
    if (times < waitTimes) return;
    eng::GameObject* player = RoleManager::Ins().RoleMain();
    eng::GameObject* birth = DataCenter::Ins().BirthPoint.get();
    if (player && birth) player->transform().SetPosition(birth->transform().position());
    retrunFirst = false;
}

void Door_D::OnPointerDown(const eng::PointerEvent&) {
    MessageManager::Ins().BroadCast(LocalMsg::OnShowSelect, MsgNone{});
    if (!RoleManager::Ins().PlayerIsSet()) return;
    if (gameObject().layer() == 0) return;
    // The repair and the upgrade each open the menu (and say so), as two requests do.
    for (std::vector<Offer> part : {RepairOffers(), UpgradeOffers()}) {
        if (part.empty()) continue;
        UiManager::Ins().OpenUI(PanelName::ClickTipsPanel);
        if (ClickTipsPanel* menu = ClickTipsPanel::Get()) {
            // Ties the menu to this door, so it closes if a monster breaks the door while the
            // offers are on screen.
            menu->Watch(&gameObject());
            menu->ShowOffers(part);
        }
    }
}

std::vector<Offer> Door_D::RepairOffers() {
    Role::RoleBlood* blood = _blood.get();
    // A true OnNeedFix is taken as nothing to repair, contrary to what the name suggests;
    // OnFixDoor reads it the same way.
    if (!blood || blood->OnNeedFix()) return {};
    eng::Ref<Door_D> self = this;
    return {OfferRules::DoorRepair(leven, [self] {
        if (Door_D* d = self.get()) d->OnFixBlood();
    })};
}

std::vector<Offer> Door_D::UpgradeOffers() {
    eng::Ref<Door_D> self = this;
    return OfferRules::Upgrade(
        kKind, leven,
        [self] {
            if (Door_D* d = self.get()) d->UpLeven();
        },
        nullptr);
}

std::vector<Offer> Door_D::Offers() {
    std::vector<Offer> all = RepairOffers();
    for (Offer& o : UpgradeOffers()) all.push_back(std::move(o));
    return all;
}

// Takes no money: NpcLeven pays before calling. Without a picture or a next row it returns before
// anything changes, so level, row and health stay in step.
void Door_D::UpLeven() {
    if (!img_self) return;
    DoorData* next = ConfigTools::Ins().GetDoorData(leven + 1);
    if (!next) return;  // past the table: the lookup logged it
    leven += 1;
    _doorData = next;
    if (Role::RoleBlood* b = _blood.get()) b->OnAddBlood(next->blood, true);
    img_self->SetSprite(ResManager::FullPath(moveDerY ? next->path2 : next->path, ResFile::Img));
    BuildEvents::Report("upgrade", "door", leven, &gameObject());
}

void Door_D::NpcLeven(NPCOperation* npc) {
    if (!npc) return;
    // Uses UpgradeOffers rather than Offers, because a repair entry would come first and could be
    // taken for the upgrade's price.
    const std::vector<Offer> offers = UpgradeOffers();
    const int paid = OfferRules::FirstPaid(offers);
    if (paid < 0) return;
    const int price = offers[static_cast<size_t>(paid)].RivalCoins();
    if (npc->Money >= price) {
        npc->Money -= price;
        UpLeven();
    }
}

void Door_D::OnFixBlood() {
    Role::RoleBlood* b = _blood.get();
    if (!b) return;
    b->Cut();
    // The level does not change in a repair, so -1 is passed where an upgrade passes its new
    // level.
    BuildEvents::Report("repair", "door", -1, &gameObject());
}

// Answers the FixDoor message on the player's door. The wrench is moved to the bar and shown
// before the sequence restarts; it turns for 0.4 seconds, and the sequence's completion hides it
// again.
void Door_D::OnFixDoor(MsgNone) {
    Role::RoleBlood* b = _blood.get();
    if (!b || b->OnNeedFix()) return;
    if (eng::GameObject* w = img_wean.get()) w->transform().SetPosition(b->transform().position());
    if (auto* g = wean_Group.get()) g->alpha = 1;
    se.Restart();
    b->OnFixDoor();
}

bool Door_D::OnHurt(int atk) {
    if (auto* p = _particleSystem.get()) {
        // Stopping first makes the burst start afresh when blows follow each other quickly.
        p->Stop();
        p->Play();
    }
    Role::RoleBlood* b = _blood.get();
    // Passes on the bar's own answer; without a bar the blow reports false.
    return b ? b->OnHurt(atk) : false;
}

void Door_D::OnDie() {
    isDie = true;
    eng::DestroyImmediate(&gameObject());
}

void Door_D::OnHealthGone(Role::RoleBlood& bar) {
    if (isDie) return;
    // OnDie destroys this door at once, so what follows may use only the bar passed in, not the
    // door's members. The isDie test above keeps a second report from destroying it again.
    OnDie();
    bar.gameObject().SetActive(false);
}

void Door_D::OnAddDoorBloodMax(int obj) {
    if (gameObject().layer() != world_layers::Get("Touch")) return;
    // The message carries a percentage: 20 becomes 0.2.
    if (Role::RoleBlood* b = _blood.get()) b->ChangeExtraBlood(static_cast<float>(obj) / 100.f);
}

// Only the player's door reacts. Invincibility and the shield picture go on together, and SetDoor
// takes both off after 5 seconds.
void Door_D::OnUseShield(MsgNone) {
    if (gameObject().layer() != world_layers::Get("Touch")) return;
    if (Role::RoleBlood* b = _blood.get()) b->isInvincible = true;
    if (auto* t = img_Tro.get()) t->SetActive(true);
    StartRoutine(SetDoor());
}

eng::Routine Door_D::SetDoor() {
    co_await eng::Wait{5.f};
    // Both references are fetched again after the wait, since either object may have gone in the
    // meantime.
    if (Role::RoleBlood* b = _blood.get()) b->isInvincible = false;
    if (auto* t = img_Tro.get()) t->SetActive(false);
}

void Door_D::OnDoorIsFiring(int) {
    if (gameObject().layer() != world_layers::Get("Touch")) return;
    if (auto* f = _parFire.get()) f->SetActive(true);
    StartRoutine(FireAll());
}

// The flames show for a second before anything is hurt. Then up to three monster colliders within
// 1 unit of the door's picture are hit, three being the size of the array.
eng::Routine Door_D::FireAll() {
    co_await eng::Wait{1.f};
    eng::Collider2D* colliders[3] = {};
    const eng::Vec2 at = img_self ? img_self->transform().position() : transform().position();
    // The shift turns the layer's index into the bit mask the query expects, so only colliders on
    // "Monster" are returned.
    const int n = eng::Physics2D::OverlapCircle(at, 1.f, 1u << world_layers::Get("Monster"), colliders);
    for (int i = 0; i < n; ++i) {
        auto* m = colliders[i]->gameObject().GetComponent<Role::MonsterRole>();
        if (m && m->Blood()) m->Blood()->OnHurtPercent();
    }
}
