#pragma once

// Checks that kit curves converted from an object-model curve follow it: points sampled along the
// object-model curve (at its own parameters where it can evaluate, else along its exact NURBS
// form, composites member by member) each lie within a tolerance of one of the kit curves, and
// the kit curves start and end where it does.

#include "CvNlibCurve.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibStack.h"
#include "CvTSLibConvertPoint.h"

#include "IwBSplineCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sx::test {

// Points along curve in its direction, 40 spans per piece.
inline void SampleCurve(const CvNlibCurve& objectCurve, std::vector<IwVector3d>& samples) {
    if (objectCurve.GetMinorType() == CvNlibCurveMinorComposite) {
        const auto& composite = static_cast<const CvNlibCompositeCurve&>(objectCurve);
        for (const CvNlibCurve* const* member = composite.Begin(); member != composite.End();
             ++member)
            SampleCurve(**member, samples);
        return;
    }
    double start = 0.0;
    double end = 0.0;
    if (objectCurve.CanEvaluate() && objectCurve.GetParameterRange(start, end) == 1000) {
        for (int i = 0; i <= 40; ++i) {
            point p{};
            ASSERT_EQ(objectCurve.Evaluate(start + (end - start) * i / 40.0, p), 1000);
            samples.push_back(CvConvertPoint(p));
        }
        return;
    }
    CvNlibStack workspace;
    curve* form = nullptr;
    ASSERT_EQ(objectCurve.MakeSingleNurbs(workspace(), CvNlibCurveNurbsExact, 1e-7, form), 1000);
    const IwBSplineCurve nurbs(3, form);
    const IwExtent1d interval = nurbs.GetNaturalInterval();
    for (int i = 0; i <= 40; ++i) {
        IwVector3d p;
        ASSERT_EQ(nurbs.EvaluatePoint(interval.Evaluate(i / 40.0), p), IW_SUCCESS);
        samples.push_back(p);
    }
}

// The distance from p to the nearest of the kit curves.
inline double DistanceToCurves(const IwVector3d& p, const std::vector<const IwCurve*>& curves) {
    double nearest = 1e300;
    for (const IwCurve* c : curves) {
        bool found = false;
        double t = 0.0;
        double distance = 0.0;
        EXPECT_EQ(c->DropPoint(c->GetNaturalInterval(), p, 1e-10, found, t, distance), IW_SUCCESS);
        nearest = std::min(nearest, distance);
    }
    return nearest;
}

// The point at the start (atStart) or end of a kit curve's natural interval.
inline IwVector3d EndOf(const IwCurve& c, bool atStart) {
    const IwExtent1d interval = c.GetNaturalInterval();
    IwVector3d p;
    EXPECT_EQ(c.EvaluatePoint(atStart ? interval.GetMin() : interval.GetMax(), p), IW_SUCCESS);
    return p;
}

// Whether the kit curves follow the object-model curve within tolerance, from its start to its
// end.
inline void ExpectCurvesFollow(const CvNlibCurve& curve, const std::vector<const IwCurve*>& kit,
                               double tolerance) {
    ASSERT_FALSE(kit.empty());
    std::vector<IwVector3d> samples;
    SampleCurve(curve, samples);
    ASSERT_FALSE(samples.empty());
    double largest = 0.0;
    for (const IwVector3d& p : samples)
        largest = std::max(largest, DistanceToCurves(p, kit));
    EXPECT_LE(largest, tolerance);
    EXPECT_LE(EndOf(*kit.front(), true).DistanceBetween(samples.front()), tolerance);
    EXPECT_LE(EndOf(*kit.back(), false).DistanceBetween(samples.back()), tolerance);
}

} // namespace sx::test
