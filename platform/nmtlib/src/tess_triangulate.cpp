/*
 * Cuts a plane region with holes into triangles by clipping convex corners off a ring of linked
 * nodes until two are left. Holes are first spliced into the outer ring through bridges, so that a
 * single ring is clipped. When no corner can go, Clip tidies the ring, then cuts off local
 * crossings, then splits the ring and starts again on both halves. Rings share one node array and
 * are named by a node's index, which stays good as the array grows because removed nodes are only
 * unlinked.
 */
#include "tess_triangulate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nmtlib {
namespace {

// The polygon being clipped, as a ring of nodes linked both ways; a bridge to a hole repeats the
// two points it joins.
class EarClipper {
public:
    EarClipper(const std::vector<IwVector2d>& points, std::vector<std::array<int, 3>>& triangles)
        : m_points(points), m_triangles(triangles) {}

    // The ring of indices, as given; -1 for an empty ring.
    int Ring(const std::vector<int>& indices) {
        int last = -1;
        for (const int index : indices)
            last = Insert(index, last);
        // A polygon may arrive closed, its last point repeating the first; the repeat would make
        // an edge of no length, so A B C A becomes the ring A B C.
        if (last >= 0 && Equals(last, Next(last))) {
            const int next = Next(last);
            Remove(last);
            last = next;
        }
        return last;
    }

    // Joins each hole to the outer ring, leftmost holes first, and returns the joined ring.
    int JoinHoles(int outer, const std::vector<int>& holes) {
        std::vector<int> leftmost;
        for (const int hole : holes)
            if (hole >= 0)
                leftmost.push_back(Leftmost(hole));
        // Bridges are sought towards smaller x, so working from the left lets a hole be joined to
        // one that is already part of the ring.
        std::sort(leftmost.begin(), leftmost.end(),
                  [this](int a, int b) { return X(a) != X(b) ? X(a) < X(b) : Y(a) < Y(b); });
        for (const int hole : leftmost)
            outer = JoinHole(hole, outer);
        return outer;
    }

    // Clips ears while walking the ring; pass tells which fallbacks have been used. The square 0 1
    // 2 3 entered at node 3 gives the triangle 2 3 0, moves on to node 1 for 0 1 2, and ends with
    // nodes 0 and 2, each having equal neighbours.
    void Clip(int ear, int pass) {
        if (ear < 0)
            return;
        int stop = ear;
        while (Prev(ear) != Next(ear)) {
            const int prev = Prev(ear);
            const int next = Next(ear);
            if (IsEar(ear)) {
                m_triangles.push_back({Index(prev), Index(ear), Index(next)});
                Remove(ear);
                // Passing over the node after the cut helps to avoid a fan of slivers round one
                // point. The round starts afresh, since the cut may have made new ears.
                ear = Next(next);
                stop = ear;
                continue;
            }
            ear = next;
            if (ear != stop)
                continue;
            // No ear in a whole round: tidy the ring, cut off local crossings, then split it.
            if (pass == 0)
                Clip(Filter(ear, -1), 1);
            else if (pass == 1)
                Clip(CureLocalCrossings(Filter(ear, -1)), 2);
            else
                SplitAndClip(ear);
            break;
        }
    }

private:
    struct Node {
        int index;
        int prev;
        int next;
    };

    int Index(int n) const { return m_nodes[n].index; }
    int Prev(int n) const { return m_nodes[n].prev; }
    int Next(int n) const { return m_nodes[n].next; }
    double X(int n) const { return m_points[Index(n)].x; }
    double Y(int n) const { return m_points[Index(n)].y; }
    bool Equals(int a, int b) const { return X(a) == X(b) && Y(a) == Y(b); }

    // Twice the area of the triangle p q r, negative when it turns counterclockwise.
    double Area(int p, int q, int r) const {
        // For (0,0), (1,0), (1,1) this is 0 * 0 - 1 * 1 = -1, a left turn.
        return (Y(q) - Y(p)) * (X(r) - X(q)) - (X(q) - X(p)) * (Y(r) - Y(q));
    }

    // Needs a, b, c counterclockwise; points on the sides and corners count as inside.
    static bool InTriangle(double ax, double ay, double bx, double by, double cx, double cy,
                           double px, double py) {
        return (cx - px) * (ay - py) >= (ax - px) * (cy - py) &&
               (ax - px) * (by - py) >= (bx - px) * (ay - py) &&
               (bx - px) * (cy - py) >= (cx - px) * (by - py);
    }

    int Insert(int index, int last) {
        const int n = static_cast<int>(m_nodes.size());
        if (last < 0) {
            m_nodes.push_back({index, n, n});
        } else {
            m_nodes.push_back({index, last, Next(last)});
            m_nodes[Next(last)].prev = n;
            m_nodes[last].next = n;
        }
        return n;
    }

    // The removed node keeps its own links, and Filter steps back through them.
    void Remove(int n) {
        m_nodes[Next(n)].prev = Prev(n);
        m_nodes[Prev(n)].next = Next(n);
    }

    // Drops repeated points and spikes (a point whose neighbours coincide); the ring keeps every
    // other point, collinear ones included, since neighbouring faces share them.
    int Filter(int start, int end) {
        if (end < 0)
            end = start;
        int p = start;
        bool again = false;
        do {
            again = false;
            if (Equals(p, Next(p)) ||
                (Area(Prev(p), p, Next(p)) == 0 && Equals(Prev(p), Next(p)))) {
                Remove(p);
                // Dropping a point can turn its neighbour into a repeat or a spike, so the walk
                // steps back one node and makes a full round from there.
                p = end = Prev(p);
                if (p == Next(p))
                    break;
                again = true;
            } else {
                p = Next(p);
            }
        } while (again || p != end);
        return end;
    }

    // An ear is a strictly convex corner whose triangle no other point of the ring blocks. Only
    // reflex or straight points are tested, since in a simple ring one of them is inside whenever
    // the ring enters the triangle. Nodes sharing a corner's index are passed over, or the copies
    // made by bridges would block the ear.
    bool IsEar(int ear) const {
        const int a = Prev(ear);
        const int c = Next(ear);
        if (Area(a, ear, c) >= 0)
            return false;
        for (int p = Next(c); p != a; p = Next(p))
            if (Index(p) != Index(a) && Index(p) != Index(ear) && Index(p) != Index(c) &&
                InTriangle(X(a), Y(a), X(ear), Y(ear), X(c), Y(c), X(p), Y(p)) &&
                Area(Prev(p), p, Next(p)) >= 0)
                return false;
        return true;
    }

    int Leftmost(int start) const {
        int leftmost = start;
        int p = start;
        do {
            if (X(p) < X(leftmost) || (X(p) == X(leftmost) && Y(p) < Y(leftmost)))
                leftmost = p;
            p = Next(p);
        } while (p != start);
        return leftmost;
    }

    // Whether the line from a towards b sets out into the region. At a convex corner b must lie
    // between the two sides or on them; otherwise it need only miss the wedge outside.
    bool LocallyInside(int a, int b) const {
        return Area(Prev(a), a, Next(a)) < 0 ? Area(a, b, Next(a)) >= 0 && Area(a, Prev(a), b) >= 0
                                             : Area(a, b, Prev(a)) < 0 || Area(a, Next(a), b) < 0;
    }

    // For two nodes at the same point, such as the copies left by a bridge: whether the corner at
    // m encloses the one at p.
    bool SectorContainsSector(int m, int p) const {
        return Area(Prev(m), m, Prev(p)) < 0 && Area(Next(p), m, Next(m)) < 0;
    }

    // The outer point the hole's leftmost point is joined to: seen from it along -x, the nearest
    // outer edge's end, or a reflex point in front of it at the smallest angle.
    int Bridge(int hole, int outer) const {
        const double hx = X(hole);
        const double hy = Y(hole);
        double qx = -std::numeric_limits<double>::infinity();
        int m = -1;
        int p = outer;
        do {
            const int n = Next(p);
            // Only edges running down count, since in a counterclockwise ring they have the region
            // towards larger x. For the edge (0,4) to (1,0) and a hole at (3,2), x is 0 + (2 - 4)
            // * 1 / -4 = 0.5 and m is (0,4), the end with the smaller x.
            if (hy <= Y(p) && hy >= Y(n) && Y(n) != Y(p)) {
                const double x = X(p) + (hy - Y(p)) * (X(n) - X(p)) / (Y(n) - Y(p));
                if (x <= hx && x > qx) {
                    qx = x;
                    m = X(p) < X(n) ? p : n;
                    if (x == hx)
                        return m;
                }
            }
            p = n;
        } while (p != outer);
        if (m < 0)
            return -1;
        const int stop = m;
        const double mx = X(m);
        const double my = Y(m);
        double tanMin = std::numeric_limits<double>::infinity();
        p = m;
        do {
            // A point can hide m only from within the triangle of the hole point, the crossing and
            // m. Its corners change places with m above or below the ray, because InTriangle needs
            // them counterclockwise.
            if (hx >= X(p) && X(p) >= mx && hx != X(p) &&
                InTriangle(hy < my ? hx : qx, hy, mx, my, hy < my ? qx : hx, hy, X(p), Y(p))) {
                const double tangent = std::abs(hy - Y(p)) / (hx - X(p));
                if (LocallyInside(p, hole) &&
                    (tangent < tanMin ||
                     (tangent == tanMin &&
                      (X(p) > X(m) || (X(p) == X(m) && SectorContainsSector(m, p)))))) {
                    m = p;
                    tanMin = tangent;
                }
            }
            p = Next(p);
        } while (p != stop);
        return m;
    }

    // Links a to b by two coincident cuts, making one ring two (or two rings one); returns the
    // copy of b.
    int Split(int a, int b) {
        // Splitting the ring 0 1 2 3 between 0 and 2 leaves 0 2 3 and, on the copies, 0 1 2.
        // Between two rings the same links lead to the hole, round it and back.
        const int a2 = static_cast<int>(m_nodes.size());
        m_nodes.push_back({Index(a), -1, -1});
        const int b2 = a2 + 1;
        m_nodes.push_back({Index(b), -1, -1});
        const int an = Next(a);
        const int bp = Prev(b);
        m_nodes[a].next = b;
        m_nodes[b].prev = a;
        m_nodes[a2].next = an;
        m_nodes[an].prev = a2;
        m_nodes[b2].next = a2;
        m_nodes[a2].prev = b2;
        m_nodes[bp].next = b2;
        m_nodes[b2].prev = bp;
        return b2;
    }

    int JoinHole(int hole, int outer) {
        const int bridge = Bridge(hole, outer);
        if (bridge < 0)
            return outer;
        const int back = Split(bridge, hole);
        Filter(back, Next(back));
        // The node to go on with comes from Filter, since bridge itself may have been dropped.
        return Filter(bridge, Next(bridge));
    }

    static int Sign(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

    bool OnSegment(int p, int q, int r) const {
        return X(q) <= std::max(X(p), X(r)) && X(q) >= std::min(X(p), X(r)) &&
               Y(q) <= std::max(Y(p), Y(r)) && Y(q) >= std::min(Y(p), Y(r));
    }

    bool Intersects(int p1, int q1, int p2, int q2) const {
        const int o1 = Sign(Area(p1, q1, p2));
        const int o2 = Sign(Area(p1, q1, q2));
        const int o3 = Sign(Area(p2, q2, p1));
        const int o4 = Sign(Area(p2, q2, q1));
        if (o1 != o2 && o3 != o4)
            return true;
        // Ends lying on the other segment count as crossings too; the signs alone can miss them
        // when points are collinear.
        return (o1 == 0 && OnSegment(p1, p2, q1)) || (o2 == 0 && OnSegment(p1, q2, q1)) ||
               (o3 == 0 && OnSegment(p2, p1, q2)) || (o4 == 0 && OnSegment(p2, q1, q2));
    }

    // Where the edge into p crosses the edge out of the node after it, one triangle replaces both
    // nodes, so that a and b become neighbours.
    int CureLocalCrossings(int start) {
        int p = start;
        do {
            const int a = Prev(p);
            const int b = Next(Next(p));
            if (!Equals(a, b) && Intersects(a, p, Next(p), b) && LocallyInside(a, b) &&
                LocallyInside(b, a)) {
                m_triangles.push_back({Index(a), Index(p), Index(b)});
                Remove(Next(p));
                Remove(p);
                // The walk needs a new start, as the old one may be among the removed nodes.
                p = start = b;
            }
            p = Next(p);
        } while (p != start);
        return Filter(p, -1);
    }

    bool CrossesRing(int a, int b) const {
        int p = a;
        do {
            const int n = Next(p);
            if (Index(p) != Index(a) && Index(n) != Index(a) && Index(p) != Index(b) &&
                Index(n) != Index(b) && Intersects(p, n, a, b))
                return true;
            p = n;
        } while (p != a);
        return false;
    }

    // Counts the edges to the right of the diagonal's middle, an odd count being inside; a
    // diagonal that crosses no edge can still run outside the region.
    bool MiddleInside(int a, int b) const {
        bool inside = false;
        const double px = (X(a) + X(b)) / 2;
        const double py = (Y(a) + Y(b)) / 2;
        int p = a;
        do {
            const int n = Next(p);
            if (((Y(p) > py) != (Y(n) > py)) && Y(n) != Y(p) &&
                (px < (X(n) - X(p)) * (py - Y(p)) / (Y(n) - Y(p)) + X(p)))
                inside = !inside;
            p = n;
        } while (p != a);
        return inside;
    }

    // Neighbours are refused, as is a cut in line with the nodes before both its ends. The last
    // case parts a ring that touches itself at a point where both corners are reflex.
    bool IsValidDiagonal(int a, int b) const {
        return Index(Next(a)) != Index(b) && Index(Prev(a)) != Index(b) && !CrossesRing(a, b) &&
               ((LocallyInside(a, b) && LocallyInside(b, a) && MiddleInside(a, b) &&
                 (Area(Prev(a), a, Prev(b)) != 0 || Area(a, Prev(b), b) != 0)) ||
                (Equals(a, b) && Area(Prev(a), a, Next(a)) > 0 && Area(Prev(b), b, Next(b)) > 0));
    }

    // Cuts the ring in two along a diagonal inside it and clips both halves.
    void SplitAndClip(int start) {
        int a = start;
        do {
            // Starting two nodes on and stopping before Prev(a) gives each half at least three
            // nodes and fewer than the whole ring, so the recursion ends.
            for (int b = Next(Next(a)); b != Prev(a); b = Next(b)) {
                if (Index(a) == Index(b) || !IsValidDiagonal(a, b))
                    continue;
                int c = Split(a, b);
                a = Filter(a, Next(a));
                c = Filter(c, Next(c));
                Clip(a, 0);
                Clip(c, 0);
                return;
            }
            a = Next(a);
        } while (a != start);
    }

    const std::vector<IwVector2d>& m_points;
    std::vector<std::array<int, 3>>& m_triangles;
    std::vector<Node> m_nodes;
};

} // namespace

void TriangulateRegion(const std::vector<IwVector2d>& points, const std::vector<int>& outer,
                       const std::vector<std::vector<int>>& holes,
                       std::vector<std::array<int, 3>>& triangles) {
    EarClipper clipper(points, triangles);
    const int ring = clipper.Ring(outer);
    if (ring < 0)
        return;
    std::vector<int> holeRings;
    for (const std::vector<int>& hole : holes)
        holeRings.push_back(clipper.Ring(hole));
    clipper.Clip(clipper.JoinHoles(ring, holeRings), 0);
}

} // namespace nmtlib
