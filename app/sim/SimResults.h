#pragma once
// The simulator's records and their summary, with no game in it. A record is one JSON line of
// `snooze-tool sim` (game/sandbox/MatchRecord.h lists its keys); shards' files merge by
// reading them all: a match is named by (mode, strategy, seed), and a seed read twice counts once.
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {

using Record = nlohmann::ordered_json;

/// A record for a match that left none of its own: result "crashed" or "timeout", `why` in "error".
Record FailedRecord(uint64_t seed, const std::string& mode, const std::string& strategy, const std::string& result,
                    const std::string& why);

/// Adds the records of one JSON-lines stream; a line that is not a record is skipped and
/// counted in `bad` (the caller says where).
void ReadRecords(std::istream& in, std::vector<Record>& into, int& bad);

/// The highest wave a record may name; a record beyond it is refused (the plots have a row per wave).
inline constexpr int kMaxWave = 10000;
/// The longest match a record may name, in game seconds, and the largest amount it may count.
inline constexpr double kMaxGameSeconds = 1e7, kMaxAmount = 1e12;

/// Why a record cannot go into a report ("" when it can): mode, result and loss_cause must be
/// the simulator's own names, strategy one `knownStrategy` accepts, and the wave, the seconds
/// and the amounts (the economy samples' too) finite and within their ranges. The names end up
/// in plot labels and tables, so nothing else is let through.
std::string RecordFault(const Record& r, const std::function<bool(const std::string&)>& knownStrategy);

/// ReadRecords, then RecordFault on each record: a refused one is left out and its reason, with
/// its line number, added to `refused`.
void ReadCheckedRecords(std::istream& in, std::vector<Record>& into, int& bad, std::vector<std::string>& refused,
                        const std::function<bool(const std::string&)>& knownStrategy);

/// Sorted by mode, strategy and seed, a seed kept once.
std::vector<Record> Merge(std::vector<Record> records);

struct Group {
    int matches = 0, won = 0, lost = 0, crashed = 0, timeout = 0;
    std::vector<int> waves;  ///< of the matches that were played out (won or lost), sorted
    double gameSeconds = 0, coinsEarned = 0, coinsSpent = 0, powerEarned = 0, rivalsDead = 0;  ///< means
    std::map<std::string, int> lossCauses;
    int WaveAt(double fraction) const;  ///< the wave at that fraction of the sorted list (0 when none)
    double WaveMean() const;
};

/// (mode, strategy) -> its group.
using Summary = std::map<std::pair<std::string, std::string>, Group>;

Summary Summarize(const std::vector<Record>& records);

/// The summary as a fixed-width text table, one row per (mode, strategy).
std::string SummaryTable(const Summary& summary);

}  // namespace sim
