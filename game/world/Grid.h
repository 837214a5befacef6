#pragma once
// The walkability grid of a map: rows x columns of ints, 0 = walkable, anything else = blocked.
// Cells are addressed (row, column), row-major.
#include <cstddef>
#include <vector>

namespace Maze {

/// A cell of a grid, (row, column).
struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
};

class Grid {
public:
    Grid() = default;
    Grid(int rows, int cols, int fill = 0)
        : rows_(rows < 0 ? 0 : rows), cols_(cols < 0 ? 0 : cols),
          cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), fill) {}

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    int CellCount() const { return rows_ * cols_; }
    bool Inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }

    /// The cell value; the caller checks Inside first.
    int& operator()(int row, int col) { return cells_[Index(row, col)]; }
    int operator()(int row, int col) const { return cells_[Index(row, col)]; }

    /// The cell value, or `outside` for a cell beyond the grid.
    int Get(int row, int col, int outside = 1) const { return Inside(row, col) ? cells_[Index(row, col)] : outside; }

    bool operator==(const Grid&) const = default;

private:
    std::size_t Index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
    }
    int rows_ = 0;
    int cols_ = 0;
    std::vector<int> cells_;
};

}  // namespace Maze
