// snooze-tool sim: a balance study. Plays seeded headless matches S .. S+N-1 with an autopilot
// strategy in worker processes (each `snooze-tool sim-match` with its own temporary data folder)
// and writes one JSON line per match, then a summary table.
//   snooze-tool sim --matches N --mode normal|endless --seed S --strategy NAME [--jobs J]
//                   [--shard K/M] [--out results.jsonl] [--timeout SECONDS]
// --jobs defaults to the CPUs the process may use: its affinity mask, lowered to its control
// group's CPU quota (a container's CPU limit), so a pod limited to 2 CPUs starts 2 workers.
//   snooze-tool sim --replay SEED --mode M --strategy NAME [--headless]
// --shard K/M runs only the seeds whose offset from S is K-1 modulo M (K from 1 to M), so a large
// study splits over machines; `snooze-tool sim-report` merges the shards' files. A match that
// crashes or hangs (killed after --timeout seconds of wall clock) is that match's result
// ("crashed" / "timeout"); the run goes on. A progress bar is drawn on stderr when it is a
// terminal. The records go to --out, else to stdout; the summary to stdout after --out, else
// to stderr. --replay plays one match again in this process, windowed when there is a display.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "SimMatch.h"
#include "SimResults.h"
#include "SimRunner.h"
#include "ToolCommand.h"
#include "UsableCpus.h"

namespace tool {
namespace {

struct SimOptions {
    int matches = 100;
    std::string mode = "normal";
    uint64_t seed = 1;
    std::string strategy = "planner";
    int jobs = 0;  // 0: the CPUs this process may use
    std::string shard;
    std::string out;
    double timeout = 120;
    double maxSeconds = 3600;
    std::optional<uint64_t> replay;
    bool headless = false;
};

std::string SelfPath() {
    std::vector<char> buf(4096);
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

void DrawProgress(size_t done, size_t total, int won, int failed) {
    constexpr int kWidth = 40;
    const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu  won %d  crashed/timeout %d ", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done, total, won, failed);
    std::fflush(stderr);
}

int RunSim(const SimOptions& o) {
    if (o.replay) {
        SimMatchOptions m;
        m.seed = *o.replay;
        m.endless = o.mode == "endless";
        m.strategy = o.strategy;
        m.maxSeconds = o.maxSeconds;
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        m.window = !o.headless && ((display && *display) || (wayland && *wayland));
        return RunSimMatch(m);
    }
    if (o.seed > cli::kMaxSeed - (o.matches - 1)) {  // the last seed S+N-1 must be a seed too
        std::fprintf(stderr, "sim: --seed %llu with --matches %d runs past the largest seed %llu\n",
                     static_cast<unsigned long long>(o.seed), o.matches, cli::kMaxSeed);
        return cli::kUsageError;
    }
    int shard = 1, shards = 1;
    if (!o.shard.empty()) {
        char tail = 0;
        if (std::sscanf(o.shard.c_str(), "%d/%d%c", &shard, &shards, &tail) != 2 || shards < 1 || shard < 1 ||
            shard > shards) {
            std::fprintf(stderr, "sim: --shard takes K/M with 1 <= K <= M (got '%s')\n", o.shard.c_str());
            return cli::kUsageError;
        }
    }
    const std::string self = SelfPath();
    if (self.empty()) {
        std::fprintf(stderr, "sim: cannot find this program's own path to start the workers\n");
        return 1;
    }
    std::vector<sim::Job> jobs;
    for (uint64_t seed : sim::ShardSeeds(o.seed, o.matches, shard, shards))
        jobs.push_back({seed,
                        {self, "sim-match", "--seed", std::to_string(seed), "--mode", o.mode, "--strategy", o.strategy,
                         "--max-seconds", fmt::format("{}", o.maxSeconds)}});

    std::unique_ptr<std::ofstream> file;
    if (!o.out.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(o.out, ec)) {
            std::fprintf(stderr, "sim: --out %s is a folder, not a file\n", o.out.c_str());
            return cli::kUsageError;
        }
        file = std::make_unique<std::ofstream>(o.out, std::ios::trunc);
        if (!*file) {
            std::fprintf(stderr, "sim: cannot write %s: %s\n", o.out.c_str(), std::strerror(errno));
            return 1;
        }
    }
    std::ostream& records = file ? static_cast<std::ostream&>(*file) : std::cout;
    const bool bar = isatty(STDERR_FILENO);
    sim::PoolOptions pool;
    pool.jobs = o.jobs > 0 ? o.jobs : sim::UsableCpus();
    pool.timeoutSeconds = o.timeout;
    std::vector<sim::Record> all;
    size_t done = 0;
    int won = 0, failed = 0, crashed = 0;
    bool writeFailed = false;
    int writeError = 0;
    if (bar) DrawProgress(0, jobs.size(), 0, 0);
    const bool started = sim::RunPool(jobs, pool, [&](const sim::Outcome& out) {
        sim::Record r;
        if (out.kind == sim::Outcome::Kind::Finished) {
            std::vector<sim::Record> got;
            int bad = 0;
            std::istringstream text(out.out);
            sim::ReadRecords(text, got, bad);
            if (got.size() == 1) r = got.front();
            else r = sim::FailedRecord(out.seed, o.mode, o.strategy, "crashed", "the worker printed no record");
        } else if (out.kind == sim::Outcome::Kind::Timeout) {
            r = sim::FailedRecord(out.seed, o.mode, o.strategy, "timeout",
                                  fmt::format("no end after {} s of wall clock", o.timeout));
        } else {
            const std::string why = out.signal ? fmt::format("signal {} ({})", out.signal, strsignal(out.signal))
                                               : fmt::format("exit status {}", out.exitStatus);
            r = sim::FailedRecord(out.seed, o.mode, o.strategy, "crashed",
                                  out.errTail.empty() ? why : why + ": " + out.errTail);
        }
        const std::string result = r["result"].get<std::string>();
        if (result == "won") ++won;
        if (result == "crashed" || result == "timeout") ++failed;
        if (result == "crashed") ++crashed;
        records << r.dump() << '\n';
        records.flush();
        if (!records && !writeFailed) {
            writeFailed = true;
            writeError = errno;
        }
        all.push_back(std::move(r));
        ++done;
        if (bar) DrawProgress(done, jobs.size(), won, failed);
    });
    if (bar) std::fprintf(stderr, "\n");
    if (file) {
        file->close();
        if (file->fail() && !writeFailed) {
            writeFailed = true;
            writeError = errno;
        }
    }
    if (writeFailed) {
        std::fprintf(stderr, "sim: the records could not all be written to %s: %s\n",
                     o.out.empty() ? "stdout" : o.out.c_str(), writeError ? std::strerror(writeError) : "write error");
        return 1;
    }
    if (const int sig = sim::InterruptedBy()) {
        std::fprintf(stderr, "sim: stopped by %s after %zu of %zu matches; the workers and their folders are gone\n",
                     strsignal(sig), done, jobs.size());
        return 128 + sig;
    }
    if (!started) {
        std::fprintf(stderr, "sim: no worker could be started\n");
        return 1;
    }
    const std::string table = sim::SummaryTable(sim::Summarize(all));
    std::fprintf(file ? stdout : stderr, "%s", table.c_str());
    // A timeout is a study's result (the game clock ran out, or the match hung); a crash is a fault.
    if (crashed > 0) {
        std::fprintf(stderr, "sim: %d of %zu matches crashed (see their records' \"error\")\n", crashed, jobs.size());
        return 1;
    }
    return 0;
}

Run SetUpSim(CLI::App& cmd) {
    auto o = std::make_shared<SimOptions>();
    auto replay = std::make_shared<uint64_t>(0);
    cmd.add_option("--matches", o->matches, "how many matches (seeds S .. S+N-1)")->check(cli::Within(1, 10000000));
    cmd.add_option("--mode", o->mode, "normal or endless")->check(CLI::IsMember({"normal", "endless"}));
    cmd.add_option("--seed", o->seed, "the first seed (default 1)")->check(cli::Within<uint64_t>(0, cli::kMaxSeed));
    cmd.add_option("--strategy", o->strategy, "the autopilot's strategy: builder, passive, greedy, planner or novice")
        ->check(CLI::IsMember({"builder", "passive", "greedy", "planner", "novice"}));
    cmd.add_option(
           "--jobs", o->jobs,
           "worker processes at a time (default: the CPUs this process may use, after its affinity and CPU quota)")
        ->check(cli::Within(1, 1024));
    cmd.add_option("--shard", o->shard, "run shard K of M: the seeds whose offset from S is K-1 modulo M")
        ->type_name("K/M");
    cmd.add_option("--out", o->out, "write the JSON lines here (default: stdout)");
    cmd.add_option("--timeout", o->timeout, "seconds of wall clock after which a match counts as hung (default 120)")
        ->check(cli::Within(1.0, 24.0 * 60 * 60));
    cmd.add_option("--max-seconds", o->maxSeconds,
                   "game seconds after which a match counts as a timeout (default 3600)")
        ->check(cli::Within(1.0, 24.0 * 60 * 60));
    CLI::Option* replayOption =
        cmd.add_option("--replay", *replay, "play the match of this seed again (windowed when there is a display)")
            ->check(cli::Within<uint64_t>(0, cli::kMaxSeed));
    cmd.add_flag("--headless", o->headless, "with --replay: no window even when there is a display");
    return [o, replay, replayOption] {
        if (replayOption->count() > 0) o->replay = *replay;
        return RunSim(*o);
    };
}

ToolCommand reg{"sim", "balance study: many seeded matches with an autopilot strategy in worker processes", &SetUpSim};

}  // namespace
}  // namespace tool
