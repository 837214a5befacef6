#pragma once
// Small grids for the path finder tests, written row 0 first.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "game/world/GridText.h"

namespace Maze::test {

inline Grid GridOf(std::initializer_list<std::string_view> rows) {
    std::string text;
    for (std::string_view row : rows) {
        text.append(row);
        text.push_back('\n');
    }
    std::string error;
    auto grid = ParseGridText(text, error);
    EXPECT_TRUE(grid.has_value()) << error;
    return grid.value_or(Grid{});
}

}  // namespace Maze::test
