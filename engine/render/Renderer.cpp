#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/app/App.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/PictureRasters.h"
#include "engine/render/PngSave.h"
#include "engine/render/TextCache.h"
#include "engine/scene/GameObject.h"

namespace eng {

Renderer::Renderer(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {
    // Keeps device_ non-null, since the other methods dereference it without checking.
    if (!device_) device_ = RenderDevice::CreateNull();
}

Renderer::~Renderer() = default;

int Renderer::AddLayer(std::string name, int order, LayerFn draw) {
    int id = nextLayerId_++;
    Layer l{id, order, std::move(name), std::move(draw)};
    // upper_bound places a new layer after those of equal order: with 0, 100, 1000 present,
    // another 100 lands at index 2.
    auto at =
        std::upper_bound(layers_.begin(), layers_.end(), order, [](int o, const Layer& x) { return o < x.order; });
    layers_.insert(at, std::move(l));
    return id;
}

void Renderer::RemoveLayer(int id) {
    // An unknown id removes nothing. Layer callbacks must not add or remove layers, because
    // DrawFrame is iterating over layers_ while they run.
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(), [id](const Layer& l) { return l.id == id; }),
                  layers_.end());
}

namespace {
// Walks parent before children, so at equal layer and order a child is drawn over its parent. An
// inactive object cuts off its whole subtree.
void Collect(GameObject& g, std::vector<Drawable*>& out) {
    if (!g.activeSelf()) return;
    bool covers = false;
    for (auto& c : g.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* d = dynamic_cast<Drawable*>(c.get())) {
            // Skipped before CoversChildren is asked, so a covering component that declines to
            // draw leaves its children to draw themselves.
            if (!d->WantsDraw()) continue;
            out.push_back(d);
            covers = covers || d->CoversChildren();
        }
    }
    if (covers) return;
    for (Transform* child : g.transform().children()) Collect(child->gameObject(), out);
}
}  // namespace

void Renderer::CollectWorld(Scene& scene) {
    // Static to keep its capacity between frames; the pointers in it are stale by the next call,
    // hence the clear.
    static thread_local std::vector<Drawable*> found;
    found.clear();
    for (Transform* root : scene.roots()) Collect(root->gameObject(), found);
    items_.clear();
    items_.reserve(found.size());
    int seq = 0;
    // std::sort is not stable, so seq records the walk order and settles ties.
    for (Drawable* d : found) items_.push_back({d->drawLayer(), d->drawOrder(), seq++, d});
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
}

void Renderer::DrawFrame(Scene& scene) {
    lastScene_ = &scene;
    Camera* cam = Camera::Main();
    if (cam && &cam->scene() != &scene) cam = nullptr;
    lastDrawn_ = 0;
    if (cam && device_->kind() != RenderDevice::Kind::Null) {
        CollectWorld(scene);
        WorldView view = cam->MakeView(*device_);
        // Off screen, a map that paints the whole frame opaquely makes the clear wasted work. (A
        // window's clear also paints its letterbox bars, so it always clears.)
        bool covered = false;
        if (device_->kind() == RenderDevice::Kind::Offscreen)
            for (auto& it : items_)
                if ((covered = it.d->CoversView(view))) break;
        if (covered) device_->StartFrame();
        else device_->Clear(cam->backgroundColor);
        for (auto& it : items_) it.d->Draw(view);
        lastDrawn_ = static_cast<int>(items_.size());
    } else {
        device_->Clear(cam ? cam->backgroundColor : Color::Black());
    }
    // With nothing to draw on (a null device) the layers are not walked either.
    if (device_->kind() != RenderDevice::Kind::Null)
        for (auto& l : layers_) l.draw(*device_, scene);
    lastDrawCalls_ = device_->drawCalls();
    if (!device_->noting() && !device_->target()) {
        onScreen_ = device_->fingerprint();
        shown_ = device_->noted();
        onScreenValid_ = true;
    }
}

void Renderer::Render(Scene& scene) {
    if (!drawEveryFrame) return;
    TextCache::Get().SetOutputScale(device_->OutputScale());
    if (device_->kind() != RenderDevice::Kind::Null) {
        // Pictures asked for at a new size these last frames are rasterised before the frame asks again.
        PictureRasters::Get().SetOutputScale(device_->OutputScale());
        PictureRasters::Get().StartFrame();
    }
    if (skipUnchangedFrames && onScreenValid_ && device_->kind() != RenderDevice::Kind::Null) {
        const int calls = lastDrawCalls_, drawn = lastDrawn_;
        device_->SetNoting(true);
        DrawFrame(scene);
        device_->SetNoting(false);
        if (device_->fingerprint() == onScreen_) {
            // The screen already shows this frame. Labels and prepared pictures do not age either:
            // they are still on it.
            lastDrawCalls_ = calls;
            lastDrawn_ = drawn;
            ++framesUnchanged_;
            return;
        }
        // A software screen keeps its pixels: only the part where the draws differ is drawn
        // again (a small picture bobbing on a still menu), unless that is most of it anyway.
        if (device_->software()) damage_ = RenderDevice::Changed(shown_, device_->noted());
        const long screenArea = static_cast<long>(device_->width()) * device_->height();
        if (damage_ && static_cast<long>(damage_->w) * damage_->h * 2 > screenArea) damage_.reset();
    }
    device_->SetDamage(damage_);
    DrawFrame(scene);
    device_->SetDamage(std::nullopt);
    if (damage_) ++framesPartlyDrawn_;
    damage_.reset();
    device_->Present();
    ++framesDrawn_;
    TextCache::Get().EndFrame();
}

SDL_Surface* Renderer::CaptureFrame() {
    RenderDevice& d = *device_;
    if (d.kind() == RenderDevice::Kind::Null) {
        Log::Error("no picture to save: nothing is drawn headless without an off-screen renderer");
        return nullptr;
    }
    if (d.kind() == RenderDevice::Kind::Offscreen) {
        SDL_Surface* s = d.offscreenSurface();
        // The conversion makes a new surface, so the caller frees a copy and not the device's own.
        return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    }
    // A window: the back buffer is gone after Present, so draw the frame again into a
    // 720 x 1280 target (the picture is then independent of the window's size).
    if (!lastScene_) return nullptr;
    // The target is a local, so it must be unbound before it goes out of scope, and the pixels
    // must be read while it is still bound.
    Texture target(d, d.width(), d.height());
    if (!d.SetTarget(&target)) return nullptr;
    DrawFrame(*lastScene_);
    SDL_Surface* s = d.ReadPixels(d.width(), d.height());
    d.SetTarget(nullptr);
    return s;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    SDL_Surface* s = CaptureFrame();
    if (!s) return false;
    const std::string why = SavePng(s, path);
    SDL_FreeSurface(s);
    if (!why.empty()) {
        Log::Error("screenshot could not be written to {}: {}", path, why);
        return false;
    }
    Log::Info("screenshot saved: {}", path);
    return true;
}

Renderer* InstallRenderer(Scene& scene, std::unique_ptr<RenderDevice> device) {
    Renderer* r = scene.AddSystem<Renderer>(std::move(device));
    scene.SetSeen(r->device().kind() != RenderDevice::Kind::Null);
    return r;
}

Renderer* InstallRenderer(App& app, bool vsync) {
    std::unique_ptr<RenderDevice> device;
    if (!app.headless() && app.window()) device = RenderDevice::CreateForWindow(app.window(), vsync);
    if (!device) device = RenderDevice::CreateOffscreen();
    Renderer* r = InstallRenderer(app.scene(), std::move(device));
    // A window shown again, uncovered or resized may have lost its picture: draw the next frame.
    app.AddEventListener([r](const SDL_Event& e) {
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) r->Invalidate();
        if (e.type != SDL_WINDOWEVENT) return;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: r->Invalidate(); break;
            default: break;
        }
    });
    return r;
}

}  // namespace eng
