/*
 * Reads match records from JSON lines, checks them, and reduces them to a table of averages per
 * mode and strategy. A line is measured for nesting, parsed and tested for its four key fields
 * before anything else looks at it; the checked reader also holds it against the known names and
 * ranges. Summarize sorts and deduplicates a copy of the records through Merge, then averages them
 * into groups, which SummaryTable prints. Mode, strategy, result and seed are later read without a
 * type test, so a record must already have them.
 */
#include "SimResults.h"

#include "engine/assets/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include <fmt/format.h>

namespace sim {

// Fills the keys the summary reads with zeros, so a crashed or timed-out match can travel in the
// same list as real ones. The seed goes in unsigned, as IsRecord asks.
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

namespace {
// A record is one flat line; deeper nesting than a build count's two levels is not one of ours,
// and the parser must not recurse into a line of brackets.
constexpr int kMaxDepth = 8;

// Presence is tested before type because operator[] on a const record needs the key to exist. A
// negative seed, or one written as 7.0, is not an unsigned number and fails.
bool IsRecord(const Record& r) {
    return r.is_object() && r.contains("seed") && r["seed"].is_number_unsigned() && r.contains("mode") &&
           r["mode"].is_string() && r.contains("strategy") && r["strategy"].is_string() && r.contains("result") &&
           r["result"].is_string();
}

std::optional<Record> ParseRecord(const std::string& line) {
    if (eng::json_read::NestingDepth(line, kMaxDepth) > kMaxDepth) return std::nullopt;
    Record r = Record::parse(line, nullptr, false);
    if (r.is_discarded() || !IsRecord(r)) return std::nullopt;
    return r;
}

// A name shown as it is: printable, short, no quote.
std::string Shown(const std::string& s) {
    std::string out;
    for (unsigned char c : s.substr(0, 40)) out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    return out + (s.size() > 40 ? "..." : "");
}

// Gives the reason a number is unusable, or an empty string; a missing key is no fault. Both
// bounds are allowed, and a whole number may be written as 3.0, while 2.5 is refused.
std::string NumberFault(const Record& r, const char* key, double lo, double hi, bool whole) {
    auto it = r.find(key);
    if (it == r.end()) return {};
    if (!it->is_number()) return fmt::format("{} is not a number", key);
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi || (whole && v != std::floor(v)))
        return fmt::format("{} {} is outside {}..{}", key, it->dump(), lo, hi);
    return {};
}
}  // namespace

// Neither `into` nor `bad` is reset, so several files can be read one after another into the same
// list and count.
void ReadRecords(std::istream& in, std::vector<Record>& into, int& bad) {
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines, also those holding just the \r of a Windows line end, count neither as
        // records nor as bad.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::optional<Record> r = ParseRecord(line);
        if (!r) {
            ++bad;
            continue;
        }
        into.push_back(std::move(*r));
    }
}

// Returns the first fault found, names before numbers. The three names are fetched unchecked and
// get throws on a wrong type, so the record must have passed IsRecord.
std::string RecordFault(const Record& r, const std::function<bool(const std::string&)>& knownStrategy) {
    const std::string mode = r["mode"].get<std::string>(), strategy = r["strategy"].get<std::string>(),
                      result = r["result"].get<std::string>();
    if (mode != "normal" && mode != "endless") return fmt::format("mode \"{}\" is not normal or endless", Shown(mode));
    if (!knownStrategy(strategy)) return fmt::format("strategy \"{}\" is not one the simulator knows", Shown(strategy));
    if (result != "won" && result != "lost" && result != "crashed" && result != "timeout")
        return fmt::format("result \"{}\" is not won, lost, crashed or timeout", Shown(result));
    if (auto it = r.find("loss_cause"); it != r.end()) {
        static const char* const kCauses[] = {"", "not_in_bed", "door_broken", "bed_reached"};
        if (!it->is_string() ||
            std::find(std::begin(kCauses), std::end(kCauses), it->get<std::string>()) == std::end(kCauses))
            return fmt::format("loss_cause {} is not one the simulator knows", Shown(it->dump()));
    }
    for (const auto& [key, hi, whole] : {std::tuple{"wave", double(kMaxWave), true},
                                         {"game_seconds", kMaxGameSeconds, false},
                                         {"rivals_dead", 1000.0, true},
                                         {"coins_earned", kMaxAmount, false},
                                         {"coins_spent", kMaxAmount, false},
                                         {"power_earned", kMaxAmount, false},
                                         {"power_spent", kMaxAmount, false}})
        if (std::string f = NumberFault(r, key, 0, hi, whole); !f.empty()) return f;
    if (auto it = r.find("economy"); it != r.end() && it->is_array())
        for (const auto& sample : *it)
            if (sample.is_array())
                for (const auto& v : sample)
                    if (v.is_number() && (!std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > kMaxAmount))
                        return fmt::format("an economy sample holds {}, outside -{}..{}", v.dump(), kMaxAmount,
                                           kMaxAmount);
    return {};
}

void ReadCheckedRecords(std::istream& in, std::vector<Record>& into, int& bad, std::vector<std::string>& refused,
                        const std::function<bool(const std::string&)>& knownStrategy) {
    std::string line;
    // Counts blank and unparsable lines too, so the number matches what an editor shows for the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::optional<Record> r = ParseRecord(line);
        if (!r) {
            ++bad;
            continue;
        }
        // A refused record is not added to `bad`, which counts lines that are no record at all.
        if (std::string why = RecordFault(*r, knownStrategy); !why.empty()) {
            refused.push_back(fmt::format("line {}: {}", number, why));
            continue;
        }
        into.push_back(std::move(*r));
    }
}

namespace {
auto Key(const Record& r) {
    return std::make_tuple(r["mode"].get<std::string>(), r["strategy"].get<std::string>(), r["seed"].get<uint64_t>());
}
// Whole numbers out of int's range (a record not checked by RecordFault) read as 0.
int IntOf(const Record& r, const char* key) {
    auto it = r.find(key);
    if (it == r.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    // The 1e9 bound lies within int's range, which keeps the cast defined; a fraction is cut off,
    // 3.7 to 3.
    return std::isfinite(v) && std::fabs(v) <= 1e9 ? static_cast<int>(v) : 0;
}
double NumberOf(const Record& r, const char* key) {
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<double>() : 0;
}
}  // namespace

std::vector<Record> Merge(std::vector<Record> records) {
    // The stable sort leaves records of the same match in the order they were read, so the first
    // one read survives: a crash followed by a win for the same seed stays a crash. Sorting has to
    // come first because std::unique drops neighbouring duplicates and no others.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return Key(a) < Key(b); });
    records.erase(
        std::unique(records.begin(), records.end(), [](const Record& a, const Record& b) { return Key(a) == Key(b); }),
        records.end());
    return records;
}

// Needs `waves` sorted upwards, as Summarize leaves it. With ten waves 0.5 gives index 5, the
// sixth, and 1.0 gives 10, which is clamped to the last index, 9.
int Group::WaveAt(double fraction) const {
    if (waves.empty()) return 0;
    const size_t i = std::min(waves.size() - 1, static_cast<size_t>(fraction * static_cast<double>(waves.size())));
    return waves[i];
}

double Group::WaveMean() const {
    if (waves.empty()) return 0;
    double sum = 0;
    for (int w : waves) sum += w;
    return sum / static_cast<double>(waves.size());
}

// Works in two passes: the first adds up counts and sums per group, the second divides the sums by
// the number of matches played out. Until then the fields described as means hold totals.
Summary Summarize(const std::vector<Record>& records) {
    Summary s;
    for (const Record& r : Merge(records)) {
        Group& g = s[{r["mode"].get<std::string>(), r["strategy"].get<std::string>()}];
        ++g.matches;
        const std::string result = r["result"].get<std::string>();
        if (result == "won") ++g.won;
        else if (result == "lost") ++g.lost;
        else if (result == "timeout") ++g.timeout;
        else ++g.crashed;
        // Crashed and timed-out matches count in `matches` but stop here, otherwise the zeros of
        // FailedRecord would pull down the means and percentiles.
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
        // One wave was stored per match played out, so the list's length is the divisor; the floor
        // of 1 avoids 0/0 in a group where every match crashed or timed out.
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
    // These widths repeat those of the row format below, and the two must change together to keep
    // the columns aligned.
    std::string t = fmt::format("{:<8} {:<9} {:>7} {:>6} {:>6} {:>6} {:>5} {:>5} {:>15} {:>7} {:>8} {:>7}  {}\n",
                                "mode", "strategy", "matches", "won%", "lost", "crash", "t/o", "wave",
                                "p10/med/p90/max", "game s", "coins", "rivals", "losses");
    for (const auto& [key, g] : summary) {
        std::string causes;
        for (const auto& [cause, n] : g.lossCauses)
            causes += fmt::format("{}{} {}", causes.empty() ? "" : ", ", cause, n);
        // The share is of all matches, crashes and timeouts included: 6 won of 8 gives 75.0.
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
