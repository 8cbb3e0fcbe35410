// IwBrep::ValidatePointers: every link of the topology checked against the links back.

#include "IwBrep.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "topology_editor.h"

#include <cstdint>
#include <vector>

namespace {

// The elements of one of the B-rep's lists, each with a count of the uses met that name it, in
// an open-addressing table at most two thirds full: a lookup reads one or two neighbouring slots
// instead of searching a sorted list far and wide, which matters when every use of a large B-rep
// is checked.
class KnownElements {
public:
    // Takes the list in; false when an element is null, owned by another, or listed twice.
    template <class T> bool Collect(const IwTA<T*>& list, const IwBrep& brep) {
        const std::size_t size = list.GetSize();
        m_bits = 1;
        while ((std::size_t{1} << m_bits) < size + size / 2 + 1)
            ++m_bits;
        m_slots.assign(std::size_t{1} << m_bits, Slot{});
        for (std::size_t i = 0; i < size; ++i) {
            if (list[i] == nullptr || list[i]->GetOwner() != &brep)
                return false;
            Slot& slot = m_slots[SlotOf(list[i])];
            if (slot.element != nullptr)
                return false;
            slot.element = list[i];
        }
        return true;
    }

    bool Known(const void* element) const { return Holds(SlotOf(element), element); }

    // Counts one more use of element; false when element is not one of the list.
    bool Count(const void* element) {
        const std::size_t at = SlotOf(element);
        if (!Holds(at, element))
            return false;
        ++m_slots[at].count;
        return true;
    }

    // The uses counted for element (0 for one not in the list).
    unsigned long Counted(const void* element) const {
        const std::size_t at = SlotOf(element);
        return Holds(at, element) ? m_slots[at].count : 0;
    }

private:
    struct Slot {
        const void* element = nullptr;
        unsigned long count = 0;
    };

    // The slot holding element, or the empty one where it would go.
    std::size_t SlotOf(const void* element) const {
        // The addresses of elements allocated together differ by a fixed stride, which a single
        // multiplication can map onto a few crowded runs of slots; folding the high bits down
        // before each multiplication spreads every bit of the address over the slot index.
        std::uint64_t mixed = reinterpret_cast<std::uintptr_t>(element);
        mixed = (mixed ^ (mixed >> 33)) * 0xFF51AFD7ED558CCDull;
        mixed = (mixed ^ (mixed >> 33)) * 0xC4CEB9FE1A85EC53ull;
        const std::size_t mask = m_slots.size() - 1;
        auto at = static_cast<std::size_t>(mixed >> (64 - m_bits));
        while (m_slots[at].element != nullptr && m_slots[at].element != element)
            at = (at + 1) & mask;
        return at;
    }

    bool Holds(std::size_t at, const void* element) const {
        return element != nullptr && m_slots[at].element == element;
    }

    std::vector<Slot> m_slots;
    unsigned m_bits = 1;
};

class PointerCheck {
public:
    explicit PointerCheck(const IwBrep& brep) : m_brep(brep) {}

    bool Run() {
        return CheckElements() && CheckRegions() && CheckFaceuseCounts() && CheckEdgeCycles();
    }

private:
    bool CheckElements() {
        if (!m_faces.Collect(IwTopologyEditor::Faces(m_brep), m_brep) ||
            !m_edges.Collect(IwTopologyEditor::Edges(m_brep), m_brep) ||
            !m_vertices.Collect(IwTopologyEditor::Vertices(m_brep), m_brep))
            return false;
        const IwTA<IwFace*>& faces = IwTopologyEditor::Faces(m_brep);
        for (unsigned long i = 0; i < faces.GetSize(); ++i)
            if (!CheckFace(*faces[i]))
                return false;
        const IwTA<IwEdge*>& edges = IwTopologyEditor::Edges(m_brep);
        for (unsigned long i = 0; i < edges.GetSize(); ++i)
            if (edges[i]->GetCurve() == nullptr || !m_vertices.Known(edges[i]->GetStartVertex()) ||
                !m_vertices.Known(edges[i]->GetEndVertex()))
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
            const auto* loop = nmtlib::ObjectAs<const IwLoop>(loops[i]);
            if (loop == nullptr || loop->GetOwner() != &face ||
                loop->GetUpwardLoopuse() == nullptr ||
                loop->GetUpwardLoopuse()->GetLoop() != loop ||
                OwnerAs<IwFaceuse>(*loop->GetUpwardLoopuse()) != upward)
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
            const auto* region = nmtlib::ObjectAs<const IwRegion>(regions[r]);
            if (region == nullptr || region->GetOwner() != &m_brep)
                return false;
            const IwTA<IwTopology*>& shells = IwTopologyEditor::Children(*region);
            for (unsigned long s = 0; s < shells.GetSize(); ++s) {
                const auto* shell = nmtlib::ObjectAs<const IwShell>(shells[s]);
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
            return uses.IsEmpty() && m_vertices.Known(shell.GetVertex());
        case IW_WIRE_SHELL:
            for (unsigned long i = 0; i < uses.GetSize(); ++i) {
                const auto* use = nmtlib::ObjectAs<const IwEdgeuse>(uses[i]);
                if (use == nullptr || use->GetOwner() != &shell || use->GetEdge() == nullptr ||
                    !CheckEdgeuse(*use) || use->GetMate()->GetOwner() != &shell)
                    return false;
            }
            return true;
        case IW_FACEUSE_SHELL:
            for (unsigned long i = 0; i < uses.GetSize(); ++i) {
                const auto* use = nmtlib::ObjectAs<const IwFaceuse>(uses[i]);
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
        if (!m_faces.Count(face) || other == nullptr || other->GetOtherFaceuse() != &faceuse ||
            other->GetFace() != face || other->GetOrientation() == faceuse.GetOrientation())
            return false;
        const IwTA<IwTopology*>& loops = IwTopologyEditor::Children(*face);
        const IwTA<IwTopology*>& loopuses = IwTopologyEditor::Children(faceuse);
        if (loops.GetSize() != loopuses.GetSize())
            return false;
        for (unsigned long i = 0; i < loopuses.GetSize(); ++i) {
            const auto* loopuse = nmtlib::ObjectAs<const IwLoopuse>(loopuses[i]);
            if (loopuse == nullptr || loopuse->GetOwner() != &faceuse ||
                loopuse->GetLoop() != loops[i] || !CheckLoopuse(*loopuse))
                return false;
        }
        return true;
    }

    bool CheckLoopuse(const IwLoopuse& loopuse) {
        const IwLoopuse* mate = loopuse.GetMate();
        const IwFaceuse* faceuse = OwnerAs<IwFaceuse>(loopuse);
        const IwShell* shell = OwnerAs<IwShell>(*faceuse);
        if (mate == nullptr || mate->GetMate() != &loopuse ||
            mate->GetLoop() != loopuse.GetLoop() ||
            OwnerAs<IwFaceuse>(*mate) != faceuse->GetOtherFaceuse() ||
            mate->GetOrientation() != loopuse.GetOrientation())
            return false;
        const IwTA<IwTopology*>& uses = IwTopologyEditor::Children(loopuse);
        const IwTA<IwTopology*>& mateUses = IwTopologyEditor::Children(*mate);
        const unsigned long count = uses.GetSize();
        if (count == 0 || mateUses.GetSize() != count)
            return false;
        const auto* next = nmtlib::ObjectAs<const IwEdgeuse>(uses[0]);
        for (unsigned long i = 0; i < count; ++i) {
            // Each use is the one after its predecessor: found once, read in both steps.
            const IwEdgeuse* use = next;
            next = nmtlib::ObjectAs<const IwEdgeuse>(uses[(i + 1) % count]);
            // The mate loop use runs the mates in the other order.
            if (use == nullptr || next == nullptr || use->GetOwner() != &loopuse ||
                use->GetMate() != mateUses[count - 1 - i] || !CheckEdgeuse(*use) ||
                use->GetEndVertex() != next->GetStartVertex())
                return false;
            // Uses round an edge that face one region belong to one shell.
            if (use->GetEdge() != nullptr && ShellOf(*use->GetRadial()) != shell)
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
            return m_vertices.Known(use.GetStartVertex()) && radial == mate;
        return m_edges.Count(use.GetEdge()) && mate->GetOrientation() != use.GetOrientation() &&
               (radial == mate || radial->GetOrientation() != use.GetOrientation());
    }

    // The owner of element when it is a T (what the elements' own Get calls answer), or null;
    // found here in line as it is asked for every use.
    template <class T> static const T* OwnerAs(const IwTopology& element) {
        return nmtlib::ObjectAs<const T>(element.GetOwner());
    }

    static const IwShell* ShellOf(const IwEdgeuse& use) {
        const IwLoopuse* loopuse = OwnerAs<IwLoopuse>(use);
        const IwFaceuse* faceuse = loopuse == nullptr ? nullptr : OwnerAs<IwFaceuse>(*loopuse);
        return faceuse == nullptr ? nullptr : OwnerAs<IwShell>(*faceuse);
    }

    bool CheckFaceuseCounts() const {
        const IwTA<IwFace*>& faces = IwTopologyEditor::Faces(m_brep);
        for (unsigned long i = 0; i < faces.GetSize(); ++i)
            if (m_faces.Counted(faces[i]) != 2)
                return false;
        return true;
    }

    // Mate and radial steps alternate round an edge and meet every use of it.
    bool CheckEdgeCycles() const {
        const IwTA<IwEdge*>& edges = IwTopologyEditor::Edges(m_brep);
        for (unsigned long i = 0; i < edges.GetSize(); ++i) {
            const IwEdge* edge = edges[i];
            const IwEdgeuse* first = IwTopologyEditor::FirstEdgeuse(*edge);
            const unsigned long counted = m_edges.Counted(edge);
            if (first == nullptr || first->GetEdge() != edge || counted == 0)
                return false;
            unsigned long steps = 0;
            const IwEdgeuse* use = first;
            do {
                use = steps % 2 == 0 ? use->GetMate() : use->GetRadial();
                ++steps;
            } while (use != first && steps <= counted);
            if (use != first || steps != counted)
                return false;
        }
        return true;
    }

    const IwBrep& m_brep;
    KnownElements m_faces;
    KnownElements m_edges;
    KnownElements m_vertices;
};

} // namespace

long IwBrep::ValidatePointers() const {
    if (long status = nmtlib::InjectedStatus("IwBrep::ValidatePointers"); status != IW_SUCCESS)
        return status;
    return PointerCheck(*this).Run() ? IW_SUCCESS : IW_ERR_GENERAL;
}
