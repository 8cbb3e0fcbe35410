#pragma once

// Faces with loops of any shape made from B-rep records on a unit plane patch or any surface:
// the loops are parameter-space polygons, written as the shell convertor writes records.

#include "topology_fixtures.h"

#include "IwBrep.h"
#include "IwFace.h"
#include "IwLoop.h"

#include <vector>

namespace sx::test {

using UVLoop = std::vector<IwVector2d>;

// The square of side size with its lower left corner at (x, y), running counterclockwise, or
// clockwise when reversed.
inline UVLoop Square(double x, double y, double size, bool reversed = false) {
    UVLoop corners{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    if (reversed)
        return {corners[0], corners[3], corners[2], corners[1]};
    return corners;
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
