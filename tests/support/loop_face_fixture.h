#pragma once

// Faces with loops of any shape made from B-rep records on a unit plane patch or any surface:
// the loops are parameter-space polygons, written as the shell convertor writes records.

#include "topology_fixtures.h"

#include "IwBrep.h"
#include "IwFace.h"
#include "IwLoop.h"

#include <vector>

namespace sx::test {

// A loop as its straight parameter-space pieces in running order.
using UVLoop = std::vector<topotest::RecordWriter::Piece>;

// The closed polygon through the corners.
inline UVLoop Polygon(const std::vector<IwVector2d>& corners) {
    UVLoop pieces;
    for (std::size_t i = 0; i < corners.size(); ++i)
        pieces.emplace_back(corners[i], corners[(i + 1) % corners.size()]);
    return pieces;
}

// The square of side size with its lower left corner at (x, y), running counterclockwise, or
// clockwise when reversed.
inline UVLoop Square(double x, double y, double size, bool reversed = false) {
    const IwVector2d a(x, y), b(x + size, y), c(x + size, y + size), d(x, y + size);
    return reversed ? Polygon({a, d, c, b}) : Polygon({a, b, c, d});
}

// A lone vertex at uv.
inline UVLoop LoneVertex(const IwVector2d& uv) {
    return {{uv, uv}};
}

// A B-rep of tolerance 1e-6 holding one sheet face over surface's domain with loops, the first
// listed first; null when the records are refused.
inline IwBrep* LoopFace(const IwContext& context, IwSurface* surface,
                        const std::vector<UVLoop>& loops, bool trimCurves = false) {
    IwBrepData data(true);
    topotest::RecordWriter writer(data, context);
    writer.Sheet({writer.FaceWithLoops(surface, surface->GetNaturalUVDomain(), loops, trimCurves)});
    auto* brep = new (context) IwBrep(1e-6);
    IwTA<IwAttribute*> attributes;
    if (brep->MakeTopologyFromData(data, attributes, 0, 1) != IW_SUCCESS) {
        delete brep;
        return nullptr;
    }
    return brep;
}

// The same on the patch (u, v, 0) over [0, 1] x [0, 1].
inline IwBrep* LoopFace(const IwContext& context, const std::vector<UVLoop>& loops,
                        bool trimCurves = false) {
    return LoopFace(context,
                    new (context) topotest::Plane(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0),
                                                  IwVector3d(0, 1, 0)),
                    loops, trimCurves);
}

inline IwFace* OnlyFace(const IwBrep& brep) {
    IwTA<IwFace*> faces;
    brep.GetFaces(faces);
    return faces.GetSize() == 1 ? faces[0] : nullptr;
}

inline std::vector<IwLoop*> Loops(const IwFace& face) {
    IwTA<IwLoop*> loops;
    face.GetLoops(loops);
    std::vector<IwLoop*> result;
    for (unsigned long i = 0; i < loops.GetSize(); ++i)
        result.push_back(loops[i]);
    return result;
}

} // namespace sx::test
