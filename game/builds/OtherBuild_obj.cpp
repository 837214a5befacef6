/*
 * Runs a gift building from its placement on a tile to its removal. Awake finds the sprite and the
 * two bursts; InitOther then ties the building to its tile and row, and a long row starts one of
 * the two payment routines. A tap hands the menu a collect entry whose action comes back to
 * OnDismantle, the same exit a wrecking takes. These steps share the flag isDie: once it is set,
 * payments end, taps are ignored and a second removal does nothing.
 */
#include "game/builds/OtherBuild_obj.h"

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/builds/BuildEvents.h"
#include "game/builds/BuildPlacement.h"
#include "game/builds/ClickTipsPanel.h"
#include "game/builds/OfferRules.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/UiManager.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

namespace {

/// The row's place in the table, for the event lines (-1 when it is not a table row).
int RowOf(const OtherBuildData* row) {
    // Matches by address, not by content: a copy of a row gives -1.
    const auto& rows = ConfigTools::Ins().list_OtherBuildData;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get() == row) return static_cast<int>(i);
    return -1;
}

void ShowBurst(eng::ParticleSystem* p, bool on) {
    if (p) p->gameObject().SetActive(on);
}

}  // namespace

void OtherBuild_obj::Awake() {
    _sprite = gameObject().GetComponent<eng::SpriteRenderer>();
    _power = panel_parts::On<eng::ParticleSystem>(transform().GetChild(0));
    _money = panel_parts::On<eng::ParticleSystem>(transform().GetChild(1));
}

void OtherBuild_obj::InitOther(OtherBuildData* data, IFloorPort* floor) {
    auto* tile = floor ? dynamic_cast<Floor_F*>(floor->FloorComponent()) : nullptr;
    // The cast also gives null for a floor that is not a Floor_F. Returning here leaves no sound
    // registered and no routine started.
    if (!data || !tile) {
        eng::Log::Error("OtherBuild_obj: no building row or no tile; the building is not placed");
        isDie = true;
        eng::Destroy(&gameObject());
        return;
    }
    CreatMusic();
    floorF = tile;
    Set_BuildData(data);
    if (eng::SpriteRenderer* r = _sprite.get()) r->SetSprite(ResManager::FullPath(data->path, ResFile::Img));
    ShowBurst(_power.get(), data->islong && !data->witch);
    ShowBurst(_money.get(), data->islong && data->witch);
    if (data->islong) StartRoutine(data->witch ? PayCoins() : PayPower());
    BuildPlacement::Settle(*this, *tile);
    BuildEvents::Report("build", "random", RowOf(data), &tile->gameObject());
}

void OtherBuild_obj::Set_BuildData(OtherBuildData* row) {
    _buildData = row;
    // With one column filled the sum is that column: money 0 and power 4 give 4.
    PdMoneyOrPower = row ? row->money + row->power : 0;
}

bool OtherBuild_obj::Wreckable() const { return BuildKinds::Row(kKind).wreckable; }

void OtherBuild_obj::CreatMusic() {
    eng::AudioSource* a = gameObject().AddComponent<eng::AudioSource>();
    auio = a;
    a->SetClip(DataCenter::Ins().FindAudio("CreateBuild"));
    a->SetVolume(0.7f);
    a->SetLoop(false);
    RoleManager::Ins().AddMusic(a);
    if (RoleManager::Ins().followMusic) a->Play();
}

eng::Routine OtherBuild_obj::PayCoins() {
    while (!isDie) {
        co_await eng::Wait{wait};
        // The building may have gone during the wait; without this second test it would pay once
        // more.
        if (isDie) break;
        if (eng::ParticleSystem* p = _money.get()) p->Play();
        DataCenter::Ins().AddMoney(PdMoneyOrPower);
    }
}

eng::Routine OtherBuild_obj::PayPower() {
    while (!isDie) {
        co_await eng::Wait{wait};
        if (isDie) break;
        if (eng::ParticleSystem* p = _power.get()) p->Play();
        DataCenter::Ins().AddPower(PdMoneyOrPower);
    }
}

void OtherBuild_obj::OnPointerDown(const eng::PointerEvent&) {
    if (isDie || !_buildData) return;
    UiManager::Ins().OpenUI(PanelName::ClickTipsPanel);
    ClickTipsPanel* menu = ClickTipsPanel::Get();
    if (!menu) return;
    // A monster may wreck the building while its entry is open: the menu then closes, so
    // nothing is paid for a building that is gone.
    menu->Watch(&gameObject());
    menu->ShowOffers(Offers());
}

std::vector<Offer> OtherBuild_obj::Offers() {
    eng::Ref<OtherBuild_obj> self = this;
    return {OfferRules::Collect(_buildData, [self] {
        if (OtherBuild_obj* b = self.get()) b->OnDismantle();
    })};
}

void OtherBuild_obj::OnDismantle() {
    if (isDie) return;
    // Set before the tile is freed, so a call that comes back here during the removal, or a
    // collect after a wreck, stops at the test above.
    isDie = true;
    if (Floor_F* f = floorF.get()) f->RemoveOtherBuild();
    Unregister();
    eng::Destroy(&gameObject());
}

void OtherBuild_obj::Unregister() {
    // Registered sources are switched by the sound settings: a removed one must not stay listed.
    if (eng::AudioSource* a = auio.get()) RoleManager::Ins().RemoveMusic(a);
    // OnDismantle and later OnDestroy both come here; the emptied reference makes the second call
    // do nothing.
    auio.reset();
}

void OtherBuild_obj::OnDestroy() {
    // Covers an object destroyed without OnDismantle too: the routines stop, but the tile is not
    // freed here.
    isDie = true;
    Unregister();
}
