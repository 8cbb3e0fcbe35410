// Kit surfaces back into the object model: analytic kinds as analytic surfaces when asked for,
// B-splines as NURBS surfaces, offsets over their converted bases.

#include "CvTSLibToNlibObject.h"

#include "CvCommon.h"
#include "CvCoordinateSystem.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvStdAutoPtr.h"
#include "CvTSLibConvertPoint.h"
#include "CvTSLibShared.h"

#include "IwCone.h"
#include "IwOffsetSurface.h"
#include "IwPlane.h"
#include "IwSphere.h"
#include "nlib/access.h"

#include <cmath>

namespace {

// Cones flatter than this are cylinders.
constexpr double kCylinderAngle = 1e-12;

// Unit normals further apart than this point opposite ways.
constexpr double kOppositeNormals = 1.5;

// The analytic surface T set up by set from the system of placement, when status (that of asking
// the kit for its canonical form) is 1000.
template <class T, class Set>
long MakeAnalytic(CvTSLibToNlibObject& converter, long status, const IwAxis2Placement& placement,
                  Set&& set, CvNlibSurface*& out) {
    if (status != 1000)
        return status;
    CvCoordinateSystem system;
    if (const long made = converter.ConvertIwSystem(placement, system); made != 1000)
        return made;
    return CvTSLibDeliver(
        new T(), out, [&](T& surface) { return set(surface, system); }, kTSLibNlibObjectSourceFile);
}

// The object model's analytic form of surface; out stays null when the surface has none here
// (another kind, a cone that is not a cylinder, or an analytic kind that no longer answers for
// its analytic form).
long MakeAnalyticSurface(CvTSLibToNlibObject& converter, const IwSurface& surface,
                         CvNlibSurface*& out) {
    IwAxis2Placement placement;
    double radius = 0.0;
    if (surface.IsKindOf(IW_PLANE_TYPE)) {
        const auto& plane = static_cast<const IwPlane&>(surface);
        if (!plane.IsAnalytic())
            return 1000;
        return MakeAnalytic<CvNlibPlane>(
            converter, plane.GetCanonical(placement), placement,
            [](CvNlibPlane& made, const CvCoordinateSystem& system) {
                return made.SetPlane(system);
            },
            out);
    }
    if (surface.IsKindOf(IW_SPHERE_TYPE)) {
        const auto& sphere = static_cast<const IwSphere&>(surface);
        if (!sphere.IsAnalytic())
            return 1000;
        return MakeAnalytic<CvNlibSphere>(
            converter, sphere.GetCanonical(placement, radius), placement,
            [&](CvNlibSphere& made, const CvCoordinateSystem& system) {
                return made.SetSphere(system, radius);
            },
            out);
    }
    // A cylinder is a cone whose angle is 0.
    if (surface.IsKindOf(IW_CONE_TYPE)) {
        const auto& cone = static_cast<const IwCone&>(surface);
        if (!cone.IsAnalytic())
            return 1000;
        double angle = 0.0;
        const long status = cone.GetCanonical(placement, radius, angle);
        if (status == 1000 && !(std::fabs(angle) < kCylinderAngle))
            return 1000;
        return MakeAnalytic<CvNlibCylinder>(
            converter, status, placement,
            [&](CvNlibCylinder& made, const CvCoordinateSystem& system) {
                return made.SetCylinder(system, radius);
            },
            out);
    }
    return 1000;
}

// A copy of the B-spline's NURBS data in stack, as a NURBS surface.
long CopyBSplineSurface(stacks* stack, const IwBSplineSurface& spline, CvNlibSurface*& out) {
    surface* record = nullptr;
    if (const long status = MakeRawSurface(stack, record); status != 1000)
        return status;
    if (U_surcop(spline.GetGwNurbPointer(), record, stack) != 0)
        return 1001;
    return CvTSLibDeliver(new CvNlibSURFACE(record, stack), out, kTSLibNoPayload,
                          kTSLibNlibObjectSourceFile);
}

point Cross(const point& a, const point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The normal of the kit surface and of its analytic form at the middle of the kit surface's
// domain, the latter from the derivatives where the kit point drops onto the analytic form.
long NormalsAtMiddle(const IwSurface& kitSurface, const CvNlibSurface& surface,
                     IwVector3d& kitNormal, IwVector3d& normal) {
    if (const long status = cv_assert2(surface.CanEvaluate() && surface.CanEvaluateDeriv() &&
                                           surface.CanDropPoint(),
                                       kTSLibNlibObjectSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    const IwVector2d middle = kitSurface.GetNaturalUVDomain().Evaluate(0.5, 0.5);
    IwVector3d kitPoint;
    if (const long status = kitSurface.EvaluatePoint(middle, kitPoint); status != 1000)
        return status;
    if (const long status = kitSurface.EvaluateNormal(middle, 1, 1, kitNormal); status != 1000)
        return status;
    double u = 0.0;
    double v = 0.0;
    if (const long status = surface.DropPoint(CvConvertPoint(kitPoint), u, v); status != 1000)
        return status;
    point du{};
    point dv{};
    point duv{};
    if (const long status = surface.EvaluateDeriv(u, v, du, dv, duv); status != 1000)
        return status;
    normal = CvConvertPoint(Cross(du, dv));
    return 1000;
}

} // namespace

long CvTSLibToNlibObject::ConvertIwSurface(const IwSurface* surface, CvNlibSurface*& out) {
    out = nullptr;
    if (!surface)
        return 1001;
    if (m_outputAnalyticSurfaces) {
        CvNlibSurface* analytic = nullptr;
        if (const long status = MakeAnalyticSurface(*this, *surface, analytic); status != 1000)
            return status;
        if (analytic)
            return FinishUpSurfaceConversion(surface, analytic, out);
    }
    CvNlibSurface* made = nullptr;
    if (surface->IsKindOf(IW_BSPLINE_SURFACE_TYPE)) {
        if (const long status =
                CopyBSplineSurface(m_stack, static_cast<const IwBSplineSurface&>(*surface), made);
            status != 1000)
            return status;
    } else if (surface->IsKindOf(IW_OFFSET_SURFACE_TYPE)) {
        const auto& offset = static_cast<const IwOffsetSurface&>(*surface);
        CvNlibSurface* base = nullptr;
        if (const long status = ConvertIwSurface(offset.GetBaseSurface(), base); status != 1000)
            return status;
        // The offset keeps a copy of its base.
        const CvStdAutoPtr<CvNlibSurface> ownedBase(base);
        if (const long status = CvTSLibDeliver(
                new CvNlibOffsetSurface(), made,
                [&](CvNlibOffsetSurface& s) { return s.Create(base, offset.GetOffsetDistance()); },
                kTSLibNlibObjectSourceFile);
            status != 1000)
            return status;
    } else {
        return 1001;
    }
    return CvTSLibDeliver(
        made, out, [&](CvNlibSurface& s) { return ConvertIwAttributes(surface, &s); },
        kTSLibNlibObjectSourceFile);
}

long CvTSLibToNlibObject::FinishUpSurfaceConversion(const IwSurface* kitSurface,
                                                    CvNlibSurface* surface, CvNlibSurface*& out) {
    out = nullptr;
    CvStdAutoPtr<CvNlibSurface> owned(surface);
    if (surface->IsInfinite()) {
        IwExtent3d box;
        if (const long status =
                kitSurface->CalculateBoundingBox(kitSurface->GetNaturalUVDomain(), box);
            status != 1000)
            return status;
        const minmaxbox bounds{box.GetMin().x, box.GetMax().x, box.GetMin().y,
                               box.GetMax().y, box.GetMin().z, box.GetMax().z};
        if (const long status = surface->BoundInfinite(&bounds); status != 1000)
            return status;
    }
    IwVector3d kitNormal;
    IwVector3d normal;
    if (surface->GetMinorType() == CvNlibSurfaceMinorPlane &&
        kitSurface->GetType() == IW_PLANE_TYPE) {
        IwAxis2Placement placement;
        if (const long status = static_cast<const IwPlane*>(kitSurface)->GetCanonical(placement);
            status != 1000)
            return status;
        kitNormal = placement.GetZAxis();
        normal = CvConvertPoint(static_cast<const CvNlibPlane*>(surface)->GetSystem().GetZAxis());
    } else if (const long status = NormalsAtMiddle(*kitSurface, *surface, kitNormal, normal);
               status != 1000) {
        return status;
    }
    if (const long status = kitNormal.Unitize(); status != 1000)
        return status;
    if (const long status = normal.Unitize(); status != 1000)
        return status;
    if (kitNormal.DistanceBetween(normal) > kOppositeNormals) {
        CvStdAutoPtr<CvNlibSurface> inverted;
        if (const long status = CvNlibInvertedSurface::MakeInvertedSurface(surface, inverted);
            status != 1000)
            return status;
        owned.reset(inverted.release());
    }
    if (const long status = ConvertIwAttributes(kitSurface, owned.get()); status != 1000)
        return status;
    out = owned.release();
    return 1000;
}
