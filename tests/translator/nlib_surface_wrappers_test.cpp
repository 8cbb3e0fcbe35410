/*
 * Checks the surfaces that wrap another surface: inverted, offset, swapped, reparameterized,
 * rectangularly trimmed and parameterization-blocked. Each test builds a plane, cylinder or NURBS
 * base, sets a wrapper over it and compares evaluation, parameter range and NURBS form with the
 * base at the corresponding parameters. Much depends on whether the NURBS form shares the
 * wrapper's parameters, because that decides whether a bounded form can be had and in which
 * parameters it is cut. The last test copies and moves wrappers over one common cylinder and
 * checks that the cylinder stays where it was.
 */
#include "cv_test.h"
#include "nlib_matrices.h"
#include "nlib_surface_samples.h"

#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <memory>
#include <string>

namespace {

using NlibSurfaceWrappersTest = CvTest;

// A curved NURBS surface over [0, 10] x [0, 3] whose parameters are its own.
class NurbsBase {
public:
    // The cylinder's NURBS form is given the new ranges 10 and 3. They differ on purpose for the
    // tests below: a wrapper that mixed up u and v would report the wrong limits.
    NurbsBase() {
        CvNlibCylinder cylinder;
        EXPECT_EQ(cylinder.SetCylinder(TiltedSystem(), 2, 1.5, 1), 1000);
        surface* s = nullptr;
        EXPECT_EQ(cylinder.MakeNurbs(m_ws(), 0.01, 0, 90, 0, 1, s), 1000);
        EXPECT_EQ(U_surkts(s, 0, 10, 0, 3, 3), 0);
        m_surface = std::make_unique<CvNlibSURFACE>(s, m_ws());
    }
    const CvNlibSURFACE& operator*() const { return *m_surface; }
    const CvNlibSURFACE* get() const { return m_surface.get(); }

private:
    // Declared before the surface so that it is destroyed after it, since the surface is built
    // with this stack.
    CvNlibStack m_ws;
    std::unique_ptr<CvNlibSURFACE> m_surface;
};

// The bounded plane lies at z = 1 with u in [0, 1] and v in [0, 2]. Failures are reported with
// EXPECT because ASSERT cannot be used in a function that returns a value.
std::unique_ptr<CvNlibPlane> Plane(bool bounded) {
    auto plane = std::make_unique<CvNlibPlane>();
    if (bounded)
        EXPECT_EQ(plane->SetPlane(P(0, 0, 1), P(1, 0, 0), P(0, 1, 0), 0, 1, 0, 2), 1000);
    else
        EXPECT_EQ(plane->SetPlane(P(0, 0, 1), P(0, 0, 1)), 1000);
    return plane;
}

point NurbsNormal(const surface* s, double u, double v) {
    point p{}, n{};
    EXPECT_EQ(N_surnor(s, u, v, 1, 1, &p, &n), 0);
    return n;
}

TEST_F(NlibSurfaceWrappersTest, InvertingTwiceGivesThePlainSurfaceBack) {
    const auto plane = Plane(true);
    CvNlibSurface* inverted = nullptr;
    ASSERT_EQ(CvNlibInvertedSurface::MakeInvertedSurface(plane.get(), inverted), 1000);
    // The maker hands over a new object through the plain pointer, so the test takes ownership at
    // once.
    std::unique_ptr<CvNlibSurface> ownedInverted(inverted);
    EXPECT_EQ(inverted->GetMinorType(), CvNlibSurfaceMinorInverted);
    EXPECT_EQ(TypeString(*inverted), "inverted plane");
    // Inversion leaves the points at their parameters; the turned normal shows only in the NURBS
    // form further down.
    ExpectPointNear(At(*inverted, 0.3, 0.7), At(*plane, 0.3, 0.7));

    CvStdAutoPtr<CvNlibSurface> twice;
    ASSERT_EQ(CvNlibInvertedSurface::MakeInvertedSurface(inverted, twice), 1000);
    // A second inversion gives a plane again instead of a wrapper around a wrapper.
    EXPECT_EQ(twice->GetMinorType(), CvNlibSurfaceMinorPlane);

    CvNlibInvertedSurface wrapped;
    ASSERT_EQ(wrapped.SetBaseSurface(inverted), 1000);
    // The surface handed over is itself inverted, yet the base type is that of the plane beneath.
    EXPECT_EQ(GetBaseType(&wrapped), CvNlibSurfaceMinorPlane);
    EXPECT_EQ(GetBaseType(twice), CvNlibSurfaceMinorPlane);
    EXPECT_EQ(wrapped.SetBaseSurface(nullptr), 1001);

    // The NURBS form alone has its normal turned round.
    CvNlibStack ws;
    surface* plain = nullptr;
    surface* reversed = nullptr;
    ASSERT_EQ(plane->MakeNurbs(ws(), 0.01, plain), 1000);
    ASSERT_EQ(inverted->MakeNurbs(ws(), 0.01, reversed), 1000);
    // The normal of a plane is the same everywhere, so this comparison holds even if the reversed
    // form runs through its parameters differently.
    const point n = NurbsNormal(plain, 0.5, 0.5);
    ExpectPointNear(NurbsNormal(reversed, 0.5, 0.5), P(-n.x, -n.y, -n.z));
    // Limits in the surface's own parameters are refused for the inverted form, although the full
    // form can be made.
    EXPECT_EQ(inverted->MakeNurbs(ws(), 0.01, 0, 1, 0, 1, reversed), 1001);
}

TEST_F(NlibSurfaceWrappersTest, InvertedOffsetIsTheOffsetOfTheInvertedBase) {
    const auto plane = Plane(true);
    for (const bool explicitNormal : {false, true}) {
        CvNlibOffsetSurface offset;
        // The longer call passes the normal (0, 0, 1) before the distance 2; the shorter one
        // passes the distance alone.
        ASSERT_EQ(explicitNormal ? offset.Create(plane.get(), 0, 0, 1, 2)
                                 : offset.Create(plane.get(), 2),
                  1000);
        CvNlibSurface* inverted = nullptr;
        ASSERT_EQ(CvNlibInvertedSurface::MakeInvertedSurface(&offset, inverted), 1000);
        std::unique_ptr<CvNlibSurface> owned(inverted);
        ASSERT_EQ(inverted->GetMinorType(), CvNlibSurfaceMinorOffset);
        // The cast relies on the minor type asserted just before it.
        const auto* result = static_cast<const CvNlibOffsetSurface*>(inverted);
        // The distance changes sign from 2 to -2. An explicit normal is turned as well, so nz goes
        // from 1 to -1, while without one it stays 0.
        EXPECT_EQ(result->GetOffsetDistance(), -2);
        EXPECT_EQ(result->IsNormalExplicit(), explicitNormal);
        double nx = 0, ny = 0, nz = 0;
        result->GetNormal(nx, ny, nz);
        EXPECT_EQ(nz, explicitNormal ? -1 : 0);
        // The inversion moves inward: the result is an offset whose base is the inverted surface.
        EXPECT_EQ(result->GetBaseSurface()->GetMinorType(), CvNlibSurfaceMinorInverted);
    }
}

TEST_F(NlibSurfaceWrappersTest, SwappedSurfaceExchangesParametersEverywhere) {
    const NurbsBase base;
    CvNlibSwappedSurface swapped;
    ASSERT_EQ(swapped.SetBaseSurface(base.get()), 1000);
    ExpectPointNear(At(swapped, 1.0, 7.0), At(*base, 7.0, 1.0));
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    ASSERT_EQ(swapped.GetParameterRange(umin, umax, vmin, vmax), 1000);
    // The base covers [0, 10] x [0, 3], so the swapped ranges end at 3 and 10.
    EXPECT_EQ(umax, 3);
    EXPECT_EQ(vmax, 10);
    point du{}, dv{}, duv{}, bu{}, bv{}, buv{};
    ASSERT_EQ(swapped.EvaluateDeriv(1.0, 7.0, du, dv, duv), 1000);
    ASSERT_EQ((*base).EvaluateDeriv(7.0, 1.0, bu, bv, buv), 1000);
    // The first derivatives change places, while the mixed derivative is the same in either order.
    ExpectPointNear(du, bv);
    ExpectPointNear(dv, bu);
    ExpectPointNear(duv, buv);
    EXPECT_TRUE(swapped.NurbsParameterizationCorrect());

    CvNlibStack ws;
    surface* nurbs = nullptr;
    ASSERT_EQ(swapped.MakeNurbs(ws(), 0.01, nurbs), 1000);
    ExpectPointNear(AtNurbs(nurbs, 1.0, 7.0), At(*base, 7.0, 1.0));
    // These limits are in swapped parameters: u from 1 to 2 and v from 4 to 6 cut the base to u
    // from 4 to 6 and v from 1 to 2.
    ASSERT_EQ(swapped.MakeNurbs(ws(), 0.01, 1.0, 2.0, 4.0, 6.0, nurbs), 1000);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    Rectangle(nurbs, u0, u1, v0, v1);
    EXPECT_NEAR(u1, 2.0, 1e-12);
    EXPECT_NEAR(v1, 6.0, 1e-12);
    ExpectPointNear(AtNurbs(nurbs, 1.5, 5.0), At(*base, 5.0, 1.5));
}

TEST_F(NlibSurfaceWrappersTest, NewBoundsMapOntoTheWholeBaseRange) {
    const NurbsBase base;
    CvNlibReparameterizedSurface wrapper;
    // A new range from 1 to 1 has no length to map onto the base and is refused.
    EXPECT_EQ(wrapper.SetNewBounds(base.get(), 1, 1, 0, 1), 1001);
    EXPECT_EQ(wrapper.Set(base.get(), 0, 0, 1, 0), 1001);

    // Giving the u bounds as 1 and 0 reverses the direction: u = 0 falls on the base's 10, and u =
    // 0.25 on 10 * (1 - 0.25) = 7.5. In v, 0.5 falls on 1.5.
    ASSERT_EQ(wrapper.SetNewBounds(base.get(), 1, 0, 0, 1), 1000);
    ExpectPointNear(At(wrapper, 0, 0), At(*base, 10, 0));
    ExpectPointNear(At(wrapper, 0.25, 0.5), At(*base, 7.5, 1.5));
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    ASSERT_EQ(wrapper.GetParameterRange(umin, umax, vmin, vmax), 1000);
    // A reversed range is reported as it was given, with umin greater than umax.
    EXPECT_NEAR(umin, 1, 1e-12);
    EXPECT_NEAR(umax, 0, 1e-12);
    EXPECT_FALSE(wrapper.NurbsParameterizationCorrect());
    CvNlibStack ws;
    surface* nurbs = nullptr;
    ASSERT_EQ(wrapper.MakeNurbs(ws(), 0.01, nurbs), 1000);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    Rectangle(nurbs, u0, u1, v0, v1);
    // With a reversed direction the form keeps the base's parameters, so u still ends at 10.
    EXPECT_EQ(u1, 10);

    // With increasing bounds the whole form takes over the new parameters. At (0.3, 0.2) the base
    // is met at u = 3 and v = 3 * (0.2 + 1) / 2 = 1.8.
    ASSERT_EQ(wrapper.SetNewBounds(base.get(), 0, 1, -1, 1), 1000);
    EXPECT_TRUE(wrapper.NurbsParameterizationCorrect());
    ExpectDerivativesMatchDifferences(wrapper, 0.3, 0.2);
    ASSERT_EQ(wrapper.MakeNurbs(ws(), 0.01, nurbs), 1000);
    Rectangle(nurbs, u0, u1, v0, v1);
    EXPECT_EQ(u1, 1);
    EXPECT_EQ(v0, -1);
    ExpectPointNear(AtNurbs(nurbs, 0.3, 0.2), At(wrapper, 0.3, 0.2), 1e-12);
    ASSERT_EQ(wrapper.MakeNurbs(ws(), 0.01, 0.2, 0.4, 0, 0.5, nurbs), 1000);
    Rectangle(nurbs, u0, u1, v0, v1);
    // Unlike the whole form, the bounded one is in the base's parameters: the limit 0.4 becomes 4.
    EXPECT_NEAR(u1, 4, 1e-12);
    EXPECT_EQ(TypeString(wrapper), "reparameterizaed NURBS surface");
}

TEST_F(NlibSurfaceWrappersTest, RectangleIsClampedOnlyOverABoundedSurface) {
    CvNlibRectangularTrimmedSurface trimmed;
    const auto bounded = Plane(true);
    // The plane covers only [0, 1] x [0, 2], so the larger rectangle is cut back to it.
    ASSERT_EQ(trimmed.Set(bounded.get(), -5, 5, -5, 5), 1000);
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    ASSERT_EQ(trimmed.GetParameterRange(umin, umax, vmin, vmax), 1000);
    EXPECT_EQ(umin, 0);
    EXPECT_EQ(umax, 1);
    EXPECT_EQ(vmax, 2);

    CvNlibCylinder unbounded;
    ASSERT_EQ(unbounded.SetCylinder(TiltedSystem(), 2), 1000);
    ASSERT_TRUE(unbounded.IsInfinite());
    // An unbounded cylinder has no limits to clamp against, so the rectangle is kept as given and
    // itself makes the trimmed surface finite.
    ASSERT_EQ(trimmed.Set(&unbounded, -5, 50, -5, 5), 1000);
    ASSERT_EQ(trimmed.GetParameterRange(umin, umax, vmin, vmax), 1000);
    EXPECT_EQ(umin, -5);
    EXPECT_EQ(vmax, 5);
    EXPECT_FALSE(trimmed.IsInfinite());
    EXPECT_FALSE(trimmed.CanEvaluateDeriv());
    point du{}, dv{}, duv{};
    EXPECT_EQ(trimmed.EvaluateDeriv(0, 0, du, dv, duv), 1001);
    ExpectPointNear(At(trimmed, 10, 2), At(unbounded, 10, 2));
    CvNlibStack ws;
    surface* nurbs = nullptr;
    ASSERT_EQ(trimmed.MakeNurbs(ws(), 0.01, nurbs), 1000);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    Rectangle(nurbs, u0, u1, v0, v1);
    // The corners are compared as points, because the form's own parameters need not be those of
    // the cylinder.
    ExpectPointNear(AtNurbs(nurbs, u1, v1), At(unbounded, 50, 5), 1e-9);
    ExpectPointNear(AtNurbs(nurbs, u0, v0), At(unbounded, -5, -5), 1e-9);
}

TEST_F(NlibSurfaceWrappersTest, BlockedParameterizationKeepsFormAndDistances) {
    const auto plane = Plane(true);
    CvStdAutoPtr<CvNlibSurface> blocked;
    ASSERT_EQ(CvNlibIgnoreParameterizationSurface::MakeIgnoreParameterizationSurface(plane.get(),
                                                                                     blocked),
              1000);
    point p{};
    EXPECT_FALSE(blocked->CanEvaluate());
    EXPECT_EQ(blocked->Evaluate(0, 0, p), 1001);
    // Distances do not involve the parameters, so blocking them leaves this ability as the plane
    // has it.
    EXPECT_EQ(blocked->CanFindDistanceToSurface(), plane->CanFindDistanceToSurface());
    double d = 0;
    ASSERT_EQ(blocked->FindDistanceToSurface(P(0.5, 0.5, 4), d), 1000);
    // The point at z = 4 lies above the plane z = 1, inside its rectangle, so the distance is 3.
    EXPECT_NEAR(d, 3, 1e-12);
    CvNlibStack ws;
    surface* nurbs = nullptr;
    ASSERT_EQ(blocked->MakeNurbs(ws(), 0.01, nurbs), 1000);
    // Limits would have to be given in the blocked parameters, so the bounded form is refused.
    EXPECT_EQ(blocked->MakeNurbs(ws(), 0.01, 0, 1, 0, 1, nurbs), 1001);
    EXPECT_EQ(TypeString(*blocked), "parameterization-blocked plane");
}

TEST_F(NlibSurfaceWrappersTest, CopiesAndTransformsLeaveTheCallersSurfaceAlone) {
    CvNlibCylinder cylinder;
    ASSERT_EQ(cylinder.SetCylinder(TiltedSystem(), 2, 1, 1), 1000);
    CvNlibInvertedSurface inverted;
    ASSERT_EQ(inverted.SetBaseSurface(&cylinder), 1000);
    CvNlibSwappedSurface swapped;
    ASSERT_EQ(swapped.SetBaseSurface(&inverted), 1000);
    EXPECT_EQ(TypeString(swapped), "swapped inverted cylinder");
    CvNlibReparameterizedSurface reparameterized;
    ASSERT_EQ(reparameterized.Set(&cylinder, 2, 1, -1, 0), 1000);
    CvNlibRectangularTrimmedSurface trimmed;
    ASSERT_EQ(trimmed.Set(&cylinder, 10, 20, -0.5, 0.5), 1000);
    CvNlibIgnoreParameterizationSurface blocked;
    ASSERT_EQ(blocked.SetBaseSurface(&cylinder), 1000);

    CvNlibStack ws;
    // Taken before anything is copied or moved, as the reference for the check after the loop.
    const point before = At(cylinder, 15, 0.25);
    const CvNlibSurface* wrappers[] = {&inverted, &swapped, &reparameterized, &trimmed, &blocked};
    for (const CvNlibSurface* wrapper : wrappers) {
        CvNlibSurface* copy = nullptr;
        ASSERT_EQ(wrapper->MakeCopy(copy), 1000);
        std::unique_ptr<CvNlibSurface> owned(copy);
        EXPECT_EQ(copy->GetMinorType(), wrapper->GetMinorType());
        EXPECT_EQ(TypeString(*copy), TypeString(*wrapper));
        double a[4] = {}, b[4] = {};
        ASSERT_EQ(copy->GetParameterRange(a[0], a[1], a[2], a[3]), 1000);
        ASSERT_EQ(wrapper->GetParameterRange(b[0], b[1], b[2], b[3]), 1000);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(a[i], b[i]);
        // The blocked wrapper cannot be evaluated; for it the type, the range and the final check
        // on the cylinder have to do.
        if (copy->CanEvaluate())
            ExpectPointNear(At(*copy, 12, 0.1), At(*wrapper, 12, 0.1));
        // Only the copy moves: its points must lie 5 above those of the wrapper, which is
        // evaluated again afterwards.
        ASSERT_EQ(copy->Transform(MakeTranslation(ws(), 0, 0, 5)), 1000);
        if (copy->CanEvaluate()) {
            EXPECT_NEAR(At(*copy, 12, 0.1).z, At(*wrapper, 12, 0.1).z + 5, 1e-12);
        }
    }
    // A copy that still shared the cylinder would have moved it by 5 in its turn of the loop.
    ExpectPointNear(At(cylinder, 15, 0.25), before);
}

} // namespace
