#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionShell.h"
#include "CvNlibCollectionSolidHelpers.h"

#include <algorithm>
#include <cstdint>

namespace {

bool AreFacesInStore(const CvNlibSolidComponents& components, const CvNlibShellFaces& faces) {
    for (const CvStdPair<unsigned, bool>& entry : faces) {
        if (entry.first >= components.GetNumberFaces())
            return false;
    }
    return true;
}

// Sorts values by their upper half, keeping the order of values with equal halves: a byte at a
// time from the lowest, skipping a byte on which all values agree.
long SortByUpperHalf(CvStdVector<std::uint64_t>& values) {
    const unsigned n = values.size();
    CvStdVector<std::uint64_t> other;
    other.resize(n);
    if (other.IsOkay() != 1000)
        return ReportCollectionOutOfMemory(__LINE__);
    std::uint64_t* from = values.begin();
    std::uint64_t* to = other.begin();
    for (unsigned shift = 32; n > 0 && shift < 64; shift += 8) {
        // start[d + 1] counts the values of byte d, then start[d] is the first place of byte d.
        unsigned start[257] = {};
        for (unsigned i = 0; i < n; ++i)
            ++start[(from[i] >> shift & 0xFF) + 1];
        if (start[(from[0] >> shift & 0xFF) + 1] == n)
            continue;
        for (unsigned d = 1; d < 257; ++d)
            start[d] += start[d - 1];
        for (unsigned i = 0; i < n; ++i)
            to[start[from[i] >> shift & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != values.begin())
        values.CvSwap(other);
    return 1000;
}

// The distinct faces of a list in ascending order, as (face << 32 | sense), each with the sense
// of its last listing.
long DistinctFaces(const CvNlibShellFaces& faces, CvStdVector<std::uint64_t>& distinct) {
    const unsigned n = faces.size();
    distinct.resize(n);
    if (distinct.IsOkay() != 1000)
        return ReportCollectionOutOfMemory(__LINE__);
    const CvStdPair<unsigned, bool>* listed = faces.begin();
    for (unsigned i = 0; i < n; ++i)
        distinct.begin()[i] = std::uint64_t{listed[i].first} << 32 | i;
    const long status = SortByUpperHalf(distinct);
    if (status != 1000)
        return status;
    std::uint64_t* face = distinct.begin();
    unsigned count = 0;
    for (unsigned i = 0; i < n; ++i) {
        const std::uint64_t index = face[i] >> 32;
        if (i + 1 < n && face[i + 1] >> 32 == index)
            continue;
        const bool sense = listed[static_cast<std::uint32_t>(face[i])].second;
        face[count++] = index << 32 | (sense ? 1u : 0u);
    }
    distinct.resize(count);
    return distinct.IsOkay() == 1000 ? 1000 : ReportCollectionOutOfMemory(__LINE__);
}

// Every edge use of the distinct faces as (edge << 32 | rank << 1 | along), sorted so that the
// uses of one edge lie together: rank is the face's place among the distinct faces, along
// whether the use runs with the edge once the face's sense is applied.
long SortedEdgeUses(const CvNlibSolidComponents& components,
                    const CvStdVector<std::uint64_t>& distinct, CvStdVector<std::uint64_t>& uses) {
    unsigned total = 0;
    for (std::uint64_t face : distinct) {
        for (unsigned loop : components.GetFace(static_cast<unsigned>(face >> 32))->m_loops)
            total += components.GetLoop(loop)->size();
    }
    uses.resize(total);
    if (uses.IsOkay() != 1000)
        return ReportCollectionOutOfMemory(__LINE__);
    std::uint64_t* next = uses.begin();
    for (unsigned rank = 0; rank < distinct.size(); ++rank) {
        const bool sense = (distinct[rank] & 1) != 0;
        const CvNlibSolidFace* face =
            components.GetFace(static_cast<unsigned>(distinct[rank] >> 32));
        for (unsigned loop : face->m_loops) {
            for (const CvNlibSolidEdgeUse* use : *components.GetLoop(loop)) {
                if (use->m_isEdge)
                    *next++ = std::uint64_t{use->m_index} << 32 | std::uint64_t{rank} << 1 |
                              (use->m_forward == sense ? 1u : 0u);
            }
        }
    }
    uses.resize(static_cast<unsigned>(next - uses.begin()));
    if (uses.IsOkay() != 1000)
        return ReportCollectionOutOfMemory(__LINE__);
    return SortByUpperHalf(uses);
}

unsigned RankOf(std::uint64_t use) {
    return static_cast<std::uint32_t>(use) >> 1;
}

// The root of rank's set; the root of a set is its smallest rank.
unsigned FindRoot(unsigned* parent, unsigned rank) {
    while (parent[rank] != rank) {
        parent[rank] = parent[parent[rank]];
        rank = parent[rank];
    }
    return rank;
}

// Appends (manifold, closed) of each edge-connected group of faces to status, in the order of
// the groups' smallest face; nothing for no faces. A face listed twice counts once, with the
// sense of its last listing. Manifold: no edge used twice in one direction; closed as well: every
// edge used once in each direction.
long AppendGroupStatus(const CvNlibSolidComponents& components, const CvNlibShellFaces& faces,
                       CvStdVector<CvNlibShellStatus>& status) {
    if (!AreFacesInStore(components, faces))
        return 1001;
    CvStdVector<std::uint64_t> distinct;
    CvStdVector<std::uint64_t> uses;
    long result = DistinctFaces(faces, distinct);
    if (result == 1000)
        result = SortedEdgeUses(components, distinct, uses);
    if (result != 1000)
        return result;
    const unsigned faceCount = distinct.size();
    const std::uint64_t* use = uses.begin();
    const unsigned useCount = uses.size();
    // Faces that share an edge are joined into one set, each face pointing to a smaller one in
    // its set or to itself at the root.
    CvStdVector<unsigned> sets;
    sets.resize(faceCount);
    if (sets.IsOkay() != 1000)
        return ReportCollectionOutOfMemory(__LINE__);
    unsigned* parent = sets.begin();
    for (unsigned rank = 0; rank < faceCount; ++rank)
        parent[rank] = rank;
    for (unsigned first = 0, i = 1; i < useCount; ++i) {
        if (use[i] >> 32 != use[first] >> 32) {
            first = i;
            continue;
        }
        const unsigned a = FindRoot(parent, RankOf(use[first]));
        const unsigned b = FindRoot(parent, RankOf(use[i]));
        parent[std::max(a, b)] = std::min(a, b);
    }
    // Each face is given the number of its set instead, from 0 in the order of the roots, which is
    // that of the sets' smallest faces: a face's parent, smaller, has its number already.
    unsigned* groupOf = parent;
    unsigned groupCount = 0;
    for (unsigned rank = 0; rank < faceCount; ++rank)
        groupOf[rank] = parent[rank] == rank ? groupCount++ : groupOf[parent[rank]];
    CvStdVector<CvNlibShellStatus> flags;
    flags.resize(groupCount);
    if (flags.IsOkay() != 1000)
        return ReportCollectionOutOfMemory(__LINE__);
    CvNlibShellStatus* flag = flags.begin();
    for (unsigned g = 0; g < groupCount; ++g)
        flag[g] = CvNlibShellStatus(true, true);
    for (unsigned first = 0; first < useCount;) {
        unsigned forward = 0;
        unsigned next = first;
        for (; next < useCount && use[next] >> 32 == use[first] >> 32; ++next)
            forward += use[next] & 1;
        const unsigned reverse = next - first - forward;
        CvNlibShellStatus& of = flag[groupOf[RankOf(use[first])]];
        if (forward > 1 || reverse > 1)
            of.first = false;
        if (forward == 0 || reverse == 0)
            of.second = false;
        first = next;
    }
    for (unsigned g = 0; g < groupCount; ++g) {
        flag[g].second = flag[g].first && flag[g].second;
        status.push_back(flag[g]);
    }
    return status.IsOkay();
}

} // namespace

long CvFindFaceComponents(const CvNlibSolidComponents& components, CvTopologyAnalyzer& analyzer,
                          const CvNlibShellFaces& faces,
                          CvTopologyAnalyzer::ComponentMap& componentOf, unsigned& count) {
    if (!AreFacesInStore(components, faces))
        return 1001;
    long result = analyzer.BuildMaps(faces);
    if (result == 1000)
        result = analyzer.SortFacesIntoConnectedComponents(faces, componentOf, count);
    if (result == 1000)
        result = componentOf.IsOkay();
    return result;
}

long CalculateManifoldStatus(const CvNlibSolidComponents& components, const CvNlibShellFaces& faces,
                             CvStdVector<CvNlibShellStatus>& status) {
    return faces.size() == 0 ? 1001 : AppendGroupStatus(components, faces, status);
}

long CalculateShellStatus(const CvNlibShellFaces& faces, const CvNlibSolidComponents& components,
                          bool& manifold, bool& closed) {
    CvStdVector<CvNlibShellStatus> status;
    const long result = CalculateManifoldStatus(components, faces, status);
    if (result != 1000)
        return result;
    if (status.size() > 1)
        return 2334;
    manifold = status[0].first;
    closed = status[0].second;
    return 1000;
}

long CheckForManifoldEdges(const CvNlibShell& shell, bool& manifold) {
    CvStdVector<CvNlibShellStatus> status;
    const long result = AppendGroupStatus(shell.GetComponents(), shell.GetFaces(), status);
    if (result != 1000)
        return result;
    manifold = true;
    for (const CvNlibShellStatus& group : status)
        manifold = manifold && group.first;
    return 1000;
}
