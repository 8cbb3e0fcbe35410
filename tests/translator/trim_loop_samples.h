#pragma once

// Trim loops for the trimming tests: polygons of straights in model space and in the parameter
// plane, and the end points of a chain's members.

#include "nlib_matrices.h"

#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvPointFunctions.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The plane z = 1 over [0, 4] x [0, 2], owned by the caller: its (u, v) are its (x, y), so the
// squares below lie on it in both spaces.
inline CvNlibPlane* PlaneOverRectangle() {
    auto* plane = new CvNlibPlane;
    EXPECT_EQ(plane->SetPlane(CvMakePoint(0, 0, 1), CvMakePoint(1, 0, 0), CvMakePoint(0, 1, 0), 0,
                              4, 0, 2),
              1000);
    return plane;
}

// The closed polygon through the corners, as a chain of straights owned by the caller.
inline CvNlibCompositeCurve* Polygon(const std::vector<point>& corners) {
    auto* chain = new CvNlibCompositeCurve;
    for (std::size_t i = 0; i < corners.size(); ++i)
        EXPECT_EQ(
            chain->AddCurve(new CvNlibStraight(corners[i], corners[(i + 1) % corners.size()])),
            1000);
    return chain;
}

// The square [x0, x1] x [y0, y1] at height z, counter-clockwise from (x0, y0).
inline CvNlibCompositeCurve* Square(double x0, double x1, double y0, double y1, double z = 0) {
    return Polygon({CvMakePoint(x0, y0, z), CvMakePoint(x1, y0, z), CvMakePoint(x1, y1, z),
                    CvMakePoint(x0, y1, z)});
}

// The start and end of every member of a chain, in order.
inline std::vector<std::pair<point, point>> MemberEnds(const CvNlibCurve* c) {
    std::vector<std::pair<point, point>> ends;
    EXPECT_EQ(c->GetMinorType(), CvNlibCurveMinorComposite);
    const auto* chain = static_cast<const CvNlibCompositeCurve*>(c);
    for (CvNlibCurve* const* m = chain->Begin(); m != chain->End(); ++m) {
        point s{}, e{};
        EXPECT_EQ((*m)->GetEndPoints(s, e), 1000);
        ends.push_back({s, e});
    }
    return ends;
}

// The end points of a curve.
inline std::pair<point, point> Ends(const CvNlibCurve* c) {
    point s{}, e{};
    EXPECT_EQ(c->GetEndPoints(s, e), 1000);
    return {s, e};
}
