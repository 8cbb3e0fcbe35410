// The circle that a construction list defines: the list's shape (its count and the kinds of its
// cells, in the list's canonical order) picks one construction.
#include "angle_kernel.h"
#include "cell_reading.h"
#include "circles_from_lines.h"
#include "circles_from_points.h"
#include "circles_tangent.h"
#include "circles_through_points.h"
#include "distance_kernel.h"
#include "geo/geolist.h"
#include "geo/tolerance.h"
#include "geo_constants.h"
#include "keywords.h"
#include "line_kernel.h"
#include "tangency_codes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace keyword;
// Cell types that only callers outside the library make: a point, a centre point and a line.
constexpr int kOuterPoint = 5;
constexpr int kOuterCentre = 6;
constexpr int kOuterLine = 7;
// Distance of the hint that puts the centre of a circle through two points on one side.
constexpr double kSideHintDistance = 100.0;

// The GeoError code of a construction: 0 when the circle was set.
using Outcome = char;

// A solver that found nothing gives 1; the value 3 is returned directly, as for cells that fit no
// form. Solvers that answer a number of solutions have it compared with 0 before it comes here.
Outcome Solved(bool ok) {
    return ok ? 0 : 1;
}

// The cells of a list read by position. Shape letters: K keyword, N number, A angle, P point,
// p point or outer point, o point or outer centre, S segment, L line, l line or outer line,
// C circle.
class Cells {
public:
    Cells(const list_item* cells, int count) : c_(cells), n_(count) {}

    // The length must match as well as every kind, so a shape never fits a longer list. A match is
    // what makes the readers below valid for those positions.
    bool Is(const char* shape) const {
        if (static_cast<int>(std::strlen(shape)) != n_)
            return false;
        for (int i = 0; i < n_; ++i)
            if (!Fits(shape[i], c_[i].type))
                return false;
        return true;
    }

    // The readers cast without a test, so the kind at a position must first be known from Is or
    // from the cell's type. An outer point or line that fits p, o or l is read the same way and so
    // must hold a g_point or a line object.
    const G_POINT& P(int i) const { return static_cast<const g_point*>(c_[i].data.obj)->rec; }
    const LINE& L(int i) const { return static_cast<const line*>(c_[i].data.obj)->rec; }
    const CIRCLE& C(int i) const { return static_cast<const circle*>(c_[i].data.obj)->rec; }
    const segment& S(int i) const { return *static_cast<const segment*>(c_[i].data.obj); }
    double A(int i) const { return static_cast<const angle*>(c_[i].data.obj)->value; }
    double N(int i) const { return c_[i].data.number; }
    char K(int i) const { return c_[i].data.code; }
    const list_item& Cell(int i) const { return c_[i]; }

private:
    // Capital letters accept one kind each; p, o and l also accept an outer kind. kOuterPoint fits
    // only p and kOuterCentre only o, so a form such as Co takes an outer centre but not an outer
    // point.
    static bool Fits(char letter, int type) {
        switch (letter) {
        case 'K':
            return type == kKeywordCell;
        case 'N':
            return type == kNumberCell;
        case 'A':
            return type == GEO_ANGLE;
        case 'P':
            return type == GEO_POINT;
        case 'p':
            return type == GEO_POINT || type == kOuterPoint;
        case 'o':
            return type == GEO_POINT || type == kOuterCentre;
        case 'S':
            return type == GEO_SEGMENT;
        case 'L':
            return type == GEO_LINE;
        case 'l':
            return type == GEO_LINE || type == kOuterLine;
        case 'C':
            return type == GEO_CIRCLE;
        default:
            return false;
        }
    }

    const list_item* c_;
    int n_;
};

bool IsSide(char k) {
    return k == kRight || k == kLeft;
}

bool IsKind(char k) {
    return k == kExternal || k == kInternal || k == kEnvelops;
}

// The side and the kind that two keywords give, first looking for the side in first.
void SideAndKind(char first, char second, char& side, char& kind) {
    // The first keyword is preferred as the side, and the other one counts only if it is a kind.
    // EXTERNAL then LEFT gives side LEFT and kind EXTERNAL; two sides give the first one and kind
    // 0; no side at all gives 0 for both, even when a kind is present.
    side = 0;
    kind = 0;
    if (IsSide(first)) {
        side = first;
        kind = IsKind(second) ? second : 0;
    } else if (IsSide(second)) {
        side = second;
        kind = IsKind(first) ? first : 0;
    }
}

Outcome FromCircleAndLine(CIRCLE& out, const CIRCLE& c, const LINE& l) {
    G_POINT foot;
    FootOnLine(foot, l, c.center);
    double d = PointDistance(foot, c.center);
    if (!(d > GeoSnap()))
        return 1;
    double r = std::fabs(d - c.radius) / 2;
    double t = 0.0;
    // The step from the foot goes outwards when the line cuts c and back towards c when the line
    // passes outside, so that it ends between line and circle.
    if (d <= c.radius)
        DirectionAngle(c.center, foot, t);
    else
        DirectionAngle(foot, c.center, t);
    PolarPoint(out.center, foot, t, r);
    out.radius = r;
    return 0;
}

Outcome FromTwoCells(CIRCLE& out, const Cells& c) {
    if (c.Is("op")) {
        CircleCentrePoint(out, c.P(0), c.P(1));
        return 0;
    }
    if (c.Is("PN")) {
        out = CIRCLE{c.P(0), c.N(1)};
        return 0;
    }
    if (c.Is("Lo"))
        return Solved(CircleCentreLine(out, c.L(0), c.P(1)));
    if (c.Is("SN")) {
        // Without keywords the segment form takes END and LEFT, the two values that SNKK reads
        // from its last cells.
        CircleSegmentSide(out, c.S(0).from, c.S(0).to, c.N(1), kEnd, kLeft);
        return 0;
    }
    if (c.Is("Co")) {
        // The radius is the gap between the point and the circle, so the result touches it from
        // outside or inside: for radius 5, a point 8 away and a point 2 away both give 3.
        out = CIRCLE{c.P(1), std::fabs(PointDistance(c.P(1), c.C(0).center) - c.C(0).radius)};
        return 0;
    }
    if (c.Is("CL"))
        return FromCircleAndLine(out, c.C(0), c.L(1));
    if (c.Is("CN")) {
        out = CIRCLE{c.C(0).center, std::fabs(c.C(0).radius - c.N(1))};
        return 0;
    }
    return 3;
}

// pc is the circle's centre from before the assignment and serves as the hint for forms whose
// cells hold no hint point, so the same list can give another solution when the circle stood
// elsewhere.
Outcome FromThreeCells(CIRCLE& out, const Cells& c, const G_POINT& pc) {
    if (c.Is("ppp"))
        return Solved(CircleThreePoints(out, c.P(0), c.P(1), c.P(2)));
    if (c.Is("ppA"))
        return Solved(CircleChordAngle(out, c.P(0), c.P(1), c.A(2)));
    if (c.Is("ppN"))
        return Solved(CircleTwoPointsRadius(out, c.P(0), c.P(1), pc, c.N(2)));
    if (c.Is("ppK")) {
        if (c.K(2) != kInternal)
            return 3;
        // With INTERNAL the two points are the ends of a diameter: (0, 0) and (6, 8) give radius 5
        // at (3, 4).
        double half = PointDistance(c.P(0), c.P(1)) / 2;
        if (!(half > GeoSnap()))
            return 1;
        InterpolatePoint(out.center, c.P(0), c.P(1), 0.5);
        out.radius = half;
        return 0;
    }
    if (c.Is("LpN"))
        return Solved(CircleLinePointRadius(out, c.L(0), c.P(1), pc, c.N(2)) > 0);
    if (c.Is("Lpp"))
        return Solved(CircleLineTwoPoints(out, c.L(0), c.P(1), c.P(2)));
    if (c.Is("LLp"))
        return Solved(CircleTwoLinesPoint(out, c.L(0), c.L(1), c.P(2), c.P(2)));
    if (c.Is("LLL"))
        return Solved(CircleThreeLines(out, c.L(0), c.L(1), c.L(2), pc));
    if (c.Is("CLp"))
        return Solved(CircleCircleLinePoint(out, c.C(0), c.L(1), c.P(2), c.P(2), 0));
    if (c.Is("CLL"))
        return Solved(CircleCircleTwoLines(out, c.C(0), c.L(1), c.L(2), &pc, 0));
    if (c.Is("CCN"))
        return Solved(CircleTwoCirclesRadius(out, c.C(0), c.C(1), nullptr, c.N(2), 0, kRight) > 0);
    if (c.Is("CCp"))
        return Solved(CircleTwoCirclesPoint(out, c.C(0), c.C(1), c.P(2), 0));
    if (c.Is("CCC"))
        return Solved(CircleThreeCircles(out, c.C(0), c.C(1), c.C(2)));
    if (c.Is("CoK")) {
        CircleCentreCircle(out, c.C(0), c.P(1), c.K(2));
        return 0;
    }
    if (c.Is("SPN")) {
        CircleSegmentHint(out, c.S(0).from, c.S(0).to, c.P(1), c.N(2), kLeft);
        return 0;
    }
    return 3;
}

// Through two points with a radius, the centre on the side of p0 -> p1 that the keyword names
// (LEFT, else right), chosen by a hint a quarter turn off the chord.
Outcome TwoPointsRadiusSide(CIRCLE& out, const G_POINT& p0, const G_POINT& p1, double r, char k) {
    // The hint stands 100 from p0, pi/4 off the chord to the named side: for a chord along the x
    // axis and LEFT it is about (70.7, 70.7) from p0. Coinciding points have no direction and fail
    // before that.
    double t = 0.0;
    if (!DirectionAngle(p0, p1, t))
        return 1;
    G_POINT hint;
    PolarPoint(hint, p0, WrapAngle(k == kLeft ? t + kPi / 4 : t - kPi / 4), kSideHintDistance);
    return Solved(CircleTwoPointsRadius(out, p0, p1, hint, r));
}

// Reached from FromCircles4 when no form that starts with a circle fits, so it also gives the
// final 3 for four cells.
Outcome FromPointsAndLines4(CIRCLE& out, const Cells& c, const G_POINT& pc) {
    if (c.Is("ppNK"))
        return TwoPointsRadiusSide(out, c.P(0), c.P(1), c.N(2), c.K(3));
    if (c.Is("ppPN"))
        return Solved(CircleTwoPointsRadius(out, c.P(0), c.P(1), c.P(2), c.N(3)));
    if (c.Is("pppK")) {
        if (c.K(3) == kInternal)
            return Solved(CircleCircumcentreChord(out, c.P(0), c.P(1), c.P(2)));
        if (c.K(3) == kExternal)
            return Solved(CircleThreePoints(out, c.P(0), c.P(1), c.P(2)));
        return 3;
    }
    if (c.Is("LLPN"))
        return Solved(CircleTwoLinesRadius(out, c.L(0), c.L(1), c.P(2), c.N(3)));
    if (c.Is("LLPp"))
        return Solved(CircleTwoLinesPoint(out, c.L(0), c.L(1), c.P(2), c.P(3)));
    if (c.Is("LLPK")) {
        // CENTER and CENTER_FIRST differ only in which line is handed over first, so changing the
        // keyword and swapping the two lines in the list gives the same call.
        if (c.K(3) == kCenter)
            return Solved(CircleCentreOnLineLinePoint(out, c.L(0), c.L(1), c.P(2), pc));
        if (c.K(3) == kCenterFirst)
            return Solved(CircleCentreOnLineLinePoint(out, c.L(1), c.L(0), c.P(2), pc));
        return 1;
    }
    if (c.Is("LLNK")) {
        if (c.K(3) == kCenter)
            return Solved(CircleCentreOnLineRadius(out, c.L(0), c.L(1), pc, c.N(2)));
        if (c.K(3) == kCenterFirst)
            return Solved(CircleCentreOnLineRadius(out, c.L(1), c.L(0), pc, c.N(2)));
        return 1;
    }
    if (c.Is("LLLP"))
        return Solved(CircleThreeLines(out, c.L(0), c.L(1), c.L(2), c.P(3)));
    if (c.Is("LpPK")) {
        if (c.K(3) != kCenter)
            return 3;
        CircleCentreOnLineTwoPoints(out, c.L(0), c.P(1), c.P(2));
        return 0;
    }
    if (c.Is("LpPN"))
        return Solved(CircleLinePointRadius(out, c.L(0), c.P(1), c.P(2), c.N(3)) > 0);
    if (c.Is("LpAN"))
        return Solved(CircleLinePointAngle(out, c.L(0), c.P(1), c.A(2), c.N(3)) > 0);
    if (c.Is("SPNK")) {
        CircleSegmentHint(out, c.S(0).from, c.S(0).to, c.P(1), c.N(2), c.K(3));
        return 0;
    }
    if (c.Is("SNKK")) {
        CircleSegmentSide(out, c.S(0).from, c.S(0).to, c.N(1), c.K(2), c.K(3));
        return 0;
    }
    return 3;
}

Outcome FromCircles4(CIRCLE& out, const Cells& c, const G_POINT& pc) {
    // A hint point goes in by address with -1 as the kind. Without one the pointer is null and the
    // keyword fills a slot: the kind for CCNK, the side for CLNK further down.
    if (c.Is("CCPN"))
        return Solved(CircleTwoCirclesRadius(out, c.C(0), c.C(1), &c.P(2), c.N(3), -1, 0) > 0);
    if (c.Is("CCPP"))
        return Solved(CircleTwoCirclesPoint(out, c.C(0), c.C(1), c.P(2), 0));
    if (c.Is("CCCK"))
        return Solved(CircleThreeCircles(out, c.C(0), c.C(1), c.C(2)));
    if (c.Is("CCNK"))
        return Solved(CircleTwoCirclesRadius(out, c.C(0), c.C(1), nullptr, c.N(2), c.K(3), 0) > 0);
    if (c.Is("CLpN"))
        return Solved(CircleCircleLineRadius(out, c.C(0), c.L(1), &c.P(2), c.N(3), -1, 0) > 0);
    if (c.Is("CLpp"))
        return Solved(CircleCircleLinePoint(out, c.C(0), c.L(1), c.P(2), c.P(3), 0));
    if (c.Is("CLpK")) {
        if (c.K(3) == kCenter)
            return Solved(CircleCentreOnLineCirclePoint(out, c.C(0), c.L(1), c.P(2), pc, 0));
        if (c.K(3) == kCenterFirst)
            return Solved(CircleOnCircleLinePoint(out, c.C(0), c.L(1), c.P(2), pc));
        return 3;
    }
    if (c.Is("CLNK")) {
        if (c.K(3) == kCenter || c.K(3) == kCenterFirst)
            return Solved(CircleOnCircleLineRadius(out, c.C(0), c.L(1), pc, c.N(2)) > 0);
        return Solved(CircleCircleLineRadius(out, c.C(0), c.L(1), nullptr, c.N(2), 0, c.K(3)) > 0);
    }
    if (c.Is("CLLK"))
        return Solved(CircleCircleTwoLines(out, c.C(0), c.L(1), c.L(2), &pc, c.K(3)));
    if (c.Is("CLLP"))
        return Solved(CircleCircleTwoLines(out, c.C(0), c.L(1), c.L(2), &c.P(3), 0));
    if (c.Is("CpNK"))
        return Solved(CircleCirclePointRadius(out, c.C(0), c.P(1), c.P(1), c.N(2), c.K(3)));
    if (c.Is("CpPK"))
        return Solved(CircleCircleTwoPoints(out, c.C(0), c.P(1), c.P(2), c.K(3)));
    return FromPointsAndLines4(out, c, pc);
}

// Radius of the circle tangent to both circles that the code asks for; fails for a code that is
// not valid and for a radius below GeoSnap.
Outcome TwoCirclesByKinds(CIRCLE& out, const Cells& c, char k1, char k2) {
    // The two keywords become one code, which is used twice: first to work out the radius from the
    // two circles alone, then with that radius in the solver that places the circle.
    int code = TangencyCode(k1, k2);
    if (code < 0)
        return 1;
    double r = TangentCircleRadius(c.C(0), c.C(1), code);
    if (r < GeoSnap())
        return 1;
    return Solved(CircleTwoCirclesRadius(out, c.C(0), c.C(1), &c.P(2), r, code, 0) > 0);
}

Outcome FromFiveCells(CIRCLE& out, const Cells& c, const G_POINT& pc) {
    if (c.Is("lLPPN"))
        return Solved(CircleTwoLinesPointsRadius(out, c.L(0), c.P(2), c.L(1), c.P(3), c.N(4)));
    if (c.Is("lLPNK")) {
        if (c.K(4) == kCenter)
            return Solved(CircleCentreOnLineRadius(out, c.L(0), c.L(1), c.P(2), c.N(3)));
        if (c.K(4) == kCenterFirst)
            return Solved(CircleCentreOnLineRadius(out, c.L(1), c.L(0), c.P(2), c.N(3)));
        return 3;
    }
    if (c.Is("lLLPK")) {
        if (c.K(4) != kCenter)
            return 3;
        return Solved(CircleCentreOnLineTwoLines(out, c.L(0), c.L(1), c.L(2), c.P(3)));
    }
    if (c.Is("lPPNK")) {
        if (c.K(4) != kTangent)
            return 3;
        return Solved(CircleLineTwoPointsTangent(out, c.L(0), c.P(1), c.P(2), c.N(3)));
    }
    if (c.Is("CClPK") || c.Is("CClKK")) {
        // Both shapes end in a keyword, so the kind of cell 3 tells them apart. With a point
        // there, CENTER is looked for in cell 4; without one it is looked for in cell 3, cell 4
        // then gives the code, and pc stands in as the hint.
        bool point = c.Cell(3).type == GEO_POINT;
        char center = point ? c.K(4) : c.K(3);
        if (center != kCenter)
            return Solved(CircleTwoCirclesLine(out, c.C(0), c.C(1), c.L(2)) > 0);
        return Solved(CircleCentreOnLineTwoCircles(out, c.C(0), c.C(1), c.L(2), point ? c.P(3) : pc,
                                                   point ? 0 : c.K(4)));
    }
    if (c.Is("CCpPN")) {
        G_POINT mid;
        // The two points count as one hint halfway between them: (0, 0) and (4, 2) give (2, 1).
        InterpolatePoint(mid, c.P(2), c.P(3), 0.5);
        return Solved(CircleTwoCirclesRadius(out, c.C(0), c.C(1), &mid, c.N(4), -1, 0) > 0);
    }
    if (c.Is("CCpPK"))
        return Solved(CircleTwoCirclesPoint(out, c.C(0), c.C(1), c.P(2), c.K(4)));
    if (c.Is("CCpNK"))
        return Solved(CircleTwoCirclesRadius(out, c.C(0), c.C(1), &c.P(2), c.N(3), c.K(4), 0) > 0);
    if (c.Is("CCpKK"))
        return TwoCirclesByKinds(out, c, c.K(3), c.K(4));
    if (c.Is("CPPNK"))
        return Solved(CircleCirclePointRadius(out, c.C(0), c.P(1), c.P(2), c.N(3), c.K(4)));
    if (c.Is("CLlPP"))
        return Solved(
            CircleCircleTwoLinesPoints(out, c.C(0), c.L(1), c.L(2), c.P(3), c.P(4), nullptr));
    if (c.Is("CLlPK")) {
        if (c.K(4) == kCenter)
            return Solved(CircleCentreOnLineCircleLine(out, c.C(0), c.L(1), c.L(2), &c.P(3), 0, 0));
        return Solved(CircleCircleTwoLines(out, c.C(0), c.L(1), c.L(2), &c.P(3), c.K(4)));
    }
    if (c.Is("CLpNK")) {
        if (c.K(4) == kCenter)
            return Solved(
                CircleCentreOnLineCircleRadius(out, c.C(0), c.L(1), &c.P(2), c.N(3), -1, 0) > 0);
        if (c.K(4) == kCenterFirst)
            return Solved(CircleOnCircleLineRadius(out, c.C(0), c.L(1), c.P(2), c.N(3)) > 0);
        return Solved(CircleCircleLineRadius(out, c.C(0), c.L(1), &c.P(2), c.N(3), c.K(4), 0) > 0);
    }
    if (c.Is("CLpPK"))
        return Solved(CircleCircleLinePoint(out, c.C(0), c.L(1), c.P(2), c.P(3), c.K(4)));
    if (c.Is("CLNKK")) {
        char side = 0;
        char kind = 0;
        // The two keywords may stand in either order; without a side among them both values go in
        // as 0.
        SideAndKind(c.K(3), c.K(4), side, kind);
        return Solved(CircleCircleLineRadius(out, c.C(0), c.L(1), nullptr, c.N(2), kind, side) > 0);
    }
    return 3;
}

// One of the first three objects of a list of three objects and their three points: a line (a
// line, a segment's line or a ray's line) or a circle (a circle, an arc's circle).
struct Tangent {
    // Tells which of l and c holds the object; the other keeps a filler value.
    bool round;
    LINE l;
    CIRCLE c;
    G_POINT p;
};

bool ReadTangent(const list_item& cell, const G_POINT& p, Tangent& out) {
    out = Tangent{false, LINE{1.0, 0.0}, CIRCLE{}, p};
    if (const LINE* l = CellLine(cell)) {
        out.l = *l;
        return true;
    }
    if (const segment* s = CellSegment(cell))
        return LineThroughPoints(s->from, s->to, out.l);
    if (const ray* r = CellRay(cell)) {
        out.l = LineThroughPointAtAngle(r->origin, r->direction);
        return true;
    }
    // The line kinds have all returned by now, so only a circle or an arc can still succeed; round
    // means nothing when the answer is false.
    out.round = true;
    if (const CIRCLE* c = CellCircle(cell)) {
        out.c = *c;
        return true;
    }
    if (const ARC* a = CellArc(cell)) {
        out.c = a->cir;
        return true;
    }
    return false;
}

// Tangent to three objects, each near the point three cells after it; circles come first.
Outcome ThreeObjectsAtPoints(CIRCLE& out, const Cells& c) {
    Tangent t[3];
    for (int i = 0; i < 3; ++i) {
        const G_POINT* p = CellPointObject(c.Cell(i + 3));
        if (p == nullptr)
            return 3;
        // Reading fails for a segment without length, a known form with no solution that gives 1,
        // and for a cell of an unsuitable kind, which gives 3.
        if (!ReadTangent(c.Cell(i), *p, t[i]))
            return CellSegment(c.Cell(i)) != nullptr ? 1 : 3;
    }
    // Puts the circles first so that their number alone picks the solver. Points travel with their
    // objects, and the stable sort keeps the listed order within a kind: line, circle, line with
    // points in cells 3, 4 and 5 becomes circle, line, line with the points of cells 4, 3 and 5.
    std::stable_sort(t, t + 3,
                     [](const Tangent& a, const Tangent& b) { return a.round > b.round; });
    int circles =
        static_cast<int>(std::count_if(t, t + 3, [](const Tangent& x) { return x.round; }));
    switch (circles) {
    case 0:
        return Solved(CircleThreeLinesPoints(out, t[0].l, t[1].l, t[2].l, t[0].p, t[1].p, t[2].p));
    case 1:
        return Solved(
            CircleCircleTwoLinesPoints(out, t[0].c, t[1].l, t[2].l, t[1].p, t[2].p, &t[0].p));
    case 2:
        return Solved(CircleTwoCirclesLine(out, t[0].c, t[1].c, t[2].l) > 0);
    default:
        return Solved(CircleThreeCircles(out, t[0].c, t[1].c, t[2].c));
    }
}

// Removes CENTER from the last three keywords (looked for from the last); false without one.
bool TwoBesidesCenter(const Cells& c, char& a, char& b) {
    // Cells 3 to 5 must be keywords, which the caller's shape test ensures. The two that remain
    // keep their order: LEFT, CENTER, EXTERNAL gives LEFT and EXTERNAL. If CENTER stands twice,
    // the later one is removed and the earlier one stays.
    for (int i = 5; i >= 3; --i) {
        if (c.K(i) != kCenter)
            continue;
        char rest[2];
        int n = 0;
        for (int j = 3; j <= 5; ++j)
            if (j != i)
                rest[n++] = c.K(j);
        a = rest[0];
        b = rest[1];
        return true;
    }
    return false;
}

Outcome FromSixCells(CIRCLE& out, const Cells& c) {
    // Three points at the end claim the list whatever its first three cells are. Such a list never
    // goes on to the shapes below, which all end in keywords.
    if (c.Cell(3).type == GEO_POINT && c.Cell(4).type == GEO_POINT && c.Cell(5).type == GEO_POINT)
        return ThreeObjectsAtPoints(out, c);
    if (c.Is("CClPKK")) {
        if (c.K(4) != kCenter)
            return 3;
        return Solved(CircleCentreOnLineTwoCircles(out, c.C(0), c.C(1), c.L(2), c.P(3), c.K(5)));
    }
    if (c.Is("CCpNKK") || c.Is("CCpPKK")) {
        int code = TangencyCode(c.K(4), c.K(5));
        if (code < 0)
            return 1;
        if (c.Cell(3).type == kNumberCell)
            return Solved(CircleTwoCirclesRadius(out, c.C(0), c.C(1), &c.P(2), c.N(3), code, 0) >
                          0);
        return Solved(CircleTwoCirclesPoint(out, c.C(0), c.C(1), c.P(2), code));
    }
    if (c.Is("CllPKK")) {
        if (c.K(4) != kCenter && c.K(5) != kCenter)
            return 3;
        // CENTER may be the first or the second keyword; the other one is the kind.
        char kind = c.K(4) == kCenter ? c.K(5) : c.K(4);
        return Solved(CircleCentreOnLineCircleLine(out, c.C(0), c.L(1), c.L(2), &c.P(3), kind, 0));
    }
    if (c.Is("CllKKK")) {
        char a = 0;
        char b = 0;
        if (!TwoBesidesCenter(c, a, b))
            return 3;
        char side = 0;
        char kind = 0;
        // The later keyword is passed first, so of two sides the later one wins: LEFT, RIGHT,
        // CENTER gives side RIGHT and no kind.
        SideAndKind(b, a, side, kind);
        return Solved(
            CircleCentreOnLineCircleLine(out, c.C(0), c.L(1), c.L(2), nullptr, kind, side));
    }
    if (c.Is("ClpPKK")) {
        if (c.K(4) != kCenter)
            return 3;
        return Solved(CircleCentreOnLineCirclePoint(out, c.C(0), c.L(1), c.P(2), c.P(3), c.K(5)));
    }
    return 3;
}

// CENTER must be the last keyword here, unlike the six-cell form of the same objects, where it is
// the first; the two before it give the code.
Outcome FromSevenCells(CIRCLE& out, const Cells& c) {
    if (!c.Is("CClPKKK") || c.K(6) != kCenter)
        return 3;
    int code = TangencyCode(c.K(4), c.K(5));
    if (code < 0)
        return 1;
    return Solved(CircleCentreOnLineTwoCircles(out, c.C(0), c.C(1), c.L(2), c.P(3), code));
}

Outcome CircleFromCells(CIRCLE& out, const list_item* items, int count) {
    Cells c(items, count);
    // Copied, because out is the circle being written and a solver may be handed both.
    G_POINT pc = out.center;
    switch (count) {
    case 2:
        return FromTwoCells(out, c);
    case 3:
        return FromThreeCells(out, c, pc);
    case 4:
        return FromCircles4(out, c, pc);
    case 5:
        return FromFiveCells(out, c, pc);
    case 6:
        return FromSixCells(out, c);
    case 7:
        return FromSevenCells(out, c);
    default:
        return 3;
    }
}

} // namespace

// A single object cell is assigned as an object: a circle, an arc, a nested list or a list item
// that holds a circle.
bool circle::operator=(const geolist& list) {
    // Cleared first, so that the tests below see only what this assignment sets.
    GeoError() = 0;
    const geolist_pr* body = list.body;
    int count = body == nullptr ? 0 : body->count;
    if (count == 1) {
        const list_item& cell = body->items[0];
        // Types below GEO_ANGLE are refused before the cell's object pointer is read. A nested
        // list that fails has set its own code, which is kept; any other refusal gives 3.
        if ((cell.type < GEO_ANGLE || operator=(cell.data.obj) == 0) && GeoError() == 0)
            GeoError() = 3;
        return GeoError() == 0;
    }
    // An empty list passes null with a count of 0, which reads no cell and gives 3.
    GeoError() = CircleFromCells(rec, count == 0 ? nullptr : body->items, count);
    return GeoError() == 0;
}
