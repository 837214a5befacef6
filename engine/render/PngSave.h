#pragma once
// Saving a picture as PNG with the write checked: the picture is encoded in memory first and
// then written whole (WriteWholeFile), so a full disk or an unwritable path is an error with
// its reason, never a short file reported as saved.
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace eng {

/// "" when `path` holds the whole PNG, else the reason.
std::string SavePng(SDL_Surface* surface, const std::filesystem::path& path);

}  // namespace eng
