// IwSew::DoSewing: faces of a B-rep joined along their free boundaries.
//
// Everything is planned first (which vertices and edges join, the trim curves of the moved uses,
// room in the shells that take others in), so that running out of memory or a failing curve
// leaves the B-rep as it was; the plan is then carried out without anything left to fail.

#include "IwSew.h"

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwFaultInjection.h"
#include "IwLoopuse.h"
#include "IwRegion.h"
#include "IwShell.h"
#include "IwVertex.h"
#include "topology_editor.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Points compared along two edges that may join.
constexpr int kSamples = 9;
// Points are located on the other edge this much more finely than the sewing tolerance.
constexpr double kDropPrecision = 1e-3;

// Trim copies belong to the plan until CarryEdges hands them to their uses; a plan given up
// halfway frees them through this.
struct CurveDeleter {
    void operator()(IwCurve* curve) const { delete curve; }
};
using OwnedCurve = std::unique_ptr<IwCurve, CurveDeleter>;

// Sets of indices joined step by step; each set is named by its smallest index.
class Clusters {
public:
    // Every index starts as its own parent, a set of one.
    explicit Clusters(std::size_t size) : m_parent(size) {
        std::iota(m_parent.begin(), m_parent.end(), std::size_t{0});
    }
    // Follows parents up to the index that is its own parent, pointing each index visited at its
    // grandparent on the way to shorten later searches. With parents 0, 0, 1, 2, Find(3) steps to
    // 1, then to 0, and leaves 3 pointing at 1.
    std::size_t Find(std::size_t i) {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }
    // The larger name is hung under the smaller, so a parent never has a higher index than its
    // child and the root is the set's smallest index. Joining a set with itself changes nothing.
    void Join(std::size_t a, std::size_t b) {
        a = Find(a);
        b = Find(b);
        m_parent[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<std::size_t> m_parent;
};

// Anything other than IW_OT_SAME comes back as IW_OT_SAME.
IwOrTy Opposite(IwOrTy orientation) {
    return orientation == IW_OT_SAME ? IW_OT_OPPOSITE : IW_OT_SAME;
}

// Null when the use has no loop use, or that has no face use. IsFree turns such edges away, so the
// planning steps after it use the result unchecked.
IwShell* ShellOf(const IwEdgeuse& use) {
    const IwLoopuse* loopuse = use.GetLoopuse();
    const IwFaceuse* faceuse = loopuse == nullptr ? nullptr : loopuse->GetFaceuse();
    return faceuse == nullptr ? nullptr : faceuse->GetShell();
}

// Two edges becoming one: the uses of joined move onto kept, with their trim curves replaced by
// trims (null where a use has none).
struct EdgeJoin {
    // Survives the join; its curve, interval and vertices stay in charge.
    IwEdge* kept;
    // Taken off the B-rep's list and deleted by CarryEdges.
    IwEdge* joined;
    // False when joined runs from kept's end to its start; then the uses' orientations flip and
    // their trims are reversed.
    bool sameDirection;
    // Largest sampled distance between the two edges, which may become kept's tolerance.
    double gap;
    // The first use of joined and its mate; trims[i] belongs to uses[i].
    IwEdgeuse* uses[2];
    OwnedCurve trims[2];
};

// One sewing run: Plan fills the member maps and lists, and Carry, called once and after a
// successful Plan, applies them. Until Carry, the B-rep still shows the old vertices and edges, so
// planning steps ask Kept for the vertex an end will have.
class Sewing {
public:
    Sewing(IwBrep& brep, const IwSewCallBack& callback, double tolerance,
           const IwTA<IwEdge*>* edges)
        : m_brep(brep), m_callback(callback), m_tolerance(tolerance), m_edgeFilter(edges) {}

    // The order matters: vertices are picked from the chosen faces, edges are matched by the
    // vertices that will remain, and shells are linked by the edge joins.
    long Plan(const IwTA<IwFace*>* faces) {
        if (const long status = CollectFaces(faces); status != IW_SUCCESS)
            return status;
        PlanVertices();
        if (const long status = PlanEdges(); status != IW_SUCCESS)
            return status;
        return PlanShells();
    }

    // Vertices go first, while joined edges are still in the B-rep's list. The counts are read
    // from the plan and equal the vertices and edges removed.
    void Carry(unsigned long& joinedVertices, unsigned long& joinedEdges) {
        CarryVertices();
        CarryEdges();
        CarryShells();
        joinedVertices = m_vertexKept.size();
        joinedEdges = m_joins.size();
    }

private:
    long CollectFaces(const IwTA<IwFace*>* faces) {
        const IwTA<IwFace*>& all = IwTopologyEditor::Faces(m_brep);
        // No list means all faces; an empty list means none, and nothing is sewn.
        const IwTA<IwFace*>& chosen = faces == nullptr ? all : *faces;
        for (unsigned long i = 0; i < chosen.GetSize(); ++i) {
            // A null face or one of another B-rep fails the whole call, not just that face.
            if (chosen[i] == nullptr || chosen[i]->GetBrep() != &m_brep)
                return IW_ERR_GENERAL;
            m_faces.insert(chosen[i]);
            IwTA<IwVertex*> vertices;
            if (const long status = chosen[i]->GetVertices(vertices); status != IW_SUCCESS)
                return status;
            for (unsigned long v = 0; v < vertices.GetSize(); ++v)
                m_faceVertices.insert(vertices[v]);
        }
        return IW_SUCCESS;
    }

    // ---- Vertices

    void PlanVertices() {
        // Walking the B-rep's own list, rather than the unordered set, fixes the numbering, so the
        // vertex kept from each set is the earliest in that list.
        const IwTA<IwVertex*>& all = IwTopologyEditor::Vertices(m_brep);
        std::vector<IwVertex*> vertices;
        std::unordered_map<const IwVertex*, std::size_t> index;
        for (unsigned long i = 0; i < all.GetSize(); ++i)
            if (m_faceVertices.count(all[i]) != 0) {
                index[all[i]] = vertices.size();
                vertices.push_back(all[i]);
            }
        Clusters clusters(vertices.size());
        // Distances are between the original points, so sets can grow by chains: with tolerance 1
        // and points at 0, 0.8 and 1.6 on a line, the first joins the second and the second the
        // third, though the outer two are 1.6 apart. The edge scan comes last in the condition
        // because it walks all edges for a pair.
        for (std::size_t a = 0; a < vertices.size(); ++a)
            for (std::size_t b = a + 1; b < vertices.size(); ++b)
                if (clusters.Find(a) != clusters.Find(b) &&
                    vertices[a]->GetPoint().DistanceBetween(vertices[b]->GetPoint()) <=
                        m_tolerance &&
                    !EndOneEdge(clusters, index, clusters.Find(a), clusters.Find(b)))
                    clusters.Join(a, b);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            IwVertex* kept = vertices[clusters.Find(i)];
            if (kept == vertices[i])
                continue;
            // Only vertices that go are entered, so a kept vertex is never itself a key.
            m_vertexKept[vertices[i]] = kept;
            double& gap = m_vertexGap[kept];
            // The farthest member counts: in a chain at 0, 0.8 and 1.6 the first vertex is kept
            // with a gap of 1.6.
            gap = std::max(gap, kept->GetPoint().DistanceBetween(vertices[i]->GetPoint()));
        }
    }

    // Whether an edge runs between the sets named a and b.
    bool EndOneEdge(Clusters& clusters,
                    const std::unordered_map<const IwVertex*, std::size_t>& index, std::size_t a,
                    std::size_t b) const {
        // Joining the ends of an edge would close it onto one vertex, so such sets stay apart. The
        // caller passes two different set names, so an edge that is already closed never matches.
        const IwTA<IwEdge*>& edges = IwTopologyEditor::Edges(m_brep);
        for (unsigned long i = 0; i < edges.GetSize(); ++i) {
            const auto start = index.find(edges[i]->GetStartVertex());
            const auto end = index.find(edges[i]->GetEndVertex());
            // An edge with an end outside the sewn faces cannot link two sets of their vertices.
            if (start == index.end() || end == index.end())
                continue;
            // Ends are compared by set, so an edge between any members of the two sets counts, not
            // just one between the pair being tried.
            const std::size_t s = clusters.Find(start->second);
            const std::size_t e = clusters.Find(end->second);
            if ((s == a && e == b) || (s == b && e == a))
                return true;
        }
        return false;
    }

    // One lookup is enough, since a kept vertex is not replaced in turn. A vertex that is not
    // moved comes back as it is.
    IwVertex* Kept(IwVertex* vertex) const {
        const auto found = m_vertexKept.find(vertex);
        return found == m_vertexKept.end() ? vertex : found->second;
    }

    void CarryVertices() {
        // All edges of the B-rep are visited, not just those of the sewn faces, because any of
        // them may end at a vertex deleted below.
        const IwTA<IwEdge*>& edges = IwTopologyEditor::Edges(m_brep);
        for (unsigned long i = 0; i < edges.GetSize(); ++i)
            IwTopologyEditor::SetEdgeVertices(*edges[i], Kept(edges[i]->GetStartVertex()),
                                              Kept(edges[i]->GetEndVertex()));
        const IwTA<IwFace*>& faces = IwTopologyEditor::Faces(m_brep);
        for (unsigned long i = 0; i < faces.GetSize(); ++i)
            ForEachUse(*faces[i], [this](IwEdgeuse& use) {
                // A use without an edge holds its vertex directly, so the edge loop above does not
                // reach it.
                if (use.GetEdge() == nullptr)
                    IwTopologyEditor::SetVertexOf(use, Kept(use.GetStartVertex()));
            });
        // Tolerances only grow, and only where the gap exceeds both the vertex's own and the
        // B-rep's.
        for (const auto& [kept, gap] : m_vertexGap)
            if (gap > std::max(kept->GetTolerance(), m_brep.GetTolerance()))
                kept->SetTolerance(gap);
        IwTA<IwVertex*>& list = IwTopologyEditor::VertexList(m_brep);
        // Deleting comes last, once edges and edgeless uses point at the kept vertices.
        for (const auto& [given, kept] : m_vertexKept) {
            unsigned long index = 0;
            if (list.FindElement(given, index))
                list.RemoveAt(index);
            delete given;
        }
    }

    // Calls visit for every edge use on both sides of face.
    template <class Visit> static void ForEachUse(const IwFace& face, Visit visit) {
        // A face without an upward face use has nothing to visit.
        const IwFaceuse* upward = face.GetUpwardFaceuse();
        if (upward == nullptr)
            return;
        for (const IwFaceuse* side :
             {upward, static_cast<const IwFaceuse*>(upward->GetOtherFaceuse())}) {
            if (side == nullptr)
                continue;
            const IwTA<IwTopology*>& loopuses = IwTopologyEditor::Children(*side);
            for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
                const IwTA<IwTopology*>& uses =
                    IwTopologyEditor::Children(*static_cast<const IwOwningTopology*>(loopuses[l]));
                for (unsigned long u = 0; u < uses.GetSize(); ++u)
                    visit(*static_cast<IwEdgeuse*>(uses[u]));
            }
        }
    }

    // ---- Edges

    // An edge only one side of one sheet face runs (both of its uses in that face's shell), of
    // the faces and edges sewn.
    bool IsFree(const IwEdge& edge) const {
        // Without a filter every edge may be sewn; with one, the edge must be listed.
        if (m_edgeFilter != nullptr) {
            unsigned long index = 0;
            if (!m_edgeFilter->FindElement(const_cast<IwEdge*>(&edge), index))
                return false;
        }
        // The use and its mate must be each other's radial neighbours, meaning no other face meets
        // here. Where two faces share the edge, the radial neighbour is a use of the other face
        // and the edge is not free.
        const IwEdgeuse* use = IwTopologyEditor::FirstEdgeuse(edge);
        if (use == nullptr || use->GetMate() == nullptr || use->GetRadial() != use->GetMate() ||
            use->GetMate()->GetRadial() != use)
            return false;
        // Both sides must lie in one shell, and the face must be among those being sewn.
        const IwShell* shell = ShellOf(*use);
        return shell != nullptr && shell == ShellOf(*use->GetMate()) &&
               m_faces.count(use->GetFace()) != 0;
    }

    long PlanEdges() {
        const IwTA<IwEdge*>& all = IwTopologyEditor::Edges(m_brep);
        std::vector<IwEdge*> free;
        for (unsigned long i = 0; i < all.GetSize(); ++i)
            if (IsFree(*all[i]))
                free.push_back(all[i]);
        // An edge takes part in at most one join. Partners are tried in list order and the first
        // that passes is taken, even if a later one lies closer.
        std::vector<bool> taken(free.size(), false);
        for (std::size_t a = 0; a < free.size(); ++a)
            for (std::size_t b = a + 1; !taken[a] && b < free.size(); ++b) {
                if (taken[b])
                    continue;
                bool joins = false;
                if (const long status = PlanEdgeJoin(*free[a], *free[b], joins);
                    status != IW_SUCCESS)
                    return status;
                // Both were false up to here, so a refused pair leaves both edges open to other
                // partners, while a join ends the inner loop through its condition.
                taken[a] = taken[b] = joins;
            }
        return IW_SUCCESS;
    }

    // Plans joined onto kept when their ends meet and their curves run together.
    long PlanEdgeJoin(IwEdge& kept, IwEdge& joined, bool& joins) {
        joins = false;
        // CarryVertices has not run yet, so the ends are compared as they will be after it.
        IwVertex* keptStart = Kept(kept.GetStartVertex());
        IwVertex* keptEnd = Kept(kept.GetEndVertex());
        IwVertex* joinedStart = Kept(joined.GetStartVertex());
        IwVertex* joinedEnd = Kept(joined.GetEndVertex());
        // This and the next test hold together when both edges are closed round the same vertex;
        // the ends then say nothing about direction.
        const bool sameEnds = keptStart == joinedStart && keptEnd == joinedEnd;
        const bool swappedEnds = keptStart == joinedEnd && keptEnd == joinedStart;
        IwEdgeuse* keptUse = IwTopologyEditor::FirstEdgeuse(kept);
        IwEdgeuse* joinedUse = IwTopologyEditor::FirstEdgeuse(joined);
        // Not meeting, or lying in different regions, is no error: joins stays false and the
        // search goes on. The region test keeps CarryShells merging shells within one region.
        if ((!sameEnds && !swappedEnds) ||
            ShellOf(*keptUse)->GetRegion() != ShellOf(*joinedUse)->GetRegion())
            return IW_SUCCESS;
        double gap = 0.0;
        if (const long status = Gap(kept, joined, gap); status != IW_SUCCESS)
            return status;
        // Edges can share both ends and still part in between, as two arcs of one circle do; the
        // gap tells them apart.
        if (gap > m_tolerance)
            return IW_SUCCESS;
        bool sameDirection = !swappedEnds;
        if (sameEnds && swappedEnds) {
            if (const long status = RunTogether(kept, joined, sameDirection); status != IW_SUCCESS)
                return status;
        }
        // The callback is asked after the geometric tests have passed and can still refuse the
        // pair.
        if (!m_callback.JoinEdges(kept, joined, gap))
            return IW_SUCCESS;
        EdgeJoin join{&kept, &joined, sameDirection, gap, {joinedUse, joinedUse->GetMate()}, {}};
        // The trims are made now because copying and reparameterizing can fail, which must not
        // happen once Carry has begun.
        for (int i = 0; i < 2; ++i)
            if (const long status = MovedTrim(join, *join.uses[i], join.trims[i]);
                status != IW_SUCCESS)
                return status;
        m_joins.push_back(std::move(join));
        joins = true;
        return IW_SUCCESS;
    }

    // The largest distance from points along either edge to the other edge.
    static long Gap(const IwEdge& a, const IwEdge& b, double& gap) {
        // Measured both ways, since all samples of one edge can lie close to the other while the
        // other still strays elsewhere. Shares run 0, 1/8, 2/8 up to 1, nine points per edge.
        gap = 0.0;
        for (const auto& [from, onto] : {std::pair{&a, &b}, std::pair{&b, &a}})
            for (int i = 0; i < kSamples; ++i) {
                double distance = 0.0;
                double t = 0.0;
                if (const long status =
                        Drop(*from, static_cast<double>(i) / (kSamples - 1), *onto, distance, t);
                    status != IW_SUCCESS)
                    return status;
                gap = std::max(gap, distance);
            }
        return IW_SUCCESS;
    }

    // The point of from at share of its interval located on onto: its distance and onto's share
    // of its interval there.
    static long Drop(const IwEdge& from, double share, const IwEdge& onto, double& distance,
                     double& ontoShare) {
        IwVector3d point;
        if (const long status =
                from.GetCurve()->EvaluatePoint(from.GetInterval().Evaluate(share), point);
            status != IW_SUCCESS)
            return status;
        const IwExtent1d interval = onto.GetInterval();
        // Written as a negated test so that a NaN length fails too; the share below divides by
        // this length.
        if (!(interval.GetLength() > 0.0))
            return IW_ERR_GENERAL;
        bool found = false;
        double t = 0.0;
        if (const long status = onto.GetCurve()->DropPoint(
                interval, point, kDropPrecision * interval.GetLength(), found, t, distance);
            status != IW_SUCCESS)
            return status;
        // For an interval from 2 to 6, t = 3 gives (3 - 2) / 4 = 0.25.
        ontoShare = (t - interval.GetMin()) / interval.GetLength();
        return IW_SUCCESS;
    }

    // For two closed edges round one vertex: whether joined runs the way kept does, from where
    // a point a quarter along it lies on kept.
    static long RunTogether(const IwEdge& kept, const IwEdge& joined, bool& sameDirection) {
        double distance = 0.0;
        double share = 0.0;
        if (const long status = Drop(joined, 0.25, kept, distance, share); status != IW_SUCCESS)
            return status;
        // Both edges start at the same vertex, so the point lands near share 0.25 when they run
        // alike and near 0.75 when they run opposite ways. A point halfway along could not tell.
        sameDirection = share < 0.5;
        return IW_SUCCESS;
    }

    // use's trim curve put along the kept edge: reversed when the edges run opposite ways, and
    // over the kept edge's interval.
    long MovedTrim(const EdgeJoin& join, const IwEdgeuse& use, OwnedCurve& moved) const {
        const IwCurve* trim = use.GetUVTrimCurvePointer();
        // moved stays null, and CarryEdges then leaves the use without a new trim.
        if (trim == nullptr)
            return IW_SUCCESS;
        IwCurve* copy = nullptr;
        if (const long status = trim->Copy(m_brep.GetContext(), copy); status != IW_SUCCESS)
            return status;
        // Owned before anything else can fail, so the returns below free the copy.
        moved.reset(copy);
        if (!join.sameDirection) {
            IwExtent1d reversed;
            if (const long status =
                    copy->ReverseParameterization(copy->GetNaturalInterval(), reversed);
                status != IW_SUCCESS)
                return status;
        }
        // Last, because the trim must end up on the kept edge's interval whether or not it was
        // reversed.
        return copy->EditParameterization(join.kept->GetInterval());
    }

    void CarryEdges() {
        IwTA<IwEdge*>& list = IwTopologyEditor::EdgeList(m_brep);
        for (EdgeJoin& join : m_joins) {
            for (int i = 0; i < 2; ++i) {
                IwEdgeuse& use = *join.uses[i];
                // Flipping keeps the use's travel round its loop. If joined runs B to A and kept A
                // to B, a use that followed joined goes B to A, which is against kept.
                IwTopologyEditor::SetEdgeOf(use, join.kept,
                                            join.sameDirection ? use.GetOrientation()
                                                               : Opposite(use.GetOrientation()));
                if (join.trims[i])
                    use.SetUVTrimCurve(join.trims[i].release());
            }
            // Round the edge the uses facing one side meet the other face's use running the
            // other way.
            IwEdgeuse* keptUse = IwTopologyEditor::FirstEdgeuse(*join.kept);
            // The orientations compared here are already relative to the kept edge, which is why
            // the uses are moved first.
            IwEdgeuse* partner = join.uses[0]->GetOrientation() != keptUse->GetOrientation()
                                     ? join.uses[0]
                                     : join.uses[1];
            // Pairs the two faces' uses on one side, then their mates on the other, in place of
            // the mate-to-mate links that made both edges free.
            IwTopologyEditor::SetRadial(*keptUse, *partner);
            IwTopologyEditor::SetRadial(*keptUse->GetMate(), *partner->GetMate());
            if (join.gap > std::max(join.kept->GetTolerance(), m_brep.GetTolerance()))
                join.kept->SetTolerance(join.gap);
            unsigned long index = 0;
            if (list.FindElement(join.joined, index))
                list.RemoveAt(index);
            // The uses belong to the kept edge now, so the joined edge must not lead to them when
            // it is deleted.
            IwTopologyEditor::SetFirstEdgeuse(*join.joined, nullptr);
            delete join.joined;
        }
    }

    // ---- Shells

    // The shells the joins connect, each set gathered into its first shell, which gets room.
    long PlanShells() {
        // Shells are numbered as the joins first name them, so unconnected shells of the B-rep are
        // not touched.
        std::vector<IwShell*> shells;
        std::unordered_map<const IwShell*, std::size_t> index;
        const auto indexOf = [&](IwShell* shell) {
            // emplace adds nothing when the shell is known, and found then gives its earlier
            // number.
            const auto [found, added] = index.emplace(shell, shells.size());
            if (added)
                shells.push_back(shell);
            return found->second;
        };
        // Links are gathered first because Clusters needs the final number of shells.
        std::vector<std::pair<std::size_t, std::size_t>> links;
        for (const EdgeJoin& join : m_joins)
            links.emplace_back(indexOf(ShellOf(*IwTopologyEditor::FirstEdgeuse(*join.kept))),
                               indexOf(ShellOf(*join.uses[0])));
        Clusters clusters(shells.size());
        // A join between edges of one shell links it to itself, which moves nothing.
        for (const auto& [a, b] : links)
            clusters.Join(a, b);
        std::vector<unsigned long> extra(shells.size(), 0);
        // If joins link shells 0 and 1, and 1 and 2, all three are named 0: shells 1 and 2 are set
        // to move, and extra[0] is the sum of their children.
        for (std::size_t i = 0; i < shells.size(); ++i) {
            const std::size_t first = clusters.Find(i);
            if (first == i)
                continue;
            m_shellMoves.emplace_back(shells[i], shells[first]);
            extra[first] += shells[i]->GetNumChildren();
        }
        // Reserving belongs to planning because it can fail; CarryShells then appends into this
        // room.
        for (std::size_t i = 0; i < shells.size(); ++i)
            if (extra[i] > 0)
                if (const long status = IwTopologyEditor::ReserveChildren(*shells[i], extra[i]);
                    status != IW_SUCCESS)
                    return status;
        return IW_SUCCESS;
    }

    void CarryShells() {
        for (const auto& [given, kept] : m_shellMoves) {
            const IwTA<IwTopology*>& children = IwTopologyEditor::Children(*given);
            // Copied before the shell lets go of its children. A moved shell holds at least the
            // face use of a joined edge, so children[0] exists.
            const std::vector<IwTopology*> uses(&children[0], &children[0] + children.GetSize());
            IwTopologyEditor::ReleaseChildren(*given);
            for (IwTopology* use : uses)
                IwTopologyEditor::AppendChild(*kept, use);
            // Out of its region before it is deleted, so that the region does not keep a dangling
            // pointer.
            given->GetRegion()->Remove(given);
            delete given;
        }
    }

    IwBrep& m_brep;
    const IwSewCallBack& m_callback;
    double m_tolerance;
    // Null when all edges may be sewn.
    const IwTA<IwEdge*>* m_edgeFilter;
    std::unordered_set<const IwFace*> m_faces;
    // Vertices of the chosen faces, the candidates for joining.
    std::unordered_set<const IwVertex*> m_faceVertices;
    // From each vertex to be deleted to the one that replaces it.
    std::unordered_map<IwVertex*, IwVertex*> m_vertexKept;
    // For each kept vertex, its distance to the farthest vertex it replaces.
    std::unordered_map<IwVertex*, double> m_vertexGap;
    std::vector<EdgeJoin> m_joins;
    // The shell to be emptied and deleted, then the one that takes its children.
    std::vector<std::pair<IwShell*, IwShell*>> m_shellMoves;
};

} // namespace

// Accepts every pair that passed the tests; an override can refuse one by its edges or gap.
bool IwSewCallBack::JoinEdges(const IwEdge&, const IwEdge&, double) const {
    return true;
}

long IwSew::DoSewing(IwBrep* brep, const IwTA<IwFace*>* faces, const IwTA<IwEdge*>* edges,
                     unsigned long& joinedVertices, unsigned long& joinedEdges) const {
    if (const long injected = nmtlib::InjectedStatus("IwSew::DoSewing"); injected != IW_SUCCESS)
        return injected;
    // Zeroed before the checks, so a rejected argument or a failed plan reports no joins.
    joinedVertices = 0;
    joinedEdges = 0;
    // The negated comparison also rejects a NaN tolerance.
    if (brep == nullptr || !(m_tolerance > 0.0))
        return IW_ERR_GENERAL;
    Sewing sewing(*brep, m_callback, m_tolerance, edges);
    if (const long status = sewing.Plan(faces); status != IW_SUCCESS)
        return status;
    sewing.Carry(joinedVertices, joinedEdges);
    return IW_SUCCESS;
}
