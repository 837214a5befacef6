// snooze-tool: the designer's and developer's command line.
#include <cstdio>
#include <map>

#include "ToolCommand.h"
#include "engine/platform/Log.h"

namespace tool {
namespace {
struct Entry {
    std::string usage, summary;
    std::function<int(const Args&)> run;
};
// The map is a local static, built on the first call, because ToolCommand objects in other source
// files register before main in no fixed order. A plain namespace-scope map might not be
// constructed yet when the first of them runs.
std::map<std::string, Entry>& Commands() {
    static std::map<std::string, Entry> commands;
    return commands;
}
void PrintUsage() {
    std::fprintf(stderr, "usage: snooze-tool <command> [arguments]\n\ncommands:\n");
    for (auto& [name, e] : Commands())
        std::fprintf(stderr, "  %s %s\n      %s\n", name.c_str(), e.usage.c_str(), e.summary.c_str());
}
}  // namespace

ToolCommand::ToolCommand(std::string name, std::string usage, std::string summary, std::function<int(const Args&)> run) {
    // Assigning through operator[] means a second registration under the same name replaces the
    // first.
    Commands()[std::move(name)] = {std::move(usage), std::move(summary), std::move(run)};
}

}  // namespace tool

int main(int argc, char** argv) {
    if (argc < 2) {
        tool::PrintUsage();
        return 2;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        tool::PrintUsage();
        return 0;
    }
    auto it = tool::Commands().find(name);
    if (it == tool::Commands().end()) {
        std::fprintf(stderr, "snooze-tool: unknown command '%s'\n\n", name.c_str());
        tool::PrintUsage();
        return 2;
    }
    // Only the words after the command's name are passed on: "snooze-tool check-data Config" gives
    // {"Config"}, and a bare "snooze-tool check-data" gives an empty list.
    tool::Args args(argv + 2, argv + argc);
    return it->second.run(args);
}
