// IwBrep::MakeFacesWithCurves: the faces of a surface with tangent breaks bounded by loops of
// curves, one per smooth piece.

#include "IwBrep.h"
#include "IwFace.h"
#include "IwFaultInjection.h"

// Makes one face over the whole surface through MakeFaceWithCurves, puts it in the caller's array,
// then has SubdivideFaceAtDiscontinuities cut it where the surface has C0 breaks. The first
// failing step ends the call with its status.
long IwBrep::MakeFacesWithCurves(IwRegion* region, const IwTA<unsigned long>& loopSizes,
                                 IwTA<IwCurve*>* modelCurves, IwTA<IwCurve*>* uvCurves,
                                 const IwTA<IwOrTy>& orientations,
                                 const IwTA<IwVector3d>& vertexPoints, IwSurface* surface,
                                 const IwExtent2d& domain, IwOrTy orientation,
                                 IwTA<IwFace*>& faces) {
    if (long status = nmtlib::InjectedStatus("IwBrep::MakeFacesWithCurves"); status != IW_SUCCESS)
        return status;
    IwFace* face = nullptr;
    if (long status = MakeFaceWithCurves(region, loopSizes, modelCurves, uvCurves, orientations,
                                         vertexPoints, surface, domain, orientation, face);
        status != IW_SUCCESS)
        return status;
    if (long status = faces.Add(face); status != IW_SUCCESS)
        return status;
    // The undivided face is added first, so the array handed on here already holds it; the
    // subdivision's status is the result of the whole call.
    return SubdivideFaceAtDiscontinuities(face, faces, IW_CONT_C0);
}
