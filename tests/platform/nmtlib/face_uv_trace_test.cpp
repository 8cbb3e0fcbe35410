// Which parameter points a face's traced boundary holds: a loop that passes a pole and runs along
// a seam given at the far bound, one whose pieces end a hair apart, and loops that run round the
// seam of a cylinder.
#include "face_fixture.h"

#include "IwEdgeuse.h"
#include "IwEllipse.h"
#include "IwLoopuse.h"
#include "IwRegion.h"
#include "src/face_uv_trace.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The cap (sin u cos v, sin u sin v, cos u), u in [0, pi / 2] from the pole, v in [0, 2 pi]
// round it: closed in v, its side u = 0 collapsed to the pole.
kittest::FunctionSurface Cap() {
    return kittest::FunctionSurface(IwExtent2d(IwVector2d(0, 0), IwVector2d(kPi / 2, 2 * kPi)),
                                    [](double u, double v, unsigned long i, unsigned long j, bool) {
                                        const IwVector3d polar = kittest::TurnedCosSin(u, i);
                                        return kittest::TurnedCosSin(v, j) * polar.y +
                                               IwVector3d(0, 0, j == 0 ? polar.x : 0.0);
                                    });
}

class FaceUVTraceTest : public FaceOnSurfaceTest {
protected:
    // Gives the loop's edge uses, in turn, trim curves through the given corners as the loop
    // runs; the pole's vertex use holds none.
    void SetLoop(IwFace& face, const std::vector<std::vector<IwVector2d>>& corners) {
        IwTA<IwLoopuse*> loopuses;
        ASSERT_EQ(face.GetUpwardLoopuses(loopuses), IW_SUCCESS);
        ASSERT_EQ(loopuses.GetSize(), 1u);
        IwTA<IwEdgeuse*> uses;
        ASSERT_EQ(loopuses[0]->GetEdgeuses(uses), IW_SUCCESS);
        std::size_t next = 0;
        for (unsigned long u = 0; u < uses.GetSize(); ++u) {
            if (uses[u]->GetEdge() == nullptr)
                continue;
            ASSERT_LT(next, corners.size());
            std::vector<IwVector2d> points = corners[next++];
            // A trim curve runs as its edge does.
            if (uses[u]->GetOrientation() == IW_OT_OPPOSITE)
                std::reverse(points.begin(), points.end());
            std::vector<std::pair<IwVector3d, IwVector3d>> pieces;
            for (std::size_t p = 0; p + 1 < points.size(); ++p)
                pieces.emplace_back(IwVector3d(points[p].x, points[p].y, 0),
                                    IwVector3d(points[p + 1].x, points[p + 1].y, 0));
            ASSERT_EQ(uses[u]->SetUVTrimCurve(new (m_context) kittest::PiecewiseLinear(pieces)),
                      IW_SUCCESS);
        }
        ASSERT_EQ(next, corners.size());
    }
};

TEST_F(FaceUVTraceTest, ClockwiseWedgeThroughThePoleWithItsSeamAtTheNearBoundHoldsItsInside) {
    IwFace* face = FaceOver(Cap());
    // The wedge v in [3 pi / 2, 2 pi] down to u = 1, written clockwise in the plane: along the
    // parallel, up the meridian to the pole, across the pole without a use, and down the seam,
    // which is given at v = 0 while its neighbours meet it at v = 2 pi.
    SetLoop(*face,
            {{{1, 2 * kPi}, {1, 1.5 * kPi}}, {{1, 1.5 * kPi}, {0, 1.5 * kPi}}, {{0, 0}, {1, 0}}});
    nmtlib::FaceUVTrace trace;
    ASSERT_EQ(trace.Trace(*face, 1e-6), IW_SUCCESS);

    const struct {
        IwVector2d uv;
        bool inside;
    } cases[] = {
        {{0.5, 1.75 * kPi}, true},  {{0.1, 1.6 * kPi}, true},  {{0.9, 1.95 * kPi}, true},
        {{0.5, 0.5 * kPi}, false},  {{0.5, 0.1 * kPi}, false}, {{0.5, 1.4 * kPi}, false},
        {{1.3, 1.75 * kPi}, false}, {{1.3, 0.5 * kPi}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trace.Contains(c.uv), c.inside) << c.uv.x << ", " << c.uv.y;
}

// The wedge above, its meridian starting a hair from the parallel's end, short of it or past it,
// as two edges' curves end within the tolerance of their vertex; points level with that joint.
// Through the gap a ray from them along v once passed between the two ends, met the seam beyond
// and read the points below the wedge as inside it; across the overlap it must not meet a step
// back between the two ends first.
TEST_F(FaceUVTraceTest, PiecesEndingAHairApartBoundTheFaceAtTheirJoint) {
    constexpr double kHair = 1e-7;
    const struct {
        const char* name;
        double start;
        std::vector<std::pair<double, bool>> points;
    } cases[] = {
        {"gap", 1 - kHair, {{1.75 * kPi, true}, {1.4 * kPi, false}, {0.5 * kPi, false}}},
        {"overlap", 1 + kHair, {{1.4 * kPi, false}, {0.5 * kPi, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IwFace* face = FaceOver(Cap());
        SetLoop(*face, {{{1, 2 * kPi}, {1, 1.5 * kPi}},
                        {{c.start, 1.5 * kPi}, {0, 1.5 * kPi}},
                        {{0, 0}, {1, 0}}});
        nmtlib::FaceUVTrace trace;
        ASSERT_EQ(trace.Trace(*face, 1e-6), IW_SUCCESS);
        const double level = (1 + c.start) / 2;
        for (const auto& [v, inside] : c.points)
            EXPECT_EQ(trace.Contains(IwVector2d(level, v)), inside) << v;
        EXPECT_FALSE(trace.Contains(IwVector2d(0.5, 1.4 * kPi)));
    }
}

// Faces of the cylinder of radius 1 and height 2 (u round its axis, v up it) bounded by circles
// round it, each running round the seam once: at heights 0.5 and 1.5 both ways round, the face
// between them whichever side of their running direction it lies on; and a circle alone, which
// leaves the face on its left open to the surface's edge, however the area it sweeps reads.
TEST_F(FaceOnSurfaceTest, LoopsRunningRoundTheSeamOfACylinderBoundTheFaceBetweenThem) {
    struct Circle {
        double height;
        bool counterclockwise;
    };
    const struct {
        const char* name;
        std::vector<Circle> circles;
        std::vector<double> inside;
        std::vector<double> outside;
    } cases[] = {
        {"face on the left", {{0.5, true}, {1.5, false}}, {1.0}, {0.2, 1.8}},
        {"face on the right", {{0.5, false}, {1.5, true}}, {1.0}, {0.2, 1.8}},
        {"circle alone, face above", {{1.5, true}}, {1.8}, {0.2, 1.0}},
        {"circle alone, face below", {{0.5, false}}, {0.2}, {1.0, 1.8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IwTA<unsigned long> sizes;
        IwTA<IwCurve*> curves;
        IwTA<IwOrTy> orientations;
        for (const Circle& circle : c.circles) {
            curves.Add(new (m_context)
                           IwEllipse(IwVector3d(0, 0, circle.height), IwVector3d(1, 0, 0),
                                     IwVector3d(0, circle.counterclockwise ? 1 : -1, 0),
                                     IwExtent1d(0, 2 * kPi), 1, 1, 3));
            orientations.Add(IW_OT_SAME);
            sizes.Add(1);
        }
        IwSurface* surface = new (m_context) kittest::FunctionSurface(kittest::Cylinder(1, 2));
        IwFace* face = nullptr;
        ASSERT_EQ(m_brep->MakeFaceWithCurves(m_brep->GetInfiniteRegion(), sizes, &curves, nullptr,
                                             orientations, IwTA<IwVector3d>(), surface,
                                             surface->GetNaturalUVDomain(), IW_OT_SAME, face),
                  IW_SUCCESS);
        nmtlib::FaceUVTrace trace;
        ASSERT_EQ(trace.Trace(*face, 1e-6), IW_SUCCESS);
        for (const double u : {0.0, 1.0, kPi, 2 * kPi}) {
            for (const double v : c.inside)
                EXPECT_TRUE(trace.Contains(IwVector2d(u, v))) << u << ", " << v;
            for (const double v : c.outside)
                EXPECT_FALSE(trace.Contains(IwVector2d(u, v))) << u << ", " << v;
        }
    }
}

} // namespace
