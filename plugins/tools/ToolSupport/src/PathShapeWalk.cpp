// Walking along a path: its length, the nearest segment to a point, the
// length up to a point, and a new start vertex for a closed path.
#include "PathShape.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "NearlyEqual.h"
#include "PathGeometry.h"

#include <cmath>
#include <vector>

namespace {

struct StoredVertex {
    Vector2D point;
    int16_t type = 0;
    double value = 0;
};

} // namespace

double PathShape::Length() const {
    double length = 0;
    for (int32_t i = 1; i <= SegmentCount(); ++i)
        length += SegmentLength(i);
    return length;
}

double PathShape::ProjectOnSegment(int32_t index, const Vector2D& v) const {
    return DotProduct2D(v, SegmentDirection(index));
}

// A segment qualifies only when p projects onto it, so a point past the ends of all of them leaves
// segment 1 as the result and kNoDistance as the distance. On a tie the earlier segment wins.
int32_t PathShape::NearestSegment(const Vector2D& p, double* distance) const {
    int32_t best = 1;
    double bestDistance = kNoDistance;
    for (int32_t i = 1; i <= SegmentCount(); ++i) {
        const Vector2D start = Vertex(i), end = Vertex(i + 1);
        // A segment without length has no usable direction or normal.
        if (NearlyEqualDefault(start.x, end.x) && NearlyEqualDefault(start.y, end.y))
            continue;
        const Vector2D r = VectorFromVertex(i, p);
        const double across = std::fabs(DotProduct2D(r, SegmentNormal(i)));
        const double along = ProjectOnSegment(i, r);
        if (across < bestDistance && along >= 0 && along <= SegmentLength(i)) {
            best = i;
            bestDistance = across;
        }
    }
    if (distance != nullptr)
        *distance = bestDistance;
    return best;
}

// Sums the whole segments before the nearest one, then adds the projection of p on that one. The
// start vertex of a closed path is also its end and counts as the full length, not 0.
double PathShape::DistanceAlong(const Vector2D& p) const {
    if (IsClosed() && p == Vertex(1))
        return Length();
    const int32_t nearest = NearestSegment(p);
    double length = 0;
    for (int32_t i = 1; i < nearest; ++i)
        length += SegmentLength(i);
    return length + ProjectOnSegment(nearest, p - Vertex(nearest));
}

void PathShape::RotateStart(int32_t index) {
    const int32_t first = WrapIndex(index);
    if (handle_ == 0 || first < 2)
        return;
    // All vertices are copied before the first write, because writing position 1 replaces a vertex
    // that a later position still needs. With 4 vertices and first 3, position 1 gets vertex 3 and
    // position 3 gets vertex 1, as (2 + 2) % 4 is 0.
    std::vector<StoredVertex> vertices(static_cast<size_t>(count_));
    for (int32_t i = 1; i <= count_; ++i) {
        StoredVertex& v = vertices[static_cast<size_t>(i - 1)];
        HostGetPolygonVertex(cb_, handle_, i, HostAddress(v.point), HostAddress(v.type),
                             HostAddress(v.value));
    }
    for (int32_t i = 1; i <= count_; ++i) {
        const StoredVertex& v = vertices[static_cast<size_t>((first - 1 + i - 1) % count_)];
        HostSetPolygonVertex(cb_, handle_, i, HostAddress(v.point), v.type, v.value, 1);
    }
}
