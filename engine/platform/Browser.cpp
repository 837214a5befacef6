/*
 * Checks an address, then hands it to the first taker: a test opener if one is set, otherwise SDL,
 * provided there is a window. Refused addresses reach neither.
 */
#include "engine/platform/Browser.h"

#include <SDL.h>

#include <cctype>

#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"

namespace eng {

namespace {
std::function<void(const std::string&)>& TestOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    // Only s is lowered, so prefix must be given in lower case. The cast matters because tolower
    // is undefined for negative char values.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool Browser::IsWebAddress(std::string_view url) {
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    return url.size() > rest && url[rest] != '/';
}

bool Browser::OpenUrl(std::string_view url) {
    // SDL needs a null-terminated string, which a string_view doesn't guarantee.
    const std::string address(url);
    if (!IsWebAddress(url)) {
        Log::Warning("Browser: refused to open '{}' (only http:// and https:// addresses open)", address);
        return false;
    }
    // Comes before the window check so that headless tests still receive the address.
    if (TestOpener()) {
        TestOpener()(address);
        return true;
    }
    if (!Screen::HasWindow()) {
        Log::Info("Browser: no window, not opening {}", address);
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("Browser: could not open {}: {}", address, SDL_GetError());
        return false;
    }
    Log::Info("Browser: opened {}", address);
    return true;
}

void Browser::SetOpenerForTests(std::function<void(const std::string&)> opener) { TestOpener() = std::move(opener); }

}  // namespace eng
