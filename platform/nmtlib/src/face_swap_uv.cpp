// IwFace::SwapUV: a face whose surface exchanges its parameters u and v.

#include "IwAxis2Placement.h"
#include "IwCurve.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwFaultInjection.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "topology_editor.h"

#include <memory>
#include <vector>

namespace {

struct CurveDeleter {
    void operator()(IwCurve* curve) const { delete curve; }
};

// A trim curve of the face with its copy drawn in the exchanged parameters.
struct SwappedTrim {
    IwEdgeuse* use;
    std::unique_ptr<IwCurve, CurveDeleter> curve;
};

// The reflection of the parameter plane in its diagonal: x and y exchanged.
long DiagonalReflection(IwAxis2Placement& placement) {
    return placement.SetCanonical(IwVector3d(0.0, 0.0, 0.0), IwVector3d(0.0, 1.0, 0.0),
                                  IwVector3d(1.0, 0.0, 0.0));
}

// Copies of the trim curves of every use on both sides of face, reflected; nothing of the face
// changes here.
long SwappedTrims(const IwFace& face, std::vector<SwappedTrim>& trims) {
    IwAxis2Placement reflection;
    if (const long status = DiagonalReflection(reflection); status != IW_SUCCESS)
        return status;
    const IwFaceuse* upward = face.GetUpwardFaceuse();
    for (const IwFaceuse* side :
         {upward, static_cast<const IwFaceuse*>(upward->GetOtherFaceuse())}) {
        IwTA<IwLoopuse*> loopuses;
        if (const long status = side->GetLoopuses(loopuses); status != IW_SUCCESS)
            return status;
        for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
            IwTA<IwEdgeuse*> uses;
            if (const long status = loopuses[l]->GetEdgeuses(uses); status != IW_SUCCESS)
                return status;
            for (unsigned long u = 0; u < uses.GetSize(); ++u) {
                const IwCurve* trim = uses[u]->GetUVTrimCurvePointer();
                if (trim == nullptr)
                    continue;
                IwCurve* copy = nullptr;
                if (const long status = trim->Copy(face.GetContext(), copy); status != IW_SUCCESS)
                    return status;
                trims.push_back({uses[u], std::unique_ptr<IwCurve, CurveDeleter>(copy)});
                if (const long status = copy->Transform(reflection, nullptr); status != IW_SUCCESS)
                    return status;
            }
        }
    }
    return IW_SUCCESS;
}

} // namespace

long IwFace::SwapUV() {
    if (const long injected = nmtlib::InjectedStatus("IwFace::SwapUV"); injected != IW_SUCCESS)
        return injected;
    if (m_pSurface == nullptr || m_pUpward == nullptr || m_pUpward->GetOtherFaceuse() == nullptr)
        return IW_ERR_GENERAL;
    std::vector<SwappedTrim> trims;
    if (const long status = SwappedTrims(*this, trims); status != IW_SUCCESS)
        return status;
    if (const long status = m_pSurface->SwapUV(); status != IW_SUCCESS)
        return status;
    for (SwappedTrim& trim : trims)
        trim.use->SetUVTrimCurve(trim.curve.release());
    m_uvDomain = IwExtent2d(m_uvDomain.GetVInterval(), m_uvDomain.GetUInterval());
    // The exchange turns the surface's normal round: the face's other use now has it pointing
    // out of its region, and every loop runs the other way round the new normal.
    IwTopologyEditor::TurnFaceOver(*this);
    return IW_SUCCESS;
}
