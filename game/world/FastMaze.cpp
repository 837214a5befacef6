#include "game/world/FastMaze.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Maze {
namespace {

// Neighbours in the order the list-based finder adds them: row - 1 first, and within a row
// column - 1 first. The order decides ties, so it must not change.
constexpr int kDr[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int kDc[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

constexpr std::int64_t kHeapSentinel = std::numeric_limits<std::int64_t>::max();

// Orders by F, then by order of opening: exactly the list's "lowest F, first added".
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
    const int paddedRows = rows_ + 2 * kPad;
    const auto cells = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(paddedRows);

    mark_.assign(cells, kBlocked);
    coord_.resize(cells);
    for (int i = 0; i < static_cast<int>(cells); ++i) coord_[static_cast<std::size_t>(i)] = CellOf(i);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (grid(r, c) == 0) mark_[static_cast<std::size_t>(Index(r, c))] = 0;
    base_ = 0;

    node_.assign(cells, Node{0, -1});
    opened_.assign(cells, 0);
    heap_.assign(cells + 1, kHeapSentinel);  // + 1: room for the sentinel behind the last entry
    path_.assign(cells, Cell{});
    pathLength_ = 0;
    cost_ = 0;
    area_.assign(cells, -1);
    LabelAreas();
}

void FastMaze::LabelAreas() {
    // A flood per unlabelled walkable cell; opened_ serves as the queue.
    int next = 0;
    const int offset[8] = {-stride_ - 1, -stride_, -stride_ + 1, -1, 1, stride_ - 1, stride_, stride_ + 1};
    for (std::size_t seed = 0; seed < mark_.size(); ++seed) {
        if (mark_[seed] == kBlocked || area_[seed] >= 0) continue;
        std::size_t head = 0, tail = 0;
        opened_[tail++] = static_cast<int>(seed);
        area_[seed] = next;
        while (head < tail) {
            const int cur = opened_[head++];
            for (int d : offset) {
                const auto n = static_cast<std::size_t>(cur + d);
                if (mark_[n] == kBlocked || area_[n] >= 0) continue;
                area_[n] = next;
                opened_[tail++] = static_cast<int>(n);
            }
        }
        ++next;
    }
}

bool FastMaze::SameArea(int startIndex, int endIndex) const {
    const int want = area_[static_cast<std::size_t>(endIndex)];
    const auto s = static_cast<std::size_t>(startIndex);
    if (area_[s] >= 0) return area_[s] == want;
    // A blocked start, or one just outside the grid, reaches the areas of its neighbours.
    const int offset[8] = {-stride_ - 1, -stride_, -stride_ + 1, -1, 1, stride_ - 1, stride_, stride_ + 1};
    for (int d : offset)
        if (area_[static_cast<std::size_t>(startIndex + d)] == want) return true;
    return false;
}

namespace {

// Adds `key`; heap[size] stays the sentinel behind the last entry.
inline void HeapPush(std::int64_t* heap, std::size_t& size, std::int64_t key) {
    std::size_t i = size++;
    heap[size] = kHeapSentinel;
    while (i > 0) {
        const std::size_t up = (i - 1) / 2;
        if (heap[up] <= key) break;
        heap[i] = heap[up];
        i = up;
    }
    heap[i] = key;
}

// Puts `key` in place of the front entry, sifting it down from the top: a freshly opened
// neighbour is often the cheapest node of all and then stays right there.
// heap[size] must be the sentinel.
inline void HeapReplaceTop(std::int64_t* heap, std::size_t size, std::int64_t key) {
    std::size_t i = 0;
    for (std::size_t child = 1; child < size; child = 2 * i + 1) {
        child += heap[child + 1] < heap[child] ? 1 : 0;
        if (key <= heap[child]) break;
        heap[i] = heap[child];
        i = child;
    }
    heap[i] = key;
}

// Drops the front entry. Bottom-up: the hole walks down to a leaf along the smaller
// children, then the last entry (usually one of the dearest) rises from there.
inline void HeapPop(std::int64_t* heap, std::size_t& size) {
    const std::size_t n = --size;
    const std::int64_t last = heap[n];
    heap[n] = kHeapSentinel;
    std::size_t i = 0;
    for (std::size_t child = 1; child < n; child = 2 * i + 1) {
        child += heap[child + 1] < heap[child] ? 1 : 0;
        heap[i] = heap[child];
        i = child;
    }
    while (i > 0) {
        const std::size_t up = (i - 1) / 2;
        if (heap[up] <= last) break;
        heap[i] = heap[up];
        i = up;
    }
    heap[i] = last;
}

}  // namespace

void FastMaze::BuildPath(int endIndex) {
    std::size_t length = 0;
    for (int i = endIndex; i >= 0; i = node_[static_cast<std::size_t>(i)].parent) ++length;
    std::size_t k = length;
    for (int i = endIndex; i >= 0; i = node_[static_cast<std::size_t>(i)].parent)
        path_[--k] = coord_[static_cast<std::size_t>(i)];
    pathLength_ = length;
}

bool FastMaze::FindPath(Cell start, Cell end, bool ignoreCorner) {
    pathLength_ = 0;
    cost_ = 0;
    // The end must be a walkable cell of the grid, and it can never be opened when it is the
    // start (the start is closed first). A start more than one cell outside the grid has no
    // neighbour in it. All of these fail without a search, as the full search would.
    if (end.row < 0 || end.row >= rows_ || end.col < 0 || end.col >= cols_) return false;
    const int endIndex = Index(end.row, end.col);
    if (mark_[static_cast<std::size_t>(endIndex)] == kBlocked) return false;
    if (start == end) return false;
    if (start.row < -1 || start.row > rows_ || start.col < -1 || start.col > cols_) return false;
    const int startIndex = Index(start.row, start.col);
    if (areaCheck_ && !SameArea(startIndex, endIndex)) return false;

    base_ += 2;
    if (base_ >= kBlocked - 1) {  // the marks ran out: forget every old one
        for (std::uint32_t& m : mark_)
            if (m != kBlocked) m = 0;
        base_ = 2;
    }
    const std::uint32_t open = base_, closed = base_ + 1;
    std::uint32_t* const mark = mark_.data();
    Node* const node = node_.data();
    const Cell* const coord = coord_.data();
    std::int64_t* const heap = heap_.data();
    std::size_t heapSize = 0;
    int* const opened = opened_.data();

    // A blocked start keeps its mark: it is never anybody's neighbour anyway.
    if (mark[startIndex] != kBlocked) mark[startIndex] = open;
    node[startIndex] = Node{0, -1};
    std::uint32_t order = 0;
    opened[order] = startIndex;
    HeapPush(heap, heapSize, Key(0, order++));

    const int stride = stride_;
    const int oblique = oblique_, step = step_;
    int cur = 0, curG = 0;
    // The node being expanded stays at the front of the heap until its first opened
    // neighbour takes its place: one walk through the heap instead of a pop and a push.
    bool frontTaken = false;

    // One neighbour: open it unless it is blocked, open or closed already. True when it is the end.
    auto visit = [&]<int k>() {
        constexpr int dr = kDr[k], dc = kDc[k];
        constexpr bool diagonal = dr != 0 && dc != 0;
        const int nb = cur + dr * stride + dc;
        if (mark[nb] >= open) return false;
        if constexpr (diagonal) {
            if (!ignoreCorner && (mark[cur + dr * stride] == kBlocked || mark[cur + dc] == kBlocked)) return false;
        }
        const int g = curG + (diagonal ? step : oblique);
        mark[nb] = open;
        node[nb] = Node{g, cur};
        if (nb == endIndex) return true;
        const int h = step * (std::abs(coord[nb].row - end.row) + std::abs(coord[nb].col - end.col));
        opened[order] = nb;
        if (frontTaken) {
            HeapPush(heap, heapSize, Key(g + h, order++));
        } else {
            HeapReplaceTop(heap, heapSize, Key(g + h, order++));
            frontTaken = true;
        }
        return false;
    };

    while (heapSize > 0) {
        cur = opened[static_cast<std::uint32_t>(heap[0] & 0xffffffff)];
        frontTaken = false;
        if (mark[cur] != kBlocked) mark[cur] = closed;
        curG = node[cur].g;
        if (visit.template operator()<0>() || visit.template operator()<1>() || visit.template operator()<2>() ||
            visit.template operator()<3>() || visit.template operator()<4>() || visit.template operator()<5>() ||
            visit.template operator()<6>() || visit.template operator()<7>()) {
            BuildPath(endIndex);
            cost_ = node[endIndex].g;
            return true;
        }
        if (!frontTaken) HeapPop(heap, heapSize);
    }
    return false;
}

}  // namespace Maze
