// What an edge is to one of the faces that run it: how often it is run, whether it is a seam.

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwIsoCurve.h"
#include "IwSurface.h"
#include "curve_point.h"
#include "topology_editor.h"

#include <algorithm>

// Walks the loops of the upward faceuse alone, so the face's other side does not double the count.
// An edge run twice by those loops, as at a seam, gives 2; a face without an upward faceuse gives
// 0.
unsigned long IwEdge::GetNumberFaceOccurances(const IwFace& face) const {
    const IwFaceuse* upward = face.GetUpwardFaceuse();
    if (upward == nullptr)
        return 0;
    unsigned long count = 0;
    const IwTA<IwTopology*>& loopuses = IwTopologyEditor::Children(*upward);
    for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
        const IwTA<IwTopology*>& uses =
            IwTopologyEditor::Children(*static_cast<const IwLoopuse*>(loopuses[l]));
        for (unsigned long u = 0; u < uses.GetSize(); ++u)
            if (static_cast<const IwEdgeuse*>(uses[u])->GetEdge() == this)
                ++count;
    }
    return count;
}

namespace {

// Whether point lies within tolerance of the iso-line of surface at the lower bound of the
// closed direction.
bool OnSeamLine(const IwSurface& surface, const IwExtent2d& domain, IwSurfParamType direction,
                const IwVector3d& point, double tolerance) {
    const bool fixedU = direction == IW_SP_U;
    // The line at the lower bound is enough: in a closed direction the upper bound runs through
    // the same points.
    const IwIsoCurve seam(surface, direction, fixedU ? domain.GetMin().x : domain.GetMin().y);
    const IwExtent1d along = fixedU ? domain.GetVInterval() : domain.GetUInterval();
    double t = 0.0;
    double distance = 0.0;
    return nmtlib::PointOnCurve(seam, along, point, tolerance, t, distance) == IW_SUCCESS &&
           distance <= tolerance;
}

} // namespace

bool IwEdge::IsSeam(const IwFace& face, double tolerance) const {
    const IwSurface* surface = face.GetSurface();
    if (surface == nullptr || m_pCurve == nullptr)
        return false;
    // A tolerance of zero or less asks for the model's own: the larger of the edge's and the
    // brep's.
    if (tolerance <= 0.0) {
        const IwBrep* brep = GetBrep();
        tolerance = std::max(m_tolerance, brep == nullptr ? 0.0 : brep->GetTolerance());
    }
    const IwExtent2d domain = surface->GetNaturalUVDomain();
    // Each closed direction is tried by itself, so an edge starting on the u seam and ending on
    // the v seam is no seam unless all its tested points lie on one of them.
    for (const IwSurfParamType direction : {IW_SP_U, IW_SP_V}) {
        if (surface->IsClosed(domain, direction, nullptr) == 0)
            continue;
        bool along = true;
        // The middle is tested as well as the ends, since an edge may leave the seam and come back
        // to it. After one miss, along stays false and the remaining points are not evaluated.
        for (const double f : {0.0, 0.5, 1.0}) {
            IwVector3d point;
            along = along && m_pCurve->EvaluatePoint(m_interval.Evaluate(f), point) == IW_SUCCESS &&
                    OnSeamLine(*surface, domain, direction, point, tolerance);
        }
        if (along)
            return true;
    }
    return false;
}
