#pragma once

// Builds, through B-rep data records, a sheet B-rep holding one face whose loops are each one
// closed edge (a curve whose ends meet, with its vertex at its start), as a band round a
// cylinder is bounded by two circles.

#include "IwBrep.h"
#include "IwBrepData.h"
#include "IwCurve.h"
#include "IwFace.h"
#include "IwSurface.h"

#include <vector>

namespace sx::test {

// A loop of the face: curve, used along it or against it.
struct ClosedLoop {
    IwCurve* curve;
    bool along;
};

// Builds the face in brep, which takes surface and the curves over; the B-rep's only face on
// success.
inline IwFace* FaceOfClosedLoops(IwBrep& brep, IwSurface* surface,
                                 const std::vector<ClosedLoop>& loops) {
    IwBrepData data(true);
    data.tolerance = brep.GetTolerance();
    for (unsigned long i = 0; i < loops.size(); ++i) {
        const IwExtent1d interval = loops[i].curve->GetNaturalInterval();
        IwVertexData vertex;
        loops[i].curve->EvaluatePoint(interval.GetMin(), vertex.point);
        data.vertices.Add(vertex);
        data.curves.Add(loops[i].curve);
        IwEdgeData edge;
        edge.curve = i;
        edge.interval = interval;
        edge.startVertex = edge.endVertex = i;
        edge.firstEdgeuse = i;
        data.edges.Add(edge);
        IwEUData use;
        use.element = i;
        use.loop = i;
        use.sense = loops[i].along;
        const long self = static_cast<long>(i);
        use.partners[0] = ~self;
        use.partners[1] = self;
        data.edgeuses.Add(use);
        data.loops.Add(IwLoopData{i, 1, false, IW_NO_RECORD});
    }
    IwFaceData face;
    face.surface = 0;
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
    return faces.GetSize() == 1 ? faces[0] : nullptr;
}

} // namespace sx::test
