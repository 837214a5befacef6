// Path finder speed on 41 x 46 grids: a generated building (rooms off corridors, one sealed
// room) and the shipped normal map. The list-based Maze, the heap-based FastMaze, and a plain
// breadth-first flood over the same walkable cells as the floor of what any search must cost.
//
// Each benchmark runs a whole set of searches per iteration and times every search on its own;
// the counters report the median and mean time per search and the heap allocations per search
// (global operator new is counted below).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/world/FastMaze.h"
#include "game/world/Maze.h"
#include "game/world/TiledGrid.h"

// ---- allocation counter ----
// GCC sees the replaced operators inlined next to free() and warns of a mismatch that is not one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<std::uint64_t> g_allocations{0};
}
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Maze::Cell;
using Maze::Grid;

constexpr int kCols = 41, kRows = 46;
constexpr int kOblique = kCols + 1, kStep = kRows + 1;  // as the map grid passes them

// A grid to search, with the cells connected to `from`, the connected cell nearest each
// corner of the grid, and (where the grid has one) a walkable cell walled off from them.
struct Site {
    Grid grid;
    std::vector<Cell> reachable;
    Cell corners[4]{};  // top-left, top-right, bottom-left, bottom-right
    std::optional<Cell> sealed;
    std::string error;

    void Survey(Cell from) {
        const int rows = grid.Rows(), cols = grid.Cols();
        std::vector<char> seen(static_cast<std::size_t>(rows * cols), 0);
        reachable = {from};
        seen[static_cast<std::size_t>(from.row * cols + from.col)] = 1;
        for (std::size_t i = 0; i < reachable.size(); ++i) {
            const Cell c = reachable[i];
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = c.row + dr, cc = c.col + dc;
                    if (!grid.Inside(r, cc) || grid(r, cc) != 0 || seen[static_cast<std::size_t>(r * cols + cc)])
                        continue;
                    seen[static_cast<std::size_t>(r * cols + cc)] = 1;
                    reachable.push_back({r, cc});
                }
        }
        const Cell far[4] = {{0, 0}, {0, cols - 1}, {rows - 1, 0}, {rows - 1, cols - 1}};
        for (int k = 0; k < 4; ++k) {
            int best = 1 << 30;
            for (const Cell& c : reachable) {
                const int d = std::abs(c.row - far[k].row) + std::abs(c.col - far[k].col);
                if (d < best) best = d, corners[k] = c;
            }
        }
    }
};

// Rooms off a central vertical corridor and two cross corridors, each room with one door
// onto a corridor and a few blocked cells inside (beds, machines). The bottom-right room has
// no door: the goal of the unreachable searches.
Site MakeBuilding() {
    Site site;
    site.grid = Grid(kRows, kCols, 1);
    Grid& grid = site.grid;
    auto carve = [&](int r0, int c0, int r1, int c1) {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) grid(r, c) = 0;
    };
    carve(1, 19, 44, 21);  // vertical corridor
    carve(14, 1, 15, 39);  // cross corridors
    carve(30, 1, 31, 39);
    struct Room {
        int r0, c0, r1, c1, doorR, doorC;
    };
    const Room rooms[] = {
        {1, 1, 12, 8, 13, 5},  {1, 10, 12, 17, 13, 14},  {1, 23, 12, 30, 13, 26},  {1, 32, 12, 39, 13, 35},
        {17, 1, 28, 8, 16, 4}, {17, 10, 28, 17, 22, 18}, {17, 23, 28, 30, 22, 22}, {17, 32, 28, 39, 29, 36},
        {33, 1, 44, 8, 32, 5}, {33, 10, 44, 17, 38, 18}, {33, 23, 44, 30, 32, 27}, {33, 32, 44, 39, -1, -1},
    };
    int n = 0;
    for (const Room& room : rooms) {
        carve(room.r0, room.c0, room.r1, room.c1);
        if (room.doorR >= 0) grid(room.doorR, room.doorC) = 0;
        // furniture: a short wall stub and a blocked cell, different per room
        const int fr = room.r0 + 3 + n % 4, fc = room.c0 + 2 + n % 3;
        grid(fr, fc) = grid(fr, fc + 1) = grid(fr, fc + 2) = 1;
        grid(room.r1 - 2, room.c1 - 1 - n % 2) = 1;
        ++n;
    }
    site.sealed = Cell{40, 36};
    site.Survey({14, 20});
    return site;
}

// The shipped normal map.
Site LoadPlanetxt() {
    Site site;
    std::ifstream in(std::string(SNOOZE_BENCH_ASSETS) + "/MapGrid/Planetxt.tmj");
    const auto tiled = Maze::GridFromTiledMap(nlohmann::json::parse(in, nullptr, false), site.error);
    if (!tiled || tiled->births != 1 || tiled->grid.Rows() != kRows || tiled->grid.Cols() != kCols) {
        if (site.error.empty()) site.error = "MapGrid/Planetxt.tmj is not a 41 x 46 map with one birth tile";
        return site;
    }
    site.grid = tiled->grid;
    site.Survey(tiled->birth);
    return site;
}

const Site& Building() {
    static const Site site = MakeBuilding();
    return site;
}
const Site& Planetxt() {
    static const Site site = LoadPlanetxt();
    return site;
}

struct Pair {
    Cell start, end;
};

enum class Scenario { Random, Corner, Unreachable };

std::vector<Pair> PairsFor(const Site& site, Scenario scenario) {
    std::mt19937 rng(41046);
    std::uniform_int_distribution<std::size_t> pick(0, site.reachable.size() - 1);
    const Cell* k = site.corners;
    const Pair corners[] = {{k[0], k[3]}, {k[3], k[0]}, {k[1], k[2]}, {k[2], k[1]}};
    std::vector<Pair> pairs;
    for (int i = 0; i < 1000; ++i) {
        switch (scenario) {
            case Scenario::Random: {
                Pair p{site.reachable[pick(rng)], site.reachable[pick(rng)]};
                while (p.end == p.start) p.end = site.reachable[pick(rng)];
                pairs.push_back(p);
                break;
            }
            case Scenario::Corner: pairs.push_back(corners[i % 4]); break;
            case Scenario::Unreachable: pairs.push_back({site.reachable[pick(rng)], *site.sealed}); break;
        }
    }
    return pairs;
}

// Each benchmark names its site: the generated building, or the shipped normal map.
const Site* SiteOrSkip(benchmark::State& state, const Site& (*site)()) {
    const Site& s = site();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return nullptr;
    }
    return &s;
}

// A breadth-first flood over the walkable cells in eight directions, stopping at the goal.
class Flood {
public:
    explicit Flood(const Grid& grid)
        : grid_(grid), stamp_(static_cast<std::size_t>(grid.CellCount()), 0),
          queue_(static_cast<std::size_t>(grid.CellCount())) {}
    bool Reach(Cell start, Cell end) {
        ++gen_;
        const int cols = grid_.Cols();
        std::size_t head = 0, tail = 0;
        queue_[tail++] = start.row * cols + start.col;
        stamp_[static_cast<std::size_t>(start.row * cols + start.col)] = gen_;
        const int goal = end.row * cols + end.col;
        while (head < tail) {
            const int cur = queue_[head++];
            const int r = cur / cols, c = cur % cols;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int nr = r + dr, nc = c + dc;
                    if (!grid_.Inside(nr, nc) || grid_(nr, nc) != 0) continue;
                    const int n = nr * cols + nc;
                    if (stamp_[static_cast<std::size_t>(n)] == gen_) continue;
                    if (n == goal) return true;
                    stamp_[static_cast<std::size_t>(n)] = gen_;
                    queue_[tail++] = n;
                }
        }
        return false;
    }

private:
    const Grid& grid_;
    std::vector<std::uint32_t> stamp_;
    std::vector<int> queue_;
    std::uint32_t gen_ = 0;
};

template <class Search>
void RunPairs(benchmark::State& state, const Site& site, Scenario scenario, Search&& search) {
    const std::vector<Pair> pairs = PairsFor(site, scenario);
    std::vector<double> times;
    times.reserve(pairs.size() * 64);
    std::uint64_t allocations = 0, searches = 0, found = 0;
    for (auto _ : state) {
        for (const Pair& p : pairs) {
            const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
            const auto t0 = std::chrono::steady_clock::now();
            const bool ok = search(p);
            const auto t1 = std::chrono::steady_clock::now();
            allocations += g_allocations.load(std::memory_order_relaxed) - before;
            benchmark::DoNotOptimize(ok);
            found += ok ? 1 : 0;
            ++searches;
            times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
    }
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["mean_us"] = sum / static_cast<double>(times.size());
    state.counters["allocs_per_search"] = static_cast<double>(allocations) / static_cast<double>(searches);
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(searches);
}

// The same search with the quick refusal of goals in another area turned off.
void BM_FastFullSearch(benchmark::State& state, const Site& (*where)(), Scenario scenario) {
    const Site* site = SiteOrSkip(state, where);
    if (!site) return;
    Maze::FastMaze fast(site->grid, kOblique, kStep);
    fast.SetAreaCheck(false);
    RunPairs(state, *site, scenario, [&](const Pair& p) { return fast.FindPath(p.start, p.end, true); });
}

void BM_Reference(benchmark::State& state, const Site& (*where)(), Scenario scenario) {
    const Site* site = SiteOrSkip(state, where);
    if (!site) return;
    const Grid& grid = site->grid;
    std::size_t expanded = 0, opened = 0, searches = 0;
    RunPairs(state, *site, scenario, [&](const Pair& p) {
        // As the map grid does it: a fresh finder per request.
        Maze::Maze maze(grid, kOblique, kStep);
        const bool ok = maze.FindPath(std::make_shared<Maze::Point>(p.start.row, p.start.col),
                                      std::make_shared<Maze::Point>(p.end.row, p.end.col), true) != nullptr;
        expanded += maze.CloseList.size();
        opened += maze.CloseList.size() + maze.OpenList.size();
        ++searches;
        return ok;
    });
    // How much of the building a search touches (the same for every finder).
    state.counters["expanded_per_search"] = static_cast<double>(expanded) / static_cast<double>(searches);
    state.counters["opened_per_search"] = static_cast<double>(opened) / static_cast<double>(searches);
}

void BM_Fast(benchmark::State& state, const Site& (*where)(), Scenario scenario) {
    const Site* site = SiteOrSkip(state, where);
    if (!site) return;
    Maze::FastMaze fast(site->grid, kOblique, kStep);
    RunPairs(state, *site, scenario, [&](const Pair& p) { return fast.FindPath(p.start, p.end, true); });
}

void BM_Flood(benchmark::State& state, const Site& (*where)(), Scenario scenario) {
    const Site* site = SiteOrSkip(state, where);
    if (!site) return;
    Flood flood(site->grid);
    RunPairs(state, *site, scenario, [&](const Pair& p) { return flood.Reach(p.start, p.end); });
}

}  // namespace

// The generated building: random pairs, corner to corner, and a goal in the sealed room.
BENCHMARK_CAPTURE(BM_Reference, random, &Building, Scenario::Random)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Fast, random, &Building, Scenario::Random)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Flood, random, &Building, Scenario::Random)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reference, corner, &Building, Scenario::Corner)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Fast, corner, &Building, Scenario::Corner)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Flood, corner, &Building, Scenario::Corner)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reference, unreachable, &Building, Scenario::Unreachable)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Fast, unreachable, &Building, Scenario::Unreachable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FastFullSearch, unreachable, &Building, Scenario::Unreachable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Flood, unreachable, &Building, Scenario::Unreachable)->Unit(benchmark::kMillisecond);
// The shipped normal map (every walkable cell is connected there).
BENCHMARK_CAPTURE(BM_Reference, planetxt_random, &Planetxt, Scenario::Random)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Fast, planetxt_random, &Planetxt, Scenario::Random)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Flood, planetxt_random, &Planetxt, Scenario::Random)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reference, planetxt_corner, &Planetxt, Scenario::Corner)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Fast, planetxt_corner, &Planetxt, Scenario::Corner)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Flood, planetxt_corner, &Planetxt, Scenario::Corner)->Unit(benchmark::kMillisecond);
