/*
 * Finds where two bounded surfaces meet and gives the result as degree 1 B-spline curves, in model
 * space and in the parameter space of each surface. SurfaceMeeting traces lines of points, each
 * point carrying its model position and its parameters on both surfaces. A line becomes up to
 * three polylines sharing one parameter, the length in model space. The curves gather in local
 * lists and reach the caller's lists only when the whole operation has succeeded.
 */
#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "hand_over.h"
#include "surface_march.h"

#include <vector>

namespace {

// A polyline of degree 1 through points, its parameter the length along it; repeated points
// are passed over (they would give repeated knots).
long MakePolyline(const IwContext& context, unsigned dim, const std::vector<IwVector3d>& points,
                  const std::vector<double>& lengths, IwCurve*& made) {
    IwTA<IwVector3d> poles;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first point is always taken, so a last knot exists here: lengths 0, 2, 2, 5 give
        // knots 0, 2, 5.
        if (i > 0 && lengths[i] <= knots[knots.GetSize() - 1])
            continue;
        if (const long status = poles.Add(points[i]); status != IW_SUCCESS)
            return status;
        if (const long status = knots.Add(lengths[i]); status != IW_SUCCESS)
            return status;
        if (const long status = multiplicities.Add(1); status != IW_SUCCESS)
            return status;
    }
    if (knots.GetSize() < 2)
        return IW_ERR_GENERAL;
    // End knots of multiplicity degree + 1 make the curve start and end on its outer points: three
    // points give 2, 1, 2, the five knots that three poles of degree 1 need.
    multiplicities[0] = 2;
    multiplicities[multiplicities.GetSize() - 1] = 2;
    IwBSplineCurve* curve = nullptr;
    const long status = IwBSplineCurve::CreateCanonical(context, dim, 1, poles, knots,
                                                        multiplicities, nullptr, curve);
    made = curve;
    return status;
}

IwVector3d Lifted(const IwVector2d& uv) {
    return IwVector3d(uv.x, uv.y, 0);
}

// The curves of one traced line into the lists asked for.
long AddLineCurves(const IwContext& context, const nmtlib::MeetingLine& line,
                   const std::vector<IwTA<IwCurve*>*>& lists) {
    std::vector<double> lengths;
    std::vector<IwVector3d> model, onA, onB;
    for (const nmtlib::MeetingPoint& p : line) {
        // Measured before the new point is pushed, while model.back() is still the previous one.
        lengths.push_back(lengths.empty() ? 0.0
                                          : lengths.back() + model.back().DistanceBetween(p.point));
        model.push_back(p.point);
        onA.push_back(Lifted(p.uvA));
        onB.push_back(Lifted(p.uvB));
    }
    // All three share lengths, so they pass over the same points and correspond parameter by
    // parameter.
    const std::vector<IwVector3d>* points[] = {&model, &onA, &onB};
    for (std::size_t k = 0; k < lists.size(); ++k) {
        if (lists[k] == nullptr)
            continue;
        IwCurve* curve = nullptr;
        if (const long status = MakePolyline(context, k == 0 ? 3 : 2, *points[k], lengths, curve);
            status != IW_SUCCESS)
            return status;
        // Until the list takes it, the curve has no other owner; those already added are left to
        // the caller to delete.
        if (const long status = lists[k]->Add(curve); status != IW_SUCCESS) {
            delete curve;
            return status;
        }
    }
    return IW_SUCCESS;
}

} // namespace

long IwSurface::GlobalSurfaceIntersect(const IwContext& context, const IwExtent2d& domain,
                                       const IwSurface& other, const IwExtent2d& otherDomain,
                                       int onThis, int onOther, double tolerance,
                                       IwTA<IwCurve*>* modelCurves, IwTA<IwCurve*>* uvCurvesThis,
                                       IwTA<IwCurve*>* uvCurvesOther) const {
    if (const long injected = nmtlib::InjectedStatus("IwSurface::GlobalSurfaceIntersect");
        injected != IW_SUCCESS)
        return injected;
    // Written as a negation so that a NaN tolerance is refused too.
    if (!(tolerance > 0) || domain.IsEmpty() || otherDomain.IsEmpty())
        return IW_ERR_GENERAL;
    std::vector<nmtlib::MeetingLine> lines;
    nmtlib::SurfaceMeeting meeting(*this, domain, other, otherDomain, tolerance);
    if (const long status = meeting.FindAll(lines); status != IW_SUCCESS)
        return status;
    IwTA<IwCurve*> made[3];
    const std::vector<IwTA<IwCurve*>*> wanted = {modelCurves ? &made[0] : nullptr,
                                                 onThis && uvCurvesThis ? &made[1] : nullptr,
                                                 onOther && uvCurvesOther ? &made[2] : nullptr};
    IwTA<IwCurve*>* targets[] = {modelCurves, uvCurvesThis, uvCurvesOther};
    long status = IW_SUCCESS;
    for (const nmtlib::MeetingLine& line : lines)
        if (status = AddLineCurves(context, line, wanted); status != IW_SUCCESS)
            break;
    // Room is made in every wanted list before any curve is handed over, so a failure on the last
    // list leaves no new curves in the others.
    for (int k = 0; k < 3 && status == IW_SUCCESS; ++k)
        if (wanted[k] != nullptr)
            status = nmtlib::MakeRoom(*targets[k], made[k]);
    for (int k = 0; k < 3; ++k) {
        if (wanted[k] == nullptr)
            continue;
        if (status == IW_SUCCESS)
            nmtlib::Append(made[k], *targets[k]);
        else
            nmtlib::DeleteAll(made[k]);
    }
    return status;
}
