/*
 * Checks surfaces held as NURBS data, planes beside them, and a small test surface whose
 * parameters differ from those of its NURBS form. Each test allocates its library surfaces on a
 * local stack object, hands them to the class under test and compares status codes, points,
 * derivatives and boxes with values worked out by hand or taken from a second, untouched surface.
 * In these tests 1000 is the status of success, 1001 a refusal and 1002 a failed allocation.
 * Allocation failures are armed just before the call they are meant to hit.
 */
#include "../platform/nlib/nurbs_builders.h"
#include "counted_attribute.h"
#include "cv_test.h"
#include "nlib_matrices.h"
#include "nlib_surface_samples.h"

#include "CvNlibStack.h"
#include "CvNlibSurface.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvPointFunctions.h"

#include "nlib/testing.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>

namespace {

using NlibSurfaceTest = CvTest;
using nlib_test::makeSphere;
using nlib_test::makeSurface;
using nlib_test::weighted;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

// A surface of degree 1 in u over [2, 5] with a kink at u = 3.5 (the middle), quadratic in v
// over [0, 1].
surface* KinkedSurface(stacks* ws) {
    std::vector<std::vector<hpoint>> net;
    // With degree 1 in u the pole rows are sections of the surface at u = 2, 3.5 and 5. There x is
    // 0, 1, 2 and z is 0, 3, 0 plus a bump of 2v(1 - v), so the slope of z in u jumps from 2 to -2
    // at the kink, while y = 2v throughout.
    const double heights[3] = {0, 3, 0};
    for (int i = 0; i < 3; ++i)
        net.push_back({weighted(i, 0, heights[i], 1), weighted(i, 1, heights[i] + 1, 1),
                       weighted(i, 2, heights[i], 1)});
    return makeSurface(ws, 1, 2, net, {2, 2, 3.5, 5, 5}, {0, 0, 0, 1, 1, 1});
}

// A surface whose own parameters are half those of its NURBS form, which it may be allowed to
// correct; it cannot be evaluated.
class HalvedSurface : public CvNlibSurface {
public:
    // The pointer is kept without ownership, so the stack that holds s has to outlive this object.
    HalvedSurface(surface* s, bool canCorrect) : m_surface(s), m_canCorrect(canCorrect) {}
    using CvNlibSurface::MakeCopy;
    using CvNlibSurface::MakeNurbs;
    long Transform(const rmatrix*) override { return 1000; }
    CvNlibSurfaceMinorType GetMinorType() const override { return CvNlibSurfaceMinorBlend; }
    long GetTypeString(CvStdString& text) const override {
        text = "halved";
        return text.IsOkay();
    }
    long MakeCopy(CvNlibSurface*&) const override { return 1001; }
    // For the kinked surface over [2, 5] x [0, 1] this reports [1, 2.5] x [0, 0.5].
    long GetParameterRange(double& umin, double& umax, double& vmin, double& vmax) const override {
        U_surpar(m_surface, &umin, &umax, &vmin, &vmax);
        umin /= 2, umax /= 2, vmin /= 2, vmax /= 2;
        return 1000;
    }
    bool NurbsParameterizationCorrect() const override { return false; }
    bool CanCorrectForNurbsParameterization() const override { return m_canCorrect; }
    long CorrectForNurbsParameterization(double u, double v, double& nu,
                                         double& nv) const override {
        // Without permission the base class answers, which the tests expect to end the process
        // with a message.
        if (!m_canCorrect)
            return CvNlibSurface::CorrectForNurbsParameterization(u, v, nu, nv);
        nu = 2 * u;
        nv = 2 * v;
        return 1000;
    }
    // Overriding one overload hides the inherited ones of the same name, so the using-declarations
    // above are needed for the call with four limits, which the base class supplies.
    long MakeNurbs(stacks* ws, double, surface*& out) const override {
        // The caller gets a copy in a record of its own, so cutting the result leaves m_surface
        // whole. A status from making the record is passed on as it is, and a failed copy becomes
        // 1001.
        const long status = MakeRawSurface(ws, out);
        return status != 1000 ? status : U_surcop(m_surface, out, ws) == 0 ? 1000 : 1001;
    }

private:
    surface* m_surface;
    bool m_canCorrect;
};

TEST_F(NlibSurfaceTest, EvaluationSnapsNearbyParametersAndLooksIntoTheHalfOfTheValue) {
    CvNlibStack ws;
    CvNlibSURFACE s(KinkedSurface(ws()), ws());
    // Parameters 0.0005 below or 0.0009 above the range give the point on the boundary; 0.002
    // outside is refused below, so the tolerance lies between the last two.
    ExpectPointNear(At(s, 2 - 0.0005, 0.5), At(s, 2, 0.5));
    ExpectPointNear(At(s, 5.0009, 1.0009), At(s, 5, 1));
    point p{};
    EXPECT_EQ(s.Evaluate(2 - 0.002, 0.5, p), 1001);

    // At the kink in the middle of the range the derivative is the one of the upper half.
    point du{}, dv{}, duv{};
    ASSERT_EQ(s.EvaluateDeriv(3.5, 0.5, du, dv, duv), 1000);
    // In the upper half x grows from 1 to 2 while u goes from 3.5 to 5, hence 1 / 1.5.
    EXPECT_NEAR(du.x, 1 / 1.5, 1e-12);
    EXPECT_LT(du.z, 0.0);
    ASSERT_EQ(s.EvaluateDeriv(3.4, 0.5, du, dv, duv), 1000);
    EXPECT_GT(du.z, 0.0);
    // dv and the mixed derivative of the quadratic in v.
    EXPECT_NEAR(dv.y, 2.0, 1e-12);
    // The bump in v is the same in each pole row, so the slope in u does not change with v.
    EXPECT_NEAR(duv.z, 0.0, 1e-12);

    // The failure inside the library has to come back as 1002 and leave exactly one report with
    // the same code.
    nlib_test_fail_allocation(1);
    EXPECT_EQ(s.EvaluateDeriv(3.0, 0.5, du, dv, duv), 1002);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
}

TEST_F(NlibSurfaceTest, SphereHasCollapsedPolesAndClosesAlongU) {
    CvNlibStack ws;
    CvNlibSURFACE sphere(makeSphere(ws(), 2.0), ws());
    // The flags start as the opposite of the expected answer, so a call that left them untouched
    // would fail the test.
    bool flags[4] = {true, true, false, false};
    ASSERT_EQ(sphere.FindSingularities(1e-9, flags[0], flags[1], flags[2], flags[3]), 1000);
    EXPECT_THAT(flags, ::testing::ElementsAre(false, false, true, true));

    // Swapping u and v moves the collapsed sides to the first pair of flags. The flags still hold
    // the previous answer, again the opposite of what is expected now.
    surface* swapped = makeSphere(ws(), 2.0);
    ASSERT_EQ(U_swapuv(swapped, ws()), 0);
    CvNlibSURFACE turned(swapped, ws());
    ASSERT_EQ(turned.FindSingularities(1e-9, flags[0], flags[1], flags[2], flags[3]), 1000);
    EXPECT_THAT(flags, ::testing::ElementsAre(true, true, false, false));

    bool closedU = false, closedV = true;
    ASSERT_EQ(sphere.IsClosed(closedU, closedV), 1000);
    EXPECT_TRUE(closedU);
    EXPECT_FALSE(closedV);

    minmaxbox box{};
    ASSERT_EQ(sphere.GetMinMaxBox(box), 1000);
    // Each side of the box lies 0.001 outside the sphere of radius 2.
    ExpectBox(box, {-2.001, 2.001, -2.001, 2.001, -2.001, 2.001}, 1e-12);

    double u = 0, v = 0;
    const point p{1, -3, 2};
    ASSERT_EQ(sphere.DropPoint(p, u, v), 1000);
    // The nearest point of a sphere about the origin is p scaled to the radius: (1, -3, 2) has
    // length sqrt(14), so each coordinate is multiplied by 2 / sqrt(14).
    const double length = std::sqrt(14.0);
    ExpectPointNear(At(sphere, u, v), CvMakePoint(2 / length, -6 / length, 4 / length), 1e-9);
}

TEST_F(NlibSurfaceTest, NurbsSurfacesAndPlanesBoxTheirNurbsFormsWithoutMakingThem) {
    CvNlibStack ws;
    surface empty{};
    U_inisur(&empty);
    auto tilted = std::make_unique<CvNlibPlane>();
    ASSERT_EQ(tilted->SetPlane(CvMakePoint(1, -2, 3), CvMakeVector(1, 1, 0), CvMakeVector(-1, 1, 2),
                               -1.5, 2.0, 0.25, 4.0),
              1000);
    auto unbounded = std::make_unique<CvNlibPlane>();
    ASSERT_EQ(unbounded->SetPlane(CvMakePoint(0, 0, 0), CvMakeVector(0, 0, 1)), 1000);
    struct Case {
        const char* name;
        std::unique_ptr<CvNlibSurface> surface;
        // The status expected from both ways of computing the box.
        long status;
    };
    Case cases[] = {
        {"sphere", std::make_unique<CvNlibSURFACE>(makeSphere(ws(), 2.0), ws()), 1000},
        {"kinked", std::make_unique<CvNlibSURFACE>(KinkedSurface(ws()), ws()), 1000},
        {"empty record", std::make_unique<CvNlibSURFACE>(&empty, ws()), 1001},
        {"tilted plane", std::move(tilted), 1000},
        {"unbounded plane", std::move(unbounded), 2326},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box every surface gives: that of its NURBS form, made for the purpose.
        minmaxbox ofForm{};
        // Naming the class in the call bypasses virtual dispatch, so the general computation runs
        // on the same object whose own override is called next.
        ASSERT_EQ(c.surface->CvNlibSurface::GetMinMaxBox(ofForm), c.status);
        minmaxbox own{};
        ASSERT_EQ(c.surface->GetMinMaxBox(own), c.status);
        if (c.status == 1000)
            ExpectBox(own, ofForm);
    }
}

TEST_F(NlibSurfaceTest, SurfacesThatCannotEvaluateFindNoSingularities) {
    CvNlibStack ws;
    HalvedSurface s(KinkedSurface(ws()), false);
    // The values alternate, so writing one constant to the flags would show even though the call
    // fails.
    bool flags[4] = {true, false, true, false};
    EXPECT_EQ(s.FindSingularities(1, flags[0], flags[1], flags[2], flags[3]), 1001);
    EXPECT_THAT(flags, ::testing::ElementsAre(true, false, true, false));
    point p{};
    EXPECT_EQ(s.Evaluate(1, 0.25, p), 1001);
    EXPECT_EQ(s.DropPoint(p, p.x, p.y), 1001);
    EXPECT_EQ(s.BoundInfinite(0, 1, 0, 1), 1001);
    double distance = 0;
    EXPECT_EQ(s.FindDistanceToSurface(p, distance), 1001);
    EXPECT_EQ(s.CanFindDistanceToSurface(), 0u);
    // The call ends the process, so the macro runs it in a child process and checks its exit code
    // and error output there.
    EXPECT_EXIT(s.CorrectForNurbsParameterization(0, 0, p.x, p.y), ExitedWithCode(1),
                HasSubstr("Cannot correct NURBS parameterization"));
}

TEST_F(NlibSurfaceTest, BoundedNurbsFormIsCutInTheFormsParameters) {
    CvNlibStack ws;
    surface* out = nullptr;
    HalvedSurface fixedForm(KinkedSurface(ws()), false);
    // Without a way to convert the limits into the form's parameters, a bounded form is refused.
    EXPECT_EQ(fixedForm.MakeNurbs(ws(), 0.001, 1.1, 2, 0.1, 0.4, out), 1001);

    HalvedSurface s(KinkedSurface(ws()), true);
    // The limits are doubled on the way: u from 1.1 to 2.5 becomes 2.2 to 5, and v from 0.1 to 0.4
    // becomes 0.2 to 0.8.
    ASSERT_EQ(s.MakeNurbs(ws(), 0.001, 1.1, 2.5, 0.1, 0.4, out), 1000);
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    U_surpar(out, &umin, &umax, &vmin, &vmax);
    EXPECT_DOUBLE_EQ(umin, 2.2);
    EXPECT_EQ(umax, 5.0);
    EXPECT_DOUBLE_EQ(vmin, 0.2);
    EXPECT_DOUBLE_EQ(vmax, 0.8);
    surface* whole = KinkedSurface(ws());
    // Cutting keeps the parameters, so (3, 0.5) names the same point on the piece and on the whole
    // surface.
    ExpectPointNear(AtNurbsFromBelow(out, 3, 0.5), AtNurbsFromBelow(whole, 3, 0.5));
}

TEST_F(NlibSurfaceTest, CopiesAreIndependentAndCarryTheAttributes) {
    CvNlibStack ws;
    CvNlibSURFACE s(KinkedSurface(ws()), ws());
    int deletions = 0;
    s.AddAttribute(new CountedAttribute(deletions, 4));
    CvNlibObject* object = nullptr;
    // The call goes through the base class to reach the overload that returns a CvNlibObject
    // pointer.
    ASSERT_EQ(static_cast<const CvNlibObject&>(s).MakeCopy(object), 1000);
    std::unique_ptr<CvNlibObject> owned(object);
    EXPECT_EQ(object->GetMajorType(), CvNlibMajorSurface);
    auto* copy = static_cast<CvNlibSURFACE*>(object);
    EXPECT_EQ(ChainValues(copy->GetFirstAttribute()), std::vector<int>{4});
    EXPECT_NE(copy->GetSurface(), s.GetSurface());
    ASSERT_EQ(copy->Transform(MakeTranslation(ws(), 0, 0, 1)), 1000);
    EXPECT_NEAR(At(*copy, 3, 0.5).z - At(s, 3, 0.5).z, 1.0, 1e-12);

    CvStdString text;
    ASSERT_EQ(s.GetTypeString(text), 1000);
    EXPECT_STREQ(text.c_str(), "NURBS surface");

    // A non-null start value makes it visible that a failed copy writes null.
    CvNlibSurface* failed = reinterpret_cast<CvNlibSurface*>(1);
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(s.MakeCopy(failed), 1002);
    EXPECT_EQ(failed, nullptr);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    // This arms the library's own allocations, where the failure above was armed in the test
    // framework; both must end in 1002.
    nlib_test_fail_allocation(1);
    EXPECT_EQ(s.MakeCopy(failed), 1002);
}

TEST_F(NlibSurfaceTest, ReversingTheNormalMirrorsTheUKnotsFromZero) {
    CvNlibStack ws;
    // One pole has weight 2, so the comparison also fails if weights do not travel with their
    // poles. The second, equal surface stays unreversed as the reference.
    surface* s = makeSurface(ws(), 1, 1,
                             {{weighted(0, 0, 0, 1), weighted(0, 1, 0, 1)},
                              {weighted(1, 0, 1, 2), weighted(1, 1, 2, 1)}},
                             {2, 2, 5, 5}, {0, 0, 1, 1});
    surface* original = makeSurface(ws(), 1, 1,
                                    {{weighted(0, 0, 0, 1), weighted(0, 1, 0, 1)},
                                     {weighted(1, 0, 1, 2), weighted(1, 1, 2, 1)}},
                                    {2, 2, 5, 5}, {0, 0, 1, 1});
    ASSERT_EQ(CvReverseSurfaceNormal(s), 1000);
    EXPECT_THAT(std::vector<double>(s->knotsU, s->knotsU + 4), ::testing::ElementsAre(0, 0, 3, 3));
    // The new u corresponds to 5 - u on the original: 0 maps to 5, 1 to 4 and 3 to 2.
    for (double u : {0.0, 1.0, 3.0})
        for (double v : {0.0, 0.3, 1.0})
            ExpectPointNear(AtNurbsFromBelow(s, u, v), AtNurbsFromBelow(original, 5 - u, v));
    surface* empty = S_getsus(ws());
    EXPECT_EQ(CvReverseSurfaceNormal(empty), 1001);
}

} // namespace
