// IwFace::Point3DClassify: where a model-space point lies against a face.

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "IwVertex.h"
#include "face_uv_trace.h"

// Tests go from the most specific answer to the least: vertices, then edges, then the face's
// interior. The order matters because a point at a vertex is also within tolerance of the edges
// that meet there.
long IwFace::Point3DClassify(const IwVector3d& point, double tolerance, int /*option*/,
                             long& classification) const {
    if (long status = nmtlib::InjectedStatus("IwFace::Point3DClassify"); status != IW_SUCCESS)
        return status;
    if (m_pSurface == nullptr)
        return IW_ERR_GENERAL;
    // A zero or negative tolerance asks for the brep's own.
    if (tolerance <= 0.0)
        tolerance = GetBrep()->GetTolerance();
    IwTA<IwVertex*> vertices;
    IwTA<IwEdge*> edges;
    long status = GetVertices(vertices);
    if (status == IW_SUCCESS)
        status = GetEdges(edges);
    if (status != IW_SUCCESS)
        return status;
    for (unsigned long i = 0; i < vertices.GetSize(); ++i)
        if (vertices[i]->GetPoint().DistanceBetween(point) <= tolerance) {
            classification = IW_PC_ON_VERTEX;
            return IW_SUCCESS;
        }
    for (unsigned long i = 0; i < edges.GetSize(); ++i) {
        const IwCurve* curve = edges[i]->GetCurve();
        // An edge without a curve has nothing to measure against and is passed over.
        if (curve == nullptr)
            continue;
        bool found = false;
        double t = 0.0;
        double distance = 0.0;
        if (status =
                curve->DropPoint(edges[i]->GetInterval(), point, tolerance, found, t, distance);
            status != IW_SUCCESS)
            return status;
        if (distance <= tolerance) {
            classification = IW_PC_ON_EDGE;
            return IW_SUCCESS;
        }
    }
    IwTA<IwSurfaceSolution> feet;
    if (status = m_pSurface->GlobalPointSolve(m_uvDomain, IW_SO_PERPENDICULAR_FEET, point,
                                              tolerance, &tolerance, IW_SR_NEAREST, feet);
        status != IW_SUCCESS)
        return status;
    // Outside is the answer unless the foot proves to lie within the face. It is set before
    // tracing, so a failed trace returns an error with this value already written; the status must
    // be checked first.
    classification = IW_PC_OUTSIDE;
    if (feet.GetSize() == 0)
        return IW_SUCCESS;
    nmtlib::FaceUVTrace trace;
    if (status = trace.Trace(*this, tolerance); status != IW_SUCCESS)
        return status;
    // Having a foot on the surface is not enough, since the surface may extend past the face's
    // loops; the foot's uv must also lie inside the traced boundary.
    if (trace.Contains(feet[0].uv))
        classification = IW_PC_FREE;
    return IW_SUCCESS;
}
