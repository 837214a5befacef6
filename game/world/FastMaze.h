#pragma once
// The quick path finder: the same search as Maze::Maze (same path, same costs, same failures,
// for every grid and every pair of cells), built for speed. The open list is a binary heap
// keyed by (F, order of opening), which picks exactly the node the list-based finder picks;
// closed cells are a bitmap and each cell remembers when it was opened.
//
// SetGrid takes a snapshot of the grid and sizes every buffer for it; searches after that
// allocate nothing, and one FastMaze is reused for any number of searches on its grid.
#include <cstdint>
#include <span>
#include <vector>

#include "game/world/Grid.h"

namespace Maze {

struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
};

class FastMaze {
public:
    FastMaze() = default;
    /// Same as SetGrid.
    FastMaze(const Grid& grid, int oblique, int step) { SetGrid(grid, oblique, step); }

    /// Copies the grid (0 = walkable) and the costs: `oblique` per straight step, `step` per
    /// diagonal step and per unit of estimate. Buffers are kept when the size does not grow.
    void SetGrid(const Grid& grid, int oblique, int step);

    /// Searches from `start` to `end`. True when a path was found; then Path() and Cost()
    /// describe it until the next search. Allocates nothing.
    bool FindPath(Cell start, Cell end, bool IsIgnoreCorner = true);

    /// The cells from the start to the end, both included (empty after a failed search).
    std::span<const Cell> Path() const { return {path_.data(), pathLength_}; }
    /// G of the end cell after a successful search.
    int Cost() const { return cost_; }

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }

private:
    // The grid is stored with a border of two blocked cells, so that a start one cell outside
    // the grid still has a place and no neighbour lookup ever needs a bounds check.
    static constexpr int kPad = 2;

    int Index(int row, int col) const { return (row + kPad) * stride_ + (col + kPad); }
    Cell CellOf(int index) const { return {index / stride_ - kPad, index % stride_ - kPad}; }
    bool Closed(int index) const { return (closed_[static_cast<std::size_t>(index) >> 6] >> (index & 63)) & 1u; }
    void Close(int index) { closed_[static_cast<std::size_t>(index) >> 6] |= std::uint64_t{1} << (index & 63); }
    void HeapPush(std::int64_t key);
    std::int64_t HeapPop();
    void BuildPath(int endIndex);

    int rows_ = 0, cols_ = 0, stride_ = 0;
    int oblique_ = 0, step_ = 0;
    std::vector<std::uint8_t> blocked_;      // padded grid, 1 = blocked
    std::vector<std::uint64_t> closed_;      // bit per padded cell
    std::vector<std::uint32_t> openStamp_;   // == stamp_ when opened in the current search
    std::vector<int> g_;                     // per padded cell
    std::vector<int> parent_;                // per padded cell, -1 for the start
    std::vector<int> depth_;                 // cells from the start, per padded cell
    std::vector<int> opened_;                // opening order -> padded cell
    std::vector<std::int64_t> heap_;         // (F << 32) | opening order, min at the front
    std::size_t heapSize_ = 0;
    std::uint32_t stamp_ = 0;
    std::vector<Cell> path_;
    std::size_t pathLength_ = 0;
    int cost_ = 0;
};

}  // namespace Maze
