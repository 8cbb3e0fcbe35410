#include "bspline_test.h"
#include "kit_test.h"

#include "IwBSplineCurve.h"
#include "IwSphere.h"

#include <cmath>
#include <cstring>
#include <vector>

// A drop asked again with the same surface, curve, interval and tolerance is recalled rather
// than searched again; these check that a recalled drop is the drop itself and that a changed
// curve or an armed failure is never answered from memory.

namespace {

// The kit fixture counts allocations through a gate, which keeps drops from being recalled;
// these tests lift it.
class SurfaceDropRecallTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        m_gate = nmtlib::SetAllocationGate(nullptr);
    }
    void TearDown() override {
        nmtlib::SetAllocationGate(m_gate);
        KitTest::TearDown();
    }

private:
    nmtlib::AllocationGate m_gate = nullptr;
};

// The canonical data of the pieces of one drop, every number in order, and its distance.
struct Image {
    long status = IW_SUCCESS;
    std::vector<double> numbers;
    double distance = -1.0;

    bool operator==(const Image& other) const {
        return status == other.status && distance == other.distance &&
               numbers.size() == other.numbers.size() &&
               std::memcmp(numbers.data(), other.numbers.data(), numbers.size() * sizeof(double)) ==
                   0;
    }
};

Image Drop(const IwContext& context, const IwSurface& surface, const IwCurve& curve) {
    Image image;
    IwTA<IwBSplineCurve*> pieces;
    image.status = surface.DropCurve(context, surface.GetNaturalUVDomain(), curve,
                                     curve.GetNaturalInterval(), 1e-6, image.distance, pieces);
    for (unsigned long i = 0; i < pieces.GetSize(); ++i) {
        unsigned dim = 0;
        unsigned long degree = 0;
        IwTA<IwVector3d> points;
        IwTA<double> knots;
        IwTA<unsigned long> multiplicities;
        EXPECT_EQ(pieces[i]->GetCanonical(dim, degree, points, knots, multiplicities, nullptr),
                  IW_SUCCESS);
        image.numbers.push_back(double(degree));
        for (unsigned long k = 0; k < points.GetSize(); ++k)
            image.numbers.insert(image.numbers.end(), {points[k].x, points[k].y});
        for (unsigned long k = 0; k < knots.GetSize(); ++k)
            image.numbers.insert(image.numbers.end(), {knots[k], double(multiplicities[k])});
        delete pieces[i];
    }
    return image;
}

// A cubic that winds over the sphere of radius 2 round its +Z pole, off the surface by up to a
// few hundredths (so that every point is searched for), scaled outwards by lift.
std::vector<IwVector3d> Winding(double lift) {
    std::vector<IwVector3d> points;
    for (int i = 0; i < 9; ++i) {
        const double turn = 0.6 * i;
        const double polar = 0.5 + 0.05 * i;
        const double radius = 2.0 * (1.0 + 0.01 * std::sin(3.0 * turn)) * lift;
        points.emplace_back(radius * std::sin(polar) * std::cos(turn),
                            radius * std::sin(polar) * std::sin(turn), radius * std::cos(polar));
    }
    return points;
}

TEST_F(SurfaceDropRecallTest, RepeatedDropIsTheSameAndAChangedCurveDropsAfresh) {
    const IwSphere sphere(IwAxis2Placement(), 2.0);
    bsplinetest::CurvePtr curve = bsplinetest::ClampedUniform(m_context, 3, 3, Winding(1.0));
    ASSERT_TRUE(curve);
    const Image first = Drop(m_context, sphere, *curve);
    ASSERT_EQ(first.status, IW_SUCCESS);
    ASSERT_FALSE(first.numbers.empty());
    EXPECT_EQ(Drop(m_context, sphere, *curve), first);

    // The same curve object, moved: its drop is its own, the one a new curve there gets.
    bsplinetest::CurvePtr moved = bsplinetest::ClampedUniform(m_context, 3, 3, Winding(1.01));
    ASSERT_TRUE(moved);
    unsigned dim = 0;
    unsigned long degree = 0;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    ASSERT_EQ(moved->GetCanonical(dim, degree, points, knots, multiplicities, nullptr), IW_SUCCESS);
    ASSERT_EQ(curve->SetCanonical(dim, degree, points, knots, multiplicities, nullptr), IW_SUCCESS);
    const Image again = Drop(m_context, sphere, *curve);
    EXPECT_FALSE(again == first);
    EXPECT_EQ(again, Drop(m_context, sphere, *moved));
}

TEST_F(SurfaceDropRecallTest, ArmedFailuresReachTheDropsTheyAreArmedFor) {
    const IwSphere sphere(IwAxis2Placement(), 2.0);
    // A curve of its own: dropped here first, it is searched for, not recalled.
    bsplinetest::CurvePtr curve = bsplinetest::ClampedUniform(m_context, 3, 3, Winding(1.02));
    ASSERT_TRUE(curve);
    ASSERT_EQ(Drop(m_context, sphere, *curve).status, IW_SUCCESS);
    // A failure armed on an evaluation of the curve ends the drop, asked before or not.
    nmtlib::FailCall("IwCurve::Evaluate", 2, IW_ERR_GENERAL);
    EXPECT_EQ(Drop(m_context, sphere, *curve).status, IW_ERR_GENERAL);
    nmtlib::ClearFailures();
    EXPECT_EQ(Drop(m_context, sphere, *curve).status, IW_SUCCESS);
}

} // namespace
