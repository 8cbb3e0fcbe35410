// Solids that touch along edges, read as one open-shell B-rep: a file's shell where more than
// two faces meet at an edge is not manifold, so the reader keeps its faces as loose sheets that
// still share their edges. Cut at those edges, the faces fall into groups that each close up.

#include "CvTSLibShellConvertor.h"

#include "CvNlibCollectionBrep.h"

#include <algorithm>

namespace {

// One use of an edge by a face of the B-rep: the face's place in the list of faces, and whether
// the use runs along the edge as the face is used.
struct FaceEdgeUse {
    unsigned edge = 0;
    unsigned face = 0;
    bool along = false;
};

unsigned Root(CvStdVector<unsigned>& parent, unsigned x) {
    while (parent[x] != x)
        x = parent[x] = parent[parent[x]];
    return x;
}

// Every edge use of the faces, sorted by edge.
long CollectEdgeUses(const CvNlibSolidComponents& store, const CvNlibShellFaces& faces,
                     CvStdVector<FaceEdgeUse>& uses) {
    for (unsigned f = 0; f < faces.size(); ++f) {
        const CvNlibSolidFace* face = store.GetFace(faces[f].first);
        if (!face)
            return 1001;
        for (const std::uint32_t loopIndex : face->m_loops) {
            const CvNlibSolidLoop* loop = store.GetLoop(loopIndex);
            if (!loop)
                return 1001;
            for (const CvNlibSolidEdgeUse* use : *loop)
                if (use->m_isEdge)
                    uses.push_back({use->m_index, f, use->m_forward == faces[f].second});
        }
    }
    if (const long status = uses.IsOkay(); status != 1000)
        return status;
    std::stable_sort(uses.begin(), uses.end(),
                     [](const FaceEdgeUse& a, const FaceEdgeUse& b) { return a.edge < b.edge; });
    return 1000;
}

} // namespace

long CvFindTouchingSolids(const CvNlibSolidComponents& store, const CvNlibBrep& brep,
                          CvStdVector<CvNlibShellFaces>& solids) {
    solids.clear();
    if (!brep.IsOpenShell())
        return 1000;
    CvNlibShellFaces faces;
    for (const CvNlibShell* shell : brep.GetOpenShells())
        for (const CvStdPair<unsigned, bool>& face : shell->GetFaces())
            faces.push_back(face);
    if (const long status = faces.IsOkay(); status != 1000)
        return status;
    CvStdVector<FaceEdgeUse> uses;
    CvStdVector<unsigned> parent;
    parent.resize(faces.size());
    if (const long status = parent.IsOkay(); status != 1000)
        return status;
    for (unsigned f = 0; f < faces.size(); ++f)
        parent[f] = f;
    if (const long status = CollectEdgeUses(store, faces, uses); status != 1000)
        return status;
    // Faces meeting at an edge of two uses belong together; a free edge leaves the faces open.
    bool touching = false;
    for (unsigned first = 0, end = 0; first < uses.size(); first = end) {
        for (end = first + 1; end < uses.size() && uses[end].edge == uses[first].edge;)
            ++end;
        if (end - first == 1)
            return 1000;
        if (end - first == 2)
            parent[Root(parent, uses[first].face)] = Root(parent, uses[first + 1].face);
        else
            touching = true;
    }
    if (!touching)
        return 1000;
    // At every edge, each group has exactly two uses, running it opposite ways.
    for (unsigned first = 0, end = 0; first < uses.size(); first = end) {
        for (end = first + 1; end < uses.size() && uses[end].edge == uses[first].edge;)
            ++end;
        for (unsigned i = first; i < end; ++i) {
            unsigned same = 0;
            bool opposite = true;
            for (unsigned j = first; j < end; ++j)
                if (j != i && Root(parent, uses[j].face) == Root(parent, uses[i].face)) {
                    ++same;
                    opposite = opposite && uses[j].along != uses[i].along;
                }
            if (same != 1 || !opposite)
                return 1000;
        }
    }
    CvStdVector<unsigned> solidOfRoot;
    solidOfRoot.resize(faces.size());
    if (const long status = solidOfRoot.IsOkay(); status != 1000)
        return status;
    for (unsigned f = 0; f < faces.size(); ++f) {
        const unsigned root = Root(parent, f);
        if (root != f)
            continue;
        solidOfRoot[root] = solids.size();
        solids.push_back(CvNlibShellFaces());
        if (const long status = solids.IsOkay(); status != 1000)
            return status;
    }
    for (unsigned f = 0; f < faces.size(); ++f) {
        CvNlibShellFaces& solid = solids[solidOfRoot[Root(parent, f)]];
        solid.push_back(faces[f]);
        if (const long status = solid.IsOkay(); status != 1000)
            return status;
    }
    return 1000;
}
