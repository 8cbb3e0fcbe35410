#pragma once

// Stores for the solid tests: faces of straight edges built the way readers build them, through
// the shared vertices and straight edges, and the unit cube made of such faces.

#include "CvNlibCollectionSolidComponents.h"
#include "CvNlibCurveConics.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvPointFunctions.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using Corners = std::vector<point>;

// The plane through the first corner, its X axis towards the second, its Y axis in the plane of
// the last.
inline CvNlibPlane* PlaneThrough(const Corners& corners) {
    const point& o = corners[0];
    const point x = CvMakeVector(corners[1].x - o.x, corners[1].y - o.y, corners[1].z - o.z);
    const point w =
        CvMakeVector(corners.back().x - o.x, corners.back().y - o.y, corners.back().z - o.z);
    const double along = (w.x * x.x + w.y * x.y + w.z * x.z) / (x.x * x.x + x.y * x.y + x.z * x.z);
    const point y = CvMakeVector(w.x - along * x.x, w.y - along * x.y, w.z - along * x.z);
    auto* plane = new CvNlibPlane;
    EXPECT_EQ(plane->SetPlane(o, x, y, 0, 1, 0, 1), 1000);
    return plane;
}

// A loop running through the corners, its edges shared with any face already there.
inline unsigned AddPolygonLoop(CvNlibSolidComponents& store, const Corners& corners) {
    std::vector<unsigned> vertices;
    for (const point& p : corners) {
        unsigned v = 0;
        EXPECT_EQ(store.FindOrAddVertex(p, 1e-6, v), 1000);
        vertices.push_back(v);
    }
    unsigned loop = 0;
    EXPECT_EQ(store.AddLoop(loop), 1000);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        unsigned edge = 0;
        bool sameSense = false;
        EXPECT_EQ(store.FindOrAddStraightEdge(vertices[i], vertices[(i + 1) % vertices.size()],
                                              1e-6, edge, sameSense),
                  1000);
        EXPECT_EQ(store.AddLoopEdge(loop, true, edge, sameSense), 1000);
    }
    return loop;
}

// A planar face bounded by the polygon; its index.
inline unsigned AddPolygonFace(CvNlibSolidComponents& store, const Corners& corners,
                               CvNlibAttribute* attributes = nullptr) {
    CvStdVector<unsigned> loops;
    loops.push_back(AddPolygonLoop(store, corners));
    EXPECT_EQ(loops.IsOkay(), 1000);
    unsigned face = 0;
    EXPECT_EQ(store.AddNewFace(PlaneThrough(corners), true, true, loops, 1e-6, attributes, face),
              1000);
    return face;
}

// The six faces of the box [lo, hi], counter-clockwise seen from outside: bottom, top, front,
// back, left, right.
inline std::array<Corners, 6> BoxFaces(const point& lo, const point& hi) {
    const auto P = [&](bool x, bool y, bool z) {
        return CvMakePoint(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z);
    };
    return {{{P(0, 0, 0), P(0, 1, 0), P(1, 1, 0), P(1, 0, 0)},
             {P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1)},
             {P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1)},
             {P(0, 1, 0), P(0, 1, 1), P(1, 1, 1), P(1, 1, 0)},
             {P(0, 0, 0), P(0, 0, 1), P(0, 1, 1), P(0, 1, 0)},
             {P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1)}}};
}

// The six faces of the cube [x, x + 1] x [0, 1] x [0, 1] in the order of BoxFaces.
inline std::array<Corners, 6> CubeFaces(double x = 0) {
    return BoxFaces(CvMakePoint(x, 0, 0), CvMakePoint(x + 1, 1, 1));
}

// The cube's faces added to store, all but the face numbered skip (6 for none).
inline void AddCube(CvNlibSolidComponents& store, double x = 0, unsigned skip = 6) {
    const auto faces = CubeFaces(x);
    for (unsigned i = 0; i < 6; ++i) {
        if (i != skip)
            AddPolygonFace(store, faces[i]);
    }
}

// A loop of one edge: the arc of radius about the origin in the xy-plane from start to end
// (radians) between two new vertices, used forward with the parameter-space line from (0, 0) to
// (1, 0).
struct ArcLoop {
    unsigned startVertex = 0;
    unsigned edge = 0;
    unsigned loop = 0;
    const CvNlibCurve* uv = nullptr;
};

inline ArcLoop AddArcLoop(CvNlibSolidComponents& store, double radius, double start, double end) {
    CvCoordinateSystem axes;
    axes.SetStandardGlobalSystem();
    auto* arc = new CvNlibCircle;
    EXPECT_EQ(arc->SetCircle(axes, radius, start, end), 1000);
    point s{}, e{};
    EXPECT_EQ(arc->GetEndPoints(s, e), 1000);
    ArcLoop made;
    unsigned endVertex = 0;
    EXPECT_EQ(store.AddVertex(s, made.startVertex), 1000);
    EXPECT_EQ(store.AddVertex(e, endVertex), 1000);
    EXPECT_EQ(store.AddEdge(made.startVertex, arc, true, endVertex, 0.01, made.edge), 1000);
    EXPECT_EQ(store.AddLoop(made.loop), 1000);
    CvStdVector<CvNlibCurve*> uv;
    uv.push_back(new CvNlibStraight(CvMakePoint(0, 0, 0), CvMakePoint(1, 0, 0)));
    EXPECT_EQ(uv.IsOkay(), 1000);
    made.uv = uv[0];
    EXPECT_EQ(store.AddLoopEdge(made.loop, true, made.edge, true, uv, true), 1000);
    return made;
}
