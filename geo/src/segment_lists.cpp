#include "collected_result.h"
#include "geo/segment.h"
#include "geo_constants.h"
#include "geo_state.h"
#include "line_kernel.h"
#include "line_place.h"
#include "point_kernel.h"
#include "segment_intersections.h"
#include "segment_pieces.h"

// The list-valued operators and the containment tests of a segment, on the crossings that
// SegmentIntersections collects in order along the segment's line.

namespace {

// A touch at an end is no crossing while a containment test runs.
class ExclusiveEnds {
public:
    ExclusiveEnds() : saved_(GeoInclusiveEnds()) { GeoInclusiveEnds() = 0; }
    ~ExclusiveEnds() { GeoInclusiveEnds() = saved_; }
    ExclusiveEnds(const ExclusiveEnds&) = delete;
    ExclusiveEnds& operator=(const ExclusiveEnds&) = delete;

private:
    char saved_;
};

// Containment of a segment that o does not cross, judged at its middle; false when o crosses it
// or cannot hold it (rays, lines, points and angles), and then inside stays false.
bool ApartFrom(const segment& s, const geobject& o, bool& inside) {
    inside = false;
    if (o.type < GEO_CIRCLE || o.type == GEO_RAY)
        return false;
    ExclusiveEnds rule;
    AllocationWatch watch;
    G_POINT* points = nullptr;
    GeoScratchCount() = 0;
    bool crossed = SegmentIntersections(s.from, s.to, o, points, 0) > 0;
    FreeScratch(points);
    if (!crossed) {
        G_POINT middle;
        inside = !IsOutsideOnUpright(InterpolatePoint(middle, s.from, s.to, 0.5), o);
    }
    if (watch.failed() || crossed) {
        inside = false;
        return false;
    }
    return true;
}

} // namespace

// The ends and the crossings alternate between pieces inside and outside o. Where the whole line
// meets o fewer than twice it passes no inside, so the segment is one piece outside (a point
// where it only touches o does not cut it); otherwise the middle of the first piece tells on
// which side the pieces start.
geolist_ref SegmentPieces(const geobject& o, const G_POINT& a, const G_POINT& b, bool inside) {
    LINE l{1.0, 0.0};
    if (!LineThroughPoints(a, b, l))
        return geolist_ref();
    AllocationWatch watch;
    G_POINT* points = nullptr;
    GeoScratchCount() = 0;
    short s = AddCrossings(a, b, 2, points, 0, l.ltan);
    if (s < 2) {
        FreeScratch(points);
        return geolist_ref();
    }
    s = static_cast<short>(s + SegmentIntersections(a, b, o, points, s));
    G_POINT middle;
    InterpolatePoint(middle, points[0], points[1], 0.5);
    short c = 0;
    bool first_outside = IsOutsideOnLine(l, middle, o, c);
    if (c < 2) {
        points[1] = points[s - 1];
        s = 2;
    }
    geolist_ref result;
    if (!watch.failed()) {
        int skip = first_outside == inside ? 1 : 0;
        result = OwnedResult(-GEO_SEGMENT, points + skip, (s - skip) / 2, 2);
    }
    FreeScratch(points);
    return result;
}

bool segment::operator>(const geobject& o) const {
    bool inside = false;
    return ApartFrom(*this, o, inside) && !inside;
}

// A segment lies inside another when both its ends lie on it.
bool segment::operator<(const geobject& o) const {
    if (o.type == GEO_SEGMENT) {
        const auto& other = static_cast<const segment&>(o);
        if (IsOnSegment(from, other.from, other.to) && IsOnSegment(to, other.from, other.to))
            return true;
    }
    bool inside = false;
    return ApartFrom(*this, o, inside) && inside;
}

geolist_ref segment::operator%(const geobject& o) const {
    if (o.type <= GEO_POINT)
        return geolist_ref();
    return CollectedResult(-GEO_POINT, 1, [this, &o](G_POINT*& points) {
        return SegmentIntersections(from, to, o, points, 0);
    });
}

geolist_ref segment::operator<<(geobject& o) {
    return o.type > GEO_LINE ? SegmentPieces(o, from, to, true) : geolist_ref();
}

geolist_ref segment::operator>>(geobject& o) {
    return o.type > GEO_LINE ? SegmentPieces(o, from, to, false) : geolist_ref();
}
