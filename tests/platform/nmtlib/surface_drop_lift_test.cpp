#include "bspline_test.h"
#include "kit_test.h"

#include "IwBSplineCurve.h"
#include "IwEllipse.h"
#include "IwLine.h"
#include "src/surface_foot.h"
#include "test_geometry.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

namespace {

using SurfaceDropLiftTest = KitTest;
using kittest::FunctionSurface;

// The unit sphere (cos v cos u, cos v sin u, sin v), u in [0, 2 pi], v in [-pi/2, pi/2]: poles
// at both v sides.
FunctionSurface Sphere() {
    return FunctionSurface(IwExtent2d(IwVector2d(0, -std::numbers::pi / 2),
                                      IwVector2d(2 * std::numbers::pi, std::numbers::pi / 2)),
                           [](double u, double v, unsigned long i, unsigned long j, bool) {
                               const IwVector3d around = kittest::TurnedCosSin(u, i);
                               const IwVector3d up = kittest::TurnedCosSin(v, j);
                               return IwVector3d(around.x * up.x, around.y * up.x,
                                                 i == 0 ? up.y : 0.0);
                           });
}

struct Dropped {
    IwTA<IwBSplineCurve*> curves;
    double distance = -1.0;
    ~Dropped() {
        for (unsigned long i = 0; i < curves.GetSize(); ++i)
            delete curves[i];
    }
};

long Drop(const IwContext& context, const IwSurface& surface, const IwCurve& curve,
          double tolerance, Dropped& out) {
    return surface.DropCurve(context, surface.GetNaturalUVDomain(), curve,
                             curve.GetNaturalInterval(), tolerance, out.distance, out.curves);
}

IwVector2d UvAt(const IwCurve& uv, double t) {
    IwVector3d point;
    EXPECT_EQ(uv.EvaluatePoint(t, point), IW_SUCCESS);
    EXPECT_EQ(point.z, 0.0);
    return IwVector2d(point.x, point.y);
}

// Every piece maps back onto the curve at its own parameters.
void ExpectPiecesFollowCurve(const IwSurface& surface, const IwCurve& curve,
                             const IwTA<IwBSplineCurve*>& pieces, double tolerance) {
    for (unsigned long i = 0; i < pieces.GetSize(); ++i) {
        ASSERT_EQ(pieces[i]->GetDim(), 2u);
        const IwExtent1d interval = pieces[i]->GetNaturalInterval();
        for (int k = 0; k <= 10; ++k) {
            const double t = interval.Evaluate(k / 10.0);
            IwVector3d onCurve;
            IwVector3d onSurface;
            ASSERT_EQ(curve.EvaluatePoint(t, onCurve), IW_SUCCESS);
            ASSERT_EQ(surface.EvaluatePoint(UvAt(*pieces[i], t), onSurface), IW_SUCCESS);
            EXPECT_LE(onCurve.DistanceBetween(onSurface), tolerance) << "piece " << i << " t " << t;
        }
    }
}

struct StraightCase {
    std::string name;
    IwVector3d corners[4]; // p00, p01, p10, p11 of the bilinear patch over [0, 1] x [0, 1]
    std::optional<IwExtent2d> domain; // the part of the patch kept, when not all of it
    IwVector3d start;
    IwVector3d end;
    IwExtent1d interval; // of the line over [0, 1]
    bool closedForm;     // whether the drop needs no evaluation of the surface
};

bsplinetest::SurfacePtr BilinearPatch(const IwContext& context, const StraightCase& c) {
    IwBSplineSurface* made = nullptr;
    EXPECT_EQ(IwBSplineSurface::CreateBilinearSurface(context, c.corners[0], c.corners[1],
                                                      c.corners[2], c.corners[3], made),
              IW_SUCCESS);
    bsplinetest::SurfacePtr patch(made);
    if (patch && c.domain) {
        EXPECT_EQ(patch->TrimWithDomain(*c.domain), IW_SUCCESS);
    }
    return patch;
}

TEST_F(SurfaceDropLiftTest, CircleRoundCylinderIsCutAtTheSeamIntoPiecesAtBothBounds) {
    const FunctionSurface cylinder = kittest::Cylinder(2, 3);
    // From angle pi/2 once round: crosses the seam at angle 2 pi.
    const IwEllipse circle(IwVector3d(0, 0, 1), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                           IwExtent1d(std::numbers::pi / 2, 5 * std::numbers::pi / 2), 2, 2, 3);
    Dropped dropped;
    ASSERT_EQ(Drop(m_context, cylinder, circle, 1e-6, dropped), IW_SUCCESS);
    ASSERT_EQ(dropped.curves.GetSize(), 2u);
    EXPECT_LE(dropped.distance, 1e-6);
    const IwExtent1d first = dropped.curves[0]->GetNaturalInterval();
    const IwExtent1d second = dropped.curves[1]->GetNaturalInterval();
    EXPECT_EQ(first.GetMin(), std::numbers::pi / 2);
    EXPECT_NEAR(first.GetMax(), 2 * std::numbers::pi, 1e-9);
    EXPECT_EQ(second.GetMin(), first.GetMax());
    EXPECT_EQ(second.GetMax(), 5 * std::numbers::pi / 2);
    EXPECT_EQ(UvAt(*dropped.curves[0], first.GetMax()).x, 2 * std::numbers::pi);
    EXPECT_EQ(UvAt(*dropped.curves[1], second.GetMin()).x, 0.0);
    EXPECT_NEAR(UvAt(*dropped.curves[1], second.GetMax()).x, std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(UvAt(*dropped.curves[0], first.GetMin()).y, 1.0, 1e-9);
    ExpectPiecesFollowCurve(cylinder, circle, dropped.curves, 1e-6);
}

// A half circle that starts (or ends) on the seam as written, a rounding step beyond it: its
// end's foot lies on the far side of the seam, yet it drops as one piece from (or to) the seam.
TEST_F(SurfaceDropLiftTest, HalfCircleFromTheSeamDropsAsOnePiece) {
    const FunctionSurface cylinder = kittest::Cylinder(2, 3);
    const double hair = 1e-9;
    struct Case {
        IwExtent1d angles;
        double startU;
        double endU;
    };
    for (const Case& k : {Case{IwExtent1d(-hair, std::numbers::pi), 0.0, std::numbers::pi},
                          Case{IwExtent1d(std::numbers::pi, 2 * std::numbers::pi + hair),
                               std::numbers::pi, 2 * std::numbers::pi}}) {
        SCOPED_TRACE(k.angles.GetMin());
        const IwEllipse half(IwVector3d(0, 0, 1), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                             k.angles, 2, 2, 3);
        Dropped dropped;
        ASSERT_EQ(Drop(m_context, cylinder, half, 1e-6, dropped), IW_SUCCESS);
        ASSERT_EQ(dropped.curves.GetSize(), 1u);
        const IwExtent1d interval = dropped.curves[0]->GetNaturalInterval();
        EXPECT_EQ(interval.GetMin(), k.angles.GetMin());
        EXPECT_EQ(interval.GetMax(), k.angles.GetMax());
        EXPECT_NEAR(UvAt(*dropped.curves[0], interval.GetMin()).x, k.startU, 1e-9);
        EXPECT_NEAR(UvAt(*dropped.curves[0], interval.GetMax()).x, k.endU, 1e-9);
        ExpectPiecesFollowCurve(cylinder, half, dropped.curves, 1e-6);
    }
}

// An edge along the seam that runs a few tenths of a micrometre off the surface, from one side
// of the seam to the other (as tolerant edges of other systems do): its feet lie a hair to
// either side of the seam, which is no crossing, so it drops as one piece on one bound. The
// feet a hair off the seam were once taken for the far side, and the edge cut in two, which a
// face's trim curve cannot be.
TEST_F(SurfaceDropLiftTest, EdgeAlongTheSeamSlightlyOffItDropsAsOnePieceOnABound) {
    const FunctionSurface cylinder = kittest::Cylinder(2, 3);
    const double off = 3e-7;
    for (const double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        const IwLine along(IwVector3d(2, -side * off, 0.2), IwVector3d(0, 2 * side * off, 2.6),
                           IwExtent1d(0, 1), 1.0, 3);
        Dropped dropped;
        ASSERT_EQ(Drop(m_context, cylinder, along, 1e-6, dropped), IW_SUCCESS);
        ASSERT_EQ(dropped.curves.GetSize(), 1u);
        EXPECT_LE(dropped.distance, 1e-6);
        const IwVector2d start = UvAt(*dropped.curves[0], 0.0);
        const IwVector2d end = UvAt(*dropped.curves[0], 1.0);
        const double bound = start.x < std::numbers::pi ? 0.0 : 2 * std::numbers::pi;
        EXPECT_NEAR(start.x, bound, 1e-6);
        EXPECT_NEAR(end.x, bound, 1e-6);
        EXPECT_NEAR(start.y, 0.2, 1e-9);
        EXPECT_NEAR(end.y, 2.8, 1e-9);
    }
}

// Curved images drop as cubic pieces of some dozens of control points that follow the curve
// within the tolerance everywhere, not only at their joints; straight images (a circle round a
// cylinder, a line on a plane) stay polylines through a few feet.
TEST_F(SurfaceDropLiftTest, ImagesAreCompactPiecesWithinTheTolerance) {
    const double tolerance = 1e-6;
    const FunctionSurface cylinder = kittest::Cylinder(2, 3);
    const FunctionSurface sphere = Sphere();
    const FunctionSurface square = kittest::UnitSquare();
    const IwEllipse roundCylinder(IwVector3d(0, 0, 1), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                                  IwExtent1d(std::numbers::pi / 2, 5 * std::numbers::pi / 2), 2, 2,
                                  3);
    // A small circle on the sphere about the direction (0, 0.8, 0.6), half a radian wide.
    const double c = std::cos(0.5);
    const double s = std::sin(0.5);
    const IwEllipse onSphere(IwVector3d(0, 0.8 * c, 0.6 * c), IwVector3d(1, 0, 0),
                             IwVector3d(0, -0.6, 0.8), IwExtent1d(0, 2 * std::numbers::pi), s, s,
                             3);
    const IwLine onSquare(IwVector3d(0.2, 0.2, 0), IwVector3d(0.6, 0.5, 0), IwExtent1d(0, 1), 1.0,
                          3);
    // A line along the cylinder at u = 1: its image is the straight line at even speed, kept
    // as its two ends.
    const IwLine alongCylinder(IwVector3d(2 * std::cos(1.0), 2 * std::sin(1.0), 0.5),
                               IwVector3d(0, 0, 2), IwExtent1d(0, 1), 1.0, 3);
    struct Case {
        const char* name;
        const IwSurface& surface;
        const IwCurve& curve;
        unsigned long pieces;
        unsigned long degree;
        unsigned long mostPoints;
    };
    for (const Case& k : {Case{"round the cylinder", cylinder, roundCylinder, 2, 1, 3},
                          Case{"along the cylinder", cylinder, alongCylinder, 1, 1, 2},
                          Case{"small circle on the sphere", sphere, onSphere, 1, 3, 200},
                          Case{"line on a plane", square, onSquare, 1, 1, 5}}) {
        SCOPED_TRACE(k.name);
        Dropped dropped;
        ASSERT_EQ(Drop(m_context, k.surface, k.curve, tolerance, dropped), IW_SUCCESS);
        ASSERT_EQ(dropped.curves.GetSize(), k.pieces);
        EXPECT_LE(dropped.distance, tolerance);
        for (unsigned long i = 0; i < dropped.curves.GetSize(); ++i) {
            const IwBSplineCurve& piece = *dropped.curves[i];
            EXPECT_EQ(piece.GetDegree(), k.degree);
            EXPECT_LE(piece.GetNumberControlPoints(), k.mostPoints);
            const IwExtent1d interval = piece.GetNaturalInterval();
            for (int step = 0; step <= 500; ++step) {
                const double t = interval.Evaluate(step / 500.0);
                IwVector3d onCurve;
                IwVector3d image;
                ASSERT_EQ(k.curve.EvaluatePoint(t, onCurve), IW_SUCCESS);
                ASSERT_EQ(k.surface.EvaluatePoint(UvAt(piece, t), image), IW_SUCCESS);
                ASSERT_LE(onCurve.DistanceBetween(image), tolerance) << "piece " << i << " t " << t;
            }
        }
    }
}

TEST_F(SurfaceDropLiftTest, CurvesThroughPolesStopAtTheSingularLine) {
    // A meridian over the sphere's north pole: u = 0 up to the pole, u = pi down again.
    const FunctionSurface sphere = Sphere();
    const IwEllipse meridian(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 0, 1),
                             IwExtent1d(0, std::numbers::pi), 1, 1, 3);
    Dropped over;
    ASSERT_EQ(Drop(m_context, sphere, meridian, 1e-6, over), IW_SUCCESS);
    ASSERT_EQ(over.curves.GetSize(), 2u);
    EXPECT_NEAR(over.curves[0]->GetNaturalInterval().GetMax(), std::numbers::pi / 2, 1e-9);
    const IwVector2d up = UvAt(*over.curves[0], over.curves[0]->GetNaturalInterval().GetMax());
    const IwVector2d down = UvAt(*over.curves[1], over.curves[1]->GetNaturalInterval().GetMin());
    EXPECT_NEAR(up.x, 0.0, 1e-9);
    EXPECT_NEAR(down.x, std::numbers::pi, 1e-9);
    EXPECT_NEAR(up.y, std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(down.y, std::numbers::pi / 2, 1e-6);
    ExpectPiecesFollowCurve(sphere, meridian, over.curves, 1e-6);

    // A cone generator ending at the apex keeps its u there.
    const FunctionSurface cone = kittest::Cone();
    const IwLine generator(IwVector3d(0, 1, 1), IwVector3d(0, -1, -1), IwExtent1d(0, 1), 1.0, 3);
    Dropped toApex;
    ASSERT_EQ(Drop(m_context, cone, generator, 1e-6, toApex), IW_SUCCESS);
    ASSERT_EQ(toApex.curves.GetSize(), 1u);
    const IwVector2d apex = UvAt(*toApex.curves[0], 1.0);
    EXPECT_NEAR(apex.x, std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(apex.y, 0.0, 1e-9);
}

// A meridian ending a hair past the north pole, as real files give curves that end at a pole,
// drops into one piece: its nearest point to the pole lies before its end, but no sliver of
// curve beyond the pole is spread round the collapsed side (an edge of two trim curves).
TEST_F(SurfaceDropLiftTest, CurveEndingAtAPoleWithinToleranceGivesOnePiece) {
    const FunctionSurface sphere = Sphere();
    const double half = std::numbers::pi / 2;
    const IwEllipse pastPole(IwVector3d(0, 0, 0), IwVector3d(0, 1, 0), IwVector3d(0, 0, 1),
                             IwExtent1d(0, half + 2e-7), 1, 1, 3);
    Dropped toPole;
    ASSERT_EQ(Drop(m_context, sphere, pastPole, 1e-6, toPole), IW_SUCCESS);
    ASSERT_EQ(toPole.curves.GetSize(), 1u);
    EXPECT_EQ(toPole.curves[0]->GetNaturalInterval().GetMax(), half + 2e-7);
    EXPECT_NEAR(UvAt(*toPole.curves[0], half + 2e-7).y, half, 1e-6);
}

// A point a hundredth of a radian before the seam, near the north pole, sought from the seam
// bound as the drop of a curve running down from the pole seeks it: the search is held at the
// bound, where the surface passes within tolerance of the point, yet the foot lies just across
// the seam. A drop taking the held foot reads the curve as jumping across the seam there and
// cuts it in two.
TEST_F(SurfaceDropLiftTest, FootSoughtFromTheSeamGoesOnAcrossIt) {
    const FunctionSurface sphere = Sphere();
    const double u = 2 * std::numbers::pi - 0.01;
    const double v = std::numbers::pi / 2 - 0.04;
    IwVector3d point;
    ASSERT_EQ(sphere.EvaluatePoint(IwVector2d(u, v), point), IW_SUCCESS);
    nmtlib::FootGrid grid(sphere, sphere.GetNaturalUVDomain());
    for (const double bound : {0.0, 2 * std::numbers::pi}) {
        SCOPED_TRACE(bound);
        const IwVector2d start(bound, v);
        bool found = false;
        IwSurfaceSolution foot;
        ASSERT_EQ(grid.Nearest(point, 1e-3, &start, found, foot), IW_SUCCESS);
        ASSERT_TRUE(found);
        EXPECT_NEAR(foot.uv.x, u, 1e-9);
        EXPECT_NEAR(foot.uv.y, v, 1e-9);
        EXPECT_LE(foot.distance, 1e-12);
    }
}

TEST_F(SurfaceDropLiftTest, DistanceOfACurveOffTheSurfaceIsFoundAndBadInputRefused) {
    const FunctionSurface square = kittest::UnitSquare();
    const IwLine above(IwVector3d(0.2, 0.2, 0.01), IwVector3d(0.6, 0.5, 0), IwExtent1d(0, 1), 1.0,
                       3);
    Dropped dropped;
    ASSERT_EQ(Drop(m_context, square, above, 1e-6, dropped), IW_SUCCESS);
    ASSERT_EQ(dropped.curves.GetSize(), 1u);
    EXPECT_NEAR(dropped.distance, 0.01, 1e-12);
    EXPECT_NEAR(UvAt(*dropped.curves[0], 0.5).x, 0.5, 1e-12);

    // A curve leaving the patch, a zero tolerance, an interval beyond the curve's, an injected
    // failure: the status, and the caller's array as it was.
    const IwLine leaving(IwVector3d(0.5, 0.5, 0), IwVector3d(1, 0, 0), IwExtent1d(0, 1), 1.0, 3);
    Dropped refused;
    EXPECT_EQ(Drop(m_context, square, leaving, 1e-6, refused), IW_ERR_GENERAL);
    EXPECT_EQ(Drop(m_context, square, above, 0.0, refused), IW_ERR_GENERAL);
    EXPECT_EQ(square.DropCurve(m_context, square.GetNaturalUVDomain(), above, IwExtent1d(0, 2),
                               1e-6, refused.distance, refused.curves),
              IW_ERR_GENERAL);
    nmtlib::FailCall("IwSurface::DropCurve", 1, 1007);
    EXPECT_EQ(Drop(m_context, square, above, 1e-6, refused), 1007);
    EXPECT_EQ(refused.curves.GetSize(), 0u);
    EXPECT_EQ(refused.distance, -1.0);
}

// A circle a tenth inside the unit sphere, and one a tenth outside it, run off the surface all
// along: the drop reports that distance, and its image is a compact cubic through the circle's
// feet (the radial projections) within the tolerance. An image that took the surface's own
// tangents for the feet's would miss them by a share of each span's length, and refine every
// span to the depth limit.
TEST_F(SurfaceDropLiftTest, CurveOffTheSurfaceDropsCompactlyOntoItsFeet) {
    const double tolerance = 1e-6;
    const FunctionSurface sphere = Sphere();
    const double c = std::cos(0.5);
    const double s = std::sin(0.5);
    for (const double scale : {0.9, 1.1}) {
        SCOPED_TRACE(scale);
        const IwEllipse off(IwVector3d(0, 0.8 * c * scale, 0.6 * c * scale), IwVector3d(1, 0, 0),
                            IwVector3d(0, -0.6, 0.8), IwExtent1d(0, 2 * std::numbers::pi),
                            s * scale, s * scale, 3);
        Dropped dropped;
        ASSERT_EQ(Drop(m_context, sphere, off, tolerance, dropped), IW_SUCCESS);
        ASSERT_EQ(dropped.curves.GetSize(), 1u);
        EXPECT_NEAR(dropped.distance, 0.1, 1e-9);
        const IwBSplineCurve& image = *dropped.curves[0];
        EXPECT_EQ(image.GetDegree(), 3u);
        EXPECT_LE(image.GetNumberControlPoints(), 200u);
        for (int step = 0; step <= 500; ++step) {
            const double t = image.GetNaturalInterval().Evaluate(step / 500.0);
            IwVector3d onCurve;
            IwVector3d onSurface;
            ASSERT_EQ(off.EvaluatePoint(t, onCurve), IW_SUCCESS);
            ASSERT_EQ(sphere.EvaluatePoint(UvAt(image, t), onSurface), IW_SUCCESS);
            ASSERT_LE(onSurface.DistanceBetween(onCurve * (1.0 / scale)), tolerance) << t;
        }
    }
}

TEST_F(SurfaceDropLiftTest, LiftedHelixFollowsTheSurfaceAndDropsBackToItsLine) {
    const FunctionSurface cylinder = kittest::Cylinder(2, 3);
    const IwLine uvLine(IwVector3d(0, 1, 0), IwVector3d(2 * std::numbers::pi, 1, 0),
                        IwExtent1d(0, 1), 1.0, 2);
    double achieved = -1.0;
    IwBSplineCurve* helix = nullptr;
    ASSERT_EQ(cylinder.LiftCurve(m_context, cylinder.GetNaturalUVDomain(), uvLine, IwExtent1d(0, 1),
                                 1e-5, achieved, helix, 1),
              IW_SUCCESS);
    ASSERT_NE(helix, nullptr);
    EXPECT_EQ(helix->GetDim(), 3u);
    EXPECT_GE(achieved, 0.0);
    EXPECT_LE(achieved, 1e-5);
    EXPECT_EQ(helix->GetNaturalInterval().GetMin(), 0.0);
    EXPECT_EQ(helix->GetNaturalInterval().GetMax(), 1.0);
    for (int k = 0; k <= 20; ++k) {
        IwVector3d lifted;
        IwVector3d image;
        ASSERT_EQ(helix->EvaluatePoint(k / 20.0, lifted), IW_SUCCESS);
        ASSERT_EQ(cylinder.EvaluatePoint(IwVector2d(2 * std::numbers::pi * k / 20.0, 1 + k / 20.0),
                                         image),
                  IW_SUCCESS);
        EXPECT_LE(lifted.DistanceBetween(image), 1e-5) << k;
    }

    // Starting and ending on the seam, the helix drops back as one piece from u = 0 to 2 pi.
    Dropped dropped;
    ASSERT_EQ(Drop(m_context, cylinder, *helix, 1e-5, dropped), IW_SUCCESS);
    ASSERT_EQ(dropped.curves.GetSize(), 1u);
    EXPECT_LE(dropped.distance, 2e-5);
    EXPECT_NEAR(UvAt(*dropped.curves[0], 0.0).x, 0.0, 1e-6);
    EXPECT_NEAR(UvAt(*dropped.curves[0], 1.0).x, 2 * std::numbers::pi, 1e-6);
    EXPECT_NEAR(UvAt(*dropped.curves[0], 0.5).y, 1.5, 1e-5);
    delete helix;

    // A UV curve leaving the domain, a zero tolerance, an injected failure.
    const IwLine leaving(IwVector3d(1, 2, 0), IwVector3d(0, 2, 0), IwExtent1d(0, 1), 1.0, 2);
    IwBSplineCurve* none = nullptr;
    EXPECT_EQ(cylinder.LiftCurve(m_context, cylinder.GetNaturalUVDomain(), leaving,
                                 IwExtent1d(0, 1), 1e-5, achieved, none, 0),
              IW_ERR_GENERAL);
    EXPECT_EQ(cylinder.LiftCurve(m_context, cylinder.GetNaturalUVDomain(), uvLine, IwExtent1d(0, 1),
                                 0.0, achieved, none, 0),
              IW_ERR_GENERAL);
    nmtlib::FailCall("IwSurface::LiftCurve", 1, 1007);
    EXPECT_EQ(cylinder.LiftCurve(m_context, cylinder.GetNaturalUVDomain(), uvLine, IwExtent1d(0, 1),
                                 1e-5, achieved, none, 0),
              1007);
    EXPECT_EQ(none, nullptr);
}

// A roof over [0, 1] x [0, 1], z = |u - 0.5| + v^2: its ridge u = 0.5 a knot line where the
// surface has a kink.
FunctionSurface Roof() {
    return FunctionSurface(
        IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)),
        [](double u, double v, unsigned long i, unsigned long j, bool uFromBelow) {
            const bool below = u < 0.5 || (u == 0.5 && uFromBelow);
            if (i == 0 && j == 0)
                return IwVector3d(u, v, std::abs(u - 0.5) + v * v);
            if (i == 1 && j == 0)
                return IwVector3d(1, 0, below ? -1.0 : 1.0);
            if (i == 0 && j == 1)
                return IwVector3d(0, 1, 2 * v);
            return IwVector3d(0, 0, i == 0 && j == 2 ? 2.0 : 0.0);
        },
        {0.0, 0.5, 1.0});
}

TEST_F(SurfaceDropLiftTest, LiftedLinesFollowTheSurfaceAcrossAKinkedKnotLine) {
    const FunctionSurface roof = Roof();
    // The straight line from (0, 0.2) to (1, 0.9), once at even speed (its middle on the ridge)
    // and once as a cubic whose control points crowd towards the start.
    const IwLine even(IwVector3d(0, 0.2, 0), IwVector3d(1, 0.7, 0), IwExtent1d(0, 1), 1.0, 2);
    IwTA<IwVector3d> points;
    for (const double f : {0.0, 0.1, 0.2, 1.0})
        points.Add(IwVector3d(f, 0.2 + 0.7 * f, 0));
    IwTA<double> knots;
    knots.Add(0.0);
    knots.Add(1.0);
    IwTA<unsigned long> multiplicities;
    multiplicities.Add(4);
    multiplicities.Add(4);
    IwBSplineCurve* made = nullptr;
    ASSERT_EQ(IwBSplineCurve::CreateCanonical(m_context, 2, 3, points, knots, multiplicities,
                                              nullptr, made),
              IW_SUCCESS);
    const std::unique_ptr<IwBSplineCurve> uneven(made);
    for (const IwCurve* uvCurve :
         {static_cast<const IwCurve*>(&even), static_cast<const IwCurve*>(uneven.get())}) {
        double achieved = -1.0;
        IwBSplineCurve* lifted = nullptr;
        ASSERT_EQ(roof.LiftCurve(m_context, roof.GetNaturalUVDomain(), *uvCurve, IwExtent1d(0, 1),
                                 1e-6, achieved, lifted, 1),
                  IW_SUCCESS);
        const std::unique_ptr<IwBSplineCurve> owned(lifted);
        EXPECT_GE(achieved, 0.0);
        EXPECT_LE(achieved, 1e-6);
        for (int k = 0; k <= 400; ++k) {
            IwVector3d uv;
            IwVector3d onCurve;
            IwVector3d onSurface;
            ASSERT_EQ(uvCurve->EvaluatePoint(k / 400.0, uv), IW_SUCCESS);
            ASSERT_EQ(lifted->EvaluatePoint(k / 400.0, onCurve), IW_SUCCESS);
            ASSERT_EQ(roof.EvaluatePoint(IwVector2d(uv.x, uv.y), onSurface), IW_SUCCESS);
            EXPECT_LE(onCurve.DistanceBetween(onSurface), 1e-6) << k;
        }
    }
}

// Straight edges dropped onto flat B-spline patches: on a patch whose point moves linearly with
// each parameter the drop is found in closed form, without evaluating the surface, and gives what
// the general drop gives on the same geometry (the patch seen only through evaluation); any
// other patch keeps the general drop.
TEST_F(SurfaceDropLiftTest, StraightEdgesOnAffinePatchesDropInClosedFormAsTheGeneralDropDoes) {
    const double tolerance = 1e-6;
    const IwVector3d p00(1, 2, 3);
    const IwVector3d a(4, 1, 0.5); // skewed sides of a parallelogram in space
    const IwVector3d b(-1, 3, 2);
    const IwVector3d normal = a.Cross(b) * (1.0 / a.Cross(b).Length());
    const IwVector3d at[4] = {p00, p00 + b, p00 + a, p00 + a + b};
    const auto on = [&](double s, double r) { return p00 + a * s + b * r; };
    const StraightCase cases[] = {
        {"diagonal inside",
         {at[0], at[1], at[2], at[3]},
         {},
         on(0.1, 0.2),
         on(0.7, 0.9),
         IwExtent1d(0, 1),
         true},
        {"along a side of a kept part",
         {at[0], at[1], at[2], at[3]},
         IwExtent2d(IwVector2d(0.25, 0.1), IwVector2d(0.9, 0.6)),
         on(0.25, 0.1),
         on(0.25, 0.6),
         IwExtent1d(0, 1),
         true},
        {"part of the line",
         {at[0], at[1], at[2], at[3]},
         {},
         on(0, 0),
         on(1, 1),
         IwExtent1d(0.3, 0.8),
         true},
        {"half the tolerance off the patch",
         {at[0], at[1], at[2], at[3]},
         {},
         on(0.2, 0.5) + normal * (0.5 * tolerance),
         on(0.6, 0.1) + normal * (0.5 * tolerance),
         IwExtent1d(0, 1),
         true},
        // Flat but a trapezoid: the line's image is no straight segment.
        {"flat, not affine",
         {at[0], at[1], at[2], p00 + a * 0.5 + b},
         {},
         on(0.1, 0.1),
         on(0.5, 0.9),
         IwExtent1d(0, 1),
         false},
        // A twisted patch: a corner lifted off the plane of the other three.
        {"twisted",
         {at[0], at[1], at[2], at[3] + normal * 0.3},
         {},
         on(0.1, 0.1),
         on(0.9, 0.8),
         IwExtent1d(0, 1),
         false},
        // Off the patch by more than the tolerance, or ending outside it: the general drop
        // answers.
        {"farther than the tolerance",
         {at[0], at[1], at[2], at[3]},
         {},
         on(0.2, 0.2) + normal,
         on(0.6, 0.6) + normal,
         IwExtent1d(0, 1),
         false},
        {"leaving the patch",
         {at[0], at[1], at[2], at[3]},
         {},
         on(0.5, 0.5),
         on(1.5, 0.5),
         IwExtent1d(0, 1),
         false},
    };
    for (const StraightCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SurfacePtr patch = BilinearPatch(m_context, c);
        ASSERT_TRUE(patch);
        const IwLine line(c.start, c.end - c.start, IwExtent1d(0, 1), 1.0, 3);
        const kittest::Counting counted(*patch);
        const kittest::Opaque general(*patch);
        Dropped fast;
        Dropped reference;
        const long status = counted.DropCurve(m_context, counted.GetNaturalUVDomain(), line,
                                              c.interval, tolerance, fast.distance, fast.curves);
        EXPECT_EQ(general.DropCurve(m_context, general.GetNaturalUVDomain(), line, c.interval,
                                    tolerance, reference.distance, reference.curves),
                  status);
        EXPECT_EQ(counted.evaluations == 0, c.closedForm);
        ASSERT_EQ(fast.curves.GetSize(), reference.curves.GetSize());
        if (status != IW_SUCCESS)
            continue;
        EXPECT_NEAR(fast.distance, reference.distance, 1e-12);
        for (unsigned long i = 0; i < fast.curves.GetSize(); ++i) {
            const IwExtent1d range = fast.curves[i]->GetNaturalInterval();
            EXPECT_EQ(range.GetMin(), reference.curves[i]->GetNaturalInterval().GetMin());
            EXPECT_EQ(range.GetMax(), reference.curves[i]->GetNaturalInterval().GetMax());
            for (int k = 0; k <= 10; ++k) {
                const double t = range.Evaluate(k / 10.0);
                EXPECT_LE(UvAt(*fast.curves[i], t).DistanceBetween(UvAt(*reference.curves[i], t)),
                          1e-9)
                    << "t " << t;
            }
        }
    }
}

} // namespace
