/*
 * Drives a map's earthquake marks and an endless rocking, pulsing animation. Load keeps the wall
 * paths from the template; Start turns them, and the crack layer, into object references, which
 * OpenCityWall and ShowEarth then use, so before Start both find nothing to change. The references
 * are checked at every use, and an empty one is passed over.
 */
#include "game/ui/match/MatchEffects.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "engine/tween/Tween.h"
#include "game/builds/Wall_obj.h"

PlaneTxt* PlaneTxt::instance = nullptr;

void PlaneTxt::Load(const nlohmann::json& data, const eng::TemplateContext&) {
    // A second Load replaces the list instead of adding to it; a missing or non-array cityWall
    // leaves it empty.
    wallPaths_.clear();
    auto it = data.find("cityWall");
    if (it == data.end() || !it->is_array()) return;
    for (const auto& p : *it)
        if (p.is_string()) wallPaths_.push_back(p.get<std::string>());
}

void PlaneTxt::Start() {
    _cityWall.clear();
    for (const std::string& path : wallPaths_) {
        eng::Transform* w = transform().Find(path);
        if (!w) {
            eng::Log::Error("PlaneTxt: no wall {}", path);
            continue;
        }
        _cityWall.push_back(&w->gameObject());
    }
    // The map's own crack layer (a map is one object tree: look under it first).
    eng::Transform* breach = transform().Find("OutBreach");
    earth = breach ? &breach->gameObject() : eng::GameObject::Find("OutBreach");
}

void PlaneTxt::OpenCityWall() {
    for (auto& w : _cityWall)
        if (eng::GameObject* wall = w.get())
            if (auto* cracks = wall->GetComponent<Wall_obj>()) cracks->OnShowWallCraze();
}

void PlaneTxt::ShowEarth() {
    eng::GameObject* e = earth.get();
    // An empty layer must stop here: with n = 0 there is no valid index to draw. With n = 4 the
    // draws give 0 to 3.
    if (!e || e->transform().childCount() == 0) return;
    const int n = e->transform().childCount();
    for (int k = 0; k < 6; ++k)
        e->transform().GetChild(eng::Random::RangeExclusive(0, n))->gameObject().SetActive(true);
}

int PlaneTxt::ShownCracks() const {
    eng::GameObject* e = earth.get();
    if (!e) return 0;
    int shown = 0;
    for (eng::Transform* c : e->transform().children()) shown += c->gameObject().activeSelf() ? 1 : 0;
    return shown;
}

void Img_Hurt::Start() {
    // Each animation goes to its first value, then swings between its two values for ever
    // (to 30, to -30, to 30 ... degrees; to 0.7, to 0.5, to 0.7 ... of its size), half a second a leg.
    eng::Transform& t = transform();
    eng::GameObject* self = &gameObject();
    eng::Tween::LocalRotate(t, 30, 0.5f)
        .SetEase(eng::Ease::InOutSine)
        .SetLink(self)
        .SetUpdate(true)
        .OnComplete([&t, self] {
            // A yoyo loop swings between the angle it starts from and its target, so it may begin
            // only once 30 is reached; started at once, it would swing between the template's
            // angle and -30.
            eng::Tween::LocalRotate(t, -30, 0.5f)
                .SetEase(eng::Ease::InOutSine)
                .SetLoops(-1, eng::LoopType::Yoyo)
                .SetLink(self)
                .SetUpdate(true);
        });
    eng::Tween::Scale(t, 0.7f, 0.5f).SetEase(eng::Ease::InOutSine).SetLink(self).SetUpdate(true).OnComplete([&t, self] {
        eng::Tween::Scale(t, 0.5f, 0.5f)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetLink(self)
            .SetUpdate(true);
    });
}
