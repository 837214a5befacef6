/*
 * Turns the text of the six balance files into lists of records, with a report of where the
 * reading stopped and which values look odd. Text is cut into lines and then into fields as views
 * on the caller's buffer, which must stay alive until the parse returns; the strings put into
 * records are copies. A LineReader converts the fields of one line and remembers its first
 * failure, and that failure ends the file. AllData.csv picks a record layout from the first field
 * of each line, while the other five files share one loop that steps over the header and calls a
 * small reading function per line.
 */
#include "game/config/CsvTables.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace csv {

// The result holds at least one line, since the piece after the last line feed is added even when
// empty: "a\n" gives "a" and "", and an empty text gives one empty line. ParseWithHeader counts on
// this when it looks for the empty last line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

// Empty fields keep their place, so "a,,b" gives three fields and later columns do not shift. An
// empty line gives one empty field, not zero.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

namespace {

// The range from tab to carriage return takes in line feed, vertical tab and form feed too. That
// is why a number at the end of a line saved with carriage returns still parses.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [-] digits [. digits] [e|E [+|-] digits], with at least one digit before the exponent (".5"
// and "5." are numbers): what the tables write, and what from_chars reads as a general number.
bool IsPlainDecimal(std::string_view s) {
    // Digits on both sides of the point share one count, so ".5" has one digit and passes, while
    // "-." has none and fails below.
    size_t i = 0, digits = 0;
    if (i < s.size() && s[i] == '-') ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
        // An exponent mark needs digits of its own: "1e" and "1e+" are refused here.
        if (exponentDigits == 0) return false;
    }
    // Leftover characters mean the field is not a number, as in "1.5x" or "1.2.3".
    return i == s.size();
}

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// Gives nullopt unless the whole trimmed field is one number that fits an int. from_chars takes a
// minus sign but no plus sign, so a single leading plus is removed by hand.
std::optional<int> ParseInt(std::string_view field) {
    std::string_view s = TrimWhite(field);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // Without this test "+-5" would lose its plus and be read as -5.
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Two kinds of bad input end here: "2147483648" sets ec because it does not fit, and "12a"
    // leaves end short of the last character.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseDecimal(std::string_view field) {
    std::string_view s = TrimWhite(field);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    if (!IsPlainDecimal(s)) return std::nullopt;
    // The text is checked above, so strtof reads all of it and nothing else (no hex, no inf,
    // no leading blanks). It rounds correctly, as from_chars does, and the game never changes
    // the C locale, so the point is always the decimal mark. (The browser's C++ library has no
    // floating-point from_chars.)
    const std::string text(s);
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE left
    // by another call would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // A number too large for a float, such as "1e50", passes the format check and is refused here.
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool IsSafeAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        // The cast to unsigned matters where char is signed: bytes of UTF-8 names are 128 or more
        // and would otherwise be negative, fall under 32 and be refused.
        if (u < 32 || u == 127 || c == '\\' || c == ':') return false;
    }
    // Checks the name one step at a time between slashes. Whole steps are compared, so "a/../b" is
    // refused but "a..b" is accepted, and "a//b" fails on its empty middle step.
    for (std::string_view rest = name; !rest.empty();) {
        size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        if (step == ".." || step == "." || step.empty()) return false;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}

namespace {

// Reads the fields of one record line in column order and notes the first failure.
class LineReader {
public:
    // The report is held by reference and must outlive the reader. The fields stay views into the
    // file text.
    LineReader(std::vector<std::string_view> fields, int line, Report& report)
        : fields_(std::move(fields)), line_(line), report_(report) {}

    bool failed() const { return failed_; }
    size_t size() const { return fields_.size(); }

    /// A record needs fields 0..last; a shorter line ends the file.
    bool Need(int last) {
        // The other readers index fields_ without a bounds check, so a record must pass Need with
        // its highest column before it reads a field. Extra fields at the end of a line are
        // ignored.
        if (static_cast<int>(fields_.size()) > last) return true;
        // The issue points at the first missing column: a "Battery" line with two fields, tested
        // with Need(8), reports field 2 with "2 found, 9 needed".
        Fail(static_cast<int>(fields_.size()),
             fmt::format("too few fields: {} found, {} needed", fields_.size(), last + 1));
        return false;
    }
    // A carriage return brings a warning, not a failure, and stays in the returned string.
    std::string Text(int i) {
        if (fields_[i].find('\r') != std::string_view::npos)
            Warn(i, "carriage return inside a text field (save the file with bare line feeds)");
        return std::string(fields_[i]);
    }
    // An odd name is kept as it is and the row still counts. A name ending in a carriage return
    // gets two warnings, one from Text and one from the control character test.
    std::string Asset(int i) {
        std::string s = Text(i);
        if (!IsSafeAssetName(s)) Warn(i, fmt::format("\"{}\" is not a plain asset name", Printable(s)));
        return s;
    }
    // After a failure this returns 0 without parsing, so callers can read all their columns in a
    // row and test failed() once. The 0 is a filler and must not reach a record.
    int Int(int i) {
        if (failed_) return 0;
        if (auto v = ParseInt(fields_[i])) return *v;
        Fail(i, fmt::format("\"{}\" is not a whole number", Printable(fields_[i])));
        return 0;
    }
    float Decimal(int i) {
        if (failed_) return 0;
        if (auto v = ParseDecimal(fields_[i])) return *v;
        Fail(i, fmt::format("\"{}\" is not a decimal number", Printable(fields_[i])));
        return 0;
    }
    // Never fails the line: a value other than "1" gives false, and one that is not "0" either
    // also leaves a warning.
    bool Flag(int i) {
        std::string_view f = fields_[i];
        if (f != "1" && f != "0") {
            if (f == "1\r" || f == "0\r") Warn(i, "carriage return after a flag: the game reads it as 0");
            else Warn(i, fmt::format("flag \"{}\" is neither 1 nor 0: the game reads it as 0", Printable(f)));
        }
        return ParseFlag(f);
    }
    void Warn(int field, std::string what) { report_.warnings.push_back({line_, field, std::move(what)}); }

    // Spells out carriage returns and tabs so that they can be seen in the message.
    static std::string Printable(std::string_view s) {
        std::string out;
        for (char c : s) {
            if (c == '\r') out += "\\r";
            else if (c == '\t') out += "\\t";
            else out += c;
        }
        return out;
    }

private:
    // Keeps the first failure, so the report names the leftmost bad column when fields are read in
    // column order.
    void Fail(int field, std::string what) {
        if (failed_) return;
        failed_ = true;
        report_.stop = Issue{line_, field, std::move(what)};
    }

    std::vector<std::string_view> fields_;
    int line_;
    Report& report_;
    bool failed_ = false;
};

// The five files with a header line: skip line 0, read every other line with `read`, stop at
// the first line that fails. An empty last line (the file ends with a line feed) ends the file
// as the game does, but is not a problem of the file.
template <class T, class Read>
Rows<T> ParseWithHeader(std::string_view text, Read read) {
    Rows<T> out;
    std::vector<std::string_view> lines = SplitLines(text);
    // Starting at 1 steps over the header, and i + 1 below turns the index into the line number an
    // editor shows.
    for (size_t i = 1; i < lines.size(); ++i) {
        // Only an empty line at the very end is excused: its failure goes to a scratch report that
        // is dropped. An empty line in the middle still ends the file with an issue in the real
        // report.
        bool lastAndEmpty = i + 1 == lines.size() && lines[i].empty();
        Report scratch;
        LineReader r(SplitFields(lines[i]), static_cast<int>(i) + 1, lastAndEmpty ? scratch : out.report);
        std::shared_ptr<T> row = read(r);
        // The reading functions return null only after a failure, so leaving here keeps null rows
        // out of the list.
        if (r.failed()) break;
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace

AllDataRows ParseAllData(std::string_view text) {
    AllDataRows out;
    std::vector<std::string_view> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        size_t comma = line.find(',');
        // A line with no comma, or one that starts with a comma, has no kind and is passed over
        // without an issue.
        if (comma == std::string_view::npos || comma == 0) continue;
        std::string_view kind = line.substr(0, comma);
        LineReader r(SplitFields(line), static_cast<int>(i) + 1, out.report);
        if (kind == "Battery") {
            // These tests are an if chain inside the loop, so break leaves the whole loop and ends
            // the file for all five kinds, not just this one.
            if (!r.Need(8)) break;
            auto name = r.Text(1);
            int lv = r.Int(2);
            auto des = r.Text(3);
            float scope = r.Decimal(4);
            int money = r.Int(5);
            int attack = r.Int(6);
            int power = r.Int(7);
            auto path = r.Asset(8);
            // Tested before the record is built, so a line with a bad number adds no half-filled
            // row.
            if (r.failed()) break;
            out.battery.push_back(std::make_shared<BatteryData>(BatteryData::Row{.name = name,
                                                                                 .lv = lv,
                                                                                 .des = des,
                                                                                 .scope = scope,
                                                                                 .money = money,
                                                                                 .attack = attack,
                                                                                 .power = power,
                                                                                 .path = path}));
        } else if (kind == "Cassette") {
            if (!r.Need(6)) break;
            auto name = r.Text(1);
            int lv = r.Int(2);
            auto des = r.Text(3);
            int money = r.Int(4);
            int pdPower = r.Int(5);
            auto path = r.Asset(6);
            if (r.failed()) break;
            out.cassette.push_back(std::make_shared<CassetteData>(CassetteData::Row{
                .name = name, .lv = lv, .des = des, .money = money, .pdPower = pdPower, .path = path}));
        } else if (kind == "Chair") {
            if (!r.Need(7)) break;
            auto name = r.Text(1);
            int lv = r.Int(2);
            auto des = r.Text(3);
            int money = r.Int(4);
            int pdMoney = r.Int(5);
            int power = r.Int(6);
            auto path = r.Asset(7);
            if (r.failed()) break;
            out.chair.push_back(std::make_shared<ChairData>(ChairData::Row{
                .name = name, .lv = lv, .des = des, .money = money, .pdMoney = pdMoney, .power = power, .path = path}));
        } else if (kind == "Door") {
            if (!r.Need(8)) break;
            auto name = r.Text(1);
            int lv = r.Int(2);
            auto des = r.Text(3);
            int money = r.Int(4);
            // Read as a whole number and turned into a float when the record is built, so "12.5"
            // ends the file. Above 16777216 a float can no longer hold each whole number exactly.
            int blood = r.Int(5);
            int power = r.Int(6);
            // In the file path2 comes before path, the reverse of what the names suggest; swapping
            // these two reads would exchange the two assets without an error.
            auto path2 = r.Asset(7);
            auto path = r.Asset(8);
            if (r.failed()) break;
            out.door.push_back(std::make_shared<DoorData>(DoorData::Row{.name = name,
                                                                        .lv = lv,
                                                                        .des = des,
                                                                        .money = money,
                                                                        .blood = static_cast<float>(blood),
                                                                        .power = power,
                                                                        .path2 = path2,
                                                                        .path = path}));
        } else if (kind == "Monster") {
            if (!r.Need(5)) break;
            auto name = r.Text(1);
            int lv = r.Int(2);
            int blood = r.Int(3);
            int attack = r.Int(4);
            int speed = r.Int(5);
            if (r.failed()) break;
            out.monster.push_back(std::make_shared<MonsterData>(
                MonsterData::Row{.name = name, .lv = lv, .blood = blood, .attack = attack, .moveSpeed = speed}));
        }
    }
    // ConfigTools sets isReady only when this is false, though it appends the rows read before the
    // stop in either case.
    out.endedEarly = out.report.stop.has_value();
    return out;
}

Rows<DayData> ParseDayData(std::string_view text) {
    return ParseWithHeader<DayData>(text, [](LineReader& r) -> std::shared_ptr<DayData> {
        // Field 0 must be there for the columns to line up, but its content is not used.
        if (!r.Need(2)) return nullptr;
        std::string kind = r.Text(1);
        std::string amount(r.Text(2));
        // The reward type is found by a word anywhere in the text, and this word is tried first,
        // so a text holding both words counts as this one. The amount is used twice: as text for
        // display and as a number for the count.
        if (kind.find("金币") != std::string::npos) {
            int n = r.Int(2);
            if (r.failed()) return nullptr;
            return std::make_shared<DayData>(DayData::Row{.icon = "God", .text1 = amount, .text2 = kind, .count = n});
        }
        if (kind.find("稀有代币") != std::string::npos) {
            int n = r.Int(2);
            if (r.failed()) return nullptr;
            return std::make_shared<DayData>(DayData::Row{.icon = "Mb", .text1 = amount, .text2 = kind, .count = n});
        }
        // A skin reward: field 2 is the skin's number, read again by the login panel.
        auto skin = ParseInt(amount);
        // The last test compares the text itself, because the icon name below is built from it:
        // "03" parses as 3 but would give "Role03". Such a row is kept with a warning, and testing
        // for no value first keeps the later parts from reading an empty optional.
        if (!skin || *skin < 1 || *skin > 10 || amount != std::to_string(*skin))
            r.Warn(2,
                   fmt::format("skin reward \"{}\" is not a skin number from 1 to 10", LineReader::Printable(amount)));
        return std::make_shared<DayData>(
            DayData::Row{.icon = "Role" + amount, .text1 = amount, .text2 = kind, .count = 1});
    });
}

Rows<SpecialData> ParseSpecialData(std::string_view text) {
    return ParseWithHeader<SpecialData>(text, [](LineReader& r) -> std::shared_ptr<SpecialData> {
        if (!r.Need(5)) return nullptr;
        auto name = r.Text(0);
        auto path = r.Asset(1);
        auto des = r.Text(2);
        auto des2 = r.Text(3);
        int hurt = r.Int(4);
        // This numeric last column tolerates a carriage return at the end of the line, as ParseInt
        // trims it.
        int money = r.Int(5);
        if (r.failed()) return nullptr;
        return std::make_shared<SpecialData>(
            SpecialData::Row{.name = name, .path = path, .des = des, .des2 = des2, .hurt = hurt, .money = money});
    });
}

Rows<OtherBuildData> ParseOtherBuildData(std::string_view text) {
    return ParseWithHeader<OtherBuildData>(text, [](LineReader& r) -> std::shared_ptr<OtherBuildData> {
        if (!r.Need(6)) return nullptr;
        auto path = r.Asset(0);
        auto name = r.Text(1);
        auto des = r.Text(2);
        int money = r.Int(3);
        int power = r.Int(4);
        bool witch = r.Flag(5);
        // The last column is a flag, which is not trimmed: in a file saved with carriage returns
        // "1\r" is read as false, with a warning.
        bool islong = r.Flag(6);
        if (r.failed()) return nullptr;
        return std::make_shared<OtherBuildData>(OtherBuildData::Row{
            .path = path, .name = name, .des = des, .money = money, .power = power, .witch = witch, .islong = islong});
    });
}

Rows<WarData> ParseWarData(std::string_view text) {
    return ParseWithHeader<WarData>(text, [](LineReader& r) -> std::shared_ptr<WarData> {
        if (!r.Need(5)) return nullptr;
        // The level stays text in this table, so a value that is not a number does not end the
        // file here.
        auto lv = r.Text(0);
        auto des = r.Text(1);
        int countEx = r.Int(2);
        int num = r.Int(3);
        bool isMoney = r.Flag(4);
        bool isSkin = r.Flag(5);
        if (r.failed()) return nullptr;
        // The icon follows from the reward: the skin's picture, else coins or rare tokens.
        return std::make_shared<WarData>(
            WarData::Row{.lv = lv, .des = des, .countEx = countEx, .num = num, .isMoney = isMoney, .isSkin = isSkin});
    });
}

Rows<RoleSkinData> ParseRoleSkinData(std::string_view text) {
    return ParseWithHeader<RoleSkinData>(text, [](LineReader& r) -> std::shared_ptr<RoleSkinData> {
        if (!r.Need(5)) return nullptr;
        auto name = r.Text(0);
        // Path is a whole number in this table, not an asset name, so text such as "Role3" in this
        // column ends the file.
        int path = r.Int(1);
        int count = r.Int(2);
        // Both times are passed on as text without a format check; only a carriage return in them
        // is noted.
        auto minTime = r.Text(3);
        auto maxTime = r.Text(4);
        int haveTime = r.Int(5);
        if (r.failed()) return nullptr;
        return std::make_shared<RoleSkinData>(RoleSkinData{
            .Name = name, .Path = path, .Count = count, .MinTime = minTime, .MaxTime = maxTime, .HaveTime = haveTime});
    });
}

}  // namespace csv
