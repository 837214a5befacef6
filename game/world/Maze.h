#pragma once
// The monsters' and rivals' path finder: a best-first search of the A* family over the map's
// walkability grid. Eight directions, diagonal steps may cut past blocked corners, the
// remaining cost is estimated from the Manhattan distance, and the search stops as soon as
// the goal cell is first put on the open list (so the path found need not be the cheapest).
//
// The two step costs keep the names they have always had, crossed over: a straight step costs
// OBLIQUE, a diagonal step costs STEP, and the estimate uses STEP per unit of distance.
// The map grid passes columns + 1 as OBLIQUE and rows + 1 as STEP (42/47 on the normal map,
// 30/22 on the endless one).
//
// This is the plain, list-based finder: it is the definition of which path a walker takes.
// FastMaze (FastMaze.h) gives the very same answers quickly.
#include <memory>
#include <vector>

#include "game/world/Grid.h"

namespace Maze {

class Point;
using PointPtr = std::shared_ptr<Point>;
using PointList = std::vector<PointPtr>;

/// A search node. Two nodes "match" when their X and Y are equal.
class Point {
public:
    Point(int x, int y) : X(x), Y(y) {}

    /// F = G + H.
    void CalcF() { F = G + H; }

    PointPtr ParentPoint;  ///< the node through which this one was reached, or null
    int F = 0;             ///< G + H
    int G = 0;             ///< cost from the start along the parent chain
    int H = 0;             ///< estimated cost to the end cell
    int X = 0;             ///< row
    int Y = 0;             ///< column
};

/// List operations over nodes, searched linearly by coordinates.
class ListHelper {
public:
    static bool Exists(const PointList& points, const Point& point);
    static bool Exists(const PointList& points, int x, int y);
    /// The first entry that matches `point`, or null.
    static PointPtr Get(const PointList& points, const Point& point);
    /// Appends a new Point(x, y) without looking for an existing match.
    static void Add(PointList& points, int x, int y);
    /// The entry with the lowest F; among equal F the one that comes first. The list is not reordered.
    static PointPtr MinPoint(const PointList& points);
    /// Removes the (first) entry with these coordinates.
    static void Remove(PointList& points, int x, int y);
};

/// One search. Make a new one per path request; it keeps its lists for the request only.
class Maze {
public:
    /// `x` is OBLIQUE (straight step), `y` is STEP (diagonal step and estimate factor).
    Maze(Grid maze, int x, int y);

    /// The node of the end cell, whose parent chain leads back to `start` (the very object
    /// passed in), or null when there is no path: the end is blocked or outside the grid,
    /// walled off, or the same cell as the start. The start cell is not tested.
    PointPtr FindPath(const PointPtr& start, const PointPtr& end, bool IsIgnoreCorner);

    /// The neighbours of `point` that pass the neighbour test, as new nodes, in the order
    /// up-left, up, up-right, left, right, down-left, down, down-right (up = row - 1).
    PointList SurrroundPoints(const Point& point, bool IsIgnoreCorner) const;
    /// Inside the grid and walkable.
    bool CanReach(int x, int y) const;
    /// Walkable, not closed, and (for a diagonal step with corners not to be cut) not
    /// squeezing past a blocked cell.
    bool CanReach(const Point& start, int x, int y, bool IsIgnoreCorner) const;
    /// Step cost from `start` to `point` plus the G of `point`'s parent.
    int CalcG(const Point& start, const Point& point) const;
    /// STEP x Manhattan distance.
    int CalcH(const Point& end, const Point& point) const;
    /// Opens `point` from `tempStart`: parent, G, H, F, then onto the open list.
    void NotFoundPoint(const PointPtr& tempStart, const Point& end, const PointPtr& point);

    int OBLIQUE = 0;  ///< cost of a straight step
    int STEP = 0;     ///< cost of a diagonal step, and the factor of the estimate
    Grid MazeArray;
    PointList CloseList;
    PointList OpenList;  ///< in the order the nodes were added
};

}  // namespace Maze
