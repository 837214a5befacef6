#include "game/world/FastMaze.h"

#include <algorithm>
#include <cstdlib>

namespace Maze {
namespace {

// Neighbours in the order the list-based finder adds them: row - 1 first, and within a row
// column - 1 first. The order decides ties, so it must not change.
constexpr int kDr[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int kDc[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

constexpr std::int64_t Key(int f, std::uint32_t order) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(f)) << 32) |
           static_cast<std::int64_t>(order);
}

}  // namespace

void FastMaze::SetGrid(const Grid& grid, int oblique, int step) {
    rows_ = grid.Rows();
    cols_ = grid.Cols();
    oblique_ = oblique;
    step_ = step;
    stride_ = cols_ + 2 * kPad;
    const auto cells = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(rows_ + 2 * kPad);

    blocked_.assign(cells, 1);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            blocked_[static_cast<std::size_t>(Index(r, c))] = grid(r, c) == 0 ? 0 : 1;

    closed_.assign((cells + 63) / 64, 0);
    openStamp_.assign(cells, 0);
    stamp_ = 0;
    g_.assign(cells, 0);
    parent_.assign(cells, -1);
    depth_.assign(cells, 0);
    opened_.assign(cells, 0);
    heap_.assign(cells, 0);
    heapSize_ = 0;
    path_.assign(cells, Cell{});
    pathLength_ = 0;
    cost_ = 0;
}

void FastMaze::HeapPush(std::int64_t key) {
    std::size_t i = heapSize_++;
    while (i > 0) {
        const std::size_t up = (i - 1) / 2;
        if (heap_[up] <= key) break;
        heap_[i] = heap_[up];
        i = up;
    }
    heap_[i] = key;
}

std::int64_t FastMaze::HeapPop() {
    const std::int64_t top = heap_[0];
    const std::int64_t last = heap_[--heapSize_];
    std::size_t i = 0;
    for (;;) {
        std::size_t child = 2 * i + 1;
        if (child >= heapSize_) break;
        if (child + 1 < heapSize_ && heap_[child + 1] < heap_[child]) ++child;
        if (last <= heap_[child]) break;
        heap_[i] = heap_[child];
        i = child;
    }
    if (heapSize_ > 0) heap_[i] = last;
    return top;
}

void FastMaze::BuildPath(int endIndex) {
    const auto length = static_cast<std::size_t>(depth_[static_cast<std::size_t>(endIndex)]) + 1;
    std::size_t k = length;
    for (int i = endIndex; i >= 0; i = parent_[static_cast<std::size_t>(i)]) path_[--k] = CellOf(i);
    pathLength_ = length;
}

bool FastMaze::FindPath(Cell start, Cell end, bool ignoreCorner) {
    pathLength_ = 0;
    cost_ = 0;
    // The end must be a walkable cell of the grid, and it can never be opened when it is the
    // start (the start is closed first). A start more than one cell outside the grid has no
    // neighbour in it. All of these fail without a search, as the full search would.
    if (end.row < 0 || end.row >= rows_ || end.col < 0 || end.col >= cols_) return false;
    if (blocked_[static_cast<std::size_t>(Index(end.row, end.col))] != 0) return false;
    if (start == end) return false;
    if (start.row < -1 || start.row > rows_ || start.col < -1 || start.col > cols_) return false;

    if (++stamp_ == 0) {  // wrapped: forget every old stamp
        std::fill(openStamp_.begin(), openStamp_.end(), 0u);
        stamp_ = 1;
    }
    std::fill(closed_.begin(), closed_.end(), std::uint64_t{0});
    heapSize_ = 0;

    const int endIndex = Index(end.row, end.col);
    const int startIndex = Index(start.row, start.col);
    {
        const auto s = static_cast<std::size_t>(startIndex);
        openStamp_[s] = stamp_;
        g_[s] = 0;
        parent_[s] = -1;
        depth_[s] = 0;
    }
    std::uint32_t order = 0;
    opened_[order] = startIndex;
    HeapPush(Key(0, order++));

    int offset[8];
    for (int k = 0; k < 8; ++k) offset[k] = kDr[k] * stride_ + kDc[k];

    while (heapSize_ > 0) {
        const int cur = opened_[static_cast<std::uint32_t>(HeapPop() & 0xffffffff)];
        Close(cur);
        const int curRow = cur / stride_ - kPad;
        const int curCol = cur % stride_ - kPad;
        const int curG = g_[static_cast<std::size_t>(cur)];
        const int curDepth = depth_[static_cast<std::size_t>(cur)] + 1;
        for (int k = 0; k < 8; ++k) {
            const int nb = cur + offset[k];
            const auto n = static_cast<std::size_t>(nb);
            if (blocked_[n] != 0 || Closed(nb) || openStamp_[n] == stamp_) continue;
            const bool diagonal = kDr[k] != 0 && kDc[k] != 0;
            if (diagonal && !ignoreCorner &&
                (blocked_[static_cast<std::size_t>(cur + kDr[k] * stride_)] != 0 ||
                 blocked_[static_cast<std::size_t>(cur + kDc[k])] != 0))
                continue;
            const int g = curG + (diagonal ? step_ : oblique_);
            const int h = step_ * (std::abs(curRow + kDr[k] - end.row) + std::abs(curCol + kDc[k] - end.col));
            openStamp_[n] = stamp_;
            g_[n] = g;
            parent_[n] = cur;
            depth_[n] = curDepth;
            if (nb == endIndex) {  // the goal is taken the moment it is first opened
                BuildPath(nb);
                cost_ = g;
                return true;
            }
            opened_[order] = nb;
            HeapPush(Key(g + h, order++));
        }
    }
    return false;
}

}  // namespace Maze
