// Line, circle and arc intersections, planes and circular segment areas.
#include "VectorAngleHelpers.h"

#include "Angles.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "NearlyEqual.h"
#include "NumericHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// One answer of the host, from which LinesIntersect, SegmentsIntersect and
// CircleCentreThrough3Points each take the parts they need.
struct LineCrossing {
    bool parallel = false;
    bool withinSegments = false;
    Vector2D point;
};

// The host fills two one-byte flags and the crossing point.
LineCrossing HostCrossing(const Vector2D& a1, const Vector2D& a2, const Vector2D& b1,
                          const Vector2D& b2, const Vector2D& preset = {}) {
    // Both flags and the point are set before the call, so whatever the host leaves unwritten
    // reads as not parallel, not within, and the preset point.
    uint8_t parallel = 0, within = 0;
    Vector2D point = preset;
    HostIntersectLines(gHostCallback, HostAddress(a1), HostAddress(a2), HostAddress(b1),
                       HostAddress(b2), HostAddress(parallel), HostAddress(within),
                       HostAddress(point));
    return {parallel != 0, within != 0, point};
}

Vector3D Hit(const Vector2D& p, bool valid) {
    return {p.x, p.y, valid ? 1.0 : 0.0};
}

Vector2D PlanOf(const Vector3D& hit) {
    return {hit.x, hit.y};
}

} // namespace

bool LinesIntersect(const Vector2D& a1, const Vector2D& a2, const Vector2D& b1, const Vector2D& b2,
                    Vector2D* out) {
    const LineCrossing crossing = HostCrossing(a1, a2, b1, b2);
    // The point is written even when the function returns false, so it means something only after
    // the result has been checked. SegmentsIntersect does the same.
    if (out != nullptr)
        *out = crossing.point;
    return !crossing.parallel;
}

bool SegmentsIntersect(const Vector2D& a1, const Vector2D& a2, const Vector2D& b1,
                       const Vector2D& b2, Vector2D* out) {
    const LineCrossing crossing = HostCrossing(a1, a2, b1, b2);
    if (out != nullptr)
        *out = crossing.point;
    return !crossing.parallel && crossing.withinSegments;
}

bool IntersectLineCircle(const Vector2D& a, const Vector2D& b, const Vector2D& centre,
                         double radius, Vector2D& hit1, Vector2D& hit2) {
    // A near-vertical line has no usable slope, so it is solved directly: d is the square of half
    // the chord. With the centre at (0, 0), radius 5 and x = 3, d is 16 and the hits are (3, 4)
    // and (3, -4), upper one first.
    if (std::abs(a.x - b.x) < 1e-6) {
        const double d = Square(radius) - Square(a.x - centre.x);
        if (!(d >= 0))
            return false;
        const double root = d < 1e-6 ? 0 : std::sqrt(d);
        hit1 = {a.x, centre.y + root};
        hit2 = {b.x, centre.y - root};
        return true;
    }
    // Putting y = e + k x into the circle's equation gives l x^2 + h x + (f^2 - r^2 + centre.x^2)
    // = 0. l is at least 1, so the divisions below cannot fail. For y = 3 and radius 5 about (0,
    // 0) the discriminant is 64 and the hits are (4, 3) and (-4, 3), larger x first.
    const double k = (b.y - a.y) / (b.x - a.x);
    const double e = a.y - a.x * k;
    const double f = e - centre.y;
    const double h = 2 * k * f - 2 * centre.x;
    const double l = k * k + 1;
    const double discriminant = h * h - 4 * l * (f * f - Square(radius) + Square(centre.x));
    // A discriminant just below 0 still counts as a touch. The root is then 0 and both hits are
    // the same point. On false, hit1 and hit2 keep their old values.
    if (!(discriminant > -1e-6))
        return false;
    const double root = discriminant < 1e-6 ? 0 : std::sqrt(discriminant);
    const double x1 = (root - h) / (2 * l);
    const double x2 = (-h - root) / (2 * l);
    hit1 = {x1, e + k * x1};
    hit2 = {x2, e + k * x2};
    return true;
}

bool IntersectCircles(const Vector2D& c1, const Vector2D& c2, double r1, double r2, double tol,
                      Vector2D& hit1, Vector2D& hit2) {
    const double d = (c2 - c1).Length();
    // Circles with nearly the same centre give no direction to work along, so they report no hits
    // even when they coincide. The second test rejects circles too far apart to touch.
    if (d < tol || d - tol > r1 + r2)
        return false;
    const Vector2D u = (c2 - c1).Normalized();
    if (std::abs(r1 + r2 - d) < tol) {
        // Each circle gives its own estimate of the touching point, and the two are averaged to
        // share the error. Both hits receive the result.
        hit1 = hit2 = ((c1 + u * r1) + (c2 - u * r2)) * 0.5;
        return true;
    }
    // a is the distance from c1 along the centre line to the common chord, and h is half that
    // chord. With centres (0, 0) and (6, 0) and both radii 5, a = 3 and h = 4, so hit1 is (3, -4)
    // and hit2 is (3, 4): the first lies to the right when looking from c1 to c2.
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = SqrtAbs(r1 * r1 - a * a);
    const Vector2D base = c1 + u * a;
    const Vector2D n(u.y, -u.x);
    hit1 = base + n * h;
    hit2 = base - n * h;
    return true;
}

bool IntersectLineArc(const Vector2D& a, const Vector2D& b, const Vector2D& centre, double radius,
                      double start, double sweep, Vector3D& hit1, Vector3D& hit2) {
    // The flags are cleared first so that the early return leaves both at 0; x and y are then
    // untouched. A true result only says that the line meets the full circle, and both flags may
    // still be 0.
    hit1.z = hit2.z = 0;
    Vector2D p1, p2;
    if (!IntersectLineCircle(a, b, centre, radius, p1, p2))
        return false;
    hit1 = Hit(p1, PointOnArc2D(p1, centre, radius, start, sweep, 0.001));
    hit2 = Hit(p2, PointOnArc2D(p2, centre, radius, start, sweep, 0.001));
    return true;
}

bool IntersectSegmentArc(const Vector2D& a, const Vector2D& b, const Vector2D& centre,
                         double radius, double start, double sweep, Vector3D& hit1,
                         Vector3D& hit2) {
    const bool found = IntersectLineArc(a, b, centre, radius, start, sweep, hit1, hit2);
    for (Vector3D* hit : {&hit1, &hit2}) {
        // Flags are only ever lowered here, so a hit that missed the arc stays missed. The exact
        // comparison works because Hit writes exactly 1.0 or 0.0.
        if (hit->z == 1.0 && !PointOnSegment2D(PlanOf(*hit), a, b, 0.001))
            hit->z = 0;
    }
    return found;
}

bool IntersectArcs(const Vector2D& c1, const Vector2D& c2, double r1, double r2, double start1,
                   double start2, double sweep1, double sweep2, double tol, Vector3D& hit1,
                   Vector3D& hit2) {
    hit1.z = hit2.z = 0;
    Vector2D p1, p2;
    if (!IntersectCircles(c1, c2, r1, r2, tol, p1, p2))
        return false;
    // PointOnArc2D checks the distance from the centre as well as the angle, so a flag of 1.0
    // means the point fits both arcs within tol. When the circles merely touch, p1 equals p2 and
    // the single point can be flagged twice.
    const auto onBoth = [&](const Vector2D& p) {
        return PointOnArc2D(p, c1, r1, start1, sweep1, tol) &&
               PointOnArc2D(p, c2, r2, start2, sweep2, tol);
    };
    hit1 = Hit(p1, onBoth(p1));
    hit2 = Hit(p2, onBoth(p2));
    return true;
}

Vector2D CircleCentreThrough3Points(const Vector2D& p0, const Vector2D& p1, const Vector2D& p2) {
    const Vector2D m1 = (p0 + p1) * 0.5;
    const Vector2D m2 = (p1 + p2) * 0.5;
    // Only the directions of the perpendiculars matter, not their lengths. For (2, 0), (0, 0), (0,
    // 2) the bisectors are x = 1 and y = 1, giving (1, 1). The parallel flag is dropped, so a
    // caller cannot tell from the result that the points lay on one line.
    return HostCrossing(m1, m1 + Perpendicular2D(p0 - p1), m2, m2 + Perpendicular2D(p1 - p2)).point;
}

void PlaneNormal(const Point3D& a, const Point3D& b, const Point3D& c, Vector3D& normal,
                 Point3D& planePoint) {
    // The order of the factors fixes the side: points running counter-clockwise in plan, such as
    // (0, 0, 0), (1, 0, 0), (0, 1, 0), give (0, 0, -1). Swapping b and c flips the normal.
    CrossProduct3D(normal, c - a, b - a);
    normal = normal.Normalized();
    planePoint = b;
}

bool LinePlaneParameter(const Point3D& p0, const Vector3D& dir, const Point3D& q, const Vector3D& n,
                        double& t) {
    const double across = DotProduct3D(n, dir);
    if (NearlyZero(across))
        return false;
    // Solves n . (p0 + t dir) = n . q. From (0, 0, 10) along (0, 0, -1) to the plane z = 4, t is
    // (4 - 10) / -1 = 6. The length of n cancels out, and t counts in lengths of dir.
    t = (DotProduct3D(n, q) - DotProduct3D(n, p0)) / across;
    return true;
}

double CircularSegmentArea(const Vector2D& p1, const Vector2D& q, const Vector2D& centre,
                           double radius, const Vector2D& p3, int& sign) {
    // The cross product of p1 -> centre and centre -> p3. The sign is set before the early return,
    // so it is valid even when the area is 0, and a p3 in line with p1 and the centre counts as 1.
    const double side =
        (p3.y - centre.y) * (centre.x - p1.x) - (centre.y - p1.y) * (p3.x - centre.x);
    sign = side >= 0 ? 1 : -1;
    const double a = (centre - p1).Length();
    const double b = (p3 - centre).Length();
    const double c = (p3 - p1).Length();
    if (!(a > 0) || !(c > 0))
        return 0;
    const double theta = std::abs(TurnAngle2D(p1, centre, q)) * kDegreesToRadians;
    const double s = (a + b + c) / 2;
    // Rounding may take a flat triangle's product just below 0.
    const double triangle = std::sqrt(std::max(0.0, s * (s - a) * (s - b) * (s - c)));
    // Sector minus triangle, the triangle by Heron's formula. With radius 2 about (0, 0), p1 = (2,
    // 0) and q = p3 = (0, 2), this is 3.14 - 2 = 1.14, and sign is -1. TurnAngle2D limits the
    // sector to half the disc.
    return radius * radius * theta / 2 - triangle;
}
