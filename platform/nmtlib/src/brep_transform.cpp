// Moving, scaling and mirroring a B-rep with all its geometry.

#include "IwAxis2Placement.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "topology_editor.h"

#include <algorithm>
#include <cmath>

namespace {

// Applies an optional scale and then a placement to a whole B-rep in place. Run moves the surfaces
// and curves first, then the vertices, then adjusts tolerances and, for a mirroring scale, turns
// the topology over. Transform is one such run. Mirror is two: one into the placement's frame
// without a scale, and one back out with z negated. The mover only refers to the B-rep, placement
// and scale, so all three must outlive Run.
class BrepMover {
public:
    BrepMover(IwBrep& brep, const IwAxis2Placement& placement, const IwVector3d* scale)
        : m_brep(brep), m_placement(placement), m_scale(scale) {}

    long Run() {
        // Geometry goes first because it is the only step that reports a status; the steps after
        // it run only once every surface and curve has moved.
        long status = MoveGeometry(IwTopologyEditor::Faces(m_brep),
                                   [](const IwFace& face) { return face.GetSurface(); });
        if (status == IW_SUCCESS)
            status = MoveGeometry(IwTopologyEditor::Edges(m_brep),
                                  [](const IwEdge& edge) { return edge.GetCurve(); });
        if (status != IW_SUCCESS)
            return status;
        MoveVertices();
        ScaleTolerances();
        if (TurnsInsideOut())
            IwTopologyEditor::TurnOver(m_brep);
        return IW_SUCCESS;
    }

private:
    // Moves the geometry of every element (a face's surface, an edge's curve).
    template <class T, class Geometry> long MoveGeometry(const IwTA<T*>& elements, Geometry of) {
        // Elements without geometry are passed over and do not count as a failure.
        for (unsigned long i = 0; i < elements.GetSize(); ++i)
            if (auto* geometry = of(*elements[i]); geometry != nullptr)
                if (long status = geometry->Transform(m_placement, m_scale); status != IW_SUCCESS)
                    return status;
        return IW_SUCCESS;
    }

    void MoveVertices() {
        const IwTA<IwVertex*>& vertices = IwTopologyEditor::Vertices(m_brep);
        for (unsigned long i = 0; i < vertices.GetSize(); ++i) {
            IwVector3d point = vertices[i]->GetPoint();
            // The scale acts along the B-rep's original axes, before the placement turns or shifts
            // the point; swapping the two would give another result for uneven scales.
            if (m_scale != nullptr)
                point = {point.x * m_scale->x, point.y * m_scale->y, point.z * m_scale->z};
            IwVector3d moved;
            m_placement.TransformPoint(point, moved);
            IwTopologyEditor::SetPoint(*vertices[i], moved);
        }
    }

    // Distances grow at most by the largest scale factor, and so do the tolerances.
    void ScaleTolerances() {
        if (m_scale == nullptr)
            return;
        // Factors (2, -3, 1) give 3, so a tolerance of 1e-6 becomes 3e-6. The absolute values keep
        // a mirroring scale from making tolerances negative.
        const double factor =
            std::max({std::fabs(m_scale->x), std::fabs(m_scale->y), std::fabs(m_scale->z)});
        IwTopologyEditor::SetTolerance(m_brep, m_brep.GetTolerance() * factor);
        ScaleAll(IwTopologyEditor::Faces(m_brep), factor);
        ScaleAll(IwTopologyEditor::Edges(m_brep), factor);
        ScaleAll(IwTopologyEditor::Vertices(m_brep), factor);
    }

    template <class T> static void ScaleAll(const IwTA<T*>& elements, double factor) {
        for (unsigned long i = 0; i < elements.GetSize(); ++i)
            elements[i]->SetTolerance(elements[i]->GetTolerance() * factor);
    }

    // One or three negative factors mirror the body; two amount to a half turn. So (1, 1, -1)
    // gives true and (-1, -1, 1) gives false.
    bool TurnsInsideOut() const {
        return m_scale != nullptr && m_scale->x * m_scale->y * m_scale->z < 0.0;
    }

    IwBrep& m_brep;
    const IwAxis2Placement& m_placement;
    const IwVector3d* m_scale;
};

} // namespace

long IwBrep::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
    if (long status = nmtlib::InjectedStatus("IwBrep::Transform"); status != IW_SUCCESS)
        return status;
    return BrepMover(*this, placement, scale).Run();
}

long IwBrep::Mirror(const IwAxis2Placement& placement) {
    if (long status = nmtlib::InjectedStatus("IwBrep::Mirror"); status != IW_SUCCESS)
        return status;
    // Into the placement's frame, then back out of it with z turned round.
    IwAxis2Placement inverse;
    placement.Invert(inverse);
    if (long status = BrepMover(*this, inverse, nullptr).Run(); status != IW_SUCCESS)
        return status;
    const IwVector3d flipZ(1.0, 1.0, -1.0);
    // With a placement that only shifts z by 5, a point at z = 7 goes to 2 in the first run, then
    // to -2 and out to 3 in this one. The flip has a negative product, so the topology is turned
    // over once, and its largest factor is 1, so tolerances stay as they are.
    return BrepMover(*this, placement, &flipZ).Run();
}
