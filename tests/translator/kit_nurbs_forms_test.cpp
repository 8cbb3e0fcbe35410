// The object model's NURBS forms handed to the kit's B-splines: they evaluate as NLib evaluates
// the forms, and the records the kit gives back are records NLib works on.
#include "nlib_systems.h"

#include "CvCoordinateSystem.h"
#include "CvNlibCurve.h"
#include "CvNlibCurveConics.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwContext.h"

#include "nlib/nlib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Deletes through the IwObject base, so one deleter serves both the curves and the surfaces made
// here with new (context).
struct Deleter {
    void operator()(IwObject* object) const { delete object; }
};

void ExpectKitPointNear(const IwVector3d& a, const point& b, double tolerance) {
    EXPECT_LE(std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y << ", "
        << b.z << ")";
}

// Scales a tolerance: one plus the distance from the origin, so that a bound is absolute near the
// origin and relative far from it. The point (3, 4, 0) gives 6, which turns 1e-12 into 6e-12.
double Size(const point& p) {
    return 1.0 + std::hypot(p.x, p.y, p.z);
}

// The kit curve over an NLib curve evaluates with its derivatives as NLib does, and hands back
// a record that NLib copies, cuts and evaluates alike.
void ExpectKitCurveIsNLibs(const IwContext& context, const curve* record) {
    // A failed ASSERT in this helper leaves only the helper; the calling test goes on with its
    // next curve.
    std::unique_ptr<IwBSplineCurve, Deleter> kit(new (context) IwBSplineCurve(3, record));
    ASSERT_TRUE(kit);
    double start = 0, end = 0;
    ASSERT_EQ(U_curpar(record, &start, &end), NLIB_OK);
    EXPECT_EQ(kit->GetNaturalInterval().GetMin(), start);
    EXPECT_EQ(kit->GetNaturalInterval().GetMax(), end);
    for (int i = 0; i <= 32; ++i) {
        const double t = start + (end - start) * i / 32;
        point expected[3];
        // Both evaluators get their side argument switched at the last of the 33 parameters, here
        // from 1 to 2 and in the kit from true to false. The two must switch together, or a
        // derivative could be compared from different sides.
        ASSERT_EQ(N_curder(record, t, i < 32 ? 1 : 2, 2, expected), NLIB_OK);
        IwVector3d out[3];
        ASSERT_EQ(kit->Evaluate(t, 2, i < 32, out), IW_SUCCESS);
        // Entry k holds the derivative of order k, and each is measured against its own size.
        for (int k = 0; k <= 2; ++k)
            ExpectKitPointNear(out[k], expected[k], 1e-12 * Size(expected[k]));
    }
    CvNlibStack ws;
    curve* copy = S_getcus(ws());
    ASSERT_EQ(U_curcop(kit->GetGwNurbPointer(), copy, ws()), NLIB_OK);
    curve* piece = S_getcus(ws());
    const double middle = 0.5 * (start + end);
    // The piece covers start to middle and keeps the parameters of the whole curve, so its far end
    // at middle must be the kit curve's point at middle.
    ASSERT_EQ(N_toocsg(copy, start, middle, piece, ws(), ws()), NLIB_OK);
    point p{};
    ASSERT_EQ(N_curevn(piece, middle, 1, &p), NLIB_OK);
    IwVector3d q;
    ASSERT_EQ(kit->EvaluatePoint(middle, q), IW_SUCCESS);
    ExpectKitPointNear(q, p, 1e-12 * Size(p));
}

} // namespace

TEST(KitNurbsForms, CurvesEvaluateAsNLibDoes) {
    // Declared before the kit objects, which are allocated with it, and so destroyed after them.
    IwContext context(1000, 200, 200, 200);
    CvNlibStack ws;
    // A circular arc: its single NURBS form.
    CvNlibCircle arc;
    ASSERT_EQ(arc.SetCircle(TiltedSystem(), 2.5, 0.5, 5.0), 1000);
    curve* single = nullptr;
    ASSERT_EQ(arc.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 0.001, single), 1000);
    ExpectKitCurveIsNLibs(context, single);
    // The kit curve made inside the helper is gone by now, so the arc gets another one over the
    // same record.
    std::unique_ptr<IwBSplineCurve, Deleter> kitArc(new (context) IwBSplineCurve(3, single));
    const CvCoordinateSystem system = TiltedSystem();
    // This check does not rest on NLib's evaluation: seen in the arc's own system, 17 points
    // spread over the interval must lie at radius 2.5 in the plane z = 0.
    for (int i = 0; i <= 16; ++i) {
        IwVector3d p;
        ASSERT_EQ(kitArc->EvaluatePoint(kitArc->GetNaturalInterval().Evaluate(i / 16.0), p),
                  IW_SUCCESS);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(system.GlobalToLocal(point{p.x, p.y, p.z}, x, y, z), 1000);
        EXPECT_NEAR(std::hypot(x, y), 2.5, 1e-9);
        EXPECT_NEAR(z, 0.0, 1e-9);
    }

    // A NURBS curve with a corner: the pieces of its split NURBS form.
    curve* kinked = S_getcus(ws());
    // Degree 2, highest point index 4 and highest knot index 7: five points and eight knots, as 4
    // + 2 + 1 = 7 requires.
    ASSERT_EQ(U_curchk(kinked, 2, 4, 7, "test", ws()), NLIB_OK);
    const hpoint corners[5] = {
        {0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {2, 1, 1, 1}, {2, 2, 0, 1}};
    // The inner knot 1 is double, as high as the degree, so the curve passes through the third
    // point (2, 0, 0) and may turn there: it arrives along x and leaves along (0, 1, 1).
    const double knots[8] = {0, 0, 0, 1, 1, 2, 2, 2};
    hpoint* points = nullptr;
    double* kv = nullptr;
    // Hands out the curve's own point and knot arrays, so the copies below fill the curve itself.
    // They must be done before the curve object is built on it.
    ASSERT_EQ(U_curbre(kinked, nullptr, &points, nullptr, nullptr, &kv), NLIB_OK);
    std::copy(corners, corners + 5, points);
    std::copy(knots, knots + 8, kv);
    const CvNlibCURVE general(kinked, ws());
    CvStdVector<curve*> pieces;
    ASSERT_EQ(general.MakeNurbs(ws(), CvNlibCurveNurbsExactSplit, 0.001, pieces), 1000);
    // One piece for each side of the corner: parameters 0 to 1 and 1 to 2.
    ASSERT_EQ(pieces.size(), 2u);
    for (curve* piece : pieces)
        ExpectKitCurveIsNLibs(context, piece);
}

TEST(KitNurbsForms, CylinderEvaluatesAsNLibDoesAtItsRadius) {
    IwContext context(1000, 200, 200, 200);
    CvNlibStack ws;
    CvNlibCylinder cylinder;
    const CvCoordinateSystem system = TiltedSystem();
    ASSERT_EQ(cylinder.SetCylinder(system, 2.5, 4, 1), 1000);
    surface* record = nullptr;
    ASSERT_EQ(cylinder.MakeNurbs(ws(), 0.001, record), 1000);
    std::unique_ptr<IwBSplineSurface, Deleter> kit(new (context) IwBSplineSurface(record));
    ASSERT_TRUE(kit);
    EXPECT_TRUE(kit->PassesValidityCheck(1));
    const IwExtent2d domain = kit->GetNaturalUVDomain();
    // The surface goes all the way round the axis, so its two ends in u meet.
    EXPECT_EQ(kit->IsClosed(domain, IW_SP_U, nullptr), 1);
    point cells[2][2];
    // N_surder writes through an array of row pointers, so the rows are laid over one small block.
    point* rows[2] = {cells[0], cells[1]};
    for (int i = 0; i <= 12; ++i) {
        for (int j = 0; j <= 6; ++j) {
            const IwVector2d uv = domain.Evaluate(i / 12.0, j / 6.0);
            // Each direction switches its side argument at its own last sample, i = 12 and j = 6,
            // and the kit call below switches with it.
            ASSERT_EQ(N_surder(record, uv.x, uv.y, i < 12 ? 1 : 2, j < 6 ? 1 : 2, 0, 1, 1, rows),
                      NLIB_OK);
            IwVector3d out[4];
            ASSERT_EQ(kit->Evaluate(uv, 1, 1, i < 12, j < 6, 0, out), IW_SUCCESS);
            // The kit's four results are flat, with the second index running fastest: out[1] is
            // compared with cells[0][1] and out[2] with cells[1][0].
            for (int k = 0; k < 4; ++k)
                ExpectKitPointNear(out[k], cells[k / 2][k % 2], 1e-12 * Size(cells[k / 2][k % 2]));
            double x = 0, y = 0, z = 0;
            ASSERT_EQ(system.GlobalToLocal(point{out[0].x, out[0].y, out[0].z}, x, y, z), 1000);
            // Only the distance from the axis is fixed on a cylinder; z runs along it and is left
            // unchecked.
            EXPECT_NEAR(std::hypot(x, y), 2.5, 1e-9);
        }
    }
    // The record the kit gives back is one NLib copies and evaluates alike.
    surface* copy = S_getsus(ws());
    ASSERT_EQ(U_surcop(kit->GetGwNurbPointer(), copy, ws()), NLIB_OK);
    // These fractions fall between the samples of the grid above: 0.3 of 12 steps and 0.6 of 6
    // steps are both 3.6.
    const IwVector2d uv = domain.Evaluate(0.3, 0.6);
    point p{};
    ASSERT_EQ(N_surevn(copy, uv.x, uv.y, 1, 1, &p), NLIB_OK);
    IwVector3d q;
    ASSERT_EQ(kit->EvaluatePoint(uv, q), IW_SUCCESS);
    ExpectKitPointNear(q, p, 1e-12 * Size(p));
}
