#include "CvNlibCollectionFacets.h"
#include "CvNlibCollectionChecks.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibSurfaceAnalytic.h"

#include "nlib/geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The side of facet that runs from vertex from to vertex to, or -1.
int SideFromTo(const CvFacet& facet, std::uint32_t from, std::uint32_t to) {
    for (int side = 0; side < 3; ++side) {
        if (facet.m_vertices[side] == from && facet.m_vertices[(side + 1) % 3] == to)
            return side;
    }
    return -1;
}

bool HoldsVertex(const CvFacet& facet, std::uint32_t vertex) {
    return facet.m_vertices[0] == vertex || facet.m_vertices[1] == vertex ||
           facet.m_vertices[2] == vertex;
}

// The neighbour across a side is the first facet in vector order, other than the facet itself,
// whose vertices include both ends of the side. The facets of each vertex, in vector order, find
// it without looking at every facet: one entry (vertex, position) per corner, sorted. Switching a
// facet's orientation keeps its vertices, so the index stays valid while the facets turn.
class CvFacetNeighbours {
public:
    explicit CvFacetNeighbours(const CvFacets& facets) : m_facets(facets) {}

    // 1001 for a null facet, 1002 when the index cannot be allocated.
    long Build() {
        const unsigned count = m_facets.size();
        // The vector's limit on its length.
        if (count >= 2147483647u / 3)
            return 1002;
        m_entries.resize(3 * count);
        if (m_entries.IsOkay() != 1000)
            return 1002;
        for (unsigned position = 0; position < count; ++position) {
            const CvFacet* facet = m_facets[position];
            if (!facet)
                return 1001;
            for (int corner = 0; corner < 3; ++corner)
                m_entries[3 * position + corner] =
                    Entry(facet->m_vertices[corner]) << 32 | position;
        }
        std::sort(m_entries.begin(), m_entries.end());
        return 1000;
    }

    // The neighbour of facet across the side from a to b, or null; agrees when the neighbour runs
    // that side from b to a, as a consistently oriented neighbour does.
    CvFacet* Find(const CvFacet* facet, std::uint32_t a, std::uint32_t b, bool& agrees) const {
        const Entry key = Entry(a) << 32;
        for (const Entry* entry = std::lower_bound(m_entries.begin(), m_entries.end(), key);
             entry != m_entries.end() && *entry >> 32 == a; ++entry) {
            CvFacet* candidate = m_facets[static_cast<unsigned>(*entry)];
            if (candidate != facet && HoldsVertex(*candidate, b)) {
                agrees = SideFromTo(*candidate, b, a) >= 0;
                return candidate;
            }
        }
        agrees = false;
        return nullptr;
    }

private:
    using Entry = std::uint64_t;

    const CvFacets& m_facets;
    CvStdVector<Entry> m_entries;
};

bool HasStoreVertices(const CvNlibSolidComponents& store, const CvFacet* facet) {
    const unsigned count = store.GetNumberVertices();
    return facet && facet->m_vertices[0] < count && facet->m_vertices[1] < count &&
           facet->m_vertices[2] < count;
}

// The least x of the facet's points and how steeply the facet falls away from the vertex that
// has it (the earlier of equal ones): |dx / dy| from that vertex to the mean of the other two.
// A zero dy gives infinity, or not-a-number with a zero dx, which loses every comparison.
void GetFacetExtremeVertex(const point (&p)[3], double& leastX, double& steepness) {
    int t = 0;
    for (int i = 1; i < 3; ++i) {
        if (p[i].x < p[t].x)
            t = i;
    }
    const point& u = p[(t + 1) % 3];
    const point& v = p[(t + 2) % 3];
    leastX = p[t].x;
    steepness = std::fabs((p[t].x - (u.x + v.x) / 2) / (p[t].y - (u.y + v.y) / 2));
}

void GetFacetPoints(const CvNlibSolidComponents& store, const CvFacet& facet, point (&p)[3]) {
    for (int i = 0; i < 3; ++i)
        p[i] = store.GetVertex(facet.m_vertices[i]);
}

// The edge of side of facet: the one its reference names, checked to run along the side, or a
// new straight edge that the side's neighbour, when it agrees, gets reversed on its own side.
long FindOrMakeSideEdge(CvNlibSolidComponents& store, const CvFacetNeighbours& neighbours,
                        CvFacet& facet, int side, unsigned& edge, bool& forward) {
    const std::uint32_t a = facet.m_vertices[side];
    const std::uint32_t b = facet.m_vertices[(side + 1) % 3];
    const std::int32_t reference = facet.m_edgeReferences[side];
    if (reference != 0) {
        forward = reference > 0;
        edge = forward ? static_cast<unsigned>(reference) - 1
                       : static_cast<unsigned>(-(reference + 1));
        bool runs = edge < store.GetNumberEdges();
        if (runs) {
            const CvNlibSolidEdge& record = store.GetEdge(edge);
            runs = (forward ? record.startVertex : record.endVertex) == a &&
                   (forward ? record.endVertex : record.startVertex) == b;
        }
        return cv_assert2(runs, kCollectionSourceFile, __LINE__, 1005);
    }
    forward = true;
    const long status = store.AddStraightEdge(a, b, 0.0, edge);
    if (status != 1000)
        return status;
    bool agrees = false;
    CvFacet* neighbour = neighbours.Find(&facet, a, b, agrees);
    if (!neighbour)
        return 1000;
    if (!agrees)
        return 1001;
    neighbour->m_edgeReferences[SideFromTo(*neighbour, b, a)] =
        -static_cast<std::int32_t>(edge) - 1;
    return 1000;
}

// One loop over the facet's three side edges and a planar face bounded by it.
long AddFacetFace(CvNlibSolidComponents& store, const CvFacetNeighbours& neighbours, CvFacet& facet,
                  unsigned& face) {
    unsigned loop = 0;
    long status = store.AddLoop(loop);
    for (int side = 0; side < 3 && status == 1000; ++side) {
        unsigned edge = 0;
        bool forward = true;
        status = FindOrMakeSideEdge(store, neighbours, facet, side, edge, forward);
        if (status == 1000)
            status = store.AddLoopEdge(loop, true, edge, forward);
    }
    if (status != 1000)
        return status;
    auto* plane = new CvNlibPlane;
    if (!plane)
        return ReportCollectionOutOfMemory(__LINE__);
    point p[3];
    GetFacetPoints(store, facet, p);
    CvStdVector<unsigned> loops;
    loops.push_back(loop);
    status = loops.IsOkay();
    if (status == 1000)
        status = plane->SetPlaneFromPoints(p[0], p[1], p[2]);
    if (status != 1000) {
        delete plane;
        return status;
    }
    status = store.AddNewFace(plane, true, true, loops, 0.0, face);
    return status == 1000 ? store.BindInfiniteFace(face) : status;
}

} // namespace

void CvFacet::SwitchOrientation() {
    std::swap(m_vertices[0], m_vertices[2]);
}

long CvFacetTools::MakeOrientationsAgree(const CvFacets& facets) {
    if (facets.IsOkay() != 1000)
        return 1002;
    long status = cv_assert2(facets.size() > 0, kCollectionSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    CvFacetNeighbours neighbours(facets);
    status = neighbours.Build();
    if (status != 1000)
        return status;
    CvFacets stack;
    facets[0]->m_oriented = true;
    stack.push_back(facets[0]);
    if (stack.IsOkay() != 1000)
        return 1002;
    while (stack.size() > 0) {
        const CvFacet* facet = stack.back();
        stack.pop_back();
        for (int side = 0; side < 3; ++side) {
            bool agrees = false;
            CvFacet* neighbour = neighbours.Find(facet, facet->m_vertices[side],
                                                 facet->m_vertices[(side + 1) % 3], agrees);
            if (!neighbour)
                continue;
            if (neighbour->m_oriented) {
                if (!agrees)
                    return 1001;
                continue;
            }
            if (!agrees)
                neighbour->SwitchOrientation();
            neighbour->m_oriented = true;
            stack.push_back(neighbour);
            if (stack.IsOkay() != 1000)
                return 1002;
        }
    }
    for (const CvFacet* facet : facets) {
        if (!facet->m_oriented)
            return 1001;
    }
    return 1000;
}

long CvFacetTools::IsOrientationCorrect(const CvNlibSolidComponents& store, const CvFacets& facets,
                                        bool& correct) {
    if (facets.IsOkay() != 1000)
        return 1002;
    const long status = cv_assert2(facets.size() > 0, kCollectionSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    point chosen[3]{};
    double chosenX = 0.0;
    double chosenSteepness = 0.0;
    for (unsigned i = 0; i < facets.size(); ++i) {
        if (!HasStoreVertices(store, facets[i]))
            return 1001;
        point p[3];
        GetFacetPoints(store, *facets[i], p);
        double leastX = 0.0;
        double steepness = 0.0;
        GetFacetExtremeVertex(p, leastX, steepness);
        if (i == 0 || leastX < chosenX || (leastX == chosenX && steepness < chosenSteepness)) {
            std::copy(p, p + 3, chosen);
            chosenX = leastX;
            chosenSteepness = steepness;
        }
    }
    point u{chosen[1].x - chosen[0].x, chosen[1].y - chosen[0].y, chosen[1].z - chosen[0].z};
    point v{chosen[2].x - chosen[0].x, chosen[2].y - chosen[0].y, chosen[2].z - chosen[0].z};
    point normal{};
    G_veccro(&u, &v, &normal);
    correct = normal.x < 0;
    return 1000;
}

long CvFacetTools::MakeShell(CvNlibSolidComponents& store, const CvFacets& facets, unsigned first,
                             unsigned end, CvNlibShell*& shell) {
    shell = nullptr;
    if (facets.IsOkay() != 1000)
        return 1002;
    if (first > end || end > facets.size())
        return 1001;
    for (unsigned i = first; i < end; ++i) {
        if (!HasStoreVertices(store, facets[i]))
            return 1001;
    }
    CvFacetNeighbours neighbours(facets);
    long status = neighbours.Build();
    if (status != 1000)
        return status;
    for (unsigned i = first; i < end; ++i)
        std::fill(facets[i]->m_edgeReferences, facets[i]->m_edgeReferences + 3, 0);
    CvNlibShellFaces faces;
    for (unsigned i = first; i < end; ++i) {
        unsigned face = 0;
        status = AddFacetFace(store, neighbours, *facets[i], face);
        if (status != 1000)
            return status;
        faces.push_back(CvStdPair<unsigned, bool>(face, true));
        if (faces.IsOkay() != 1000)
            return 1002;
    }
    status = AssertEdgeAndLoopIntegrity(store, 0.00001);
    if (status != 1000)
        return status;
    shell = new CvNlibShell(store);
    if (!shell)
        return ReportCollectionOutOfMemory(__LINE__);
    bool manifold = false;
    bool closed = false;
    status = CalculateShellStatus(faces, store, manifold, closed);
    return status == 1000 ? shell->SetFaces(faces, manifold, closed) : status;
}
