#include "game/config/ConfigTools.h"

#include "engine/scene/Component.h"

#include <functional>

#include "engine/platform/Log.h"
#include "game/config/ConfigReader.h"
#include "game/config/CsvTables.h"

namespace {

struct PendingRead {
    bool done = false;
    std::optional<std::string> text;
};

// One reading routine: start the background read, wait for it, then hand the text over.
// The pending read is shared with the callback, so a routine stopped early leaves nothing dangling.
eng::Routine ReadThen(std::string fileName, std::function<void(const std::optional<std::string>&)> apply) {
    auto pending = std::make_shared<PendingRead>();
    config_io::ReadConfigText(fileName, [pending](std::optional<std::string> text) {
        pending->text = std::move(text);
        pending->done = true;
    });
    // The wait is built as a named object around a plain pointer: the coroutine frame keeps
    // `pending` alive, and GCC 12 mishandles lambda temporaries inside a co_await expression.
    PendingRead* read = pending.get();
    eng::WaitUntil until{[read] { return read->done; }};
    co_await until;
    apply(read->text);
}

bool Readable(const std::optional<std::string>& text, const char* file) {
    if (text) return true;
    eng::Log::Error("配置文件读取失败: Config/{}", file);  // "table could not be read: Config/{}"
    return false;
}

void LogStop(const csv::Report& report, const char* file) {
    if (report.stop)
        eng::Log::Error("配置文件格式错误: Config/{} 第{}行 第{}列: {}", file,
                        report.stop->line,   // "table format error: Config/{} line {} field {}: {}"
                        report.stop->field,  // "table format error: Config/{} line {} field {}: {}"
                        report.stop->what);
}

template <class T>
void Append(std::vector<std::shared_ptr<T>>& table, std::vector<std::shared_ptr<T>>& rows) {
    table.insert(table.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

template <class T>
T* At(const std::vector<std::shared_ptr<T>>& table, int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(table.size())) {
        eng::Log::Error("配置索引越界: {} {} (共{}行)", what, index,  // "table index out of range: {} {} ({} rows)"
                        table.size());                                // "table index out of range: {} {} ({} rows)"
        return nullptr;
    }
    return table[static_cast<size_t>(index)].get();
}

}  // namespace

void ConfigTools::InitConfigData() {
    ++round_;
    list_RoleSkinData = std::make_shared<RoleSkinList>();
    list_BatterDataList.clear();
    list_CassetteList.clear();
    list_ChairDataList.clear();
    list_DoorDataList.clear();
    list_MonsterDataList.clear();
    list_DayData.clear();
    list_SpecialData.clear();
    list_OtherBuildData.clear();
    list_WarData.clear();
    isReady = false;  // empty tables: not ready until the balance file is read again
    readsCompleted = 0;
}

// A read hands its text over only if no InitConfigData came between its start and its end:
// a late read must not fill (or mark ready) the tables of a round that began after it.
// Its log line: "table Config/{} came from an earlier read round, ignored".
#define SNOOZE_READ_IN_ROUND(file, handler)                                       \
    const int round = round_;                                                     \
    return ReadThen(file, [this, round](const auto& t) {                          \
        if (round == round_) {                                                    \
            handler(t);                                                           \
            ++readsCompleted;                                                     \
        } else eng::Log::Info("配置文件 Config/{} 来自上一轮读取，已忽略", file); \
    })

eng::Routine ConfigTools::ReadRoleSkinText() { SNOOZE_READ_IN_ROUND(kRoleSkinData, OnRoleSkinText); }
eng::Routine ConfigTools::ReadAllDataText() { SNOOZE_READ_IN_ROUND(kAllData, OnAllDataText); }
eng::Routine ConfigTools::ReadDayDataText() { SNOOZE_READ_IN_ROUND(kDayData, OnDayDataText); }
eng::Routine ConfigTools::ReadSpecialDataText() { SNOOZE_READ_IN_ROUND(kSpecialData, OnSpecialDataText); }
eng::Routine ConfigTools::ReadOtherBuildText() { SNOOZE_READ_IN_ROUND(kOtherBuildData, OnOtherBuildText); }
eng::Routine ConfigTools::ReadWarDataText() { SNOOZE_READ_IN_ROUND(kWarConfig, OnWarDataText); }
#undef SNOOZE_READ_IN_ROUND

void ConfigTools::OnRoleSkinText(const std::optional<std::string>& text) {
    if (!Readable(text, kRoleSkinData)) return;
    auto parsed = csv::ParseRoleSkinData(*text);
    LogStop(parsed.report, kRoleSkinData);
    // Appended in place: a new player's profile made earlier holds this same list.
    Append(*list_RoleSkinData, parsed.rows);
}

void ConfigTools::OnAllDataText(const std::optional<std::string>& text) {
    if (!text) {
        Readable(text, kAllData);
        isReady = true;  // the menu must not wait for a file that will never come
        return;
    }
    auto parsed = csv::ParseAllData(*text);
    LogStop(parsed.report, kAllData);
    Append(list_BatterDataList, parsed.battery);
    Append(list_CassetteList, parsed.cassette);
    Append(list_ChairDataList, parsed.chair);
    Append(list_DoorDataList, parsed.door);
    Append(list_MonsterDataList, parsed.monster);
    if (!parsed.endedEarly) isReady = true;
}

void ConfigTools::OnDayDataText(const std::optional<std::string>& text) {
    if (!Readable(text, kDayData)) return;
    auto parsed = csv::ParseDayData(*text);
    LogStop(parsed.report, kDayData);
    Append(list_DayData, parsed.rows);
}

void ConfigTools::OnSpecialDataText(const std::optional<std::string>& text) {
    if (!Readable(text, kSpecialData)) return;
    auto parsed = csv::ParseSpecialData(*text);
    LogStop(parsed.report, kSpecialData);
    Append(list_SpecialData, parsed.rows);
}

void ConfigTools::OnOtherBuildText(const std::optional<std::string>& text) {
    if (!Readable(text, kOtherBuildData)) return;
    auto parsed = csv::ParseOtherBuildData(*text);
    LogStop(parsed.report, kOtherBuildData);
    Append(list_OtherBuildData, parsed.rows);
}

void ConfigTools::OnWarDataText(const std::optional<std::string>& text) {
    if (!Readable(text, kWarConfig)) return;
    auto parsed = csv::ParseWarData(*text);
    LogStop(parsed.report, kWarConfig);
    Append(list_WarData, parsed.rows);
}

void ConfigTools::ReplaceFromText(std::string_view file, const std::string& text) {
    auto retire = [this](auto& table) {
        retired_.insert(retired_.end(), table.begin(), table.end());
        table.clear();
    };
    if (file == kAllData) {
        retire(list_BatterDataList);
        retire(list_CassetteList);
        retire(list_ChairDataList);
        retire(list_DoorDataList);
        retire(list_MonsterDataList);
        OnAllDataText(text);
    } else if (file == kRoleSkinData) {
        retire(*list_RoleSkinData);  // the same list object: a profile may hold it
        OnRoleSkinText(text);
    } else if (file == kDayData) {
        retire(list_DayData);
        OnDayDataText(text);
    } else if (file == kSpecialData) {
        retire(list_SpecialData);
        OnSpecialDataText(text);
    } else if (file == kOtherBuildData) {
        retire(list_OtherBuildData);
        OnOtherBuildText(text);
    } else if (file == kWarConfig) {
        retire(list_WarData);
        OnWarDataText(text);
    } else {
        eng::Log::Error("配置文件未知: {}", file);  // "unknown table: {}"
    }
}

BatteryData* ConfigTools::GetBatteryData(int index) const { return At(list_BatterDataList, index, "Battery"); }
CassetteData* ConfigTools::GetCassetteData(int index) const { return At(list_CassetteList, index, "Cassette"); }
ChairData* ConfigTools::GetChairData(int index) const { return At(list_ChairDataList, index, "Chair"); }
DoorData* ConfigTools::GetDoorData(int index) const { return At(list_DoorDataList, index, "Door"); }

MonsterData* ConfigTools::GetMonsterData(int index) const {
    int last = static_cast<int>(list_MonsterDataList.size()) - 1;
    return At(list_MonsterDataList, index > last ? last : index, "Monster");
}

DayData* ConfigTools::GetDayData(int index) const { return At(list_DayData, index, "Day"); }
SpecialData* ConfigTools::GetSpecialData(int index) const { return At(list_SpecialData, index, "Special"); }
OtherBuildData* ConfigTools::GetOtherBuildData(int index) const { return At(list_OtherBuildData, index, "OtherBuild"); }
WarData* ConfigTools::GetWarData(int index) const { return At(list_WarData, index, "War"); }
RoleSkinData* ConfigTools::GetRoleSkinData(int index) const { return At(*list_RoleSkinData, index, "RoleSkin"); }

void ConfigTools::StartReadingAll(eng::Component& owner) {
    owner.StartRoutine(ReadRoleSkinText());
    owner.StartRoutine(ReadAllDataText());
    owner.StartRoutine(ReadDayDataText());
    owner.StartRoutine(ReadSpecialDataText());
    owner.StartRoutine(ReadOtherBuildText());
    owner.StartRoutine(ReadWarDataText());
}
