// snooze-tool: the designer's and developer's command line.
//   snooze-tool <command> [arguments]     snooze-tool help [<command>]     snooze-tool --version
#include <cstdio>
#include <map>
#include <string>

#include "ToolCommand.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/WholeFile.h"

namespace tool {
namespace {
struct Entry {
    std::string summary;
    SetUp setUp;
};
std::map<std::string, Entry>& Commands() {
    static std::map<std::string, Entry> commands;
    return commands;
}
}  // namespace

ToolCommand::ToolCommand(std::string name, std::string summary, SetUp setUp) {
    Commands()[std::move(name)] = {std::move(summary), std::move(setUp)};
}

}  // namespace tool

int main(int argc, char** argv) {
    CLI::App cli{"snooze-tool: the designer's and developer's command line of Snooze Siege.", "snooze-tool"};
    cli.set_version_flag("--version", cli::VersionText("snooze-tool"));
    cli.require_subcommand(1);
    cli.footer("snooze-tool <command> --help explains a command's arguments.");
    std::map<const CLI::App*, tool::Run> runs;
    for (auto& [name, entry] : tool::Commands()) {
        CLI::App* command = cli.add_subcommand(name, entry.summary);
        runs[command] = entry.setUp(*command);
    }
    std::string topic;
    CLI::App* help = cli.add_subcommand("help", "lists the commands, or explains one: help <command>");
    help->add_option("command", topic, "the command to explain");

    // No command, or a first word that names none: said so, with the list.
    const std::string commandList = cli.get_formatter()->make_help(&cli, "snooze-tool", CLI::AppFormatMode::Normal);
    if (argc < 2) {
        std::fprintf(stderr, "snooze-tool: a command is needed\n\n%s", commandList.c_str());
        return cli::kUsageError;
    }
    if (argv[1][0] != '-' && !tool::Commands().count(argv[1]) && std::string(argv[1]) != "help") {
        std::fprintf(stderr, "snooze-tool: unknown command '%s'\n\n%s", argv[1], commandList.c_str());
        return cli::kUsageError;
    }
    if (auto done = cli::Parse(cli, argc, argv)) return *done;
    eng::IgnoreFileSizeSignal();  // a write past `ulimit -f` is an error to report, not the end
    // A study's data folder that is not there must not quietly become the shipped one.
    if (const std::string problem = eng::DataFolders::AssetsOverrideProblem(); !problem.empty()) {
        std::fprintf(stderr, "snooze-tool: %s\n", problem.c_str());
        return cli::kUsageError;
    }

    if (help->parsed()) {
        if (topic.empty()) {
            std::printf("%s", commandList.c_str());
            return 0;
        }
        if (!tool::Commands().count(topic)) {
            std::fprintf(stderr, "snooze-tool help: unknown command '%s'\n", topic.c_str());
            return cli::kUsageError;
        }
        std::printf("%s", cli.get_subcommand(topic)->help("snooze-tool").c_str());
        return 0;
    }
    for (auto& [command, run] : runs)
        if (command->parsed()) return run();
    return cli::kUsageError;  // require_subcommand(1) leaves no other way
}
