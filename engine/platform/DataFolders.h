#pragma once
// The two folders the game reads and writes.
//   Shipped:    the read-only data folder (the assets/ tree). Looked up in this order: an
//               override, $SNOOZE_ASSETS_DIR, <exe>/assets, <exe>/../share/snooze-siege/assets.
//   Persistent: where saves and the log live: an override, else $XDG_DATA_HOME/snooze-siege,
//               else ~/.local/share/snooze-siege. Created on first use.
#include <filesystem>
#include <string>

namespace eng {

class DataFolders {
public:
    static std::filesystem::path Shipped();
    /// Why $SNOOZE_ASSETS_DIR cannot be the shipped data folder (it names no folder, or one
    /// that cannot be read); "" when it is unset or usable. A program checks this at start and
    /// stops rather than play the studied tables' place with the shipped ones.
    static std::string AssetsOverrideProblem();
    static std::filesystem::path Persistent();
    /// Redirect (tests, tools). An empty path restores the normal lookup.
    static void SetShipped(std::filesystem::path p);
    static void SetPersistent(std::filesystem::path p);
};

}  // namespace eng
