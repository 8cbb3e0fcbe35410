#pragma once

// Faces for the tests of the trimming tools: the unit square of the plane z = 0 and a band
// round the object model's cylinder, each a face over the whole of its surface whose uses carry
// B-spline UV trim curves from the kit's drop, and ways to put a use's UV curve elsewhere.

#include "CvCoordinateSystem.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvTSLibTrimmingTools.h"
#include "kit_owned.h"
#include "kit_surfaces.h"

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"

#include <gtest/gtest.h>

#include <utility>

namespace sx::test {

// The trimming tools under test.
using Tools = CvTSLibTrimmingTools;

// S(u, v) = (u, v, 0) over [0, 1] x [0, 1].
inline IwBSplineSurface* UnitSquare(const IwContext& context) {
    return BSplineSurface(context, 1, 1, 2, 2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
}

// The object model's cylinder of radius 2 about z, heights -1 to 1, as a kit B-spline: closed
// in u, its seam at the domain's u bounds.
inline IwBSplineSurface* Cylinder(const IwContext& context) {
    CvCoordinateSystem axes;
    CvNlibCylinder cylinder;
    CvNlibStack workspace;
    surface* record = nullptr;
    if (axes.SetSystem(point{0, 0, 0}, point{1, 0, 0}, point{0, 1, 0}) != 1000 ||
        cylinder.SetCylinder(axes, 2.0, 1.0, 1.0) != 1000 ||
        cylinder.MakeNurbs(workspace(), 1e-6, record) != 1000)
        return nullptr;
    return new (context) IwBSplineSurface(record);
}

// A face of brep over the whole of surface (taken over): bottom, right, top and left side in
// loop order, the top and left uses running against their edges. On a cylinder right and left
// are the two uses of the seam edge.
inline IwFace* FaceOver(IwBrep& brep, IwSurface* surface) {
    IwFace* face = nullptr;
    EXPECT_EQ(brep.CreateFaceFromSurface(surface, surface->GetNaturalUVDomain(), face), 1000);
    return face;
}

// FaceOver with the trim curves dropped anew, so that every upward use holds a B-spline.
inline IwFace* FaceWithTrimCurves(IwBrep& brep, IwSurface* surface) {
    IwFace* face = FaceOver(brep, surface);
    if (!face)
        return nullptr;
    unsigned long made = 0, kept = 0, vertexUses = 0;
    double deviation = 0.0, gap = 0.0, vertexDistance = 0.0;
    EXPECT_EQ(face->CreateTrimCurves(0, nullptr, nullptr, made, kept, vertexUses, deviation, gap,
                                     vertexDistance),
              1000);
    return face;
}

inline IwLoop* OuterLoop(const IwFace& face) {
    IwTA<IwLoop*> loops;
    face.GetLoops(loops);
    return loops.IsEmpty() ? nullptr : loops[0];
}

// The uses of the face's outer loop on its upward side, in running order.
inline IwTA<IwEdgeuse*> OuterUses(const IwFace& face) {
    IwTA<IwEdgeuse*> uses;
    OuterLoop(face)->GetUpwardLoopuse()->GetEdgeuses(uses);
    return uses;
}

// The ends of the use's own UV curve in the curve's running order.
inline std::pair<IwVector2d, IwVector2d> CurveEnds(const IwEdgeuse& use) {
    const auto* curve = static_cast<const IwBSplineCurve*>(use.GetUVTrimCurvePointer());
    IwVector3d start, end;
    double t0 = 0.0, t1 = 0.0;
    EXPECT_EQ(curve->GetEnds(start, t0, end, t1), 1000);
    return {{start.x, start.y}, {end.x, end.y}};
}

// Gives use the straight UV curve from start to end (in the curve's running order).
inline void SetUVLine(IwEdgeuse& use, const IwVector2d& start, const IwVector2d& end) {
    IwBSplineCurve* line = nullptr;
    ASSERT_EQ(IwBSplineCurve::CreateLineSegment(use.GetContext(), 2, {start.x, start.y, 0},
                                                {end.x, end.y, 0}, line),
              1000);
    ASSERT_EQ(use.SetUVTrimCurve(line), 1000);
}

// The role of the face's outer loop from its trim curves: 1 when they close counterclockwise,
// 0 when they do not close in the parameter plane.
inline IwOrTy OuterLoopRole(const IwFace& face) {
    IwOrTy role = IW_OT_UNSET;
    EXPECT_EQ(face.ComputeLoopOrientation(*OuterLoop(face), role, nullptr, 1), 1000);
    return role;
}

} // namespace sx::test
