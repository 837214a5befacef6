// snooze-tool contact-sheet: every picture of one asset folder laid out in a grid with its
// name and size under it, drawn headless into a PNG, so the art can be looked over at a glance.
//   snooze-tool contact-sheet <folder> <out.png> [--page N] [--per-page K] [--cols C] [--cell PX]
// The pictures are decoded exactly as the game decodes them (.svg first, then .png). Each one
// sits on a checkerboard so transparency shows, enlarged by whole pixels to fill its cell (its own
// size is printed under it); a picture the decoder leaves empty (no visible
// pixel) gets a red frame, a flat one (a single colour) an orange frame, and both are listed on
// standard output. --page 0 puts everything on one tall sheet.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/PngSave.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"

namespace tool {
namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string name;  // file name without its ending
    std::string file;  // the file the store picks (.svg before .png)
    std::shared_ptr<eng::Texture> tex;
    int visible = 0;  // pixels with alpha > 8
    int colours = 0;  // distinct colours among them (counted up to 64)
};

// Natural order: "Door2" before "Door10".
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t i2 = i, j2 = j;
            while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
            while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
            long na = std::strtol(a.substr(i, i2 - i).c_str(), nullptr, 10);
            long nb = std::strtol(b.substr(j, j2 - j).c_str(), nullptr, 10);
            if (na != nb) return na < nb;
            i = i2;
            j = j2;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

void Measure(Entry& e) {
    SDL_Surface* s = e.tex ? e.tex->surface() : nullptr;
    if (!s) return;
    std::set<Uint32> seen;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            if (a <= 8) continue;
            ++e.visible;
            if (seen.size() < 64) seen.insert((Uint32(r >> 3) << 16) | (Uint32(g >> 3) << 8) | Uint32(b >> 3));
        }
    }
    SDL_UnlockSurface(s);
    e.colours = static_cast<int>(seen.size());
}

struct SheetOptions {
    std::string folder, out;
    int page = 1, perPage = 64, cols = 8, cell = 128;
};

// Bounds that keep the largest page's sheet within a few hundred megabytes.
constexpr int kMaxPages = 100000, kMaxPerPage = 256, kMaxCols = 16, kMaxCell = 512;

int RunContactSheet(const SheetOptions& o) {
    const std::string folder = o.folder;
    const fs::path out = o.out;
    const int page = o.page, perPage = o.perPage, cols = o.cols, cell = o.cell;

    eng::RegisterEngineComponents();
    auto& store = eng::AssetStore::Get();
    auto dir = eng::AssetStore::ConfinedPath(store.Root(), folder);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) {
        std::fprintf(stderr, "contact-sheet: no asset folder '%s' under %s\n", folder.c_str(),
                     store.Root().string().c_str());
        return 1;
    }

    // Every picture name once, as the store resolves it (.svg wins over .png).
    std::map<std::string, std::string> files;
    for (auto& f : fs::directory_iterator(*dir, ec)) {
        if (!f.is_regular_file()) continue;
        std::string ext = f.path().extension().string();
        if (ext != ".svg" && ext != ".png") continue;
        std::string stem = f.path().stem().string();
        auto it = files.find(stem);
        if (it == files.end() || ext == ".svg") files[stem] = f.path().filename().string();
    }
    std::vector<Entry> all;
    for (auto& [stem, file] : files) all.push_back({stem, file, nullptr, 0, 0});
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return NaturalLess(a.name, b.name); });
    if (all.empty()) {
        std::fprintf(stderr, "contact-sheet: no pictures in %s\n", dir->string().c_str());
        return 1;
    }

    const int pages = page == 0 ? 1 : (static_cast<int>(all.size()) + perPage - 1) / perPage;
    if (page > pages) {
        std::fprintf(stderr, "contact-sheet: %s has %zu pictures, %d page(s) of %d\n", folder.c_str(), all.size(),
                     pages, perPage);
        return cli::kUsageError;
    }
    size_t first = page == 0 ? 0 : static_cast<size_t>(page - 1) * perPage;
    size_t last = page == 0 ? all.size() : std::min(all.size(), first + perPage);

    // Load the page's pictures through the store and look at their pixels.
    int broken = 0;
    for (size_t i = first; i < last; ++i) {
        Entry& e = all[i];
        e.tex = eng::LoadTexture(folder + "/" + e.name);
        Measure(e);
        const char* verdict = !e.tex ? "does not load" : e.visible == 0 ? "empty" : e.colours <= 1 ? "flat" : nullptr;
        if (!e.tex || e.visible == 0) ++broken;
        if (verdict) std::printf("%s/%s (%s): %s\n", folder.c_str(), e.name.c_str(), e.file.c_str(), verdict);
    }

    const int labelH = 34, pad = 8, headerH = 44;
    const int cellW = cell + 2 * pad, cellH = cell + 2 * pad + labelH;
    const int count = static_cast<int>(last - first);
    const int shownCols = std::min(cols, count);
    const int rows = (count + cols - 1) / cols;
    const int width = std::max(shownCols * cellW, 480), height = headerH + rows * cellH;

    auto device = eng::RenderDevice::CreateOffscreen(width, height);
    if (device->kind() != eng::RenderDevice::Kind::Offscreen) return 1;
    device->Clear({0.16f, 0.16f, 0.19f, 1});
    auto& text = eng::TextCache::Get();
    char header[256];
    if (page == 0) std::snprintf(header, sizeof header, "%s: %zu pictures", folder.c_str(), all.size());
    else
        std::snprintf(header, sizeof header, "%s: page %d of %d, pictures %zu-%zu of %zu", folder.c_str(), page, pages,
                      first + 1, last, all.size());
    text.Draw(*device, header, 22, {10, headerH / 2.f}, {1, 1, 1, 1}, {0, 0.5f});

    for (int k = 0; k < count; ++k) {
        const Entry& e = all[first + k];
        float cx = static_cast<float>((k % cols) * cellW), cy = static_cast<float>(headerH + (k / cols) * cellH);
        // Checkerboard under the picture.
        const int sq = 16;
        for (int y = 0; y < cell; y += sq)
            for (int x = 0; x < cell; x += sq) {
                float shade = ((x / sq + y / sq) % 2) ? 0.42f : 0.32f;
                device->FillRect({cx + pad + x, cy + pad + y, static_cast<float>(std::min(sq, cell - x)),
                                  static_cast<float>(std::min(sq, cell - y))},
                                 {shade, shade, shade, 1});
            }
        if (e.tex) {
            // Small pictures are enlarged by whole pixels to fill the cell, large ones shrink to fit.
            float scale =
                std::min(static_cast<float>(cell) / e.tex->width(), static_cast<float>(cell) / e.tex->height());
            if (scale > 1) scale = std::floor(scale);
            float w = e.tex->width() * scale, h = e.tex->height() * scale;
            device->DrawTexture(*e.tex, nullptr, {cx + pad + (cell - w) / 2, cy + pad + (cell - h) / 2, w, h});
        }
        eng::Color frame = !e.tex || e.visible == 0 ? eng::Color{1, 0.15f, 0.15f, 1}
                           : e.colours <= 1         ? eng::Color{1, 0.6f, 0.1f, 1}
                                                    : eng::Color{0.5f, 0.5f, 0.55f, 1};
        device->DrawRect({cx + pad - 1, cy + pad - 1, cell + 2.f, cell + 2.f}, frame);
        if (frame.g < 0.5f) device->DrawRect({cx + pad - 3, cy + pad - 3, cell + 6.f, cell + 6.f}, frame);
        text.Draw(*device, e.name, 14, {cx + cellW / 2.f, cy + pad + cell + 12}, {1, 1, 1, 1}, {0.5f, 0.5f});
        std::string size = e.tex ? std::to_string(e.tex->width()) + "x" + std::to_string(e.tex->height()) : "missing";
        text.Draw(*device, size, 11, {cx + cellW / 2.f, cy + pad + cell + 27}, {0.7f, 0.7f, 0.75f, 1}, {0.5f, 0.5f});
    }

    SDL_Surface* pixels = device->offscreenSurface();
    if (!out.parent_path().empty()) fs::create_directories(out.parent_path(), ec);
    if (const std::string why = eng::SavePng(pixels, out); !why.empty()) {
        std::fprintf(stderr, "contact-sheet: cannot write %s: %s\n", out.string().c_str(), why.c_str());
        return 1;
    }
    std::printf("contact-sheet: %s, %d picture(s) on %dx%d px, page %d of %d, %d empty or unloadable -> %s\n",
                folder.c_str(), count, width, height, page, pages, broken, out.string().c_str());
    text.Clear();
    return broken ? 3 : 0;
}

Run SetUpContactSheet(CLI::App& cmd) {
    auto o = std::make_shared<SheetOptions>();
    cmd.add_option("folder", o->folder, "an asset folder (Img, RoleBg, Texture2DS ...)")->required();
    cmd.add_option("out", o->out, "the PNG file to write")->required();
    cmd.add_option("--page", o->page, "the page to draw (default 1; 0: everything on one tall sheet)")
        ->check(cli::Within(0, kMaxPages));
    cmd.add_option("--per-page", o->perPage, "pictures per page (default 64)")->check(cli::Within(1, kMaxPerPage));
    cmd.add_option("--cols", o->cols, "pictures per row (default 8)")->check(cli::Within(1, kMaxCols));
    cmd.add_option("--cell", o->cell, "a picture's cell in pixels (default 128)")->check(cli::Within(32, kMaxCell));
    cmd.footer(
        "Lists pictures that are empty (red frame) or a single colour (orange frame); exit 3 when one is empty.");
    return [o] { return RunContactSheet(*o); };
}

ToolCommand reg{"contact-sheet",
                "every picture of an asset folder in a named grid (PNG, headless); exit 3 when one is empty",
                &SetUpContactSheet};

}  // namespace
}  // namespace tool
