#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/app/App.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/PngSave.h"
#include "engine/render/TextCache.h"
#include "engine/scene/GameObject.h"

namespace eng {

Renderer::Renderer(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {
    if (!device_) device_ = RenderDevice::CreateNull();
}

Renderer::~Renderer() = default;

int Renderer::AddLayer(std::string name, int order, LayerFn draw) {
    int id = nextLayerId_++;
    Layer l{id, order, std::move(name), std::move(draw)};
    auto at =
        std::upper_bound(layers_.begin(), layers_.end(), order, [](int o, const Layer& x) { return o < x.order; });
    layers_.insert(at, std::move(l));
    return id;
}

void Renderer::RemoveLayer(int id) {
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(), [id](const Layer& l) { return l.id == id; }),
                  layers_.end());
}

namespace {
void Collect(GameObject& g, std::vector<Drawable*>& out) {
    if (!g.activeSelf()) return;
    bool covers = false;
    for (auto& c : g.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* d = dynamic_cast<Drawable*>(c.get())) {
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
    static thread_local std::vector<Drawable*> found;
    found.clear();
    for (Transform* root : scene.roots()) Collect(root->gameObject(), found);
    items_.clear();
    items_.reserve(found.size());
    int seq = 0;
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
    device_->Clear(cam ? cam->backgroundColor : Color::Black());
    lastDrawn_ = 0;
    if (cam && device_->kind() != RenderDevice::Kind::Null) {
        CollectWorld(scene);
        WorldView view = cam->MakeView(*device_);
        for (auto& it : items_) it.d->Draw(view);
        lastDrawn_ = static_cast<int>(items_.size());
    }
    // With nothing to draw on (a null device) the layers are not walked either.
    if (device_->kind() != RenderDevice::Kind::Null)
        for (auto& l : layers_) l.draw(*device_, scene);
    lastDrawCalls_ = device_->drawCalls();
}

void Renderer::Render(Scene& scene) {
    DrawFrame(scene);
    device_->Present();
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
        return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    }
    // A window: the back buffer is gone after Present, so draw the frame again into a
    // 720 x 1280 target (the picture is then independent of the window's size).
    if (!lastScene_) return nullptr;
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
    return scene.AddSystem<Renderer>(std::move(device));
}

Renderer* InstallRenderer(App& app, bool vsync) {
    std::unique_ptr<RenderDevice> device;
    if (!app.headless() && app.window()) device = RenderDevice::CreateForWindow(app.window(), vsync);
    if (!device) device = RenderDevice::CreateOffscreen();
    return InstallRenderer(app.scene(), std::move(device));
}

}  // namespace eng
