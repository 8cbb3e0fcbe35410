// IwMerge::NonManifoldBoolean: two B-reps made one along related edges and vertices.

#include "IwFaultInjection.h"
#include "IwMerge.h"
#include "topology_editor.h"

#include "lowest_roots.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using Uses = std::vector<IwEdgeuse*>;

// The uses of the face's upward loop uses, loop by loop.
long UpwardUses(const IwFace& face, Uses& uses) {
    // Appends to uses without clearing it; on failure the uses of the loops already read stay in
    // it.
    IwTA<IwLoopuse*> loopuses;
    if (long status = face.GetUpwardLoopuses(loopuses); status != IW_SUCCESS)
        return status;
    for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
        IwTA<IwEdgeuse*> edgeuses;
        if (long status = loopuses[l]->GetEdgeuses(edgeuses); status != IW_SUCCESS)
            return status;
        uses.insert(uses.end(), edgeuses.GetData(), edgeuses.GetData() + edgeuses.GetSize());
    }
    return IW_SUCCESS;
}

IwFaceuse* FaceuseOf(const IwEdgeuse& use) {
    const IwLoopuse* loopuse = use.GetLoopuse();
    return loopuse != nullptr ? loopuse->GetFaceuse() : nullptr;
}

// A face use without a shell, or whose shell has no region, counts as not being in the infinite
// region.
bool InInfiniteRegion(const IwFaceuse& faceuse) {
    const IwShell* shell = faceuse.GetShell();
    return shell != nullptr && shell->GetRegion() != nullptr && shell->GetRegion()->IsInfinite();
}

IwOrTy Flipped(IwOrTy orientation) {
    return orientation == IW_OT_SAME ? IW_OT_OPPOSITE : IW_OT_SAME;
}

// A related edge of the second B-rep and its partner in the first.
struct EdgeMatch {
    IwEdge* second = nullptr;
    IwEdge* first = nullptr;
    bool reversed = false; // the two run opposite ways
    Uses moved;            // the second's uses that go over to the first's edge
};

// A face of the second B-rep (gone) that is a face of the first (kept). On side 0 of kept lies
// its upward use, on side 1 the other; side is the one whose radial links are spliced, where
// the second B-rep's uses round the shared edges join the first's.
struct SharedFace {
    IwFace* kept = nullptr;
    IwFace* gone = nullptr;
    int side = 1;
    IwFaceuse* moved = nullptr; // kept's use on side, when it goes over to target
    IwShell* target = nullptr;
    std::vector<std::pair<IwEdgeuse*, IwEdgeuse*>> uses; // kept's and gone's upward uses of
                                                         // each shared edge
    int goneUpwardSide = 0;                              // the side of gone's upward use
};

// Joins the second B-rep to the first in three steps that must run in order. Plan checks the input
// and records pointers without changing either B-rep, Reserve makes room, and Apply changes the
// topology. Apply returns no status, so whatever can be refused has to be refused in the first two
// steps.
class NonManifoldJoin {
public:
    NonManifoldJoin(IwBrep& first, IwBrep& second,
                    const IwTA<IwTopologyIntersector::Relation>& relations)
        : m_first(first), m_second(second), m_relations(relations) {}

    long Plan();
    long Reserve();
    void Apply();

private:
    long MapRelations();
    long PlanSharedFace(IwFace& gone);
    long PlanEdges();
    long PlanVertexReferences();
    void SpliceSharedFace(const SharedFace& shared);
    void DeleteFace(IwFace& face);
    void RegroupShells(IwRegion& region);

    IwBrep& m_first;
    IwBrep& m_second;
    const IwTA<IwTopologyIntersector::Relation>& m_relations;
    // From a related vertex of the second B-rep to its partner in the first.
    std::unordered_map<IwVertex*, IwVertex*> m_vertexMap;
    std::vector<EdgeMatch> m_edges;
    std::unordered_map<IwEdge*, std::size_t> m_edgeIndex; // of the second's related edges
    std::vector<SharedFace> m_shared;
    // Faces of the second that Apply deletes; PlanEdges leaves their uses out of the moved ones.
    std::unordered_set<IwFace*> m_gone;
    // The first's outer use and the second's, for each related edge along no shared face.
    std::vector<std::pair<IwEdgeuse*, IwEdgeuse*>> m_outerSplices;
    std::vector<IwEdgeuse*> m_vertexUses;
    std::vector<IwShell*> m_vertexShells;
};

// The order matters: PlanSharedFace looks edges up in the index MapRelations fills, and PlanEdges
// reads the shared faces and the faces to go.
long NonManifoldJoin::Plan() {
    if (long status = MapRelations(); status != IW_SUCCESS)
        return status;
    const IwTA<IwFace*>& faces = IwTopologyEditor::Faces(m_second);
    for (unsigned long f = 0; f < faces.GetSize(); ++f)
        if (long status = PlanSharedFace(*faces[f]); status != IW_SUCCESS)
            return status;
    if (long status = PlanEdges(); status != IW_SUCCESS)
        return status;
    return PlanVertexReferences();
}

long NonManifoldJoin::MapRelations() {
    // Vertices are mapped in a pass of their own, because an edge may stand before its end
    // vertices in the relations. The cast of first relies on Relate storing only pairs of the same
    // kind.
    for (unsigned long i = 0; i < m_relations.GetSize(); ++i)
        if (auto* vertex = dynamic_cast<IwVertex*>(m_relations[i].second))
            m_vertexMap[vertex] = static_cast<IwVertex*>(m_relations[i].first);
    for (unsigned long i = 0; i < m_relations.GetSize(); ++i) {
        auto* second = dynamic_cast<IwEdge*>(m_relations[i].second);
        if (second == nullptr)
            continue;
        auto* first = static_cast<IwEdge*>(m_relations[i].first);
        const auto start = m_vertexMap.find(second->GetStartVertex());
        const auto end = m_vertexMap.find(second->GetEndVertex());
        // Relating an edge is not enough: both its ends must be related too, and to the ends of
        // its partner.
        if (start == m_vertexMap.end() || end == m_vertexMap.end())
            return IW_ERR_GENERAL;
        const bool along =
            start->second == first->GetStartVertex() && end->second == first->GetEndVertex();
        const bool against =
            start->second == first->GetEndVertex() && end->second == first->GetStartVertex();
        if (!along && !against)
            return IW_ERR_GENERAL;
        m_edgeIndex[second] = m_edges.size();
        // When both directions fit, as for a closed edge with one vertex at both ends, along wins
        // and the match is not reversed.
        m_edges.push_back(EdgeMatch{second, first, !along, {}});
    }
    return IW_SUCCESS;
}

// Looks for a face of the first B-rep bounded by the partners of all of gone's edges. Finding none
// is no error: the face then simply stays and goes over with the rest. An error means that a
// matching face was found but the two cannot be joined.
long NonManifoldJoin::PlanSharedFace(IwFace& gone) {
    Uses goneUses;
    if (long status = UpwardUses(gone, goneUses); status != IW_SUCCESS)
        return status;
    std::vector<IwEdge*> edges;
    for (const IwEdgeuse* use : goneUses) {
        const auto found = m_edgeIndex.find(use->GetEdge());
        if (found == m_edgeIndex.end())
            return IW_SUCCESS;
        edges.push_back(m_edges[found->second].first);
    }
    if (edges.empty())
        return IW_SUCCESS;
    // Sorting by address makes the lists comparable whatever loop or edge each face starts with.
    std::sort(edges.begin(), edges.end());

    // A face with the same edges has to use each of them, so searching round one edge finds it.
    IwTA<IwEdgeuse*> around;
    if (long status = edges.front()->GetEdgeuses(around); status != IW_SUCCESS)
        return status;
    IwFace* kept = nullptr;
    Uses keptUses;
    for (unsigned long i = 0; kept == nullptr && i < around.GetSize(); ++i) {
        IwFace* candidate = around[i]->GetFace();
        Uses uses;
        if (candidate == nullptr)
            continue;
        if (long status = UpwardUses(*candidate, uses); status != IW_SUCCESS)
            return status;
        std::vector<IwEdge*> candidateEdges;
        for (const IwEdgeuse* use : uses)
            candidateEdges.push_back(use->GetEdge());
        std::sort(candidateEdges.begin(), candidateEdges.end());
        if (candidateEdges == edges) {
            kept = candidate;
            keptUses = std::move(uses);
        }
    }
    if (kept == nullptr)
        return IW_SUCCESS;
    // An edge used twice by the face, such as a seam, is refused, since the search by edge below
    // would pair both of gone's uses with the same use of kept.
    if (std::adjacent_find(edges.begin(), edges.end()) != edges.end())
        return IW_ERR_GENERAL;
    // A face of the first can stand in for only one face of the second.
    for (const SharedFace& shared : m_shared)
        if (shared.kept == kept)
            return IW_ERR_GENERAL;

    SharedFace shared;
    shared.kept = kept;
    shared.gone = &gone;
    for (IwEdgeuse* goneUse : goneUses) {
        const EdgeMatch& match = m_edges[m_edgeIndex[goneUse->GetEdge()]];
        // This search finds a use each time, as the sorted edge lists were equal.
        const auto keptUse = std::find_if(keptUses.begin(), keptUses.end(), [&](IwEdgeuse* use) {
            return use->GetEdge() == match.first;
        });
        shared.uses.emplace_back(*keptUse, goneUse);
    }
    // Uses running an edge the same way lie on the same side of the face.
    const auto& [keptUse, goneUse] = shared.uses.front();
    // Orientation is relative to the edge, so gone's is first restated along the first's edge. For
    // example, with kept's use SAME, gone's use OPPOSITE and the edges reversed, gone's way
    // becomes SAME and its upward use lies on side 0.
    const EdgeMatch& match = m_edges[m_edgeIndex[goneUse->GetEdge()]];
    const IwOrTy goneWay =
        match.reversed ? Flipped(goneUse->GetOrientation()) : goneUse->GetOrientation();
    shared.goneUpwardSide = goneWay == keptUse->GetOrientation() ? 0 : 1;

    const IwFaceuse* keptSides[2] = {kept->GetUpwardFaceuse(), nullptr};
    const IwFaceuse* goneUpward = gone.GetUpwardFaceuse();
    if (keptSides[0] == nullptr || goneUpward == nullptr)
        return IW_ERR_GENERAL;
    keptSides[1] = keptSides[0]->GetOtherFaceuse();
    const IwFaceuse* goneSides[2] = {goneUpward, goneUpward->GetOtherFaceuse()};
    // After this swap the same index in keptSides and goneSides means the same side of the common
    // face.
    if (shared.goneUpwardSide == 1)
        std::swap(goneSides[0], goneSides[1]);
    if (keptSides[1] == nullptr || goneSides[0] == nullptr || goneSides[1] == nullptr)
        return IW_ERR_GENERAL;
    // On each side at least one of the two B-reps must be outside, otherwise their interiors would
    // overlap there. Take two boxes stacked on a common face: on the side towards the second box,
    // kept faces the infinite region and gone faces that box's inside, so kept's use moves to
    // gone's shell. On the other side kept already faces the first box's inside and stays.
    for (int side = 0; side < 2; ++side) {
        const bool keptOutside = InInfiniteRegion(*keptSides[side]);
        const bool goneOutside = InInfiniteRegion(*goneSides[side]);
        if (!keptOutside && !goneOutside)
            return IW_ERR_GENERAL;
        if (!keptOutside || goneOutside)
            continue;
        // Only one side can move, because SharedFace holds a single moved use and a single target.
        if (shared.moved != nullptr)
            return IW_ERR_GENERAL;
        shared.side = side;
        shared.moved = const_cast<IwFaceuse*>(keptSides[side]);
        shared.target = goneSides[side]->GetShell();
    }
    m_shared.push_back(std::move(shared));
    m_gone.insert(&gone);
    return IW_SUCCESS;
}

// Every related edge's uses lie in faces; those of the second's faces that stay go over to the
// first's edge; an edge along no shared face joins the first's round their outer sides.
long NonManifoldJoin::PlanEdges() {
    // An edge of the second that lies along two shared faces is refused.
    std::unordered_set<const IwEdge*> alongShared;
    for (const SharedFace& shared : m_shared)
        for (const auto& uses : shared.uses)
            if (!alongShared.insert(uses.second->GetEdge()).second)
                return IW_ERR_GENERAL;
    for (EdgeMatch& match : m_edges) {
        IwTA<IwEdgeuse*> firstUses;
        IwTA<IwEdgeuse*> secondUses;
        if (long status = match.first->GetEdgeuses(firstUses); status != IW_SUCCESS)
            return status;
        if (long status = match.second->GetEdgeuses(secondUses); status != IW_SUCCESS)
            return status;
        // A use that belongs to no face use, such as that of a wire edge, is refused on either
        // B-rep; the tests for the infinite region below dereference the face use.
        for (const IwTA<IwEdgeuse*>* uses : {&firstUses, &secondUses})
            for (unsigned long i = 0; i < uses->GetSize(); ++i)
                if (FaceuseOf(*(*uses)[i]) == nullptr)
                    return IW_ERR_GENERAL;
        for (unsigned long i = 0; i < secondUses.GetSize(); ++i)
            if (m_gone.count(secondUses[i]->GetFace()) == 0)
                match.moved.push_back(secondUses[i]);
        // The uses round these edges are joined by SpliceSharedFace instead.
        if (alongShared.count(match.second) != 0)
            continue;
        // Radial partners run an edge opposite ways, so the second's outer use that takes the
        // first's outer use's partner runs the way it does.
        IwEdgeuse* firstOutside = nullptr;
        for (unsigned long i = 0; firstOutside == nullptr && i < firstUses.GetSize(); ++i)
            if (InInfiniteRegion(*FaceuseOf(*firstUses[i])))
                firstOutside = firstUses[i];
        IwEdgeuse* secondOutside = nullptr;
        for (unsigned long i = 0;
             firstOutside != nullptr && secondOutside == nullptr && i < secondUses.GetSize(); ++i) {
            const IwOrTy way = match.reversed ? Flipped(secondUses[i]->GetOrientation())
                                              : secondUses[i]->GetOrientation();
            if (InInfiniteRegion(*FaceuseOf(*secondUses[i])) &&
                way == firstOutside->GetOrientation())
                secondOutside = secondUses[i];
        }
        // This also covers a missing firstOutside, as the search above does not run without one.
        if (secondOutside == nullptr)
            return IW_ERR_GENERAL;
        m_outerSplices.emplace_back(firstOutside, secondOutside);
    }
    return IW_SUCCESS;
}

// What refers to a related vertex of the second B-rep besides its edges: vertex uses and
// vertex shells.
long NonManifoldJoin::PlanVertexReferences() {
    const IwTA<IwFace*>& faces = IwTopologyEditor::Faces(m_second);
    for (unsigned long f = 0; f < faces.GetSize(); ++f) {
        IwFaceuse* upward = faces[f]->GetUpwardFaceuse();
        // Both sides of the face are walked, since each has loop uses of its own and either may
        // hold a use of a related vertex.
        for (const IwFaceuse* faceuse : {upward, upward ? upward->GetOtherFaceuse() : nullptr}) {
            if (faceuse == nullptr)
                continue;
            IwTA<IwLoopuse*> loopuses;
            if (long status = faceuse->GetLoopuses(loopuses); status != IW_SUCCESS)
                return status;
            for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
                IwTA<IwEdgeuse*> uses;
                if (long status = loopuses[l]->GetEdgeuses(uses); status != IW_SUCCESS)
                    return status;
                // A use without an edge is a vertex use, and its start vertex is the vertex it
                // stands for.
                for (unsigned long u = 0; u < uses.GetSize(); ++u)
                    if (uses[u]->GetEdge() == nullptr &&
                        m_vertexMap.count(uses[u]->GetStartVertex()) != 0)
                        m_vertexUses.push_back(uses[u]);
            }
        }
    }
    IwTA<IwRegion*> regions;
    if (long status = m_second.GetRegions(regions); status != IW_SUCCESS)
        return status;
    for (unsigned long r = 0; r < regions.GetSize(); ++r) {
        IwTA<IwShell*> shells;
        if (long status = regions[r]->GetShells(shells); status != IW_SUCCESS)
            return status;
        for (unsigned long s = 0; s < shells.GetSize(); ++s)
            if (shells[s]->IsVertexShell() && m_vertexMap.count(shells[s]->GetVertex()) != 0)
                m_vertexShells.push_back(shells[s]);
    }
    return IW_SUCCESS;
}

// Room for every move Apply makes: the second's topology in the first, and in every shell of
// a region the uses of all the shells the region will have.
long NonManifoldJoin::Reserve() {
    if (long status = IwTopologyEditor::ReserveMerge(m_first, m_second); status != IW_SUCCESS)
        return status;
    std::unordered_map<const IwRegion*, unsigned long> total;
    // The two infinite regions are counted as one, under the first's, because their shells may be
    // grouped together after the merge.
    auto place = [this](const IwRegion* region) {
        return region == m_second.GetInfiniteRegion() ? m_first.GetInfiniteRegion() : region;
    };
    std::vector<IwShell*> shells;
    for (IwBrep* brep : {&m_first, &m_second}) {
        IwTA<IwRegion*> regions;
        if (long status = brep->GetRegions(regions); status != IW_SUCCESS)
            return status;
        for (unsigned long r = 0; r < regions.GetSize(); ++r) {
            IwTA<IwShell*> inRegion;
            if (long status = regions[r]->GetShells(inRegion); status != IW_SUCCESS)
                return status;
            for (unsigned long s = 0; s < inRegion.GetSize(); ++s) {
                total[place(regions[r])] += inRegion[s]->GetNumChildren();
                shells.push_back(inRegion[s]);
            }
        }
    }
    // A moved use is counted in its new region without being taken off the old one, so the old
    // total can only be too large, which is harmless for a reservation.
    for (const SharedFace& shared : m_shared)
        if (shared.target != nullptr)
            ++total[place(shared.target->GetRegion())];
    // Any shell may end up as the one that takes in the others, so each gets room for the whole
    // region: two shells of 6 uses each make a total of 12, and each reserves 6 more.
    for (IwShell* shell : shells)
        if (long status = IwTopologyEditor::ReserveChildren(
                *shell, total[place(shell->GetRegion())] - shell->GetNumChildren());
            status != IW_SUCCESS)
            return status;
    return IW_SUCCESS;
}

void NonManifoldJoin::Apply() {
    // Copied before the move, since the loop over the unrelated edges below needs the second's
    // edges apart from the first's.
    const std::vector<IwEdge*> secondEdges(IwTopologyEditor::Edges(m_second).GetData(),
                                           IwTopologyEditor::Edges(m_second).GetData() +
                                               IwTopologyEditor::Edges(m_second).GetSize());
    IwTopologyEditor::MoveTopology(m_first, m_second);

    for (const SharedFace& shared : m_shared)
        SpliceSharedFace(shared);
    // Exchanges partners between the two radial pairs: a-b in the first and c-d in the second
    // become a-d and c-b. Both old partners are read before either link is set, or the second link
    // would be built from a changed one.
    for (const auto& [firstUse, secondUse] : m_outerSplices) {
        IwEdgeuse* firstNext = firstUse->GetRadial();
        IwEdgeuse* secondNext = secondUse->GetRadial();
        IwTopologyEditor::SetRadial(*firstUse, *secondNext);
        IwTopologyEditor::SetRadial(*secondUse, *firstNext);
    }
    // Only after the splices, which reach the neighbouring faces through the radial links and
    // mates of gone's uses.
    for (const SharedFace& shared : m_shared)
        DeleteFace(*shared.gone);

    for (const EdgeMatch& match : m_edges) {
        // A trim curve in UV space is kept only if the edge it now belongs to runs the same way
        // over the same parameter interval. With intervals 0 to 1 and 0 to 2, or with a reversed
        // edge, it no longer matches the edge's parameter and is dropped.
        const bool sameCurve =
            !match.reversed &&
            match.first->GetInterval().GetMin() == match.second->GetInterval().GetMin() &&
            match.first->GetInterval().GetMax() == match.second->GetInterval().GetMax();
        for (IwEdgeuse* use : match.moved) {
            const IwOrTy way =
                match.reversed ? Flipped(use->GetOrientation()) : use->GetOrientation();
            IwTopologyEditor::SetEdgeOf(*use, match.first, way);
            if (!sameCurve)
                use->SetUVTrimCurve(nullptr);
        }
        match.first->SetTolerance(match.second->GetTolerance(), 0);
    }
    // Edges of the second that stay may still end at a related vertex. They are turned to the
    // first's vertex here, before the second's vertices are deleted; an unrelated end keeps its
    // own vertex.
    for (IwEdge* edge : secondEdges)
        if (m_edgeIndex.count(edge) == 0) {
            const auto start = m_vertexMap.find(edge->GetStartVertex());
            const auto end = m_vertexMap.find(edge->GetEndVertex());
            IwTopologyEditor::SetEdgeVertices(
                *edge, start != m_vertexMap.end() ? start->second : edge->GetStartVertex(),
                end != m_vertexMap.end() ? end->second : edge->GetEndVertex());
        }
    // PlanVertexReferences recorded only uses and shells whose vertex is in the map, so the
    // lookups here and below find an entry rather than adding a null one.
    for (IwEdgeuse* use : m_vertexUses)
        IwTopologyEditor::SetVertexOf(*use, m_vertexMap[use->GetStartVertex()]);
    for (IwShell* shell : m_vertexShells)
        IwTopologyEditor::SetShellVertex(*shell, m_vertexMap[shell->GetVertex()]);

    // Takes the item off the list if it is there and deletes it in either case, so whatever has to
    // outlive it must be turned to its partner first.
    auto remove = [](auto& list, auto* item) {
        unsigned long index = 0;
        if (list.FindElement(item, index))
            list.RemoveAt(index);
        delete item;
    };
    for (const EdgeMatch& match : m_edges)
        remove(IwTopologyEditor::EdgeList(m_first), match.second);
    for (const auto& [second, first] : m_vertexMap) {
        // The surviving vertex takes the larger tolerance, so 0.01 joined with 0.03 gives 0.03,
        // and it still covers the edges that ended at the other vertex.
        if (first->GetTolerance() < second->GetTolerance())
            first->SetTolerance(second->GetTolerance());
        remove(IwTopologyEditor::VertexList(m_first), second);
    }

    // Comes last, as the grouping follows the final radial links and also clears away shells
    // emptied by the moves and deletions above.
    for (unsigned long i = 0; i < IwTopologyEditor::Children(m_first).GetSize(); ++i)
        if (auto* region = dynamic_cast<IwRegion*>(IwTopologyEditor::Children(m_first)[i]))
            RegroupShells(*region);
}

void NonManifoldJoin::SpliceSharedFace(const SharedFace& shared) {
    // Takes gone's two uses out of the radial chain at each shared edge and links their neighbours
    // to kept's side. With radial pairs kept-n, gone-p and gone's mate-q, the result is kept-p and
    // n-q. In the stacked boxes, kept then meets the second box's side wall from within, and the
    // outer uses of both boxes' walls meet each other.
    for (const auto& [keptUse, goneUse] : shared.uses) {
        IwEdgeuse* kept = shared.side == 0 ? keptUse : keptUse->GetMate();
        IwEdgeuse* gone = shared.goneUpwardSide == shared.side ? goneUse : goneUse->GetMate();
        IwEdgeuse* goneNext = gone->GetRadial();
        IwEdgeuse* goneOtherNext = gone->GetMate()->GetRadial();
        IwEdgeuse* keptNext = kept->GetRadial();
        // Gone's two uses are each other's partners when no other face meets at this edge, so
        // there is no neighbour to link.
        if (goneNext == gone->GetMate())
            continue;
        IwTopologyEditor::SetRadial(*kept, *goneNext);
        IwTopologyEditor::SetRadial(*keptNext, *goneOtherNext);
    }
    if (shared.moved == nullptr)
        return;
    // The use leaves its old shell before it joins the target; if the old shell is left empty,
    // RegroupShells deletes it.
    shared.moved->GetShell()->Remove(shared.moved);
    IwTopologyEditor::AppendChild(*shared.target, shared.moved);
}

void NonManifoldJoin::DeleteFace(IwFace& face) {
    // Both uses are fetched before either is deleted, because the second is reached through the
    // first. PlanSharedFace has made sure that neither is null.
    IwFaceuse* faceuses[2] = {face.GetUpwardFaceuse(), face.GetUpwardFaceuse()->GetOtherFaceuse()};
    for (IwFaceuse* faceuse : faceuses) {
        faceuse->GetShell()->Remove(faceuse);
        delete faceuse;
    }
    // The face is looked up in the first's list, where MoveTopology has put the second's topology.
    IwTA<IwFace*>& faces = IwTopologyEditor::FaceList(m_first);
    unsigned long index = 0;
    if (faces.FindElement(&face, index))
        faces.RemoveAt(index);
    delete &face;
}

// The face-use shells of the region that meet round an edge become the first of them; shells
// left without uses go.
void NonManifoldJoin::RegroupShells(IwRegion& region) {
    // Gathered before anything changes, since shells are removed from the region's live children
    // list at the end. Vertex shells are not gathered and stay untouched.
    std::vector<IwShell*> shells;
    std::unordered_map<const IwShell*, std::size_t> indexOf;
    const IwTA<IwTopology*>& children = IwTopologyEditor::Children(region);
    for (unsigned long i = 0; i < children.GetSize(); ++i) {
        auto* shell = dynamic_cast<IwShell*>(children[i]);
        if (shell != nullptr && shell->IsFaceuseShell()) {
            indexOf[shell] = shells.size();
            shells.push_back(shell);
        }
    }
    // Walked through the children lists, which Apply may read without allocating.
    auto childrenOf = [](const IwOwningTopology& owner) {
        const IwTA<IwTopology*>& children = IwTopologyEditor::Children(owner);
        return std::pair{children.GetData(), children.GetData() + children.GetSize()};
    };
    // Starts with each shell as its own set; shells are joined whenever a use in one has its
    // radial partner in the other, so chains of touching shells fall into one set.
    LowestRoots sets(shells.size());
    for (std::size_t s = 0; s < shells.size(); ++s)
        for (auto [faceuse, lastFaceuse] = childrenOf(*shells[s]); faceuse != lastFaceuse;
             ++faceuse)
            for (auto [loopuse, lastLoopuse] = childrenOf(*static_cast<IwFaceuse*>(*faceuse));
                 loopuse != lastLoopuse; ++loopuse)
                for (auto [use, lastUse] = childrenOf(*static_cast<IwLoopuse*>(*loopuse));
                     use != lastUse; ++use) {
                    const IwEdgeuse* radial = static_cast<IwEdgeuse*>(*use)->GetRadial();
                    const IwFaceuse* beyond = radial != nullptr ? FaceuseOf(*radial) : nullptr;
                    // A partner in a shell of another region is not in the index and joins
                    // nothing.
                    const auto found =
                        beyond != nullptr ? indexOf.find(beyond->GetShell()) : indexOf.end();
                    if (found != indexOf.end())
                        sets.Join(s, found->second);
                }
    for (std::size_t s = 0; s < shells.size(); ++s) {
        IwShell& root = *shells[sets.Root(s)];
        if (&root != shells[s]) {
            // The uses are copied first because ReleaseChildren empties the list they are read
            // from. The room for appending them to root was made in Reserve.
            std::vector<IwTopology*> moved(IwTopologyEditor::Children(*shells[s]).GetData(),
                                           IwTopologyEditor::Children(*shells[s]).GetData() +
                                               shells[s]->GetNumChildren());
            IwTopologyEditor::ReleaseChildren(*shells[s]);
            for (IwTopology* faceuse : moved)
                IwTopologyEditor::AppendChild(root, faceuse);
        }
        // Reached by a shell whose uses have just gone to its root, or by one that was empty from
        // the start. An empty shell has no uses to join it to others, so no later shell needs it
        // as its root.
        if (shells[s]->GetNumChildren() == 0) {
            region.Remove(shells[s]);
            delete shells[s];
        }
    }
}

} // namespace

// Supports only IW_BO_MERGE. On any error status result is left as it was, and the topology is not
// changed before Apply.
long IwMerge::NonManifoldBoolean(long operation, IwBrep*& result) {
    if (long status = nmtlib::InjectedStatus("IwMerge::NonManifoldBoolean"); status != IW_SUCCESS)
        return status;
    if (long status = CheckBreps(); status != IW_SUCCESS)
        return status;
    if (operation != IW_BO_MERGE)
        return IW_ERR_GENERAL;
    NonManifoldJoin join(*m_pFirst, *m_pSecond, m_intersector.GetRelations());
    if (long status = join.Plan(); status != IW_SUCCESS)
        return status;
    if (long status = join.Reserve(); status != IW_SUCCESS)
        return status;
    join.Apply();
    // The relations point at vertices and edges of the second B-rep that Apply has deleted, so
    // they must not outlast it.
    m_intersector.Clear();
    result = m_pFirst;
    return IW_SUCCESS;
}
