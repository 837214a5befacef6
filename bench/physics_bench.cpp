// One physics step at the size of a match: 2,000 static tile sensors (a 50 x 40 map), 200
// dynamic characters moving across it, and 50 circle queries of radius 4 (turret range).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace {

// The map's size in tiles, which also sets the characters' range: they start at x from 1 to 48 and
// y from 1 to 38, and KeepInside turns them back at the same limits. Change the size here and both
// follow.
constexpr int kCols = 50, kRows = 40;

// The world that all the benchmarks here run on. The scene owns the bodies; movers holds plain
// pointers into it and is valid just as long as the scene is.
struct Match {
    eng::Scene scene;
    std::vector<eng::Rigidbody2D*> movers;
    Match() {
        // The clock and the random seed are reset before anything is created. The library may call
        // a benchmark function several times to settle its iteration count, and each call must get
        // the same positions and velocities.
        eng::Log::SetConsole(false);
        eng::Time::Reset();
        eng::Random::Seed(7);
        auto* map = scene.CreateGameObject("MapTile");
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                auto* tile = scene.CreateGameObject("Tile", &map->transform());
                tile->SetLayer(1);
                tile->transform().SetLocalPosition({static_cast<float>(c), static_cast<float>(r)});
                tile->AddComponent<eng::BoxCollider2D>()->SetTrigger(true);
            }
        for (int i = 0; i < 200; ++i) {
            auto* g = scene.CreateGameObject("Role");
            g->SetLayer(2);
            g->transform().SetPosition({eng::Random::Range(1.f, kCols - 2.f), eng::Random::Range(1.f, kRows - 2.f)});
            g->AddComponent<eng::CircleCollider2D>()->SetRadius(0.3f);
            auto* rb = g->AddComponent<eng::Rigidbody2D>();
            rb->SetFixedRotation(true);
            rb->SetVelocity({eng::Random::Range(-3.f, 3.f), eng::Random::Range(-3.f, 3.f)});
            movers.push_back(rb);
        }
        scene.Step(0.02f);  // Starts, first contacts
    }
    // Bounces the characters off the edges by flipping a velocity component. It flips just when
    // the body is past the limit and still heading out: at x = 48.03 with v.x = 2 it becomes -2,
    // and if the next step still finds x above 48, the negative speed is left alone. Without the
    // direction test such a body would flip back and forth at the edge.
    void KeepInside() {
        for (auto* rb : movers) {
            eng::Vec2 p = rb->position(), v = rb->velocity();
            if ((p.x < 1 && v.x < 0) || (p.x > kCols - 2 && v.x > 0)) v.x = -v.x;
            if ((p.y < 1 && v.y < 0) || (p.y > kRows - 2 && v.y > 0)) v.y = -v.y;
            rb->SetVelocity(v);
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Match m;
    auto* world = m.scene.GetSystem<eng::PhysicsWorld>();
    std::array<eng::Collider2D*, 64> hits{};
    long found = 0;
    for (auto _ : state) {
        m.KeepInside();
        world->FixedStep(m.scene, 0.02f);
        for (int q = 0; q < 50; ++q) {
            // Takes movers 0, 4, 8 up to 196, so the 50 queries are spread over the 200 characters
            // and stay inside the vector.
            eng::Vec2 at = m.movers[static_cast<size_t>(q) * 4]->position();
            found += eng::Physics2D::OverlapCircle(at, 4, hits);
        }
    }
    state.counters["bodies"] = static_cast<double>(world->bodyCount());
    state.counters["hits/query"] = static_cast<double>(found) / (50.0 * static_cast<double>(state.iterations()));
    // One is added for the step that Match makes in its constructor.
    state.counters["events/step"] =
        static_cast<double>(world->deliveredEvents()) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same step without queries; the gap to BM_PhysicsStep is what the 50 queries cost.
void BM_PhysicsStepOnly(benchmark::State& state) {
    Match m;
    auto* world = m.scene.GetSystem<eng::PhysicsWorld>();
    for (auto _ : state) {
        m.KeepInside();
        world->FixedStep(m.scene, 0.02f);
    }
}
BENCHMARK(BM_PhysicsStepOnly)->Unit(benchmark::kMicrosecond);

void BM_OverlapCircles50(benchmark::State& state) {
    Match m;
    std::array<eng::Collider2D*, 64> hits{};
    // Nothing steps the scene here, so the queries see the same resting layout in every iteration.
    for (auto _ : state)
        for (int q = 0; q < 50; ++q)
            benchmark::DoNotOptimize(
                eng::Physics2D::OverlapCircle(m.movers[static_cast<size_t>(q) * 4]->position(), 4, hits));
}
BENCHMARK(BM_OverlapCircles50)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// As a turret asks: the same step, the 50 queries on the characters' layer only.
void BM_PhysicsStepRoleQueries(benchmark::State& state) {
    Match m;
    auto* world = m.scene.GetSystem<eng::PhysicsWorld>();
    std::array<eng::Collider2D*, 64> hits{};
    for (auto _ : state) {
        m.KeepInside();
        world->FixedStep(m.scene, 0.02f);
        // The mask 1u << 2 has just bit 2 set, the layer Match gives the characters; the tiles are
        // on layer 1 and are left out.
        for (int q = 0; q < 50; ++q)
            benchmark::DoNotOptimize(
                eng::Physics2D::OverlapCircle(m.movers[static_cast<size_t>(q) * 4]->position(), 4, 1u << 2, hits));
    }
}
BENCHMARK(BM_PhysicsStepRoleQueries)->Unit(benchmark::kMicrosecond);
}  // namespace
