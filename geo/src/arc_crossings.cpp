#include "arc_crossings.h"

#include "angle_kernel.h"
#include "circle_crossings.h"
#include "crossing_walk.h"
#include "intersection_kernel.h"

namespace {

// The crossings of an arc with each kind of record.
struct ArcCrosser {
    const ARC& a;
    double*& scratch;

    // Keeps the angles within the arc's range and inserts them.
    short InsertInRange(const double* angles, int n, short first) const {
        double kept[2];
        int count = 0;
        for (int i = 0; i < n; ++i) {
            if (AngleInRange(angles[i], a.start, a.end))
                kept[count++] = angles[i];
        }
        return InsertCrossingAngles(kept, count, scratch, first);
    }

    // Inserts the directions to points that the kernel found on the arc (3: one touching point).
    short InsertPoints(const G_POINT* points, short n, short first) const {
        return InsertCrossingDirections(a.cir.center, points, n == 3 ? 1 : n, scratch, first);
    }

    // A line that only touches the arc's circle gives nothing.
    short Line(const LINE& l, short first) const {
        double angles[2];
        if (CircleLineAngles(a.cir, l, angles) != 2)
            return 0;
        return InsertInRange(angles, 2, first);
    }

    short Circle(const CIRCLE& c, short first) const {
        double angles[2];
        return InsertInRange(angles, CircleCircleAngles(a.cir, c, angles), first);
    }

    short Segment(const G_POINT& p, const G_POINT& q, short first) const {
        G_POINT points[2];
        return InsertPoints(points, IntersectSegmentArc(a, p, q, points), first);
    }

    short Arc(const ARC& other, short first) const {
        G_POINT points[2];
        return InsertPoints(points, IntersectArcs(a, other, points), first);
    }

    short Poly(const POLY& poly, short first) const {
        return ArcPolyAngles(poly, a, scratch, first);
    }

    short Ray(const G_POINT& o, double direction, short first) const {
        G_POINT points[2];
        return InsertPoints(points, IntersectRayArc(o, direction, a, points), first);
    }
};

} // namespace

short GeoArcCrossings(const ARC& a, const geobject& o, double*& scratch, short first) {
    return CrossObject(ArcCrosser{a, scratch}, o, first);
}

short CellArcCrossings(const ARC& a, const list_item& cell, double*& scratch, short first) {
    return CrossCell(ArcCrosser{a, scratch}, cell, first);
}
