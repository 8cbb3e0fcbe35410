#include "face_edge_insertion.h"

#include "IwCurve.h"
#include "IwSolution.h"
#include "IwSurface.h"
#include "face_uv_trace.h"
#include "surface_foot.h"
#include "topology_editor.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace nmtlib {
namespace {

using UseList = std::vector<IwEdgeuse*>;

UseList UsesOf(const IwLoopuse& loopuse) {
    IwTA<IwEdgeuse*> uses;
    loopuse.GetEdgeuses(uses);
    UseList list;
    for (unsigned long i = 0; i < uses.GetSize(); ++i)
        list.push_back(uses[i]);
    return list;
}

// A pass of a loop use through a vertex: the use at index starts there.
struct Pass {
    IwFace* face = nullptr;
    IwLoopuse* loopuse = nullptr;
    std::size_t index = 0;
};

long UVAt(const IwSurface& surface, const IwVector3d& point, IwVector2d& uv) {
    bool found = false;
    IwSurfaceSolution foot;
    if (const long status =
            NearestFoot(surface, surface.GetNaturalUVDomain(), point, 1e-9, found, foot);
        status != IW_SUCCESS)
        return status;
    if (!found)
        return IW_ERR_GENERAL;
    uv = foot.uv;
    return IW_SUCCESS;
}

// The angle in the parameter plane of the model direction at the vertex (NaN at a pole).
double PlaneAngle(const IwSurface& surface, const IwVector2d& uv, const IwVector3d& direction) {
    IwVector3d point;
    IwVector3d du;
    IwVector3d dv;
    if (surface.Evaluate1stDerivatives(uv, point, du, dv) != IW_SUCCESS)
        return std::nan("");
    const double a = du.Dot(du);
    const double b = du.Dot(dv);
    const double c = dv.Dot(dv);
    const double determinant = a * c - b * b;
    if (!(determinant > 1e-24 * (a * c)))
        return std::nan("");
    const double x = (c * du.Dot(direction) - b * dv.Dot(direction)) / determinant;
    const double y = (a * dv.Dot(direction) - b * du.Dot(direction)) / determinant;
    return std::atan2(y, x);
}

// The direction in which use runs at its start (leaving) or its end (arriving).
IwVector3d UseDirection(const IwEdgeuse& use, bool atStart) {
    const IwEdge& edge = *use.GetEdge();
    const bool along = use.GetOrientation() != IW_OT_OPPOSITE;
    const IwExtent1d interval = edge.GetInterval();
    const double t = atStart == along ? interval.GetMin() : interval.GetMax();
    IwVector3d out[2];
    edge.GetCurve()->Evaluate(t, 1, atStart != along, out);
    return along ? out[1] : out[1] * -1.0;
}

// Points sampled along each use's edge when a loop's windings are counted: steps between
// neighbouring samples stay far below half a period.
constexpr int kWindingSamples = 16;

// The number of times the uses, run as a loop, wind round each closed direction of surface
// (period[k] > 0) in the parameter plane: the feet of points along their edges, each step taken
// the short way round the period, summed. A loop that closes in the plane winds 0 times, one
// that runs once round a period, +1 or -1.
long Windings(const IwSurface& surface, const double period[2], const UseList& uses,
              int windings[2]) {
    std::vector<IwVector2d> feet;
    for (const IwEdgeuse* use : uses) {
        const IwEdge* edge = use->GetEdge();
        if (edge == nullptr || edge->GetCurve() == nullptr)
            return IW_ERR_GENERAL;
        const bool along = use->GetOrientation() != IW_OT_OPPOSITE;
        const IwExtent1d interval = edge->GetInterval();
        for (int i = 0; i < kWindingSamples; ++i) {
            const double share = static_cast<double>(i) / kWindingSamples;
            IwVector3d point;
            if (const long status = edge->GetCurve()->EvaluatePoint(
                    interval.Evaluate(along ? share : 1.0 - share), point);
                status != IW_SUCCESS)
                return status;
            IwVector2d uv;
            if (const long status = UVAt(surface, point, uv); status != IW_SUCCESS)
                return status;
            feet.push_back(uv);
        }
    }
    for (int k = 0; k < 2; ++k) {
        windings[k] = 0;
        if (period[k] <= 0.0)
            continue;
        double total = 0.0;
        for (std::size_t i = 0; i < feet.size(); ++i) {
            const IwVector2d& from = feet[i];
            const IwVector2d& to = feet[(i + 1) % feet.size()];
            const double step = k == 0 ? to.x - from.x : to.y - from.y;
            total += step - period[k] * std::round(step / period[k]);
        }
        windings[k] = static_cast<int>(std::lround(total / period[k]));
    }
    return IW_SUCCESS;
}

class Inserter {
public:
    Inserter(IwBrep& brep, IwEdge& edge, double tolerance, IwTA<IwFace*>& faces,
             IwTA<IwFace*>& newFaces)
        : m_brep(brep), m_edge(edge), m_tolerance(tolerance), m_faces(faces), m_newFaces(newFaces) {
    }

    long Run() {
        const IwSurface& surface = *m_faces[0]->GetSurface();
        Pass start;
        Pass end;
        const bool hasStart = FindPass(surface, *m_edge.GetStartVertex(), true, start);
        const bool hasEnd = FindPass(surface, *m_edge.GetEndVertex(), false, end);
        if (!hasStart && !hasEnd)
            return IW_ERR_GENERAL;
        if (hasStart && hasEnd && start.face != end.face)
            return IW_ERR_GENERAL;
        if (const long status = MakeUses(); status != IW_SUCCESS)
            return status;
        if (!hasStart || !hasEnd) {
            // A slit: out along the edge and back, or back along it and out again.
            const Pass& at = hasStart ? start : end;
            UseList uses = UsesOf(*at.loopuse);
            const UseList slit = hasStart ? UseList{m_up[0], m_up[1]} : UseList{m_up[1], m_up[0]};
            uses.insert(uses.begin() + static_cast<long>(at.index), slit.begin(), slit.end());
            return Relink({{at.loopuse, uses}}, {});
        }
        if (start.loopuse != end.loopuse)
            return Join(start, end);
        if (start.index == end.index)
            return IW_ERR_GENERAL;
        return Split(start, end);
    }

private:
    // The pass through vertex whose corner the edge leaves into (at its start, or arrives from
    // at its end).
    bool FindPass(const IwSurface& surface, const IwVertex& vertex, bool atStart, Pass& chosen) {
        std::vector<Pass> passes;
        for (unsigned long f = 0; f < m_faces.GetSize(); ++f) {
            IwTA<IwLoopuse*> loopuses;
            m_faces[f]->GetUpwardLoopuses(loopuses);
            for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
                const UseList uses = UsesOf(*loopuses[l]);
                for (std::size_t i = 0; i < uses.size(); ++i)
                    if (uses[i]->GetStartVertex() == &vertex)
                        passes.push_back({m_faces[f], loopuses[l], i});
            }
        }
        if (passes.empty())
            return false;
        chosen = passes[0];
        IwVector2d uv;
        if (passes.size() == 1 || UVAt(surface, vertex.GetPoint(), uv) != IW_SUCCESS)
            return true;
        IwVector3d out[2];
        const IwExtent1d interval = m_edge.GetInterval();
        m_edge.GetCurve()->Evaluate(atStart ? interval.GetMin() : interval.GetMax(), 1, !atStart,
                                    out);
        const double edgeAngle = PlaneAngle(surface, uv, atStart ? out[1] : out[1] * -1.0);
        for (const Pass& pass : passes)
            if (InCorner(surface, uv, pass, edgeAngle)) {
                chosen = pass;
                break;
            }
        return true;
    }

    // Whether the direction at edgeAngle leaves the pass's corner into the face: the face lies
    // counterclockwise from the leaving use's direction round to the arriving use's reverse.
    static bool InCorner(const IwSurface& surface, const IwVector2d& uv, const Pass& pass,
                         double edgeAngle) {
        const UseList uses = UsesOf(*pass.loopuse);
        const IwEdgeuse* leaving = uses[pass.index];
        const IwEdgeuse* arriving = nullptr;
        for (std::size_t k = 1; k <= uses.size() && arriving == nullptr; ++k) {
            const IwEdgeuse* use = uses[(pass.index + uses.size() - k) % uses.size()];
            if (use->GetEdge() != nullptr)
                arriving = use;
        }
        if (leaving->GetEdge() == nullptr || arriving == nullptr ||
            leaving->GetEdge()->GetCurve() == nullptr || arriving->GetEdge()->GetCurve() == nullptr)
            return false;
        const double out = PlaneAngle(surface, uv, UseDirection(*leaving, true));
        const double back = PlaneAngle(surface, uv, UseDirection(*arriving, false) * -1.0);
        const auto sweep = [](double from, double to) {
            const double turn = 2 * std::numbers::pi;
            return std::fmod(std::fmod(to - from, turn) + turn, turn);
        };
        return sweep(out, edgeAngle) < sweep(out, back);
    }

    // The edge's uses: up[0] along it and up[1] against it in the upward loop uses, each mated
    // with a use running the other way below; the two upward ones face each other round it.
    long MakeUses() {
        for (int k = 0; k < 4; ++k) {
            IwEdgeuse*& use = k < 2 ? m_up[k] : m_down[k - 2];
            use = new (m_brep) IwEdgeuse();
            if (use == nullptr)
                return IW_ERR_OUT_OF_MEMORY;
            const bool along = (k == 0 || k == 3);
            IwTopologyEditor::SetEdgeOf(*use, &m_edge, along ? IW_OT_SAME : IW_OT_OPPOSITE);
        }
        for (int k = 0; k < 2; ++k)
            IwTopologyEditor::PairEdgeuses(*m_up[k], *m_down[k]);
        IwTopologyEditor::SetRadial(*m_up[0], *m_up[1]);
        IwTopologyEditor::SetRadial(*m_down[0], *m_down[1]);
        IwTopologyEditor::SetFirstEdgeuse(m_edge, m_up[0]);
        return IW_SUCCESS;
    }

    // Gives each upward loop use its new uses and its mate their mates, in reverse; the loop
    // uses in emptied lose all theirs.
    struct Change {
        IwLoopuse* loopuse;
        UseList uses;
    };
    long Relink(const std::vector<Change>& changes, const std::vector<IwLoopuse*>& emptied) {
        for (const Change& change : changes) {
            for (IwLoopuse* side : {change.loopuse, change.loopuse->GetMate()})
                if (const long status = IwTopologyEditor::ReserveChildren(
                        *side, change.uses.size() + side->GetNumChildren());
                    status != IW_SUCCESS)
                    return status;
        }
        for (IwLoopuse* loopuse : emptied) {
            IwTopologyEditor::ReleaseChildren(*loopuse);
            IwTopologyEditor::ReleaseChildren(*loopuse->GetMate());
        }
        for (const Change& change : changes) {
            IwTopologyEditor::ReleaseChildren(*change.loopuse);
            IwTopologyEditor::ReleaseChildren(*change.loopuse->GetMate());
        }
        for (const Change& change : changes) {
            for (IwEdgeuse* use : change.uses)
                IwTopologyEditor::AppendChild(*change.loopuse, use);
            for (auto use = change.uses.rbegin(); use != change.uses.rend(); ++use)
                IwTopologyEditor::AppendChild(*change.loopuse->GetMate(), (*use)->GetMate());
        }
        for (int k = 0; k < 2; ++k)
            m_up[k] = m_down[k] = nullptr;
        return IW_SUCCESS;
    }

    // The uses of the loop use from index on, round to just before index.
    static UseList From(const IwLoopuse& loopuse, std::size_t index, std::size_t count) {
        const UseList uses = UsesOf(loopuse);
        UseList run;
        for (std::size_t k = 0; k < count; ++k)
            run.push_back(uses[(index + k) % uses.size()]);
        return run;
    }

    long Join(const Pass& start, const Pass& end) {
        const std::size_t startCount = start.loopuse->GetNumChildren();
        const std::size_t endCount = end.loopuse->GetNumChildren();
        UseList uses = From(*start.loopuse, start.index, startCount);
        UseList joined{m_up[0]};
        const UseList other = From(*end.loopuse, end.index, endCount);
        joined.insert(joined.end(), other.begin(), other.end());
        joined.push_back(m_up[1]);
        joined.insert(joined.end(), uses.begin(), uses.end());
        IwLoop* gone = end.loopuse->GetLoop();
        if (const long status = Relink({{start.loopuse, joined}}, {end.loopuse});
            status != IW_SUCCESS)
            return status;
        IwTopologyEditor::DetachLoop(*end.face, *gone);
        delete gone;
        return IW_SUCCESS;
    }

    long Split(const Pass& start, const Pass& end) {
        IwFace& face = *start.face;
        const std::size_t count = start.loopuse->GetNumChildren();
        const std::size_t firstCount = (end.index + count - start.index) % count;
        UseList kept = From(*start.loopuse, start.index, firstCount);
        kept.push_back(m_up[1]);
        UseList given = From(*start.loopuse, end.index, count - firstCount);
        given.push_back(m_up[0]);
        bool separates = true;
        if (const long status = SeparatesFace(face, *start.loopuse, kept, separates);
            status != IW_SUCCESS)
            return status;
        if (!separates)
            return SplitLoop(face, *start.loopuse, kept, given);
        IwFace* split = nullptr;
        IwLoopuse* upward = nullptr;
        if (const long status = MakeFace(face, *start.loopuse, split, upward); status != IW_SUCCESS)
            return status;
        if (const long status = Relink({{start.loopuse, kept}, {upward, given}}, {});
            status != IW_SUCCESS)
            return status;
        if (const long status = MoveLoopsInside(face, *start.loopuse->GetLoop(), *split);
            status != IW_SUCCESS)
            return status;
        long status = m_faces.Add(split);
        if (status == IW_SUCCESS)
            status = m_newFaces.Add(split);
        return status;
    }

    // Whether cutting loopuse of face into kept and the rest parts the face in two. It does not
    // when kept winds round a period of a closed surface while no other loop of the face winds:
    // the two loops then run round the period on either side of the face, like the two rims of
    // a torus cut open along one circle, and both bound it.
    long SeparatesFace(const IwFace& face, const IwLoopuse& loopuse, const UseList& kept,
                       bool& separates) const {
        separates = true;
        const IwSurface& surface = *face.GetSurface();
        double period[2] = {0.0, 0.0};
        ClosedPeriods(surface, surface.GetNaturalUVDomain(), period);
        if (period[0] <= 0.0 && period[1] <= 0.0)
            return IW_SUCCESS;
        int windings[2] = {0, 0};
        if (const long status = Windings(surface, period, kept, windings); status != IW_SUCCESS)
            return status;
        if (windings[0] == 0 && windings[1] == 0)
            return IW_SUCCESS;
        IwTA<IwLoopuse*> loopuses;
        if (const long status = face.GetUpwardLoopuses(loopuses); status != IW_SUCCESS)
            return status;
        for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
            if (loopuses[l] == &loopuse)
                continue;
            int others[2] = {0, 0};
            if (const long status = Windings(surface, period, UsesOf(*loopuses[l]), others);
                status != IW_SUCCESS)
                return status;
            if (others[0] != 0 || others[1] != 0)
                return IW_SUCCESS;
        }
        separates = false;
        return IW_SUCCESS;
    }

    // Adds an empty loop to face with a use on each of its faceuses sides, both oriented as
    // orientation, and pairs the two uses.
    static long AddPairedLoop(IwFace& face, IwFaceuse* const (&sides)[2], IwOrTy orientation,
                              IwLoopuse* (&loopuses)[2]) {
        IwLoop* loop = nullptr;
        long status = IwTopologyEditor::AddLoop(face, loop);
        for (int k = 0; k < 2 && status == IW_SUCCESS; ++k)
            status = IwTopologyEditor::AddLoopuse(*sides[k], *loop, orientation, loopuses[k]);
        if (status == IW_SUCCESS)
            IwTopologyEditor::PairLoopuses(*loopuses[0], *loopuses[1]);
        return status;
    }

    // Cuts loopuse into kept and given, both loops of face; given goes to a new loop.
    long SplitLoop(IwFace& face, IwLoopuse& loopuse, const UseList& kept, const UseList& given) {
        IwFaceuse* const sides[2] = {face.GetUpwardFaceuse(),
                                     face.GetUpwardFaceuse()->GetOtherFaceuse()};
        IwLoopuse* loopuses[2] = {nullptr, nullptr};
        if (const long status = AddPairedLoop(face, sides, loopuse.GetOrientation(), loopuses);
            status != IW_SUCCESS)
            return status;
        return Relink({{&loopuse, kept}, {loopuses[0], given}}, {});
    }

    // A face beside face on a copy of its surface, in the same shells, with one empty loop
    // playing the role of like.
    long MakeFace(IwFace& face, const IwLoopuse& like, IwFace*& made, IwLoopuse*& upward) {
        IwSurface* surface = nullptr;
        if (const long status = face.GetSurface()->Copy(m_brep.GetContext(), surface);
            status != IW_SUCCESS)
            return status;
        IwFaceuse* faceuses[2] = {nullptr, nullptr};
        IwLoopuse* loopuses[2] = {nullptr, nullptr};
        long status = IwTopologyEditor::AddFace(m_brep, made);
        if (status != IW_SUCCESS) {
            delete surface;
            return status;
        }
        IwTopologyEditor::SetSurface(*made, surface, face.GetUVDomain());
        made->SetTolerance(face.GetTolerance());
        const IwFaceuse* sides[2] = {face.GetUpwardFaceuse(),
                                     face.GetUpwardFaceuse()->GetOtherFaceuse()};
        for (int k = 0; k < 2 && status == IW_SUCCESS; ++k)
            status = IwTopologyEditor::AddFaceuse(*sides[k]->GetShell(), *made,
                                                  sides[k]->GetOrientation(), faceuses[k]);
        if (status == IW_SUCCESS)
            status = AddPairedLoop(*made, faceuses, like.GetOrientation(), loopuses);
        if (status != IW_SUCCESS)
            return status;
        IwTopologyEditor::PairFaceuses(*faceuses[0], *faceuses[1]);
        upward = loopuses[0];
        return IW_SUCCESS;
    }

    // Moves the loops of face other than cut that lie in split over to it.
    long MoveLoopsInside(IwFace& face, const IwLoop& cut, IwFace& split) {
        FaceUVTrace trace;
        IwTA<IwLoop*> loops;
        if (const long status = face.GetLoops(loops); status != IW_SUCCESS)
            return status;
        for (unsigned long l = 0; l < loops.GetSize(); ++l) {
            if (loops[l] == &cut || loops[l]->GetUpwardLoopuse() == nullptr)
                continue;
            const UseList uses = UsesOf(*loops[l]->GetUpwardLoopuse());
            if (uses.empty() || uses[0]->GetStartVertex() == nullptr)
                continue;
            IwVector2d uv;
            if (const long status =
                    UVAt(*face.GetSurface(), uses[0]->GetStartVertex()->GetPoint(), uv);
                status != IW_SUCCESS)
                return status;
            bool inside = false;
            if (const long status = trace.Contains(split, m_tolerance, uv, inside);
                status != IW_SUCCESS)
                return status;
            if (!inside)
                continue;
            IwTopologyEditor::DetachLoop(face, *loops[l]);
            if (const long status = IwTopologyEditor::AttachLoop(split, *loops[l]);
                status != IW_SUCCESS) {
                IwTopologyEditor::AttachLoop(face, *loops[l]);
                return status;
            }
        }
        return IW_SUCCESS;
    }

public:
    ~Inserter() {
        for (int k = 0; k < 2; ++k) {
            delete m_up[k];
            delete m_down[k];
        }
    }

private:
    IwBrep& m_brep;
    IwEdge& m_edge;
    double m_tolerance;
    IwTA<IwFace*>& m_faces;
    IwTA<IwFace*>& m_newFaces;
    IwEdgeuse* m_up[2] = {nullptr, nullptr};
    IwEdgeuse* m_down[2] = {nullptr, nullptr};
};

} // namespace

long InsertEdgeInFaces(IwBrep& brep, IwEdge& edge, double tolerance, IwTA<IwFace*>& faces,
                       IwTA<IwFace*>& newFaces) {
    if (faces.GetSize() == 0 || edge.GetCurve() == nullptr)
        return IW_ERR_GENERAL;
    return Inserter(brep, edge, tolerance, faces, newFaces).Run();
}

} // namespace nmtlib
