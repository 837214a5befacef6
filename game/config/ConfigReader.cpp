/*
 * Turns a balance file's name into a Config path and starts its asynchronous read.
 */
#include "game/config/ConfigReader.h"

#include "engine/assets/AssetStore.h"

namespace config_io {

void ReadConfigText(const std::string& fileName, TextDone done) {
    eng::AssetStore::Get().ReadTextAsync("Config/" + fileName, std::move(done));
}

}  // namespace config_io
