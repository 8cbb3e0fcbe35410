// IwBrep::ValidatePointers: every link of the topology checked against the links back.

#include "IwBrep.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "topology_editor.h"

#include <unordered_map>
#include <unordered_set>

namespace {

class PointerCheck {
public:
    explicit PointerCheck(const IwBrep& brep) : m_brep(brep) {}

    bool Run() {
        return CheckElements() && CheckRegions() && CheckFaceuseCounts() && CheckEdgeCycles();
    }

private:
    template <class T> bool Collect(const IwTA<T*>& list, std::unordered_set<const void*>& set) {
        for (unsigned long i = 0; i < list.GetSize(); ++i)
            if (list[i] == nullptr || list[i]->GetOwner() != &m_brep || !set.insert(list[i]).second)
                return false;
        return true;
    }

    bool CheckElements() {
        if (!Collect(IwTopologyEditor::Faces(m_brep), m_faces) ||
            !Collect(IwTopologyEditor::Edges(m_brep), m_edges) ||
            !Collect(IwTopologyEditor::Vertices(m_brep), m_vertices))
            return false;
        const IwTA<IwFace*>& faces = IwTopologyEditor::Faces(m_brep);
        for (unsigned long i = 0; i < faces.GetSize(); ++i)
            if (!CheckFace(*faces[i]))
                return false;
        const IwTA<IwEdge*>& edges = IwTopologyEditor::Edges(m_brep);
        for (unsigned long i = 0; i < edges.GetSize(); ++i)
            if (edges[i]->GetCurve() == nullptr || !Known(m_vertices, edges[i]->GetStartVertex()) ||
                !Known(m_vertices, edges[i]->GetEndVertex()))
                return false;
        return true;
    }

    bool CheckFace(const IwFace& face) const {
        const IwFaceuse* upward = face.GetUpwardFaceuse();
        if (face.GetSurface() == nullptr || face.GetSurface()->GetOwner() != &face ||
            upward == nullptr || upward->GetFace() != &face ||
            upward->GetOrientation() != IW_OT_SAME)
            return false;
        const IwTA<IwTopology*>& loops = IwTopologyEditor::Children(face);
        for (unsigned long i = 0; i < loops.GetSize(); ++i) {
            const auto* loop = dynamic_cast<const IwLoop*>(loops[i]);
            if (loop == nullptr || loop->GetOwner() != &face ||
                loop->GetUpwardLoopuse() == nullptr ||
                loop->GetUpwardLoopuse()->GetLoop() != loop ||
                loop->GetUpwardLoopuse()->GetFaceuse() != upward)
                return false;
        }
        return true;
    }

    bool CheckRegions() {
        const IwTA<IwTopology*>& regions = IwTopologyEditor::Children(m_brep);
        if (regions.IsEmpty())
            return IwTopologyEditor::Faces(m_brep).IsEmpty() &&
                   IwTopologyEditor::Edges(m_brep).IsEmpty();
        for (unsigned long r = 0; r < regions.GetSize(); ++r) {
            const auto* region = dynamic_cast<const IwRegion*>(regions[r]);
            if (region == nullptr || region->GetOwner() != &m_brep)
                return false;
            const IwTA<IwTopology*>& shells = IwTopologyEditor::Children(*region);
            for (unsigned long s = 0; s < shells.GetSize(); ++s) {
                const auto* shell = dynamic_cast<const IwShell*>(shells[s]);
                if (shell == nullptr || shell->GetOwner() != region || !CheckShell(*shell))
                    return false;
            }
        }
        return true;
    }

    bool CheckShell(const IwShell& shell) {
        const IwTA<IwTopology*>& uses = IwTopologyEditor::Children(shell);
        switch (shell.GetShellType()) {
        case IW_VERTEX_SHELL:
            return uses.IsEmpty() && Known(m_vertices, shell.GetVertex());
        case IW_WIRE_SHELL:
            for (unsigned long i = 0; i < uses.GetSize(); ++i) {
                const auto* use = dynamic_cast<const IwEdgeuse*>(uses[i]);
                if (use == nullptr || use->GetOwner() != &shell || use->GetEdge() == nullptr ||
                    !CheckEdgeuse(*use) || use->GetMate()->GetOwner() != &shell)
                    return false;
            }
            return true;
        case IW_FACEUSE_SHELL:
            for (unsigned long i = 0; i < uses.GetSize(); ++i) {
                const auto* use = dynamic_cast<const IwFaceuse*>(uses[i]);
                if (use == nullptr || use->GetOwner() != &shell || !CheckFaceuse(*use))
                    return false;
            }
            return true;
        }
        return false;
    }

    bool CheckFaceuse(const IwFaceuse& faceuse) {
        const IwFace* face = faceuse.GetFace();
        const IwFaceuse* other = faceuse.GetOtherFaceuse();
        if (!Known(m_faces, face) || other == nullptr || other->GetOtherFaceuse() != &faceuse ||
            other->GetFace() != face || other->GetOrientation() == faceuse.GetOrientation())
            return false;
        ++m_faceuseCount[face];
        const IwTA<IwTopology*>& loops = IwTopologyEditor::Children(*face);
        const IwTA<IwTopology*>& loopuses = IwTopologyEditor::Children(faceuse);
        if (loops.GetSize() != loopuses.GetSize())
            return false;
        for (unsigned long i = 0; i < loopuses.GetSize(); ++i) {
            const auto* loopuse = dynamic_cast<const IwLoopuse*>(loopuses[i]);
            if (loopuse == nullptr || loopuse->GetOwner() != &faceuse ||
                loopuse->GetLoop() != loops[i] || !CheckLoopuse(*loopuse))
                return false;
        }
        return true;
    }

    bool CheckLoopuse(const IwLoopuse& loopuse) {
        const IwLoopuse* mate = loopuse.GetMate();
        if (mate == nullptr || mate->GetMate() != &loopuse ||
            mate->GetLoop() != loopuse.GetLoop() ||
            mate->GetFaceuse() != loopuse.GetFaceuse()->GetOtherFaceuse() ||
            mate->GetOrientation() != loopuse.GetOrientation())
            return false;
        const IwTA<IwTopology*>& uses = IwTopologyEditor::Children(loopuse);
        const IwTA<IwTopology*>& mateUses = IwTopologyEditor::Children(*mate);
        const unsigned long count = uses.GetSize();
        if (count == 0 || mateUses.GetSize() != count)
            return false;
        for (unsigned long i = 0; i < count; ++i) {
            const auto* use = dynamic_cast<const IwEdgeuse*>(uses[i]);
            const auto* next = dynamic_cast<const IwEdgeuse*>(uses[(i + 1) % count]);
            // The mate loop use runs the mates in the other order.
            if (use == nullptr || next == nullptr || use->GetOwner() != &loopuse ||
                use->GetMate() != mateUses[count - 1 - i] || !CheckEdgeuse(*use) ||
                use->GetEndVertex() != next->GetStartVertex())
                return false;
            // Uses round an edge that face one region belong to one shell.
            if (use->GetEdge() != nullptr &&
                ShellOf(*use->GetRadial()) != loopuse.GetFaceuse()->GetShell())
                return false;
        }
        return true;
    }

    bool CheckEdgeuse(const IwEdgeuse& use) {
        const IwEdgeuse* mate = use.GetMate();
        const IwEdgeuse* radial = use.GetRadial();
        if (mate == nullptr || mate->GetMate() != &use || radial == nullptr ||
            radial->GetRadial() != &use || mate->GetEdge() != use.GetEdge() ||
            radial->GetEdge() != use.GetEdge())
            return false;
        if (use.GetEdge() == nullptr)
            return Known(m_vertices, use.GetStartVertex()) && radial == mate;
        ++m_edgeuseCount[use.GetEdge()];
        return Known(m_edges, use.GetEdge()) && mate->GetOrientation() != use.GetOrientation() &&
               (radial == mate || radial->GetOrientation() != use.GetOrientation());
    }

    static const IwShell* ShellOf(const IwEdgeuse& use) {
        const IwLoopuse* loopuse = use.GetLoopuse();
        const IwFaceuse* faceuse = loopuse == nullptr ? nullptr : loopuse->GetFaceuse();
        return faceuse == nullptr ? nullptr : faceuse->GetShell();
    }

    bool CheckFaceuseCounts() const {
        const IwTA<IwFace*>& faces = IwTopologyEditor::Faces(m_brep);
        for (unsigned long i = 0; i < faces.GetSize(); ++i) {
            const auto found = m_faceuseCount.find(faces[i]);
            if (found == m_faceuseCount.end() || found->second != 2)
                return false;
        }
        return true;
    }

    // Mate and radial steps alternate round an edge and meet every use of it.
    bool CheckEdgeCycles() const {
        const IwTA<IwEdge*>& edges = IwTopologyEditor::Edges(m_brep);
        for (unsigned long i = 0; i < edges.GetSize(); ++i) {
            const IwEdge* edge = edges[i];
            const IwEdgeuse* first = IwTopologyEditor::FirstEdgeuse(*edge);
            const auto counted = m_edgeuseCount.find(edge);
            if (first == nullptr || first->GetEdge() != edge || counted == m_edgeuseCount.end())
                return false;
            unsigned long steps = 0;
            const IwEdgeuse* use = first;
            do {
                use = steps % 2 == 0 ? use->GetMate() : use->GetRadial();
                ++steps;
            } while (use != first && steps <= counted->second);
            if (use != first || steps != counted->second)
                return false;
        }
        return true;
    }

    template <class T> static bool Known(const std::unordered_set<const void*>& set, const T* x) {
        return x != nullptr && set.count(x) != 0;
    }

    const IwBrep& m_brep;
    std::unordered_set<const void*> m_faces;
    std::unordered_set<const void*> m_edges;
    std::unordered_set<const void*> m_vertices;
    std::unordered_map<const IwFace*, unsigned long> m_faceuseCount;
    std::unordered_map<const IwEdge*, unsigned long> m_edgeuseCount;
};

} // namespace

long IwBrep::ValidatePointers() const {
    if (long status = nmtlib::InjectedStatus("IwBrep::ValidatePointers"); status != IW_SUCCESS)
        return status;
    return PointerCheck(*this).Run() ? IW_SUCCESS : IW_ERR_GENERAL;
}
