#pragma once

#include "geo/records.h"
#include "geo_constants.h"

#include <cmath>

class geobject;

// A bounding-box tree over the edges of a vertex record, so that the crossings of a line or a
// segment with a long chain and the edges near a point are found without testing every edge.
// The tree's leaves are runs of consecutive edges, whose boxes stay small because a chain's
// neighbouring edges lie close together; each node holds the box of its leaves. Queries report
// edges in ascending order, as a scan from the first edge would meet them, so that the ordered
// insert of crossings sees them in the same order.
//
// Edge j joins vertex j - 1 to vertex j (j = 1 .. count - 1). Every box test is conservative:
// a coordinate that is not a number puts its edge in every box.

struct EdgeBox {
    double xmin;
    double ymin;
    double xmax;
    double ymax;
};

// The box within which an edge must lie, at least in part, to cross segment ab: the segment's
// box widened by the reach of a crossing beyond its ends (GeoDif of its length), twice GeoSnap
// and a bound on the rounding of the crossing point.
EdgeBox SegmentReach(const G_POINT& a, const G_POINT& b);
// Whether the edge p->q comes into the box; an edge with a coordinate that is not a number comes
// into every box.
bool EdgeMeetsBox(const G_POINT& p, const G_POINT& q, const EdgeBox& box);

class EdgeIndex {
public:
    // An index that holds nothing (ok() false) when its memory cannot be had.
    explicit EdgeIndex(const POLY& poly);
    ~EdgeIndex();
    EdgeIndex(const EdgeIndex&) = delete;
    EdgeIndex& operator=(const EdgeIndex&) = delete;

    bool ok() const { return boxes_ != nullptr; }
    // Whether the index was built over this very record and count.
    bool Covers(const POLY& poly) const {
        return poly.vertices == vertices_ && poly.count == count_;
    }

    // Calls visit(j) for every edge j whose box meets `box`, in ascending j, until visit
    // answers false; answers false when it was stopped.
    template <class Visit> bool EdgesMeetingBox(const EdgeBox& box, Visit visit) const {
        return Walk([&box](const EdgeBox& b) { return BoxesMeet(b, box); }, visit);
    }
    // The same for every edge whose box comes within `margin` of l across it (in y, or in x
    // for a vertical l).
    template <class Visit> bool EdgesNearLine(const LINE& l, double margin, Visit visit) const {
        if (IsSteep(l.ltan))
            return EdgesNearBand(1.0, 0.0, l.laxe, margin, visit);
        return EdgesNearBand(-l.ltan, 1.0, l.laxe, margin, visit);
    }

private:
    static bool BoxesMeet(const EdgeBox& a, const EdgeBox& b) {
        return !(a.xmax < b.xmin || b.xmax < a.xmin || a.ymax < b.ymin || b.ymax < a.ymin);
    }

    // The edges whose boxes hold a point v with |nx v.x + ny v.y - c| <= reach. The reach grows
    // by a bound on the rounding of that value, and of the callers' own forms of it, anywhere in
    // the record's box. A value that is not a number keeps the box.
    template <class Visit>
    bool EdgesNearBand(double nx, double ny, double c, double reach, Visit visit) const {
        if (!ok())
            return true;
        const EdgeBox& all = boxes_[1];
        double size = std::fabs(nx) * std::fmax(std::fabs(all.xmin), std::fabs(all.xmax)) +
                      std::fabs(ny) * std::fmax(std::fabs(all.ymin), std::fabs(all.ymax)) +
                      std::fabs(c);
        double widened = reach + 1e-13 * size;
        double ax = std::fabs(nx);
        double ay = std::fabs(ny);
        return Walk(
            [=](const EdgeBox& b) {
                double hx = (b.xmax - b.xmin) * 0.5;
                double hy = (b.ymax - b.ymin) * 0.5;
                double d = nx * (b.xmin + hx) + ny * (b.ymin + hy) - c;
                return !(std::fabs(d) > ax * hx + ay * hy + widened);
            },
            visit);
    }

    EdgeBox EdgeBoxOf(int j) const;

    template <class Meets, class Visit> bool Walk(Meets meets, Visit visit) const {
        if (!ok())
            return true;
        // Depth-first, left before right, so that edges come out in ascending order.
        int stack[64];
        int top = 0;
        stack[top++] = 1;
        while (top > 0) {
            int node = stack[--top];
            const EdgeBox& box = boxes_[node];
            // Nodes past the last leaf hold the empty box.
            if (box.xmin > box.xmax || !meets(box))
                continue;
            if (node < leaf_base_) {
                stack[top++] = 2 * node + 1;
                stack[top++] = 2 * node;
                continue;
            }
            int first = 1 + (node - leaf_base_) * kLeafEdges;
            int end = first + kLeafEdges < count_ ? first + kLeafEdges : count_;
            for (int j = first; j < end; ++j) {
                if (meets(EdgeBoxOf(j)) && !visit(static_cast<short>(j)))
                    return false;
            }
        }
        return true;
    }

    static constexpr int kLeafEdges = 8;
    const G_POINT* vertices_;
    short count_;
    // Nodes in heap order: node 1 is the root, node k has children 2k and 2k + 1, and the
    // leaves start at leaf_base_.
    int leaf_base_ = 1;
    EdgeBox* boxes_ = nullptr;
};

// Collections of fewer items than this (the edges of a record, the pieces of a list being
// joined) are scanned rather than indexed. Tests set it to 0 to index every one, or above any
// count to scan them all.
int& IndexMinimum();

// While it lives, the crossing routines find the records of o (a polygon, or the polygons and
// owned chains of a list or item) through their indexes. o must not change meanwhile. Scopes
// nest; each takes back only what it added.
class IndexedShapes {
public:
    explicit IndexedShapes(const geobject& o);
    explicit IndexedShapes(const POLY& poly);
    ~IndexedShapes();
    IndexedShapes(const IndexedShapes&) = delete;
    IndexedShapes& operator=(const IndexedShapes&) = delete;

    void Add(const POLY& poly);

private:
    int first_;
};

// The index of poly while a scope holds one for it; null otherwise.
const EdgeIndex* IndexOfEdges(const POLY& poly);

// Calls visit(j) for every edge of poly in turn; answers false when visit stopped it.
template <class Visit> bool EveryEdge(const POLY& poly, Visit visit) {
    for (short j = 1; j < poly.count; ++j) {
        if (!visit(j))
            return false;
    }
    return true;
}

// Calls visit(j) for the edges of poly that may meet `box`: through the index when there is
// one, else every edge. Answers false when visit stopped it.
template <class Visit> bool EdgesNearBox(const POLY& poly, const EdgeBox& box, Visit visit) {
    const EdgeIndex* index = IndexOfEdges(poly);
    return index != nullptr ? index->EdgesMeetingBox(box, visit) : EveryEdge(poly, visit);
}

// Whether some edge of poly comes into the box.
bool AnyEdgeMeetsBox(const POLY& poly, const EdgeBox& box);

// The same for the edges that may reach within `margin` of l.
template <class Visit>
bool EdgesNearLine(const POLY& poly, const LINE& l, double margin, Visit visit) {
    const EdgeIndex* index = IndexOfEdges(poly);
    return index != nullptr ? index->EdgesNearLine(l, margin, visit) : EveryEdge(poly, visit);
}
