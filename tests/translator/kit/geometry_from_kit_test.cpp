// Kit points, placements, curves and surfaces converted back into the object model.

#include "kit_owned.h"
#include "kit_shapes.h"
#include "kit_surfaces.h"
#include "kit_test.h"

#include "CvCoordinateSystem.h"
#include "CvNlibCurve.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibConvertPoint.h"
#include "CvTSLibToNlibObject.h"

#include "IwCylinder.h"
#include "IwEllipse.h"
#include "IwIsoCurve.h"
#include "IwLine.h"
#include "IwOffsetSurface.h"
#include "IwPlane.h"
#include "IwSphere.h"
#include "IwSurfOfRevolution.h"
#include "IwTorus.h"
#include "IwVector3dAttribute.h"
#include "nlib/access.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using std::numbers::pi;

using sx::test::Owned;

// Base of the conversion tests: a test receives the result through an out pointer, owns it and
// compares it with its kit object. GoogleTest builds a new fixture for each test, so a switch set
// on converter does not reach the next one.
class GeometryFromKitTest : public KitTest {
protected:
    // Gives object a colour, so that carrying attributes shows.
    static void Colour(IwAObject& object) {
        // The attribute is allocated in the object's own context. The tests look for a first
        // attribute on the result, not for these colour values.
        object.AddAttribute(new (object.GetContext()) IwVector3dAttribute(
            CvTSLibColorId, IW_AB_COPY, IwVector3d(0.5, 0.25, 1.0)));
    }

    // Declared before converter because members are initialised in declaration order and
    // converter's initialiser calls stack(). Destruction runs the other way, so the stack also
    // outlives the converter.
    CvNlibStack stack;
    CvTSLibToNlibObject converter{stack(), 0.001};
};

IwAxis2Placement Frame() {
    IwAxis2Placement frame;
    frame.SetCanonical(IwVector3d(1, 2, -1), IwVector3d(0, 1, 1), IwVector3d(1, 0, 0));
    return frame;
}

// The clamped-free B-spline of degree 2 whose knots are 0, 1, ..., 7 each once (its natural
// interval [2, 5]), which trimming would clamp.
IwBSplineCurve* UnclampedSpline(const IwContext& context) {
    IwTA<IwVector3d> points;
    for (const IwVector3d& p : {IwVector3d(0, 0, 0), IwVector3d(1, 2, 0), IwVector3d(2, 0, 1),
                                IwVector3d(3, 2, 1), IwVector3d(4, 0, 0)})
        points.Add(p);
    // Five points of degree 2 need 5 + 2 + 1 = 8 knots, which 0 to 7 once each supply. The natural
    // interval runs from the knot at index 2 to the one at index 5, hence [2, 5].
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    for (int i = 0; i <= 7; ++i) {
        knots.Add(i);
        multiplicities.Add(1);
    }
    // Stays null if creation fails. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value; the test that calls this checks for null before it uses the
    // curve.
    IwBSplineCurve* made = nullptr;
    EXPECT_EQ(IwBSplineCurve::CreateCanonical(context, 3, 2, points, knots, multiplicities, nullptr,
                                              made),
              1000);
    return made;
}

// curve with its parameterisation reversed.
IwCurve* Reversed(IwCurve* curve) {
    IwExtent1d reversed;
    EXPECT_EQ(curve->ReverseParameterization(curve->GetNaturalInterval(), reversed), IW_SUCCESS);
    return curve;
}

// The knot vector of an object-model curve's NURBS form.
std::vector<double> KnotsOf(const CvNlibCurve& curve) {
    // The NURBS form is made with this local workspace, so the knots are copied into the returned
    // vector while it still exists.
    CvNlibStack workspace;
    ::curve* form = nullptr;
    EXPECT_EQ(curve.MakeSingleNurbs(workspace(), CvNlibCurveNurbsExact, 1e-7, form), 1000);
    long n = 0;
    long m = 0;
    short degree = 0;
    hpoint* points = nullptr;
    double* knots = nullptr;
    EXPECT_EQ(U_curbre(form, &n, &points, &degree, &m, &knots), 0);
    // m is the index of the last knot, not the number of knots, so the range ends at m + 1. For
    // the unclamped spline above m is 7 and 8 values come back.
    return std::vector<double>(knots, knots + m + 1);
}

TEST_F(GeometryFromKitTest, CurvesBecomeTheirObjectModelKindsOverTheInterval) {
    const double r = 2.0;
    const IwVector3d centre(1, -1, 2);
    const IwVector3d x(0, 1, 0);
    const IwVector3d y(0, 0, 1);
    // An empty range or an empty knot list means that the property goes unchecked. A row with
    // snapped set must give a range, because the loop then reads the range without testing that it
    // is there.
    struct Case {
        const char* name;
        Owned<IwCurve> kit;
        IwExtent1d interval;
        CvNlibCurveMinorType type;
        // The converted curve's parameter range, where it is known.
        std::optional<IwExtent1d> range;
        // The knots of the converted NURBS curve, where they must be the kit's own.
        std::vector<double> knots;
        // Whether the result runs over the range (ends snapped) rather than the interval.
        bool snapped = false;
    };
    // The line is expected over [0, 1] although its interval is [0.25, 0.75], whereas the circles
    // and B-splines keep the kit's parameters. In the snapped row the ends lie 5e-10 inside 1 and
    // 2; the range is compared to 1e-12, so a result that kept the given ends would fail. The
    // array is not const because the loop colours the curves.
    Case cases[] = {
        {"line over a part",
         Owned<IwCurve>(new (context) IwLine(IwVector3d(0, 0, 0), IwVector3d(4, 2, 0),
                                             IwExtent1d(0, 1), 1.0, 3)),
         IwExtent1d(0.25, 0.75),
         CvNlibCurveMinorStraight,
         IwExtent1d(0, 1),
         {}},
        {"quarter circle, angles in degrees in the kit",
         Owned<IwCurve>(new (context) IwEllipse(centre, x, y, IwExtent1d(0, pi / 2), r, r, 3)),
         IwExtent1d(0, pi / 2),
         CvNlibCurveMinorCircle,
         IwExtent1d(0, pi / 2),
         {}},
        {"part of a reversed circle",
         Owned<IwCurve>(
             Reversed(new (context) IwEllipse(centre, x, y, IwExtent1d(0, 2 * pi), r, r, 3))),
         IwExtent1d(pi / 6, pi),
         CvNlibCurveMinorCircle,
         IwExtent1d(pi / 6, pi),
         {}},
        {"part of a circle",
         Owned<IwCurve>(new (context) IwEllipse(centre, x, y, IwExtent1d(0, 2 * pi), r, r, 3)),
         IwExtent1d(pi / 6, pi),
         CvNlibCurveMinorCircle,
         IwExtent1d(pi / 6, pi),
         {}},
        {"ellipse",
         Owned<IwCurve>(new (context) IwEllipse(centre, x, y, IwExtent1d(0, 3), r, 1.0, 3)),
         IwExtent1d(0.5, 2.5),
         CvNlibCurveMinorNurbs,
         std::nullopt,
         {}},
        {"B-spline over its natural interval",
         Owned<IwCurve>(UnclampedSpline(context)),
         IwExtent1d(2, 5),
         CvNlibCurveMinorNurbs,
         IwExtent1d(2, 5),
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"B-spline over a part",
         Owned<IwCurve>(sx::test::Spline(context, 2, {{0, 0, 0}, {1, 2, 0}, {2, 0, 1}, {3, 2, 1}})),
         IwExtent1d(0.3, 1.6),
         CvNlibCurveMinorNurbs,
         IwExtent1d(0.3, 1.6),
         {}},
        {"B-spline ends near knots snapped",
         Owned<IwCurve>(sx::test::Spline(context, 2, {{0, 0, 0}, {1, 2, 0}, {2, 0, 1}, {3, 2, 1}})),
         IwExtent1d(1 + 5e-10, 2 - 5e-10),
         CvNlibCurveMinorNurbs,
         IwExtent1d(1, 2),
         {},
         true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.kit, nullptr);
        Colour(*c.kit);
        CvNlibCurve* made = nullptr;
        ASSERT_EQ(converter.ConvertIwCurve(c.kit.get(), c.interval, made), 1000);
        // The converter hands over a curve that the caller must delete. Taking it over right after
        // the status check frees it even when a later ASSERT leaves the test.
        const std::unique_ptr<CvNlibCurve> curve(made);
        EXPECT_EQ(curve->GetMinorType(), c.type);
        EXPECT_NE(curve->GetFirstAttribute(), nullptr);
        double start = 0.0;
        double end = 0.0;
        ASSERT_EQ(curve->GetParameterRange(start, end), 1000);
        if (c.range) {
            EXPECT_NEAR(start, c.range->GetMin(), 1e-12);
            EXPECT_NEAR(end, c.range->GetMax(), 1e-12);
        }
        if (!c.knots.empty()) {
            EXPECT_EQ(KnotsOf(*curve), c.knots);
        }
        // The converted curve runs from the kit's point at the interval's start to that at its
        // end, along the kit curve.
        for (int i = 0; i <= 20; ++i) {
            // The samples are spread over the converted curve's own range, which need not be the
            // kit's. The product with i is taken in double before the division, so i = 10 gives
            // the middle.
            point p{};
            ASSERT_EQ(curve->Evaluate(start + (end - start) * i / 20, p), 1000);
            const IwVector3d at = CvConvertPoint(p);
            // The ends are compared with kit points at known parameters, which also fixes the
            // direction. Points between them may be parametrised differently, so they merely have
            // to lie on the kit curve.
            if (i == 0 || i == 20) {
                IwVector3d expected;
                const IwExtent1d ends = c.snapped ? *c.range : c.interval;
                ASSERT_EQ(c.kit->EvaluatePoint(i == 0 ? ends.GetMin() : ends.GetMax(), expected),
                          IW_SUCCESS);
                EXPECT_LT(at.DistanceBetween(expected), 1e-9) << i;
            }
            bool found = false;
            double t = 0.0;
            // Starts far above the bound of 1e-9, so a drop that finds nothing and leaves it
            // untouched fails the check.
            double distance = 1.0;
            ASSERT_EQ(
                c.kit->DropPoint(c.snapped ? *c.range : c.interval, at, 1e-10, found, t, distance),
                IW_SUCCESS);
            EXPECT_LT(distance, 1e-9) << i;
        }
    }
    // The natural interval is the default.
    Owned<IwCurve> circle(new (context) IwEllipse(centre, x, y, IwExtent1d(0, pi / 2), r, r, 3));
    CvNlibCurve* made = nullptr;
    ASSERT_EQ(converter.ConvertIwCurve(circle.get(), made), 1000);
    const std::unique_ptr<CvNlibCurve> whole(made);
    double start = 0.0;
    double end = 0.0;
    ASSERT_EQ(whole->GetParameterRange(start, end), 1000);
    EXPECT_NEAR(end - start, pi / 2, 1e-12);
}

TEST_F(GeometryFromKitTest, CurvesThatCannotBeConvertedGiveTheirStatusAndNothing) {
    const Owned<IwCurve> spline(
        sx::test::Spline(context, 2, {{0, 0, 0}, {1, 2, 0}, {2, 0, 1}, {3, 2, 1}}));
    const Owned<IwBSplineSurface> patch(sx::test::BSplineSurface(
        context, 1, 1, 2, 2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));
    const IwIsoCurve iso(*patch, IW_SP_U, 0.5);
    // The axes (1, 0, 0) and (1, 1, 0) have dot product 1, so they meet at 45 degrees and describe
    // no circle even though both radii are 1.
    const IwEllipse sheared(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(1, 1, 0),
                            IwExtent1d(0, 1), 1.0, 1.0, 3);
    struct Case {
        const char* name;
        const IwCurve* curve;
        IwExtent1d interval;
        long status;
    };
    const Case cases[] = {
        {"no curve", nullptr, IwExtent1d(0, 1), 1001},
        {"a kind that is no B-spline", &iso, IwExtent1d(0, 1), 1005},
        {"a reversed interval", spline.get(), IwExtent1d(1.5, 0.5), 1001},
        {"an ellipse beyond its interval", &sheared, IwExtent1d(0, 2), 1001},
        {"an ellipse on sheared axes", &sheared, IwExtent1d(0, 1), 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An address that is not null and is never dereferenced: the result can be null afterwards
        // only if the converter cleared it.
        CvNlibCurve* out = reinterpret_cast<CvNlibCurve*>(&stack);
        EXPECT_EQ(converter.ConvertIwCurve(c.curve, c.interval, out), c.status);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_TRUE(Reported(1005));

    Colour(*spline);
    // The callback arms the failure of allocation n, converts once and returns the status to the
    // helper. A curve must come out exactly when the status is 1000. Deleting a null pointer does
    // nothing, so both outcomes share the delete.
    ExpectEachAllocationFailureReported([&](unsigned n) {
        sx::test::AllocationFailure::FailNth(n);
        CvNlibCurve* out = nullptr;
        const long status = converter.ConvertIwCurve(spline.get(), IwExtent1d(0.5, 1.5), out);
        EXPECT_EQ(status == 1000, out != nullptr);
        delete out;
        return status;
    });
}

TEST_F(GeometryFromKitTest, PointsAndPlacementsKeepTheirCoordinates) {
    CvNlibPoint* made = nullptr;
    ASSERT_EQ(converter.ConvertIwPoint(IwVector3d(1, -2, 3.5), made), 1000);
    const std::unique_ptr<CvNlibPoint> p(made);
    EXPECT_EQ(CvConvertPoint(p->GetPoint()), IwVector3d(1, -2, 3.5));

    const IwAxis2Placement frame = Frame();
    CvCoordinateSystem system;
    ASSERT_EQ(converter.ConvertIwSystem(frame, system), 1000);
    // Frame() is built from an origin and two directions, so the third axis is derived; comparing
    // all three axes also catches a change of handedness. The bound 1e-15 leaves room for rounding
    // in the last digits only.
    for (const auto& [om, kit] : {std::pair{system.GetOrigin(), frame.GetOrigin()},
                                  std::pair{system.GetXAxis(), frame.GetXAxis()},
                                  std::pair{system.GetYAxis(), frame.GetYAxis()},
                                  std::pair{system.GetZAxis(), frame.GetZAxis()}})
        EXPECT_LT(CvConvertPoint(om).DistanceBetween(kit), 1e-15);
}

// The kit sphere turned inside out: u runs the other way round, so its normal points inwards
// while its canonical form stays that of the sphere.
class InsideOutSphere : public IwSphere {
public:
    using IwSphere::IwSphere;

    // Mirrors u within the domain: with u in [0, 4], a request at 1 would be answered from 3. The
    // side from which u is approached swaps with it, hence !uFromBelow.
    long Evaluate(const IwVector2d& uv, unsigned long uDerivatives, unsigned long vDerivatives,
                  int uFromBelow, int vFromBelow, int noMixed, IwVector3d* out) const override {
        const IwExtent1d u = GetNaturalUVDomain().GetUInterval();
        const long status =
            IwSphere::Evaluate(IwVector2d(u.GetMin() + u.GetMax() - uv.x, uv.y), uDerivatives,
                               vDerivatives, !uFromBelow, vFromBelow, noMixed, out);
        // By the chain rule each u derivative brings a factor of -1, so odd orders change sign and
        // even ones do not. The v order runs fastest in out: with one derivative each way, i = 1
        // negates out[2] (Su) and out[3] (Suv), and Su x Sv is thereby reversed.
        for (unsigned long i = 1; i <= uDerivatives; i += 2)
            for (unsigned long j = 0; j <= vDerivatives; ++j)
                out[i * (vDerivatives + 1) + j] = out[i * (vDerivatives + 1) + j] * -1.0;
        return status;
    }
};

// The point of the object-model surface nearest to the kit point p at uv, and the surface's
// normal direction there: Su x Sv where p drops onto the surface (at uv on a NURBS copy); an
// inverted wrapper's are its base's with the normal turned round, an offset's lie along its base's
// unit normal.
void NearestPointAndNormal(const CvNlibSurface& surface, const IwVector2d& uv, const IwVector3d& p,
                           IwVector3d& at, IwVector3d& normal) {
    if (surface.GetMinorType() == CvNlibSurfaceMinorOffset) {
        const auto& offset = static_cast<const CvNlibOffsetSurface&>(surface);
        // p lies off the base by the offset distance along the base's normal, so the nearest base
        // point is its foot there. The normal must have length 1 before it is scaled: with
        // distance 0.5, the foot then moves back by exactly 0.5.
        NearestPointAndNormal(*offset.GetBaseSurface(), uv, p, at, normal);
        ASSERT_EQ(normal.Unitize(), IW_SUCCESS);
        at = at + normal * offset.GetOffsetDistance();
        return;
    }
    if (surface.GetMinorType() == CvNlibSurfaceMinorInverted) {
        NearestPointAndNormal(*static_cast<const CvNlibInvertedSurface&>(surface).GetBaseSurface(),
                              uv, p, at, normal);
        normal = normal * -1.0;
        return;
    }
    // A copy of the kit's NURBS data has the kit's parameters.
    double u = uv.x;
    double v = uv.y;
    // Analytic surfaces have parameters of their own, which need not match the kit's, so there u
    // and v are replaced by those of the point nearest to p.
    if (surface.GetMinorType() != CvNlibSurfaceMinorNurbs) {
        ASSERT_EQ(surface.DropPoint(CvConvertPoint(p), u, v), 1000);
    }
    point q{};
    ASSERT_EQ(surface.Evaluate(u, v, q), 1000);
    at = CvConvertPoint(q);
    point du{};
    point dv{};
    point duv{};
    ASSERT_EQ(surface.EvaluateDeriv(u, v, du, dv, duv), 1000);
    // Not of unit length. The test needs its direction alone, and the offset branch unitises it
    // before scaling.
    normal = CvConvertPoint(du).Cross(CvConvertPoint(dv));
}

TEST_F(GeometryFromKitTest, SurfacesBecomeAnalyticOnlyWhereAskedAndAgreeWithTheKit) {
    const IwAxis2Placement frame = Frame();
    const IwExtent1d heights(-1, 2);
    const Owned<IwCurve> profile(sx::test::Spline(context, 2, {{1, 0, 0}, {2, 0, 1}, {1, 0, 2}}));
    auto transformed = [&] {
        auto* sphere = new (context) IwSphere(frame, 1.5);
        sphere->Transform(IwAxis2Placement(), nullptr);
        return sphere;
    };
    // Rows hold a factory rather than a surface because the table is run twice, and each run needs
    // a new kit object to colour and own.
    struct Case {
        const char* name;
        std::function<IwSurface*()> make;
        CvNlibSurfaceMinorType analytic;
        CvNlibSurfaceMinorType nurbs;
        // The kind of the offset's base with the analytic flag (without it, NURBS).
        CvNlibSurfaceMinorType analyticBase = CvNlibSurfaceMinorNurbs;
        // Whether the kit surface is what it claims only through its evaluation, not through its
        // NURBS data.
        bool evaluatedOnly = false;
    };
    // The two nearly cylindrical cones bracket the angle at which a cone counts as a cylinder:
    // 1e-13 does, 1e-11 does not. Over heights up to 2 the radius of the first changes by about 2
    // * 1e-13, far below the 1e-9 allowed to the points. The torus, the wider cone and the surface
    // of revolution are expected as NURBS in both modes.
    const Case cases[] = {
        {"plane", [&] { return new (context) IwPlane(IwVector3d(1, 2, 3), IwVector3d(1, -1, 2)); },
         CvNlibSurfaceMinorPlane, CvNlibSurfaceMinorNurbs},
        {"sphere", [&] { return new (context) IwSphere(frame, 1.5); }, CvNlibSurfaceMinorSphere,
         CvNlibSurfaceMinorNurbs},
        {"cylinder", [&] { return new (context) IwCylinder(frame, 0.75, heights); },
         CvNlibSurfaceMinorCylinder, CvNlibSurfaceMinorNurbs},
        {"cone of angle 1e-13", [&] { return new (context) IwCone(frame, 0.75, 1e-13, heights); },
         CvNlibSurfaceMinorCylinder, CvNlibSurfaceMinorNurbs},
        {"cone of angle 1e-11", [&] { return new (context) IwCone(frame, 0.75, 1e-11, heights); },
         CvNlibSurfaceMinorNurbs, CvNlibSurfaceMinorNurbs},
        {"cone", [&] { return new (context) IwCone(frame, 2.0, -0.4, heights); },
         CvNlibSurfaceMinorNurbs, CvNlibSurfaceMinorNurbs},
        {"torus", [&] { return new (context) IwTorus(frame, 3.0, 1.0); }, CvNlibSurfaceMinorNurbs,
         CvNlibSurfaceMinorNurbs},
        {"surface of revolution",
         [&] {
             return new (context)
                 IwSurfOfRevolution(frame, static_cast<const IwBSplineCurve&>(*profile));
         },
         CvNlibSurfaceMinorNurbs, CvNlibSurfaceMinorNurbs},
        {"sphere with its normal inwards",
         [&] { return new (context) InsideOutSphere(frame, 1.5); }, CvNlibSurfaceMinorInverted,
         CvNlibSurfaceMinorNurbs, CvNlibSurfaceMinorNurbs, true},
        {"sphere moved, no longer analytic", transformed, CvNlibSurfaceMinorNurbs,
         CvNlibSurfaceMinorNurbs},
        {"B-spline",
         [&] {
             return sx::test::BSplineSurface(
                 context, 2, 1, 3, 2,
                 {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}, {2, 0, 0}, {2, 1, 0}});
         },
         CvNlibSurfaceMinorNurbs, CvNlibSurfaceMinorNurbs},
        {"offset over a plane",
         [&] {
             return new (context) IwOffsetSurface(
                 0.5, new (context) IwPlane(IwVector3d(0, 0, 1), IwVector3d(0, 1, 1)), true);
         },
         CvNlibSurfaceMinorOffset, CvNlibSurfaceMinorOffset, CvNlibSurfaceMinorPlane},
    };
    for (const bool analytic : {false, true}) {
        // A new converter for each mode keeps the analytic switch of one pass out of the other.
        CvTSLibToNlibObject fromKit(stack(), 0.001);
        if (analytic)
            fromKit.SetOutputAnalyticSurfaces();
        for (const Case& c : cases) {
            // A NURBS copy would be made from the plain sphere's data and have its normal
            // outwards, against the evaluated kit normal, so this row is run in analytic mode
            // alone.
            if (c.evaluatedOnly && !analytic)
                continue;
            SCOPED_TRACE(std::string(c.name) + (analytic ? ", analytic" : ", NURBS"));
            const Owned<IwSurface> kit(c.make());
            ASSERT_NE(kit, nullptr);
            Colour(*kit);
            CvNlibSurface* made = nullptr;
            ASSERT_EQ(fromKit.ConvertIwSurface(kit.get(), made), 1000);
            const std::unique_ptr<CvNlibSurface> surface(made);
            EXPECT_EQ(surface->GetMinorType(), analytic ? c.analytic : c.nurbs);
            EXPECT_NE(surface->GetFirstAttribute(), nullptr);
            if (surface->GetMinorType() == CvNlibSurfaceMinorOffset) {
                EXPECT_EQ(static_cast<const CvNlibOffsetSurface&>(*surface)
                              .GetBaseSurface()
                              ->GetMinorType(),
                          analytic ? c.analyticBase : CvNlibSurfaceMinorNurbs);
            }
            const IwExtent2d domain = kit->GetNaturalUVDomain();
            for (int i = 0; i <= 6; ++i) {
                for (int j = 0; j <= 6; ++j) {
                    // u covers its whole domain, but v runs from 0.05 (j = 0) to 0.95 (j = 6) of
                    // its own. At the poles of a sphere the u derivative vanishes, so Su x Sv
                    // would give no direction there.
                    const IwVector2d uv = domain.Evaluate(i / 6.0, 0.05 + 0.9 * j / 6.0);
                    IwVector3d p;
                    ASSERT_EQ(kit->EvaluatePoint(uv, p), IW_SUCCESS);
                    IwVector3d at;
                    IwVector3d normal;
                    NearestPointAndNormal(*surface, uv, p, at, normal);
                    EXPECT_LT(at.DistanceBetween(p), 1e-9) << i << ", " << j;
                    IwVector3d kitNormal;
                    ASSERT_EQ(kit->EvaluateNormal(uv, 1, 1, kitNormal), IW_SUCCESS);
                    // The lengths of the two normals may differ, so the sign of the dot product is
                    // tested: positive means that both point to the same side.
                    EXPECT_GT(normal.Dot(kitNormal), 0.0) << i << ", " << j;
                }
            }
        }
    }
}

TEST_F(GeometryFromKitTest, SurfacesThatCannotBeConvertedGiveTheirStatusAndNothing) {
    converter.SetOutputAnalyticSurfaces();
    const IwSphere sphere(Frame(), 1.5);
    sx::test::AnalyticCone foreign;
    // Braces matter here: with parentheses this would declare a function taking two function
    // parameters, not a plane.
    const IwPlane empty{IwVector3d(), IwVector3d()};
    struct Case {
        const char* name;
        const IwSurface* surface;
        const char* failing;
        long status;
    };
    const Case cases[] = {
        {"no surface", nullptr, nullptr, 1001},
        {"a kind the kit cannot convert", &foreign, nullptr, 1001},
        {"an empty plane (no canonical form, no NURBS data)", &empty, nullptr, 1001},
        {"the canonical form refused", &sphere, "IwSphere::GetCanonical", 1002},
        {"the kit normal refused", &sphere, "IwSurface::EvaluateNormal", 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the first call of the named kit function fail with the row's status, which the
        // conversion is expected to pass on unchanged.
        if (c.failing)
            nmtlib::FailCall(c.failing, 1, c.status);
        CvNlibSurface* out = reinterpret_cast<CvNlibSurface*>(&stack);
        EXPECT_EQ(converter.ConvertIwSurface(c.surface, out), c.status);
        EXPECT_EQ(out, nullptr);
        // A failure that was armed but not used up must not reach the next row.
        nmtlib::ClearFailures();
    }

    IwOffsetSurface offset(0.5, new (context) IwSphere(Frame(), 1.5), true);
    Colour(offset);
    ExpectEachAllocationFailureReported([&](unsigned n) {
        sx::test::AllocationFailure::FailNth(n);
        CvNlibSurface* out = nullptr;
        const long status = converter.ConvertIwSurface(&offset, out);
        EXPECT_EQ(status == 1000, out != nullptr);
        delete out;
        return status;
    });
}

} // namespace
