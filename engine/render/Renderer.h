#pragma once
// The Renderer: the scene system that draws each frame.
//
/// A frame: clear to the main camera's background colour; the world pass (every active,
/// enabled Drawable — SpriteRenderer, ParticleSystem, StaticLayer — sorted by sorting layer,
/// then sorting order, then hierarchy order, drawn back to front through Camera::Main());
/// then the render layers in ascending order (the UI is one); then present.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/scene/Scene.h"

namespace eng {

class App;
class Camera;

class Renderer : public SceneSystem {
public:
    /// Draws after the world pass, in screen space (720 x 1280 logical pixels).
    using LayerFn = std::function<void(RenderDevice&, Scene&)>;

    explicit Renderer(std::unique_ptr<RenderDevice> device);
    ~Renderer() override;

    RenderDevice& device() { return *device_; }

    /// Adds a render layer that runs after the world pass; lower `order` first, equal orders
    /// in the order added. Returns an id for RemoveLayer. (UI: order 100; debug overlays: 1000.)
    int AddLayer(std::string name, int order, LayerFn draw);
    void RemoveLayer(int id);

    /// Saves the last drawn frame (720 x 1280) as PNG. Works off-screen too. False (and a log
    /// line) on the null device or when the file cannot be written.
    bool SaveScreenshot(const std::string& path);
    /// The last frame's pixels as a new RGBA32 surface (caller frees), or nullptr.
    SDL_Surface* CaptureFrame();

    /// Draws one frame without presenting it (used by Render and for screenshots).
    void DrawFrame(Scene& scene);
    /// False: the frame's Render draws nothing; a caller that wants a picture calls DrawFrame
    /// itself (a headless run that saves a few screenshots draws only those frames).
    bool drawEveryFrame = true;
    /// A frame that would look the same as the one on the screen is not drawn again: Render first
    /// notes what the frame asks for (RenderDevice::SetNoting) and draws and presents it only when
    /// that differs, so a still screen costs no drawing while anything that moves, fades, turns,
    /// changes its picture or text still redraws every frame. On a software renderer only the
    /// part where the draws differ is drawn again (RenderDevice::Changed). False: every frame is
    /// drawn whole (a benchmark of the drawing itself).
    bool skipUnchangedFrames = true;
    /// The picture on the screen may be gone (the window exposed or resized): the next frame draws.
    void Invalidate() { onScreenValid_ = false; }
    void Render(Scene& scene) override;
    /// Frames drawn by Render, and frames it left alone because nothing on them changed.
    long framesDrawn() const { return framesDrawn_; }
    /// Of the frames drawn, those drawn again only where they changed (software renderers).
    long framesPartlyDrawn() const { return framesPartlyDrawn_; }
    long framesUnchanged() const { return framesUnchanged_; }

    int lastDrawCalls() const { return lastDrawCalls_; }
    int lastDrawablesDrawn() const { return lastDrawn_; }

private:
    struct Layer {
        int id, order;
        std::string name;
        LayerFn draw;
    };
    struct Item {
        int layer, order, seq;
        class Drawable* d;
    };
    void CollectWorld(Scene& scene);

    std::unique_ptr<RenderDevice> device_;
    std::vector<Layer> layers_;
    std::vector<Item> items_;
    int nextLayerId_ = 1;
    Scene* lastScene_ = nullptr;
    int lastDrawCalls_ = 0, lastDrawn_ = 0;
    uint64_t onScreen_ = 0;  // the fingerprint of the frame on the screen
    bool onScreenValid_ = false;
    std::vector<RenderDevice::NotedDraw> shown_;  // its draws
    std::optional<SDL_Rect> damage_;              // the part this frame draws again, when not all
    long framesDrawn_ = 0, framesUnchanged_ = 0, framesPartlyDrawn_ = 0;
};

/// Adds a Renderer to `scene` drawing through `device`; on the null device the scene is marked
/// unseen (Scene::seen).
Renderer* InstallRenderer(Scene& scene, std::unique_ptr<RenderDevice> device);
/// Adds a Renderer to the app's scene: into its window, or off-screen when headless (or when
/// the window has no renderer). Call after App::Init.
Renderer* InstallRenderer(App& app, bool vsync = true);

}  // namespace eng
