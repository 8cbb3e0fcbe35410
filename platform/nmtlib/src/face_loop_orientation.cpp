// IwFace::ComputeLoopOrientation: a loop's role from the way its trim curves run.

#include "IwCurve.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaultInjection.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "projected_loop.h"
#include "topology_editor.h"
#include "use_trim_curve.h"

long IwFace::ComputeLoopOrientation(const IwLoop& loop, IwOrTy& orientation, IwExtent2d* extent,
                                    int thorough) const {
    if (const long injected = nmtlib::InjectedStatus("IwFace::ComputeLoopOrientation");
        injected != IW_SUCCESS)
        return injected;
    const IwLoopuse* loopuse = loop.GetUpwardLoopuse();
    if (m_pSurface == nullptr || loop.GetFace() != this || loopuse == nullptr)
        return IW_ERR_GENERAL;
    // The loop use's own list: a loop use holds nothing but edge uses.
    const IwTA<IwTopology*>& uses = IwTopologyEditor::Children(*loopuse);
    // The quick reading takes each curve's ends and middle; a loop of one closed curve needs its
    // quarter points to enclose any area.
    const unsigned samples = thorough ? 32 : uses.GetSize() == 1 ? 4 : 2;
    nmtlib::ProjectedLoop polygon(IwVector3d(0, 0, 1), samples);
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        const auto& use = *static_cast<const IwEdgeuse*>(uses[i]);
        std::unique_ptr<IwCurve> dropped;
        const IwCurve* curve = nullptr;
        if (const long status = nmtlib::UseTrimCurve(use, *m_pSurface, true, dropped, curve);
            status != IW_SUCCESS)
            return status;
        if (curve == nullptr)
            continue;
        const bool forward = use.GetOrientation() != IW_OT_OPPOSITE;
        if (const long status = polygon.AddCurve(*curve, forward); status != IW_SUCCESS)
            return status;
    }
    const IwExtent2d domain = m_pSurface->GetNaturalUVDomain();
    orientation = polygon.Orientation((domain.GetMax() - domain.GetMin()).Length());
    if (extent)
        *extent = polygon.Box();
    return IW_SUCCESS;
}
