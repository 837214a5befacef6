/*
 * Throws a ring of pictures outward from the centre, then lets them fade. Awake must come first:
 * it gathers the direct children that carry an Image and hides them through Clear. Play calls
 * Clear as well, then starts the tweens for each piece, and IsPlaying reads the progress from the
 * alphas alone.
 */
#include "game/ui/menu/MenuBurst.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

void MenuBurst::Load(const nlohmann::json& data, const eng::TemplateContext&) {
    if (auto it = data.find("radius"); it != data.end() && it->is_number()) radius = it->get<float>();
    // A duration of zero or below is refused, and seconds keeps its earlier value.
    if (auto it = data.find("seconds"); it != data.end() && it->is_number() && it->get<float>() > 0)
        seconds = it->get<float>();
}

void MenuBurst::Awake() {
    pieces_.clear();
    for (eng::Transform* c : transform().children())
        if (auto* img = c->gameObject().GetComponent<eng::Image>()) pieces_.emplace_back(img);
    Clear();
}

void MenuBurst::Clear() {
    for (auto& ref : pieces_) {
        eng::Image* img = ref.get();
        if (!img) continue;
        // Kill comes before the resets, otherwise a tween still running would overwrite them.
        eng::Tween::Kill(img->gameObject());
        img->rectTransform().SetAnchoredPosition({0, 0});
        img->transform().SetLocalScale({1, 1});
        img->color.a = 0;
    }
}

void MenuBurst::Play() {
    Clear();
    ++plays_;
    const size_t n = pieces_.size();
    for (size_t i = 0; i < n; ++i) {
        eng::Image* img = pieces_[i].get();
        if (!img) continue;
        // An even ring, every other piece a little shorter, turned a bit at each play.
        const float turn = 0.37f * static_cast<float>(plays_);
        // With 8 pieces on the first play, piece 2 flies at 0.37 + 2 * pi * 2 / 8, about 1.94
        // radians.
        const float a = turn + 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        const float r = radius * (i % 2 ? 0.72f : 1.f);
        img->color.a = 1;
        img->transform().SetLocalScale({0.5f, 0.5f});
        eng::Tween::AnchorPos(img->rectTransform(), {std::cos(a) * r, std::sin(a) * r}, seconds)
            .SetEase(eng::Ease::OutQuad);
        eng::Tween::Scale(img->transform(), 1.2f, seconds * 0.5f).SetEase(eng::Ease::OutBack);
        eng::Tween::LocalRotate(img->transform(), 180, seconds).SetRelative();
        // Waiting 0.4 and fading for 0.6 of the time ends together with the flight.
        eng::Tween::Fade(*img, 0, seconds * 0.6f).SetDelay(seconds * 0.4f);
    }
}

bool MenuBurst::IsPlaying() const {
    for (auto& ref : pieces_)
        if (eng::Image* img = ref.get(); img && img->color.a > 0) return true;
    return false;
}
