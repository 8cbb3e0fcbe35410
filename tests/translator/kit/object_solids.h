#pragma once

// Object-model solids for the B-rep conversion tests, built in a store the way readers build
// them: boxes of planar faces, a cylinder with planar caps, a box with a round through-hole.
// Every face is bounded counterclockwise round its surface's normal, which points out of the
// solid.

#include "../shell_samples.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCurveConics.h"
#include "CvNlibSurfaceAnalytic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

// The plane through the first corner, its X axis towards the second, its Y axis in the plane of
// the last, its parameters (lengths) spanning the corners.
inline CvNlibPlane* PlaneOver(const Corners& corners) {
    const point& o = corners[0];
    const auto minus = [](const point& a, const point& b) {
        return CvMakeVector(a.x - b.x, a.y - b.y, a.z - b.z);
    };
    const auto dot = [](const point& a, const point& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    };
    const point x = minus(corners[1], o);
    const point w = minus(corners.back(), o);
    const double along = dot(w, x) / dot(x, x);
    const point y = CvMakeVector(w.x - along * x.x, w.y - along * x.y, w.z - along * x.z);
    const double xLength = std::sqrt(dot(x, x));
    const double yLength = std::sqrt(dot(y, y));
    double u[2] = {0, 0};
    double v[2] = {0, 0};
    for (const point& corner : corners) {
        const point d = minus(corner, o);
        u[0] = std::min(u[0], dot(d, x) / xLength);
        u[1] = std::max(u[1], dot(d, x) / xLength);
        v[0] = std::min(v[0], dot(d, y) / yLength);
        v[1] = std::max(v[1], dot(d, y) / yLength);
    }
    auto* plane = new CvNlibPlane;
    EXPECT_EQ(plane->SetPlane(o, x, y, u[0], u[1], v[0], v[1]), 1000);
    return plane;
}

// A planar face bounded by the polygon, sharing edges with the faces already there; its index.
inline unsigned AddPlanarFace(CvNlibSolidComponents& store, const Corners& corners) {
    CvStdVector<unsigned> loops;
    loops.push_back(AddPolygonLoop(store, corners));
    EXPECT_EQ(loops.IsOkay(), 1000);
    unsigned face = 0;
    EXPECT_EQ(store.AddNewFace(PlaneOver(corners), true, true, loops, 1e-6, face), 1000);
    return face;
}

// The box's faces added to store; their indices.
inline std::vector<unsigned> AddBox(CvNlibSolidComponents& store, const point& lo,
                                    const point& hi) {
    std::vector<unsigned> faces;
    for (const Corners& corners : BoxFaces(lo, hi))
        faces.push_back(AddPlanarFace(store, corners));
    return faces;
}

// The faces, each used as stored.
inline CvNlibShellFaces AsStored(const std::vector<unsigned>& faces) {
    std::vector<std::pair<unsigned, bool>> sensed;
    for (const unsigned face : faces)
        sensed.emplace_back(face, true);
    return SensedFaces(sensed);
}

// A closed manifold shell over store with faces; owned by the caller.
inline CvNlibShell* ClosedShell(const CvNlibSolidComponents& store, const CvNlibShellFaces& faces) {
    auto* shell = new CvNlibShell(store);
    EXPECT_EQ(shell->SetFaces(faces, true, true), 1000);
    return shell;
}

// A solid B-rep over store bounded by the faces as stored, with voids given by their faces
// (listed with flag false, as their faces look out of the void).
inline std::unique_ptr<CvNlibBrep> Solid(const CvNlibSolidComponents& store,
                                         const CvNlibShellFaces& outer,
                                         const std::vector<std::vector<unsigned>>& voids = {}) {
    auto brep = std::make_unique<CvNlibBrep>(store);
    EXPECT_EQ(brep->Create(ClosedShell(store, outer), true, false), 1000);
    for (const std::vector<unsigned>& cavity : voids)
        EXPECT_EQ(brep->AddVoidShell(ClosedShell(store, AsStored(cavity)), false, false), 1000);
    return brep;
}

// An open-shell B-rep over store of one shell with the faces as stored.
inline std::unique_ptr<CvNlibBrep> Sheet(const CvNlibSolidComponents& store,
                                         const std::vector<unsigned>& faces) {
    auto brep = std::make_unique<CvNlibBrep>(store);
    CvNlibShell shell(store);
    EXPECT_EQ(shell.SetFaces(AsStored(faces), true, false), 1000);
    EXPECT_EQ(brep->AddOpenShell(&shell, true), 1000);
    return brep;
}

// A whole circle of radius about the z-axis at height z, counterclockwise round +z, as a closed
// edge of one vertex; the edge's index.
inline unsigned AddCircleEdge(CvNlibSolidComponents& store, double radius, double z) {
    auto* circle = new CvNlibCircle;
    EXPECT_EQ(circle->SetCircle(CvMakePoint(0, 0, z), CvMakePoint(1, 0, 0), CvMakePoint(0, 1, 0),
                                radius, 0, 2 * M_PI),
              1000);
    unsigned vertex = 0;
    EXPECT_EQ(store.AddVertex(CvMakePoint(radius, 0, z), vertex), 1000);
    unsigned edge = 0;
    EXPECT_EQ(store.AddEdge(vertex, circle, true, vertex, 1e-6, edge), 1000);
    return edge;
}

// A loop of the edges, each used forward or not.
inline unsigned AddLoopOf(CvNlibSolidComponents& store,
                          const std::vector<std::pair<unsigned, bool>>& uses) {
    unsigned loop = 0;
    EXPECT_EQ(store.AddLoop(loop), 1000);
    for (const auto& [edge, forward] : uses)
        EXPECT_EQ(store.AddLoopEdge(loop, true, edge, forward), 1000);
    return loop;
}

inline unsigned AddFaceOf(CvNlibSolidComponents& store, CvNlibSurface* surface,
                          const std::vector<unsigned>& loopList, bool firstIsOuter = true) {
    CvStdVector<unsigned> loops;
    for (const unsigned loop : loopList)
        loops.push_back(loop);
    EXPECT_EQ(loops.IsOkay(), 1000);
    unsigned face = 0;
    EXPECT_EQ(store.AddNewFace(surface, true, firstIsOuter, loops, 1e-6, face), 1000);
    return face;
}

// The plane at height z facing up or down, parameters within [-size, size]^2.
inline CvNlibPlane* HorizontalPlane(double z, bool up, double size) {
    auto* plane = new CvNlibPlane;
    EXPECT_EQ(plane->SetPlane(CvMakePoint(0, 0, z), CvMakePoint(1, 0, 0),
                              CvMakePoint(0, up ? 1 : -1, 0), -size, size, -size, size),
              1000);
    return plane;
}

// The cylinder of radius about the z-axis between heights -h and h, facing away from the axis.
inline CvNlibCylinder* ZCylinder(double radius, double h) {
    auto* cylinder = new CvNlibCylinder;
    EXPECT_EQ(cylinder->SetCylinder(CvMakePoint(0, 0, 0), CvMakePoint(1, 0, 0),
                                    CvMakePoint(0, 1, 0), CvMakePoint(0, 0, 1), radius, h, 1.0),
              1000);
    return cylinder;
}

// The solid cylinder of radius about the z-axis between heights -h and h: a lateral face bounded
// by its two circles, and two planar caps; faces lateral, bottom, top.
inline std::vector<unsigned> AddCylinder(CvNlibSolidComponents& store, double radius, double h) {
    const unsigned bottom = AddCircleEdge(store, radius, -h);
    const unsigned top = AddCircleEdge(store, radius, h);
    return {
        AddFaceOf(store, ZCylinder(radius, h),
                  {AddLoopOf(store, {{bottom, true}}), AddLoopOf(store, {{top, false}})}),
        AddFaceOf(store, HorizontalPlane(-h, false, radius), {AddLoopOf(store, {{bottom, false}})}),
        AddFaceOf(store, HorizontalPlane(h, true, radius), {AddLoopOf(store, {{top, true}})})};
}

// The box [-size, size]^2 x [-h, h] with a round hole of radius about the z-axis through it.
// The top face lists the hole's loop first (and does not say its first loop is the outer one),
// running as a hole, or the wrong way (counterclockwise, as an outer loop) when asked, as some
// senders write it; the hole's wall is an outward cylinder used reversed. The faces with their
// senses.
inline CvNlibShellFaces AddBoxWithHole(CvNlibSolidComponents& store, double size, double h,
                                       double radius, bool holeRunsWrongWay = false) {
    const std::array<Corners, 6> box =
        BoxFaces(CvMakePoint(-size, -size, -h), CvMakePoint(size, size, h));
    std::vector<std::pair<unsigned, bool>> faces;
    for (unsigned i = 2; i < 6; ++i)
        faces.emplace_back(AddPlanarFace(store, box[i]), true);
    const unsigned bottomCircle = AddCircleEdge(store, radius, -h);
    const unsigned topCircle = AddCircleEdge(store, radius, h);
    faces.emplace_back(
        AddFaceOf(store, HorizontalPlane(-h, false, size),
                  {AddPolygonLoop(store, box[0]), AddLoopOf(store, {{bottomCircle, true}})}),
        true);
    faces.emplace_back(AddFaceOf(store, HorizontalPlane(h, true, size),
                                 {AddLoopOf(store, {{topCircle, holeRunsWrongWay}}),
                                  AddPolygonLoop(store, box[1])},
                                 false),
                       true);
    faces.emplace_back(AddFaceOf(store, ZCylinder(radius, h),
                                 {AddLoopOf(store, {{bottomCircle, true}}),
                                  AddLoopOf(store, {{topCircle, false}})}),
                       false);
    return SensedFaces(faces);
}
