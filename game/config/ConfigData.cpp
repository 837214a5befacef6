/*
 * Formats table records as single lines of text, with slashes between the fields.
 */
#include "game/config/ConfigData.h"

#include <fmt/format.h>

namespace {
// fmt prints a bool in lower case; these lines carry capitalised words.
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

std::string OtherBuildData::ToString() const {
    return fmt::format("{0}/////////{1}/////////{2}/////////{3}/////////{4}/////////{5}/////////{6}/////////", name,
                       path, des, money, power, TrueFalse(witch), TrueFalse(islong));
}

std::string WarData::ToString() const {
    return fmt::format("{0}/////////{1}/////////{2}/////////{3}/////////{4}/////////{5}/////////{6}/////////", lv, path,
                       des, countEx, num, TrueFalse(isMoney), TrueFalse(isSkin));
}

std::string RoleSkinData::ToString() const {
    // An absent name or time prints as empty text, so the line keeps its six labels.
    return fmt::format("名称{0}////路径{1}/////数量{2}/////获取时间{3}//////结束时间{4}/////总可用时间{5}",
                       Name.value_or(""), Path, Count, MinTime.value_or(""), MaxTime.value_or(""), HaveTime);
}
