#pragma once

// What a tessellator keeps between its phases: the drivers, the samples of every edge of the
// set-up B-rep and the polygons of the faces made so far.

#include "IwTess.h"
#include "IwVector.h"

#include <array>
#include <unordered_map>
#include <vector>

class IwEdge;

namespace nmtlib {

// Samples along an edge from its start to its end: parameters on the edge's curve and model
// points, the first and last at the edge's vertices so that every face meeting there agrees.
struct EdgeSamples {
    std::vector<double> parameters;
    std::vector<IwVector3d> points;
};

// A corner of a face's polygons: its parameters on the face's surface, its model point and the
// surface's unit normal there. At a pole the surface has no one normal: each polygon takes the
// normal just inside itself there.
struct TessVertex {
    IwVector2d uv;
    IwVector3d point;
    IwVector3d normal;
    bool pole = false;
};

// The triangles of a face, counterclockwise in the parameter plane; alongNormal tells whether
// the face faces the way its surface's normal points.
struct FacePolygons {
    std::vector<TessVertex> vertices;
    std::vector<std::array<int, 3>> triangles;
    bool alongNormal = true;
};

class TessState {
public:
    TessState(const IwCurveTessDriver& curve, const IwSurfaceTessDriver& surface)
        : curveDriver(curve), surfaceDriver(surface) {}

    IwCurveTessDriver curveDriver;
    IwSurfaceTessDriver surfaceDriver;
    const IwBrep* brep = nullptr;
    std::unordered_map<const IwEdge*, EdgeSamples> edges;
    std::unordered_map<const IwFace*, FacePolygons> faces;
    // The step at which the last set-up or face failed (IwTess::GetFailureReason).
    const char* failure = nullptr;
};

} // namespace nmtlib
