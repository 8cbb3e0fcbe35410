/*
 * Answers connectivity questions about the faces of a solid: which faces hang together, and
 * whether they form a manifold, closed shell. The topology class reads edges and vertices out of
 * the loops of a face, and the analyzer turns them into lists from edge to faces. BuildMaps has to
 * run before faces are sorted into components, tested as a solid or dumped, because those work
 * from the stored lists or face set. The methods return 1000 on success and pass other codes
 * straight up.
 */
#include "CvTopology.h"

#include "CvNlibCollectionSolidComponents.h"

#include "iwos_ErrorMessage.h"

#include <cstdio>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvTopology";

// Returns the code it reports, so a caller can report and leave in one statement. The line is
// passed in to name the caller's position, not this one.
long ReportOutOfMemory(unsigned line) {
    iwos_ErrorMessage(1002, kSourceFile, line, nullptr);
    return 1002;
}

// Inserts value into set; the set's status.
long Insert(CvStdSet<unsigned>& set, unsigned value) {
    set.insert(value);
    return set.IsOkay();
}

long DumpMap(const char* title, const CvIndexLists& lists) {
    std::printf("%s\n", title);
    std::fflush(stdout);
    for (unsigned key = 0; key < lists.KeyLimit(); ++key) {
        if (!lists.HasList(key))
            continue;
        CvStdSet<unsigned> values;
        const long status = lists.Collect(key, values);
        if (status != 1000)
            return status;
        std::printf("    %u:", key);
        for (unsigned value : values)
            std::printf(" %u", value);
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("\n");
    std::fflush(stdout);
    return 1000;
}

// The face indices of a sensed list.
long FaceIndices(const CvTopologyAnalyzer::SensedFaceList& faces,
                 CvTopologyAnalyzer::FaceList& indices) {
    for (const auto& face : faces)
        indices.push_back(face.first);
    return indices.IsOkay();
}

} // namespace

// Counts the uses in all loops of the face, so an edge the face runs along twice, once each way,
// gives forward = 1 and reverse = 1. The senses are those of the loops; the sense of the face
// itself is applied by the caller.
long CvNlibTopology::CountEdgeUses(unsigned face, unsigned edge, unsigned& forward,
                                   unsigned& reverse) const {
    forward = 0;
    reverse = 0;
    for (unsigned loop : m_components->GetFace(face)->m_loops) {
        for (const CvNlibSolidEdgeUse* use : *m_components->GetLoop(loop)) {
            if (!use->m_isEdge || use->m_index != edge)
                continue;
            if (use->m_forward)
                ++forward;
            else
                ++reverse;
        }
    }
    return 1000;
}

// Adds to edges without clearing it, which IsManifoldSolid uses to gather the edges of many faces
// in one set.
long CvNlibTopology::GetFaceEdges(unsigned face, CvStdSet<unsigned>& edges) const {
    for (unsigned loop : m_components->GetFace(face)->m_loops) {
        for (const CvNlibSolidEdgeUse* use : *m_components->GetLoop(loop)) {
            // A use that is not an edge carries a vertex index, which must not get among the edge
            // indices.
            const long status = use->m_isEdge ? Insert(edges, use->m_index) : 1000;
            if (status != 1000)
                return status;
        }
    }
    return 1000;
}

// A loop can consist of a bare vertex use, so vertices come from both kinds of use: the two ends
// of an edge, or the index itself.
long CvNlibTopology::GetFaceVertices(unsigned face, CvStdSet<unsigned>& vertices) const {
    for (unsigned loop : m_components->GetFace(face)->m_loops) {
        for (const CvNlibSolidEdgeUse* use : *m_components->GetLoop(loop)) {
            const long status = use->m_isEdge ? GetEdgeVertices(use->m_index, vertices)
                                              : Insert(vertices, use->m_index);
            if (status != 1000)
                return status;
        }
    }
    return 1000;
}

long CvNlibTopology::GetEdgeVertices(unsigned edge, CvStdSet<unsigned>& vertices) const {
    const CvNlibSolidEdge& e = m_components->GetEdge(edge);
    const long status = Insert(vertices, e.startVertex);
    return status == 1000 ? Insert(vertices, e.endVertex) : status;
}

// The lists are chains through one shared node array. m_newest holds for each key the position of
// its newest node plus one, with 0 for none, and a node holds its value and the link to the node
// before it. After Append(2, 7) and Append(2, 9), m_newest is 0, 0, 2 and the nodes are (7, 0) and
// (9, 1).
long CvIndexLists::Append(unsigned key, unsigned value) {
    if (key >= m_newest.size()) {
        const unsigned from = m_newest.size();
        m_newest.resize(key + 1);
        if (m_newest.IsOkay() != 1000)
            return ReportOutOfMemory(__LINE__);
        // Keys skipped by the growth need the 0 as well, since it marks an empty list and ends a
        // chain.
        for (unsigned k = from; k <= key; ++k)
            m_newest[k] = 0;
    }
    // The node must take the old head as its link before the head is replaced below; the other way
    // round it would link to itself and the earlier values would be lost.
    m_nodes.push_back(CvStdPair<unsigned, unsigned>(value, m_newest[key]));
    if (m_nodes.IsOkay() != 1000)
        return ReportOutOfMemory(__LINE__);
    m_newest[key] = m_nodes.size();
    return 1000;
}

void CvIndexLists::Clear() {
    m_newest.resize(0);
    m_nodes.resize(0);
    m_newest.IsOkay();
    m_nodes.IsOkay();
}

// Walks the chain from newest to oldest, taking 1 off each link to get the node's index. It adds
// to set without clearing it, so calls for several keys build a union.
long CvIndexLists::Collect(unsigned key, CvStdSet<unsigned>& set) const {
    long status = 1000;
    for (unsigned n = HasList(key) ? m_newest[key] : 0; n != 0 && status == 1000;
         n = m_nodes[n - 1].second)
        status = Insert(set, m_nodes[n - 1].first);
    return status;
}

// Only the edge lists are built here, as the queries need no others. The faces are remembered so
// that Dump can work out the vertex lists when asked.
long CvTopologyAnalyzer::BuildMaps(const FaceList& faces) {
    m_built = true;
    m_edgeToFaces.Clear();
    m_faces = faces;
    if (m_faces.IsOkay() != 1000)
        return ReportOutOfMemory(__LINE__);
    for (unsigned face : faces) {
        const long status = AddToMaps(face, m_edgeToFaces, nullptr, nullptr);
        if (status != 1000)
            return status;
    }
    return 1000;
}

// The senses are dropped because they do not affect which faces share an edge; IsManifoldSolid
// takes them separately.
long CvTopologyAnalyzer::BuildMaps(const SensedFaceList& faces) {
    FaceList indices;
    const long status = FaceIndices(faces, indices);
    return status == 1000 ? BuildMaps(indices) : status;
}

// The two vertex lists are optional and skipped when null. The edges pass through a set first, so
// a face is listed once under an edge even if its loops use that edge twice.
long CvTopologyAnalyzer::AddToMaps(unsigned face, CvIndexLists& edgeToFaces,
                                   CvIndexLists* vertexToFaces, CvIndexLists* vertexToEdges) const {
    CvStdSet<unsigned> edges;
    long status = m_topology.GetFaceEdges(face, edges);
    if (status != 1000)
        return status;
    CvStdSet<unsigned> ends;
    for (unsigned edge : edges) {
        status = edgeToFaces.Append(edge, face);
        if (status == 1000 && vertexToEdges) {
            ends.clear();
            status = m_topology.GetEdgeVertices(edge, ends);
            for (const unsigned* v = ends.begin(); status == 1000 && v != ends.end(); ++v)
                status = vertexToEdges->Append(*v, edge);
        }
        if (status != 1000)
            return status;
    }
    if (!vertexToFaces)
        return 1000;
    // Asked of the face, not gathered from the edges above, because a loop may hold a vertex that
    // no edge touches.
    CvStdSet<unsigned> vertices;
    status = m_topology.GetFaceVertices(face, vertices);
    for (const unsigned* v = vertices.begin(); status == 1000 && v != vertices.end(); ++v)
        status = vertexToFaces->Append(*v, face);
    return status;
}

// Flood fill over shared edges. The value 0 means not yet reached, and components are numbered
// from 1. If faces 1 and 2 share an edge and 3 and 4 share another, the map becomes 1, 1, 2, 2 and
// count is 2.
long CvTopologyAnalyzer::SortFacesIntoConnectedComponents(const FaceList& faces,
                                                          ComponentMap& components,
                                                          unsigned& count) const {
    long status = 1000;
    for (const unsigned* f = faces.begin(); status == 1000 && f != faces.end(); ++f) {
        components[*f] = 0;
        status = components.IsOkay();
    }
    if (status != 1000)
        return status;
    unsigned component = 1;
    CvStdVector<unsigned> stack;
    // AddNeighboringFaces changes values in this map but inserts no entries, so the iteration
    // stays valid.
    for (auto& entry : components) {
        if (entry.second != 0)
            continue;
        // A face is labelled when pushed, not when popped, so it cannot be pushed a second time
        // through another edge.
        entry.second = component;
        stack.push_back(entry.first);
        status = stack.IsOkay();
        while (status == 1000 && stack.size() > 0) {
            const unsigned face = stack.back();
            stack.pop_back();
            status = AddNeighboringFaces(face, component, stack, components);
        }
        if (status != 1000)
            return status;
        ++component;
    }
    count = component - 1;
    return 1000;
}

long CvTopologyAnalyzer::SortFacesIntoConnectedComponents(const SensedFaceList& faces,
                                                          ComponentMap& components,
                                                          unsigned& count) const {
    FaceList indices;
    const long status = FaceIndices(faces, indices);
    return status == 1000 ? SortFacesIntoConnectedComponents(indices, components, count) : status;
}

// Labels and pushes the unreached faces that share an edge with face. The face finds itself among
// its neighbours too, but is skipped because it already has a label.
long CvTopologyAnalyzer::AddNeighboringFaces(unsigned face, unsigned component,
                                             CvStdVector<unsigned>& stack,
                                             ComponentMap& components) const {
    cv_assert(m_built, kSourceFile, __LINE__);
    CvStdSet<unsigned> edges;
    long status = m_topology.GetFaceEdges(face, edges);
    CvStdSet<unsigned> neighbours;
    for (const unsigned* e = edges.begin(); status == 1000 && e != edges.end(); ++e)
        status = m_edgeToFaces.Collect(*e, neighbours);
    if (status != 1000)
        return status;
    for (unsigned neighbour : neighbours) {
        auto* entry = components.find(neighbour);
        // The stored lists name a face the caller did not pass. The faces given must therefore
        // include every built face that can be reached from them.
        if (entry == components.end())
            return 1001;
        if (entry->second != 0) {
            // Sharing an edge works both ways and a component is finished before the next begins,
            // so a labelled neighbour must belong to the current one.
            cv_assert(entry->second == component, kSourceFile, __LINE__);
            continue;
        }
        entry->second = component;
        stack.push_back(neighbour);
        status = stack.IsOkay();
        if (status != 1000)
            return status;
    }
    return 1000;
}

// Manifold means that no edge is used more than once in the same direction, closed that each edge
// is used once in both. An empty face list passes as both. Connectedness is not tested.
long CvTopologyAnalyzer::IsManifoldSolid(const SensedFaceList& faces, bool& manifold,
                                         bool& closed) const {
    manifold = false;
    closed = false;
    CvStdMap<unsigned, bool> senses;
    CvStdSet<unsigned> edges;
    long status = 1000;
    for (const auto* f = faces.begin(); status == 1000 && f != faces.end(); ++f) {
        senses[f->first] = f->second;
        status = senses.IsOkay();
        if (status == 1000)
            status = m_topology.GetFaceEdges(f->first, edges);
    }
    if (status != 1000)
        return status;
    bool closedSoFar = true;
    CvStdSet<unsigned> users;
    for (unsigned edge : edges) {
        users.clear();
        status = m_edgeToFaces.Collect(edge, users);
        if (status != 1000)
            return status;
        unsigned forward = 0;
        unsigned reverse = 0;
        for (unsigned face : users) {
            const auto* sense = senses.find(face);
            // The stored lists may cover more faces than the ones asked about; the others must not
            // count.
            if (sense == senses.end())
                continue;
            unsigned along = 0;
            unsigned against = 0;
            status = m_topology.CountEdgeUses(face, edge, along, against);
            if (status != 1000)
                return status;
            // A face with a false sense swaps its directions. Two true faces using an edge in
            // opposite ways give 1 and 1, while two using it the same way give forward = 2.
            forward += sense->second ? along : against;
            reverse += sense->second ? against : along;
        }
        // A shape that is not manifold is an answer, not an error: 1000 is returned with both
        // flags still false.
        if (forward > 1 || reverse > 1)
            return 1000;
        // An edge used one way only is a border. The shape can still be manifold, so the loop goes
        // on.
        if (forward == 0 || reverse == 0)
            closedSoFar = false;
    }
    manifold = true;
    closed = closedSoFar;
    return 1000;
}

// Builds all three lists afresh in local variables from the remembered faces, leaving the stored
// edge lists untouched.
long CvTopologyAnalyzer::Dump() const {
    if (!m_built)
        return 1001;
    CvIndexLists edgeToFaces;
    CvIndexLists vertexToFaces;
    CvIndexLists vertexToEdges;
    long status = 1000;
    for (const unsigned* f = m_faces.begin(); status == 1000 && f != m_faces.end(); ++f)
        status = AddToMaps(*f, edgeToFaces, &vertexToFaces, &vertexToEdges);
    if (status == 1000)
        status = DumpMap("Edges to faces:", edgeToFaces);
    if (status == 1000)
        status = DumpMap("Vertices to faces:", vertexToFaces);
    if (status == 1000)
        status = DumpMap("Vertices to edges:", vertexToEdges);
    return status;
}
