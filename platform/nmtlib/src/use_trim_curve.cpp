/*
 * Finds a parameter-space curve for an edge use, trying stored curves before making a new one.
 */
#include "use_trim_curve.h"

namespace nmtlib {

long UseTrimCurve(const IwEdgeuse& use, const IwSurface& surface, bool dropMissing,
                  std::unique_ptr<IwCurve>& dropped, const IwCurve*& curve) {
    curve = use.GetUVTrimCurvePointer();
    if (curve == nullptr && use.GetMate() != nullptr)
        curve = use.GetMate()->GetUVTrimCurvePointer();
    if (curve != nullptr || use.GetEdge() == nullptr)
        return IW_SUCCESS;
    if (!dropMissing)
        return IW_ERR_GENERAL;
    double deviation = 0.0;
    IwCurve* made = nullptr;
    if (const long status = use.CreateUVTrimCurve(&surface, deviation, made); status != IW_SUCCESS)
        return status;
    // Only a newly made curve is handed to dropped; curve merely points at it, so it is valid only
    // while dropped holds it.
    dropped.reset(made);
    curve = made;
    return IW_SUCCESS;
}

} // namespace nmtlib
