#pragma once

// IwFace: a bounded piece of a surface. The face owns its surface and its loops (the first loop
// is its outer boundary in the surface's parameter space) and has two face uses, one on each
// side. The upward face use is the one of orientation 1 (IwFaceuse.h).

#include "IwExtent.h"
#include "IwTopology.h"
#include "IwTypes.h"

class IwBrep;
class IwBSplineCurve;
class IwCurve;
class IwEdge;
class IwFaceuse;
class IwLoop;
class IwLoopuse;
class IwSurface;
class IwVertex;

class IwFace : public IwOwningTopology {
public:
    IwFace() = default;
    IwFace(const IwFace&) = delete;
    // Deletes the surface.
    ~IwFace() override;

    IwType GetType() const override { return IW_FACE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_FACE_TYPE || IwOwningTopology::IsKindOf(type);
    }

    IwBrep* GetBrep() const;
    IwSurface* GetSurface() const { return m_pSurface; }
    // The part of the surface's parameter domain the face was made over.
    const IwExtent2d& GetUVDomain() const { return m_uvDomain; }
    // The face's own tolerance; 0 when it has none beyond its B-rep's.
    double GetTolerance() const { return m_tolerance; }
    // 1001 for a negative tolerance.
    long SetTolerance(double tolerance);

    // Appends the loops, outer boundary first; 1002 when the array cannot grow.
    long GetLoops(IwTA<IwLoop*>& loops) const;
    // The use of orientation 1, and its loop uses.
    IwFaceuse* GetUpwardFaceuse() const { return m_pUpward; }
    long GetUpwardLoopuses(IwTA<IwLoopuse*>& loopuses) const;
    // Append the edges and vertices of the face's loops, each once, in loop order (a seam edge
    // where its first use runs, a vertex where the first use starting there runs); 1002 when
    // the array cannot grow.
    long GetEdges(IwTA<IwEdge*>& edges) const;
    long GetVertices(IwTA<IwVertex*>& vertices) const;

    // Takes loop over with its two loop uses, as the face's last loop: a loop given up by
    // RemoveLoop, from this face or another face of the same B-rep. The loop use that ran in
    // its old face's upward use goes into this face's upward use. 1001 for a null loop, one
    // that still belongs to a face, one without both uses, or one of another B-rep.
    long InsertLoop(IwLoop* loop);
    // Gives loop up with its two loop uses (and their edge uses): it belongs to the caller, who
    // inserts it into a face or deletes it. 1001 for a loop of another face.
    long RemoveLoop(IwLoop* loop);

    // Makes the parameter-space trim curves of the face's uses (IwEdgeuse::CreateUVTrimCurve),
    // held by the uses of the upward face use; a vertex use gets the straight piece of its
    // collapsed side between its neighbours' curves. keepExisting non-zero keeps a curve that a
    // use or its mate already holds, zero replaces it. curves and orientations, when given,
    // receive the upward uses' trim curves and orientations in loop order. made and kept count
    // the edge uses' curves made and kept, vertexUses the vertex uses given one;
    // largestDeviation is the largest drop deviation, largestGap the largest parameter-space
    // distance from the end of a use's curve to the start of the next one's in a loop, and
    // largestVertexDistance the largest model-space distance between a use's start vertex and
    // its curve's image there. 1001 for a face without a surface or an edge that cannot be
    // dropped: then no trim curve changes.
    long CreateTrimCurves(int keepExisting, IwTA<IwCurve*>* curves, IwTA<IwOrTy>* orientations,
                          unsigned long& made, unsigned long& kept, unsigned long& vertexUses,
                          double& largestDeviation, double& largestGap,
                          double& largestVertexDistance);

    // The role of loop in the parameter space from its upward use's trim curves (a use without
    // one has its edge dropped for the test): 1 when they run counterclockwise (an outer
    // boundary), 2 clockwise (a hole), 0 when they do not close in the parameter plane (as a
    // loop running round a closed surface) or enclose no area. thorough zero tests a polygon
    // through each curve's ends and middle, non-zero one through many points along each curve.
    // extent, when given, receives the polygon's box. 1001 for a loop of another face, a face
    // without a surface or an edge that cannot be dropped.
    long ComputeLoopOrientation(const IwLoop& loop, IwOrTy& orientation, IwExtent2d* extent,
                                int thorough) const;

    // Turns the face over against its surface: its two uses exchange their orientations, so
    // that the other use becomes the upward one and every loop runs the other way round the
    // normal in the surface's parameter space (a loop of role 1 stays 1). Surface, curves and
    // loop order stay. 1001 for a face without its two uses.
    long FlipFaceOrientation();

    // Exchanges the parameters u and v of the face's surface (IwSurface::SwapUV), its domain and
    // the trim curves of its uses, which keep running along their edges. The exchange turns the
    // surface's normal round, so the face is turned over against it (as FlipFaceOrientation):
    // the face keeps its place and its sides in space. 1001 for a face without a surface or
    // without its two uses, and for a surface that cannot exchange its parameters; a failure
    // changes nothing.
    long SwapUV();

    // The parameter-space boundaries of the loops that enclose something, in loop order, as
    // B-spline copies of the upward uses' trim curves (made in context, for the caller to
    // delete): curveCounts receives the number of curves of each boundary, curves the curves,
    // boundary after boundary. A loop that is a single vertex, or whose edges (vertex uses aside)
    // the face all runs twice and none along a seam of the surface (a slit), has no boundary. A use
    // without a curve of its own takes its mate's; with dropMissing non-zero, one with neither has
    // its edge dropped into the surface, with zero it makes the call fail with 1001. With oriented
    // non-zero each curve runs as its use does (reversed where the use runs against its edge),
    // with zero as the edge runs. 1001 for a face without a surface; on any failure the arrays
    // are as they were.
    long CreateOrientedTrimBoundary(const IwContext& context, int oriented, int dropMissing,
                                    IwTA<unsigned long>& curveCounts,
                                    IwTA<IwBSplineCurve*>& curves) const;

    // Where point lies against the face (within tolerance, the B-rep's when 0 or less):
    // IW_PC_ON_VERTEX at one of its vertices, IW_PC_ON_EDGE on one of its edges, IW_PC_FREE on
    // the face inside its boundary, IW_PC_OUTSIDE anywhere else (off the surface or beyond the
    // boundary). option is accepted for the callers and changes nothing. 1001 for a face without
    // a surface or an edge that cannot be dropped onto it.
    long Point3DClassify(const IwVector3d& point, double tolerance, int option,
                         long& classification) const;

protected:
    bool CanOwn(const IwTopology& child) const override;

private:
    friend class IwTopologyEditor;

    IwSurface* m_pSurface = nullptr;
    IwExtent2d m_uvDomain;
    double m_tolerance = 0.0;
    IwFaceuse* m_pUpward = nullptr;
};
