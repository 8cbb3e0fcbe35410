// IwEdgeuse::CreateUVTrimCurve: an edge use's trim curve in its face's parameter space.

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwFaultInjection.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "surface_foot.h"
#include "use_drop.h"

#include <algorithm>
#include <cmath>

namespace {

// Index 0 is u, held in x; 1 is v, held in y.
double& Coordinate(IwVector3d& point, int k) {
    return k == 0 ? point.x : point.y;
}

// Moves a UV curve that lies along a seam bound to the bound keeping the face to the left of
// the use: alongUse is +1 when the use runs with the curve, keepLeft +1 on the face use whose
// loops run counterclockwise round the normal.
long PlaceOnSeam(const IwSurface& surface, IwBSplineCurve& uv, double alongUse, double keepLeft) {
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    double periods[2];
    nmtlib::ClosedPeriods(surface, domain, periods);
    // An open surface has no seam: the curve need not be read.
    if (!(periods[0] > 0) && !(periods[1] > 0))
        return IW_SUCCESS;
    unsigned dim = 0;
    unsigned long degree = 0;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    if (const long status = uv.GetCanonical(dim, degree, points, knots, multiplicities, nullptr);
        status != IW_SUCCESS)
        return status;
    for (int k = 0; k < 2; ++k) {
        const double period = periods[k];
        if (period <= 0)
            continue;
        const IwExtent1d range = k == 0 ? domain.GetUInterval() : domain.GetVInterval();
        // Scaled with the period: for 2 pi it comes to about 7.3e-9.
        const double slack = 1e-9 * (1.0 + period);
        // Looks at the control points, not at samples: when all share one coordinate, the whole
        // spline has it.
        const auto onBound = [&](double bound) {
            for (unsigned long i = 0; i < points.GetSize(); ++i)
                if (std::abs(Coordinate(points[i], k) - bound) > slack)
                    return false;
            return true;
        };
        // A curve that merely touches or crosses the seam fails both bounds and stays where it is.
        if (!onBound(range.GetMin()) && !onBound(range.GetMax()))
            continue;
        const int other = 1 - k;
        // Positive when the use climbs the other coordinate with the face on its left. A curve
        // from v = 0 to v = 5 on a u seam, used backwards with keepLeft 1, gives -5 and so goes to
        // the lower u bound. Equal end coordinates give 0, which also picks the lower bound.
        const double running =
            (Coordinate(points[points.GetSize() - 1], other) - Coordinate(points[0], other)) *
            alongUse * keepLeft;
        // Going up a u seam (or backwards along a v seam) with the face on the left puts the
        // face at smaller values of the seam's parameter.
        const bool atMax = k == 0 ? running > 0 : running < 0;
        for (unsigned long i = 0; i < points.GetSize(); ++i)
            Coordinate(points[i], k) = atMax ? range.GetMax() : range.GetMin();
        // Rewrites the same curve object, so pointers to it stay good; the first direction that
        // matches settles the matter.
        return uv.SetCanonical(dim, degree, points, knots, multiplicities, nullptr);
    }
    return IW_SUCCESS;
}

} // namespace

// The loosest of the edge's, brep's and face's tolerances; 1e-6 stands in when none is positive,
// so the drop gets a tolerance above zero.
double nmtlib::TrimDropTolerance(const IwEdge& edge, const IwFace* face) {
    double tolerance = edge.GetTolerance();
    if (const IwBrep* brep = edge.GetBrep())
        tolerance = std::max(tolerance, brep->GetTolerance());
    if (face)
        tolerance = std::max(tolerance, face->GetTolerance());
    return tolerance > 0 ? tolerance : 1e-6;
}

// Null as soon as a link from use to loop to face is absent.
IwFace* IwEdgeuse::GetFace() const {
    const IwLoopuse* loopuse = GetLoopuse();
    const IwFaceuse* faceuse = loopuse ? loopuse->GetFaceuse() : nullptr;
    return faceuse ? faceuse->GetFace() : nullptr;
}

// The use must have an edge with a curve, as both are dereferenced unchecked. New pieces go after
// those already in the array.
long nmtlib::DropUseEdge(const IwEdgeuse& use, const IwSurface& surface, double tolerance,
                         double& distance, IwTA<IwBSplineCurve*>& pieces) {
    const IwEdge& edge = *use.GetEdge();
    const unsigned long first = pieces.GetSize();
    if (const long status =
            surface.DropCurve(edge.GetContext(), surface.GetNaturalUVDomain(), *edge.GetCurve(),
                              edge.GetInterval(), tolerance, distance, pieces);
        status != IW_SUCCESS)
        return status;
    // Zero or several pieces are handed back with success and without seam placement; the caller
    // decides whether that count will do.
    if (pieces.GetSize() != first + 1)
        return IW_SUCCESS;
    const IwFaceuse* faceuse = use.GetLoopuse() ? use.GetLoopuse()->GetFaceuse() : nullptr;
    // A use outside any faceuse is treated as if on the side that agrees with the normal.
    const double keepLeft =
        faceuse == nullptr || faceuse->GetOrientation() == IW_OT_SAME ? 1.0 : -1.0;
    const double alongUse = use.GetOrientation() == IW_OT_OPPOSITE ? -1.0 : 1.0;
    const long status = PlaceOnSeam(surface, *pieces[first], alongUse, keepLeft);
    // The piece is deleted and taken out of the array together, or the caller's cleanup would
    // delete it a second time.
    if (status != IW_SUCCESS) {
        delete pieces[first];
        pieces.RemoveAt(first);
    }
    return status;
}

// A surface passed in takes precedence over the face's own, though the face still adds to the
// tolerance. On success the caller owns curve; on a failure after the injection check curve is
// null and deviation unchanged.
long IwEdgeuse::CreateUVTrimCurve(const IwSurface* surface, double& deviation,
                                  IwCurve*& curve) const {
    if (const long injected = nmtlib::InjectedStatus("IwEdgeuse::CreateUVTrimCurve");
        injected != IW_SUCCESS)
        return injected;
    curve = nullptr;
    const IwFace* face = GetFace();
    if (surface == nullptr && face != nullptr)
        surface = face->GetSurface();
    if (m_pEdge == nullptr || m_pEdge->GetCurve() == nullptr || surface == nullptr)
        return IW_ERR_GENERAL;
    IwTA<IwBSplineCurve*> pieces;
    double distance = 0.0;
    long status = nmtlib::DropUseEdge(*this, *surface, nmtlib::TrimDropTolerance(*m_pEdge, face),
                                      distance, pieces);
    // One trim curve is to be returned, so an image in several pieces, or in none, counts as a
    // failure.
    if (status == IW_SUCCESS && pieces.GetSize() != 1)
        status = IW_ERR_GENERAL;
    if (status != IW_SUCCESS) {
        // The array holds plain pointers, so pieces not handed out are deleted here.
        for (unsigned long i = 0; i < pieces.GetSize(); ++i)
            delete pieces[i];
        return status;
    }
    curve = pieces[0];
    deviation = distance;
    return IW_SUCCESS;
}
