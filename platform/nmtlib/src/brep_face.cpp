// IwBrep::CreateFaceFromSurface: a face over a rectangle of a surface's parameter domain.

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwFaultInjection.h"
#include "IwLine.h"
#include "IwSurface.h"
#include "staged_build.h"
#include "topology_editor.h"

#include <algorithm>
#include <array>

namespace {

// One side of the domain in the loop's counterclockwise order. The side lies on the iso-line
// at value of the fixed parameter and runs over the other one; a side that runs backwards in
// the loop is used against its edge, which always runs with increasing parameter.
struct Side {
    // The running interval belongs to the other parameter, so a side fixed in u at 2 with v
    // running over [0, 1] covers the points (2, 0) to (2, 1).
    IwSurfParamType fixed;
    double value;
    IwExtent1d running;
    bool backwards;
};

// Finds out first which sides collapse or coincide, then makes vertices, edges and uses to match
// in a staged build. The builder keeps references to its arguments and serves for one Run call.
class FaceBuilder {
public:
    FaceBuilder(IwBrep& brep, IwSurface& surface, const IwExtent2d& domain)
        : m_brep(brep), m_surface(surface), m_domain(domain), m_context(brep.GetContext()) {
        const IwExtent1d u = domain.GetUInterval();
        const IwExtent1d v = domain.GetVInterval();
        // Side i starts at corner i in loop order, and side i + 2 lies opposite. For u in [0, 2]
        // and v in [0, 1] the corners 0 to 3 are (0, 0), (2, 0), (2, 1) and (0, 1).
        m_sides = {Side{IW_SP_V, v.GetMin(), u, false}, Side{IW_SP_U, u.GetMax(), v, false},
                   Side{IW_SP_V, v.GetMax(), u, true}, Side{IW_SP_U, u.GetMin(), v, true}};
    }

    // Every step that can fail comes before SetSurface, so a failed run leaves the surface
    // unattached and the caller's face pointer unchanged.
    long Run(IwFace*& face) {
        long status = Analyse();
        if (status != IW_SUCCESS)
            return status;
        IwStagedBuild build(m_brep);
        if (build.Get() == nullptr)
            return IW_ERR_OUT_OF_MEMORY;
        IwFace* built = nullptr;
        status = Build(*build.Get(), built);
        if (status == IW_SUCCESS)
            status = build.Reserve();
        if (status != IW_SUCCESS)
            return status;
        IwTopologyEditor::SetSurface(*built, &m_surface, m_domain);
        build.Commit();
        face = built;
        return IW_SUCCESS;
    }

private:
    // Seams, collapsed sides and the corners' vertices; 1001 when no side is left for an edge.
    long Analyse() {
        // All four sides are sampled before any is compared, because the seam test needs opposite
        // sides together.
        std::array<Samples, 4> samples;
        for (int i = 0; i < 4; ++i) {
            if (long status = Sample(m_sides[i], samples[i]); status != IW_SUCCESS)
                return status;
            // Samples follow the increasing parameter, so a backwards side starts the loop at its
            // last sample, index 8.
            m_points[i] = samples[i][m_sides[i].backwards ? Samples().size() - 1 : 0];
            m_class[i] = i;
        }
        bool anyEdge = false;
        for (int i = 0; i < 4; ++i) {
            Samples start;
            start.fill(samples[i][0]);
            // A side whose nine samples all lie within tolerance of its first is a single point,
            // such as the pole of a sphere. It gets no edge, and the corners at its two ends
            // become one.
            m_collapsed[i] = Near(samples[i], start);
            anyEdge = anyEdge || !m_collapsed[i];
            if (m_collapsed[i])
                Join(i, (i + 1) % 4);
        }
        if (!anyEdge)
            return IW_ERR_GENERAL;
        // Opposite sides that coincide make one seam edge and join the corners at their ends.
        for (int first = 0; first < 2; ++first) {
            // Opposite sides run over the same interval in the same direction, so their samples
            // can be compared index by index.
            m_seam[first] = !m_collapsed[first] && !m_collapsed[first + 2] &&
                            Near(samples[first], samples[first + 2]);
            if (m_seam[first]) {
                // Side first + 2 runs against side first in the loop, so the start of one meets
                // the end of the other. For sides 1 and 3 this joins corners 1 and 0, then 2 and
                // 3. On a torus both pairs are seams and all four corners end in class 0.
                Join(first, (first + 3) % 4);
                Join((first + 1) % 4, first + 2);
            }
        }
        return IW_SUCCESS;
    }

    // Points along a side with increasing running parameter.
    using Samples = std::array<IwVector3d, 9>;
    long Sample(const Side& side, Samples& points) const {
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Nine points give fractions 0, 1/8 and so on up to 1, so both ends of the side are
            // included.
            const double t = side.running.Evaluate(static_cast<double>(i) / (points.size() - 1));
            if (long status = m_surface.EvaluatePoint(At(side, t), points[i]); status != IW_SUCCESS)
                return status;
        }
        return IW_SUCCESS;
    }

    // A distance equal to the tolerance still counts as near.
    bool Near(const Samples& a, const Samples& b) const {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].DistanceBetween(b[i]) > m_brep.GetTolerance())
                return false;
        return true;
    }

    static IwVector2d At(const Side& side, double t) {
        return side.fixed == IW_SP_U ? IwVector2d(side.value, t) : IwVector2d(t, side.value);
    }

    // Corners of one class share the vertex of the class's lowest corner.
    void Join(int a, int b) {
        // Relabelling the whole higher class keeps joins transitive, and keeps each label at or
        // below the corner's own index. Joining 0 with 3 and then 1 with 2 turns 0, 1, 2, 3 into
        // 0, 1, 1, 0.
        const int from = std::max(m_class[a], m_class[b]);
        const int to = std::min(m_class[a], m_class[b]);
        for (int& corner : m_class)
            if (corner == from)
                corner = to;
    }

    long Build(IwBrep& build, IwFace*& face) {
        std::array<IwVertex*, 4> vertices{};
        for (int i = 0; i < 4; ++i) {
            // The label is lower than i here, so that corner's vertex has already been made.
            if (m_class[i] != i) {
                vertices[i] = vertices[m_class[i]];
                continue;
            }
            if (long status = IwTopologyEditor::AddVertex(build, m_points[i], vertices[i]);
                status != IW_SUCCESS)
                return status;
        }
        IwLoop* loop = nullptr;
        IwFaceuse* upward = nullptr;
        IwFaceuse* downward = nullptr;
        long status = IwTopologyEditor::AddSheetFace(build, face, upward, downward);
        if (status == IW_SUCCESS)
            status = IwTopologyEditor::AddLoop(*face, loop);
        IwLoopuse* upwardLoop = nullptr;
        IwLoopuse* downwardLoop = nullptr;
        if (status == IW_SUCCESS)
            status = IwTopologyEditor::AddLoopuse(*upward, *loop, IW_OT_SAME, upwardLoop);
        if (status == IW_SUCCESS)
            status = IwTopologyEditor::AddLoopuse(*downward, *loop, IW_OT_SAME, downwardLoop);
        if (status != IW_SUCCESS)
            return status;
        // The two loop uses are the same loop seen from the two sides of the face, and must be
        // paired before their edge uses are.
        IwTopologyEditor::PairLoopuses(*upwardLoop, *downwardLoop);
        return BuildSides(build, vertices, *upwardLoop, *downwardLoop);
    }

    // The uses in loop order on the upward side; their mates, in the other order, below.
    long BuildSides(IwBrep& build, const std::array<IwVertex*, 4>& vertices, IwLoopuse& upward,
                    IwLoopuse& downward) {
        std::array<IwEdgeuse*, 4> uses{};
        std::array<IwEdgeuse*, 4> mates{};
        std::array<IwEdge*, 4> edges{};
        for (int i = 0; i < 4; ++i) {
            const Side& side = m_sides[i];
            // Edges run with increasing parameter, so a backwards side swaps its corners: side 2
            // has its edge from corner 3 to corner 2.
            const int start = side.backwards ? (i + 1) % 4 : i;
            const int end = side.backwards ? i : (i + 1) % 4;
            // Sides 0 and 1 come first, so the edge of a seam exists by the time side 2 or 3 takes
            // it over.
            const bool seamReuse = i >= 2 && m_seam[i - 2];
            long status = IW_SUCCESS;
            if (seamReuse)
                edges[i] = edges[i - 2];
            else if (!m_collapsed[i])
                status = MakeEdge(build, side, vertices[start], vertices[end], edges[i]);
            const IwOrTy orientation = side.backwards ? IW_OT_OPPOSITE : IW_OT_SAME;
            // For a collapsed side the edge is null, and the use stands on the vertex that its two
            // corners share. It still gets a trim curve, because the side has length in the
            // parameter plane.
            if (status == IW_SUCCESS)
                status = IwTopologyEditor::AddEdgeuse(upward, edges[i], vertices[start],
                                                      orientation, uses[i]);
            if (status == IW_SUCCESS)
                status = AddTrimCurve(side, *uses[i]);
            if (status != IW_SUCCESS)
                return status;
        }
        // The downward loop runs the other way round, so the sides are added from 3 to 0 and each
        // orientation is flipped.
        for (int i = 3; i >= 0; --i) {
            const IwOrTy orientation = m_sides[i].backwards ? IW_OT_SAME : IW_OT_OPPOSITE;
            if (long status = IwTopologyEditor::AddEdgeuse(
                    downward, edges[i], uses[i]->GetStartVertex(), orientation, mates[i]);
                status != IW_SUCCESS)
                return status;
            IwTopologyEditor::PairEdgeuses(*uses[i], *mates[i]);
        }
        for (int i = 0; i < 4; ++i) {
            const bool seam = m_seam[i % 2] && !m_collapsed[i];
            if (seam) {
                // Round a seam the face meets itself: each side's use faces the other's.
                IwTopologyEditor::SetRadial(*uses[i], *uses[(i + 2) % 4]);
                IwTopologyEditor::SetRadial(*mates[i], *mates[(i + 2) % 4]);
            } else {
                // An edge with no other face round it has just the use and its mate, which are
                // then partners of each other.
                IwTopologyEditor::SetRadial(*uses[i], *mates[i]);
            }
            // A seam edge is met twice, and the null test keeps the use of its lower side as the
            // first one.
            if (edges[i] != nullptr && IwTopologyEditor::FirstEdgeuse(*edges[i]) == nullptr)
                IwTopologyEditor::SetFirstEdgeuse(*edges[i], uses[i]);
        }
        return IW_SUCCESS;
    }

    long MakeEdge(IwBrep& build, const Side& side, IwVertex* start, IwVertex* end, IwEdge*& edge) {
        IwBSplineCurve* curve = nullptr;
        // The curve belongs to this method until SetCurve hands it to the edge, so the failure
        // path below deletes it.
        long status = m_surface.CreateIsoParametricCurve(m_context, side.fixed, side.value,
                                                         m_brep.GetTolerance(), curve);
        if (status != IW_SUCCESS)
            return status;
        const IwExtent1d natural = curve->GetNaturalInterval();
        // The iso-line may span more than the side when the domain is only part of the surface,
        // and is then cut to the side's interval.
        if (natural.GetMin() != side.running.GetMin() || natural.GetMax() != side.running.GetMax())
            status = curve->Trim(side.running);
        if (status == IW_SUCCESS)
            status = IwTopologyEditor::AddEdge(build, start, end, edge);
        if (status != IW_SUCCESS) {
            delete curve;
            return status;
        }
        IwTopologyEditor::SetCurve(*edge, curve, curve->GetNaturalInterval());
        return IW_SUCCESS;
    }

    // The side as a straight line of the parameter plane, over the side's running parameter.
    long AddTrimCurve(const Side& side, IwEdgeuse& use) const {
        // The line passes through the point with running parameter 0, so its own parameter equals
        // the surface's. With u fixed at 2, parameter t gives (2, t), in step with the edge curve.
        const IwVector3d origin = side.fixed == IW_SP_U ? IwVector3d(side.value, 0.0, 0.0)
                                                        : IwVector3d(0.0, side.value, 0.0);
        const IwVector3d direction =
            side.fixed == IW_SP_U ? IwVector3d(0.0, 1.0, 0.0) : IwVector3d(1.0, 0.0, 0.0);
        IwLine* line = new (m_context) IwLine(origin, direction, side.running, 1.0, 2);
        // A line without control points could not store its record.
        if (line == nullptr || line->GetNumberControlPoints() == 0) {
            delete line;
            return IW_ERR_OUT_OF_MEMORY;
        }
        IwTopologyEditor::SetUVCurve(use, line);
        return IW_SUCCESS;
    }

    IwBrep& m_brep;
    IwSurface& m_surface;
    // Held by reference, so the domain must outlive the builder.
    const IwExtent2d& m_domain;
    const IwContext& m_context;
    std::array<Side, 4> m_sides;
    // Model-space corner points; only those of corners that keep their own label become vertices.
    std::array<IwVector3d, 4> m_points;
    std::array<int, 4> m_class{};
    std::array<bool, 4> m_collapsed{};
    // Per pair of opposite sides (0 with 2, 1 with 3): one seam edge serves both.
    std::array<bool, 2> m_seam{};
};

} // namespace

long IwBrep::CreateFaceFromSurface(IwSurface* surface, const IwExtent2d& domain, IwFace*& face) {
    if (long status = nmtlib::InjectedStatus("IwBrep::CreateFaceFromSurface"); status != IW_SUCCESS)
        return status;
    // From here on a failure leaves the caller with a null face, since Run writes it only at the
    // end.
    face = nullptr;
    // The new face takes the surface over, so one that already has an owner is refused. Both
    // intervals need a positive length, and the domain may not reach beyond the surface's natural
    // one.
    if (surface == nullptr || surface->IsOwned() || surface->GetOwner() != nullptr ||
        domain.IsEmpty() || domain.GetUInterval().GetLength() <= 0.0 ||
        domain.GetVInterval().GetLength() <= 0.0 ||
        !domain.IsContainedBy(surface->GetNaturalUVDomain()))
        return IW_ERR_GENERAL;
    return FaceBuilder(*this, *surface, domain).Run(face);
}
