#pragma once

// IwBrep: the kit's boundary representation, a non-manifold topology of regions (the infinite
// region first), shells, face uses, faces, loop uses, loops, edge uses, edges and vertices. The
// B-rep owns all of it: its regions own their shells, shells their face uses (or wire edge uses),
// face uses their loop uses, loop uses their edge uses; the B-rep keeps its faces (which own
// their surfaces and loops), edges (which own their curves) and vertices. Everything is
// allocated in the B-rep's context.

#include "IwExtent.h"
#include "IwTopology.h"
#include "IwTypes.h"
#include "IwVector.h"

class IwAttribute;
class IwAxis2Placement;
class IwBrepData;
class IwCurve;
class IwCurveClass;
class IwEdge;
class IwFace;
class IwLoop;
class IwRegion;
class IwShell;
class IwSurface;
class IwVertex;

class IwBrep : public IwSAGObject {
public:
    // An empty B-rep: its infinite region only.
    explicit IwBrep(double tolerance = 0.001);
    // A deep copy in the context the copy is allocated in: topology, geometry and every
    // attribute. When a part cannot be allocated the copy is left empty and the failure is
    // reported to iwos_ErrorMessage with 1002.
    IwBrep(const IwBrep& other);
    IwBrep& operator=(const IwBrep&) = delete;
    ~IwBrep() override;

    IwType GetType() const override { return IW_BREP_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_BREP_TYPE || IwSAGObject::IsKindOf(type);
    }

    double GetTolerance() const { return m_tolerance; }
    // 1001 for a negative tolerance.
    long SetTolerance(double tolerance);

    // Options the splitting operations read, stored as given (0 by default). Local edits
    // (non-zero) keep face deletion and edge splitting from touching anything else of the
    // B-rep (see MakeVertexSplitEdge); make-composites is kept for the callers.
    int GetLocalEdits() const { return m_localEdits; }
    void SetLocalEdits(int localEdits) { m_localEdits = localEdits; }
    int GetMakeComposites() const { return m_makeComposites; }
    void SetMakeComposites(int makeComposites) { m_makeComposites = makeComposites; }

    // --- Navigation. The Get operations append to the array given (1002 when it cannot grow).

    // Null only while the B-rep could not allocate it; the building operations retry.
    IwRegion* GetInfiniteRegion() const;
    long GetRegions(IwTA<IwRegion*>& regions) const;
    long GetFaces(IwTA<IwFace*>& faces) const;
    long GetEdges(IwTA<IwEdge*>& edges) const;
    long GetVertices(IwTA<IwVertex*>& vertices) const;
    // The vertices of the vertex shells and the edges of the wire shells, region by region,
    // shell by shell.
    long GetShellVertices(IwTA<IwVertex*>& vertices) const;
    long GetWireEdges(IwTA<IwEdge*>& edges) const;

    // --- Building. On any status but 1000 the B-rep and the arguments are as they were.

    // Builds the topology written in data (IwBrepData.h) beside what the B-rep holds. mergeType
    // 0 is the only one (as in MergeBrep); with takeOver 1, the only choice, the B-rep takes the
    // data's curves and surfaces that the records use (their entries become null) and every
    // attribute of attributes (attached to the element of the record naming it, the others
    // deleted; the array is emptied). The B-rep takes the data's tolerance when it is above 0.
    // 1001 for records that name a record, curve, surface or attribute that is not there, or
    // that do not make a B-rep, among them a face without a use or with more than two, a face of
    // an open region without both uses, partner links that do not join an edge's uses in one
    // cycle, radial partners facing different regions, a curve, surface or attribute named
    // twice; 1002 when memory runs out. A loop running the wrong way among loops running right
    // (IwBrepData.h) is built as it is written, for loop-order repair to turn round; until
    // then ValidatePointers answers 1001.
    long MakeTopologyFromData(IwBrepData& data, IwTA<IwAttribute*>& attributes, long mergeType,
                              long takeOver);

    // A face over domain of surface, a sheet in a shell of its own in the infinite region. Its
    // loop is the domain's boundary, counterclockwise: an edge along each side with the side as
    // its trim curve, except that two coinciding sides of a closed surface are one seam edge used
    // twice and a collapsed side is a vertex use at its point. The face takes the surface over.
    // 1001 when no face can be made: no surface, one that belongs to a face, a domain that is
    // empty or leaves the surface's, a boundary that collapses altogether.
    long CreateFaceFromSurface(IwSurface* surface, const IwExtent2d& domain, IwFace*& face);
    // A wire edge along curve over interval, in a wire shell of its own in the infinite region,
    // with a vertex at each end (one when the ends meet within the tolerance). The edge takes
    // the curve over. 1001 for no curve, one that belongs to an edge, an interval that is empty
    // or leaves the curve's.
    long CreateWireEdgeFromCurve(IwCurve* curve, const IwExtent1d& interval, IwEdge*& edge);
    // A vertex at point in a vertex shell of its own in region (null: the infinite region).
    // 1001 for a region of another B-rep.
    long MakeShellVertex(IwRegion* region, const IwVector3d& point, IwShell*& shell,
                         IwVertex*& vertex);

    // Takes loop, one of face's loops but not its only one, off face into a new face (newFace)
    // on a copy of face's surface over the same domain, with uses in the shells of face's uses
    // and of their orientations; the loop keeps its uses, edges and trim curves. 1001 for a face
    // of another B-rep, a loop of another face or the face's only loop; the surface's Copy
    // failure is passed on, 1002 when memory runs out; on failure nothing changes.
    long MakeFaceFromLoopOnFace(IwFace* face, IwLoop* loop, IwFace*& newFace);

    // A face over domain of surface, a sheet in a shell of its own in region (the infinite
    // region, the only one sheets are made in), bounded by loops of curves: loopSizes gives the
    // number of curves of each loop, in the loop order given (the first loop is taken as the outer
    // one), and orientations whether each curve runs forwards (1) or backwards (2) in its loop.
    // The curves come either in model space (modelCurves; each is dropped into the parameter
    // space for its use's trim curve, a curve crossing a seam becoming an edge per piece) or in
    // parameter space (uvCurves; each is lifted onto the surface for its edge's curve). Each curve
    // runs over its natural interval; each loop gets a vertex at every curve's start, at
    // vertexPoints (one per curve) when given, else at the curve's point there. With orientation
    // 2 the face is turned over against its surface. On success the face takes the surface, the
    // B-rep every curve (their entries become null). 1001 for bad arguments (both or neither
    // array of curves, sizes that do not add up to the curves, an empty loop, an owned curve or
    // surface, a domain beyond the surface's) and for a model curve off the surface; 1002 when
    // memory runs out; on failure nothing changes and the curves and surface stay the caller's.
    long MakeFaceWithCurves(IwRegion* region, const IwTA<unsigned long>& loopSizes,
                            IwTA<IwCurve*>* modelCurves, IwTA<IwCurve*>* uvCurves,
                            const IwTA<IwOrTy>& orientations, const IwTA<IwVector3d>& vertexPoints,
                            IwSurface* surface, const IwExtent2d& domain, IwOrTy orientation,
                            IwFace*& face);
    // As MakeFaceWithCurves, then the face is cut along the iso-lines of the knot lines across
    // which the surface has a tangent break or worse (see SubdivideFaceAtDiscontinuities), so
    // that each face made lies on one smooth piece; the faces are appended to faces, the one
    // made first leading. A failure of the cutting leaves the faces made so far in the B-rep
    // (the geometry is then the B-rep's); failures before it are MakeFaceWithCurves' own.
    long MakeFacesWithCurves(IwRegion* region, const IwTA<unsigned long>& loopSizes,
                             IwTA<IwCurve*>* modelCurves, IwTA<IwCurve*>* uvCurves,
                             const IwTA<IwOrTy>& orientations, const IwTA<IwVector3d>& vertexPoints,
                             IwSurface* surface, const IwExtent2d& domain, IwOrTy orientation,
                             IwTA<IwFace*>& faces);

    // Moves all of other's topology (not its attributes) into this B-rep, beside what it holds:
    // other's infinite-region shells into the infinite region, its other regions, faces, edges
    // and vertices along. other is left empty for its owner to delete. mergeType 0 is the only
    // one. 1001 for a null or the same B-rep, one of another context or another merge type.
    long MergeBrep(IwBrep* other, long mergeType);

    // --- Edits.

    // Deletes face with its uses and loops, and the edges and vertices no other face uses; the
    // neighbours along shared edges stay joined round them; a shell left without uses goes
    // too. 1001 for a face of another B-rep.
    long DeleteFace(IwFace* face);
    // Splits edge at t (strictly inside its interval) with a new vertex there: the edge keeps
    // the part from its start to the vertex, the new edge (newEdge) runs on to the old end;
    // every use of the edge is followed (or, running against it, preceded) by a use of the new
    // edge in the same loop use, mated and partnered as the old ones are. Without local edits
    // the uses' trim curves are cut at t too; with local edits the uses of the two edges are
    // left without trim curves. 1001 for an edge of another B-rep, one without a curve or a t
    // not inside the interval; 1002 with nothing changed when memory runs out.
    long MakeVertexSplitEdge(IwEdge* edge, double t, IwVertex*& vertex, IwEdge*& newEdge);
    // Imprints curves (model space, each over its natural interval, not taken over) on the face
    // of surface: edges are split where a curve crosses them, the pieces of a curve inside the
    // face become edges (a piece ending inside the face, as at a pole, a slit edge), a piece
    // that joins two loops makes them one, one that cuts a loop in two splits the face (the new
    // face gets a copy of the surface and the loops lying on its side). Pieces along edges are
    // left alone. The new faces and edges are appended. With allowUntouched zero every curve
    // must meet the face's boundary (1001 for one that does not: then nothing was imprinted of
    // it or the curves after it); non-zero leaves such a curve out. Each curve is imprinted on
    // the faces made by the curves before it as well. Pieces off the surface are left out.
    long MergeCurvesOnSurface(IwSurface* surface, double tolerance, const IwTA<IwCurve*>& curves,
                              IwTA<IwFace*>& newFaces, IwTA<IwEdge*>& newEdges, int allowUntouched);
    // The same, with the caller's classification of the first curve against the face of surface
    // (null for none): where it repeats what classifying that curve there gives now
    // (IwCurveClass::Repeats), it stands for it.
    long MergeCurvesOnSurface(IwSurface* surface, double tolerance, const IwTA<IwCurve*>& curves,
                              IwTA<IwFace*>& newFaces, IwTA<IwEdge*>& newEdges, int allowUntouched,
                              const IwCurveClass* firstClasses);
    // Splits face along the knot lines of its surface (both directions) across which the
    // surface has at most continuity, imprinting their iso-lines as MergeCurvesOnSurface does;
    // the faces made are appended to pieces. 1001 for a face of another B-rep or without a
    // surface.
    long SubdivideFaceAtDiscontinuities(IwFace* face, IwTA<IwFace*>& pieces,
                                        IwContinuityType continuity);

    // 1000 when every link of the topology agrees with the links that lead back to it (owners,
    // mates, radial partners, the uses of faces, loops and edges) and every loop use runs
    // through a closed chain of vertices; 1001 otherwise.
    long ValidatePointers() const;

    // Carries the geometry by placement after scaling coordinates by scale (when given); the
    // tolerances grow with the largest scale factor. A scale that turns space inside out
    // (an odd number of negative factors) turns every face use and loop use over too, so that
    // solids stay solids. On a failing curve or surface its status is returned with the B-rep
    // partly moved.
    virtual long Transform(const IwAxis2Placement& placement, const IwVector3d* scale);
    // Mirrors the B-rep in the XY plane of placement (Transform's rules apply).
    long Mirror(const IwAxis2Placement& placement);

protected:
    bool CanOwn(const IwTopology& child) const override;

private:
    friend class IwTopologyEditor;

    double m_tolerance;
    int m_localEdits = 0;
    int m_makeComposites = 0;
    IwTA<IwFace*> m_faces;
    IwTA<IwEdge*> m_edges;
    IwTA<IwVertex*> m_vertices;
};
