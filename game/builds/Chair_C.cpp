/*
 * Runs a bed that pays out once a second and can be raised level by level. isDie starts true and
 * holds Update back until InitRole or InitNpc clears it. From then on Update fills a timer and
 * pays either the player's purse through DataCenter or the rival's own Money and Power. Upgrades
 * chosen in the menu and those bought by a rival both end in UpLeven, which swaps the table row
 * and with it PdMoney, the amount later payments use.
 */
#include "game/builds/Chair_C.h"

#include "engine/render/Sprite.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/builds/BuildEvents.h"
#include "game/builds/BuildKinds.h"
#include "game/builds/ClickTipsPanel.h"
#include "game/builds/OfferRules.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/ResManager.h"
#include "game/core/UiManager.h"
#include "game/roles/NPCOperation.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"
#include "game/world/WayTiles.h"

namespace {
// Reuses a component the object already has, so its settings are kept, and adds one only when it
// is missing. A null transform gives null, which lets Awake pass on a missing child.
template <class T>
T* EnsureOn(eng::Transform* t) {
    if (!t) return nullptr;
    T* c = t->gameObject().GetComponent<T>();
    return c ? c : t->gameObject().AddComponent<T>();
}
}  // namespace

void Chair_C::Awake() {
    eng::Transform* burst = transform().GetChild(0);
    _AddMoney = EnsureOn<eng::ParticleSystem>(burst);
    _PartNum = EnsureOn<eng::ParticleSystem>(burst ? burst->GetChild(0) : nullptr);
    gameObject().SetName("Chair");
}

// A result of 0 counts as no tile in reach and leaves downWay as it was.
void Chair_C::Start() {
    // The nearest of the way tiles in reach (any of them is a valid goal; the nearest is the one under the bed).
    if (const int way = way_tiles::NearestWithin(transform().position(), 0.7f)) downWay = way;
}

// A null row is stored, but PdMoney keeps its last value.
void Chair_C::Set_ChairData(ChairData* row) {
    _chairData = row;
    if (row) PdMoney = row->PdMoney();
}

void Chair_C::InitRole() {
    Set_ChairData(ConfigTools::Ins().GetChairData(0));
    if (eng::Transform* pic = transform().GetChild(1)) img_self = pic->gameObject().GetComponent<eng::SpriteRenderer>();
    leven = 0;
    isSelf = true;
    isDie = false;
    // Needs the PdMoney that Set_ChairData has just copied. InitNpc skips this step because a
    // rival's payments play no burst.
    ShowPayment();
}

void Chair_C::ShowPayment() {
    auto* p = _PartNum.get();
    if (!p) return;
    // The number textures are made from the balance table: one per production amount.
    if (auto tex = eng::LoadTexture(ResManager::FullPath(std::to_string(PdMoney), ResFile::Texture2DS)))
        p->sprite = eng::Sprite::FromTexture(tex);
}

void Chair_C::InitNpc(NPCOperation* npc) {
    npcControl = npc;
    Set_ChairData(ConfigTools::Ins().GetChairData(0));
    if (eng::Transform* pic = transform().GetChild(1)) img_self = pic->gameObject().GetComponent<eng::SpriteRenderer>();
    leven = 0;
    isDie = false;
    isSelf = false;
}

void Chair_C::Update() {
    if (isDie) return;
    timer += eng::Time::DeltaTime();
    if (timer < waitAdd) return;
    // Keeps the remainder so payments don't drift: 0.98 plus a frame of 0.05 gives 1.03, which
    // pays once and leaves 0.03. A frame pays at most once, so a longer backlog is worked off over
    // the following frames.
    timer -= waitAdd;
    if (isSelf) AddMoney();
    else NpcMoneyAdd();
}

void Chair_C::AddMoney() {
    // The number burst is part of the coin burst: both go off with each payment.
    if (auto* p = _AddMoney.get()) p->Play();
    if (auto* p = _PartNum.get()) p->Play();
    DataCenter::Ins().AddMoney(PdMoney);
}

void Chair_C::NpcMoneyAdd() {
    if (!npcControl) return;
    // With a PdMoney of 4 the rival gets 20 Money and 12 Power.
    npcControl->Money += PdMoney + 16;
    npcControl->Power += PdMoney + 8;
}

// Takes no money itself: NpcLeven deducts the price before calling it.
void Chair_C::UpLeven() {
    ChairData* next = ConfigTools::Ins().GetChairData(leven + 1);
    if (!next) return;  // past the table: the row lookup already logged it
    leven += 1;
    Set_ChairData(next);
    if (auto* r = img_self.get()) r->SetSprite(ResManager::FullPath(next->path, ResFile::Img));
    if (auto* p = _PartNum.get()) p->Stop();
    ShowPayment();  // later bursts show the new payment
    BuildEvents::Report("upgrade", "bed", leven, &gameObject());
}

void Chair_C::NpcLeven(NPCOperation* npc) {
    if (!npc) return;
    const std::vector<Offer> offers = Offers();
    const int paid = OfferRules::FirstPaid(offers);
    if (paid < 0) return;
    const int price = offers[static_cast<size_t>(paid)].RivalCoins();
    // An exact match is enough: with 40 Money and a price of 40 the bed upgrades and 0 is left.
    if (npc->Money >= price) {
        npc->Money -= price;
        UpLeven();
    }
}

std::vector<Offer> Chair_C::Offers() {
    // The callback holds a Ref instead of a bare pointer, so an entry chosen after the bed is gone
    // does nothing.
    eng::Ref<Chair_C> self = this;
    return OfferRules::Upgrade(
        kKind, leven,
        [self] {
            if (Chair_C* c = self.get()) c->UpLeven();
        },
        nullptr);
}

void Chair_C::OnPointerDown(const eng::PointerEvent&) {
    MessageManager::Ins().BroadCast(LocalMsg::OnShowSelect, MsgNone{});
    if (!RoleManager::Ins().PlayerIsSet()) return;
    if (gameObject().layer() == 0 || !BuildKinds::CanUpgrade(kKind, leven)) return;
    UiManager::Ins().OpenUI(PanelName::ClickTipsPanel);
    if (ClickTipsPanel* menu = ClickTipsPanel::Get()) menu->ShowOffers(Offers());
}
