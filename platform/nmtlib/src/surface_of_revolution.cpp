// IwSurfOfRevolution: a kit B-spline profile turned about the placement's Z axis.

#include "IwSurfOfRevolution.h"

#include "IwBSplineCurve.h"
#include "copy_surface.h"

IwSurfOfRevolution::IwSurfOfRevolution(const IwAxis2Placement& placement,
                                       const IwBSplineCurve& profile) {
    // The profile is handed over as its underlying NURB, and no status from this call reaches
    // whoever constructs the surface.
    Revolve(placement, profile.GetGwNurbPointer(), nullptr);
}

long IwSurfOfRevolution::Copy(const IwContext& context, IwSurface*& copy) const {
    return nmtlib::CopySurface(*this, context, copy);
}

long IwSurfOfRevolution::GetCanonical(IwAxis2Placement& placement) const {
    // The method's own name goes along so the shared helper knows which call it serves.
    return CanonicalPlacement("IwSurfOfRevolution::GetCanonical", placement);
}
