#include "alloc_failure.h"
#include "bspline_test.h"
#include "kit_test.h"

#include "IwBSplineCurve.h"
#include "IwSphere.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// The shortcuts a drop takes: a drop asked again is recalled rather than searched again, the box
// of a curve's control polygon rules out a pole the curve cannot pass, and a Newton trial reads
// the surface point before its derivatives. These check that a recalled drop is the drop itself,
// that a changed curve is never answered from memory, that the shortcuts are taken while a test
// counts the kit's calls and allocations as they are in use, and that a failure met inside one of
// them ends the drop with its status and leaves the caller's list as it was.

namespace {

using SurfaceDropShortcutTest = KitTest;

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

// Drops curve onto surface over their whole domains with the drops' tolerance, appending to
// pieces; the status.
long DropInto(const IwContext& context, const IwSurface& surface, const IwCurve& curve,
              double& distance, IwTA<IwBSplineCurve*>& pieces) {
    return surface.DropCurve(context, surface.GetNaturalUVDomain(), curve,
                             curve.GetNaturalInterval(), 1e-6, distance, pieces);
}

// The image of the pieces from first on, which are deleted.
Image ImageOf(long status, double distance, IwTA<IwBSplineCurve*>& pieces, unsigned long first) {
    Image image{status, {}, distance};
    for (unsigned long i = first; i < pieces.GetSize(); ++i) {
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

Image Drop(const IwContext& context, const IwSurface& surface, const IwCurve& curve) {
    IwTA<IwBSplineCurve*> pieces;
    double distance = -1.0;
    const long status = DropInto(context, surface, curve, distance, pieces);
    return ImageOf(status, distance, pieces, 0);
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

TEST_F(SurfaceDropShortcutTest, RepeatedDropIsTheSameAndAChangedCurveDropsAfresh) {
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

// A sphere of the kit that keeps the derivative order of each evaluation it is asked for, one
// at a time (the grids of points it evaluates at once are not kept), and answers 4242 to the
// evaluation numbered failAt (from 0) when set.
class RecordingSphere : public IwSphere {
public:
    RecordingSphere() : IwSphere(IwAxis2Placement(), 2.0) {}

    long Evaluate(const IwVector2d& uv, unsigned long uDerivatives, unsigned long vDerivatives,
                  int uFromBelow, int vFromBelow, int noMixed, IwVector3d* out) const override {
        if (Failing(std::max(uDerivatives, vDerivatives)))
            return 4242;
        return IwSphere::Evaluate(uv, uDerivatives, vDerivatives, uFromBelow, vFromBelow, noMixed,
                                  out);
    }
    long EvaluateToTotalOrder(const IwVector2d& uv, unsigned long order, int uFromBelow,
                              int vFromBelow, IwVector3d* out) const override {
        if (Failing(order))
            return 4242;
        return IwSphere::EvaluateToTotalOrder(uv, order, uFromBelow, vFromBelow, out);
    }

    // The index of the first Newton trial that read the point alone: an evaluation of the point
    // between two of the second order (a search's first steps read the first order only).
    std::size_t FirstPointFirstTrial() const {
        for (std::size_t i = 1; i + 1 < orders.size(); ++i)
            if (orders[i] == 0 && orders[i - 1] == 2 && orders[i + 1] == 2)
                return i;
        return orders.size();
    }

    mutable std::vector<unsigned long> orders;
    std::size_t failAt = static_cast<std::size_t>(-1);

private:
    bool Failing(unsigned long order) const {
        orders.push_back(order);
        return orders.size() - 1 == failAt;
    }
};

TEST_F(SurfaceDropShortcutTest, ArmedRunsTakeTheShortcutsOfUnarmedOnes) {
    // The fixture counts every kit allocation; here a failure is armed too, on a call the drop
    // never makes. The drop onto a sphere of its own (a surface keeps some answers about itself)
    // still reads the point first in its Newton trials, and asked again it is recalled without a
    // single evaluation.
    bsplinetest::CurvePtr curve = bsplinetest::ClampedUniform(m_context, 3, 3, Winding(1.0));
    ASSERT_TRUE(curve);
    RecordingSphere unarmedSphere;
    const Image unarmed = Drop(m_context, unarmedSphere, *curve);
    ASSERT_EQ(unarmed.status, IW_SUCCESS);
    EXPECT_LT(unarmedSphere.FirstPointFirstTrial(), unarmedSphere.orders.size());

    nmtlib::ForgetRememberedWork();
    nmtlib::FailCall("IwBrep::MergeCurvesOnSurface", 1, 4242);
    RecordingSphere armedSphere;
    EXPECT_EQ(Drop(m_context, armedSphere, *curve), unarmed);
    EXPECT_EQ(armedSphere.orders, unarmedSphere.orders);
    armedSphere.orders.clear();
    EXPECT_EQ(Drop(m_context, armedSphere, *curve), unarmed);
    EXPECT_TRUE(armedSphere.orders.empty());
}

// One drop with a failure armed just before it (by arm), into a list that holds a curve of the
// caller's first: its status, whether an armed allocation failed, and the image of its pieces.
struct ArmedDrop {
    long status;
    bool fired;
    Image image;
};

TEST_F(SurfaceDropShortcutTest, FailuresInsideTheShortcutsEndTheDropWithTheirStatus) {
    RecordingSphere sphere;
    bsplinetest::CurvePtr curve = bsplinetest::ClampedUniform(m_context, 3, 3, Winding(1.0));
    const bsplinetest::CurvePtr held =
        bsplinetest::ClampedUniform(m_context, 2, 1, {IwVector3d(0, 0, 0), IwVector3d(1, 1, 0)});
    ASSERT_TRUE(curve && held);
    const Image searched = Drop(m_context, sphere, *curve);
    ASSERT_EQ(searched.status, IW_SUCCESS);
    const auto dropArmed = [&](const auto& arm) {
        IwTA<IwBSplineCurve*> pieces;
        pieces.Add(held.get());
        double distance = -1.0;
        arm();
        const long status = DropInto(m_context, sphere, *curve, distance, pieces);
        const bool fired = sx::test::AllocationFailure::Fired();
        sx::test::AllocationFailure::Disarm();
        nmtlib::ClearFailures();
        EXPECT_EQ(pieces[0], held.get());
        EXPECT_TRUE(status == IW_SUCCESS || pieces.GetSize() == 1) << status;
        return ArmedDrop{status, fired, ImageOf(status, distance, pieces, 1)};
    };
    // The allocations of the drop failed one at a time, each from the memory left by prepare():
    // each failing one ends the drop with 1002, except where the drop is only being kept for
    // later, which leaves it whole and not kept. The number of failing runs.
    const auto eachAllocation = [&](const auto& prepare) {
        unsigned n = 1;
        for (;; ++n) {
            const ArmedDrop run = dropArmed([&] {
                prepare();
                sx::test::AllocationFailure::FailNth(n);
            });
            if (!run.fired || run.status == IW_SUCCESS) {
                EXPECT_EQ(run.image, searched) << "allocation " << n;
                if (!run.fired)
                    return n - 1;
                sphere.orders.clear();
                EXPECT_EQ(Drop(m_context, sphere, *curve), searched);
                EXPECT_FALSE(sphere.orders.empty()) << "allocation " << n << ": kept";
            } else {
                EXPECT_EQ(run.status, 1002) << "allocation " << n;
            }
        }
    };
    {
        SCOPED_TRACE("the recall");
        const unsigned recalling = eachAllocation([] {});
        const unsigned searching = eachAllocation([] { nmtlib::ForgetRememberedWork(); });
        EXPECT_LT(recalling, searching);
        ASSERT_EQ(Drop(m_context, sphere, *curve), searched);
        unsigned made = 0;
        for (long status = 0; status != IW_SUCCESS; ++made) {
            status = dropArmed([made] {
                         nmtlib::FailCall("IwBSplineCurve::CreateCanonical", made + 1, 4242);
                     }).status;
            ASSERT_TRUE(status == IW_SUCCESS || status == 4242) << status;
        }
        EXPECT_GT(made, 1u) << "each piece made again can fail";
    }
    {
        SCOPED_TRACE("the hull box, which rules out both poles");
        const auto fresh = [](const char* operation) {
            return [operation] {
                nmtlib::ForgetRememberedWork();
                nmtlib::FailCall(operation, 1, 4242);
            };
        };
        EXPECT_EQ(dropArmed(fresh("IwCurve::DropPoint")).image, searched);
        EXPECT_EQ(dropArmed(fresh("IwBSplineCurve::GetPolygon")).status, 4242);
    }
    {
        SCOPED_TRACE("the point-first Newton trial");
        const auto afresh = [&] {
            nmtlib::ForgetRememberedWork();
            sphere.orders.clear();
        };
        afresh();
        ASSERT_EQ(Drop(m_context, sphere, *curve), searched);
        const std::size_t trial = sphere.FirstPointFirstTrial();
        ASSERT_LT(trial, sphere.orders.size());
        sphere.failAt = trial;
        EXPECT_EQ(dropArmed(afresh).status, 4242);
        EXPECT_EQ(sphere.orders.size(), trial + 1) << "the drop ends at the failing trial";
    }
}

} // namespace
