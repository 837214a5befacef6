/*
 * Searches the grid for a path by moving nodes from an open list to a closed one. Each round of
 * FindPath closes the open node of lowest F, asks SurrroundPoints for the neighbours that CanReach
 * accepts, and opens the new ones through NotFoundPoint. A closed cell is not accepted again, so
 * every round uses up one cell and the search must end.
 */
#include "game/world/Maze.h"

#include <cstdlib>
#include <utility>

namespace Maze {

// ---- ListHelper ----

bool ListHelper::Exists(const PointList& points, const Point& point) { return Exists(points, point.X, point.Y); }

bool ListHelper::Exists(const PointList& points, int x, int y) {
    for (const PointPtr& p : points)
        if (p->X == x && p->Y == y) return true;
    return false;
}

PointPtr ListHelper::Get(const PointList& points, const Point& point) {
    for (const PointPtr& p : points)
        if (p->X == point.X && p->Y == point.Y) return p;
    return nullptr;
}

void ListHelper::Add(PointList& points, int x, int y) { points.push_back(std::make_shared<Point>(x, y)); }

PointPtr ListHelper::MinPoint(const PointList& points) {
    // A strict comparison keeps the first of several equal F: the same pick as a stable sort by F.
    PointPtr best;
    for (const PointPtr& p : points)
        if (!best || p->F < best->F) best = p;
    return best;
}

void ListHelper::Remove(PointList& points, int x, int y) {
    for (auto it = points.begin(); it != points.end(); ++it) {
        if ((*it)->X == x && (*it)->Y == y) {
            points.erase(it);
            return;
        }
    }
}

// ---- Maze ----

Maze::Maze(Grid maze, int x, int y) : OBLIQUE(x), STEP(y), MazeArray(std::move(maze)) {
    const auto cells = static_cast<std::size_t>(MazeArray.CellCount());
    OpenList.reserve(cells);
    CloseList.reserve(cells);
}

bool Maze::CanReach(int x, int y) const { return MazeArray.Inside(x, y) && MazeArray(x, y) == 0; }

// The closed list is searched too, so the answer changes as FindPath goes on. When corners may not
// be cut, a step from (5, 5) to (4, 6) needs both (4, 5) and (5, 6) walkable.
bool Maze::CanReach(const Point& start, int x, int y, bool IsIgnoreCorner) const {
    if (!CanReach(x, y) || ListHelper::Exists(CloseList, x, y)) return false;
    if (std::abs(x - start.X) + std::abs(y - start.Y) == 1) return true;
    if (IsIgnoreCorner) return true;
    // Corners not to be cut: both cells beside the diagonal step must be walkable.
    return CanReach(x, start.Y) && CanReach(start.X, y);
}

PointList Maze::SurrroundPoints(const Point& point, bool IsIgnoreCorner) const {
    PointList surround;
    surround.reserve(9);
    // The loops include the centre cell itself; it drops out because FindPath closes it before
    // asking.
    for (int x = point.X - 1; x <= point.X + 1; ++x)
        for (int y = point.Y - 1; y <= point.Y + 1; ++y)
            if (CanReach(point, x, y, IsIgnoreCorner)) ListHelper::Add(surround, x, y);
    return surround;
}

// `point` must already have its parent, or the cost so far counts as 0. With 42 and 47, a diagonal
// step from the start gives 47 and a straight one after it 47 + 42 = 89.
int Maze::CalcG(const Point& start, const Point& point) const {
    const int step = std::abs(point.X - start.X) + std::abs(point.Y - start.Y) == 2 ? STEP : OBLIQUE;
    const int parentG = point.ParentPoint ? point.ParentPoint->G : 0;
    return step + parentG;
}

// This can exceed the true cost: with STEP 47 and OBLIQUE 42, a goal 3 rows and 2 columns off is
// estimated at 235, while two diagonal steps and a straight one cost 136.
int Maze::CalcH(const Point& end, const Point& point) const {
    return STEP * (std::abs(point.X - end.X) + std::abs(point.Y - end.Y));
}

void Maze::NotFoundPoint(const PointPtr& tempStart, const Point& end, const PointPtr& point) {
    point->ParentPoint = tempStart;
    point->G = CalcG(*tempStart, *point);
    point->H = CalcH(end, *point);
    point->CalcF();
    OpenList.push_back(point);
}

PointPtr Maze::FindPath(const PointPtr& start, const PointPtr& end, bool IsIgnoreCorner) {
    if (!start || !end) return nullptr;
    OpenList.push_back(start);
    while (!OpenList.empty()) {
        PointPtr tempStart = ListHelper::MinPoint(OpenList);
        // Remove that very entry (each cell is on the open list at most once).
        for (auto it = OpenList.begin(); it != OpenList.end(); ++it) {
            if (*it == tempStart) {
                OpenList.erase(it);
                break;
            }
        }
        CloseList.push_back(tempStart);

        for (const PointPtr& point : SurrroundPoints(*tempStart, IsIgnoreCorner)) {
            // An open node keeps its first parent and its costs.
            if (!ListHelper::Exists(OpenList, *point)) NotFoundPoint(tempStart, *end, point);
        }
        // The start cell is closed in the first round and cannot be reopened, so when it is also
        // the goal the loop runs until the open list is empty and the result is null.
        if (PointPtr found = ListHelper::Get(OpenList, *end)) return found;
    }
    return nullptr;
}

}  // namespace Maze
