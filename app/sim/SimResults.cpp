/*
 * Turns match records read as JSON lines into per-mode, per-strategy statistics and a printable
 * table. ReadRecords lets in only lines whose mode, strategy, seed and result have the right
 * types, and the later steps read those four fields without checking again. Summarize merges
 * duplicates first, then adds up totals, and at the end sorts the waves and turns the totals into
 * means. SummaryTable relies on that finished state, since its percentiles and maximum are read by
 * position from the sorted waves.
 */
#include "SimResults.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <fmt/format.h>

namespace sim {

// Fills in the four fields ReadRecords insists on, so a failed match written out as a line can be
// read back. The zeros do not drag down the averages, because Summarize leaves out results other
// than "won" and "lost".
Record FailedRecord(uint64_t seed, const std::string& mode, const std::string& strategy, const std::string& result,
                    const std::string& why) {
    Record r;
    r["seed"] = seed;
    r["mode"] = mode;
    r["strategy"] = strategy;
    r["result"] = result;
    r["wave"] = 0;
    r["coins_earned"] = 0;
    r["coins_spent"] = 0;
    r["power_earned"] = 0;
    r["power_spent"] = 0;
    r["builds"] = Record::object();
    r["loss_cause"] = "";
    r["rivals_dead"] = 0;
    r["game_seconds"] = 0;
    r["error"] = why;
    return r;
}

void ReadRecords(std::istream& in, std::vector<Record>& into, int& bad) {
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines, including a lone carriage return, are skipped without counting as bad.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions turned off, broken JSON comes back as a discarded value and is counted
        // below instead of ending the read.
        Record r = Record::parse(line, nullptr, false);
        // The seed must be unsigned because Key reads it as uint64_t; a negative or fractional
        // seed makes the line bad.
        if (r.is_discarded() || !r.is_object() || !r.contains("seed") || !r["seed"].is_number_unsigned() ||
            !r.contains("mode") || !r["mode"].is_string() || !r.contains("strategy") || !r["strategy"].is_string() ||
            !r.contains("result") || !r["result"].is_string()) {
            ++bad;
            continue;
        }
        into.push_back(std::move(r));
    }
}

namespace {
auto Key(const Record& r) {
    return std::make_tuple(r["mode"].get<std::string>(), r["strategy"].get<std::string>(), r["seed"].get<uint64_t>());
}
// A missing or non-numeric field reads as 0, so a record lacking optional statistics still counts
// as a match.
int IntOf(const Record& r, const char* key) {
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<int>() : 0;
}
double NumberOf(const Record& r, const char* key) {
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<double>() : 0;
}
}  // namespace

std::vector<Record> Merge(std::vector<Record> records) {
    // The stable sort keeps records with equal keys in reading order, and unique keeps the first
    // of each run, so the record read first wins. Sorting has to come first because unique only
    // compares neighbours.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return Key(a) < Key(b); });
    records.erase(
        std::unique(records.begin(), records.end(), [](const Record& a, const Record& b) { return Key(a) == Key(b); }),
        records.end());
    return records;
}

int Group::WaveAt(double fraction) const {
    if (waves.empty()) return 0;
    // With 4 waves, 0.5 gives index 2 (the third) and 0.9 gives 3.6, cut to index 3. A fraction of
    // 1 would give 4, one past the end, so the index is capped at the last.
    const size_t i = std::min(waves.size() - 1, static_cast<size_t>(fraction * static_cast<double>(waves.size())));
    return waves[i];
}

double Group::WaveMean() const {
    if (waves.empty()) return 0;
    double sum = 0;
    for (int w : waves) sum += w;
    return sum / static_cast<double>(waves.size());
}

Summary Summarize(const std::vector<Record>& records) {
    Summary s;
    for (const Record& r : Merge(records)) {
        Group& g = s[{r["mode"].get<std::string>(), r["strategy"].get<std::string>()}];
        ++g.matches;
        const std::string result = r["result"].get<std::string>();
        // Any result other than the three named ones counts as crashed, so the four counters
        // always add up to matches.
        if (result == "won") ++g.won;
        else if (result == "lost") ++g.lost;
        else if (result == "timeout") ++g.timeout;
        else ++g.crashed;
        // Matches that were not played out stop here: they count in matches but add nothing to the
        // waves, sums or loss causes.
        if (result != "won" && result != "lost") continue;
        g.waves.push_back(IntOf(r, "wave"));
        g.gameSeconds += NumberOf(r, "game_seconds");
        g.coinsEarned += NumberOf(r, "coins_earned");
        g.coinsSpent += NumberOf(r, "coins_spent");
        g.powerEarned += NumberOf(r, "power_earned");
        g.rivalsDead += NumberOf(r, "rivals_dead");
        if (result == "lost") {
            auto it = r.find("loss_cause");
            ++g.lossCauses[it != r.end() && it->is_string() && !it->get<std::string>().empty() ? it->get<std::string>()
                                                                                               : "unknown"];
        }
    }
    for (auto& [key, g] : s) {
        std::sort(g.waves.begin(), g.waves.end());
        // A group with only crashes and timeouts has no waves; dividing by 1 then leaves its means
        // at 0.
        const double played = static_cast<double>(std::max<size_t>(1, g.waves.size()));
        g.gameSeconds /= played;
        g.coinsEarned /= played;
        g.coinsSpent /= played;
        g.powerEarned /= played;
        g.rivalsDead /= played;
    }
    return s;
}

std::string SummaryTable(const Summary& summary) {
    std::string t = fmt::format("{:<8} {:<9} {:>7} {:>6} {:>6} {:>6} {:>5} {:>5} {:>15} {:>7} {:>8} {:>7}  {}\n",
                                "mode", "strategy", "matches", "won%", "lost", "crash", "t/o", "wave",
                                "p10/med/p90/max", "game s", "coins", "rivals", "losses");
    for (const auto& [key, g] : summary) {
        std::string causes;
        for (const auto& [cause, n] : g.lossCauses)
            causes += fmt::format("{}{} {}", causes.empty() ? "" : ", ", cause, n);
        // The rate is taken over all matches, crashes and timeouts included: 3 won of 4 gives
        // 75.0. Starting with 100.0 keeps the division from being an integer one.
        const double winRate = g.matches ? 100.0 * g.won / g.matches : 0;
        t +=
            fmt::format("{:<8} {:<9} {:>7} {:>6.1f} {:>6} {:>6} {:>5} {:>5.1f} {:>15} {:>7.0f} {:>8.0f} {:>7.2f}  {}\n",
                        key.first, key.second, g.matches, winRate, g.lost, g.crashed, g.timeout, g.WaveMean(),
                        fmt::format("{}/{}/{}/{}", g.WaveAt(0.1), g.WaveAt(0.5), g.WaveAt(0.9),
                                    g.waves.empty() ? 0 : g.waves.back()),
                        g.gameSeconds, g.coinsEarned, g.rivalsDead, causes);
    }
    return t;
}

}  // namespace sim
