// The offset of a path through its miter points, and the clean-up of an
// offset result against the path it came from.
#include "PathShape.h"

#include "GraphicAttributes.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "PathGeometry.h"

#include <cmath>

namespace {

// Offset vertices closer to the source than this share of |d| are artifacts.
constexpr double kArtifactShare = 0.8;

} // namespace

intptr_t PathShape::Offset(double d, bool trim) {
    if (handle_ == 0 || d == 0)
        return 0;
    const intptr_t result = HostCreatePolygon(cb_);
    if (result == 0)
        return 0;
    HostSetPolygonClosed(cb_, result, closed_);
    if (count_ > 1 && Vertex(count_) == Vertex(1))
        DeleteVertex(count_);
    PathShape made;
    for (int32_t i = 1; i <= count_; ++i) {
        const Vector2D point = OffsetVertex(i, d);
        HostAddPolygonVertex(cb_, result, HostAddress(point), 0, 0.0, 1);
        if (!trim || i < 3)
            continue;
        made.Load(cb_, result);
        int32_t segment = 0;
        Vector2D crossing;
        if (!made.FindSelfCrossing(segment, crossing))
            continue;
        for (int32_t k = made.Count() - 1; k > segment; --k)
            made.DeleteVertex(k);
        made.InsertVertex(crossing, segment + 1);
    }
    CopyGraphicAttributes(cb_, handle_, result);
    return result;
}

bool PathShape::CrossesPath(Vector2D a, Vector2D b) const {
    for (int32_t k = 1; k <= SegmentCount(); ++k) {
        Vector2D start = Vertex(k), end = Vertex(k + 1), point;
        uint8_t parallel = 0, onSegments = 0;
        HostIntersectLines(cb_, HostAddress(a), HostAddress(b), HostAddress(start),
                           HostAddress(end), HostAddress(parallel), HostAddress(onSegments),
                           HostAddress(point));
        if (parallel == 0 && onSegments != 0)
            return true;
    }
    return false;
}

void PathShape::RemoveOffsetArtifacts(intptr_t result, double d) const {
    PathShape made;
    made.Load(cb_, result);
    if (handle_ == 0 || made.Handle() == 0)
        return;
    for (int32_t i = 1; i <= made.Count();) {
        const int16_t before = made.Count();
        if (DistanceToPoint(made.Vertex(i)) < kArtifactShare * std::fabs(d))
            made.DeleteVertex(i);
        if (made.Count() == before)
            ++i;
    }
    // Segment s ends at vertex s + 1, the closing segment at vertex 1; after
    // a deletion the same start vertex is tested again.
    for (int32_t s = 1; made.Count() >= 2 && s <= made.SegmentCount();) {
        const int16_t before = made.Count();
        const bool closing = s == made.Count();
        if (CrossesPath(made.Vertex(s), made.Vertex(s + 1)))
            made.DeleteVertex(closing ? 1 : s + 1);
        if (made.Count() == before)
            ++s;
        else if (closing)
            s = made.Count();
    }
}
