#pragma once

// The boundary-representation data that shells and B-reps are made of: vertices, edges, loops of
// edge uses and faces, kept in one store that every holder reaches through a counted handle. The
// store only grows, so every index it hands out stays valid for its lifetime.

#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibSurface.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include <cstdint>

class CvNlibSolidComponents;
class CvNlibSphere;

// An edge: its model-space curve (owned by the store) between two vertices.
struct CvNlibSolidEdge {
    std::uint32_t startVertex = 0;
    CvNlibCurve* curve = nullptr;
    std::uint32_t endVertex = 0;
    double tolerance = 0.0;

    // The tolerance within which the edge's curve holds to the surfaces of its faces. A tolerant
    // edge whose curve runs on the surface of one of its faces (its parameter-space curve there)
    // lies within the edge's tolerance of the edge's own course, which lies within it of the
    // other faces: the curve may stand twice the tolerance off them.
    double HoldingTolerance() const {
        const bool onFace = curve && curve->GetMinorType() == CvNlibCurveMinorOnSurface;
        return onFace ? 2.0 * tolerance : tolerance;
    }
};

// One use of an edge in a loop, in its direction or against it, or a single vertex standing for
// a degenerate use; with the use's curves in the face's parameter space, in order, owned.
class CvNlibSolidEdgeUse : public CvNewDelete {
public:
    CvNlibSolidEdgeUse(bool isEdge, std::uint32_t index, bool forward)
        : m_isEdge(isEdge), m_index(index), m_forward(forward) {}
    // Deletes every parameter-space curve.
    ~CvNlibSolidEdgeUse();
    CvNlibSolidEdgeUse(const CvNlibSolidEdgeUse&) = delete;
    CvNlibSolidEdgeUse& operator=(const CvNlibSolidEdgeUse&) = delete;

    bool m_isEdge;
    // The edge index of an edge use, else the vertex index.
    std::uint32_t m_index;
    // The use runs from the edge's start vertex to its end vertex.
    bool m_forward;
    CvStdVector<CvNlibCurve*> m_parameterCurves;
};

// The parameter-space gaps the hole repair closed by meeting their ends at the gap's middle: how
// many, the widest in the parameters and the farthest an end moved on the surface. A gap whose
// ends move no farther than resolution on the surface moves nothing the file tells apart: it is
// met but not counted. Then the gaps it could not close, one for each loop it stopped at: how
// many, the widest in the parameters and the farthest apart their ends lie on the surface.
struct CvNlibGapsMet {
    double resolution = 0.0;
    unsigned count = 0;
    double widest = 0.0;
    double farthest = 0.0;
    unsigned open = 0;
    double openWidest = 0.0;
    double openApart = 0.0;
};

// The uses of one closed boundary, in order, owned.
class CvNlibSolidLoop : public CvStdVector<CvNlibSolidEdgeUse*>, public CvNewDelete {
public:
    CvNlibSolidLoop() = default;
    // Deletes every use.
    ~CvNlibSolidLoop();

    // Exactly one use, and that use stands for a vertex.
    bool IsVertexLoop() const;
    // Deletes every parameter-space curve of every use.
    void RemoveParameterCurves();
    // Gives each edge use's one parameter-space curve its edge's parameter range; 1001 for an
    // edge use with no or several curves.
    long FixUVParameterization(CvNlibSolidComponents& store);
    // Closes the gaps between the parameter-space curves of consecutive uses: a tiny one by moving
    // a curve end, a hole at a boundary of surface collapsed within tolerance (the face's) by a
    // vertex use along it, one whose ends and middle lie within tolerance of each other on the
    // surface by meeting there (counted in met); 1001 for a hole anywhere else, such as one
    // across a seam, whose middle lies half a period away.
    long FixUVHoles(CvNlibSolidComponents& store, const CvNlibSurface* surface, double tolerance,
                    CvNlibGapsMet& met);
};

// A face: its surface (owned), its loops by index and its attribute chain (owned).
class CvNlibSolidFace : public CvNewDelete {
public:
    CvNlibSolidFace() = default;
    // Deletes the surface and the attribute chain.
    ~CvNlibSolidFace();
    CvNlibSolidFace(const CvNlibSolidFace&) = delete;
    CvNlibSolidFace& operator=(const CvNlibSolidFace&) = delete;

    CvNlibSurface* m_surface = nullptr;
    bool m_firstLoopIsOuter = false;
    CvStdVector<std::uint32_t> m_loops;
    CvNlibAttribute* m_attributes = nullptr;
    double m_tolerance = 0.0;
};

// The unordered pair of end vertices of a straight edge, the smaller first.
struct CvEdgeVertices {
    CvEdgeVertices() = default;
    CvEdgeVertices(std::uint32_t a, std::uint32_t b)
        : m_low(a < b ? a : b), m_high(a < b ? b : a) {}
    bool operator<(const CvEdgeVertices& other) const {
        return m_low != other.m_low ? m_low < other.m_low : m_high < other.m_high;
    }
    bool operator==(const CvEdgeVertices& other) const {
        return m_low == other.m_low && m_high == other.m_high;
    }

    std::uint32_t m_low = 0;
    std::uint32_t m_high = 0;
};

class CvNlibSolidComponentsInternal;

// A handle on a store: copies share the store, which goes with its last handle. Building through
// a shared handle changes the store for every holder; MakeOwnCopy first gives a handle a store of
// its own.
//
// Operations that adopt what they are handed (a curve, a surface, an attribute chain) own it from
// the call on: a failing call deletes it.
class CvNlibSolidComponents {
public:
    // A new empty store; when it cannot be allocated the handle holds none and supports only
    // MakeOwnCopy (1001) and destruction.
    CvNlibSolidComponents();
    CvNlibSolidComponents(const CvNlibSolidComponents& other);
    CvNlibSolidComponents& operator=(const CvNlibSolidComponents&) = delete;
    ~CvNlibSolidComponents();

    // Shares other's store from now on.
    void Reset(const CvNlibSolidComponents& other);
    // Replaces the store by a deep copy of it, shared or not; on failure the old store is kept.
    long MakeOwnCopy();
    // Replaces the store by a deep copy of only the given faces and what they use (their loops,
    // the loops' edges and vertex uses, the edges' vertices), each kind in its order in the
    // store, so that moving one solid of a store that many share costs what the solid holds.
    // faces are store indices in ascending order without repeats; a face's index in the copy is
    // its position in faces. 1001 for faces out of order or a part the store lacks; on failure
    // the old store is kept.
    long MakeOwnCopyOf(const CvStdVector<unsigned>& faces);
    // Whether the handle holds a store (one that could not be allocated leaves it without).
    bool HasStore() const { return m_store != nullptr; }
    // Whether both handles hold the same store.
    bool operator==(const CvNlibSolidComponents& other) const { return m_store == other.m_store; }
    bool operator!=(const CvNlibSolidComponents& other) const { return m_store != other.m_store; }

    unsigned GetNumberVertices() const;
    unsigned GetNumberEdges() const;
    unsigned GetNumberLoops() const;
    unsigned GetNumberFaces() const;
    point GetVertex(unsigned index) const;
    const CvNlibSolidEdge& GetEdge(unsigned index) const;
    CvNlibSolidEdge& GetEdge(unsigned index);
    const CvNlibSolidLoop* GetLoop(unsigned index) const;
    const CvNlibSolidFace* GetFace(unsigned index) const;

    long AddVertex(const point& p, unsigned& index);
    // An existing vertex (one added by this operation) closer than tolerance, or a new one.
    long FindOrAddVertex(const point& p, double tolerance, unsigned& index);
    // With adopt the store takes curve, else a copy of it.
    long AddEdge(unsigned start, CvNlibCurve* curve, bool adopt, unsigned end, double tolerance,
                 unsigned& index);
    // A new straight edge from the start vertex to the end vertex.
    long AddStraightEdge(unsigned start, unsigned end, double tolerance, unsigned& index);
    // The straight edge between a and b made by this operation, or a new one; sameSense tells
    // whether it runs from a to b.
    long FindOrAddStraightEdge(unsigned a, unsigned b, double tolerance, unsigned& index,
                               bool& sameSense);
    long AddLoop(unsigned& index);
    // Appends a use to a loop, with the given parameter-space curves (adopted or copied); 1001
    // for a loop that does not exist.
    long AddLoopEdge(unsigned loop, bool isEdge, unsigned index, bool forward,
                     const CvStdVector<CvNlibCurve*>& curves, bool adopt);
    long AddLoopEdge(unsigned loop, bool isEdge, unsigned index, bool forward);
    // Appends a use with one parameter-space curve (adopted), or none for a null curve; as the
    // call with a list, without the list.
    long AddLoopEdge(unsigned loop, bool isEdge, unsigned index, bool forward, CvNlibCurve* curve);
    long AddInnerLoopToFace(unsigned face, unsigned loop);
    void SetFaceTolerance(unsigned face, double tolerance);
    // With adopt the face takes surface, else a copy; the attribute chain is always adopted.
    long AddNewFace(CvNlibSurface* surface, bool adopt, bool firstLoopIsOuter,
                    const CvStdVector<unsigned>& loops, double tolerance,
                    CvNlibAttribute* attributes, unsigned& index);
    long AddNewFace(CvNlibSurface* surface, bool adopt, bool firstLoopIsOuter,
                    const CvStdVector<unsigned>& loops, double tolerance, unsigned& index);
    // Moves every vertex, edge curve and face surface; parameter-space curves stay.
    long Transform(const rmatrix* m);

    // The trim loop (owned by the caller, preference model space) of a loop: its edges' curves
    // joined in model space and, with a surface, its parameter-space curves when every use has
    // some and they start where the uses do. A vertex loop gives none; an empty loop 1001.
    long MakeLoop(const CvNlibSurface* surface, unsigned loop, CvNlibTrimLoop*& out) const;
    // The trimmed surface (owned by the caller) of a face, over a copy of its surface, with its
    // loops marked oriented and copies of its attributes; null on failure.
    long MakeFace(unsigned face, CvNlibTrimmedSurface*& out) const;
    // Reverses a face: its surface is inverted, its loops run the other way.
    long FlipFace(unsigned face);
    // Appends a face on the inverted surface of face. With turnLoops it is bounded by copies of
    // the face's loops that run the other way, so that it uses every edge as the face used
    // reversed would; otherwise it shares the face's loops as they run.
    long AddInvertedSurfaceFace(unsigned face, unsigned& index, bool turnLoops = true);
    // Bounds an infinite face surface by the box of the face's loops.
    long BindInfiniteFace(unsigned face);
    // The loop repairs over every loop of every face, in order, passing over loops none of whose
    // uses has parameter-space curves; the first failure is returned.
    long FixUVParameterization();
    long FixUVHoles(CvNlibGapsMet& met);
    // Both repairs over the loops of one face, each loop's holes closed before its curves are
    // given their edges' ranges: as the two passes over every face leave it, face by face, so
    // that a face is repaired while its curves are fresh in memory.
    long FixFaceUV(unsigned face, CvNlibGapsMet& met);

private:
    // Drops this handle's reference, destroying the store with the last one.
    void UnhookCurrent();
    // Holds store (a new one, without references) from now on instead of the current one.
    void TakeStore(CvNlibSolidComponentsInternal* store);

    CvNlibSolidComponentsInternal* m_store = nullptr;
};

// The smallest range of longitudes (start to end, end not below start, possibly beyond 2 pi) and
// of latitudes of the points of curve on sphere. Points within 0.001 of a pole count for the
// latitudes only.
long FindSphereLoopBox(const CvNlibSphere* sphere, const CvNlibCurve* curve, double& longitudeStart,
                       double& longitudeEnd, double& latitudeMin, double& latitudeMax);

// The shortest arc (start to end, end not below start and possibly beyond 2 pi) that holds every
// angle (radians); one degree to one degree for none.
void FindShortestAngularRange(const CvStdVector<double>& angles, double& start, double& end);
