#pragma once

// The store behind CvNlibSolidComponents handles: the four lists, the reference count and the two
// indexes that let readers share vertices and straight edges.

#include "CvNlibCollectionSolidComponents.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvRBTree.h"
#include "CvStdMap.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include <cstdint>

class CvNlibSolidComponentsInternal : public CvNewDelete {
public:
    ~CvNlibSolidComponentsInternal();
    CvNlibSolidComponentsInternal(const CvNlibSolidComponentsInternal&) = delete;
    CvNlibSolidComponentsInternal& operator=(const CvNlibSolidComponentsInternal&) = delete;

    CvStdVector<point> m_vertices;
    CvStdVector<CvNlibSolidEdge> m_edges;
    CvStdVector<CvNlibSolidLoop*> m_loops;
    CvStdVector<CvNlibSolidFace*> m_faces;

    long AddVertex(const point& p, unsigned& index);
    long FindOrAddVertex(const point& p, double tolerance, unsigned& index);
    long AddEdge(unsigned start, CvNlibCurve* curve, bool adopt, unsigned end, double tolerance,
                 unsigned& index);
    long AddStraightEdge(unsigned start, unsigned end, double tolerance, unsigned& index);
    long FindOrAddStraightEdge(unsigned a, unsigned b, double tolerance, unsigned& index,
                               bool& sameSense);
    long AddLoop(unsigned& index);
    long AddLoopEdge(unsigned loop, bool isEdge, unsigned index, bool forward,
                     const CvStdVector<CvNlibCurve*>& curves, bool adopt);
    long AddLoopEdge(unsigned loop, bool isEdge, unsigned index, bool forward, CvNlibCurve* curve);
    long AddInnerLoopToFace(unsigned face, unsigned loop);
    long AddFace(CvNlibSurface* surface, bool adopt, bool firstLoopIsOuter,
                 const CvStdVector<unsigned>& loops, CvNlibAttribute* attributes, double tolerance,
                 unsigned& index);
    long Transform(const rmatrix* m);

    long MakeLoop(const CvNlibSurface* surface, unsigned loop, CvNlibTrimLoop*& out) const;
    long MakeFace(unsigned face, CvNlibTrimmedSurface*& out) const;
    long FlipFace(unsigned face);
    long AddInvertedSurfaceFace(unsigned face, unsigned& index, bool turnLoops);
    // Appends a copy of loop whose uses run the other way, their parameter-space curves
    // reversed with them.
    long AddReversedLoop(unsigned loop, unsigned& index);
    long BindInfiniteFace(unsigned face);
    // The loop repairs over every face's loops; handle is the handle they were asked through.
    long FixUVParameterization(CvNlibSolidComponents& handle);
    long FixUVHoles(CvNlibSolidComponents& handle, CvNlibGapsMet& met);
    long FixFaceUV(CvNlibSolidComponents& handle, unsigned face, CvNlibGapsMet& met);

private:
    friend class CvNlibSolidComponents;

    CvNlibSolidComponentsInternal() = default;

    // The parts a copy keeps, each kind by its indices in this store in ascending order; a part's
    // index in the copy is its position in its list.
    struct Selection {
        CvStdVector<unsigned> vertices;
        CvStdVector<unsigned> edges;
        CvStdVector<unsigned> loops;
        CvStdVector<unsigned> faces;
    };

    // A new, empty store, or null with a report to the error hook.
    static CvNlibSolidComponentsInternal* Create();
    // A deep copy without the indexes and with no reference.
    long MakeCopy(CvNlibSolidComponentsInternal*& copy) const;
    // A deep copy, as MakeCopy, of the faces (ascending, no repeats) and what they use: their
    // loops, the loops' edges and vertex uses, the edges' vertices. 1001 for faces out of order or
    // a part the store lacks.
    long MakeCopyOf(const CvStdVector<unsigned>& faces, CvNlibSolidComponentsInternal*& copy) const;
    long SelectAll(Selection& all) const;
    long SelectUsedBy(const CvStdVector<unsigned>& faces, Selection& used) const;
    long MakeCopy(const Selection& kept, CvNlibSolidComponentsInternal*& copy) const;
    long CopyVertices(const CvNlibSolidComponentsInternal& from, const Selection& kept);
    long CopyEdges(const CvNlibSolidComponentsInternal& from, const Selection& kept);
    long CopyLoops(const CvNlibSolidComponentsInternal& from, const Selection& kept);
    long CopyFaces(const CvNlibSolidComponentsInternal& from, const Selection& kept);

    // Appends use (owned from the call on) to loop; 1001 for a loop, edge or vertex the store
    // does not hold.
    long AppendUse(unsigned loop, CvNlibSolidEdgeUse* use);

    // Turns a sphere or torus face (inverted or not) so that its widest loop does not straddle
    // the seam; the loops lose their parameter-space curves. Other faces are left alone.
    long RealignPeriodicSurface(CvNlibSolidFace& face);
    // Puts first the loop that bounds a face from outside, where its loops' senses tell one on a
    // surface without a boundary of its own, and marks it so.
    long FindOuterLoop(CvNlibSolidFace& face) const;
    // inverted: the face's normal points into the sphere.
    long RealignSphere(const CvNlibSolidFace& face, CvNlibSphere* sphere, bool inverted);
    long RealignTorus(const CvNlibSolidFace& face, CvNlibTorus* torus);
    // The model-space trim loop of each loop of a face that has one, after removing the loop's
    // parameter-space curves, handed to measure; the first failure is returned.
    template <class Measure>
    long ForEachModelSpaceLoop(const CvNlibSolidFace& face, const Measure& measure);

    void AddReference() { ++m_references; }
    void RemoveReference();
    bool NoRemainingReferences() const { return m_references == 0; }

    std::uint32_t m_references = 0;
    CvStdMap<CvEdgeVertices, unsigned> p_straight_edge_map;
    CvRBTree* m_vertexIndex = nullptr;
};

// The sides of a face's loops (model-space curves in the face's order) on a sphere (or its NURBS
// form) or a torus (a surface without a boundary of its own), told from the loops' senses in the
// surface's parameters and the face's normal: outer is the index of the one loop that bounds the
// face from outside (-1 for none), natural is true when the face lies outside
// every loop, the surface's whole domain less the loops. Both stay -1 and false on other surfaces
// and where a loop cannot be followed in the parameters (it runs round the surface the way that
// is not across its loops, leaves the parameter range, or its points cannot be dropped).
long FindLoopSides(const CvNlibSurface* surface, const CvStdVector<const CvNlibCurve*>& loops,
                   int& outer, bool& natural);

// Leaves out of loops (indices into store, a face's in its order) those that bound nothing of
// their own on a surface that closes all round: each edge is used in the loop as often one way as
// the other (a seam used both ways), so that the loop runs only along seams and poles. The face
// is then the whole surface less its other loops; the outer loop flag is cleared with a first
// loop left out.
long DropSeamLoops(const CvNlibSolidComponents& store, const CvNlibSurface& surface,
                   CvStdVector<unsigned>& loops, bool& outerLoopFirst);

// Whether every loop (model-space curves) on a surface as for FindLoopSides closes in its
// parameters without crossing a seam or coming near a pole.
long FindLoopsClearOfSeams(const CvNlibSurface* surface,
                           const CvStdVector<const CvNlibCurve*>& loops, bool& clear);

// The sides of a face's loops told from their parameter-space curves (in the face's order) on a
// surface that closes at least one way, not inside wrappers, where every curve closes in the
// parameters (or along a side that the surface collapses to a pole, within tolerance): the face
// is taken as the region inside an odd number of loops, and against tells, per loop, whether it
// runs against that region (clockwise round it, counterclockwise round a hole). known is false,
// and against untouched, where the curves tell nothing.
long FindParameterLoopSides(const CvNlibSurface* surface,
                            const CvStdVector<const CvNlibCurve*>& loops, double tolerance,
                            bool& known, CvStdVector<bool>& against);

// Whether a face lies outside every one of its loops (holesOnly), told from the loops'
// parameter-space curves (in the face's order, with the face on their left, on their right where
// the face's surface is reversed) on a surface whose parameter range is bounded by seams and
// poles alone, so that the rest of the surface outside a loop is a face too: each loop, taken on
// across the seams, closes in the parameters (or along a pole) and runs clockwise round a hole.
// known is false where the curves tell nothing: a loop runs round the surface, or does not close.
long FindParameterHolesOnly(const CvNlibSurface* surface,
                            const CvStdVector<const CvNlibCurve*>& loops, double tolerance,
                            bool& known, bool& holesOnly);

// The loop that bounds a face from outside, told from the loops' parameter-space curves (in the
// face's order, each with the face on its left) on a surface as for FindParameterLoopSides: the
// one loop that runs counterclockwise round the others, which all run clockwise. outer is -1 when
// every loop runs clockwise, round a hole in the surface's whole domain. alongSeamOrPole tells
// that a loop runs a stretch along the surface's seam, where its model-space curve alone does not
// say on which side of the seam it lies, or along a pole (or closes along one), where it does not
// say which way along the pole it goes. known is false, and the rest -1 and false, where the
// curves tell nothing or the loops do not nest so.
long FindParameterOuterLoop(const CvNlibSurface* surface,
                            const CvStdVector<const CvNlibCurve*>& loops, double tolerance,
                            bool& known, int& outer, bool& alongSeamOrPole);
