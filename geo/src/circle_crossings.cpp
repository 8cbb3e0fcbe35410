/*
 * Collects the directions from a circle's centre to the points where another shape meets it.
 * CircleCrosser has one method for each kind of record, and CrossObject and CrossCell are handed a
 * crosser together with the shape. The methods work out points or angles and, except for polygons,
 * pass them to the two insertion helpers at the end. The crosser keeps a reference to the caller's
 * scratch pointer, so an array put in its place reaches the caller.
 */
#include "circle_crossings.h"

#include "angle_kernel.h"
#include "crossing_walk.h"
#include "intersection_kernel.h"
#include "line_kernel.h"
#include "point_kernel.h"

namespace {

// The crossings of a whole circle with each kind of record.
struct CircleCrosser {
    const CIRCLE& c;
    double*& scratch;

    short Line(const LINE& l, short first) const {
        double angles[2];
        return InsertCrossingAngles(angles, CircleLineAngles(c, l, angles), scratch, first);
    }

    short Circle(const CIRCLE& other, short first) const {
        double angles[2];
        return InsertCrossingAngles(angles, CircleCircleAngles(c, other, angles), scratch, first);
    }

    short Segment(const G_POINT& a, const G_POINT& b, short first) const {
        G_POINT points[2];
        short n = IntersectSegmentCircle(a, b, c, points);
        // An answer of 3 is taken as one point, held in points[0]; passed on as it is, it would
        // run past the arrays of two.
        return InsertCrossingDirections(c.center, points, n == 3 ? 1 : n, scratch, first);
    }

    // The crossings with the arc's circle are judged from the arc's own centre: only points
    // within its range count.
    short Arc(const ARC& arc, short first) const {
        double angles[2];
        int n = CircleCircleAngles(c, arc.cir, angles);
        // Holds directions from c; the direction from the arc's centre serves only for the range
        // test.
        double kept[2];
        int count = 0;
        for (int i = 0; i < n; ++i) {
            G_POINT x;
            double from_arc = 0.0;
            PolarPoint(x, c.center, angles[i], c.radius);
            if (DirectionAngle(arc.cir.center, x, from_arc) &&
                AngleInRange(from_arc, arc.start, arc.end))
                kept[count++] = angles[i];
        }
        return InsertCrossingAngles(kept, count, scratch, first);
    }

    short Poly(const POLY& poly, short first) const {
        return CirclePolyAngles(poly, c, scratch, first);
    }

    // A ray that only touches the circle gives nothing; of two crossings those ahead of its
    // origin count.
    short Ray(const G_POINT& o, double direction, short first) const {
        G_POINT points[2];
        if (IntersectLineCircle(c, LineThroughPointAtAngle(o, direction), points) != 2)
            return 0;
        G_POINT ahead[2];
        int count = 0;
        for (const G_POINT& x : points) {
            if (IsAheadOnRay(o, direction, x))
                ahead[count++] = x;
        }
        return InsertCrossingDirections(c.center, ahead, count, scratch, first);
    }
};

} // namespace

short InsertCrossingAngles(const double* angles, int count, double*& scratch, short first) {
    short inserted = 0;
    for (int i = 0; i < count; ++i) {
        // The index moves on only after a success, so a dropped angle leaves no gap: with first 2
        // and the first of two angles dropped, the second goes in at 2.
        if (InsertScratchAngle(angles[i], scratch, static_cast<short>(first + inserted)))
            ++inserted;
    }
    return inserted;
}

short InsertCrossingDirections(const G_POINT& c, const G_POINT* points, int count, double*& scratch,
                               short first) {
    // Room for two directions, so count must not exceed 2; the methods above keep to that.
    double angles[2];
    for (int i = 0; i < count; ++i)
        DirectionAngle(c, points[i], angles[i]);
    return InsertCrossingAngles(angles, count, scratch, first);
}

short GeoCircleCrossings(const CIRCLE& c, const geobject& o, double*& scratch, short first) {
    return CrossObject(CircleCrosser{c, scratch}, o, first);
}

short CellCircleCrossings(const CIRCLE& c, const list_item& cell, double*& scratch, short first) {
    return CrossCell(CircleCrosser{c, scratch}, cell, first);
}
