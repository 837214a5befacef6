/*
 * Runs a generator that pays out its level's production each time its clock passes waitAdd. Init
 * sets the row, the level and the owner, and Start finds the picture and the bursts among the
 * children. Update then pays either the player, through DataCenter and with the bursts, or the
 * rival's purse, silently. LevenUp swaps in the next row, and with it the amount paid, while
 * OnDismantle ends the payments.
 */
#include "game/builds/Cassette_C.h"

#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"
#include "game/builds/BuildEvents.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/core/ResManager.h"
#include "game/roles/NPCOperation.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

void Cassette_C::Init(CassetteData* data, NPCOperation* owner) {
    Set_CassetData(data);
    leven = 0;
    npc = owner;
    npcLife = dynamic_cast<eng::Component*>(owner);
    CreatMusic();
    BuildEvents::Report("build", "generator", leven, &gameObject());
}

void Cassette_C::Set_CassetData(CassetteData* row) {
    _cassetteData = row;
    // PdPower is a copy taken from the row, so a change of level must go through here or the old
    // amount goes on being paid.
    if (row) PdPower = row->PdPower();
}

void Cassette_C::OnPlaced(DataParent* row, const BuildPlacement::Owner& owner) {
    Init(static_cast<CassetteData*>(row), owner.rival);
}

bool Cassette_C::Wreckable() const { return BuildKinds::Row(kKind).wreckable; }

void Cassette_C::CreatMusic() {
    eng::AudioSource* a = gameObject().AddComponent<eng::AudioSource>();
    auio = a;
    a->SetClip(DataCenter::Ins().FindAudio("CreateBuild"));
    a->SetLoop(false);
    if (!RoleManager::Ins().IsClose()) a->Play();
    // Started whether or not the sound played, so the audio source is removed after a second in
    // both cases.
    StartRoutine(DropSound());
}

eng::Routine Cassette_C::DropSound() {
    co_await eng::Wait{1.f};
    if (eng::AudioSource* a = auio.get()) eng::Destroy(a);
    auio.reset();
}

void Cassette_C::Start() {
    if (eng::Transform* pic = transform().GetChild(1)) img_self = pic->gameObject().GetComponent<eng::SpriteRenderer>();
    if (eng::Transform* burst = transform().GetChild(3)) {
        _AddOne = burst->gameObject().GetComponent<eng::ParticleSystem>();
        if (eng::Transform* num = burst->GetChild(0)) _PartNum = num->gameObject().GetComponent<eng::ParticleSystem>();
    }
    isWeather = false;
    started = true;
}

void Cassette_C::Update() {
    // Returns before the clock moves, so time spent broken earns nothing, and a part-filled
    // interval goes on from where it stopped.
    if (isWeather || isDie) return;
    timer += eng::Time::DeltaTime();
    if (timer < waitAdd) return;
    timer -= waitAdd;  // the overshoot carries over; one payment per frame at most
    // A null npc marks the player's generator. A rival's never falls through to AddPower: when
    // npcLife does not hold, the payment is dropped.
    if (!npc) {
        AddPower();
        return;
    }
    if (npcLife) npc->Power += PdPower;
}

void Cassette_C::AddPower() {
    if (auto* p = _AddOne.get()) p->Play();
    if (auto* p = _PartNum.get()) p->Play();
    DataCenter::Ins().AddPower(PdPower);
}

void Cassette_C::LevenUp() {
    CassetteData* next = ConfigTools::Ins().GetCassetteData(leven + 1);
    if (!next) return;  // past the table: the lookup logged it
    // Raised after the row is found, so a call at the table's end leaves level, production and
    // picture as they were.
    leven += 1;
    Set_CassetData(next);
    if (auto* r = img_self.get()) r->SetSprite(ResManager::FullPath(next->path, ResFile::Img));
    if (auto* p = _PartNum.get()) {
        p->Stop();
        // The number burst shows the new production.
        if (auto tex = eng::LoadTexture(ResManager::FullPath(std::to_string(PdPower), ResFile::Texture2DS)))
            p->sprite = eng::Sprite::FromTexture(tex);
    }
    BuildEvents::Report("upgrade", "generator", leven, &gameObject());
}

void Cassette_C::OnDismantle() {
    if (isDie) return;
    // Set before Destroy, so a second call does nothing and Update pays no more.
    isDie = true;
    eng::Destroy(&gameObject());
}
