/*
 * Reports what the interface and the player are doing, by log line and by direct question. Frame
 * compares the panels and the player's position with what it last logged and writes only on a
 * change, so its state must persist from frame to frame. The static queries keep no state: those
 * about a control resolve its path through FindControl, then read its screen corners and
 * components. A query returns nullopt as soon as a piece it needs is missing.
 */
#include "WebWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureRasters.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/builds/Floor_F.h"
#include "game/core/UiManager.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

void WebWatch::Frame() {
    for (auto& [name, panel] : UiManager::Ins().uidic) {
        // A hidden panel stays active, transparent and ignoring input (UiBase::Hide).
        const bool shown =
            panel && panel->gameObject().activeInHierarchy() &&
            (!panel->_canvasGroup || (panel->_canvasGroup->alpha > 0 && panel->_canvasGroup->blocksRaycasts));
        // A panel seen for the first time starts as hidden, so it logs a line only if it is
        // already showing. A null panel counts as hidden too.
        auto [it, added] = shown_.try_emplace(name, false);
        if (it->second == shown) continue;
        it->second = shown;
        eng::Log::Info("web: panel {} {}", shown ? "shown" : "hidden", PanelNameText(name));
    }
    if (!tracePlayer_) return;
    eng::GameObject* player = RoleManager::Ins().RoleMain();
    if (!player) {
        // Forgetting the player here makes the next one log its position at once, however near it
        // stands to the last logged point.
        hadPlayer_ = false;
        return;
    }
    const eng::Vec2 at = player->transform().position();
    // Distance is measured from the last logged point, not the last frame, so slow steps add up:
    // at 0.1 units a frame in a straight line, every third frame logs (0.3 >= 0.25).
    if (!hadPlayer_ || std::hypot(at.x - lastPlayer_.x, at.y - lastPlayer_.y) >= kStep) {
        hadPlayer_ = true;
        lastPlayer_ = at;
        eng::Log::Info("web: player at {:.2f} {:.2f}", at.x, at.y);
    }
}

namespace {
eng::Transform* FindControl(std::string_view path) {
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const std::string_view panelName = path.substr(0, slash), below = path.substr(slash + 1);
    for (auto& [name, panel] : UiManager::Ins().uidic) {
        if (!panel || PanelNameText(name) != panelName) continue;
        eng::Transform* control = panel->transform().Find(below);
        // Only a single name gets the deep search: "Panel/Buy" may find Buy at any depth, while
        // "Panel/Row/Buy" must match from the panel down.
        if (!control && below.find('/') == std::string_view::npos) control = panel->transform().FindDeep(below);
        // The first panel with the right name settles the answer, even when the control is null.
        return control;
    }
    return nullptr;
}
}  // namespace

std::optional<eng::Vec2> WebWatch::ControlOnScreen(std::string_view path) {
    eng::Transform* control = FindControl(path);
    auto* rect = control ? control->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    eng::Vec2 corners[4];
    if (!rect || !rect->ScreenCorners(corners)) return std::nullopt;
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    return eng::Vec2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

std::optional<WebWatch::TextOnScreen> WebWatch::TextControlOnScreen(std::string_view path) {
    eng::Transform* control = FindControl(path);
    auto* rect = control ? control->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    auto* text = control ? control->gameObject().GetComponent<eng::Text>() : nullptr;
    eng::Vec2 corners[4];
    if (!rect || !text || !text->label().texture || !rect->ScreenCorners(corners)) return std::nullopt;
    TextOnScreen out;
    // Taking the smaller and larger value per axis keeps min below max whichever way the corners
    // run.
    out.min = {std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y)};
    out.max = {std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y)};
    const eng::Canvas* canvas = rect->canvas();
    // Font size 24 on a canvas scaled by 1.5 with an output scale of 2 gives 72 pixels; without a
    // canvas its factor is 1.
    out.outputPixelSize = static_cast<float>(text->fontSize) * (canvas ? canvas->scaleFactor() : 1.f) *
                          eng::TextCache::Get().outputScale();
    out.pictureWidth = text->label().width;
    out.pictureHeight = text->label().height;
    out.text = text->text();
    return out;
}

std::optional<WebWatch::PictureOnScreen> WebWatch::PictureControlOnScreen(std::string_view path) {
    eng::Transform* control = FindControl(path);
    auto* rect = control ? control->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    auto* image = control ? control->gameObject().GetComponent<eng::Image>() : nullptr;
    eng::Vec2 corners[4];
    if (!rect || !image || !image->sprite || !image->sprite->texture || !rect->ScreenCorners(corners))
        return std::nullopt;
    const eng::Texture& texture = *image->sprite->texture;
    PictureOnScreen out;
    out.min = {std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y)};
    out.max = {std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y)};
    out.ownWidth = texture.logicalWidth();
    out.ownHeight = texture.logicalHeight();
    // The texels it is drawn from: a raster at its size on the screen once that has held.
    const auto* drawn = eng::PictureRasters::Get().DrawnPicture(texture);
    // With no separate raster in use, the texture's own texel size is reported.
    out.texelWidth = drawn ? drawn->texelW : texture.width();
    out.texelHeight = drawn ? drawn->texelH : texture.height();
    out.fillAmount = image->type == eng::Image::Type::Filled ? image->fillAmount : 1.f;
    return out;
}

std::optional<eng::Vec2> WebWatch::BareTileOnScreen() {
    eng::GameObject* room = DataCenter::Ins().CityPlayer.get();
    eng::Camera* camera = eng::Camera::Main();
    if (!room || !camera) return std::nullopt;
    for (Floor_F* tile : room->GetComponentsInChildren<Floor_F>()) {
        // Either a turret or a generator rules a tile out; the first tile left in traversal order
        // is returned, not the nearest.
        if (tile->Turret() || tile->Generator()) continue;
        return camera->WorldToScreenPoint(tile->transform().position());
    }
    return std::nullopt;
}
