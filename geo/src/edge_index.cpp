/*
 * Builds bounding-box trees over the edges of long vertex records and keeps them on one
 * process-wide stack while the scopes that added them live. A scope adds an index for chains that
 * are long enough and not yet covered, and its destructor pops back to the height it found.
 * Lookups without an index fall back to scanning the edges, so a failed allocation costs time, not
 * results. Indexes point at the caller's vertices, which must stay in place and unchanged
 * meanwhile.
 */
#include "edge_index.h"

#include "crossing_walk.h"
#include "geo/tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Union with this returns the other box unchanged, so it can start a leaf and fill the unused
// ones.
constexpr EdgeBox kEmptyBox{kInfinity, kInfinity, -kInfinity, -kInfinity};
constexpr EdgeBox kWholePlane{-kInfinity, -kInfinity, kInfinity, kInfinity};

EdgeBox Union(const EdgeBox& a, const EdgeBox& b) {
    return EdgeBox{a.xmin < b.xmin ? a.xmin : b.xmin, a.ymin < b.ymin ? a.ymin : b.ymin,
                   a.xmax > b.xmax ? a.xmax : b.xmax, a.ymax > b.ymax ? a.ymax : b.ymax};
}

// The indexes that live scopes hold, the latest last.
std::vector<EdgeIndex*>& LiveIndexes() {
    static std::vector<EdgeIndex*> live;
    return live;
}

// Indexes every polygon and owned chain that the walk reaches.
struct ChainCollector {
    IndexedShapes& scope;
    short Line(const LINE&, short) const { return 0; }
    short Circle(const CIRCLE&, short) const { return 0; }
    short Segment(const G_POINT&, const G_POINT&, short) const { return 0; }
    short Arc(const ARC&, short) const { return 0; }
    short Ray(const G_POINT&, double, short) const { return 0; }
    short Poly(const POLY& poly, short) const {
        scope.Add(poly);
        return 0;
    }
};

} // namespace

EdgeIndex::EdgeIndex(const POLY& poly) : vertices_(poly.vertices), count_(poly.count) {
    int edges = count_ - 1;
    if (edges < 1)
        return;
    // Rounds up to whole leaves, then to a power of two so that the heap numbering works: 99 edges
    // need 13 leaves, leaf_base_ becomes 16 and 32 boxes are allocated, with box 0 unused.
    int leaves = (edges + kLeafEdges - 1) / kLeafEdges;
    while (leaf_base_ < leaves)
        leaf_base_ *= 2;
    boxes_ =
        static_cast<EdgeBox*>(std::malloc(sizeof(EdgeBox) * 2 * static_cast<size_t>(leaf_base_)));
    if (boxes_ == nullptr)
        return;
    for (int leaf = 0; leaf < leaf_base_; ++leaf) {
        EdgeBox box = kEmptyBox;
        int first = 1 + leaf * kLeafEdges;
        for (int j = first; j < first + kLeafEdges && j < count_; ++j)
            box = Union(box, EdgeBoxOf(j));
        boxes_[leaf_base_ + leaf] = box;
    }
    // Runs downwards because both children must be filled before their parent.
    for (int node = leaf_base_ - 1; node >= 1; --node)
        boxes_[node] = Union(boxes_[2 * node], boxes_[2 * node + 1]);
}

EdgeIndex::~EdgeIndex() {
    std::free(boxes_);
}

EdgeBox EdgeIndex::EdgeBoxOf(int j) const {
    const G_POINT& a = vertices_[j - 1];
    const G_POINT& b = vertices_[j];
    // With a NaN, std::min and std::max depend on argument order and could lose the edge.
    if (std::isnan(a.x) || std::isnan(a.y) || std::isnan(b.x) || std::isnan(b.y))
        return kWholePlane;
    return EdgeBox{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

EdgeBox SegmentReach(const G_POINT& a, const G_POINT& b) {
    double size = std::fmax(std::fmax(std::fabs(a.x), std::fabs(b.x)),
                            std::fmax(std::fabs(a.y), std::fabs(b.y)));
    double slack = 2 * GeoSnap() + 1e-12 * size;
    double wx = GeoDif() * std::fabs(b.x - a.x) + slack;
    double wy = GeoDif() * std::fabs(b.y - a.y) + slack;
    return EdgeBox{std::fmin(a.x, b.x) - wx, std::fmin(a.y, b.y) - wy, std::fmax(a.x, b.x) + wx,
                   std::fmax(a.y, b.y) + wy};
}

bool EdgeMeetsBox(const G_POINT& p, const G_POINT& q, const EdgeBox& box) {
    // fmax and fmin ignore a NaN operand, so these comparisons alone could reject an edge that
    // must be kept.
    return !(std::fmax(p.x, q.x) < box.xmin || std::fmin(p.x, q.x) > box.xmax ||
             std::fmax(p.y, q.y) < box.ymin || std::fmin(p.y, q.y) > box.ymax) ||
           std::isnan(p.x + p.y + q.x + q.y);
}

int& IndexMinimum() {
    static int minimum = 64;
    return minimum;
}

IndexedShapes::IndexedShapes(const geobject& o) : first_(static_cast<int>(LiveIndexes().size())) {
    CrossObject(ChainCollector{*this}, o, 0);
}

IndexedShapes::IndexedShapes(const POLY& poly) : first_(static_cast<int>(LiveIndexes().size())) {
    Add(poly);
}

IndexedShapes::~IndexedShapes() {
    std::vector<EdgeIndex*>& live = LiveIndexes();
    while (static_cast<int>(live.size()) > first_) {
        delete live.back();
        live.pop_back();
    }
}

// A record that cannot be indexed is scanned as before.
void IndexedShapes::Add(const POLY& poly) {
    // At a minimum of 64, a record needs 65 vertices to be indexed.
    if (poly.count - 1 < IndexMinimum() || IndexOfEdges(poly) != nullptr)
        return;
    auto* index = new (std::nothrow) EdgeIndex(poly);
    if (index == nullptr)
        return;
    if (!index->ok()) {
        delete index;
        return;
    }
    try {
        // A push_back that throws leaves the list unchanged, so the index still has to be deleted
        // here.
        LiveIndexes().push_back(index);
    } catch (const std::bad_alloc&) {
        delete index;
    }
}

const EdgeIndex* IndexOfEdges(const POLY& poly) {
    const std::vector<EdgeIndex*>& live = LiveIndexes();
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        if ((*it)->Covers(poly))
            return *it;
    }
    return nullptr;
}

bool AnyEdgeMeetsBox(const POLY& poly, const EdgeBox& box) {
    // The visitor answers false at the first edge that meets the box, which stops the walk, hence
    // the outer negation. It tests the edge itself because without an index every edge is visited.
    return !EdgesNearBox(poly, box, [&poly, &box](short j) {
        return !EdgeMeetsBox(poly.vertices[j - 1], poly.vertices[j], box);
    });
}
