// IwFace::CreateTrimCurves: the parameter-space trim curves of a face's uses.

#include "IwBSplineCurve.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwFaultInjection.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "IwVertex.h"
#include "bspline_records.h"
#include "surface_foot.h"
#include "topology_editor.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// A use of a loop with the trim curve it ends up with; made when the curve is new.
struct UseCurve {
    IwEdgeuse* use;
    IwCurve* curve = nullptr;
    bool made = false;
};

using LoopCurves = std::vector<UseCurve>;

IwCurve* HeldCurve(const IwEdgeuse& use) {
    if (IwCurve* own = use.GetUVTrimCurvePointer())
        return own;
    return use.GetMate() ? use.GetMate()->GetUVTrimCurvePointer() : nullptr;
}

// Whether the use's curve, which runs along the edge, is straight; its start and end along the
// use are then read from its control points.
bool StraightUseEnds(const UseCurve& entry, IwVector3d (&uv)[2]) {
    const auto* spline = nmtlib::ObjectAs<const IwBSplineCurve>(entry.curve);
    nmtlib::CurveView view;
    point ends[2];
    if (spline == nullptr || spline->ReadView(view) != IW_SUCCESS ||
        !nmtlib::StraightEnds(view, ends[0], ends[1]))
        return false;
    const bool forward = entry.use->GetOrientation() != IW_OT_OPPOSITE;
    uv[0] = nmtlib::InDimension(ends[forward ? 0 : 1], spline->GetDim());
    uv[1] = nmtlib::InDimension(ends[forward ? 1 : 0], spline->GetDim());
    return true;
}

// The parameter point where the use starts (atStart) or ends on its curve, evaluated there.
long EvaluatedUseEnd(const UseCurve& entry, bool atStart, IwVector3d& uv) {
    const bool first = atStart == (entry.use->GetOrientation() != IW_OT_OPPOSITE);
    const IwExtent1d interval = entry.curve->GetNaturalInterval();
    return entry.curve->EvaluatePoint(first ? interval.GetMin() : interval.GetMax(), uv);
}

// A use's start and end along it: a straight curve gives both from its control points at once,
// any other curve is evaluated at the end asked for.
class UseEnds {
public:
    explicit UseEnds(const UseCurve& entry)
        : m_entry(&entry), m_straight(StraightUseEnds(entry, m_ends)) {}

    long End(bool atStart, IwVector3d& uv) const {
        if (!m_straight)
            return EvaluatedUseEnd(*m_entry, atStart, uv);
        uv = m_ends[atStart ? 0 : 1];
        return IW_SUCCESS;
    }

private:
    const UseCurve* m_entry;
    IwVector3d m_ends[2];
    bool m_straight;
};

// The parameter point where the use starts (atStart) or ends on its curve.
long UseEnd(const UseCurve& entry, bool atStart, IwVector3d& uv) {
    return UseEnds(entry).End(atStart, uv);
}

void DeleteMade(std::vector<LoopCurves>& loops) {
    for (LoopCurves& loop : loops)
        for (UseCurve& entry : loop)
            if (entry.made)
                delete entry.curve;
}

class TrimCurveMaker {
public:
    TrimCurveMaker(const IwSurface& surface, bool keepExisting)
        : m_surface(surface), m_keepExisting(keepExisting) {}

    // Curves for the edge uses, then for the vertex uses between them.
    long Make(std::vector<LoopCurves>& loops) {
        for (LoopCurves& loop : loops)
            for (UseCurve& entry : loop)
                if (entry.use->GetEdge() != nullptr)
                    if (const long status = ForEdge(entry); status != IW_SUCCESS)
                        return status;
        for (LoopCurves& loop : loops)
            for (std::size_t i = 0; i < loop.size(); ++i)
                if (loop[i].use->GetEdge() == nullptr && loop.size() > 1)
                    if (const long status = ForVertex(loop, i); status != IW_SUCCESS)
                        return status;
        return IW_SUCCESS;
    }

    unsigned long made = 0;
    unsigned long kept = 0;
    unsigned long vertexUses = 0;
    double largestDeviation = 0.0;

private:
    bool Keeps(UseCurve& entry) {
        entry.curve = m_keepExisting ? HeldCurve(*entry.use) : nullptr;
        return entry.curve != nullptr;
    }

    long ForEdge(UseCurve& entry) {
        if (Keeps(entry)) {
            ++kept;
            return IW_SUCCESS;
        }
        double deviation = 0.0;
        if (const long status = entry.use->CreateUVTrimCurve(&m_surface, deviation, entry.curve);
            status != IW_SUCCESS)
            return status;
        entry.made = true;
        ++made;
        largestDeviation = std::max(largestDeviation, deviation);
        return IW_SUCCESS;
    }

    // The straight piece from where the previous use ends to where the next one starts, held,
    // like every use's curve, against the loop when the use runs opposite.
    long ForVertex(LoopCurves& loop, std::size_t i) {
        UseCurve& entry = loop[i];
        if (Keeps(entry))
            return IW_SUCCESS;
        const UseCurve& previous = loop[(i + loop.size() - 1) % loop.size()];
        const UseCurve& next = loop[(i + 1) % loop.size()];
        if (previous.curve == nullptr || next.curve == nullptr)
            return IW_ERR_GENERAL;
        IwVector3d from;
        IwVector3d to;
        if (const long status = UseEnd(previous, false, from); status != IW_SUCCESS)
            return status;
        if (const long status = UseEnd(next, true, to); status != IW_SUCCESS)
            return status;
        if (entry.use->GetOrientation() == IW_OT_OPPOSITE)
            std::swap(from, to);
        IwBSplineCurve* segment = nullptr;
        if (const long status =
                IwBSplineCurve::CreateLineSegment(entry.use->GetContext(), 2, from, to, segment);
            status != IW_SUCCESS)
            return status;
        entry.curve = segment;
        entry.made = true;
        ++vertexUses;
        return IW_SUCCESS;
    }

    const IwSurface& m_surface;
    bool m_keepExisting;
};

// The ends of a loop's uses for measuring its gaps: the use last asked keeps its ends, since the
// end of one use and the start of the next are asked in turn.
class LoopEnds {
public:
    explicit LoopEnds(const LoopCurves& loop) : m_loop(loop) {}

    // Where use i of the loop starts (atStart) or ends.
    long End(std::size_t i, bool atStart, IwVector3d& uv) {
        if (!m_use || i != m_index) {
            m_use.emplace(m_loop[i]);
            m_index = i;
        }
        return m_use->End(atStart, uv);
    }

private:
    const LoopCurves& m_loop;
    std::optional<UseEnds> m_use;
    std::size_t m_index = 0;
};

// The largest gaps of the loops: in parameter space between consecutive uses, in model space
// between each use's start vertex and its curve's image there.
long MeasureGaps(const IwSurface& surface, const std::vector<LoopCurves>& loops, double& uvGap,
                 double& vertexDistance) {
    for (const LoopCurves& loop : loops) {
        LoopEnds ends(loop);
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const std::size_t following = (i + 1) % loop.size();
            const UseCurve& entry = loop[i];
            const UseCurve& next = loop[following];
            if (entry.curve == nullptr || next.curve == nullptr)
                continue;
            IwVector3d end;
            IwVector3d start;
            IwVector3d onSurface;
            if (const long status = ends.End(i, false, end); status != IW_SUCCESS)
                return status;
            if (const long status = ends.End(following, true, start); status != IW_SUCCESS)
                return status;
            uvGap = std::max(uvGap, end.DistanceBetween(start));
            if (const long status = surface.EvaluatePoint(IwVector2d(start.x, start.y), onSurface);
                status != IW_SUCCESS)
                return status;
            if (const IwVertex* vertex = next.use->GetStartVertex())
                vertexDistance =
                    std::max(vertexDistance, vertex->GetPoint().DistanceBetween(onSurface));
        }
    }
    return IW_SUCCESS;
}

} // namespace

long IwFace::CreateTrimCurves(int keepExisting, IwTA<IwCurve*>* curves, IwTA<IwOrTy>* orientations,
                              unsigned long& made, unsigned long& kept, unsigned long& vertexUses,
                              double& largestDeviation, double& largestGap,
                              double& largestVertexDistance) {
    if (const long injected = nmtlib::InjectedStatus("IwFace::CreateTrimCurves");
        injected != IW_SUCCESS)
        return injected;
    if (m_pSurface == nullptr)
        return IW_ERR_GENERAL;
    // The upward face use's own list: a face use holds nothing but loop uses.
    static const IwTA<IwTopology*> kNone;
    const IwTA<IwTopology*>& loopuses =
        m_pUpward != nullptr ? IwTopologyEditor::Children(*m_pUpward) : kNone;
    std::vector<LoopCurves> loops(loopuses.GetSize());
    for (unsigned long i = 0; i < loopuses.GetSize(); ++i) {
        // The loop use's own list: a loop use holds nothing but edge uses.
        const IwTA<IwTopology*>& uses =
            IwTopologyEditor::Children(*static_cast<const IwLoopuse*>(loopuses[i]));
        loops[i].reserve(uses.GetSize());
        for (unsigned long j = 0; j < uses.GetSize(); ++j)
            loops[i].push_back(UseCurve{static_cast<IwEdgeuse*>(uses[j])});
    }
    // The uses drop their edges onto the one surface: their feet share a seeding grid.
    const nmtlib::SharedFootGrid shared(*m_pSurface, m_pSurface->GetNaturalUVDomain());
    TrimCurveMaker maker(*m_pSurface, keepExisting != 0);
    if (const long status = maker.Make(loops); status != IW_SUCCESS) {
        DeleteMade(loops);
        return status;
    }
    for (LoopCurves& loop : loops)
        for (UseCurve& entry : loop)
            if (entry.made) {
                if (IwEdgeuse* mate = entry.use->GetMate(); mate && mate != entry.use)
                    mate->SetUVTrimCurve(nullptr);
                entry.use->SetUVTrimCurve(entry.curve);
            }
    made = maker.made;
    kept = maker.kept;
    vertexUses = maker.vertexUses;
    largestDeviation = maker.largestDeviation;
    largestGap = 0.0;
    largestVertexDistance = 0.0;
    if (const long status = MeasureGaps(*m_pSurface, loops, largestGap, largestVertexDistance);
        status != IW_SUCCESS)
        return status;
    for (const LoopCurves& loop : loops)
        for (const UseCurve& entry : loop) {
            long status = curves ? curves->Add(entry.curve) : IW_SUCCESS;
            if (status == IW_SUCCESS && orientations)
                status = orientations->Add(entry.use->GetOrientation());
            if (status != IW_SUCCESS)
                return status;
        }
    return IW_SUCCESS;
}
