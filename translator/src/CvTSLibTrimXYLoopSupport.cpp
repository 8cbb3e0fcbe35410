// CvXYLoopSupport: lifting XY points and curves onto a B-spline surface along z.

#include "CvXYLoopSupport.h"

#include "CvCommon.h"
#include "CvNlibObject.h"
#include "CvNlibStack.h"
#include "CvTSLibShared.h"
#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwSolution.h"
#include "IwTA.h"
#include "iwos_ErrorMessage.h"
#include "nlib/access.h"
#include "nlib/builders.h"

#include <algorithm>
#include <cmath>

namespace {

using Piece = CvXYLoopSupport::Curve3dAndXYParameters;

constexpr char kSourceFile[] = "CvTSLibTrimXYLoopSupport.cpp";
const IwVector3d kUp(0.0, 0.0, 1.0);
// Parameters of the XY curve closer than this count as the same.
constexpr double kParameterSlack = 1e-5;

// Drops z, so the solves and lifts that take the result measure from the plane z = 0 whatever the
// height of the input.
IwVector3d OnXYPlane(const IwVector3d& p) {
    return IwVector3d(p.x, p.y, 0.0);
}

double XYDistance(const IwVector3d& a, const IwVector3d& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The first foot of point on curve over its natural interval.
long FindParameterOfPointOnCurve(const IwBSplineCurve* curve, const IwVector3d& point,
                                 double tolerance, double& t) {
    // A solve that succeeds but finds no foot becomes 1001, so t is set exactly when 1000 comes
    // back. With several feet the first one in the solver's order wins, which need not be the
    // nearest.
    IwTA<IwCurveSolution> feet;
    if (const long status =
            curve->GlobalPointSolve(curve->GetNaturalInterval(), IW_SO_PERPENDICULAR_FEET, point,
                                    tolerance, IW_SR_ALL, feet);
        status != 1000)
        return status;
    if (feet.GetSize() == 0)
        return 1001;
    t = feet[0].t;
    return 1000;
}

long FindXYPointParameterOnCurve(const IwBSplineCurve* curve, const IwVector3d& point,
                                 double tolerance, double& t) {
    return FindParameterOfPointOnCurve(curve, OnXYPlane(point), tolerance, t);
}

// The parameters of xyCurve below the piece's start and end.
long FindXYParametersOfPiece(const IwBSplineCurve* piece, double tolerance, double& start,
                             double& end, const IwBSplineCurve* xyCurve) {
    // Both ends are flattened to z = 0 and solved on xyCurve. The results may come back with start
    // greater than end when the piece runs against xyCurve; the caller sorts that out by reversing
    // the piece.
    IwVector3d first;
    IwVector3d last;
    if (long status = CvTSLibCurveEnds(*piece, first, last); status != 1000)
        return status;
    if (const long status = FindXYPointParameterOnCurve(xyCurve, first, tolerance, start);
        status != 1000)
        return status;
    return FindXYPointParameterOnCurve(xyCurve, last, tolerance, end);
}

// Replaces piece by a copy with as many knots removed as keep it within tolerance.
long RebuildLiftedPiece(IwContext& context, double tolerance, IwBSplineCurve*& piece) {
    CvNlibStack workspace;
    curve* simpler = nullptr;
    if (const long status = MakeRawCurve(workspace(), simpler); status != 1000)
        return status;
    // The knots are removed from a copy in the workspace, and N_toocra writes its result over its
    // own input. The curve behind piece therefore stays as it was if either call fails.
    if (U_curcop(piece->GetGwNurbPointer(), simpler, workspace()) != 0 ||
        N_toocra(simpler, tolerance, simpler, workspace()) != 0)
        return 1001;
    auto* rebuilt = new (context) IwBSplineCurve(3, simpler);
    if (rebuilt == nullptr) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    // The old curve goes only once its replacement exists. On an earlier return piece still points
    // to a live curve, which its owner can delete.
    delete piece;
    piece = rebuilt;
    return 1000;
}

// Length shared by two parameter intervals. Disjoint intervals give 0, and so does a failed
// Intersect, so the caller then treats the pieces as not overlapping.
double OverlapLength(const IwExtent1d& a, const IwExtent1d& b) {
    if (a.GetMin() > b.GetMax() || a.GetMax() < b.GetMin())
        return 0.0;
    IwExtent1d common;
    if (a.Intersect(b, common) != 1000)
        return 0.0;
    return common.GetLength();
}

int CompareCurve3dAndXYParameters(const Piece& a, const Piece& b) {
    return a.start < b.start ? -1 : (a.start > b.start ? 1 : 0);
}

// Among the pieces (sorted by start) that start no later than v + slack, the one reaching
// farthest beyond v; when none does, the first later piece that ends beyond v (a gap jumped).
bool FindNextPiece(const CvStdVector<Piece>& pieces, double v, unsigned& index) {
    // Example with pieces [0, 4], [3, 6], [3.5, 9], [9, 12] and v = 4: the first does not end
    // beyond 4, the second raises bestEnd to 6, the third to 9, and the fourth starts past the
    // limit and stops the search, so index is 2. With nothing found, index keeps its old value. A
    // found piece ends strictly beyond v, which is what lets the caller's loop advance and finish.
    const double limit = v + kParameterSlack;
    double bestEnd = v;
    bool found = false;
    for (unsigned i = 0; i < pieces.size(); ++i) {
        // The break relies on the sort by start: no later piece can start within the limit either.
        // Without found the search goes on, which is how a gap is jumped.
        if (pieces[i].start > limit && found)
            break;
        if (pieces[i].end > bestEnd) {
            bestEnd = pieces[i].end;
            index = i;
            found = true;
        }
    }
    return found;
}

// The pieces of one lifting: the projected ones still to be looked at and the kept ones. Every
// curve not handed to the caller is deleted with it.
class PieceStore {
public:
    // Keeps a reference to the caller's vector, not a copy, because the destructor must see what
    // has been appended by then. The vector has to outlive the store.
    PieceStore(const CvStdVector<IwBSplineCurve*>& lifted) : m_lifted(lifted) {}
    PieceStore(const PieceStore&) = delete;
    PieceStore& operator=(const PieceStore&) = delete;
    ~PieceStore() {
        // Slots whose curve moved to kept were set to null, and deleting null does nothing.
        for (unsigned long i = 0; i < projected.GetSize(); ++i)
            delete projected[i];
        // A kept curve found in the caller's vector belongs to the caller, even if the lifting
        // failed later. Pieces passed over or never reached are deleted here.
        for (const Piece& piece : kept)
            if (std::find(m_lifted.begin(), m_lifted.end(), piece.curve) == m_lifted.end())
                delete piece.curve;
    }

    IwTA<IwCurve*> projected;
    CvStdVector<Piece> kept;

private:
    const CvStdVector<IwBSplineCurve*>& m_lifted;
};

long Append(CvStdVector<IwBSplineCurve*>& lifted, CvStdVector<double>* xyParameters,
            const Piece& piece) {
    // Pushing the pointer is what hands the curve over: PieceStore no longer deletes a curve it
    // finds in this vector.
    lifted.push_back(piece.curve);
    if (const long status = lifted.IsOkay(); status != 1000)
        return status;
    if (xyParameters == nullptr)
        return 1000;
    // Only the start is stored, since the next piece's start serves as this one's end. The caller
    // adds the last end, so n pieces give n + 1 parameters.
    xyParameters->push_back(piece.start);
    return xyParameters->IsOkay();
}

} // namespace

// Intersects the surface with the vertical line through point and picks one meeting by its
// distance along z from point itself, so the height of point matters. With meetings at t = -2 and
// t = 5, farthest picks 5 and otherwise -2 is picked.
long CvXYLoopSupport::LiftXYPointToSurface(const IwBSplineSurface* surface, const IwVector3d& point,
                                           double tolerance, bool farthest, IwVector3d& lifted) {
    if (surface == nullptr)
        return 1001;
    IwTA<IwLineSurfaceSolution> meetings;
    if (const long status = surface->GlobalLineIntersect(surface->GetNaturalUVDomain(), point, kUp,
                                                         nullptr, 0, tolerance, meetings);
        status != 1000)
        return status;
    if (meetings.GetSize() == 0)
        return 1001;
    unsigned long chosen = 0;
    for (unsigned long i = 1; i < meetings.GetSize(); ++i) {
        const double offset = std::fabs(meetings[i].t);
        const double best = std::fabs(meetings[chosen].t);
        // Both comparisons are strict, so of two meetings equally far away the earlier one in the
        // solver's list stays chosen.
        if (farthest ? offset > best : offset < best)
            chosen = i;
    }
    lifted = point + kUp * meetings[chosen].t;
    return 1000;
}

// Gets the surface parameters in two steps: the other overload finds the 3D point, then that point
// is solved back onto the surface. If there are several feet, the first is taken.
long CvXYLoopSupport::LiftXYPointToSurface(const IwBSplineSurface* surface, const IwVector3d& point,
                                           double tolerance, bool farthest, IwVector2d& uv) {
    IwVector3d lifted;
    if (const long status = LiftXYPointToSurface(surface, point, tolerance, farthest, lifted);
        status != 1000)
        return status;
    IwTA<IwSurfaceSolution> feet;
    if (const long status =
            surface->GlobalPointSolve(surface->GetNaturalUVDomain(), IW_SO_PERPENDICULAR_FEET,
                                      lifted, tolerance, nullptr, IW_SR_ALL, feet);
        status != 1000)
        return status;
    if (feet.GetSize() == 0)
        return 1001;
    uv = feet[0].uv;
    return 1000;
}

// Evaluates the normal at the lifted point and looks only at the sign of its z. A normal lying
// flat in the XY plane has z = 0 and counts as not facing up.
long CvXYLoopSupport::GetSurfaceOrientation(const IwBSplineSurface* surface,
                                            const IwVector3d& point, double tolerance,
                                            bool farthest, bool& facesUp) {
    IwVector2d uv;
    if (const long status = LiftXYPointToSurface(surface, point, tolerance, farthest, uv);
        status != 1000)
        return status;
    IwVector3d normal;
    if (const long status = surface->EvaluateNormal(uv, 1, 1, normal); status != 1000)
        return status;
    facesUp = normal.z > 0.0;
    return 1000;
}

// Projects the XY curve along z, keeps the pieces on the wanted sheet, orders them by their
// parameters on xyCurve and chains them from start to end, trimming overlaps. The curves are
// appended to lifted and then belong to the caller. If a later step fails, those already appended
// stay there.
long CvXYLoopSupport::LiftXYCurveToSurface(IwContext& context, const IwBSplineSurface* surface,
                                           const IwBSplineCurve* xyCurve, double tolerance,
                                           bool farthest, CvStdVector<IwBSplineCurve*>& lifted,
                                           CvStdVector<double>* xyParameters) {
    if (surface == nullptr || xyCurve == nullptr)
        return 1001;
    // The looser tolerance serves the projection, the knot removal and the final end checks; the
    // sheet test is ten times looser again. A tolerance of 0.001 gives 0.01 here and 0.1 in the
    // sheet test.
    const double projectionTolerance = 10.0 * tolerance;
    // Runs before the projection, so a curve with an end off the surface is rejected before any
    // curve is created.
    if (const long status = VerifyXYEndpointsLiftToSurface(surface, xyCurve, tolerance, farthest);
        status != 1000)
        return status;
    // From here on the store owns what the projection creates, so the early returns below need no
    // clean-up of their own.
    PieceStore store(lifted);
    if (const long status = surface->CreateParallelProjectionCurves(
            context, surface->GetNaturalUVDomain(), *xyCurve, kUp, nullptr, &projectionTolerance,
            nullptr, store.projected, nullptr);
        status != 1000)
        return status;
    if (store.projected.GetSize() == 0)
        return 1001;
    for (unsigned long i = 0; i < store.projected.GetSize(); ++i) {
        // The static_cast below is valid only for this type, so the kind is checked first.
        if (const long status = cv_assert2(store.projected[i]->IsKindOf(IW_BSPLINE_CURVE_TYPE),
                                           kSourceFile, __LINE__, 1005);
            status != 1000)
            return status;
        auto* curve = static_cast<IwBSplineCurve*>(store.projected[i]);
        IwVector3d start;
        IwVector3d end;
        if (long status = CvTSLibCurveEnds(*curve, start, end); status != 1000)
            return status;
        IwVector3d above;
        if (const long status =
                LiftXYPointToSurface(surface, OnXYPlane(start), tolerance, farthest, above);
            status != 1000)
            return status;
        // A piece whose start is not the chosen meeting lies on another sheet.
        if (start.DistanceBetween(above) > 10.0 * projectionTolerance)
            continue;
        // The slot is emptied as the curve changes lists; otherwise the store's destructor would
        // delete it twice.
        store.projected[i] = nullptr;
        Piece piece{curve, 0.0, 0.0};
        store.kept.push_back(piece);
        if (const long status = store.kept.IsOkay(); status != 1000) {
            // No slot in projected holds the curve any more, so it has to be freed here.
            delete curve;
            return status;
        }
        // The rebuild and the parameter search write through this reference straight into the
        // store, so the store owns the rebuilt curve at once. The reference must not outlive this
        // round, because the next push_back may move the elements.
        Piece& kept = store.kept.back();
        if (const long status = RebuildLiftedPiece(context, projectionTolerance, kept.curve);
            status != 1000)
            return status;
        // Measured after the rebuild, since knot removal may shift the ends slightly.
        if (const long status =
                FindXYParametersOfPiece(kept.curve, tolerance, kept.start, kept.end, xyCurve);
            status != 1000)
            return status;
        // Makes the piece run the same way as xyCurve. A piece measured as 7 to 2 is reversed and
        // recorded as 2 to 7, which the sort and the chaining below depend on.
        if (kept.start > kept.end) {
            IwExtent1d reversed;
            if (const long status =
                    kept.curve->ReverseParameterization(kept.curve->GetNaturalInterval(), reversed);
                status != 1000)
                return status;
            std::swap(kept.start, kept.end);
        }
    }
    CvStdVector<Piece>& pieces = store.kept;
    // Nothing is left when every projected piece lay on another sheet.
    if (pieces.size() == 0)
        return 1001;
    // A stable sort keeps pieces of equal start in the order projected, on every machine.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return CompareCurve3dAndXYParameters(a, b) < 0;
    });

    // lifted may already hold curves from earlier calls. This index marks where the present ones
    // begin, so that the checks at the end leave the others alone.
    const unsigned first = lifted.size();
    unsigned last = 0;
    // The chain opens with the piece that reaches farthest among those starting within the slack
    // of the smallest start. It fails if no piece extends beyond that start.
    if (!FindNextPiece(pieces, pieces[0].start, last))
        return 1001;
    if (const long status = Append(lifted, xyParameters, pieces[last]); status != 1000)
        return status;
    // Each round moves to a piece that ends beyond the last one, so the chain grows strictly and
    // the loop ends.
    for (unsigned next = 0; FindNextPiece(pieces, pieces[last].end, next); last = next) {
        Piece& previous = pieces[last];
        Piece& found = pieces[next];
        const double overlap = OverlapLength(IwExtent1d(previous.start, previous.end),
                                             IwExtent1d(found.start, found.end));
        if (overlap > kParameterSlack) {
            // The two differences are what would remain of previous or of found if that piece were
            // cut, and the one that keeps more is cut. For [0, 5] and [3, 9], 3 < 4, so found
            // becomes [5, 9]. For [0, 5] and [3, 6], 3 < 1 fails, so previous becomes [0, 3].
            // Previous is already in lifted, but the cut works on the same curve object and leaves
            // its recorded start unchanged.
            const long status =
                found.start - previous.start < found.end - previous.end
                    ? TrimCurve3dAndXYParameters(surface, farthest, xyCurve, found, previous.end,
                                                 found.end, tolerance)
                    : TrimCurve3dAndXYParameters(surface, farthest, xyCurve, previous,
                                                 previous.start, found.start, tolerance);
            if (status != 1000)
                return status;
        }
        // Appended only after trimming, so that the parameter stored is the trimmed start.
        if (const long status = Append(lifted, xyParameters, found); status != 1000)
            return status;
    }
    // Also decides about gaps that FindNextPiece jumped: they pass only if the 3D ends still meet
    // within the projection tolerance.
    if (const long status =
            VerifyLiftedCurvesAgree(xyCurve, projectionTolerance, lifted, first, lifted.size());
        status != 1000)
        return status;
    if (xyParameters == nullptr)
        return 1000;
    // Closes the list with the end of the last piece.
    xyParameters->push_back(pieces[last].end);
    if (const long status = xyParameters->IsOkay(); status != 1000)
        return status;
    const IwExtent1d natural = xyCurve->GetNaturalInterval();
    // This call's values are the last ones in the vector, one more than its curves: three curves
    // appended give four values, whatever stood there before.
    const double* values = xyParameters->end() - (lifted.size() - first + 1);
    for (const double* v = values + 1; v != xyParameters->end(); ++v)
        if (const long status = cv_assert2(*(v - 1) < *v, kSourceFile, __LINE__, 1005);
            status != 1000)
            return status;
    // The ends of the chain must also match the ends of xyCurve in parameter, within the slack;
    // VerifyLiftedCurvesAgree compares positions only.
    if (const long status = cv_assert2(std::fabs(values[0] - natural.GetMin()) <= kParameterSlack,
                                       kSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    return cv_assert2(std::fabs(xyParameters->back() - natural.GetMax()) <= kParameterSlack,
                      kSourceFile, __LINE__, 1005);
}

// Goes through space, as the two curves share no parameterization: the point on xyCurve is lifted
// to the surface and its foot on piece gives the parameter. farthest must be the choice used to
// select the piece, or the lift may land on another sheet.
long CvXYLoopSupport::XYParameterTo3dParameter(const IwBSplineSurface* surface, bool farthest,
                                               const IwBSplineCurve* xyCurve,
                                               const IwBSplineCurve* piece, double xyParameter,
                                               double tolerance, double& pieceParameter) {
    IwVector3d below;
    if (const long status = xyCurve->EvaluatePoint(xyParameter, below); status != 1000)
        return status;
    IwVector3d above;
    if (const long status = LiftXYPointToSurface(surface, below, tolerance, farthest, above);
        status != 1000)
        return status;
    return FindParameterOfPointOnCurve(piece, above, tolerance, pieceParameter);
}

// Cuts the piece to the part above [xyStart, xyEnd]. Both cut parameters are found before the
// curve is touched, so a failed search leaves it whole.
long CvXYLoopSupport::TrimCurve3dAndXYParameters(const IwBSplineSurface* surface, bool farthest,
                                                 const IwBSplineCurve* xyCurve, Piece& piece,
                                                 double xyStart, double xyEnd, double tolerance) {
    double from = 0.0;
    double to = 0.0;
    if (const long status = XYParameterTo3dParameter(surface, farthest, xyCurve, piece.curve,
                                                     xyStart, tolerance, from);
        status != 1000)
        return status;
    if (const long status =
            XYParameterTo3dParameter(surface, farthest, xyCurve, piece.curve, xyEnd, tolerance, to);
        status != 1000)
        return status;
    // Written as a negation so that NaN is refused too, along with empty and backward ranges. It
    // relies on the piece running the same way as xyCurve.
    if (!(from < to))
        return 1001;
    if (const long status = piece.curve->Trim(IwExtent1d(from, to)); status != 1000)
        return status;
    // Updated only after a successful Trim, so the recorded range keeps matching the curve.
    piece.start = xyStart;
    piece.end = xyEnd;
    return 1000;
}

long CvXYLoopSupport::VerifyXYEndpointsLiftToSurface(const IwBSplineSurface* surface,
                                                     const IwBSplineCurve* xyCurve,
                                                     double tolerance, bool farthest) {
    IwVector3d ends[2];
    if (const long status = CvTSLibCurveEnds(*xyCurve, ends[0], ends[1]); status != 1000)
        return status;
    for (const IwVector3d& end : ends) {
        IwVector3d lifted;
        if (const long status = LiftXYPointToSurface(surface, end, tolerance, farthest, lifted);
            status != 1000)
            return status;
        if (XYDistance(lifted, end) > tolerance)
            return 1001;
    }
    return 1000;
}

long CvXYLoopSupport::VerifyLiftedCurvesAgree(const IwBSplineCurve* xyCurve, double tolerance,
                                              const CvStdVector<IwBSplineCurve*>& lifted,
                                              unsigned first, unsigned end) {
    // The range is half open, [first, end), and must hold at least one curve, since the final test
    // uses the end of the last one.
    if (const long status =
            cv_assert2(first < end && end <= lifted.size(), kSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    IwVector3d xyStart;
    IwVector3d xyEnd;
    if (long status = CvTSLibCurveEnds(*xyCurve, xyStart, xyEnd); status != 1000)
        return status;
    IwVector3d previousEnd;
    for (unsigned i = first; i < end; ++i) {
        IwVector3d start;
        IwVector3d finish;
        if (const long status = CvTSLibCurveEnds(*lifted[i], start, finish); status != 1000)
            return status;
        // The first start is compared in XY only, because xyCurve says nothing about height. Later
        // starts must meet the previous end in all three coordinates, which catches a jump between
        // sheets.
        const bool meets = i == first ? XYDistance(start, xyStart) <= tolerance
                                      : previousEnd.DistanceBetween(start) <= tolerance;
        if (!meets)
            return 1001;
        previousEnd = finish;
    }
    return XYDistance(previousEnd, xyEnd) <= tolerance ? 1000 : 1001;
}
