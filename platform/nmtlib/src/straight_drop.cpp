#include "straight_drop.h"

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "bspline_records.h"

#include <algorithm>
#include <cmath>

namespace {

// How far outside the domain, relative to its size, a foot may fall and be moved onto its side.
constexpr double kDomainSlack = 1e-12;

IwVector3d Plain(const hpoint& h) {
    return {h.x, h.y, h.z};
}

bool Unweighted(const hpoint& h) {
    return h.w == 1.0;
}

// The patch P(u, v) = origin + s du + r dv over the domain, s and r running 0..1 with u and v.
struct AffinePatch {
    IwVector3d origin;
    IwVector3d du;
    IwVector3d dv;
    IwExtent2d domain;

    // Reads surface as such a patch; false when it is not one.
    bool Read(const IwSurface& surface) {
        const auto* bspline = nmtlib::ObjectAs<const IwBSplineSurface>(&surface);
        if (bspline == nullptr || !bspline->GetAffineFrame(origin, du, dv))
            return false;
        domain = surface.GetNaturalUVDomain();
        return true;
    }

    // How far outside within a foot may fall by rounding only.
    double Slack(const IwExtent2d& within) const {
        return kDomainSlack * (1.0 + within.GetMax().Length() + within.GetMin().Length() +
                               domain.GetMax().Length());
    }

    // The foot of point (its orthogonal projection) moved onto the domain's sides when it is
    // off them by slack at most; false when it lies further outside within.
    bool Foot(const IwVector3d& point, const IwExtent2d& within, double slack, IwVector2d& uv,
              IwVector3d& onPatch) const {
        const IwVector3d d = point - origin;
        const double aa = du.Dot(du);
        const double ab = du.Dot(dv);
        const double bb = dv.Dot(dv);
        const double determinant = aa * bb - ab * ab;
        if (!(determinant > 0.0))
            return false;
        const double ad = du.Dot(d);
        const double bd = dv.Dot(d);
        const double s = (ad * bb - bd * ab) / determinant;
        const double r = (bd * aa - ad * ab) / determinant;
        const IwExtent1d us = domain.GetUInterval();
        const IwExtent1d vs = domain.GetVInterval();
        const IwVector2d exact(us.Evaluate(s), vs.Evaluate(r));
        if (!within.Contains(exact, slack))
            return false;
        uv = within.ClampPoint2d(exact);
        onPatch = origin + du * ((uv.x - us.GetMin()) / us.GetLength()) +
                  dv * ((uv.y - vs.GetMin()) / vs.GetLength());
        return true;
    }
};

// Reads curve over interval as the segment from start to end; false when it is not straight
// degree-1 B-spline segment.
bool ReadSegment(const IwCurve& curve, const IwExtent1d& interval, IwVector3d& start,
                 IwVector3d& end) {
    const auto* bspline = nmtlib::ObjectAs<const IwBSplineCurve>(&curve);
    nmtlib::CurveView view;
    if (bspline == nullptr || bspline->ReadView(view) != IW_SUCCESS || view.degree != 1 ||
        view.maxPoint != 1 || !Unweighted(view.points[0]) || !Unweighted(view.points[1]))
        return false;
    const IwExtent1d own(view.knots[1], view.knots[2]);
    if (!(own.GetLength() > 0.0) || !(interval.GetMin() < interval.GetMax()))
        return false;
    const IwVector3d p0 = Plain(view.points[0]);
    const IwVector3d step = Plain(view.points[1]) - p0;
    start = p0 + step * ((interval.GetMin() - own.GetMin()) / own.GetLength());
    end = p0 + step * ((interval.GetMax() - own.GetMin()) / own.GetLength());
    return true;
}

} // namespace

long nmtlib::DropStraightOntoAffinePlane(const IwContext& context, const IwSurface& surface,
                                         const IwExtent2d& domain, const IwCurve& curve,
                                         const IwExtent1d& interval, double tolerance, bool& taken,
                                         double& distance, IwBSplineCurve*& uv) {
    taken = false;
    AffinePatch patch;
    IwVector3d ends[2];
    if (!patch.Read(surface) || !ReadSegment(curve, interval, ends[0], ends[1]))
        return IW_SUCCESS;
    const double slack = patch.Slack(domain);
    IwVector3d feet[2];
    double largest = 0.0;
    for (int k = 0; k < 2; ++k) {
        IwVector2d foot;
        IwVector3d onPatch;
        if (!patch.Foot(ends[k], domain, slack, foot, onPatch))
            return IW_SUCCESS;
        largest = std::max(largest, ends[k].DistanceBetween(onPatch));
        feet[k] = IwVector3d(foot.x, foot.y, 0.0);
    }
    if (largest > tolerance)
        return IW_SUCCESS;
    if (const long status =
            IwBSplineCurve::CreateSegmentOver(context, 2, feet[0], feet[1], interval, uv);
        status != IW_SUCCESS)
        return status;
    taken = true;
    distance = largest;
    return IW_SUCCESS;
}
