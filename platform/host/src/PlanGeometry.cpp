/*
 * Plane geometry on points, segments and chains, where a chain is a list of points that may be
 * closed back to its start. The functions keep no state and return new values. Offsetting builds
 * on line intersection, and the polygon test and simplification build on the distance to a
 * segment. A closed chain does not repeat its first point at the end; the closing segment is
 * implied.
 */
#include "simhost/PlanGeometry.h"

#include <algorithm>
#include <cmath>

namespace simhost {
namespace {

XY Minus(XY a, XY b) {
    return {a.x - b.x, a.y - b.y};
}

double Cross(XY a, XY b) {
    return a.x * b.y - a.y * b.x;
}

double Dot(XY a, XY b) {
    return a.x * b.x + a.y * b.y;
}

double Length(XY a) {
    return std::hypot(a.x, a.y);
}

constexpr double kOnSegment = 1e-9;

} // namespace

// Solves a1 + t * da = b1 + u * db with cross products. For (0,0)-(4,0) and (1,-1)-(1,1) the cross
// product is 8, t is 2 / 8 = 0.25 and u is 4 / 8 = 0.5, so the lines meet at (1,0). The point is
// that of the endless lines; onSegments tells whether it lies on both segments.
LineIntersection IntersectLines(XY a1, XY a2, XY b1, XY b2) {
    LineIntersection result;
    const XY da = Minus(a2, a1);
    const XY db = Minus(b2, b1);
    const double cross = Cross(da, db);
    const double scale = Length(da) * Length(db);
    // Dividing by both lengths makes this a limit on the sine of the angle, independent of the
    // drawing's size. A segment of zero length has no direction and counts as parallel.
    if (scale == 0 || std::abs(cross) <= 1e-12 * scale) {
        result.parallel = true;
        return result;
    }
    const XY d = Minus(b1, a1);
    const double t = Cross(d, db) / cross;
    const double u = Cross(d, da) / cross;
    result.point = {a1.x + t * da.x, a1.y + t * da.y};
    // Tolerances measured along each segment, relative to its length.
    const double ta = kOnSegment / std::max(Length(da), 1.0);
    const double tb = kOnSegment / std::max(Length(db), 1.0);
    result.onSegments = t >= -ta && t <= 1 + ta && u >= -tb && u <= 1 + tb;
    return result;
}

// Positive for a counterclockwise ring, negative for a clockwise one. The square (0,0), (2,0),
// (2,2), (0,2) sums to 8 and gives 4.
double SignedArea(const std::vector<XY>& ring) {
    double twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const XY p = ring[i], q = ring[(i + 1) % ring.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return twice / 2;
}

// Counts how often a ray to the right of the point crosses the outline; an odd count means inside.
// Points on the outline are settled first and count as inside.
bool PointInPolygon(XY point, const std::vector<XY>& polygon) {
    const size_t n = polygon.size();
    if (n < 3)
        return false;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const XY a = polygon[j];
        const XY b = polygon[i];
        if (DistanceToSegment(point, a, b) <= kOnSegment)
            return true;
        // One end counts as above only when strictly higher, so a vertex at the point's height is
        // not counted twice. Horizontal edges never pass, which keeps the division below from
        // meeting zero.
        if ((a.y > point.y) != (b.y > point.y)) {
            const double x = a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (point.x < x)
                inside = !inside;
        }
    }
    return inside;
}

double DistanceToSegment(XY point, XY a, XY b) {
    const XY d = Minus(b, a);
    const double length2 = Dot(d, d);
    // Clamping keeps the nearest point between the ends; a segment of zero length is treated as
    // the point a.
    const double t = length2 == 0 ? 0 : std::clamp(Dot(Minus(point, a), d) / length2, 0.0, 1.0);
    return Length(Minus(point, {a.x + t * d.x, a.y + t * d.y}));
}

// Returns -1 for an empty chain, which callers must tell apart from a distance.
double DistanceToChain(XY point, const std::vector<XY>& chain, bool closed) {
    if (chain.empty())
        return -1;
    double best = Length(Minus(point, chain.front()));
    for (size_t i = 1; i < chain.size(); ++i)
        best = std::min(best, DistanceToSegment(point, chain[i - 1], chain[i]));
    // With two points the closing segment would be the one already measured.
    if (closed && chain.size() > 2)
        best = std::min(best, DistanceToSegment(point, chain.back(), chain.front()));
    return best;
}

double ChainLength(const std::vector<XY>& chain, bool closed) {
    double length = 0;
    for (size_t i = 1; i < chain.size(); ++i)
        length += Length(Minus(chain[i], chain[i - 1]));
    if (closed && chain.size() > 2)
        length += Length(Minus(chain.front(), chain.back()));
    return length;
}

// A positive distance moves the chain to the left of its direction, so a counterclockwise ring
// shrinks: (0,0)-(10,0) moved by 2 becomes (0,2)-(10,2). The result has as many points as the
// input.
std::vector<XY> OffsetChain(const std::vector<XY>& chain, bool closed, double distance) {
    const size_t n = chain.size();
    if (n < 2)
        return chain;
    // Each segment moved along its left normal; corners where neighbours meet.
    const size_t segments = closed ? n : n - 1;
    std::vector<std::pair<XY, XY>> moved;
    moved.reserve(segments);
    for (size_t i = 0; i < segments; ++i) {
        const XY a = chain[i];
        const XY b = chain[(i + 1) % n];
        const XY d = Minus(b, a);
        const double length = Length(d);
        const XY normal =
            length == 0 ? XY{} : XY{-d.y / length * distance, d.x / length * distance};
        moved.push_back({{a.x + normal.x, a.y + normal.y}, {b.x + normal.x, b.y + normal.y}});
    }
    auto corner = [&](const std::pair<XY, XY>& in, const std::pair<XY, XY>& out) {
        const LineIntersection meet = IntersectLines(in.first, in.second, out.first, out.second);
        // Parallel neighbours have no single meeting point, so the end of the incoming segment
        // serves as the corner.
        return meet.parallel ? in.second : meet.point;
    };
    std::vector<XY> result;
    result.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (!closed && i == 0)
            result.push_back(moved.front().first);
        else if (!closed && i == n - 1)
            result.push_back(moved.back().second);
        else
            result.push_back(corner(moved[(i + segments - 1) % segments], moved[i % segments]));
    }
    return result;
}

// Keeps both ends, then splits each span at its farthest point for as long as that point lies
// beyond the tolerance. With (0,0), (5,1), (10,0) the middle point is 1 away: it stays at
// tolerance 0.5 and goes at tolerance 1. The tolerance is expected to be zero or more.
std::vector<XY> SimplifyChain(const std::vector<XY>& chain, double tolerance) {
    if (chain.size() < 3)
        return chain;
    std::vector<bool> keep(chain.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<size_t, size_t>> spans = {{0, chain.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        // A span without inner points keeps -1 and so is not split further.
        double worst = -1;
        size_t at = first;
        for (size_t i = first + 1; i < last; ++i) {
            const double d = DistanceToSegment(chain[i], chain[first], chain[last]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tolerance) {
            keep[at] = true;
            spans.push_back({first, at});
            spans.push_back({at, last});
        }
    }
    std::vector<XY> result;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (keep[i])
            result.push_back(chain[i]);
    }
    return result;
}

} // namespace simhost
