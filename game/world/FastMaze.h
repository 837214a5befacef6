#pragma once
// The quick path finder: the same search as Maze::Maze (same path, same costs, same failures,
// for every grid and every pair of cells), built for speed. The open list is a binary heap
// keyed by (F, order of opening), which picks exactly the node the list-based finder picks;
// each cell carries one mark that says blocked, open or closed in the current search, so a
// neighbour is tested with a single load.
//
// SetGrid takes a snapshot of the grid, sizes every buffer for it and labels its connected
// areas; searches after that allocate nothing, and a goal in another area than the start is
// refused at once (the full search would fail after flooding the start's area). One
// FastMaze is reused for any number of searches on its grid.
#include <cstdint>
#include <span>
#include <vector>

#include "game/world/Grid.h"

namespace Maze {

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
    bool FindPath(Cell start, Cell end, bool ignoreCorner = true);

    /// The cells from the start to the end, both included (empty after a failed search).
    std::span<const Cell> Path() const { return {path_.data(), pathLength_}; }
    /// G of the end cell after a successful search.
    int Cost() const { return cost_; }

    /// The quick refusal of a goal outside the start's area is on by default; turning it off
    /// makes such searches flood the start's area as the list-based finder does (same answer,
    /// only slower). For measuring the search itself.
    void SetAreaCheck(bool on) { areaCheck_ = on; }

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }

private:
    // The grid is stored with a border of two blocked cells, so that a start one cell outside
    // the grid still has a place and no neighbour lookup ever needs a bounds check.
    static constexpr int kPad = 2;
    static constexpr std::uint32_t kBlocked = 0xffffffffu;

    int Index(int row, int col) const { return (row + kPad) * stride_ + (col + kPad); }
    Cell CellOf(int index) const { return {index / stride_ - kPad, index % stride_ - kPad}; }
    bool SameArea(int startIndex, int endIndex) const;
    void LabelAreas();
    void BuildPath(int endIndex);

    int rows_ = 0, cols_ = 0, stride_ = 0;
    int oblique_ = 0, step_ = 0;
    bool areaCheck_ = true;
    // Per padded cell: kBlocked, or base_ when open in this search, base_ + 1 when closed;
    // anything lower is a walkable cell untouched by this search.
    std::vector<std::uint32_t> mark_;
    std::uint32_t base_ = 0;
    std::vector<int> area_;  // per padded cell: connected area (8 directions), -1 blocked
    struct Node {
        int g;       // cost from the start
        int parent;  // padded cell, -1 for the start
    };
    std::vector<Node> node_;          // per padded cell, valid while marked in this search
    std::vector<Cell> coord_;         // per padded cell, its grid coordinates
    std::vector<int> opened_;         // order of opening -> padded cell
    std::vector<std::int64_t> heap_;  // (F << 32) | order of opening, min at the front
    std::vector<Cell> path_;
    std::size_t pathLength_ = 0;
    int cost_ = 0;
};

}  // namespace Maze
