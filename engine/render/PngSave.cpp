/*
 * Encodes a surface to PNG through an in-memory SDL stream, then hands the bytes to
 * WriteWholeFile. Nothing is written to the path unless encoding succeeded and gave some bytes.
 */
#include "engine/render/PngSave.h"

#include <SDL.h>

#include "engine/platform/WholeFile.h"
#include "engine/render/ImageCalls.h"

namespace eng {
namespace {
// An SDL stream that appends what is written to a string.
size_t AppendWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    // data1 points at SavePng's local string, so the stream must be closed before that function
    // returns.
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 NoSeek(SDL_RWops*, Sint64, int) { return -1; }
size_t NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int FreeOnClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

std::string SavePng(SDL_Surface* surface, const std::filesystem::path& path) {
    if (!surface) return "no picture";
    const ImageCalls* img = Image();
    if (!img) return "no picture library to encode it";
    std::string bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return SDL_GetError();
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->write = AppendWrite;
    rw->read = NoRead;
    rw->seek = NoSeek;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->close = FreeOnClose;
    // The 1 makes the encoder close the stream, which runs FreeOnClose, so rw must not be freed or
    // used again here.
    if (img->IMG_SavePNG_RW(surface, rw, 1) != 0 || bytes.empty())
        return std::string("cannot encode: ") + IMG_GetError();
    return WriteWholeFile(path, bytes);
}

}  // namespace eng
