// Bilinear B-spline patches: the surface through four corners, straight along u and v.

#include "IwBSplineSurface.h"
#include "IwFaultInjection.h"
#include "bspline_records.h"
#include "nlib/builders.h"

long IwBSplineSurface::SetBilinear(const IwVector3d& p00, const IwVector3d& p01,
                                   const IwVector3d& p10, const IwVector3d& p11,
                                   const IwExtent2d& domain) {
    for (const IwVector3d* corner : {&p00, &p01, &p10, &p11})
        if (!nmtlib::IsFinitePoint(*corner))
            return IW_ERR_GENERAL;
    if (domain.IsEmpty() || domain.GetUInterval().GetLength() <= 0.0 ||
        domain.GetVInterval().GetLength() <= 0.0)
        return IW_ERR_GENERAL;
    return m_record.Rebuild([&](surface* out, stacks* area) {
        // The ruled surface between the sides v = 0 and v = 1, u running along them.
        nmtlib::NlibArea scratch;
        curve low;
        curve high;
        U_inicur(&low);
        U_inicur(&high);
        short status = N_igs110(p00.x, p00.y, p00.z, p10.x, p10.y, p10.z, &low, scratch.get());
        if (status == NLIB_OK)
            status = N_igs110(p01.x, p01.y, p01.z, p11.x, p11.y, p11.z, &high, scratch.get());
        if (status == NLIB_OK)
            status = N_igs118(&low, &high, out, scratch.get(), area);
        if (status == NLIB_OK)
            status = U_surkts(out, domain.GetUInterval().GetMin(), domain.GetUInterval().GetMax(),
                              domain.GetVInterval().GetMin(), domain.GetVInterval().GetMax(), 3);
        return status;
    });
}

long IwBSplineSurface::CreateBilinearSurface(const IwContext& context, const IwVector3d& p00,
                                             const IwVector3d& p01, const IwVector3d& p10,
                                             const IwVector3d& p11, IwBSplineSurface*& surface) {
    if (const long injected = nmtlib::InjectedStatus("IwBSplineSurface::CreateBilinearSurface");
        injected != IW_SUCCESS)
        return injected;
    auto* made = new (context) IwBSplineSurface(nullptr);
    if (made == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    if (const long status =
            made->SetBilinear(p00, p01, p10, p11, IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)));
        status != IW_SUCCESS) {
        delete made;
        return status;
    }
    surface = made;
    return IW_SUCCESS;
}
