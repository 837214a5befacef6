/*
 * Keeps a health value, shows it as the fill of an image and tells the owner when it runs out.
 * CreatBloodObject builds the bar and calls Init, which ties it to an owner; after that hits and
 * repairs change NowHealth and redraw the fill as its share of maxHealth. LateUpdate moves the bar
 * along with the owner's drawn position, apart from the health itself.
 */
#include "game/roles/RoleBlood.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/MyTools.h"
#include "game/core/ResManager.h"
#include "game/core/StringCon.h"

namespace Role {

eng::Image* RoleBlood::FindFill(eng::GameObject& bar) {
    eng::Transform* c0 = bar.transform().GetChild(0);
    if (!c0) return nullptr;
    // The filled image is the bar; a background or frame drawn with it must not take its place.
    auto images = c0->gameObject().GetComponentsInChildren<eng::Image>(true);
    for (eng::Image* img : images)
        if (img->type == eng::Image::Type::Filled) return img;
    return images.empty() ? nullptr : images.front();
}

void RoleBlood::Init(float blood, eng::Component* owner) {
    isInvincible = false;
    // extraBlood is a share of the health: 0 leaves a blood of 100 as the maximum, 0.2 makes it
    // 120.
    maxHealth = blood + extraBlood * blood;
    NowHealth = blood;
    img_Blood = FindFill(gameObject());
    // Two references with separate jobs: targetTrs is the object the bar follows, owner_ the
    // component it reports to. ForgetOwner clears only the second.
    targetTrs = owner ? &owner->gameObject() : nullptr;
    owner_ = owner;
}

void RoleBlood::SetFill(float f) {
    if (eng::Image* img = img_Blood.get()) img->fillAmount = f;
}

float RoleBlood::fill() const {
    eng::Image* img = img_Blood.get();
    // Without an image the bar counts as full.
    return img ? img->fillAmount : 1.f;
}

// True only for a hit that leaves nothing; an invincible bar ignores the hit and returns false.
// With a maximum of 200 and 50 left, a hit of 30 leaves 20 and a fill of 0.1, while a hit of 50
// reaches exactly 0 and ends it.
bool RoleBlood::OnHurt(int attack) {
    if (isInvincible) return false;
    NowHealth -= static_cast<float>(attack);
    if (NowHealth > 0) {
        SetFill(NowHealth / maxHealth);
        return false;
    }
    NowHealth = 0;
    OnDie();
    return true;
}

// A maximum of 250 gives a hit of 2; below 100 the hit is 0 and takes nothing.
void RoleBlood::OnHurtPercent() { OnHurt(static_cast<int>(maxHealth / 100.f)); }

void RoleBlood::OnDie() {
    // The cast gives null both when the owner is gone or was forgotten and when it is no
    // IHealthOwner; nobody is told then.
    if (auto* owner = dynamic_cast<IHealthOwner*>(owner_.get())) owner->OnHealthGone(*this);
}

void RoleBlood::Cut() {
    NowHealth = maxHealth;
    SetFill(1);
}

void RoleBlood::OnAddBlood(float num, bool isLeven) {
    // The maximum grows before the cap is applied, so the added health has room. With no extra
    // share, 80 of 100 plus 50 becomes 130 of 150; without isLeven it stops at 100 of 100.
    if (isLeven) maxHealth = (maxHealth + num) + extraBlood * (maxHealth + num);
    NowHealth = std::min(NowHealth + num, maxHealth);
    SetFill(NowHealth / maxHealth);
}

void RoleBlood::ChangeExtraBlood(float ele) {
    extraBlood = ele;
    maxHealth = maxHealth + maxHealth * ele;
}

void RoleBlood::OnFixDoor() {
    // With a maximum of 200 a step gives 4, and 198 becomes 200. The cap yields maxHealth itself,
    // which lets OnNeedFix compare the two floats exactly.
    NowHealth = std::min(NowHealth + maxHealth * 0.02f, maxHealth);
    SetFill(NowHealth / maxHealth);
}

void RoleBlood::LateUpdate() {
    if (!scene().seen()) return SetStepping(kLateUpdateStep, false);  // the bar's place only shows
    eng::GameObject* target = targetTrs.get();
    if (!target) return;
    eng::Camera* cam = MyTools::Ins()._cameraMain.get();
    eng::UICamera* ui = MyTools::Ins()._cameraUI.get();
    if (!cam || !ui) return;  // no cameras (headless tests): the bar keeps its place
    // Just above the owner's head, in the canvas's own units (origin at the centre, y up).
    // Drawn, not stepped: the bar moves with the picture of its owner.
    const eng::Vec2 drawn = target->transform().drawnPosition();
    eng::Vec2 screen = cam->WorldToScreenPoint(drawn + eng::Vec2{0, 0.7f});
    eng::GameObject* canvasObj = MyTools::Ins()._canvas.get();
    eng::Canvas* canvas = canvasObj ? canvasObj->GetComponent<eng::Canvas>() : nullptr;
    // A bar with a RectTransform under a known canvas is placed in canvas units; otherwise its
    // plain transform is set through the interface camera.
    if (auto* rt = GetComponent<eng::RectTransform>(); rt && canvas)
        rt->SetAnchoredPosition(canvas->ScreenToCanvas(screen));
    else transform().SetPosition(ui->WorldToCanvas(*cam, drawn));
}

}  // namespace Role

namespace Role {

RoleBlood* RoleBlood::CreatBloodObject(float blood, eng::Component* owner, const char* fillSprite) {
    eng::GameObject* parent = ResManager::Ins()._bloodPoint.get();
    eng::GameObject* bar = eng::Instantiate(ResManager::FullPath(StringCon::BloodObj, ResFile::UiPrefab),
                                            parent ? &parent->transform() : nullptr);
    if (!bar) return nullptr;
    RoleBlood* blood_ = bar->GetComponent<RoleBlood>();
    // Added only when the template carries none, so a bar never ends up with two health values.
    if (!blood_) blood_ = bar->AddComponent<RoleBlood>();
    if (fillSprite)
        if (eng::Image* fill = FindFill(*bar)) fill->SetSprite(fillSprite);
    blood_->Init(blood, owner);
    return blood_;
}

}  // namespace Role
