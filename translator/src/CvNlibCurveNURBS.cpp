/*
 * Wraps a NURBS record kept in a workspace and derives other records from it: copies, reversed
 * copies, cut ranges, arc-length forms and pieces split at breaks. Results for callers are made in
 * the workspace they pass, temporary data in a scratch one that ends with the method, and copies
 * of the object itself in its own workspace. For the arc-length form a non-rational polyline only
 * has its knots relabelled, while other curves need a fitted approximation. Transforming and
 * moving an end point change the record in place.
 */
#include "CvNlibCurve.h"

#include "CvNlibStack.h"

#include "iwos_ErrorMessage.h"
#include "nlib/access.h"
#include "nlib/approximation.h"
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "nlib/splitting.h"
#include "nlib/workspace.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibCurve";

// Pulls a parameter that lies less than 0.0001 outside [start, end] onto it, and gives the side
// to evaluate from: from below inside the range, from above at its end.
short PullOntoRange(double start, double end, double& t) {
    // For a range of 0 to 1, t = -0.00005 becomes 0 and t = 1.00005 becomes 1, while t = 1.01 is
    // left alone and reaches the evaluation as it is.
    if (start - 0.0001 < t && t < start)
        t = start;
    else if (end < t && t < end + 0.0001)
        t = end;
    return t < end ? 1 : 2;
}

// Whether the arc-length form needs an approximation: anything but a non-rational polyline.
bool NeedsArcLengthApproximation(const curve* c) {
    short degree = 0;
    U_curdeg(c, &degree);
    return degree > 1 || U_iscurr(c) != 0;
}

// Relabels the knots of a non-rational polyline by chord length: 0 at the start, the length
// of the polygon at the end. Consecutive control points closer than 1e-6 give 1001.
long SetChordLengthKnots(curve* c) {
    long n = 0;
    long m = 0;
    short degree = 0;
    hpoint* points = nullptr;
    double* knots = nullptr;
    if (U_curbre(c, &n, &points, &degree, &m, &knots) != 0 || degree > 1 || U_iscurr(c) != 0)
        return 1001;
    // The points (0, 0), (3, 4), (3, 10) have distances 5 and 6 and get the knots 0, 0, 5, 11, 11.
    // The first and last knot are doubled, as degree 1 requires. After a failure halfway the knots
    // are partly rewritten, so the curve must then be discarded.
    knots[0] = 0.0;
    knots[1] = 0.0;
    for (long i = 0; i < n; ++i) {
        double distance = 0.0;
        G_discpp(&points[i], &points[i + 1], &distance);
        if (distance < 1e-6)
            return 1001;
        knots[i + 2] = knots[i + 1] + distance;
    }
    knots[m] = knots[m - 1];
    return 1000;
}

// The arc-length form of a curve of higher degree or with weights: 101 parameters at which
// every hundredth of the length is reached, a function fitted through them, and the curve
// composed with that function and labelled from 0 to its length.
long ApproximateByArcLength(const curve* c, stacks* ws, double tolerance, curve*& out) {
    CvNlibStack scratch;
    // The argument is the highest index, so there is room for the 101 values filled below.
    double* values = S_getr1d(100, scratch());
    if (!values) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    double length = -1.0;
    for (int i = 0; i <= 100; ++i) {
        if (N_gprpal(c, i * 0.01, 0.005, tolerance, 2, &length, &values[i]) != 0)
            return 1001;
    }
    for (int j = 1; j <= 100; ++j) {
        // The fitted function replaces the parameter of the curve, so its values must rise
        // strictly; a repeated or falling one would make the curve halt or run back.
        const long increasing = cv_assert2(values[j - 1] < values[j], kSourceFile, __LINE__, 1005);
        if (increasing != 1000)
            return increasing;
    }
    cfunction function{};
    U_inicfn(&function);
    if (N_fitgfi(values, 100, 3, 2, &function, scratch()) != 0)
        return 1001;
    curve* copy = nullptr;
    long status = MakeRawCurve(scratch(), copy);
    if (status != 1000)
        return status;
    // The composition works on a scratch copy, which leaves c untouched; only the result is made
    // in ws.
    if (U_curcop(c, copy, scratch()) != 0)
        return 1001;
    status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    // After relabelling, a curve of length 10 runs from 0 to 10, and its parameter 2.5 lies about
    // a quarter of the way along.
    if (N_gprcrp(copy, &function, out, scratch(), ws) != 0 || U_curkts(out, 0.0, length) != 0)
        return 1001;
    return 1000;
}

} // namespace

long CvNlibCURVE::Transform(const rmatrix* m) {
    N_curtra(m_curve, m);
    return 1000;
}

long CvNlibCURVE::GetMinMaxBox(minmaxbox& box) const {
    return N_curbox(m_curve, &box) == 0 ? 1000 : 1001;
}

long CvNlibCURVE::GetTypeString(CvStdString& text) const {
    text = "NURBS curve";
    return text.IsOkay();
}

// The new record comes from this object's own workspace, not from one given by the caller, so that
// workspace must outlive the copies as well. Reversal writes into the new record and leaves
// m_curve as it is.
long CvNlibCURVE::MakeCopiedCurve(bool reversed, curve*& c) const {
    const long status = MakeRawCurve(m_workspace, c);
    if (status != 1000)
        return status;
    const short result =
        reversed ? N_currev(m_curve, c, m_workspace) : U_curcop(m_curve, c, m_workspace);
    return result == 0 ? 1000 : 1001;
}

long CvNlibCURVE::MakeCopy(CvNlibCurve*& copy) const {
    curve* c = nullptr;
    const long status = MakeCopiedCurve(false, c);
    if (status != 1000)
        return status;
    return FinishCopy<CvNlibCurve>(new CvNlibCURVE(c, m_workspace), copy);
}

long CvNlibCURVE::MakeReversedCopy(CvNlibCurve*& copy) const {
    curve* c = nullptr;
    const long status = MakeCopiedCurve(true, c);
    if (status != 1000)
        return status;
    CvNlibCURVE* made = new CvNlibCURVE(c, m_workspace);
    if (!made) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    copy = made;
    return 1000;
}

long CvNlibCURVE::GetParameterRange(double& start, double& end) const {
    U_curpar(m_curve, &start, &end);
    return 1000;
}

long CvNlibCURVE::Evaluate(double t, point& p) const {
    double start = 0.0;
    double end = 0.0;
    GetParameterRange(start, end);
    const short side = PullOntoRange(start, end, t);
    return N_curevn(m_curve, t, side, &p) == 0 ? 1000 : 1001;
}

long CvNlibCURVE::EvaluateDeriv(double t, point& d) const {
    double start = 0.0;
    double end = 0.0;
    GetParameterRange(start, end);
    const short side = PullOntoRange(start, end, t);
    // Asking for derivatives up to order 1 fills two entries: the point itself first, then the
    // first derivative.
    point result[2];
    if (N_curder(m_curve, t, side, 1, result) != 0)
        return 1001;
    d = result[1];
    return 1000;
}

long CvNlibCURVE::GetEndPoints(point& start, point& end) const {
    double a = 0.0;
    double b = 0.0;
    // The range's check covers both ends' evaluations; a record that fails it, or an end that
    // cannot be evaluated, goes through the checking evaluation, which records why it failed.
    if (U_curpar(m_curve, &a, &b) == 0 && nlib_checked_curder(m_curve, a, 2, 0, &start) == 0 &&
        nlib_checked_curder(m_curve, b, 1, 0, &end) == 0)
        return 1000;
    if (N_curevn(m_curve, a, 2, &start) != 0 || N_curevn(m_curve, b, 1, &end) != 0)
        return 1001;
    return 1000;
}

long CvNlibCURVE::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                                  curve*& out) const {
    if (mode == CvNlibCurveNurbsArcLength && NeedsArcLengthApproximation(m_curve)) {
        long status = ApproximateByArcLength(m_curve, ws, tolerance, out);
        // A general failure of the approximation is given the more specific status 2317, while
        // others, such as 1002 for lack of memory, pass through. Either way it is reported here.
        if (status == 1001)
            status = 2317;
        if (status != 1000)
            iwos_ErrorMessage(status, kSourceFile, __LINE__, nullptr);
        return status;
    }
    const long status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    if (U_curcop(m_curve, out, ws) != 0)
        return 1001;
    return mode == CvNlibCurveNurbsArcLength ? SetChordLengthKnots(out) : 1000;
}

long CvNlibCURVE::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start, double end,
                                  double, curve*& out) const {
    // An approximation is not attempted for a partial range, so only non-rational polylines have
    // an arc-length form here.
    if (mode == CvNlibCurveNurbsArcLength && NeedsArcLengthApproximation(m_curve))
        return 2317;
    long lastKnot = -1;
    short degree = 0;
    double* knots = nullptr;
    if (U_curbre(m_curve, nullptr, nullptr, &degree, &lastKnot, &knots) != 0)
        return 1001;
    // A cut just beside a knot would leave a tiny segment at the end. In a polyline that segment
    // could be shorter than 1e-6 and make the chord-length labelling fail, so the parameters are
    // moved onto such knots first.
    AdjustParametersToKnotVector(static_cast<unsigned>(degree), static_cast<unsigned>(lastKnot + 1),
                                 knots, start, end);
    CvNlibStack scratch;
    const long status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    if (N_toocsg(m_curve, start, end, out, scratch(), ws) != 0)
        return 1001;
    return mode == CvNlibCurveNurbsArcLength ? SetChordLengthKnots(out) : 1000;
}

long CvNlibCURVE::MakeNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                            CvStdVector<curve*>& out) const {
    curve* single = nullptr;
    const long status = MakeSingleNurbs(ws, mode, tolerance, single);
    if (status != 1000)
        return status;
    if (mode < CvNlibCurveNurbsExact || mode > CvNlibCurveNurbsArcLength)
        cv_failure("Unknown case in CvNlibCURVE::MakeNurbs", kSourceFile, __LINE__);
    if (mode != CvNlibCurveNurbsExactSplit) {
        out.push_back(single);
        return out.IsOkay();
    }
    CvNlibStack scratch;
    double* breaks = nullptr;
    long last = 0;
    if (N_curg1s(single, 1, &breaks, &last, scratch()) != 0)
        return 1001;
    if (last == 0) {
        out.push_back(single);
        return out.IsOkay();
    }
    // Here last is the index of the last piece, and breaks holds one value more than there are
    // pieces. With last = 2 the pieces run between breaks 0 and 1, 1 and 2, and 2 and 3.
    for (long i = 0; i <= last; ++i) {
        curve* piece = nullptr;
        const long made = MakeRawCurve(ws, piece);
        if (made != 1000)
            return made;
        // The breaks are in the scratch workspace, but each piece is built in ws because it is
        // handed to the caller.
        if (N_toocsg(single, breaks[i], breaks[i + 1], piece, scratch(), ws) != 0)
            return 1001;
        out.push_back(piece);
        if (out.IsOkay() != 1000)
            return 1002;
    }
    return 1000;
}

// Tests for a straight line of constant x or y with a fixed tolerance of 1e-6; whether the ends
// meet is not examined.
bool CvNlibCURVE::IsIsoParameterCurveLoop() const {
    return CvTestForIsoCurve(m_curve, 1e-6);
}

long CvNlibCURVE::ChangeEndPoint(bool atStart, const point& p) {
    point start{};
    point end{};
    const long status = GetEndPoints(start, end);
    if (status != 1000)
        return status;
    double distance = 0.0;
    G_dispop(atStart ? &start : &end, &p, &distance);
    // An end that is already within 1e-12 of p is left alone, which avoids a pointless edit of the
    // record.
    if (distance < 1e-12)
        return 1000;
    const short which = atStart ? 1 : 2;
    // The allowance passed along grows with the move, so shifting an end by 0.01 hands over 0.04.
    // The result is written back into m_curve, with which = 1 for the start and 2 for the end.
    return N_curmep(m_curve, &p, which, 4.0 * distance, 1, &p, 1, m_curve, m_workspace,
                    m_workspace) == 0
               ? 1000
               : 1001;
}
