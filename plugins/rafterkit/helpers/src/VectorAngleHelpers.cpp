// Small functions, direction angles, local frames and the point tests.
#include "VectorAngleHelpers.h"

#include "Angles.h"
#include "NearlyEqual.h"
#include "SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace {

// With z at 0 the length that VectorAngle divides by is the plan length, so its cosine gives a
// true plan angle.
Vector3D Flat(const Vector2D& v) {
    return {v.x, v.y, 0};
}

// The angle brought into [0, 360] as by adding or subtracting whole turns
// (360 itself stays), without a loop that a huge angle would keep going.
double IntoFullTurn(double angle) {
    if (angle > 360) {
        angle = std::fmod(angle, 360.0);
        return angle == 0 ? 360.0 : angle;
    }
    if (angle < 0) {
        angle = std::fmod(angle, 360.0);
        return angle < 0 ? angle + 360 : angle;
    }
    return angle;
}

} // namespace

double DegreesFromRadians(double radians) {
    return radians * kRadiansToDegrees;
}

double MinOf(double a, double b) {
    return b < a ? b : a;
}

double MaxOf(double a, double b) {
    return b > a ? b : a;
}

double SqrtAbs(double x) {
    return std::sqrt(std::abs(x));
}

bool NearlyEqualAbs(double a, double b, double tol) {
    return std::abs(b - a) < tol;
}

bool IsBetween(double a, double b, double c) {
    // The branch finds which bound is the lower one. With b equal to c the second branch runs, and
    // a passes only when it is nearly equal to both.
    if (c > b)
        return (a > b || NearlyEqualDefault(a, b)) && (c > a || NearlyEqualDefault(a, c));
    return (a < b || NearlyEqualDefault(a, b)) && (c < a || NearlyEqualDefault(a, c));
}

bool RelativelyEqual(const double& a, const double& b, const double& percent) {
    const double m = std::max(std::abs(a), std::abs(b));
    // The test for 0 comes first because two zeros would divide 0 by 0. For 100 and 98 the
    // difference is 0.02 of the larger, so 3 percent accepts them and 2 percent does not. The
    // comparison is strict: with percent 0 even equal nonzero values fail.
    return m == 0 || std::abs(a - b) / m < percent * 0.01;
}

double TriangleArea2D(const Vector2D& p1, const Vector2D& p2, const Vector2D& p3) {
    return ((p2.x - p1.x) * (p3.y - p1.y) - (p3.x - p1.x) * (p2.y - p1.y)) / 2;
}

double LineXAtY(double y, const Vector2D& a, const Vector2D& b) {
    if (a.x == b.x || a.y == b.y)
        return a.x;
    // The guard above keeps the divisor from being 0. For a = (0, 0), b = (4, 2) and y = 1 the
    // result is 0 + 1 * 4 / 2 = 2.
    return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
}

Vector2D PlanVector2D(double angle, double length) {
    const double radians = angle * kDegreesToRadians;
    return {length * std::cos(radians), length * std::sin(radians)};
}

Vector3D PlanVector3D(double angle, double length) {
    return Flat(PlanVector2D(angle, length));
}

Vector2D Perpendicular2D(const Vector2D& v) {
    return {v.y, -v.x};
}

Vector3D MirrorToVector3D(const Vector2D& v) {
    return {v.x, -v.y, 0};
}

double RandomInRange(double a, double b) {
    const double low = std::min(a, b);
    const double span = std::abs(a - b);
    if (span == 0)
        return low;
    return low + NextRandom() * (1.0 / kRandomMax) * span;
}

double VectorAngle(const Vector3D& v) {
    // The answer for vectors without a usable cosine: straight up gives 90, straight down and the
    // zero vector give -90. LocalCoordinates2D and PointTowards2D inherit that value when their
    // two points coincide.
    const double quarter = v.y > 0 ? 90.0 : -90.0;
    const double length = v.Length();
    if (NearlyZero(length))
        return quarter;
    const double c = v.x / length;
    if (c == 0)
        return quarter;
    // The tangent is rebuilt as sine over cosine, with the sine taken as positive, so a has the
    // sign of v.x and the branches below restore the half plane from v.y. (-1, 1, 0) gives
    // atan(-1) = -45, then 135; (-1, -1, 0) gives -135. SqrtAbs avoids NaN should rounding take 1
    // - c * c below 0.
    const double a = DegreesFromRadians(std::atan(SqrtAbs(1 - c * c) / c));
    if (v.x > 0)
        return v.y < 0 ? -a : a;
    if (v.y > 0)
        return a + 180;
    if (v.y < 0)
        return -(a + 180);
    // For a flat vector along -x, a is a negative zero, which compares equal to 0, so the result
    // is 180.
    return a == 0 ? 180.0 : a;
}

double VectorAngle2D(const Vector2D& v) {
    return VectorAngle(Flat(v));
}

double VectorAngleFlat(Vector3D v) {
    v.z = 0;
    return VectorAngle(v);
}

double VectorAngle360(const Vector2D& v) {
    const double angle = VectorAngle2D(v);
    return angle < 0 ? angle + 360 : angle;
}

double VectorAngle360Flat(Vector3D v) {
    const double angle = VectorAngleFlat(v);
    return angle < 0 ? angle + 360 : angle;
}

double LineAngle2D(const Vector2D& a, const Vector2D& b) {
    const double angle = VectorAngle360(a - b);
    // Opposite directions fold onto one value, so swapping a and b does not change the line's
    // angle: 270 becomes 90 and 180 becomes 0.
    return angle >= 180 ? angle - 180 : angle;
}

double LineAngle3D(const Point3D& a, const Point3D& b) {
    const double angle = VectorAngle360Flat(a - b);
    return angle >= 180 ? angle - 180 : angle;
}

double TurnAngle2D(const Vector2D& p1, const Vector2D& vertex, const Vector2D& p2) {
    // Both directions lie within half a turn of 0, so the difference stays within one full turn
    // and one correction is enough. From 170 to -170 the difference is -340, which becomes a turn
    // of 20.
    double turn = VectorAngle2D(p2 - vertex) - VectorAngle2D(p1 - vertex);
    while (turn > 180)
        turn -= 360;
    while (turn < -180)
        turn += 360;
    return turn;
}

double TurnAngleXY(const double p1[2], const double vertex[2], const double p2[2]) {
    return TurnAngle2D({p1[0], p1[1]}, {vertex[0], vertex[1]}, {p2[0], p2[1]});
}

double AngleBetween2D(const Vector2D& a, const Vector2D& b) {
    const double product = a.Length() * b.Length();
    // The product of the lengths is tested, not each length, so two very short vectors also count
    // as zero. This also keeps the division below away from 0.
    if (NearlyEqual(product, 0, kSdkTolerance))
        return 0;
    // Rounding can carry the cosine of parallel vectors just past 1.
    return DegreesFromRadians(std::acos(std::clamp(DotProduct2D(a, b) / product, -1.0, 1.0)));
}

double FullAngleBetween2D(const Vector2D& a, const Vector2D& b) {
    const double angle = AngleBetween2D(a, b);
    // A positive cross product puts b counter-clockwise of a, so the clockwise way round is the
    // long one: from (1, 0) to (0, 1) it is 360 - 90 = 270.
    return a.x * b.y - a.y * b.x > 0 ? 360 - angle : angle;
}

Vector2D LocalCoordinates2D(const Vector2D& p, const Vector2D& origin, const Vector2D& axisPoint) {
    const double r = (p - origin).Length();
    const double delta =
        (VectorAngle2D(p - origin) - VectorAngle2D(axisPoint - origin)) * kDegreesToRadians;
    return {r * std::cos(delta), r * std::sin(delta)};
}

Vector3D LocalCoordinates3D(const Point3D& p, const Point3D& origin, const Point3D& axisPoint) {
    const double r = (p - origin).Length();
    const double delta =
        (VectorAngle(p - origin) - VectorAngle(axisPoint - origin)) * kDegreesToRadians;
    return {r * std::cos(delta), r * std::sin(delta), 0};
}

Vector2D ProjectPointOnLine2D(const Vector2D& p, const Vector2D& a, const Vector2D& b) {
    // The distance along the line is not clamped, so the foot may lie before a or beyond b.
    return a + (b - a).Normalized() * LocalCoordinates2D(p, a, b).x;
}

Point3D ProjectPointOnLine3D(const Point3D& p, const Point3D& a, const Point3D& b) {
    const Vector3D unit = (b - a).Normalized();
    const double along = LocalCoordinates3D(p, a, b).x;
    return a + Point3D(unit.x * along, unit.y * along, unit.z * along);
}

Vector2D PointTowards2D(const Vector2D& target, const Vector2D& from, double distance) {
    // When target equals from, the direction is the -90 of the zero vector and the result lies
    // straight below from.
    return from + PlanVector2D(VectorAngle2D(target - from), distance);
}

Point3D PointTowards3D(const Point3D& target, const Point3D& from, double distance) {
    return from + PlanVector3D(VectorAngle(target - from), distance);
}

double AngleToLine(const Vector2D& a, const Vector2D& b, const Vector2D& c, const Vector2D& d) {
    if (c.x == d.x && c.y == d.y)
        return 0;
    // Projected length over true length is the cosine of the angle. Taking lengths drops the
    // direction, which keeps the result within a quarter turn.
    double ratio =
        (ProjectPointOnLine2D(c, a, b) - ProjectPointOnLine2D(d, a, b)).Length() / (c - d).Length();
    // Keeps acos within its domain when rounding lifts the ratio past 1. It also flattens angles
    // below roughly 0.26 degrees to 0.
    if (ratio + 0.00001 > 1)
        ratio = 1;
    return DegreesFromRadians(std::acos(ratio));
}

void LineNormalForm(const Vector2D& a, const Vector2D& b, double& angle, double& distance) {
    angle = LineAngle2D(a, b);
    distance = std::abs(LocalCoordinates2D({0, 0}, a, b).y);
    const bool vertical = a.x == b.x;
    const double k = vertical ? 0 : (a.y - b.y) / (a.x - b.x);
    const bool steep = angle > 45 && angle < 135;
    // The sign comes from where the line meets an axis: the x axis for steep lines, the y axis
    // otherwise, so the divisor k is never near 0. The line (0, -2)-(4, 0) has k = 0.5 and crosses
    // at y = -2, giving a distance of about -1.79. A vertical line has no slope and uses a.x
    // directly.
    const double crossing = steep ? (vertical ? a.x : -(a.y - a.x * k) / k) : a.y - a.x * k;
    if (crossing < 0)
        distance = -distance;
}

bool PointOnSegment2D(const Vector2D& p, const Vector2D& a, const Vector2D& b, double tol) {
    // The detour through p may exceed the segment's length by less than tol, which rules out
    // points well past the ends. The negated form also rejects NaN.
    if (!(std::abs((b - p).Length() + (p - a).Length() - (b - a).Length()) < tol))
        return false;
    // The detour test alone is loose near the middle: on a segment of length 10, a point 0.1 off
    // its midpoint lengthens the path by only 0.002. The offset from the line is therefore checked
    // too.
    return std::abs(LocalCoordinates2D(p, a, b).y) < tol;
}

bool PointOnSegment3D(const Point3D& p, const Point3D& a, const Point3D& b, double tol) {
    if (!(std::abs((b - p).Length() + (p - a).Length() - (b - a).Length()) < tol))
        return false;
    return std::abs(LocalCoordinates3D(p, a, b).y) < tol;
}

bool AnyPointBetweenOthers(const Vector2D& p1, const Vector2D& p2, const Vector2D& p3, double tol) {
    return PointOnSegment2D(p1, p2, p3, tol) || PointOnSegment2D(p2, p1, p3, tol) ||
           PointOnSegment2D(p3, p1, p2, tol);
}

bool PointOnArc2D(const Vector2D& p, const Vector2D& centre, double radius, double start,
                  double sweep, double tol) {
    if (!(std::abs(radius - (p - centre).Length()) < tol))
        return false;
    // A clockwise arc is restated as the same arc run counter-clockwise from its other end: start
    // 90 with sweep -60 becomes start 30 with sweep 60.
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    start = IntoFullTurn(start);
    double u = VectorAngle2D(p - centre);
    if (u < 0)
        u += 360;
    // Puts u at or after start so that arcs across 0 work: with start 350 and u 10, u becomes 370,
    // which is 20 into the sweep.
    while (start > u)
        u += 360;
    // The ends are tested by distance because the angle test below has no tolerance. A point a
    // hair before start would be lifted by a full turn and look almost 360 degrees into the sweep.
    if ((p - (centre + PlanVector2D(start + sweep, radius))).Length() < tol)
        return true;
    return u - start < sweep || (p - (centre + PlanVector2D(start, radius))).Length() < tol;
}
