/*
 * Turns the text form of a walkability grid into a Grid and back. Parsing first gathers the lines
 * as strings without their blanks, checks each against the rows before it, and allocates the Grid
 * once the final row and column counts are known. The first fault ends the parse with its reason
 * in `error`; on success `error` is left as it was.
 */
#include "game/world/GridText.h"

#include <fmt/format.h>

#include <vector>

namespace Maze {

std::optional<Grid> ParseGridText(std::string_view text, std::string& error) {
    std::vector<std::string> rows;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        const std::string_view line = text.substr(pos, eol - pos);
        // When the last line has no '\n', this puts `pos` one past the end and the loop stops; a
        // final '\n' therefore adds no extra empty line.
        pos = eol + 1;
        ++lineNo;
        std::string row;
        for (char ch : line) {
            if (ch == ' ' || ch == '\t' || ch == '\r') continue;
            if (ch != '0' && ch != '1') {
                const auto shown = static_cast<unsigned char>(ch);
                error = shown >= 0x20 && shown < 0x7f ? fmt::format("line {}: unexpected character '{}'", lineNo, ch)
                                                      : fmt::format("line {}: unexpected byte 0x{:02x}", lineNo, shown);
                return std::nullopt;
            }
            row.push_back(ch);
        }
        if (row.empty()) {
            rows.emplace_back();  // checked below: only trailing empty lines are allowed
            continue;
        }
        if (!rows.empty() && rows.back().empty()) {
            error = fmt::format("line {}: empty line inside the grid", lineNo - 1);
            return std::nullopt;
        }
        if (!rows.empty() && row.size() != rows.front().size()) {
            error = fmt::format("line {}: {} cells, but row 0 has {}", lineNo, row.size(), rows.front().size());
            return std::nullopt;
        }
        if (row.size() > static_cast<std::size_t>(kMaxTextGridSide) ||
            rows.size() >= static_cast<std::size_t>(kMaxTextGridSide)) {
            error = fmt::format("grid larger than {} x {}", kMaxTextGridSide, kMaxTextGridSide);
            return std::nullopt;
        }
        rows.push_back(std::move(row));
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    if (rows.empty()) {
        error = "empty grid";
        return std::nullopt;
    }
    Grid grid(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            grid(r, c) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] - '0';
    return grid;
}

// Any value but 0 is written as '1', so a cell holding 2 comes back from ParseGridText as 1.
std::string GridToText(const Grid& grid) {
    std::string text;
    text.reserve(static_cast<std::size_t>(grid.Rows()) * static_cast<std::size_t>(grid.Cols() + 1));
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) text.push_back(grid(r, c) == 0 ? '0' : '1');
        text.push_back('\n');
    }
    return text;
}

}  // namespace Maze
