// The input script reader: the input as a script. Events must come out in frame order.
#include <cstdlib>

#include "FuzzKit.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::SetUpOnce();
    fuzzkit::NextInput();
    const eng::InputScript script = eng::InputScript::Parse(fuzzkit::Text(data, size));
    long last = 0;
    for (const eng::ScriptEvent& e : script.events()) {
        if (e.frame < last) std::abort();
        last = e.frame;
    }
    return 0;
}
