/*
 * Ends the process through _Exit, which need not flush anything, so both flushes come first.
 */
#include "engine/platform/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

#include "engine/platform/Log.h"

namespace eng {

void EndProcessNow(int status) {
    Log::Flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace eng
