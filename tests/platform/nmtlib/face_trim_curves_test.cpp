// Trim curves of faces on closed surfaces and surfaces with poles, dropped from their edges.
#include "face_fixture.h"

#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFaceuse.h"
#include "IwLoopuse.h"

#include <numbers>
#include <vector>

namespace {

// Strips the trim curves from faces on a cylinder and a cone, has them made again, and checks the
// new curves against the edges. BareFace builds and strips a face, Create calls CreateTrimCurves
// and collects its results in an Outputs, and ExpectCurvesFollowEdges maps each trim curve through
// the surface and measures its distance from the edge. The tests pick edge uses by their place in
// the loop, so they depend on the order in which Uses returns them. Refusals are tested on single
// edge uses through CreateUVTrimCurve.
IwVector3d At(const IwCurve& curve, double t) {
    IwVector3d point;
    EXPECT_EQ(curve.EvaluatePoint(t, point), IW_SUCCESS);
    return point;
}

// Receives what CreateTrimCurves reports. The measures start at -1, which no distance can be, so
// an unwritten one is recognizable in a debugger or message.
struct Outputs {
    unsigned long made = 0;
    unsigned long kept = 0;
    unsigned long vertexUses = 0;
    double deviation = -1.0;
    double gap = -1.0;
    double vertexDistance = -1.0;
};

class FaceTrimCurvesTest : public FaceOnSurfaceTest {
protected:
    // A face over the whole of surface, its trim curves taken away.
    IwFace* BareFace(const kittest::FunctionSurface& surface) {
        IwFace* face = FaceOver(surface);
        for (IwEdgeuse* use : Uses(*face))
            use->SetUVTrimCurve(nullptr);
        return face;
    }

    // Returns the edge uses of the first upward loop only, in loop order. On the cylinder, index 0
    // is the bottom circle and indices 1 and 3 are the two uses of the seam.
    static std::vector<IwEdgeuse*> Uses(const IwFace& face) {
        IwTA<IwLoopuse*> loopuses;
        EXPECT_EQ(face.GetUpwardLoopuses(loopuses), IW_SUCCESS);
        IwTA<IwEdgeuse*> uses;
        EXPECT_EQ(loopuses[0]->GetEdgeuses(uses), IW_SUCCESS);
        std::vector<IwEdgeuse*> all;
        for (unsigned long i = 0; i < uses.GetSize(); ++i)
            all.push_back(uses[i]);
        return all;
    }

    // With keepExisting 1, uses that hold a curve keep it; with 0 they get new ones. The curves
    // array is optional and receives one entry per use.
    static long Create(IwFace& face, int keepExisting, Outputs& out,
                       IwTA<IwCurve*>* curves = nullptr) {
        return face.CreateTrimCurves(keepExisting, curves, nullptr, out.made, out.kept,
                                     out.vertexUses, out.deviation, out.gap, out.vertexDistance);
    }

    // Every edge use's curve follows its edge within tolerance.
    static void ExpectCurvesFollowEdges(const IwFace& face, double tolerance) {
        for (const IwEdgeuse* use : Uses(face)) {
            if (use->GetEdge() == nullptr)
                continue;
            const IwEdge& edge = *use->GetEdge();
            const IwCurve& trim = *use->GetUVTrimCurvePointer();
            // Nine evenly spaced samples, ends included, catch a curve that meets its edge at the
            // vertices but strays or runs at another speed between them.
            for (int k = 0; k <= 8; ++k) {
                const double t = edge.GetInterval().Evaluate(k / 8.0);
                const IwVector3d uv = At(trim, t);
                IwVector3d image;
                ASSERT_EQ(face.GetSurface()->EvaluatePoint(IwVector2d(uv.x, uv.y), image),
                          IW_SUCCESS);
                EXPECT_LE(image.DistanceBetween(At(*edge.GetCurve(), t)), tolerance);
            }
        }
    }
};

TEST_F(FaceTrimCurvesTest, SeamUsesGetTheirImagesAtTheTwoBoundsAndTheLoopClosesInUV) {
    IwFace* face = BareFace(kittest::Cylinder(2, 3));
    Outputs out;
    IwTA<IwCurve*> curves;
    ASSERT_EQ(Create(*face, 1, out, &curves), IW_SUCCESS);
    // Four curves for three edges: the seam edge is used twice and needs a separate curve for each
    // bound.
    EXPECT_EQ(out.made, 4u);
    EXPECT_EQ(out.kept, 0u);
    EXPECT_EQ(out.vertexUses, 0u);
    EXPECT_LE(out.deviation, 1e-6);
    EXPECT_LE(out.gap, 1e-6);
    EXPECT_LE(out.vertexDistance, 1e-6);
    const std::vector<IwEdgeuse*> uses = Uses(*face);
    ASSERT_EQ(curves.GetSize(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(curves[i], uses[i]->GetUVTrimCurvePointer());
    // Up the seam at u = 2 pi, down it at u = 0.
    ASSERT_EQ(uses[1]->GetEdge(), uses[3]->GetEdge());
    const IwExtent1d seam = uses[1]->GetEdge()->GetInterval();
    for (const double t : {seam.GetMin(), seam.GetMax()}) {
        // Compared exactly: the image must lie on the bound itself, since a value a hair inside 2
        // pi would leave the loop open at the corner.
        EXPECT_EQ(At(*uses[1]->GetUVTrimCurvePointer(), t).x, 2 * std::numbers::pi);
        EXPECT_EQ(At(*uses[3]->GetUVTrimCurvePointer(), t).x, 0.0);
    }
    ExpectCurvesFollowEdges(*face, 1e-6);

    // The other side's use of the same seam side lands at the same bound.
    double deviation = -1.0;
    IwCurve* mateCurve = nullptr;
    ASSERT_EQ(uses[1]->GetMate()->CreateUVTrimCurve(nullptr, deviation, mateCurve), IW_SUCCESS);
    EXPECT_EQ(At(*mateCurve, seam.GetMin()).x, 2 * std::numbers::pi);
    EXPECT_LE(deviation, 1e-6);
    // CreateUVTrimCurve hands the new curve to the caller and does not attach it to the use, so
    // the test must free it.
    delete mateCurve;
}

TEST_F(FaceTrimCurvesTest, CollapsedSideGetsItsPieceOfTheSingularLine) {
    IwFace* face = BareFace(kittest::Cone());
    Outputs out;
    ASSERT_EQ(Create(*face, 1, out), IW_SUCCESS);
    // The base circle and the two seam uses make three; the apex has no edge and is counted in
    // vertexUses instead.
    EXPECT_EQ(out.made, 3u);
    EXPECT_EQ(out.vertexUses, 1u);
    EXPECT_LE(out.gap, 1e-6);
    for (const IwEdgeuse* use : Uses(*face)) {
        ASSERT_NE(use->GetUVTrimCurvePointer(), nullptr);
        if (use->GetEdge() != nullptr)
            continue;
        // The apex side v = 0, from u = 0 to u = 2 pi.
        const IwCurve& apex = *use->GetUVTrimCurvePointer();
        // There is no edge to supply an interval here, so the curve's own one gives the ends.
        const IwExtent1d interval = apex.GetNaturalInterval();
        EXPECT_NEAR(At(apex, interval.GetMin()).y, 0.0, 1e-9);
        EXPECT_NEAR(At(apex, interval.GetMin()).x, 0.0, 1e-9);
        EXPECT_NEAR(At(apex, interval.GetMax()).x, 2 * std::numbers::pi, 1e-9);
    }
    ExpectCurvesFollowEdges(*face, 1e-6);
}

TEST_F(FaceTrimCurvesTest, ExistingCurvesAreKeptOrReplacedAndFailuresChangeNothing) {
    IwFace* face = BareFace(kittest::Cylinder(2, 3));
    Outputs out;
    ASSERT_EQ(Create(*face, 1, out), IW_SUCCESS);
    std::vector<IwCurve*> before;
    for (const IwEdgeuse* use : Uses(*face))
        before.push_back(use->GetUVTrimCurvePointer());

    ASSERT_EQ(Create(*face, 1, out), IW_SUCCESS);
    EXPECT_EQ(out.made, 0u);
    EXPECT_EQ(out.kept, 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Uses(*face)[i]->GetUVTrimCurvePointer(), before[i]);

    // The third drop fails: the status, and every use keeps its curve.
    nmtlib::FailCall("IwSurface::DropCurve", 3, IW_ERR_GENERAL);
    // Two replacement curves already exist when the third drop fails, so none may be attached
    // until all have been made.
    EXPECT_EQ(Create(*face, 0, out), IW_ERR_GENERAL);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Uses(*face)[i]->GetUVTrimCurvePointer(), before[i]);

    ASSERT_EQ(Create(*face, 0, out), IW_SUCCESS);
    EXPECT_EQ(out.made, 4u);
    // Only addresses are compared; the replaced curve is not read through the old pointer.
    EXPECT_NE(Uses(*face)[0]->GetUVTrimCurvePointer(), before[0]);
    ExpectCurvesFollowEdges(*face, 1e-6);
}

TEST_F(FaceTrimCurvesTest, EdgesThatCannotBeDroppedAsOneCurveAreRefused) {
    IwFace* face = BareFace(kittest::Cylinder(2, 3));
    const std::vector<IwEdgeuse*> uses = Uses(*face);
    // Both outputs are shared by the refused calls below, and their starting values must survive
    // those calls.
    double deviation = -1.0;
    IwCurve* curve = nullptr;
    // Onto a patch the bottom circle never meets; across the seam of a cylinder turned by a
    // quarter; a vertex use.
    const kittest::FunctionSurface square = kittest::UnitSquare();
    // The circle has radius 2, while the farthest point of the unit square from the axis is (1,
    // 1), about 1.414 away, so no point of it can be dropped.
    EXPECT_EQ(uses[0]->CreateUVTrimCurve(&square, deviation, curve), IW_ERR_GENERAL);
    // The callback returns the derivative of order i in u and j in v. Its seam stands at (0, 2)
    // instead of (2, 0), so the bottom circle starts at u = 3 pi / 2, reaches 2 pi after a quarter
    // turn and would have to jump to 0, which one continuous curve cannot do.
    const kittest::FunctionSurface turned(
        IwExtent2d(IwVector2d(0, 0), IwVector2d(2 * std::numbers::pi, 3)),
        [](double u, double v, unsigned long i, unsigned long j, bool) {
            if (j == 0)
                return kittest::TurnedCosSin(u + std::numbers::pi / 2, i) * 2 +
                       IwVector3d(0, 0, i == 0 ? v : 0.0);
            return i == 0 && j == 1 ? IwVector3d(0, 0, 1) : IwVector3d();
        });
    EXPECT_EQ(uses[0]->CreateUVTrimCurve(&turned, deviation, curve), IW_ERR_GENERAL);
    EXPECT_EQ(curve, nullptr);
    EXPECT_EQ(deviation, -1.0);

    IwFace* cone = BareFace(kittest::Cone());
    for (const IwEdgeuse* use : Uses(*cone))
        if (use->GetEdge() == nullptr) {
            // A vertex use has no edge curve to drop; its piece of the singular line comes from
            // CreateTrimCurves, which works on the whole face.
            EXPECT_EQ(use->CreateUVTrimCurve(nullptr, deviation, curve), IW_ERR_GENERAL);
        }
}

} // namespace
