// snooze-tool demo: a small scene that exercises the renderer, physics and sound — a baked tile
// floor, sorted sprites, a hero (a physics body driven by velocity) walking a loop with the camera
// following it inside the room's polygon collider, a spark burst with a sound and a shake every
// two seconds, a health bar and a Chinese label.
//   snooze-tool demo [--headless] [--frames N] [--screenshot out.png]    (--help explains them)
#include <cmath>
#include <cstdio>
#include <string>

#include "ToolCommand.h"
#include "engine/Engine.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/app/App.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticLayer.h"
#include "engine/render/TextCache.h"
#include "engine/time/Time.h"

namespace tool {
namespace {

// Our own little pictures, written here so the demo needs nothing but the shipped font.
const char* kFloorA = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<rect width="64" height="64" fill="#3b4a5c"/><rect x="2" y="2" width="60" height="60" fill="#44566b"/></svg>)";
const char* kFloorB = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<rect width="64" height="64" fill="#3b4a5c"/><rect x="2" y="2" width="60" height="60" fill="#4d6279"/></svg>)";
const char* kHero = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<circle cx="32" cy="32" r="28" fill="#f2c14e" stroke="#5a3d0a" stroke-width="4"/>
<circle cx="22" cy="26" r="5" fill="#222"/><circle cx="42" cy="26" r="5" fill="#222"/>
<path d="M20 42 Q32 52 44 42" stroke="#222" stroke-width="4" fill="none"/></svg>)";
const char* kBed = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="96">
<rect x="4" y="4" width="56" height="88" rx="8" fill="#8b5a2b"/><rect x="10" y="10" width="44" height="20" rx="6" fill="#f4f4f4"/>
<rect x="10" y="34" width="44" height="52" rx="4" fill="#5b7fd1"/></svg>)";
const char* kSpark = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">
<circle cx="8" cy="8" r="7" fill="#ffe680"/></svg>)";

// Walks its body around an ellipse: the velocity follows the curve, with a pull back onto it.
struct Walker : eng::Component {
    eng::Vec2 centre{0, 0}, radius{9, 14};
    float speed = 0.35f, t = 0;
    eng::Rigidbody2D* body = nullptr;
    eng::Vec2 At(float a) const { return {centre.x + radius.x * std::cos(a), centre.y + radius.y * std::sin(a)}; }
    void Update() override {
        t += eng::Time::DeltaTime() * speed;
        if (!body) return;
        eng::Vec2 p = At(t), here = body->position();
        body->SetVelocity({-radius.x * std::sin(t) * speed + 4 * (p.x - here.x),
                           radius.y * std::cos(t) * speed + 4 * (p.y - here.y)});
    }
};

// A spark burst, a sound and a camera shake every two seconds.
struct Pulse : eng::Component {
    eng::ParticleSystem* sparks = nullptr;
    eng::FollowCamera* follow = nullptr;
    eng::AudioSource* sound = nullptr;
    float timer = 0.5f;
    int fired = 0, sounded = 0;
    void Update() override {
        timer -= eng::Time::DeltaTime();
        if (timer > 0) return;
        timer = 2;
        ++fired;
        if (sparks) sparks->Play();
        if (follow) follow->GenerateImpulse();
        if (sound && sound->clip()) {
            sound->Play();
            if (sound->isPlaying()) ++sounded;
        }
    }
};

struct DemoOptions {
    bool headless = false;
    int frames = -1;  // < 0: until the window closes
    std::string shot;
};

constexpr int kHeadlessFrames = 120;
constexpr int kMaxFrames = 1'000'000;  // over four hours at 60 frames a second

int RunDemo(DemoOptions o) {
    eng::AppConfig config;
    config.headless = o.headless;
    if (config.headless && o.frames < 0) o.frames = kHeadlessFrames;
    const int frames = o.frames;
    const std::string& shot = o.shot;
    eng::RegisterEngineComponents();
    eng::App app(config);
    if (!app.Init()) {
        std::fprintf(stderr, "demo: no window, running headless\n");
        o.headless = true;
        return RunDemo(o);
    }
    eng::Renderer* renderer = eng::InstallRenderer(app);
    eng::Scene& scene = app.scene();

    // Floor: 30 x 40 tiles, baked once.
    auto floorA = eng::Sprite::FromMemory(kFloorA, true), floorB = eng::Sprite::FromMemory(kFloorB, true);
    auto* floor = scene.CreateGameObject("Floor");
    auto* baked = floor->AddComponent<eng::StaticLayer>();
    baked->sortingOrder = -100;
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 30; ++c) {
            auto* tile = scene.CreateGameObject("tile", &floor->transform());
            tile->transform().SetPosition({c - 14.5f, r - 19.5f});
            tile->AddComponent<eng::SpriteRenderer>()->sprite = (r + c) % 2 ? floorA : floorB;
        }

    // Beds: sorted above the floor; one tinted, one mirrored.
    auto bed = eng::Sprite::FromMemory(kBed, true);
    const eng::Vec2 beds[] = {{-8, 10}, {8, 10}, {-8, -12}, {8, -12}, {0, 0}};
    for (size_t i = 0; i < std::size(beds); ++i) {
        auto* b = scene.CreateGameObject("Bed");
        b->transform().SetPosition(beds[i]);
        b->transform().SetLocalScale({1.5f, 1.5f});
        auto* sr = b->AddComponent<eng::SpriteRenderer>();
        sr->sprite = bed;
        sr->sortingOrder = 0;
        if (i == 1) sr->color = {1, 0.6f, 0.6f, 1};
        if (i == 2) sr->flipY = true;
    }

    auto* hero = scene.CreateGameObject("Hero");
    hero->transform().SetLocalScale({1.2f, 1.2f});
    hero->AddComponent<eng::SpriteRenderer>()->sprite = eng::Sprite::FromMemory(kHero, true);
    hero->GetComponent<eng::SpriteRenderer>()->sortingOrder = 10;
    hero->transform().SetPosition({9, 0});
    auto* heroBody = hero->AddComponent<eng::Rigidbody2D>();
    heroBody->SetFixedRotation(true);
    hero->AddComponent<eng::CircleCollider2D>()->SetRadius(0.45f);
    hero->AddComponent<Walker>()->body = heroBody;
    auto* sparks = scene.CreateGameObject("Sparks", &hero->transform())->AddComponent<eng::ParticleSystem>();
    sparks->sprite = eng::Sprite::FromMemory(kSpark, true);
    sparks->count = 24;
    sparks->speedMin = 2;
    sparks->speedMax = 5;
    sparks->gravity = {0, -6};
    sparks->sortingOrder = 20;

    auto* camObj = scene.CreateGameObject("Main Camera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->orthographicSize = 9;
    cam->backgroundColor = {0.05f, 0.05f, 0.09f, 1};
    auto* follow = camObj->AddComponent<eng::FollowCamera>();
    follow->SetTarget(hero);
    follow->damping = 0.25f;
    // An eight-sided room a little smaller than the floor, a trigger collider the hero walks
    // inside: the camera is confined to its outline and never shows the void.
    auto* room = scene.CreateGameObject("Room")->AddComponent<eng::PolygonCollider2D>();
    room->SetPoints({{-11, -20}, {11, -20}, {15, -14}, {15, 14}, {11, 20}, {-11, 20}, {-15, 14}, {-15, -14}});
    room->SetTrigger(true);
    follow->SetBoundsPolygon(room->WorldPoints());
    auto* pulseObj = scene.CreateGameObject("Pulse");
    auto* pulse = pulseObj->AddComponent<Pulse>();
    pulse->sparks = sparks;
    pulse->follow = follow;
    // The build chime of the game (a generated clip in Music/).
    pulse->sound = pulseObj->AddComponent<eng::AudioSource>();
    pulse->sound->SetClip("Music/CreateBuild");
    pulse->sound->SetVolume(0.6f);

    // Screen-space layer: a health bar over the hero and the greeting.
    renderer->AddLayer("demo-ui", 100, [hero, cam](eng::RenderDevice& d, eng::Scene&) {
        eng::Vec2 p = cam->WorldToScreenPoint(hero->transform().position() + eng::Vec2{0, 1.1f});
        float hp = 0.5f + 0.5f * std::sin(static_cast<float>(eng::Time::TimeSinceStart()));
        d.FillRect({p.x - 40, p.y - 6, 80, 12}, {0.1f, 0.1f, 0.1f, 0.85f});
        d.FillRect({p.x - 38, p.y - 4, 76 * hp, 8}, {0.2f, 0.85f, 0.3f, 1});
        d.FillRect({0, 0, 720, 120}, {0, 0, 0, 0.45f});
        eng::TextCache::Get().Draw(d, "你好，夜晚", 56, {360, 60}, {1, 0.95f, 0.8f, 1});
        eng::TextCache::Get().Draw(d, "Snooze Siege render demo", 24, {710, 1270}, {0.7f, 0.7f, 0.8f, 1}, {1, 1});
    });

    int n = 0;
    while (app.RunFrame()) {
        if (frames >= 0 && ++n >= frames) break;
    }
    if (!shot.empty() && !renderer->SaveScreenshot(shot)) return 1;
    std::printf("demo: %d frames, %d draw calls in the last, %d pulses, %d sounds on the %s audio backend\n", n,
                renderer->lastDrawCalls(), pulse->fired, pulse->sounded, eng::Audio::Backend().name());
    return 0;
}

Run SetUpDemo(CLI::App& cmd) {
    auto o = std::make_shared<DemoOptions>();
    cmd.add_flag("--headless", o->headless, "run without a window");
    cmd.add_option("--frames", o->frames, "stop after this many frames (default: until closed; headless 120)")
        ->check(cli::Within(1, kMaxFrames));
    cmd.add_option("--screenshot", o->shot, "save the last frame as a PNG into this file");
    return [o] { return RunDemo(*o); };
}

ToolCommand reg{"demo", "a small scene of sprites, a physics body with a following camera, a sound and a Chinese label",
                &SetUpDemo};

}  // namespace
}  // namespace tool
