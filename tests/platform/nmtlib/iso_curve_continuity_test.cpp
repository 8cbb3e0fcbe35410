// Continuity of the iso-lines of B-spline surfaces: knots of low multiplicity keep a line C2
// (answered from the knots); higher ones are measured and give what the geometry has.

#include "../nlib/nurbs_builders.h"
#include "bspline_test.h"
#include "kit_test.h"

#include "IwIsoCurve.h"

#include <cmath>
#include <vector>

namespace {

using bsplinetest::SurfacePtr;

class IsoCurveContinuityTest : public KitTest {
protected:
    // A bicubic with the given knots along u (clamped, over [0, 1]) and none inside along v; its
    // control points bend every way, so that a knot of multiplicity m leaves exactly 3 - m
    // continuous derivatives; unless flat, where they lie evenly spaced in the plane z = 0.
    SurfacePtr Bicubic(const std::vector<double>& knotsU, bool flat = false) {
        const int points = static_cast<int>(knotsU.size()) - 4;
        std::vector<std::vector<hpoint>> net;
        for (int i = 0; i < points; ++i) {
            std::vector<hpoint> row;
            for (int j = 0; j < 4; ++j)
                row.push_back(
                    nlib_test::weighted(i / (points - 1.0), j / 3.0,
                                        flat ? 0.0 : std::sin(1.7 * i + 0.4 * j) + 0.3 * i * i, 1));
            net.push_back(row);
        }
        return SurfacePtr(new (m_context) IwBSplineSurface(
            nlib_test::makeSurface(m_ws(), 3, 3, net, knotsU, {0, 0, 0, 0, 1, 1, 1, 1})));
    }

    nlib_test::Workspace m_ws;
};

TEST_F(IsoCurveContinuityTest, LinesAcrossKnotsOfEachMultiplicity) {
    struct Case {
        const char* name;
        std::vector<double> knotsU;
        IwContinuityType expected;
    };
    const Case cases[] = {
        {"simple knots", {0, 0, 0, 0, 0.3, 0.6, 1, 1, 1, 1}, IW_CONT_C2},
        {"a double knot", {0, 0, 0, 0, 0.3, 0.6, 0.6, 1, 1, 1, 1}, IW_CONT_C1},
        {"a triple knot", {0, 0, 0, 0, 0.3, 0.6, 0.6, 0.6, 1, 1, 1, 1}, IW_CONT_C0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SurfacePtr surface = Bicubic(c.knotsU);
        const IwIsoCurve line(*surface, IW_SP_V, 0.4);
        IwContinuityType continuity = IW_CONT_BROKEN;
        ASSERT_EQ(line.CalculateContinuities(continuity), IW_SUCCESS);
        EXPECT_EQ(continuity, c.expected);
        ASSERT_EQ(surface->CalculateContinuities(IW_SP_U, continuity), IW_SUCCESS);
        EXPECT_EQ(continuity, c.expected);
    }
    // The answer from the knots still passes an injected failure on.
    const SurfacePtr smooth = Bicubic({0, 0, 0, 0, 0.5, 1, 1, 1, 1});
    const IwIsoCurve line(*smooth, IW_SP_V, 0.4);
    nmtlib::FailCall("IwCurve::CalculateContinuities", 1, 1007);
    IwContinuityType continuity = IW_CONT_BROKEN;
    EXPECT_EQ(line.CalculateContinuities(continuity), 1007);
}

// A surface made anew from the same data answers as the first did, and one of the same knots
// whose points differ is measured for itself: the answers kept for surfaces made again are
// found by all the numbers of their data.
TEST_F(IsoCurveContinuityTest, SurfacesMadeAgainAnswerForTheirOwnData) {
    const std::vector<double> knots = {0, 0, 0, 0, 0.3, 0.6, 0.6, 0.6, 1, 1, 1, 1};
    const auto across = [](const IwSurface& surface) {
        IwContinuityType continuity = IW_CONT_BROKEN;
        EXPECT_EQ(surface.CalculateContinuities(IW_SP_U, continuity), IW_SUCCESS);
        return continuity;
    };
    EXPECT_EQ(across(*Bicubic(knots)), IW_CONT_C0);
    EXPECT_EQ(across(*Bicubic(knots)), IW_CONT_C0);
    // Evenly spaced points in a plane turn nowhere at the knot: only its spans' lengths differ.
    EXPECT_EQ(across(*Bicubic(knots, true)), IW_CONT_G1);
    EXPECT_EQ(across(*Bicubic(knots)), IW_CONT_C0);
}

} // namespace
