/*
 * Shares one store of vertices, edges, loops and faces between handles by counting references.
 * Copying a handle or calling Reset attaches to the same store, so a change made through one
 * handle shows in the others that share it. MakeOwnCopy and MakeOwnCopyOf detach a handle by
 * giving it a deep copy. The other methods pass straight to the store and need a handle that has
 * one. Parts are named by their index in the store's lists, and statuses are 1000 for success and
 * another number for failure.
 */
#include "CvNlibCollectionSolidComponents.h"

#include "CvNlibCollectionStore.h"

// Create hands out a store with a count of zero, so this first handle has to add its own
// reference. If no store could be made the handle stays empty.
CvNlibSolidComponents::CvNlibSolidComponents() : m_store(CvNlibSolidComponentsInternal::Create()) {
    if (m_store)
        m_store->AddReference();
}

CvNlibSolidComponents::CvNlibSolidComponents(const CvNlibSolidComponents& other)
    : m_store(other.m_store) {
    if (m_store)
        m_store->AddReference();
}

CvNlibSolidComponents::~CvNlibSolidComponents() {
    UnhookCurrent();
}

// Gives up this handle's reference and deletes the store with the last one: a count of 2 drops to
// 1 and the store lives on, while a count of 1 drops to 0 and it is deleted. The pointer is
// cleared so that a second call does nothing.
void CvNlibSolidComponents::UnhookCurrent() {
    if (!m_store)
        return;
    m_store->RemoveReference();
    if (m_store->NoRemainingReferences())
        delete m_store;
    m_store = nullptr;
}

void CvNlibSolidComponents::Reset(const CvNlibSolidComponents& other) {
    // Without this test, resetting the sole handle of a store to itself would delete the store and
    // then attach to it.
    if (other.m_store == m_store)
        return;
    UnhookCurrent();
    m_store = other.m_store;
    if (m_store)
        m_store->AddReference();
}

// Later changes through this handle no longer reach the handles it shared with. On failure it
// keeps the shared store.
long CvNlibSolidComponents::MakeOwnCopy() {
    if (!m_store)
        return 1001;
    CvNlibSolidComponentsInternal* copy = nullptr;
    const long status = m_store->MakeCopy(copy);
    if (status == 1000)
        TakeStore(copy);
    return status;
}

// The faces must be in ascending order without repeats. The copy numbers its parts by their
// position among those kept, so copying faces 2 and 5 makes them faces 0 and 1, and indices into
// the old store no longer apply.
long CvNlibSolidComponents::MakeOwnCopyOf(const CvStdVector<unsigned>& faces) {
    if (!m_store)
        return 1001;
    CvNlibSolidComponentsInternal* copy = nullptr;
    const long status = m_store->MakeCopyOf(faces, copy);
    if (status == 1000)
        TakeStore(copy);
    return status;
}

// Expects a store that no handle refers to yet. The old store may be deleted here, which a deep
// copy survives.
void CvNlibSolidComponents::TakeStore(CvNlibSolidComponentsInternal* store) {
    UnhookCurrent();
    m_store = store;
    m_store->AddReference();
}

unsigned CvNlibSolidComponents::GetNumberVertices() const {
    return m_store->m_vertices.size();
}

unsigned CvNlibSolidComponents::GetNumberEdges() const {
    return m_store->m_edges.size();
}

unsigned CvNlibSolidComponents::GetNumberLoops() const {
    return m_store->m_loops.size();
}

unsigned CvNlibSolidComponents::GetNumberFaces() const {
    return m_store->m_faces.size();
}

point CvNlibSolidComponents::GetVertex(unsigned index) const {
    return m_store->m_vertices[index];
}

// The reference points into the edge list, whose buffer is replaced when it grows, so it must not
// be kept across a call that adds an edge.
const CvNlibSolidEdge& CvNlibSolidComponents::GetEdge(unsigned index) const {
    return m_store->m_edges[index];
}

CvNlibSolidEdge& CvNlibSolidComponents::GetEdge(unsigned index) {
    return m_store->m_edges[index];
}

// Loops and faces are separate objects held by pointer, so growth of the list does not move them.
// The store still owns what is returned.
const CvNlibSolidLoop* CvNlibSolidComponents::GetLoop(unsigned index) const {
    return m_store->m_loops[index];
}

const CvNlibSolidFace* CvNlibSolidComponents::GetFace(unsigned index) const {
    return m_store->m_faces[index];
}

long CvNlibSolidComponents::AddVertex(const point& p, unsigned& index) {
    return m_store->AddVertex(p, index);
}

long CvNlibSolidComponents::FindOrAddVertex(const point& p, double tolerance, unsigned& index) {
    return m_store->FindOrAddVertex(p, tolerance, index);
}

long CvNlibSolidComponents::AddEdge(unsigned start, CvNlibCurve* curve, bool adopt, unsigned end,
                                    double tolerance, unsigned& index) {
    return m_store->AddEdge(start, curve, adopt, end, tolerance, index);
}

long CvNlibSolidComponents::AddStraightEdge(unsigned start, unsigned end, double tolerance,
                                            unsigned& index) {
    return m_store->AddStraightEdge(start, end, tolerance, index);
}

long CvNlibSolidComponents::FindOrAddStraightEdge(unsigned a, unsigned b, double tolerance,
                                                  unsigned& index, bool& sameSense) {
    return m_store->FindOrAddStraightEdge(a, b, tolerance, index, sameSense);
}

long CvNlibSolidComponents::AddLoop(unsigned& index) {
    return m_store->AddLoop(index);
}

long CvNlibSolidComponents::AddLoopEdge(unsigned loop, bool isEdge, unsigned index, bool forward,
                                        const CvStdVector<CvNlibCurve*>& curves, bool adopt) {
    return m_store->AddLoopEdge(loop, isEdge, index, forward, curves, adopt);
}

long CvNlibSolidComponents::AddLoopEdge(unsigned loop, bool isEdge, unsigned index, bool forward) {
    // An empty list leaves nothing to copy or delete, so the adopt flag passed with it makes no
    // difference.
    const CvStdVector<CvNlibCurve*> none;
    return m_store->AddLoopEdge(loop, isEdge, index, forward, none, true);
}

// The store takes over the curve from the call on and deletes it if the use cannot be added.
long CvNlibSolidComponents::AddLoopEdge(unsigned loop, bool isEdge, unsigned index, bool forward,
                                        CvNlibCurve* curve) {
    return m_store->AddLoopEdge(loop, isEdge, index, forward, curve);
}

long CvNlibSolidComponents::AddInnerLoopToFace(unsigned face, unsigned loop) {
    return m_store->AddInnerLoopToFace(face, loop);
}

void CvNlibSolidComponents::SetFaceTolerance(unsigned face, double tolerance) {
    m_store->m_faces[face]->m_tolerance = tolerance;
}

long CvNlibSolidComponents::AddNewFace(CvNlibSurface* surface, bool adopt, bool firstLoopIsOuter,
                                       const CvStdVector<unsigned>& loops, double tolerance,
                                       CvNlibAttribute* attributes, unsigned& index) {
    // The store takes attributes before tolerance, the reverse of this method's order. It owns the
    // attributes whatever adopt says, since adopt covers the surface alone.
    return m_store->AddFace(surface, adopt, firstLoopIsOuter, loops, attributes, tolerance, index);
}

long CvNlibSolidComponents::AddNewFace(CvNlibSurface* surface, bool adopt, bool firstLoopIsOuter,
                                       const CvStdVector<unsigned>& loops, double tolerance,
                                       unsigned& index) {
    return m_store->AddFace(surface, adopt, firstLoopIsOuter, loops, nullptr, tolerance, index);
}

long CvNlibSolidComponents::Transform(const rmatrix* m) {
    return m_store->Transform(m);
}

long CvNlibSolidComponents::MakeLoop(const CvNlibSurface* surface, unsigned loop,
                                     CvNlibTrimLoop*& out) const {
    return m_store->MakeLoop(surface, loop, out);
}

long CvNlibSolidComponents::MakeFace(unsigned face, CvNlibTrimmedSurface*& out) const {
    return m_store->MakeFace(face, out);
}

long CvNlibSolidComponents::FlipFace(unsigned face) {
    return m_store->FlipFace(face);
}

long CvNlibSolidComponents::AddInvertedSurfaceFace(unsigned face, unsigned& index, bool turnLoops) {
    return m_store->AddInvertedSurfaceFace(face, index, turnLoops);
}

long CvNlibSolidComponents::BindInfiniteFace(unsigned face) {
    return m_store->BindInfiniteFace(face);
}

long CvNlibSolidComponents::FixUVParameterization() {
    // The store keeps only a count of its handles and no pointer back to them, so the handle is
    // passed along with the call.
    return m_store->FixUVParameterization(*this);
}

long CvNlibSolidComponents::FixUVHoles(CvNlibGapsMet& met) {
    return m_store->FixUVHoles(*this, met);
}

long CvNlibSolidComponents::FixFaceUV(unsigned face, CvNlibGapsMet& met) {
    return m_store->FixFaceUV(*this, face, met);
}
