/*
 * Reads IGES copious data, parametric splines and rational B-splines, and stores them as points,
 * NLib curves or NLib surfaces. The methods share one course: read the counts, check that the
 * record can hold what they imply, take scratch arrays, read the values in record order, let NLib
 * build the geometry, then wrap it and pass it to FinishAndStore. One iterator runs through the
 * record, so unused values between used ones have to be skipped or later reads would be
 * misaligned. Input arrays live on a local stack, while the results are built in m_workspace and
 * so do not depend on it. Input that NLib or a check rejects ends in Refuse with a message.
 */
#include "CvAbstractMessageLogger.h"
#include "CvBoxFunctions.h"
#include "CvIgesParameterValues.h"
#include "CvNlibBridgedGaps.h"
#include "CvNlibCurve.h"
#include "CvNlibIgesCollection.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibIgesProcessorShared.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvNurbsWeights.h"
#include "CvPointFunctions.h"
#include "CvStdAutoPtr.h"

#include "nlib/builders.h"
#include "nlib/workspace.h"

#include <algorithm>
#include <cstdio>

namespace {

// The highest degree of a rational B-spline curve or surface NLib builds.
constexpr unsigned kMaximumDegree = 64;

// Wraps an NLib curve built in the context's workspace.
long WrapCurve(curve* built, stacks* ws, CvNlibCURVE*& wrapped) {
    wrapped = new CvNlibCURVE(built, ws);
    return CvIgesMade(wrapped);
}

// Wraps an NLib surface built in the context's workspace.
long WrapSurface(surface* built, stacks* ws, CvNlibSURFACE*& wrapped) {
    wrapped = new CvNlibSURFACE(built, ws);
    return CvIgesMade(wrapped);
}

bool IsPointForm(int form) {
    return form >= 1 && form <= 3;
}

// Forms 11 to 13 are linear paths and 63 is a simple closed planar curve; all of them become
// polylines.
bool IsCurveForm(int form) {
    return (form >= 11 && form <= 13) || form == 63;
}

// The jumps of a parametric spline of segments (cubics in the parameter from each breakpoint)
// wider than tolerance, from the end of one segment to the start of the next: how many, and the
// widest; box takes in the segments' ends.
struct SplineJumps {
    unsigned count = 0;
    // Only jumps above the tolerance are recorded here, so this stays 0 for a spline whose
    // segments meet.
    double widest = 0.0;
    minmaxbox box{};

    // The coefficients are indexed by segment, axis and power. The breakpoints must number one
    // more than the segments, because each segment's length is taken from the breakpoint after it.
    SplineJumps(unsigned segments, const double* breakpoints, double*** coefficients,
                double tolerance) {
        point end{};
        for (unsigned i = 0; i < segments; ++i) {
            double* const* axes = coefficients[i];
            // The cubic's parameter is zero at the segment's own breakpoint, so the constant terms
            // alone give its start.
            const point start = CvMakePoint(axes[0][0], axes[1][0], axes[2][0]);
            // The first segment has no predecessor to jump from; its start initialises the box,
            // which must happen before points are added to it.
            if (i == 0) {
                SetBoxToPoint(start, box);
            } else if (const double jump = Distance(end, start); jump > tolerance) {
                ++count;
                widest = std::max(widest, jump);
            }
            // The end is the cubic evaluated at the segment's length h, by nested multiplication.
            // Coefficients 1, 2, 0, 1 with h = 2 give 1 + 2 * (2 + 2 * (0 + 2 * 1)) = 13.
            const double h = breakpoints[i + 1] - breakpoints[i];
            double at[3];
            for (int a = 0; a < 3; ++a)
                at[a] = axes[a][0] + h * (axes[a][1] + h * (axes[a][2] + h * axes[a][3]));
            end = CvMakePoint(at[0], at[1], at[2]);
            AddPointToBox(start, box);
            AddPointToBox(end, box);
        }
    }
};

} // namespace

// The value ip sets the layout: 1 is x, y pairs sharing one z, 2 is x, y, z triples, and 3 is
// triples each followed by a vector. The form number, not ip, then decides whether the points are
// stored singly or joined into a polyline.
long CvNlibIgesProcessor::Process106() {
    CvNlibStack scratch;
    CvFFDIterator it = ParameterIterator();
    int ip = 0;
    unsigned count = 0;
    long status = ReadInteger(it, ip);
    if (status != 1000 || (status = ReadUnsigned(it, count)) != 1000)
        return status;
    if (ip < 1 || ip > 3)
        return 2101;
    const unsigned perPoint = ip == 1 ? 2 : ip == 2 ? 3 : 6;
    // Checked before the array is allocated, so a false count cannot ask for a huge one. Ten
    // points with ip 3 need 2 + 6 * 10 = 62 values; the product is formed in 64 bits so that a
    // large count does not wrap.
    if (!ParametersHold(2ull + perPoint * static_cast<unsigned long long>(count)))
        return Refuse("Copious data refused: the record holds fewer points than it counts");
    // The allocator takes the highest index, not the length. Raising a count of zero to one keeps
    // that index at 0 instead of letting the unsigned subtraction wrap.
    point* points = S_getp1d(static_cast<long>(std::max(count, 1u)) - 1, scratch());
    if ((status = CvIgesMade(points)) != 1000)
        return status;
    double zt = 0.0;
    // The shared z stands before the points in the record, so it must be read before the loop.
    if (ip == 1)
        status = ReadReal(it, zt);
    for (unsigned i = 0; i < count && status == 1000; ++i) {
        point& p = points[i];
        if (ip == 1) {
            p.z = zt;
            if ((status = ReadReal(it, p.x)) == 1000)
                status = ReadReal(it, p.y);
        } else if ((status = ReadPoint(it, p)) == 1000 && ip == 3) {
            // The vector that goes with each point is not kept.
            status = SkipValues(it, 3);
        }
    }
    if (status != 1000)
        return status;
    const int form = m_entry->formNumber;
    // A count of zero is accepted here and stores an empty collection; a polyline form with so few
    // points is refused by NLib below.
    if (IsPointForm(form))
        return StoreCopiousPoints(points, count, it);
    // Forms that are neither points nor a polyline return 1000 without storing anything.
    if (!IsCurveForm(form))
        return 1000;
    curve* built = nullptr;
    if ((status = MakeRawCurve(built)) != 1000)
        return status;
    if (N_igs106(static_cast<long>(count) - 1, points, 6, built, m_workspace) != 0)
        return Refuse("Copious data refused: a polyline needs at least two finite points");
    CvNlibCURVE* wrapped = nullptr;
    return (status = WrapCurve(built, m_workspace, wrapped)) != 1000 ? status
                                                                     : FinishAndStore(wrapped, it);
}

long CvNlibIgesProcessor::StoreCopiousPoints(const point* points, unsigned count,
                                             CvFFDIterator& it) {
    auto* collection = new CvNlibIgesCollection(true);
    long status = CvIgesMade(collection);
    if (status != 1000)
        return status;
    for (unsigned i = 0; i < count && status == 1000; ++i) {
        auto* made = new CvNlibPoint(points[i]);
        // A point that the collection did not accept is still owned here and is deleted. Accepted
        // points are left to the collection, which is itself deleted if any step fails.
        if ((status = CvIgesMade(made)) == 1000 &&
            (status = collection->AddObject(i, made)) != 1000)
            delete made;
    }
    if (status != 1000) {
        delete collection;
        return status;
    }
    return FinishAndStore(collection, it);
}

long CvNlibIgesProcessor::Process112() {
    CvNlibStack scratch;
    CvFFDIterator it = ParameterIterator();
    unsigned segments = 0;
    // The spline type, continuity and dimension are not needed to build the curve.
    long status = SkipValues(it, 3);
    if (status != 1000 || (status = ReadUnsigned(it, segments)) != 1000)
        return status;
    // Each segment takes 13 values: one breakpoint and four coefficients on each of three axes.
    // With the four leading values and the closing breakpoint, two segments need 4 + 26 + 1 = 31.
    // The terminal values are not in this count.
    if (segments == 0 || !ParametersHold(4ull + 13ull * segments + 1ull))
        return Refuse("Parametric spline curve refused: no segments, or fewer values than its "
                      "segments need");
    // Sizes are highest indices: segments gives room for segments + 1 breakpoints, and 2 and 3
    // give three axes of four coefficients.
    double* breakpoints = S_getr1d(static_cast<long>(segments), scratch());
    double*** coefficients = S_getr3d(static_cast<long>(segments) - 1, 2, 3, scratch());
    if ((status = CvIgesMade(breakpoints)) != 1000 || (status = CvIgesMade(coefficients)) != 1000)
        return status;
    if ((status = ReadReals(it, breakpoints, segments + 1)) != 1000)
        return status;
    for (unsigned i = 0; i < segments && status == 1000; ++i) {
        for (unsigned axis = 0; axis < 3 && status == 1000; ++axis)
            status = ReadReals(it, coefficients[i][axis], 4);
    }
    if (status != 1000)
        return status;
    // NLib joins the segments where they meet, halfway across a jump: only as far as the curve's
    // size allows, and told.
    const double tolerance = m_context->GetTolerance();
    // Jumps are measured on the coefficients as read, because once NLib has joined the segments
    // they can no longer be seen.
    const SplineJumps jumps(segments, breakpoints, coefficients, tolerance);
    char text[256];
    // With a tolerance of 0.01 and a bound of 0.5, a jump of 0.005 is ignored, one of 0.2 is
    // closed and reported, and one of 0.7 refuses the curve.
    if (const double bound = CvBridgeableGap(jumps.box, tolerance); jumps.widest > bound) {
        std::snprintf(text, sizeof text,
                      "Parametric spline curve refused: a segment starts %g from the end of the "
                      "one before, more than the %g that may be closed in a curve of its size",
                      jumps.widest, bound);
        return Refuse(text);
    }
    curve* built = nullptr;
    if ((status = MakeRawCurve(built)) != 1000)
        return status;
    if (N_igs112(static_cast<long>(segments), breakpoints, coefficients, built, m_workspace) != 0)
        return Refuse("Parametric spline curve refused: breakpoints not increasing or values not "
                      "finite");
    // A curve in a surface's parameter space keeps its pieces exactly as given.
    constexpr int kParametric2D = 5;
    // The reduction works in place, with built as both input and output. The use flag is tested
    // first, so a parameter-space curve does not reach the call.
    if (m_entry->entityUseFlag != kParametric2D &&
        N_toocra(built, m_context->GetTolerance(), built, m_workspace) != 0)
        return Refuse("Parametric spline curve refused: its knots cannot be reduced");
    // The terminal point and its derivatives are not read.
    if ((status = SkipValues(it, 12)) != 1000)
        return status;
    CvNlibCURVE* wrapped = nullptr;
    // The warning comes only after the curve has been stored, so a curve that failed is not also
    // reported as repaired. Without jumps, the status returned here is 1000.
    if ((status = WrapCurve(built, m_workspace, wrapped)) != 1000 ||
        (status = FinishAndStore(wrapped, it)) != 1000 || jumps.count == 0)
        return status;
    std::snprintf(text, sizeof text,
                  "Parametric spline curve %u: %u %s between its segments closed by meeting "
                  "halfway, the widest %g across (tolerance %g)",
                  m_de, jumps.count, jumps.count == 1 ? "jump" : "jumps", jumps.widest, tolerance);
    return m_context->GetLogger().Send(CvSeverityWarning, text);
}

// Here k is the highest control point index, not the number of points. The record gives the knots
// first, then all weights, then all points, then the parameter range, and the reads must keep that
// order.
long CvNlibIgesProcessor::Process126() {
    CvNlibStack scratch;
    CvFFDIterator it = ParameterIterator();
    unsigned k = 0;
    unsigned degree = 0;
    int polynomial = 0;
    long status = ReadUnsigned(it, k);
    if (status == 1000)
        status = ReadUnsigned(it, degree);
    // The planar and closed flags are passed over; the polynomial flag that follows decides
    // whether the stored weights count. The periodic flag is skipped after it.
    if (status == 1000)
        status = SkipValues(it, 2);
    if (status == 1000)
        status = ReadInteger(it, polynomial);
    if (status == 1000)
        status = SkipValues(it, 1);
    if (status != 1000)
        return status;
    // For k = 3 and degree 3 there are 8 knots and 4 points; with one weight and three coordinates
    // per point, the check below asks for 6 + 8 + 16 = 30 values. The sums are in 64 bits so that
    // a k near the unsigned limit does not wrap.
    const unsigned long long knotCount = 2ull + k + degree;
    const unsigned long long pointCount = 1ull + k;
    if (degree < 1 || degree > kMaximumDegree)
        return Refuse("Rational B-spline curve refused: degree outside 1 to 64");
    if (!ParametersHold(6ull + knotCount + 4 * pointCount))
        return Refuse("Rational B-spline curve refused: the record holds fewer values than its "
                      "counts need");
    double* knots = S_getr1d(static_cast<long>(knotCount) - 1, scratch());
    double* weights = S_getr1d(static_cast<long>(k), scratch());
    point* points = S_getp1d(static_cast<long>(k), scratch());
    if ((status = CvIgesMade(knots)) != 1000 || (status = CvIgesMade(weights)) != 1000 ||
        (status = CvIgesMade(points)) != 1000)
        return status;
    if ((status = ReadReals(it, knots, static_cast<unsigned>(knotCount))) != 1000 ||
        (status = ReadReals(it, weights, k + 1)) != 1000)
        return status;
    // A polynomial curve's stored weights are not used.
    if (polynomial != 0)
        std::fill(weights, weights + k + 1, 1.0);
    // This follows the fill above, so a polynomial curve is not refused for stored weights that it
    // does not use.
    if ((status = NormalizeWeightsIfOutOfRange(weights, k + 1)) != 1000)
        return RefuseIfRefused(status, "Rational B-spline curve refused: weights too far apart");
    for (unsigned i = 0; i <= k && status == 1000; ++i)
        status = ReadPoint(it, points[i]);
    double range[2];
    if (status != 1000 || (status = ReadReals(it, range, 2)) != 1000)
        return status;
    // Both ends are adjusted before the range is tested, so the test for an empty range sees the
    // values that NLib will get.
    CvAdjustIfNearKnot(static_cast<unsigned>(knotCount), knots, range[0]);
    CvAdjustIfNearKnot(static_cast<unsigned>(knotCount), knots, range[1]);
    // A range that ends before the curve starts, or holds no parameter at all, stands for the
    // whole curve.
    const bool empty = !(range[0] < range[1]);
    // The curve is defined from knots[degree] to knots[k + 1]. With degree 3, k = 3 and knots 0,
    // 0, 0, 0, 1, 1, 1, 1, a range of -2 to -1 becomes 0 to 1. A range of 5 to 5 does too, but
    // also brings the warning below. Because empty is a negated comparison, a NaN end counts as
    // empty.
    if (empty || range[1] < knots[degree]) {
        range[0] = knots[degree];
        range[1] = knots[k + 1];
    }
    if (empty && (status = m_context->GetLogger().Send(
                      CvSeverityWarning, "Rational B-spline curve with an empty parameter range: "
                                         "its knot range is used")) != 1000)
        return status;
    curve* built = nullptr;
    if ((status = MakeRawCurve(built)) != 1000)
        return status;
    if (N_igs126(static_cast<long>(k), static_cast<short>(degree), knots, weights, points, range,
                 built, m_workspace) != 0)
        return Refuse("Rational B-spline curve refused: knots, weights, points or range not "
                      "valid");
    // The normal of a planar curve is not kept.
    if ((status = SkipValues(it, 3)) != 1000)
        return status;
    CvNlibCURVE* wrapped = nullptr;
    return (status = WrapCurve(built, m_workspace, wrapped)) != 1000 ? status
                                                                     : FinishAndStore(wrapped, it);
}

// The counts m and n are patches in u and v, but the record holds a grid of m + 1 by n + 1
// patches. The extra ones are skipped: one at the end of each row, and a whole row at the end.
long CvNlibIgesProcessor::Process114() {
    CvNlibStack scratch;
    CvFFDIterator it = ParameterIterator();
    unsigned m = 0;
    unsigned n = 0;
    // The spline and patch types are not needed to build the surface.
    long status = SkipValues(it, 2);
    if (status != 1000 || (status = ReadUnsigned(it, m)) != 1000 ||
        (status = ReadUnsigned(it, n)) != 1000)
        return status;
    const unsigned long long rows = m + 1ull;
    const unsigned long long columns = n + 1ull;
    // Each patch has 48 coefficients, and the extra patches are counted too. For m = 2 and n = 3
    // this is 4 + 3 + 4 + 48 * 12 = 587 values.
    if (m == 0 || n == 0 || !ParametersHold(4 + rows + columns + 48 * rows * columns))
        return Refuse("Parametric spline surface refused: no patches, or fewer values than its "
                      "patches need");
    double* uBreakpoints = S_getr1d(static_cast<long>(m), scratch());
    double* vBreakpoints = S_getr1d(static_cast<long>(n), scratch());
    // The array has room for the m by n real patches only. The last index runs to 47, for sixteen
    // bicubic coefficients on each of three axes.
    double*** coefficients =
        S_getr3d(static_cast<long>(m) - 1, static_cast<long>(n) - 1, 47, scratch());
    if ((status = CvIgesMade(uBreakpoints)) != 1000 ||
        (status = CvIgesMade(vBreakpoints)) != 1000 || (status = CvIgesMade(coefficients)) != 1000)
        return status;
    if ((status = ReadReals(it, uBreakpoints, m + 1)) != 1000 ||
        (status = ReadReals(it, vBreakpoints, n + 1)) != 1000)
        return status;
    for (unsigned i = 0; i < m && status == 1000; ++i) {
        for (unsigned j = 0; j < n && status == 1000; ++j)
            status = ReadReals(it, coefficients[i][j], 48);
        // The extra patch that closes each row.
        if (status == 1000)
            status = SkipValues(it, 48);
    }
    if (status != 1000)
        return status;
    surface* built = nullptr;
    if ((status = MakeRawSurface(built)) != 1000)
        return status;
    // The knot reduction runs only if the surface was built, since it reads and rewrites built. A
    // failure of either call gives the same refusal.
    if (N_igs114(static_cast<long>(m), static_cast<long>(n), uBreakpoints, vBreakpoints,
                 coefficients, built, m_workspace) != 0 ||
        N_toosra(built, m_context->GetTolerance(), 3, built, m_workspace) != 0)
        return Refuse("Parametric spline surface refused: breakpoints not increasing or values "
                      "not finite");
    // The extra row of patches.
    if ((status = SkipValues(it, static_cast<unsigned>(48 * columns))) != 1000)
        return status;
    CvNlibSURFACE* wrapped = nullptr;
    return (status = WrapSurface(built, m_workspace, wrapped)) != 1000
               ? status
               : FinishAndStore(wrapped, it);
}

// As with the curve, k1 and k2 are highest indices of the control net and m1 and m2 are degrees.
// The degrees are checked before they enter the knot counts, and their limit of 64 also lets them
// fit the short arguments of N_igs128.
long CvNlibIgesProcessor::Process128() {
    CvNlibStack scratch;
    CvFFDIterator it = ParameterIterator();
    unsigned k1 = 0;
    unsigned k2 = 0;
    unsigned m1 = 0;
    unsigned m2 = 0;
    int polynomial = 0;
    long status = ReadUnsigned(it, k1);
    if (status == 1000)
        status = ReadUnsigned(it, k2);
    if (status == 1000)
        status = ReadUnsigned(it, m1);
    if (status == 1000)
        status = ReadUnsigned(it, m2);
    if (status == 1000)
        status = SkipValues(it, 2);
    if (status == 1000)
        status = ReadInteger(it, polynomial);
    if (status == 1000)
        status = SkipValues(it, 2);
    if (status != 1000)
        return status;
    if (m1 < 1 || m1 > kMaximumDegree || m2 < 1 || m2 > kMaximumDegree)
        return Refuse("Rational B-spline surface refused: degree outside 1 to 64");
    const unsigned long long uCount = 2ull + k1 + m1;
    const unsigned long long vCount = 2ull + k2 + m2;
    const unsigned long long netSize = (1ull + k1) * (1ull + k2);
    // For k1 = 3, m1 = 3, k2 = 1 and m2 = 1 there are 8 and 4 knots and a net of 8 points, so the
    // record must hold 9 + 8 + 4 + 32 = 53 values.
    if (!ParametersHold(9 + uCount + vCount + 4 * netSize))
        return Refuse("Rational B-spline surface refused: the record holds fewer values than "
                      "its counts need");
    double* uKnots = S_getr1d(static_cast<long>(uCount) - 1, scratch());
    double* vKnots = S_getr1d(static_cast<long>(vCount) - 1, scratch());
    double** weights = S_getr2d(static_cast<long>(k1), static_cast<long>(k2), scratch());
    point** points = S_getp2d(static_cast<long>(k1), static_cast<long>(k2), scratch());
    if ((status = CvIgesMade(uKnots)) != 1000 || (status = CvIgesMade(vKnots)) != 1000 ||
        (status = CvIgesMade(weights)) != 1000 || (status = CvIgesMade(points)) != 1000)
        return status;
    if ((status = ReadReals(it, uKnots, static_cast<unsigned>(uCount))) != 1000 ||
        (status = ReadReals(it, vKnots, static_cast<unsigned>(vCount))) != 1000)
        return status;
    // Weights and points are stored with u varying fastest.
    for (unsigned v = 0; v <= k2 && status == 1000; ++v) {
        // The arrays are indexed [u][v], so u has to be the inner loop here. With k1 = k2 = 1 the
        // values arrive for (0,0), (1,0), (0,1), (1,1); exchanging the loops would transpose the
        // net.
        for (unsigned u = 0; u <= k1 && status == 1000; ++u)
            status = ReadReal(it, weights[u][v]);
    }
    for (unsigned v = 0; v <= k2 && status == 1000; ++v) {
        for (unsigned u = 0; u <= k1 && status == 1000; ++u)
            status = ReadPoint(it, points[u][v]);
    }
    if (status != 1000)
        return status;
    // A polynomial surface's stored weights are not used.
    for (unsigned u = 0; polynomial != 0 && u <= k1; ++u)
        std::fill(weights[u], weights[u] + k2 + 1, 1.0);
    if ((status = NormalizeWeightsIfOutOfRange(weights, k1 + 1, k2 + 1)) != 1000)
        return RefuseIfRefused(status, "Rational B-spline surface refused: weights too far apart");
    // The full knot span in each direction is the default, and stays in force when the context
    // ignores the record's trimming values.
    double uRange[2] = {uKnots[0], uKnots[uCount - 1]};
    double vRange[2] = {vKnots[0], vKnots[vCount - 1]};
    if (!m_context->ShouldIgnore128TrimmingInfo()) {
        if ((status = ReadReals(it, uRange, 2)) != 1000 ||
            (status = ReadReals(it, vRange, 2)) != 1000)
            return status;
        AdjustParametersToKnotVector(m1, static_cast<unsigned>(uCount), uKnots, uRange[0],
                                     uRange[1]);
        AdjustParametersToKnotVector(m2, static_cast<unsigned>(vCount), vKnots, vRange[0],
                                     vRange[1]);
    }
    surface* built = nullptr;
    if ((status = MakeRawSurface(built)) != 1000)
        return status;
    if (N_igs128(static_cast<long>(k1), static_cast<long>(k2), static_cast<short>(m1),
                 static_cast<short>(m2), uKnots, vKnots, weights, points, uRange, vRange, built,
                 m_workspace) != 0)
        return Refuse("Rational B-spline surface refused: knots, weights, points or ranges not "
                      "valid");
    CvNlibSURFACE* wrapped = nullptr;
    if ((status = WrapSurface(built, m_workspace, wrapped)) != 1000)
        return status;
    // Colour 10101 marks a surface whose normal points the other way.
    constexpr int kInvertedColour = 10101;
    // The plain case leaves before own is created, because the wrapper is handed to FinishAndStore
    // and must not be deleted on return.
    if (m_entry->colorNumber != kInvertedColour)
        return FinishAndStore(wrapped, it);
    // In the inverted case the wrapper itself is not stored; own deletes it when the method
    // returns, whether or not the inversion succeeds.
    CvStdAutoPtr<CvNlibSurface> own(wrapped);
    CvNlibSurface* inverted = nullptr;
    if ((status = CvNlibInvertedSurface::MakeInvertedSurface(wrapped, inverted)) != 1000)
        return status;
    return FinishAndStore(inverted, it);
}
