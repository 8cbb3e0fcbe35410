/*
 * Builds small curves with known geometry and gathers them, one of each kind, in CurveKinds.
 * Set-up calls are checked with EXPECT, so a failing one marks the running test as failed but
 * still yields a curve. CurveKinds adds its curves in a fixed order in its constructor, and a test
 * may pick one by index, so that order matters to its users. RefusedNurbsCurve is kept out of the
 * set and serves tests of failure.
 */
#pragma once

// Object-model curves of every kind for the converter's curve tests, all in one workspace that
// lives as long as the set.

#include "kit_shapes.h"

#include "CvCoordinateSystem.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvPointFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sx::test {

// Coordinates left out are zero: P(2) is (2, 0, 0) and P(2, 1) is (2, 1, 0), which also suits
// points in a parameter plane.
inline point P(double x, double y = 0, double z = 0) {
    return CvMakePoint(x, y, z);
}

// A curve whose NURBS form is a record NLib refuses: an empty one.
class RefusedNurbsCurve : public CvNlibCurve {
public:
    using CvNlibCurve::MakeCopy;
    using CvNlibCurve::MakeSingleNurbs;

    long Transform(const rmatrix*) override { return 1000; }
    // Claims to be a NURBS curve, so code that chooses by minor type treats it as one.
    CvNlibCurveMinorType GetMinorType() const override { return CvNlibCurveMinorNurbs; }
    long GetTypeString(CvStdString& text) const override {
        text = "refused";
        return text.IsOkay();
    }
    // Overriding one overload hides the base's others, which the using declarations above bring
    // back, for this method and for MakeSingleNurbs.
    long MakeCopy(CvNlibCurve*& copy) const override {
        copy = nullptr;
        return 1001;
    }
    long MakeReversedCopy(CvNlibCurve*& copy) const override { return MakeCopy(copy); }
    long GetParameterRange(double& start, double& end) const override {
        start = 0.0;
        end = 1.0;
        return 1000;
    }
    bool NurbsParameterizationCorrect() const override { return true; }
    // Both overloads ignore the mode and the numbers they are given and pass on MakeRawCurve's
    // status and record.
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode, double, double, double,
                         curve*& out) const override {
        return MakeRawCurve(ws, out);
    }
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode, double, curve*& out) const override {
        return MakeRawCurve(ws, out);
    }
};

inline CvCoordinateSystem GlobalSystem() {
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    return global;
}

// The arc of radius 2 about (1, 2, 3) in a tilted plane over the angles [0.3, 2.5].
inline std::unique_ptr<CvNlibCurve> TiltedArc() {
    auto arc = std::make_unique<CvNlibCircle>();
    // The second axis has length 1, as 0.36 + 0.64 = 1, and is perpendicular to the first, so the
    // circle is not distorted. At angle t it is at (1 + 2 cos t, 2 + 1.2 sin t, 3 + 1.6 sin t).
    EXPECT_EQ(arc->SetCircle(P(1, 2, 3), P(1, 0, 0), P(0, 0.6, 0.8), 2.0, 0.3, 2.5), 1000);
    return arc;
}

// The elliptic arc of radii 3 and 1 about the origin over [0.2, 2.8].
inline std::unique_ptr<CvNlibCurve> EllipticArc() {
    auto ellipse = std::make_unique<CvNlibEllipse>();
    EXPECT_EQ(ellipse->SetEllipse(P(0), P(1, 0, 0), P(0, 1, 0), 3.0, 1.0, 0.2, 2.8), 1000);
    return ellipse;
}

// The straight from (0, 0, 0) to (2, 0, 0) followed by the quarter circle about (2, 1, 0) on to
// (3, 1, 0).
inline std::unique_ptr<CvNlibCompositeCurve> StraightThenArc() {
    auto composite = std::make_unique<CvNlibCompositeCurve>();
    EXPECT_EQ(composite->AddCurve(new CvNlibStraight(P(0), P(2))), 1000);
    auto* arc = new CvNlibCircle;
    // At -pi/2 the arc is at (2, 1 - 1) = (2, 0), where the straight ends, and at 0 it is at (2 +
    // 1, 1) = (3, 1). The members have to be added in this order to join end to start.
    EXPECT_EQ(arc->SetCircle(P(2, 1), P(1, 0, 0), P(0, 1, 0), 1.0, -M_PI / 2, 0.0), 1000);
    EXPECT_EQ(composite->AddCurve(arc), 1000);
    return composite;
}

// One curve of each kind, named.
class CurveKinds {
public:
    explicit CurveKinds(const IwContext& context)
        : m_spline(Spline(context, 3,
                          {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 0, 2}, {4, 1, 1}, {5, 0, 0}})) {
        Add("NURBS", std::make_unique<CvNlibCURVE>(m_spline->GetGwNurbPointer(), m_workspace()));
        Add("straight", std::make_unique<CvNlibStraight>(P(0, 0, 0), P(3, 1, 2)));
        Add("circle", TiltedArc());
        Add("ellipse", EllipticArc());
        auto hyperbola = std::make_unique<CvNlibHyperbola>();
        EXPECT_EQ(hyperbola->SetHyperbola(P(0), P(1, 0, 0), P(0, 1, 0), 1.0, 2.0, -1.0, 1.0), 1000);
        Add("hyperbola", std::move(hyperbola));
        Add("conic", std::make_unique<CvNlibConic>(0.25, 0, 1, 0, 0, -1, 0.5, 2, 0, 0, 1));
        Add("composite", StraightThenArc());
        const CvNlibStraight offsetBase(P(0), P(4, 1));
        auto offset = std::make_unique<CvNlibOffsetCurve>();
        EXPECT_EQ(offset->Create(&offsetBase, CvNlibOffsetConstant, nullptr, 0, false, 0.5, 0, 0, 0,
                                 0, 0, 1, 0, 1),
                  1000);
        Add("offset", std::move(offset));
        const auto ellipse = EllipticArc();
        auto reparameterized = std::make_unique<CvNlibReparameterizedCurve>();
        EXPECT_EQ(reparameterized->Create(ellipse.get(), 0.0, 1.0), 1000);
        Add("reparameterized", std::move(reparameterized));
        CvNlibCylinder cylinder;
        EXPECT_EQ(cylinder.SetCylinder(GlobalSystem(), 2.0, 5.0, 1.0), 1000);
        // Both parameters change along this line, so the curve climbs the cylinder while it turns,
        // rather than being a plain circle or a ruling.
        const CvNlibStraight uv(P(0, 0), P(90, 1));
        auto helix = std::make_unique<CvNlibCurveOnSurface>();
        EXPECT_EQ(helix->SetCurveAndSurface(&uv, &cylinder), 1000);
        Add("curve on surface", std::move(helix));
        point from{};
        point to{};
        // The trimming points are evaluated on the ellipse itself, at 0.7 and 2.0 inside its range
        // [0.2, 2.8], so they lie on the curve being trimmed.
        EXPECT_EQ(ellipse->Evaluate(0.7, from), 1000);
        EXPECT_EQ(ellipse->Evaluate(2.0, to), 1000);
        auto trimmed = std::make_unique<CvNlib3DTrimmedCurve>();
        EXPECT_EQ(trimmed->SetBaseCurve(ellipse.get(), from, to), 1000);
        Add("3D trimmed", std::move(trimmed));
    }

    struct Kind {
        std::string name;
        std::unique_ptr<CvNlibCurve> curve;
    };
    // Listed in the order of the Add calls, NURBS at 0 to 3D trimmed at 10. The reference is good
    // only while the set lives.
    const std::vector<Kind>& All() const { return m_kinds; }

private:
    // Takes the curve over; its index is the number of kinds added before it.
    void Add(const char* name, std::unique_ptr<CvNlibCurve> curve) {
        m_kinds.push_back({name, std::move(curve)});
    }

    // Declared first and so destroyed last: the curves go before the spline and the workspace that
    // the NURBS kind is built from.
    CvNlibStack m_workspace;
    std::unique_ptr<IwBSplineCurve> m_spline;
    std::vector<Kind> m_kinds;
};

} // namespace sx::test
