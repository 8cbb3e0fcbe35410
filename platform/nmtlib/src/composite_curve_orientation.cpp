// IwCompositeCurve::ComputeProjectedLoopOrientation: the turning sense of a projected chain.

#include "IwCompositeCurve.h"
#include "IwFaultInjection.h"
#include "projected_loop.h"

long IwCompositeCurve::ComputeProjectedLoopOrientation(const IwTA<IwCurve*>& curves,
                                                       const IwTA<IwOrTy>& directions,
                                                       const IwVector3d& direction,
                                                       IwOrTy& orientation) {
    if (const long injected =
            nmtlib::InjectedStatus("IwCompositeCurve::ComputeProjectedLoopOrientation");
        injected != IW_SUCCESS)
        return injected;
    // Curves and directions pair up by index, so their counts must match, and a direction of
    // almost no length defines no projection.
    if (curves.IsEmpty() || directions.GetSize() != curves.GetSize() || direction.Length() <= 1e-12)
        return IW_ERR_GENERAL;
    for (unsigned long i = 0; i < curves.GetSize(); ++i)
        if (curves[i] == nullptr ||
            (directions[i] != IW_OT_SAME && directions[i] != IW_OT_OPPOSITE))
            return IW_ERR_GENERAL;
    nmtlib::ProjectedLoop loop(direction, 32);
    // Curves go in by index, each with true when it runs in its own sense and false when reversed;
    // the first failure ends the call with orientation unwritten.
    for (unsigned long i = 0; i < curves.GetSize(); ++i)
        if (const long status = loop.AddCurve(*curves[i], directions[i] == IW_OT_SAME);
            status != IW_SUCCESS)
            return status;
    // The box is read after the last curve has been added, so its diagonal measures the whole
    // projected chain: a 3 by 4 box passes 5.
    const IwExtent2d box = loop.Box();
    orientation = loop.Orientation((box.GetMax() - box.GetMin()).Length());
    return IW_SUCCESS;
}
