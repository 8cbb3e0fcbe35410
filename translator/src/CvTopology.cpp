#include "CvTopology.h"

#include "CvNlibCollectionSolidComponents.h"

#include "iwos_ErrorMessage.h"

#include <cstdio>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvTopology";

long ReportOutOfMemory(unsigned line) {
    iwos_ErrorMessage(1002, kSourceFile, line, nullptr);
    return 1002;
}

// Inserts value into set; the set's status.
long Insert(CvStdSet<unsigned>& set, unsigned value) {
    set.insert(value);
    return set.IsOkay();
}

// Appends value to the list of key, creating the list when key is absent.
long AppendToList(CvStdMap<unsigned, CvListNode*>& map, unsigned key, unsigned value) {
    CvListNode*& head = map[key];
    const long status = map.IsOkay();
    return status == 1000 ? CvListNode::Append(head, value) : status;
}

// Inserts every value of the list of key (none when key is absent) into set.
long CollectList(const CvStdMap<unsigned, CvListNode*>& map, unsigned key,
                 CvStdSet<unsigned>& set) {
    const auto* found = map.find(key);
    if (found == map.end())
        return 1000;
    long status = 1000;
    for (const CvListNode* n = found->second; n && status == 1000; n = n->next)
        status = Insert(set, n->value);
    return status;
}

void DeleteLists(CvStdMap<unsigned, CvListNode*>* map) {
    if (!map)
        return;
    if (map->IsOkay() == 1000) {
        for (const auto& entry : *map) {
            for (CvListNode* n = entry.second; n;) {
                CvListNode* next = n->next;
                delete n;
                n = next;
            }
        }
    }
    delete map;
}

long DumpMap(const char* title, const CvStdMap<unsigned, CvListNode*>& map) {
    std::printf("%s\n", title);
    std::fflush(stdout);
    for (const auto& entry : map) {
        CvStdSet<unsigned> values;
        const long status = CollectList(map, entry.first, values);
        if (status != 1000)
            return status;
        std::printf("    %u:", entry.first);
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

long CvNlibTopology::GetFaceEdges(unsigned face, CvStdSet<unsigned>& edges) const {
    for (unsigned loop : m_components->GetFace(face)->m_loops) {
        for (const CvNlibSolidEdgeUse* use : *m_components->GetLoop(loop)) {
            const long status = use->m_isEdge ? Insert(edges, use->m_index) : 1000;
            if (status != 1000)
                return status;
        }
    }
    return 1000;
}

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

long CvListNode::Append(CvListNode*& head, unsigned value) {
    CvListNode* node = new CvListNode;
    if (!node)
        return ReportOutOfMemory(__LINE__);
    node->value = value;
    CvListNode** end = &head;
    while (*end)
        end = &(*end)->next;
    *end = node;
    return 1000;
}

CvTopologyAnalyzer::~CvTopologyAnalyzer() {
    DeleteLists(m_edgeToFaces);
    DeleteLists(m_vertexToFaces);
    DeleteLists(m_vertexToEdges);
}

long CvTopologyAnalyzer::BuildMaps(const FaceList& faces) {
    DeleteLists(m_edgeToFaces);
    DeleteLists(m_vertexToFaces);
    DeleteLists(m_vertexToEdges);
    m_edgeToFaces = new ListMap;
    m_vertexToFaces = new ListMap;
    m_vertexToEdges = new ListMap;
    if (!m_edgeToFaces || !m_vertexToFaces || !m_vertexToEdges)
        return ReportOutOfMemory(__LINE__);
    for (unsigned face : faces) {
        const long status = AddToMaps(face);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvTopologyAnalyzer::BuildMaps(const SensedFaceList& faces) {
    FaceList indices;
    const long status = FaceIndices(faces, indices);
    return status == 1000 ? BuildMaps(indices) : status;
}

long CvTopologyAnalyzer::AddToMaps(unsigned face) {
    CvStdSet<unsigned> edges;
    long status = m_topology.GetFaceEdges(face, edges);
    if (status != 1000)
        return status;
    CvStdSet<unsigned> ends;
    for (unsigned edge : edges) {
        status = AppendToList(*m_edgeToFaces, edge, face);
        ends.clear();
        if (status == 1000)
            status = m_topology.GetEdgeVertices(edge, ends);
        for (const unsigned* v = ends.begin(); status == 1000 && v != ends.end(); ++v)
            status = AppendToList(*m_vertexToEdges, *v, edge);
        if (status != 1000)
            return status;
    }
    CvStdSet<unsigned> vertices;
    status = m_topology.GetFaceVertices(face, vertices);
    for (const unsigned* v = vertices.begin(); status == 1000 && v != vertices.end(); ++v)
        status = AppendToList(*m_vertexToFaces, *v, face);
    return status;
}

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
    for (auto& entry : components) {
        if (entry.second != 0)
            continue;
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

long CvTopologyAnalyzer::AddNeighboringFaces(unsigned face, unsigned component,
                                             CvStdVector<unsigned>& stack,
                                             ComponentMap& components) const {
    cv_assert(m_edgeToFaces && m_vertexToFaces, kSourceFile, __LINE__);
    CvStdSet<unsigned> edges;
    long status = m_topology.GetFaceEdges(face, edges);
    CvStdSet<unsigned> neighbours;
    for (const unsigned* e = edges.begin(); status == 1000 && e != edges.end(); ++e)
        status = CollectList(*m_edgeToFaces, *e, neighbours);
    if (status != 1000)
        return status;
    for (unsigned neighbour : neighbours) {
        auto* entry = components.find(neighbour);
        if (entry == components.end())
            return 1001;
        if (entry->second != 0) {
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
        status = CollectList(*m_edgeToFaces, edge, users);
        if (status != 1000)
            return status;
        unsigned forward = 0;
        unsigned reverse = 0;
        for (unsigned face : users) {
            const auto* sense = senses.find(face);
            if (sense == senses.end())
                continue;
            unsigned along = 0;
            unsigned against = 0;
            status = m_topology.CountEdgeUses(face, edge, along, against);
            if (status != 1000)
                return status;
            forward += sense->second ? along : against;
            reverse += sense->second ? against : along;
        }
        if (forward > 1 || reverse > 1)
            return 1000;
        if (forward == 0 || reverse == 0)
            closedSoFar = false;
    }
    manifold = true;
    closed = closedSoFar;
    return 1000;
}

long CvTopologyAnalyzer::Dump() const {
    if (!m_edgeToFaces || !m_vertexToFaces || !m_vertexToEdges)
        return 1001;
    long status = DumpMap("Edges to faces:", *m_edgeToFaces);
    if (status == 1000)
        status = DumpMap("Vertices to faces:", *m_vertexToFaces);
    if (status == 1000)
        status = DumpMap("Vertices to edges:", *m_vertexToEdges);
    return status;
}
