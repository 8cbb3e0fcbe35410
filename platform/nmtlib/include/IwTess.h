#pragma once

// IwTess: the tessellator that turns the faces of a B-rep into polygons, in three phases:
// Phase1SetupBrep samples every edge of the B-rep once (so that neighbouring faces meet along
// their shared edges without cracks), Phase2CreateFacePolygons triangulates one face inside its
// trim loops (holes left out) and refines the triangles until they keep to the surface
// driver's bounds, OutputFacePolygons hands them to a polygon output, and
// Phase3DeleteFacePolygons releases them. The drivers carry the bounds.

#include "IwTA.h"
#include "IwVector.h"

#include <memory>

class IwBrep;
class IwContext;
class IwFace;
class IwPolygonOutputCallback;

// Bounds of the sampling of edge curves. A bound of 0 is not applied.
class IwCurveTessDriver {
public:
    // chordHeight: the largest distance between a curve and the chord between two of its
    // samples; angleDegrees: the largest turn of the curve's tangent between two samples;
    // maxLength: the largest distance between two samples. mode, minLength and flags are
    // accepted for the callers and change nothing here: the sampling ends by itself once the
    // bounds are met.
    IwCurveTessDriver(long mode, double chordHeight, double angleDegrees, double maxLength,
                      double minLength, long flags);

    double GetChordHeight() const { return m_chordHeight; }
    double GetAngleDegrees() const { return m_angleDegrees; }
    double GetMaxLength() const { return m_maxLength; }

private:
    double m_chordHeight;
    double m_angleDegrees;
    double m_maxLength;
};

// Bounds of the polygons of a face. A bound of 0 is not applied.
class IwSurfaceTessDriver {
public:
    // chordHeight: the largest distance between a polygon and the surface over it;
    // angleDegrees: the largest angle between the surface normals at a polygon's corners;
    // maxEdgeLength: the longest polygon side. No side is split below the larger of
    // minEdgeLength and minShare × the face's size (the diagonal of its box), which keeps
    // refinement finite where a bound cannot be met (at a crease or a pole). aspectRatio is
    // accepted for the callers and changes nothing here.
    IwSurfaceTessDriver(double chordHeight, double angleDegrees, double maxEdgeLength,
                        double minEdgeLength, double minShare, double aspectRatio);

    double GetChordHeight() const { return m_chordHeight; }
    double GetAngleDegrees() const { return m_angleDegrees; }
    double GetMaxEdgeLength() const { return m_maxEdgeLength; }
    double GetMinEdgeLength() const { return m_minEdgeLength; }
    double GetMinShare() const { return m_minShare; }

private:
    double m_chordHeight;
    double m_angleDegrees;
    double m_maxEdgeLength;
    double m_minEdgeLength;
    double m_minShare;
};

namespace nmtlib {
class TessState;
}

class IwTess {
public:
    // The drivers are copied. context is the one the tessellator's caller works in (the B-rep's).
    IwTess(const IwContext& context, const IwCurveTessDriver& curveDriver,
           const IwSurfaceTessDriver& surfaceDriver);
    IwTess(const IwTess&) = delete;
    IwTess& operator=(const IwTess&) = delete;
    ~IwTess();

    // Samples every edge of brep once and makes brep the one whose faces are tessellated; a
    // second call starts over with another B-rep. 1001 for a null B-rep or an edge that cannot
    // be sampled (no curve, an empty interval); the curve's failure is passed on.
    long Phase1SetupBrep(IwBrep* brep);
    // Makes the polygons of face (replacing any it had): the face's trim loops in its surface's
    // parameter plane through the edges' samples, triangulated with the holes left out, then
    // refined until the surface driver's bounds are met. 1001 for a face that is not of the
    // set-up B-rep, one without a surface, loops that do not enclose a region (as loops running
    // round a closed surface, or a hole that lies in no outer loop), a use whose edge cannot be
    // put into the parameter plane, or a
    // face that would need more than 400,000 corners; the surface's failure is passed on.
    long Phase2CreateFacePolygons(IwFace* face);
    // Hands face's polygons to output, each as a triangle facing the way the face does (away
    // from a solid it bounds, else the way its loops run round the surface's normal); triangles
    // with two corners at one point (on a collapsed side) are left out. The output's first
    // status other than 1000 ends the call and is returned. 1001 for a face without polygons.
    long OutputFacePolygons(IwFace* face, IwPolygonOutputCallback& output);
    // Releases face's polygons; 1001 for a face without polygons.
    long Phase3DeleteFacePolygons(IwFace* face);
    // Why the last Phase1SetupBrep or Phase2CreateFacePolygons failed: the step that could not
    // be done, in words ("its loops do not close in the parameter plane"); null after a success
    // or a failure without a step to blame.
    const char* GetFailureReason() const;

private:
    std::unique_ptr<nmtlib::TessState> m_state;
};
