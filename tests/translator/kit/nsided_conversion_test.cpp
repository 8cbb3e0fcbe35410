// N-sided surfaces as sewn corner blends: three sides give three faces sewn into one sheet whose
// boundary runs on the side curves, an inversion the same faces with u and v exchanged, the
// boundary test's answers, and failures at every step that leave nothing behind.
#include "curve_samples.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvNlibObjectToTSLib.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceWrappers.h"

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwShell.h"
#include "IwSurface.h"

#include <cmath>
#include <memory>

namespace {

using sx::test::P;

constexpr double kNsided3dTolerance = 1e-4;
constexpr double kRadius = 2;

// The quarter circle of kRadius about the origin from kRadius along x to kRadius along y.
std::unique_ptr<CvNlibCircle> QuarterCircle(const point& x, const point& y) {
    auto arc = std::make_unique<CvNlibCircle>();
    EXPECT_EQ(arc->SetCircle(P(0), x, y, kRadius, 0, M_PI / 2), 1000);
    return arc;
}

// The distance of p from the octant's boundary: the three quarter circles in the coordinate
// planes.
double DistanceToOctantBoundary(const IwVector3d& p) {
    double nearest = 1e300;
    for (const double onPlane : {p.x, p.y, p.z}) {
        const double inPlane = std::sqrt(p.Dot(p) - onPlane * onPlane);
        nearest = std::min(nearest, std::hypot(std::abs(onPlane), inPlane - kRadius));
    }
    return nearest;
}

class NSidedConversionTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        toKit.Set3DTolerance(kNsided3dTolerance);
        toKit.SetUVTolerance(1e-6);
        // The boundary of the sphere's octant, x y z > 0, running x to y to z. The first side
        // lies on the floor z = 0, which it names with a parameter-space curve.
        ASSERT_EQ(floor.SetPlane(P(0), P(1, 0, 0), P(0, 1, 0), 0, 3, 0, 3), 1000);
        const CvNlibStraight uvSide(P(2, 0), P(0, 2));
        ASSERT_EQ(nsided.AddSide(QuarterCircle(P(1, 0, 0), P(0, 1, 0)).get(), &uvSide, &floor),
                  1000);
        ASSERT_EQ(nsided.AddSide(QuarterCircle(P(0, 1, 0), P(0, 0, 1)).get(), nullptr, nullptr),
                  1000);
        ASSERT_EQ(nsided.AddSide(QuarterCircle(P(0, 0, 1), P(1, 0, 0)).get(), nullptr, nullptr),
                  1000);
        ASSERT_EQ(CvNlibInvertedSurface::MakeInvertedSurface(&nsided, inverted), 1000);
    }

    static IwTA<IwFace*> Faces(const IwBrep& brep) {
        IwTA<IwFace*> faces;
        EXPECT_EQ(brep.GetFaces(faces), IW_SUCCESS);
        return faces;
    }

    CvNlibPlane floor;
    CvNlibNSidedSurface nsided;
    CvStdAutoPtr<CvNlibSurface> inverted;
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
};

TEST_F(NSidedConversionTest, ThreeSidesGiveThreeFacesSewnOnTheSideCurves) {
    IwBrep* made = nullptr;
    ASSERT_EQ(toKit.ConvertSurface(static_cast<const CvNlibSurface*>(&nsided), made), 1000);
    std::unique_ptr<IwBrep> brep(made);
    EXPECT_EQ(brep->GetTolerance(), kNsided3dTolerance);
    EXPECT_EQ(brep->ValidatePointers(), IW_SUCCESS);
    const IwTA<IwFace*> faces = Faces(*brep);
    ASSERT_EQ(faces.GetSize(), 3u);
    // Sewn into one sheet: one shell, the three corners and the middle as vertices, and an edge
    // between each two patches besides the three along the sides.
    for (unsigned long i = 1; i < faces.GetSize(); ++i)
        EXPECT_EQ(faces[i]->GetUpwardFaceuse()->GetShell(),
                  faces[0]->GetUpwardFaceuse()->GetShell());
    IwTA<IwVertex*> vertices;
    ASSERT_EQ(brep->GetVertices(vertices), IW_SUCCESS);
    EXPECT_EQ(vertices.GetSize(), 4u);
    IwTA<IwEdge*> edges;
    ASSERT_EQ(brep->GetEdges(edges), IW_SUCCESS);
    ASSERT_EQ(edges.GetSize(), 6u);
    unsigned long boundaryEdges = 0;
    for (unsigned long e = 0; e < edges.GetSize(); ++e) {
        IwTA<IwEdgeuse*> uses;
        ASSERT_EQ(edges[e]->GetEdgeuses(uses), IW_SUCCESS);
        if (uses.GetSize() != 2)
            continue;
        ++boundaryEdges;
        const IwExtent1d interval = edges[e]->GetInterval();
        for (int i = 0; i <= 16; ++i) {
            IwVector3d p;
            ASSERT_EQ(edges[e]->GetCurve()->EvaluatePoint(interval.Evaluate(i / 16.0), p),
                      IW_SUCCESS);
            EXPECT_LE(DistanceToOctantBoundary(p), kNsided3dTolerance)
                << "edge " << e << " at " << i;
        }
    }
    EXPECT_EQ(boundaryEdges, 3u);

    // As one kit surface an N-sided surface has no form.
    IwSurface* single = nullptr;
    EXPECT_EQ(toKit.ConvertSurface(static_cast<const CvNlibSurface*>(&nsided), single), 1001);
    EXPECT_EQ(toKit.ConvertSurface(inverted.get(), single), 1001);
    EXPECT_EQ(single, nullptr);
}

TEST_F(NSidedConversionTest, InversionGivesTheSameFacesWithUAndVExchanged) {
    IwBrep* plainMade = nullptr;
    IwBrep* invertedMade = nullptr;
    ASSERT_EQ(toKit.ConvertSurface(static_cast<const CvNlibSurface*>(&nsided), plainMade), 1000);
    ASSERT_EQ(toKit.ConvertSurface(inverted.get(), invertedMade), 1000);
    std::unique_ptr<IwBrep> plain(plainMade);
    std::unique_ptr<IwBrep> swapped(invertedMade);
    EXPECT_EQ(swapped->ValidatePointers(), IW_SUCCESS);
    const IwTA<IwFace*> plainFaces = Faces(*plain);
    const IwTA<IwFace*> swappedFaces = Faces(*swapped);
    ASSERT_EQ(swappedFaces.GetSize(), plainFaces.GetSize());
    for (unsigned long f = 0; f < plainFaces.GetSize(); ++f) {
        const IwExtent2d domain = plainFaces[f]->GetUVDomain();
        const IwExtent2d exchanged = swappedFaces[f]->GetUVDomain();
        EXPECT_EQ(exchanged.GetUInterval().GetMin(), domain.GetVInterval().GetMin());
        EXPECT_EQ(exchanged.GetVInterval().GetMax(), domain.GetUInterval().GetMax());
        for (const double a : {0.0, 0.35, 1.0})
            for (const double b : {0.0, 0.6, 1.0}) {
                const IwVector2d uv = domain.Evaluate(a, b);
                IwVector3d before;
                IwVector3d after;
                ASSERT_EQ(plainFaces[f]->GetSurface()->EvaluatePoint(uv, before), IW_SUCCESS);
                ASSERT_EQ(
                    swappedFaces[f]->GetSurface()->EvaluatePoint(IwVector2d(uv.y, uv.x), after),
                    IW_SUCCESS);
                EXPECT_LE(before.DistanceBetween(after), 1e-12) << "face " << f;
            }
    }
}

TEST_F(NSidedConversionTest, BoundaryTestAnswers) {
    const double tol = 1e-3;
    const double s = kRadius / std::sqrt(2.0);
    CvNlibPlane plane;
    ASSERT_EQ(plane.SetPlane(P(0), P(1, 0, 0), P(0, 1, 0), 0, 3, 0, 3), 1000);
    struct Case {
        const char* name;
        const CvNlibSurface* surface;
        std::vector<IwVector3d> points;
        bool onBoundary;
    };
    const Case cases[] = {
        {"no points", &nsided, {}, true},
        {"corners and middles of the sides",
         &nsided,
         {{kRadius, 0, 0}, {s, s, 0}, {0, s, s}, {s, 0, s}, {0, 0, kRadius}},
         true},
        {"within the tolerance of a side", &nsided, {{s, s, 0.5 * tol}}, true},
        {"one point off every side", &nsided, {{s, s, 0}, {s, s, 2 * tol}}, false},
        {"inside the patch", &nsided, {{1, 1, 1}}, false},
        {"behind an inversion", inverted.get(), {{0, s, s}}, true},
        {"behind an inversion, off the sides", inverted.get(), {{0, 1, 1}}, false},
        {"not N-sided", &plane, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvStdVector<IwVector3d> points;
        for (const IwVector3d& p : c.points)
            points.push_back(p);
        ASSERT_EQ(points.IsOkay(), 1000);
        bool onBoundary = !c.onBoundary;
        EXPECT_EQ(
            CvNlibObjectToTSLib::ArePointsOnNSidedBoundary(c.surface, points, tol, onBoundary),
            1000);
        EXPECT_EQ(onBoundary, c.onBoundary);
    }
    bool onBoundary = true;
    EXPECT_EQ(CvNlibObjectToTSLib::ArePointsOnNSidedBoundary(nullptr, {}, tol, onBoundary), 1001);
    EXPECT_FALSE(onBoundary);
    // The test's own converter logs nothing through the caller's.
    EXPECT_EQ(logger.calls.size(), 2u) << "the converter's own two tolerance messages";
}

TEST_F(NSidedConversionTest, FailuresLeaveNothingBehind) {
    for (const char* operation : {"IwSurface::SwapUV", "IwFace::SwapUV", "IwSew::DoSewing",
                                  "IwBrep::CreateFaceFromSurface"}) {
        SCOPED_TRACE(operation);
        nmtlib::FailCall(operation, 1, 1234);
        IwBrep* brep = nullptr;
        EXPECT_EQ(toKit.ConvertSurface(inverted.get(), brep), 1234);
        EXPECT_EQ(brep, nullptr);
        EXPECT_EQ(context.GetObjectCount(), 0u);
        nmtlib::ClearFailures();
    }
    // The kit refusing a patch as a face is reported as such.
    nmtlib::FailCall("IwBrep::CreateFaceFromSurface", 2, IW_ERR_GENERAL);
    IwBrep* refused = nullptr;
    EXPECT_EQ(toKit.ConvertSurface(&nsided, refused), 2202);
    EXPECT_TRUE(Reported(2202));
    EXPECT_EQ(context.GetObjectCount(), 0u);
    nmtlib::ClearFailures();

    // Some allocations are ones the kit (a B-rep's first region) or the discarding logger of the
    // boundary test do without, so a run may still succeed.
    for (unsigned n = 1;; ++n) {
        SCOPED_TRACE(n);
        IwBrep* brep = nullptr;
        CvStdVector<IwVector3d> points;
        points.push_back(IwVector3d(kRadius, 0, 0));
        ASSERT_EQ(points.IsOkay(), 1000);
        bool onBoundary = false;
        sx::test::AllocationFailure::FailNth(n);
        const long converted = toKit.ConvertSurface(inverted.get(), brep);
        const bool convertedFired = sx::test::AllocationFailure::Fired();
        sx::test::AllocationFailure::FailNth(n);
        const long tested =
            CvNlibObjectToTSLib::ArePointsOnNSidedBoundary(&nsided, points, 1e-3, onBoundary);
        const bool testedFired = sx::test::AllocationFailure::Fired();
        sx::test::AllocationFailure::Disarm();
        EXPECT_TRUE(converted == 1000 || converted == 1002) << converted;
        EXPECT_EQ(converted == 1000, brep != nullptr);
        delete brep;
        EXPECT_EQ(context.GetObjectCount(), 0u);
        EXPECT_TRUE(tested == 1000 || tested == 1002) << tested;
        EXPECT_EQ(onBoundary, tested == 1000);
        if (!convertedFired && !testedFired)
            break;
    }
}

} // namespace
