// IwBrep::MakeFaceWithCurves: a face of a surface bounded by loops of curves, given in model
// space (dropped into the parameter space for the trim curves) or in parameter space (lifted
// onto the surface for the edge curves).

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "staged_build.h"
#include "topology_editor.h"

#include <vector>

namespace {

// One use of the face's upward side: an edge over interval of curve, with uvCurve as its trim
// curve, run forwards or backwards. made says which of the two this build allocated (and
// deletes on failure); the others are the caller's until the face is made.
struct UsePlan {
    IwCurve* curve = nullptr;
    IwCurve* uvCurve = nullptr;
    // The range holds for both curves, so a trim curve must have the same parameter as its edge
    // curve.
    IwExtent1d interval;
    bool backwards = false;
    bool madeCurve = false;
    bool madeUVCurve = false;
    // The edge and use are set by BuildLoop inside the staged build, and Run needs them to attach
    // the curves.
    IwEdge* edge = nullptr;
    IwEdgeuse* use = nullptr;
};

// Gathers a plan of uses loop by loop, then builds them all in one Run. The loops must be added in
// order, the outer one first, and every one before Run.
class CurveFaceBuilder {
public:
    CurveFaceBuilder(IwBrep& brep, IwSurface& surface, const IwExtent2d& domain)
        : m_brep(brep), m_surface(surface), m_domain(domain), m_context(brep.GetContext()) {}
    // A copy would hold the same made curves, and both destructors would delete them.
    CurveFaceBuilder(const CurveFaceBuilder&) = delete;
    CurveFaceBuilder& operator=(const CurveFaceBuilder&) = delete;

    // Without a commit only curves made here are deleted; the caller's curves stay with the
    // caller.
    ~CurveFaceBuilder() {
        if (m_committed)
            return;
        for (const std::vector<UsePlan>& loop : m_loops)
            for (const UsePlan& plan : loop) {
                if (plan.madeCurve)
                    delete plan.curve;
                if (plan.madeUVCurve)
                    delete plan.uvCurve;
            }
    }

    // The uses of one loop from model-space curves: each curve dropped, one use per piece (a
    // curve crossing a seam gives several edges, the later ones on copies of the curve).
    long AddModelLoop(IwCurve* const* curves, const IwOrTy* orientations, unsigned long count) {
        // The loop joins m_loops before any curve is made, so the destructor finds whatever a
        // failed call has gathered. The reference lasts only until the next loop is added.
        std::vector<UsePlan>& loop = m_loops.emplace_back();
        for (unsigned long i = 0; i < count; ++i) {
            IwCurve* curve = curves[i];
            const bool backwards = orientations[i] == IW_OT_OPPOSITE;
            IwTA<IwBSplineCurve*> pieces;
            double distance = 0.0;
            // The pieces come back as new curves that this builder must delete unless the face is
            // made.
            if (long status =
                    m_surface.DropCurve(m_context, m_domain, *curve, curve->GetNaturalInterval(),
                                        m_brep.GetTolerance(), distance, pieces);
                status != IW_SUCCESS)
                return status;
            std::vector<UsePlan> uses;
            long status = IW_SUCCESS;
            for (unsigned long k = 0; k < pieces.GetSize(); ++k) {
                UsePlan plan{curve,     pieces[k], pieces[k]->GetNaturalInterval(),
                             backwards, false,     true};
                // An edge holds its own curve, so the first piece uses the caller's and each later
                // one needs a copy. After a failed copy the loop goes on without copying, so that
                // the remaining pieces are still recorded for deletion.
                if (k > 0 && status == IW_SUCCESS) {
                    IwCurve* copy = nullptr;
                    status = curve->Copy(m_context, copy);
                    plan.curve = copy;
                    plan.madeCurve = copy != nullptr;
                }
                uses.push_back(plan);
            }
            // The pieces follow the curve, but a backwards use meets the last one first. Pieces
            // over [0, 1] and [1, 3] become [1, 3] then [0, 1], run from 3 to 1 and from 1 to 0.
            if (backwards)
                uses.assign(uses.rbegin(), uses.rend());
            // The plans go into the loop before the status is looked at, because the destructor
            // frees only what m_loops holds.
            loop.insert(loop.end(), uses.begin(), uses.end());
            if (status != IW_SUCCESS)
                return status;
        }
        return IW_SUCCESS;
    }

    // The uses of one loop from parameter-space curves: each lifted into its edge curve.
    long AddUVLoop(IwCurve* const* curves, const IwOrTy* orientations, unsigned long count) {
        std::vector<UsePlan>& loop = m_loops.emplace_back();
        for (unsigned long i = 0; i < count; ++i) {
            const IwExtent1d interval = curves[i]->GetNaturalInterval();
            IwBSplineCurve* lifted = nullptr;
            double achieved = 0.0;
            if (long status = m_surface.LiftCurve(m_context, m_domain, *curves[i], interval,
                                                  m_brep.GetTolerance(), achieved, lifted, 1);
                status != IW_SUCCESS)
                return status;
            // Here the edge curve is the one made, and the trim curve is the caller's. The lifted
            // curve is planned over the interval of the parameter-space curve.
            loop.push_back(UsePlan{lifted, curves[i], interval, orientations[i] == IW_OT_OPPOSITE,
                                   true, false});
        }
        return IW_SUCCESS;
    }

    // Builds the face; on success it holds the surface and every curve.
    long Run(const IwVector3d* startPoints, IwOrTy orientation, IwFace*& face) {
        // The topology is first built without any geometry attached. A failure up to and including
        // Reserve therefore drops the staged build while every curve still belongs to the builder
        // or the caller.
        IwStagedBuild build(m_brep);
        if (build.Get() == nullptr)
            return IW_ERR_OUT_OF_MEMORY;
        IwFace* built = nullptr;
        long status = Build(*build.Get(), startPoints, built);
        if (status == IW_SUCCESS)
            status = build.Reserve();
        if (status != IW_SUCCESS)
            return status;
        // Nothing from here to the commit returns early, so the surface and curves change hands
        // together.
        IwTopologyEditor::SetSurface(*built, &m_surface, m_domain);
        for (const std::vector<UsePlan>& loop : m_loops)
            for (const UsePlan& plan : loop) {
                IwTopologyEditor::SetCurve(*plan.edge, plan.curve, plan.interval);
                IwTopologyEditor::SetUVCurve(*plan.use, plan.uvCurve);
            }
        // The loops are planned for the upward side, so an opposite orientation is applied to the
        // finished face rather than to the plans.
        if (orientation == IW_OT_OPPOSITE)
            IwTopologyEditor::TurnFaceOver(*built);
        build.Commit();
        // Stops the destructor from deleting curves that the face now holds.
        m_committed = true;
        face = built;
        return IW_SUCCESS;
    }

private:
    // A backwards use starts at the top of its interval: over [0, 3] its start is the curve's
    // point at 3.
    IwVector3d UseStart(const UsePlan& plan) const {
        IwVector3d point;
        plan.curve->EvaluatePoint(plan.backwards ? plan.interval.GetMax() : plan.interval.GetMin(),
                                  point);
        return point;
    }

    long Build(IwBrep& build, const IwVector3d* startPoints, IwFace*& face) {
        IwFaceuse* upward = nullptr;
        IwFaceuse* downward = nullptr;
        long status = IwTopologyEditor::AddSheetFace(build, face, upward, downward);
        if (status != IW_SUCCESS)
            return status;
        unsigned long point = 0;
        for (std::size_t i = 0; i < m_loops.size(); ++i) {
            // The first loop is the outer boundary, and the later ones are holes with the opposite
            // role on both sides of the face.
            const IwOrTy role = i == 0 ? IW_OT_SAME : IW_OT_OPPOSITE;
            if (status = BuildLoop(build, *face, *upward, *downward, role, m_loops[i],
                                   startPoints == nullptr ? nullptr : startPoints + point);
                status != IW_SUCCESS)
                return status;
            point += m_loops[i].size();
        }
        return IW_SUCCESS;
    }

    // A vertex at the start of each use, each use's edge running from the vertex at its start
    // along the curve (backwards uses from the next vertex), their mates below in the other
    // order.
    long BuildLoop(IwBrep& build, IwFace& face, IwFaceuse& upward, IwFaceuse& downward, IwOrTy role,
                   std::vector<UsePlan>& loop, const IwVector3d* startPoints) {
        IwLoop* made = nullptr;
        IwLoopuse* upwardLoop = nullptr;
        IwLoopuse* downwardLoop = nullptr;
        long status = IwTopologyEditor::AddLoop(face, made);
        if (status == IW_SUCCESS)
            status = IwTopologyEditor::AddLoopuse(upward, *made, role, upwardLoop);
        if (status == IW_SUCCESS)
            status = IwTopologyEditor::AddLoopuse(downward, *made, role, downwardLoop);
        if (status != IW_SUCCESS)
            return status;
        // Both loop uses must exist before they are paired, and the edge uses are then hung on
        // them.
        IwTopologyEditor::PairLoopuses(*upwardLoop, *downwardLoop);
        const std::size_t n = loop.size();
        std::vector<IwVertex*> vertices(n);
        // Each use gives only its start vertex, and the use before it is taken to end there, so
        // the curves must meet end to end in loop order.
        for (std::size_t i = 0; i < n; ++i)
            if (status = IwTopologyEditor::AddVertex(
                    build, startPoints != nullptr ? startPoints[i] : UseStart(loop[i]),
                    vertices[i]);
                status != IW_SUCCESS)
                return status;
        for (std::size_t i = 0; i < n; ++i) {
            UsePlan& plan = loop[i];
            IwVertex* from = vertices[i];
            // The last use runs back to the first vertex. In a loop of one use both ends are
            // vertex 0, which makes a closed edge.
            IwVertex* to = vertices[(i + 1) % n];
            // The edge has to run with its curve, so a backwards use swaps the ends and records
            // the opposite orientation.
            if (plan.backwards)
                std::swap(from, to);
            const IwOrTy running = plan.backwards ? IW_OT_OPPOSITE : IW_OT_SAME;
            if (status = IwTopologyEditor::AddEdge(build, from, to, plan.edge);
                status == IW_SUCCESS)
                status = IwTopologyEditor::AddEdgeuse(*upwardLoop, plan.edge, nullptr, running,
                                                      plan.use);
            if (status != IW_SUCCESS)
                return status;
            // Each plan has an edge of its own, so its upward use can be made the first at once.
            IwTopologyEditor::SetFirstEdgeuse(*plan.edge, plan.use);
        }
        // The test comes before the decrement, which lets the unsigned index reach 0 without
        // wrapping. Mates are added last to first because the downward loop runs the other way.
        for (std::size_t i = n; i-- > 0;) {
            const IwOrTy running = loop[i].backwards ? IW_OT_SAME : IW_OT_OPPOSITE;
            IwEdgeuse* mate = nullptr;
            if (status = IwTopologyEditor::AddEdgeuse(*downwardLoop, loop[i].edge, nullptr, running,
                                                      mate);
                status != IW_SUCCESS)
                return status;
            IwTopologyEditor::PairEdgeuses(*loop[i].use, *mate);
            // No edge is shared between plans, even where two lie on a seam, so the use and its
            // mate are the only pair round it.
            IwTopologyEditor::SetRadial(*loop[i].use, *mate);
        }
        return IW_SUCCESS;
    }

    IwBrep& m_brep;
    IwSurface& m_surface;
    const IwExtent2d& m_domain;
    const IwContext& m_context;
    // Entry 0 is the outer loop; each entry keeps its uses in loop order.
    std::vector<std::vector<UsePlan>> m_loops;
    bool m_committed = false;
};

// The arguments make sense together: one orientation per curve, loops that use up the curves
// exactly, no loop empty, every curve there and free.
bool ValidLoops(const IwTA<unsigned long>& loopSizes, const IwTA<IwCurve*>& curves,
                const IwTA<IwOrTy>& orientations, const IwTA<IwVector3d>& startPoints) {
    unsigned long total = 0;
    for (unsigned long i = 0; i < loopSizes.GetSize(); ++i) {
        // An empty loop would have no first curve to point at and would leave BuildLoop without a
        // vertex.
        if (loopSizes[i] == 0)
            return false;
        total += loopSizes[i];
    }
    // The sizes are compared before the loop below, which reads curves and orientations up to
    // total.
    if (loopSizes.GetSize() == 0 || total != curves.GetSize() || orientations.GetSize() != total ||
        (startPoints.GetSize() != 0 && startPoints.GetSize() != total))
        return false;
    // The face takes the curves over, so one that already has an owner is refused.
    for (unsigned long i = 0; i < total; ++i)
        if (curves[i] == nullptr || curves[i]->IsOwned() ||
            (orientations[i] != IW_OT_SAME && orientations[i] != IW_OT_OPPOSITE))
            return false;
    return true;
}

} // namespace

// Plans every loop before building anything. On success the face holds the surface and the curves;
// on failure the caller's lists are left as they were.
long IwBrep::MakeFaceWithCurves(IwRegion* region, const IwTA<unsigned long>& loopSizes,
                                IwTA<IwCurve*>* modelCurves, IwTA<IwCurve*>* uvCurves,
                                const IwTA<IwOrTy>& orientations,
                                const IwTA<IwVector3d>& vertexPoints, IwSurface* surface,
                                const IwExtent2d& domain, IwOrTy orientation, IwFace*& face) {
    if (long status = nmtlib::InjectedStatus("IwBrep::MakeFaceWithCurves"); status != IW_SUCCESS)
        return status;
    face = nullptr;
    IwTA<IwCurve*>* curves = modelCurves != nullptr ? modelCurves : uvCurves;
    // The two null tests being equal means that both lists or neither were given. This test comes
    // first, so curves is not null when ValidLoops receives it. Only the infinite region is
    // accepted.
    if ((modelCurves == nullptr) == (uvCurves == nullptr) || region == nullptr ||
        region != GetInfiniteRegion() || surface == nullptr || surface->IsOwned() ||
        surface->GetOwner() != nullptr || domain.IsEmpty() ||
        !domain.IsContainedBy(surface->GetNaturalUVDomain()) ||
        (orientation != IW_OT_SAME && orientation != IW_OT_OPPOSITE) ||
        !ValidLoops(loopSizes, *curves, orientations, vertexPoints))
        return IW_ERR_GENERAL;
    CurveFaceBuilder builder(*this, *surface, domain);
    unsigned long first = 0;
    for (unsigned long i = 0; i < loopSizes.GetSize(); ++i) {
        // The curves of all loops lie one after another in a single list. Loop sizes 4 and 1 give
        // first as 0 and then 4.
        IwCurve* const* loopCurves = &(*curves)[first];
        const IwOrTy* loopOrientations = &orientations[first];
        if (long status = modelCurves != nullptr
                              ? builder.AddModelLoop(loopCurves, loopOrientations, loopSizes[i])
                              : builder.AddUVLoop(loopCurves, loopOrientations, loopSizes[i]);
            status != IW_SUCCESS)
            return status;
        first += loopSizes[i];
    }
    // An empty point list is passed as null, which makes BuildLoop take the vertices from the
    // curves.
    if (long status = builder.Run(vertexPoints.GetSize() == 0 ? nullptr : &vertexPoints[0],
                                  orientation, face);
        status != IW_SUCCESS)
        return status;
    // The entries are cleared because the face now holds those curves and the caller must not
    // delete them.
    for (unsigned long i = 0; i < curves->GetSize(); ++i)
        (*curves)[i] = nullptr;
    return IW_SUCCESS;
}
