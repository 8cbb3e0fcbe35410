// IwFace::CreateOrientedTrimBoundary: the loops' parameter-space boundaries as B-splines.

#include "IwBSplineCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaultInjection.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "cubic_approximation.h"
#include "topology_editor.h"
#include "use_trim_curve.h"

#include <memory>

namespace {

// B-splines made for the boundary, deleted unless handed over.
class MadeCurves {
public:
    ~MadeCurves() {
        for (unsigned long i = 0; i < curves.GetSize(); ++i)
            delete curves[i];
    }
    IwTA<IwBSplineCurve*> curves;
};

// Whether the loop encloses nothing: a lone vertex, or a slit whose edges (vertex uses aside)
// the face all runs twice without one lying on a seam.
bool EnclosesNothing(const IwFace& face, const IwTA<IwTopology*>& uses) {
    if (uses.GetSize() == 1 && static_cast<const IwEdgeuse*>(uses[0])->GetEdge() == nullptr)
        return true;
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        const IwEdge* edge = static_cast<const IwEdgeuse*>(uses[i])->GetEdge();
        if (edge != nullptr &&
            (edge->GetNumberFaceOccurances(face) != 2 || edge->IsSeam(face, 0.0)))
            return false;
    }
    return true;
}

// A B-spline copy of curve in context, running backward when reversed.
long BSplineCopy(const IwContext& context, const IwCurve& curve, double tolerance, bool reversed,
                 IwBSplineCurve*& copy) {
    copy = nullptr;
    const IwExtent1d interval = curve.GetNaturalInterval();
    if (const auto* spline = dynamic_cast<const IwBSplineCurve*>(&curve)) {
        IwCurve* made = nullptr;
        if (const long status = spline->Copy(context, made); status != IW_SUCCESS)
            return status;
        copy = static_cast<IwBSplineCurve*>(made);
    } else if (const long status =
                   nmtlib::ApproximateByCubics(context, curve, interval, tolerance, copy, nullptr);
               status != IW_SUCCESS) {
        return status;
    }
    if (!reversed)
        return IW_SUCCESS;
    IwExtent1d reversedInterval;
    return copy->ReverseParameterization(copy->GetNaturalInterval(), reversedInterval);
}

} // namespace

long IwFace::CreateOrientedTrimBoundary(const IwContext& context, int oriented, int dropMissing,
                                        IwTA<unsigned long>& curveCounts,
                                        IwTA<IwBSplineCurve*>& curves) const {
    if (const long injected = nmtlib::InjectedStatus("IwFace::CreateOrientedTrimBoundary");
        injected != IW_SUCCESS)
        return injected;
    if (m_pSurface == nullptr)
        return IW_ERR_GENERAL;
    const IwExtent2d domain = m_pSurface->GetNaturalUVDomain();
    const double tolerance = 1e-9 * (1.0 + (domain.GetMax() - domain.GetMin()).Length());
    MadeCurves made;
    IwTA<unsigned long> counts;
    const IwTA<IwTopology*>& loops = IwTopologyEditor::Children(*this);
    for (unsigned long l = 0; l < loops.GetSize(); ++l) {
        const IwLoopuse* loopuse = static_cast<const IwLoop*>(loops[l])->GetUpwardLoopuse();
        if (loopuse == nullptr)
            return IW_ERR_GENERAL;
        const IwTA<IwTopology*>& uses = IwTopologyEditor::Children(*loopuse);
        if (EnclosesNothing(*this, uses))
            continue;
        const unsigned long first = made.curves.GetSize();
        for (unsigned long u = 0; u < uses.GetSize(); ++u) {
            const auto& use = *static_cast<const IwEdgeuse*>(uses[u]);
            std::unique_ptr<IwCurve> dropped;
            const IwCurve* curve = nullptr;
            if (const long status =
                    nmtlib::UseTrimCurve(use, *m_pSurface, dropMissing != 0, dropped, curve);
                status != IW_SUCCESS)
                return status;
            if (curve == nullptr)
                continue;
            IwBSplineCurve* copy = nullptr;
            const bool reversed = oriented != 0 && use.GetOrientation() == IW_OT_OPPOSITE;
            const long status = BSplineCopy(context, *curve, tolerance, reversed, copy);
            if (copy != nullptr && made.curves.Add(copy) != IW_SUCCESS) {
                delete copy;
                return IW_ERR_OUT_OF_MEMORY;
            }
            if (status != IW_SUCCESS)
                return status;
        }
        if (const long status = counts.Add(made.curves.GetSize() - first); status != IW_SUCCESS)
            return status;
    }
    if (const long status = curveCounts.SetCapacity(curveCounts.GetSize() + counts.GetSize());
        status != IW_SUCCESS)
        return status;
    if (const long status = curves.SetCapacity(curves.GetSize() + made.curves.GetSize());
        status != IW_SUCCESS)
        return status;
    for (unsigned long i = 0; i < counts.GetSize(); ++i)
        curveCounts.Add(counts[i]);
    for (unsigned long i = 0; i < made.curves.GetSize(); ++i)
        curves.Add(made.curves[i]);
    made.curves.RemoveAll();
    return IW_SUCCESS;
}
