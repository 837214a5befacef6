// snooze-tool sim-report: merges the JSON lines of one or more `snooze-tool sim` runs (the shards
// of a study) into one summary, and draws the study's plots as PNG with gnuplot:
//   waves.png    how many matches reached each wave, by mode and strategy
//   economy.png  coins earned over game time (mean of the matches still running), by mode and strategy
//   losses.png   causes of loss, by mode and strategy
//   snooze-tool sim-report results*.jsonl [--plots DIR] [--no-plots]
// A match is named by (mode, strategy, seed); one read twice counts once. Lines that are not
// records are skipped with a note. The plot data and gnuplot script stay in DIR beside the PNGs.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "SimResults.h"
#include "ToolCommand.h"
#include "engine/platform/WholeFile.h"
#include "game/sandbox/AutopilotStrategies.h"

namespace tool {
namespace {

struct ReportOptions {
    std::vector<std::string> files;
    std::string plots = "sim-plots";
    bool noPlots = false;
};

std::string GroupName(const std::pair<std::string, std::string>& key) { return key.second + " (" + key.first + ")"; }

// A gnuplot string literal. The records' names are checked before they get here (RecordFault);
// this keeps a quote, a backslash or a line break from ending the string all the same.
std::string Quoted(const std::string& s) {
    std::string q = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        if (c < 0x20 || c == 0x7f) q += '?';
        else q += static_cast<char>(c);
    }
    return q + "\"";
}

// One of the plot folder's files written whole; false (and a line with the reason) when it was not.
bool Write(const std::filesystem::path& file, const std::string& text) {
    if (const std::string why = eng::WriteWholeFile(file, text); !why.empty()) {
        std::fprintf(stderr, "sim-report: cannot write %s: %s\n", file.c_str(), why.c_str());
        return false;
    }
    return true;
}

bool WritePlots(const std::vector<sim::Record>& records, const sim::Summary& summary,
                const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "sim-report: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    std::vector<std::pair<std::string, std::string>> groups;
    for (const auto& [key, g] : summary) groups.push_back(key);
    const size_t n = groups.size();

    // Waves reached: one row per wave, one column per group.
    int maxWave = 0;
    for (const auto& [key, g] : summary)
        if (!g.waves.empty()) maxWave = std::max(maxWave, g.waves.back());
    {
        // Waves are checked to lie in 0..kMaxWave (RecordFault), so the rows are bounded.
        std::vector<std::vector<int>> reached(n, std::vector<int>(static_cast<size_t>(maxWave) + 1));
        for (size_t c = 0; c < n; ++c)
            for (int w : summary.at(groups[c]).waves)
                if (w >= 0 && w <= maxWave) ++reached[c][static_cast<size_t>(w)];
        std::ostringstream out;
        for (int w = 0; w <= maxWave; ++w) {
            out << w;
            for (size_t c = 0; c < n; ++c) out << ' ' << reached[c][static_cast<size_t>(w)];
            out << '\n';
        }
        if (!Write(dir / "waves.dat", out.str())) return false;
    }
    // Economy: mean coins earned at each sample time over the matches that reached it.
    std::map<double, std::vector<std::pair<double, int>>> economy;  // t -> per group (sum, count)
    std::map<std::pair<std::string, std::string>, size_t> column;
    for (size_t i = 0; i < n; ++i) column[groups[i]] = i;
    for (const sim::Record& r : sim::Merge(records)) {
        auto it = r.find("economy");
        if (it == r.end() || !it->is_array()) continue;
        const size_t c = column[{r["mode"].get<std::string>(), r["strategy"].get<std::string>()}];
        for (const auto& sample : *it) {
            if (!sample.is_array() || sample.size() < 2 || !sample[0].is_number() || !sample[1].is_number()) continue;
            auto& row = economy[sample[0].get<double>()];
            row.resize(n);
            row[c].first += sample[1].get<double>();
            row[c].second += 1;
        }
    }
    {
        std::ostringstream out;
        for (auto& [t, row] : economy) {
            out << t;
            for (size_t c = 0; c < n; ++c) {
                if (c < row.size() && row[c].second > 0) out << ' ' << row[c].first / row[c].second;
                else out << " ?";
            }
            out << '\n';
        }
        if (!Write(dir / "economy.dat", out.str())) return false;
    }
    // Losses: one row per group, one column per cause.
    std::set<std::string> causes;
    for (const auto& [key, g] : summary)
        for (const auto& [cause, count] : g.lossCauses) causes.insert(cause);
    {
        std::ostringstream out;
        out << "group";
        for (const std::string& c : causes) out << ' ' << c;
        out << '\n';
        for (const auto& key : groups) {
            out << Quoted(GroupName(key));
            const auto& lc = summary.at(key).lossCauses;
            for (const std::string& c : causes) out << ' ' << (lc.count(c) ? lc.at(c) : 0);
            out << '\n';
        }
        if (!Write(dir / "losses.dat", out.str())) return false;
    }
    // One line per group from the data file's columns 2, 3, ... (a blank plot when there is none).
    auto OneLinePerGroup = [&](const char* data) {
        std::string plot;
        for (size_t i = 0; i < n; ++i)
            plot += fmt::format("{}'{}' using 1:{} title {} lw 2", i ? ", " : "", data, i + 2,
                                Quoted(GroupName(groups[i])));
        return plot + (n ? "\n" : "NaN notitle\n");
    };
    std::string script =
        "set terminal pngcairo size 1000,600 font 'sans,11'\nset datafile missing '?'\n"
        "set termoption noenhanced\nset key outside right top\nset grid\nset yrange [0:*]\n";
    script +=
        "set output 'waves.png'\nset title 'Wave reached, by strategy'\nset xlabel 'wave'\n"
        "set ylabel 'matches'\nset style data linespoints\nplot ";
    script += OneLinePerGroup("waves.dat");
    script +=
        "set output 'economy.png'\nset title 'Coins earned over the match (mean of the matches still running)'\n"
        "set xlabel 'game seconds'\nset ylabel 'coins earned'\nplot ";
    script += OneLinePerGroup("economy.dat");
    script +=
        "set output 'losses.png'\nset title 'Causes of loss'\nset style data histograms\n"
        "set style histogram clustered gap 1\nset style fill solid 0.8 border -1\nset xtics rotate by -20\n"
        "set xlabel ''\nset ylabel 'matches lost'\nset key autotitle columnhead\nplot ";
    for (size_t i = 0; i < causes.size(); ++i)
        script += fmt::format("{}'losses.dat' using {}:xtic(1)", i ? ", " : "", i + 2);
    script += causes.empty() ? "NaN notitle\n" : "\n";
    {
        std::ostringstream out;
        out << script;
        if (!Write(dir / "plots.gp", out.str())) return false;
    }
    // gnuplot runs in the plot folder, so every path in the script is a bare file name.
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        execlp("gnuplot", "gnuplot", "plots.gp", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr,
                     "sim-report: gnuplot did not draw the plots (%s); the data and script are in %s "
                     "(scripts/setup-debian.sh installs gnuplot)\n",
                     WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "not installed" : "it failed", dir.c_str());
        return false;
    }
    std::printf("plots: %s/waves.png, economy.png, losses.png\n", dir.c_str());
    return true;
}

int RunReport(const ReportOptions& o) {
    std::vector<sim::Record> records;
    for (const std::string& f : o.files) {
        std::error_code ec;
        if (std::filesystem::is_directory(f, ec)) {
            std::fprintf(stderr, "sim-report: %s is a folder, not a file of `sim` records\n", f.c_str());
            return cli::kUsageError;
        }
        std::ifstream in(f);
        if (!in) {
            std::fprintf(stderr, "sim-report: cannot read %s\n", f.c_str());
            return 1;
        }
        int bad = 0;
        std::vector<std::string> refused;
        sim::ReadCheckedRecords(in, records, bad, refused,
                                [](const std::string& name) { return MatchSandbox::StrategyByName(name).has_value(); });
        if (in.bad()) {
            std::fprintf(stderr, "sim-report: cannot read %s: %s\n", f.c_str(), std::strerror(errno));
            return 1;
        }
        if (bad)
            std::fprintf(stderr, "sim-report: %s: %d line(s) that are not match records skipped\n", f.c_str(), bad);
        constexpr size_t kShown = 5;
        for (size_t i = 0; i < refused.size() && i < kShown; ++i)
            std::fprintf(stderr, "sim-report: %s: %s; record refused\n", f.c_str(), refused[i].c_str());
        if (refused.size() > kShown)
            std::fprintf(stderr, "sim-report: %s: %zu more record(s) refused\n", f.c_str(), refused.size() - kShown);
    }
    const size_t read = records.size();
    records = sim::Merge(std::move(records));
    if (records.size() < read)
        std::fprintf(stderr, "sim-report: %zu match(es) read twice counted once\n", read - records.size());
    const sim::Summary summary = sim::Summarize(records);
    std::printf("%s", sim::SummaryTable(summary).c_str());
    if (o.noPlots) return 0;
    return WritePlots(records, summary, o.plots) ? 0 : 1;
}

Run SetUpReport(CLI::App& cmd) {
    auto o = std::make_shared<ReportOptions>();
    cmd.add_option("files", o->files, "the JSON-lines files of `snooze-tool sim` (the shards of a study)")->required();
    cmd.add_option("--plots", o->plots, "folder for the PNG plots (default: sim-plots)");
    cmd.add_flag("--no-plots", o->noPlots, "only the summary");
    return [o] { return RunReport(*o); };
}

ToolCommand reg{"sim-report", "merges `sim` results (shards) into one summary and draws the study's plots (PNG)",
                &SetUpReport};

}  // namespace
}  // namespace tool
