#pragma once

// Builds, through B-rep data records, a sheet B-rep holding one face over a surface whose loops
// are given as runs of curves: each curve an edge from its start to its end, vertices shared
// where ends meet. A loop may be one closed curve (a band round a cylinder is bounded by two
// circles) or several curves meeting end to end.

#include "IwBrep.h"
#include "IwBrepData.h"
#include "IwCurve.h"
#include "IwFace.h"
#include "IwSurface.h"

#include <vector>

namespace sx::test {

// An edge of a loop: curve, used along it or against it.
struct LoopEdge {
    IwCurve* curve;
    bool along;
};

// Builds the face in brep, which takes surface and the curves over; the B-rep's only face on
// success, null (with the geometry deleted) otherwise.
inline IwFace* FaceOfLoops(IwBrep& brep, IwSurface* surface,
                           const std::vector<std::vector<LoopEdge>>& loops) {
    IwBrepData data(true);
    data.tolerance = brep.GetTolerance();
    const auto vertex = [&data](const IwVector3d& point) {
        for (unsigned long i = 0; i < data.vertices.GetSize(); ++i)
            if (data.vertices[i].point.DistanceBetween(point) <= 1e-9)
                return i;
        IwVertexData record;
        record.point = point;
        data.vertices.Add(record);
        return data.vertices.GetSize() - 1;
    };
    for (const std::vector<LoopEdge>& loop : loops) {
        data.loops.Add(IwLoopData{data.edgeuses.GetSize(), loop.size(), false, IW_NO_RECORD});
        for (const LoopEdge& entry : loop) {
            const unsigned long index = data.edges.GetSize();
            const IwExtent1d interval = entry.curve->GetNaturalInterval();
            IwVector3d start, end;
            entry.curve->EvaluatePoint(interval.GetMin(), start);
            entry.curve->EvaluatePoint(interval.GetMax(), end);
            data.curves.Add(entry.curve);
            IwEdgeData edge;
            edge.curve = index;
            edge.interval = interval;
            edge.startVertex = vertex(start);
            edge.endVertex = vertex(end);
            edge.firstEdgeuse = data.edgeuses.GetSize();
            data.edges.Add(edge);
            IwEUData use;
            use.element = index;
            use.loop = data.loops.GetSize() - 1;
            use.sense = entry.along;
            const long self = static_cast<long>(edge.firstEdgeuse);
            use.partners[0] = ~self;
            use.partners[1] = self;
            data.edgeuses.Add(use);
        }
    }
    IwFaceData face;
    data.surfaces.Add(surface);
    face.uvDomain = surface->GetNaturalUVDomain();
    face.numLoops = loops.size();
    data.faces.Add(face);
    data.faceuses.Add(IwFaceuseData{0, true});
    data.faceuses.Add(IwFaceuseData{0, false});
    data.shells.Add(IwShellData{{}, 0, 2, 1});
    data.regions.Add(IwRegionData{0, 1, true, IW_NO_RECORD});
    data.numRegions = 1;
    IwTA<IwAttribute*> attributes;
    if (brep.MakeTopologyFromData(data, attributes, 0, 1) != IW_SUCCESS)
        return nullptr;
    IwTA<IwFace*> faces;
    brep.GetFaces(faces);
    return faces.GetSize() == 0 ? nullptr : faces[faces.GetSize() - 1];
}

} // namespace sx::test
