/*
 * Keeps a direction or an opening as one number in radians and builds it from plain numbers,
 * points, lines, segments, arcs or rays. Plain numbers are taken as degrees in construction,
 * arithmetic and comparison, while the turning functions take radians. Construction from numbers
 * reduces by whole turns and keeps the sign, whereas most in-place changes go through WrapAngle.
 * The comparisons between angles use the stored number without reducing it first, so the form in
 * which a value was stored matters to them. Input that yields no angle mostly leaves 0 and a code
 * in GeoError, which nothing here resets on success.
 */
#include "geo/angle.h"

#include "angle_kernel.h"
#include "geo/arc.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/line.h"
#include "geo/ray.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "geo_constants.h"

#include <cmath>

namespace {

// Constructors keep the sign of their input and reduce it by whole turns only.
double UnitForm(double radians) {
    // The remainder takes the sign of the input: 450 degrees becomes 90 and -450 becomes -90,
    // while 270 stays 270.
    return std::fmod(radians, kFullTurn);
}

// The centre of a position (a point or a circle); null for any other object.
const G_POINT* Position(const geobject& o) {
    // The casts rely on the type code alone, so an object's code must match its real class.
    if (o.type == GEO_POINT)
        return &static_cast<const g_point&>(o).rec;
    if (o.type == GEO_CIRCLE)
        return &static_cast<const circle&>(o).rec.center;
    return nullptr;
}

} // namespace

angle::angle() : geobject(GEO_ANGLE), value(0.0) {}

angle::angle(const angle& other) : geobject(other), value(other.value) {}

angle::angle(double d) : geobject(GEO_ANGLE), value(UnitForm(d * kDegree)) {}

// The parts are added with their own signs: -10 and 30 give -9.5 degrees, so -10 degrees 30
// minutes needs both parts negative.
angle::angle(double d, double m) : angle(d + m / 60) {}

angle::angle(double d, double m, double s) : angle(d + m / 60 + s / 3600) {}

// 'r' reads v as radians and 'q' as a quadrant number; any other unit means degrees.
angle::angle(double v, char unit) : geobject(GEO_ANGLE), value(0.0) {
    if (unit == 'r') {
        value = UnitForm(v);
        return;
    }
    if (unit != 'q') {
        value = UnitForm(v * kDegree);
        return;
    }
    // The diagonal of a quadrant: 1 upper right, 2 lower left, 3 and above lower right,
    // anything else upper left.
    double n = std::trunc(v);
    // Truncation has already dropped the fraction, so 2.9 selects quadrant 2.
    if (n >= 3)
        value = -kPi / 4;
    else if (n == 2)
        value = -3 * kPi / 4;
    else if (n == 1)
        value = kPi / 4;
    else
        value = 2.356194490192345;
}

angle::angle(g_point& v) : geobject(GEO_ANGLE), value(0.0) {
    // Each component is tested by itself and the limit is included; such a vector keeps the value
    // 0.
    if (std::fabs(v.rec.x) <= GeoSnap() && std::fabs(v.rec.y) <= GeoSnap()) {
        GeoError() = 2;
        return;
    }
    value = std::atan2(v.rec.y, v.rec.x);
}

angle::angle(g_point& a, g_point& b) : geobject(GEO_ANGLE), value(0.0) {
    DirectionAngle(a.rec, b.rec, value);
}

// A side of zero length leaves no angle to measure.
angle::angle(g_point& a, g_point& b, g_point& c) : geobject(GEO_ANGLE), value(0.0) {
    if (!SpannedAngle(a.rec, b.rec, c.rec, value))
        GeoError() = 2;
}

angle::angle(line& l) : geobject(GEO_ANGLE), value(LineAngle(l.rec)) {}

angle::angle(line& l1, line& l2) : geobject(GEO_ANGLE), value(AngleBetweenSlopes(l1.rec, l2.rec)) {}

angle::angle(line& l1, int f1, line& l2, int f2)
    : geobject(GEO_ANGLE), value(AngleBetweenDirectedLines(l1.rec, f1 != 0, l2.rec, f2 != 0)) {}

// A position lying on the line, or a pair of other kinds, has no angle: GeoError 1 or 3.
angle::angle(geobject& a, geobject& b) : geobject(GEO_ANGLE), value(0.0) {
    const G_POINT* pa = Position(a);
    const G_POINT* pb = Position(b);
    if (pa != nullptr && pb != nullptr) {
        DirectionAngle(*pa, *pb, value);
        return;
    }
    if (a.type == GEO_LINE && b.type == GEO_LINE) {
        value = AngleBetweenSlopes(static_cast<line&>(a).rec, static_cast<line&>(b).rec);
        return;
    }
    // Two positions have returned above, so at most one pointer is set here. Point with line and
    // line with point therefore reach the same call.
    const G_POINT* position = pa != nullptr ? pa : pb;
    geobject& other = pa != nullptr ? b : a;
    if (position == nullptr || other.type != GEO_LINE) {
        GeoError() = 3;
        return;
    }
    if (!PerpendicularDirection(static_cast<line&>(other).rec, *position, value)) {
        // Puts back 0 whatever the failed call may have left in value.
        value = 0.0;
        GeoError() = 1;
    }
}

angle::angle(segment& s) : geobject(GEO_ANGLE), value(0.0) {
    if (!DirectionAngle(s.from, s.to, value))
        GeoError() = 2;
}

// The value is the arc's opening, not a direction.
angle::angle(arc& a) : geobject(GEO_ANGLE), value(ArcSweep(a.rec)) {}

angle::angle(ray& r) : geobject(GEO_ANGLE), value(r.direction) {}

angle& angle::operator=(const angle& other) {
    geobject::operator=(other);
    value = other.value;
    return *this;
}

angle& angle::operator=(double d) {
    value = UnitForm(d * kDegree);
    return *this;
}

angle& angle::operator=(line& l) {
    value = LineAngle(l.rec);
    return *this;
}

bool angle::operator=(segment& s) {
    // The local variable keeps the old value intact when the segment has no direction; the caller
    // learns of it from the false result.
    double direction = 0.0;
    if (!DirectionAngle(s.from, s.to, direction))
        return false;
    value = direction;
    return true;
}

angle& angle::operator=(arc& a) {
    value = ArcSweep(a.rec);
    return *this;
}

double angle::rad() {
    return value;
}

double angle::deg() {
    return value / kDegree;
}

// As a number an angle reads in degrees, matching the numeric operators; rad() gives the stored
// radians.
angle::operator double() {
    return deg();
}

double angle::sin() {
    return std::sin(value);
}

double angle::cos() {
    return std::cos(value);
}

double angle::tan() {
    return std::tan(value);
}

double angle::atan() {
    return std::atan(value);
}

// The codes differ from those of the 'q' constructor: 0 means above zero up to and including a
// right angle, and a value of exactly 0 gives 3.
char angle::quadrant() {
    if (value > kHalfPi)
        return 1;
    if (value < -kHalfPi)
        return 2;
    return value > 0 ? 0 : 3;
}

// The sum is only reduced by whole turns: 200 and 100 degrees give 300, not -60.
angle operator+(angle& a, angle& b) {
    return angle(a.value + b.value, 'r');
}

angle angle::operator-(angle& other) {
    return angle(WrapAngle(value - other.value), 'r');
}

// Unlike the difference of two angles, this one is not wrapped: 10 degrees less 300 stays -290,
// where subtracting an angle of 300 gives 70.
angle angle::operator-(double d) {
    return angle(value - d * kDegree, 'r');
}

angle& angle::operator+=(double d) {
    value = WrapAngle(value + d * kDegree);
    return *this;
}

angle& angle::operator-=(double d) {
    value = WrapAngle(value - d * kDegree);
    return *this;
}

angle& angle::operator*=(double f) {
    value = WrapAngle(value * f);
    return *this;
}

angle& angle::operator/=(double f) {
    value /= f;
    return *this;
}

bool angle::operator==(const angle& w) const {
    return std::fabs(value - w.value) < GeoDif();
}

// At a difference of exactly GeoDif both this and the equality test are false.
bool angle::operator!=(const angle& w) const {
    return std::fabs(value - w.value) > GeoDif();
}

// Strict order is exact while >= and <= allow GeoDif, so two nearly equal angles can satisfy both
// < and >=.
bool angle::operator<(const angle& w) const {
    return value < w.value;
}

bool angle::operator>(const angle& w) const {
    return value > w.value;
}

bool angle::operator>=(const angle& w) const {
    return value - w.value > -GeoDif();
}

bool angle::operator<=(const angle& w) const {
    return value - w.value < GeoDif();
}

// Numbers compared with an angle are degrees, wrapped into [-pi, pi] once converted.
bool angle::operator==(double d) const {
    // A number of 270 is thus compared as -90 degrees. The unit 'r' keeps the converted value from
    // being converted again.
    return *this == angle(WrapAngle(d * kDegree), 'r');
}

bool angle::operator!=(double d) const {
    return *this != angle(WrapAngle(d * kDegree), 'r');
}

bool angle::operator<(double d) const {
    return *this < angle(WrapAngle(d * kDegree), 'r');
}

bool angle::operator>(double d) const {
    return *this > angle(WrapAngle(d * kDegree), 'r');
}

bool angle::operator>=(double d) const {
    return *this >= angle(WrapAngle(d * kDegree), 'r');
}

bool angle::operator<=(double d) const {
    return *this <= angle(WrapAngle(d * kDegree), 'r');
}

// Equality with an arc means that the direction falls within its range from start to end, not that
// it equals the sweep.
char angle::operator==(arc& a) const {
    return AngleInRange(value, a.rec.start, a.rec.end);
}

char angle::operator!=(arc& a) const {
    return !AngleInRange(value, a.rec.start, a.rec.end);
}

geobject* angle::offset(double) {
    return this;
}

// Scales the unit vector of the direction and measures it again: 45 degrees with factors 1 and -1
// becomes -45. Two zero factors would leave no vector, so the value then stays.
geobject* angle::scale(double sx, double sy) {
    if (std::fabs(sx) > 0 || std::fabs(sy) > 0)
        value = std::atan2(std::sin(value) * sy, std::cos(value) * sx);
    return this;
}

geobject* angle::scale(double) {
    return this;
}

geobject* angle::move(double, angle) {
    return this;
}

geobject* angle::move(angle, double) {
    return this;
}

geobject* angle::move(g_point&) {
    return this;
}

geobject* angle::move(double, double) {
    return this;
}

// A turn of a direction does not depend on the centre it is made about.
geobject* angle::rotate(double a, g_point&) {
    // Here a is in radians, unlike the number given to += or -=.
    value = WrapAngle(WrapAngle(a) + value);
    return this;
}

geobject* angle::rotate(angle a, g_point&) {
    value = WrapAngle(value + a.value);
    return this;
}

geobject* angle::rotate(g_point& c, double a) {
    // The qualified call stays with this class's version even when the object is of a derived
    // class.
    return angle::rotate(a, c);
}

geobject* angle::rotate(g_point& c, angle a) {
    return angle::rotate(a, c);
}

geobject* angle::mirror(g_point& p, g_point& q) {
    double axis = 0.0;
    // Reflection takes v to twice the axis less v: an axis at 90 degrees turns 30 into 150. Points
    // that give no axis leave the value alone.
    if (DirectionAngle(p.rec, q.rec, axis))
        value = WrapAngle(2 * axis - value);
    return this;
}

geobject* angle::mirror(line& l) {
    value = WrapAngle(2 * std::atan(l.rec.ltan) - value);
    return this;
}

geobject* angle::mirror(g_point&) {
    // Mirroring in a point reverses a direction wherever the point lies, hence the half turn.
    value = WrapAngle(value + kPi);
    return this;
}

// An angle has no order against a general object, so both tests answer false; even another angle
// gets this answer when passed as a geobject reference.
bool angle::operator>(const geobject&) const {
    return false;
}

bool angle::operator<(const geobject&) const {
    return false;
}

angle::~angle() = default;
