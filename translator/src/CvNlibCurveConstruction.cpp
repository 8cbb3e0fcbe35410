/*
 * Builds curves from plain geometric data: straights, elliptic and circular arcs, trimmed copies
 * and the pieces of a split curve. For arcs, given end points are turned into angles, the angles
 * are put in order, and the arc is wrapped to run in degrees unless the caller asks for radians.
 * Trimming works either through points or through an exact NURBS form, depending on what the
 * caller gives and what the parameters of the curve allow. Status 1000 means success, and the
 * caller owns the new curve it receives.
 */
#include "CvNlibCurveConstruction.h"

#include "CvNlibCurveConics.h"
#include "CvNlibCurveShared.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"

#include "iwos_ErrorMessage.h"
#include "nlib/access.h"
#include "nlib/geometry.h"
#include "nlib/splitting.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Adds whole turns to t until it exceeds limit. The bulk is added at once, so angles far below
// the limit take no longer than near ones.
void TurnAbove(double& t, double limit, double& follower) {
    if (t > limit)
        return;
    // With limit 0 and t = -7 the quotient is 1.11, so one turn is added here and t becomes
    // -0.717; the loop then adds another and t ends at 5.566. The follower gets the same turns and
    // so keeps its distance from t.
    const double turns = std::floor((limit - t) / kTwoPi);
    t += turns * kTwoPi;
    follower += turns * kTwoPi;
    for (int i = 0; i < 4 && t <= limit; ++i) {
        t += kTwoPi;
        follower += kTwoPi;
    }
}

// Orders the angles of an arc as the exchange formats mean them: the end above the start by
// less than a turn beyond endSlack, the start brought up to zero (a start a little below zero is
// taken as zero, the arc keeping its length).
void OrderArcAngles(double& t0, double& t1, double endSlack) {
    double unused = 0.0;
    // The end is only raised, not lowered: 270 to 90 degrees becomes 270 to 450, while an end
    // already several turns above the start stays there.
    TurnAbove(t1, t0 + endSlack, unused);
    if (t0 < -1e-10)
        TurnAbove(t0, -1e-10, t1);
    if (t0 < 0.0) {
        t1 -= t0;
        t0 = 0.0;
    }
}

// The arc angle of p in system: the angle of its local (x / xRadius, y / yRadius).
long AngleOfPoint(const CvCoordinateSystem& system, const point& p, double xRadius, double yRadius,
                  double& angle) {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    const long status = system.GlobalToLocal(p, x, y, z);
    // Dividing by the radii gives the parameter of the ellipse, not the geometric angle: with
    // radii 2 and 1 the local point (1.414, 0.707) gives 45 degrees. The result lies between -pi
    // and pi, so callers still have to order their angles.
    if (status == 1000)
        angle = std::atan2(y / yRadius, x / xRadius);
    return status;
}

// out takes a new curve running in degrees over the range of arc, given in radians; arc is
// deleted.
long InDegrees(CvNlibCurve* arc, double t0, double t1, CvNlibCurve*& out) {
    CvNlibReparameterizedCurve* degrees = new CvNlibReparameterizedCurve;
    long status = 1002;
    if (!degrees)
        iwos_ErrorMessage(1002, kCurveSourceFile, __LINE__, nullptr);
    else
        status = degrees->Create(arc, t0 * kDegreesPerRadian, t1 * kDegreesPerRadian);
    // The arc is given up on either outcome, so a caller must not touch it after this call; out is
    // written only on success.
    delete arc;
    if (status == 1000)
        out = degrees;
    else
        delete degrees;
    return status;
}

// out takes made, a curve just allocated (null when that failed).
long TakeNewCurve(CvNlibCurve* made, CvNlibCurve*& out) {
    if (!made) {
        iwos_ErrorMessage(1002, kCurveSourceFile, __LINE__, nullptr);
        return 1002;
    }
    out = made;
    return 1000;
}

// The point at t of c, which must be able to evaluate.
long PointOfCurve(const CvNlibCurve* c, double t, point& p) {
    return c->CanEvaluate() ? c->Evaluate(t, p) : 1001;
}

// Each end is the given point or else the point of c at its parameter, decided separately for the
// two ends. A trim that covers the whole of c becomes a plain copy; otherwise a trimmed curve is
// built on c.
long TrimByPoints(const CvNlibCurve* c, bool useStartPoint, const point& startPoint,
                  double startParam, bool useEndPoint, const point& endPoint, double endParam,
                  bool sameSense, double tolerance, CvNlibCurve*& out) {
    point p0 = startPoint;
    point p1 = endPoint;
    long status = useStartPoint ? 1000 : PointOfCurve(c, startParam, p0);
    if (status == 1000 && !useEndPoint)
        status = PointOfCurve(c, endParam, p1);
    if (status != 1000)
        return status;
    // A curve on a surface has usable ends only if its surface can be evaluated. Without them the
    // whole-curve test is skipped.
    const bool hasEnds = c->GetMinorType() != CvNlibCurveMinorOnSurface ||
                         static_cast<const CvNlibCurveOnSurface*>(c)->GetSurface()->CanEvaluate();
    if (hasEnds) {
        point b0{};
        point b1{};
        status = c->GetEndPoints(b0, b1);
        if (status != 1000)
            return status;
        // With opposite sense the trim begins at the end of c, so the ends change places before
        // they are compared with p0 and p1.
        if (!sameSense)
            std::swap(b0, b1);
        // A trim from an end of c back to it is the whole of c also where c's other end misses
        // by no more than a file closes its loops to.
        const bool round = Distance(p0, p1) < tolerance &&
                           (Distance(b0, p0) < tolerance || Distance(b1, p1) < tolerance) &&
                           Distance(b0, b1) <= ClosingGap(tolerance);
        if (round || (Distance(b0, p0) < tolerance && Distance(b1, p1) < tolerance))
            return sameSense ? c->MakeCopy(out) : c->MakeReversedCopy(out);
    }
    CvNlib3DTrimmedCurve* trimmed = new CvNlib3DTrimmedCurve;
    if (!trimmed) {
        iwos_ErrorMessage(1002, kCurveSourceFile, __LINE__, nullptr);
        return 1002;
    }
    status =
        sameSense ? trimmed->SetBaseCurve(c, p0, p1) : trimmed->SetReversedBaseCurve(c, p0, p1);
    if (status != 1000) {
        delete trimmed;
        return status;
    }
    out = trimmed;
    return 1000;
}

// Converts the whole of c to one NURBS curve in ws, cuts it to the range and wraps it. The
// parameters must be those of the NURBS form, so they are corrected first where c counts
// differently.
long TrimByParameters(const CvNlibCurve* c, double startParam, double endParam, bool sameSense,
                      double tolerance, stacks* ws, CvNlibCurve*& out) {
    long status = 1000;
    if (!c->NurbsParameterizationCorrect()) {
        status = c->CorrectForNurbsParameterization(startParam, startParam);
        if (status == 1000)
            status = c->CorrectForNurbsParameterization(endParam, endParam);
    }
    curve* nurbs = nullptr;
    if (status == 1000)
        status = c->MakeSingleNurbs(ws, CvNlibCurveNurbsExact, tolerance, nurbs);
    if (status != 1000)
        return status;
    double u0 = 0.0;
    double u1 = 0.0;
    if (U_curpar(nurbs, &u0, &u1) != 0)
        return 1001;
    // No cut is made when both parameters match the NURBS range within 1e-8: for a range of 0 to
    // 1, a trim from 0.25 to 1 cuts, one from 0 to 1 does not.
    if ((std::fabs(u0 - startParam) > 1e-8 || std::fabs(u1 - endParam) > 1e-8) &&
        N_toocsg(nurbs, startParam, endParam, nurbs, ws, ws) != 0)
        return 1001;
    // Reversing comes after the cut, so both parameters count along c itself.
    if (!sameSense && N_currev(nurbs, nurbs, ws) != 0)
        return 1001;
    return TakeNewCurve(new CvNlibCURVE(nurbs, ws), out);
}

} // namespace

// A given point takes precedence over the parameter of that end. The direction is not normalised,
// so its length scales the parameter: root (0, 0, 0), direction (2, 0, 0) and parameter 3 give (6,
// 0, 0).
long MakeStraight(const point& root, const point& direction, bool hasStart, const point& startPoint,
                  double startParam, bool hasEnd, const point& endPoint, double endParam,
                  CvNlibCurve*& out) {
    const auto along = [&](double t) {
        return CvMakePoint(root.x + t * direction.x, root.y + t * direction.y,
                           root.z + t * direction.z);
    };
    return TakeNewCurve(new CvNlibStraight(hasStart ? startPoint : along(startParam),
                                           hasEnd ? endPoint : along(endParam)),
                        out);
}

long MakeEllipse(const CvCoordinateSystem& system, double major, double minor, bool hasStart,
                 const point& startPoint, double startAngle, bool hasEnd, const point& endPoint,
                 double endAngle, bool radians, CvNlibCurve*& out) {
    if (!(major > 0.0) || !(minor > 0.0) || !std::isfinite(major) || !std::isfinite(minor))
        return 1001;
    const double scale = radians ? 1.0 : kRadiansPerDegree;
    double t0 = startAngle * scale;
    double t1 = endAngle * scale;
    long status = hasStart ? AngleOfPoint(system, startPoint, major, minor, t0) : 1000;
    if (status == 1000 && hasEnd)
        status = AngleOfPoint(system, endPoint, major, minor, t1);
    if (status != 1000)
        return status;
    if (!std::isfinite(t0) || !std::isfinite(t1))
        return 1001;
    OrderArcAngles(t0, t1, 1e-13);
    // An arc shorter than about 1e-6 is read as the closed ellipse. With major 10 a span of 5e-8
    // is 5e-7 long and becomes a full turn; with major 1e6 the same span is 0.05 long and goes on
    // to the chord test.
    if (major * std::fabs(t1 - t0) < 1e-6)
        t1 = t0 + kTwoPi;
    if (std::fabs(t1 - t0) < 1e-6) {
        // A tiny arc of a huge ellipse that is as good as straight becomes its chord.
        const double tm = (t0 + t1) / 2.0;
        point p0{};
        point p1{};
        point pm{};
        system.LocalToGlobal(major * std::cos(t0), minor * std::sin(t0), 0.0, p0);
        system.LocalToGlobal(major * std::cos(t1), minor * std::sin(t1), 0.0, p1);
        system.LocalToGlobal(major * std::cos(tm), minor * std::sin(tm), 0.0, pm);
        const point chordMiddle =
            CvMakePoint((p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0, (p0.z + p1.z) / 2.0);
        // On a circle of radius 1e6 with a span of 5e-7 the two middles are about 3e-8 apart, so
        // the straight is taken.
        if (Distance(chordMiddle, pm) < 0.00001)
            return TakeNewCurve(new CvNlibStraight(p0, p1), out);
    }
    // An end far above the start is not lowered by the ordering, so 0 to 450 degrees is cut to one
    // turn here.
    if (t1 - t0 > kTwoPi)
        t1 = t0 + kTwoPi;
    CvNlibEllipse* ellipse = new CvNlibEllipse;
    if (!ellipse) {
        iwos_ErrorMessage(1002, kCurveSourceFile, __LINE__, nullptr);
        return 1002;
    }
    status = ellipse->SetEllipse(system, major, minor, t0, t1);
    point start{};
    point end{};
    if (status == 1000)
        status = ellipse->GetEndPoints(start, end);
    // Both ends are evaluated for the status alone, so that an ellipse which fails there is
    // deleted instead of handed out.
    if (status == 1000)
        status = ellipse->Evaluate(t0, start);
    if (status == 1000)
        status = ellipse->Evaluate(t1, end);
    if (status != 1000) {
        delete ellipse;
        return status;
    }
    if (radians) {
        out = ellipse;
        return 1000;
    }
    return InDegrees(ellipse, t0, t1, out);
}

long MakeSTEPCircle(const point& centre, const point& axis, const point& refDirection,
                    double radius, bool hasStart, const point& startPoint, double startAngle,
                    bool hasEnd, const point& endPoint, double endAngle, bool sameSense,
                    CvStdAutoPtr<CvNlibCurve>& out) {
    if (!(radius > 0.0) || !std::isfinite(radius))
        return 1001;
    // Turning the axis round also turns y round, so the angles run the other way: axis (0, 0, 1)
    // and x (1, 0, 0) with opposite sense give y = (0, -1, 0).
    point z = sameSense ? axis : CvMakeVector(-axis.x, -axis.y, -axis.z);
    point x = refDirection;
    point y{};
    if (G_vecnip(&z) != 0 || G_vecnip(&x) != 0 || G_veccro(&z, &x, &y) != 0 || G_vecnip(&y) != 0)
        return 1001;
    double t0 = startAngle * kRadiansPerDegree;
    double t1 = endAngle * kRadiansPerDegree;
    if (hasStart || hasEnd) {
        CvCoordinateSystem placement;
        long status = placement.SetSystemNormal(centre, z, x);
        if (status == 1000 && hasStart)
            status = AngleOfPoint(placement, startPoint, 1.0, 1.0, t0);
        if (status == 1000 && hasEnd)
            status = AngleOfPoint(placement, endPoint, 1.0, 1.0, t1);
        if (status != 1000)
            return status;
    }
    if (!std::isfinite(t0) || !std::isfinite(t1))
        return 1001;
    // Without slack, equal angles such as 0 and 0 become 0 and a full turn, so one point given as
    // both start and end yields the whole circle.
    OrderArcAngles(t0, t1, 0.0);
    CvNlibCircle* circle = new CvNlibCircle;
    if (!circle) {
        iwos_ErrorMessage(1002, kCurveSourceFile, __LINE__, nullptr);
        return 1002;
    }
    long status = circle->SetCircle(centre, x, y, radius, t0, t1);
    if (status != 1000) {
        delete circle;
        return status;
    }
    CvNlibCurve* degrees = nullptr;
    status = InDegrees(circle, t0, t1, degrees);
    if (status == 1000)
        out.reset(degrees);
    return status;
}

// A single given point is enough to trim by points at both ends, as are parameters that cannot be
// converted to those of a NURBS curve. Only the remaining case is cut by parameters.
long CreateTrimmedCopy(const CvNlibCurve* c, bool useStartPoint, const point& startPoint,
                       double startParam, bool useEndPoint, const point& endPoint, double endParam,
                       bool sameSense, double tolerance, stacks* ws, CvNlibCurve*& out) {
    if (!c)
        return 1001;
    if (useStartPoint || useEndPoint ||
        (!c->NurbsParameterizationCorrect() && !c->CanCorrectForNurbsParameterization()))
        return TrimByPoints(c, useStartPoint, startPoint, startParam, useEndPoint, endPoint,
                            endParam, sameSense, tolerance, out);
    return TrimByParameters(c, startParam, endParam, sameSense, tolerance, ws, out);
}

// Pieces are appended to out and become the caller's. After a failure those added earlier stay in
// out and still have to be released.
long BreakUpCurve(const CvNlibCurve* c, stacks* ws, double tolerance,
                  CvStdVector<CvNlibCurve*>& out) {
    CvStdVector<curve*> pieces;
    long status = c->MakeNurbs(ws, CvNlibCurveNurbsExactSplit, tolerance, pieces);
    for (unsigned i = 0; status == 1000 && i < pieces.size(); ++i) {
        CvNlibCurve* piece = nullptr;
        status = TakeNewCurve(new CvNlibCURVE(pieces[i], ws), piece);
        if (status != 1000)
            break;
        out.push_back(piece);
        status = out.IsOkay();
        if (status != 1000)
            delete piece;
    }
    return status;
}

// The NURBS form lives in the scratch workspace, so it is tested before that goes out of scope. A
// curve that cannot be converted counts as not iso.
bool CvTestForIsoCurve(const CvNlibCurve* uv, double tolerance) {
    CvNlibStack scratch;
    curve* nurbs = nullptr;
    return uv->MakeSingleNurbs(scratch(), CvNlibCurveNurbsExact, tolerance, nurbs) == 1000 &&
           CvTestForIsoCurve(nurbs, tolerance);
}
