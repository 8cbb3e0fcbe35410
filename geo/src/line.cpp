/*
 * Keeps an infinite line as a slope and an axis value: laxe is the y at x = 0, or the line's x
 * when the slope is kVerticalSlope, so shifts and reflections treat the two cases apart.
 * Constructors and assignments reduce points, segments, arcs, angles and cells to that pair. The
 * transforms rewrite rec in place and return this, so calls can be chained on one object.
 */
#include "geo/line.h"

#include "angle_kernel.h"
#include "distance_kernel.h"
#include "geo/angle.h"
#include "geo/arc.h"
#include "geo/g_point.h"
#include "geo/geoitem.h"
#include "geo/poly_member.h"
#include "geo/ray.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "turn_angles.h"

#include <cmath>

namespace {

constexpr G_POINT kOrigin{0.0, 0.0};

// The line from the arc's centre through the middle of its range.
LINE ArcBisector(const ARC& a) {
    return LineThroughPointAtAngle(a.cir.center, AngleAtFraction(a.start, a.end, 0.5));
}

} // namespace

line::line() : geobject(GEO_LINE), rec{1.0, 0.0} {}

line::line(double m, double b) : geobject(GEO_LINE), rec{m, b} {}

line::line(const line& other) : geobject(other), rec(other.rec) {}

line::line(LINE& r) : geobject(GEO_LINE), rec(r) {}

// Shifts l sideways by d. The intercept grows by more than d on a slope: with slope 0.75 and d = 4
// the factor is 1.25, so laxe rises by 5.
line::line(const line& l, double d) : geobject(GEO_LINE), rec(l.rec) {
    if (rec.ltan == kVerticalSlope)
        rec.laxe += d;
    else
        rec.laxe += d * std::sqrt(rec.ltan * rec.ltan + 1);
}

line::line(const g_point& p, const g_point& q) : geobject(GEO_LINE), rec{1.0, 0.0} {
    LineThroughPoints(p.rec, q.rec, rec);
}

line::line(segment& s) : geobject(GEO_LINE), rec{1.0, 0.0} {
    LineThroughPoints(s.from, s.to, rec);
}

line::line(poly_member& a, poly_member& b) : geobject(GEO_LINE), rec{1.0, 0.0} {
    LineThroughPoints(a.point.rec, b.point.rec, rec);
}

line::line(g_point& p) : geobject(GEO_LINE), rec{1.0, 0.0} {
    LineThroughPoints(kOrigin, p.rec, rec);
}

line::line(g_point& p, line& l) : geobject(GEO_LINE), rec(l.rec) {
    rec.laxe = rec.ltan == kVerticalSlope ? p.rec.x : p.rec.y - rec.ltan * p.rec.x;
}

// The perpendicular to l through p. Vertical and level lines swap roles first, which keeps the
// division away from a zero slope and from the vertical marker. Slope 2 and p = (4, 3) give slope
// -0.5 and intercept 5.
line::line(line& l, g_point& p) : geobject(GEO_LINE) {
    double m = l.rec.ltan;
    if (m == kVerticalSlope)
        rec = LINE{0.0, p.rec.y};
    else if (m == 0.0)
        rec = LINE{kVerticalSlope, p.rec.x};
    else
        rec = LINE{-1.0 / m, p.rec.y + p.rec.x / m};
}

line::line(angle& a) : geobject(GEO_LINE), rec(LineThroughPointAtAngle(kOrigin, a.value)) {}

line::line(ray& r) : geobject(GEO_LINE), rec(LineThroughPointAtAngle(r.origin, r.direction)) {}

line::line(arc& a) : geobject(GEO_LINE), rec(ArcBisector(a.rec)) {}

// A line cell is copied; a cell that ItemArc can read gives the arc's bisector. Otherwise the line
// stays y = x and GeoError() becomes 3; success does not clear an earlier error.
line::line(geoitem item) : geobject(GEO_LINE), rec{1.0, 0.0} {
    ARC a;
    if (item.cell != nullptr && item.cell->type == GEO_LINE)
        rec = static_cast<const line*>(item.cell->data.obj)->rec;
    else if (item.cell != nullptr && ItemArc(*item.cell, a))
        rec = ArcBisector(a);
    else
        GeoError() = 3;
}

line& line::operator=(line other) {
    geobject::operator=(other);
    rec = other.rec;
    return *this;
}

void line::operator=(const g_point& p) {
    rec = LineThroughPointParallel(rec, p.rec);
}

char line::operator=(segment& s) {
    return LineThroughPoints(s.from, s.to, rec);
}

// Narrower than the constructor from an item: only a line cell is taken, and a refusal changes
// neither rec nor GeoError().
char line::operator=(geoitem item) {
    if (item.cell == nullptr || item.cell->type != GEO_LINE)
        return 0;
    rec = static_cast<const line*>(item.cell->data.obj)->rec;
    return 1;
}

void line::SetVertical(double x) {
    rec = LINE{kVerticalSlope, x};
}

void line::SetHorizontal(double y) {
    rec = LINE{0.0, y};
}

// The tangent of the angle from this line to the other: slopes 0.5 and 3 give 2.5 / 2.5 = 1, an
// eighth of a turn.
double line::ltan(line& other) {
    return (other.rec.ltan - rec.ltan) / (other.rec.ltan * rec.ltan + 1);
}

double line::y(double x) {
    return LineYAt(rec, x);
}

double line::x(double y) {
    return LineXAt(rec, y);
}

double line::signedDist(g_point& p) {
    return PointLineSignedDistance(rec, p.rec);
}

bool line::IsVertical() {
    return std::fabs(rec.ltan - kVerticalSlope) < GeoDif();
}

bool line::IsParallel(line& other) {
    double m1 = rec.ltan;
    double m2 = other.rec.ltan;
    // Near the vertical a tiny turn changes the slope greatly, so two steep slopes are compared by
    // reciprocals: 1000 and 1001 differ by 1, their reciprocals by about 0.000001. This also
    // matches steep slopes of opposite sign.
    if (std::fabs(m1) > 1.0 && std::fabs(m2) > 1.0)
        return std::fabs(1.0 / m1 - 1.0 / m2) < GeoDif();
    return std::fabs(m1 - m2) < GeoDif();
}

bool line::operator==(line o) {
    return std::fabs(rec.ltan - o.rec.ltan) < GeoSnap() &&
           std::fabs(rec.laxe - o.rec.laxe) < GeoSnap();
}

bool line::operator!=(line o) {
    return std::fabs(rec.ltan - o.rec.ltan) > GeoSnap() ||
           std::fabs(rec.laxe - o.rec.laxe) > GeoSnap();
}

bool line::operator==(g_point& p) {
    return p.operator==(static_cast<const geobject&>(*this));
}

bool line::operator<(const line&) {
    return true;
}

geobject* line::offset(double d) {
    rec = LineOffset(rec, d);
    return this;
}

// A line has no bounds: its frame is the zero segment.
segment line::frame() {
    return segment();
}

// Scales about the origin. A steep line's laxe is an x and takes sx; otherwise y = 2x + 3 with sx
// = 2 and sy = 4 becomes y = 4x + 12.
geobject* line::scale(double sx, double sy) {
    if (IsSteep(rec.ltan))
        rec.laxe *= sx;
    else if (std::fabs(sx) < GeoSnap())
        rec.ltan = kVerticalSlope;
    else
        rec = LINE{rec.ltan * sy / sx, rec.laxe * sy};
    return this;
}

geobject* line::scale(double s) {
    rec.laxe *= s;
    return this;
}

geobject* line::move(double d, angle a) {
    return line::move(d * std::cos(a.value), d * std::sin(a.value));
}

geobject* line::move(angle a, double d) {
    return line::move(d * std::cos(a.value), d * std::sin(a.value));
}

geobject* line::move(g_point&) {
    return this;
}

// The slope survives a move, so only laxe changes: slope 2 moved by (3, 1) adds 1 - 6 = -5.
geobject* line::move(double dx, double dy) {
    if (IsSteep(rec.ltan))
        rec.laxe += dx;
    else
        rec.laxe += dy - rec.ltan * dx;
    return this;
}

geobject* line::rotate(double a, g_point& c) {
    return line::rotate(c, a);
}

geobject* line::rotate(angle a, g_point& c) {
    LineRotate(rec, c.rec, a.value);
    return this;
}

// A plain number is wrapped before use, whereas the overloads taking an angle pass its value on as
// it is.
geobject* line::rotate(g_point& c, double a) {
    LineRotate(rec, c.rec, WrapAngle(a));
    return this;
}

geobject* line::rotate(g_point& c, angle a) {
    LineRotate(rec, c.rec, a.value);
    return this;
}

geobject* line::mirror(g_point& p, g_point& q) {
    LINE mirror_line{1.0, 0.0};
    // Points that define no line leave this one unmirrored, and the caller gets no sign of it.
    if (LineThroughPoints(p.rec, q.rec, mirror_line))
        LineMirror(rec, mirror_line);
    return this;
}

geobject* line::mirror(line& l) {
    LineMirror(rec, l.rec);
    return this;
}

// A half turn about p keeps the slope and puts p midway between the old and new lines: y = x about
// (0, 3) becomes y = x + 6.
geobject* line::mirror(g_point& p) {
    if (IsSteep(rec.ltan))
        rec.laxe = 2 * p.rec.x - rec.laxe;
    else
        rec.laxe = 2 * (p.rec.y - rec.ltan * p.rec.x) - rec.laxe;
    return this;
}

bool line::operator>(const geobject&) const {
    return false;
}

bool line::operator<(const geobject&) const {
    return false;
}

line::~line() = default;
