/*
 * Makes a folder named by process id and a running count, and deletes it with the object.
 */
#include "kit/ProfileFolder.h"

#include <unistd.h>

#include "engine/platform/DataFolders.h"

namespace fs = std::filesystem;

namespace testkit {

ProfileFolder::ProfileFolder(const std::string& tag) {
    static int made = 0;
    path_ = fs::temp_directory_path() / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ProfileFolder::~ProfileFolder() {
    // With an error_code, a removal that fails doesn't throw out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void ProfileFolder::UseAsPersistent() const { eng::DataFolders::SetPersistent(path_); }

}  // namespace testkit
