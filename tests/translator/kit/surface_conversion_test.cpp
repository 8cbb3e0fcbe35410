// Object-model surfaces as kit surfaces: every kind as a B-spline surface that carries its
// attributes and agrees with the object model (exactly with the parameterisation kept, within the
// rework tolerance without), offsets as offset surfaces, the refusals, and failures that leave
// nothing behind.
#include "alloc_failure_expect.h"
#include "kit_surfaces.h"
#include "kit_test.h"
#include "recording_logger.h"
#include "surface_agreement.h"

#include "CvNlibCurveConics.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceFromCurves.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvNlibSurfaceWrappers.h"

#include "IwBSplineSurface.h"
#include "IwOffsetSurface.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

// Handed to the converter in SetUp. The rework tolerance below is a hundredth of it, 1e-5, and
// bounds how far a surface converted for model space alone may lie from its source.
constexpr double kSurface3dTolerance = 0.001;
// What the rework for model-space use may move the surface by.
constexpr double kReworkTolerance = 0.01 * kSurface3dTolerance;
// Colours arrive in the kit under this identifier.
constexpr unsigned long kSurfaceColour = 100;

using sx::test::Deviation;
using sx::test::Distance;

// The wavy bicubic-by-quadratic patch over [0, 2] x [0, 2].
std::vector<IwVector3d> WavyNet() {
    // The points run with v fastest, 5 along u and 4 along v, which are the counts Shapes passes
    // with this net. The wave i + 2j is not symmetric in i and j, so swapped directions would show
    // up as a deviation.
    std::vector<IwVector3d> net;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            net.emplace_back(i, j, 0.5 * std::sin(i + 2.0 * j));
    return net;
}

// One kind of surface to convert, with the means to judge the result.
struct SurfaceShape {
    const char* name;
    // Returns a new surface that the caller owns. A surface built from a record in the given
    // workspace must not outlive that workspace.
    std::function<CvNlibSurface*(stacks*)> make;
    // The distance of a point from the object-model surface; null for a surface whose parameters
    // are its NURBS form's, compared parameter by parameter.
    Distance distance;
};

// The order of the list matters: other tests take entry 1 as the cylinder and the last entry as
// the NURBS patch, so new shapes belong between those two.
std::vector<SurfaceShape> Shapes() {
    // The unit normal of the plane below: (1, 0, 0) x (0, 1, 1) = (0, -1, 1), divided by its
    // length. The plane's lambda captures it by value, because it is called after this function
    // has returned.
    const IwVector3d tilt = IwVector3d(0, -1, 1) * (1.0 / std::sqrt(2.0));
    // Measures from the ring of radius 3 at height 1 and then takes off the tube radius 1. For (4,
    // 0, 1) the inner hypot gives 4 and the offsets are 1 and 0, so the distance is |1 - 1| = 0.
    const Distance onTorus = [](const IwVector3d& p) {
        return std::abs(std::hypot(std::hypot(p.x, p.y) - 3.0, p.z - 1.0) - 1.0);
    };
    return {
        {"plane",
         [](stacks*) {
             auto* plane = new CvNlibPlane;
             plane->SetPlane(point{0, 0, 2}, point{1, 0, 0}, point{0, 1, 1}, -1, 2, 0, 3);
             return plane;
         },
         [tilt](const IwVector3d& p) { return std::abs((p - IwVector3d(0, 0, 2)).Dot(tilt)); }},
        {"cylinder",
         [](stacks*) {
             auto* cylinder = new CvNlibCylinder;
             // The axis stands at x = 1 and not at the origin, so a conversion that loses the
             // position shows up in the distance.
             cylinder->SetCylinder(point{1, 0, 0}, point{1, 0, 0}, point{0, 1, 0}, point{0, 0, 1},
                                   2.0, 3.0, 1.0);
             return cylinder;
         },
         [](const IwVector3d& p) { return std::abs(std::hypot(p.x - 1, p.y) - 2.0); }},
        {"sphere",
         [](stacks*) {
             auto* sphere = new CvNlibSphere;
             sphere->SetSphere(point{1, 2, 3}, 2.0);
             return sphere;
         },
         [](const IwVector3d& p) {
             return std::abs(p.DistanceBetween(IwVector3d(1, 2, 3)) - 2.0);
         }},
        {"torus",
         [](stacks*) {
             auto* torus = new CvNlibTorus;
             torus->SetTorus(point{0, 0, 1}, point{0, 0, 1}, 3.0, 1.0);
             return torus;
         },
         onTorus},
        {"inverted torus",
         [](stacks*) {
             // This torus ends with the lambda while the inverted surface lives on, so the shape
             // depends on SetBaseSurface not holding on to the pointer. Inverting turns the side
             // and not the points, hence the same distance function as for the plain torus.
             CvNlibTorus torus;
             torus.SetTorus(point{0, 0, 1}, point{0, 0, 1}, 3.0, 1.0);
             auto* inverted = new CvNlibInvertedSurface;
             inverted->SetBaseSurface(&torus);
             return inverted;
         },
         onTorus},
        {"NURBS patch",
         [](stacks* ws) {
             return new CvNlibSURFACE(sx::test::BSplineRecord(ws, 3, 2, 5, 4, WavyNet()), ws);
         },
         nullptr},
    };
}

// The surfaces, the workspace their records come from and the converter under test. A test's own
// surfaces are locals, so they go before the workspace member does.
class SurfaceConversionTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        toKit.Set3DTolerance(kSurface3dTolerance);
    }

    // A surface of shape that carries a colour.
    std::unique_ptr<CvNlibSurface> Make(const SurfaceShape& shape) {
        std::unique_ptr<CvNlibSurface> surface(shape.make(workspace()));
        // Every surface made here gets a colour, so that a test can look for kSurfaceColour on the
        // kit surface and see that attributes were carried over.
        surface->AddAttribute(new CvNlibColor(10, 20, 30));
        return surface;
    }

    CvNlibStack workspace;
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
};

TEST_F(SurfaceConversionTest, EveryKindGivesAnAgreeingBSplineCarryingItsAttributes) {
    // Kept parameters must agree to rounding, while the reworked form may move by the rework
    // tolerance. The NURBS patch has no distance function, so even its reworked form is compared
    // at equal (u, v).
    const struct {
        bool keepParameterization;
        double tolerance;
    } forms[] = {{true, 1e-9}, {false, kReworkTolerance}};
    for (const SurfaceShape& shape : Shapes()) {
        for (const auto& form : forms) {
            SCOPED_TRACE(testing::Message()
                         << shape.name << (form.keepParameterization ? " kept" : " model only"));
            const std::unique_ptr<CvNlibSurface> surface = Make(shape);
            IwSurface* out = nullptr;
            ASSERT_EQ(toKit.ConvertSurface(surface.get(), form.keepParameterization, out), 1000);
            // Takes ownership at once, so that the surface is freed whichever check below fails.
            const std::unique_ptr<IwSurface> kit(out);
            EXPECT_EQ(kit->GetType(), IW_BSPLINE_SURFACE_TYPE);
            EXPECT_NE(kit->FindAttribute(kSurfaceColour), nullptr);
            // Deviation measures both ways, so a kit surface that covers only part of the model
            // fails too. Where the kit does not give exactly one nearest foot, the result is 1e30
            // and the check fails.
            EXPECT_LE(Deviation(*kit, *surface, shape.distance), form.tolerance);
        }
    }
}

TEST_F(SurfaceConversionTest, TheShortFormsKeepOrDropTheParameterisation) {
    // A flat bicubic Bezier patch whose net lies evenly spaced: a bilinear patch written cubic.
    std::vector<IwVector3d> net;
    // Each coordinate is linear in i and j, so the cubic terms cancel: the sum of i times its
    // Bernstein polynomial is just 3u. The patch can therefore drop to degree 1 without moving.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            net.emplace_back(i, j, i + 0.5 * j);
    const std::unique_ptr<CvNlibSurface> surface(
        new CvNlibSURFACE(sx::test::BSplineRecord(workspace(), 3, 3, 4, 4, net), workspace()));
    IwSurface* kept = nullptr;
    IwSurface* modelOnly = nullptr;
    // Starts false so that the true below has to come from the conversion. The flag tells whether
    // the kit surface keeps the parameters of the object-model surface.
    bool own = false;
    ASSERT_EQ(toKit.ConvertSurface(surface.get(), kept, own), 1000);
    ASSERT_EQ(toKit.ConvertSurfaceModelOnly(surface.get(), modelOnly), 1000);
    const std::unique_ptr<IwSurface> keptKit(kept);
    const std::unique_ptr<IwSurface> modelKit(modelOnly);
    EXPECT_TRUE(own);
    for (const IwSurfParamType direction : {IW_SP_U, IW_SP_V}) {
        // Only the model-space form may lower the degree; the kept form has to stay cubic although
        // the shape does not need it.
        EXPECT_EQ(keptKit->GetDegree(direction), 3u);
        EXPECT_EQ(modelKit->GetDegree(direction), 1u);
    }
    EXPECT_LE(Deviation(*keptKit, *surface, nullptr), 1e-12);
    // The lowered surface is still compared at equal (u, v), because a bilinear patch has the same
    // even parameterisation as this cubic one.
    EXPECT_LE(Deviation(*modelKit, *surface, nullptr), kReworkTolerance);
}

TEST_F(SurfaceConversionTest, AnOffsetGivesAnOffsetSurfaceOverItsBasesKitForm) {
    // The list holds copies of the shapes, so they stay valid after the vectors returned by Shapes
    // are gone.
    for (const SurfaceShape& shape : {Shapes()[1], Shapes().back()}) {
        SCOPED_TRACE(shape.name);
        const std::unique_ptr<CvNlibSurface> base(shape.make(workspace()));
        CvNlibOffsetSurface offset;
        ASSERT_EQ(offset.Create(base.get(), 0.5), 1000);
        offset.AddAttribute(new CvNlibColor(10, 20, 30));
        IwSurface* out = nullptr;
        bool own = false;
        ASSERT_EQ(toKit.ConvertSurface(&offset, out, own), 1000);
        const std::unique_ptr<IwSurface> kit(out);
        // For an offset the flag has to give the same answer as the base surface does, whichever
        // that is.
        EXPECT_EQ(own, base->NurbsParameterizationCorrect());
        ASSERT_EQ(kit->GetType(), IW_OFFSET_SURFACE_TYPE);
        const auto& kitOffset = static_cast<const IwOffsetSurface&>(*kit);
        EXPECT_EQ(kitOffset.GetOffsetDistance(), 0.5);
        // The base was made during the conversion and nobody else holds it, so the offset has to
        // own it for the single unique_ptr above to free both.
        EXPECT_TRUE(kitOffset.OwnsBaseSurface());
        EXPECT_EQ(kitOffset.GetBaseSurface()->GetType(), IW_BSPLINE_SURFACE_TYPE);
        EXPECT_NE(kit->FindAttribute(kSurfaceColour), nullptr);
        // Counts what is alive in the context, so a leftover helper object from the conversion, or
        // one from the previous round, would raise it above three.
        EXPECT_EQ(context.GetObjectCount(), 3u) << "offset, base and colour";
    }
    // Points of the offset cylinder lie half a unit outside the cylinder of radius 2.
    const std::unique_ptr<CvNlibSurface> cylinder(Shapes()[1].make(workspace()));
    CvNlibOffsetSurface offset;
    ASSERT_EQ(offset.Create(cylinder.get(), 0.5), 1000);
    IwSurface* out = nullptr;
    ASSERT_EQ(toKit.ConvertSurfaceModelOnly(&offset, out), 1000);
    const std::unique_ptr<IwSurface> kit(out);
    const IwExtent2d domain = kit->GetNaturalUVDomain();
    // Walks the diagonal of the domain from one corner to the opposite one, so both ends of each
    // parameter range are included. The expected radius is 2 + 0.5 = 2.5 about the axis at x = 1.
    for (const double f : {0.0, 0.3, 0.77, 1.0}) {
        IwVector3d p;
        ASSERT_EQ(kit->EvaluatePoint(domain.Evaluate(f, 1.0 - f), p), IW_SUCCESS);
        EXPECT_NEAR(std::hypot(p.x - 1, p.y), 2.5, 1e-9);
    }
}

// For degree 2 with three rows, Su at u = 0.5 equals the last row minus the first. Those rows are
// the same here, so it is zero for every v.
TEST_F(SurfaceConversionTest, AVanishingDerivativeAtTheDomainCentreIsRefused) {
    // The middle row of control points turns the patch back on itself: Su vanishes at u = 0.5.
    const std::unique_ptr<CvNlibSurface> folded(new CvNlibSURFACE(
        sx::test::BSplineRecord(workspace(), 2, 1, 3, 2,
                                {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}, {0, 0, 0}, {0, 1, 0}}),
        workspace()));
    folded->AddAttribute(new CvNlibColor(10, 20, 30));
    // The refusal does not depend on the form asked for, and by then no kit object, the copied
    // colour included, may be left in the context.
    for (const bool keep : {true, false}) {
        IwSurface* out = nullptr;
        EXPECT_EQ(toKit.ConvertSurface(folded.get(), keep, out), 1001);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(context.GetObjectCount(), 0u);
    }
}

TEST_F(SurfaceConversionTest, APlaneIsRefusedOnlyWhereItsDerivativesVanish) {
    // Planes over the unit square whose sides, and so first derivatives, are long, short enough
    // to vanish, or just longer than that.
    const struct {
        // Over a unit domain the derivative along a direction is simply the side length. One
        // vanishing side is enough for a refusal, as 1 by 1e-7 shows, and the limit lies between
        // 1e-7 and 1.2e-6.
        double uSide, vSide;
        long status;
    } cases[] = {
        {2, 3, 1000}, {1e-7, 1e-7, 1001}, {1, 1e-7, 1001}, {1e-7, 1, 1001}, {1.2e-6, 1.2e-6, 1000}};
    for (const auto& c : cases) {
        // std::to_string prints six decimals, so a side of 1e-7 appears as 0.000000 in the trace
        // and 1.2e-6 as 0.000001.
        SCOPED_TRACE(std::to_string(c.uSide) + " by " + std::to_string(c.vSide));
        const std::unique_ptr<CvNlibSurface> plane(
            new CvNlibSURFACE(sx::test::BSplineRecord(workspace(), 1, 1, 2, 2,
                                                      {{1, 1, 5},
                                                       {1, 1 + c.vSide, 5},
                                                       {1 + c.uSide, 1, 5},
                                                       {1 + c.uSide, 1 + c.vSide, 5}}),
                              workspace()));
        IwSurface* out = nullptr;
        EXPECT_EQ(toKit.ConvertSurface(plane.get(), true, out), c.status);
        EXPECT_EQ(out == nullptr, c.status != 1000);
        // Does nothing for the refused cases, where out is null.
        delete out;
    }
}

TEST_F(SurfaceConversionTest, BlendsAndNSidedSurfacesAreNotConverted) {
    CvNlibBlendSurface blend;
    CvNlibNSidedSurface nSided;
    // Wrapping must not hide the kind: an inverted surface is refused when its base is.
    CvNlibInvertedSurface invertedNSided;
    ASSERT_EQ(invertedNSided.SetBaseSurface(&nSided), 1000);
    // The casts give the entries one common type, without which the braced list could not be
    // deduced.
    for (const CvNlibSurface* surface :
         {static_cast<const CvNlibSurface*>(&blend), static_cast<const CvNlibSurface*>(&nSided),
          static_cast<const CvNlibSurface*>(&invertedNSided)}) {
        IwSurface* out = nullptr;
        EXPECT_EQ(toKit.ConvertSurface(surface, true, out), 1001);
        EXPECT_EQ(out, nullptr);
        // The B-rep form of the call has to refuse the same surfaces with the same status.
        IwBrep* brep = nullptr;
        EXPECT_EQ(toKit.ConvertSurface(surface, brep), 1001);
        EXPECT_EQ(brep, nullptr);
    }
    IwSurface* out = nullptr;
    // A null surface gets the same status as an unsupported kind.
    EXPECT_EQ(toKit.ConvertSurface(nullptr, true, out), 1001);
}

TEST_F(SurfaceConversionTest, FailuresLeaveNothingBehind) {
    const std::unique_ptr<CvNlibSurface> cylinder(Shapes()[1].make(workspace()));
    CvNlibOffsetSurface offset;
    ASSERT_EQ(offset.Create(cylinder.get(), 0.5), 1000);
    offset.AddAttribute(new CvNlibColor(10, 20, 30));
    // Runs the conversion with the nth allocation failing for each n the helper passes in. The
    // first lambda converts and returns the status; the second checks that the context is empty
    // again.
    const unsigned failures = ExpectEachAllocationFailureReported(
        [&](unsigned n) {
            IwSurface* out = nullptr;
            sx::test::AllocationFailure::FailNth(n);
            const long status = toKit.ConvertSurface(&offset, true, out);
            EXPECT_EQ(status != 1000, out == nullptr);
            // Has to happen before the second lambda counts objects, since a conversion that
            // succeeds hands over a live surface.
            delete out;
            return status;
        },
        [&](unsigned n, long) { EXPECT_EQ(context.GetObjectCount(), 0u) << n; });
    EXPECT_GE(failures, 3u) << "base, offset and colour at least";

    for (const char* operation :
         {"IwSurface::CalculateContinuities", "IwSurface::Evaluate1stDerivatives"}) {
        SCOPED_TRACE(operation);
        // 1234 is not a status the other tests expect from the converter, so getting it back shows
        // that a kit failure is passed on unchanged instead of being turned into a general error.
        nmtlib::FailCall(operation, 1, 1234);
        IwSurface* out = nullptr;
        EXPECT_EQ(toKit.ConvertSurface(&offset, true, out), 1234);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(context.GetObjectCount(), 0u);
    }
}

TEST_F(SurfaceConversionTest, ASimpleConeForModelSpaceTakesItsCurvesExactForms) {
    CvNlibCircle bottom;
    CvNlibCircle top;
    ASSERT_EQ(bottom.SetCircle(point{0, 0, 0}, point{1, 0, 0}, point{0, 1, 0}, 1.0, 0.0, 2 * M_PI),
              1000);
    ASSERT_EQ(top.SetCircle(point{0, 0, 1}, point{1, 0, 0}, point{0, 1, 0}, 2.0, 0.0, 2 * M_PI),
              1000);
    CvNlibRuledSurface cone;
    ASSERT_EQ(cone.Create(&bottom, &top, 1, 0), 1000);
    ASSERT_TRUE(cone.IsSimpleCone());
    surface* exact = nullptr;
    surface* general = nullptr;
    // The same cone in two NURBS forms: built from the exact forms of its circles, and as the
    // general conversion builds it. Both describe one shape but run through it with different
    // parameters.
    ASSERT_EQ(cone.MakeNurbsMode(workspace(), kSurface3dTolerance, CvNlibCurveNurbsExact, exact),
              1000);
    ASSERT_EQ(cone.MakeNurbs(workspace(), kSurface3dTolerance, general), 1000);
    const CvNlibSURFACE exactForm(exact, workspace());
    const CvNlibSURFACE generalForm(general, workspace());
    // Holds references, so both forms have to outlive the table. Model space is expected to get
    // the exact form, and kept parameters the general one.
    const struct {
        bool keepParameterization;
        const CvNlibSURFACE& expected;
        const CvNlibSURFACE& other;
    } cases[] = {{false, exactForm, generalForm}, {true, generalForm, exactForm}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keepParameterization);
        IwSurface* out = nullptr;
        ASSERT_EQ(toKit.ConvertSurface(&cone, c.keepParameterization, out), 1000);
        const std::unique_ptr<IwSurface> kit(out);
        // Passing no distance function is essential: the comparison is then made at equal (u, v).
        // Measured by distance to the cone, the two forms would look alike and the test could not
        // tell which one was used.
        EXPECT_LE(Deviation(*kit, c.expected, nullptr), 1e-12);
        // Guards the check above: if the two forms ever came out the same, the first comparison
        // would pass whichever form the converter chose.
        EXPECT_GT(Deviation(*kit, c.other, nullptr), 1e-6) << "the forms must differ";
    }
}

} // namespace
