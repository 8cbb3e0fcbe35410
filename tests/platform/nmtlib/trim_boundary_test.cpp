// Loops seen along a direction, and the parameter-space boundaries of a face's loops.
#include "../nlib/nurbs_builders.h"
#include "kit_test.h"
#include "loop_face_fixture.h"

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwBrep.h"
#include "IwCompositeCurve.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLine.h"
#include "IwLoopuse.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

using sx::test::Square;

class TrimBoundaryTest : public KitTest {
protected:
    // Straight pieces through the points, closing back to the first unless open; the pieces
    // marked in backward run from their end to their start. Deleted with the test.
    IwTA<IwCurve*> Polygon(const std::vector<IwVector3d>& points, bool closed = true,
                           const std::vector<bool>& backward = {}) {
        IwTA<IwCurve*> curves;
        for (std::size_t i = 0; i + 1 < points.size() + (closed ? 1 : 0); ++i) {
            const IwVector3d& a = points[i];
            const IwVector3d& b = points[(i + 1) % points.size()];
            const bool back = i < backward.size() && backward[i];
            curves.Add(topotest::NewSegment(m_context, back ? b : a, back ? a : b));
            m_owned.emplace_back(curves[curves.GetSize() - 1]);
        }
        return curves;
    }

    static IwTA<IwOrTy> All(unsigned long count, IwOrTy direction) {
        IwTA<IwOrTy> directions;
        directions.ReSize(count, direction);
        return directions;
    }

    // The projected orientation of curves, used backward where marked.
    static IwOrTy Seen(const IwTA<IwCurve*>& curves, const IwVector3d& along,
                       const std::vector<bool>& backward = {}) {
        IwTA<IwOrTy> directions = All(curves.GetSize(), IW_OT_SAME);
        for (std::size_t i = 0; i < backward.size(); ++i)
            directions[i] = backward[i] ? IW_OT_OPPOSITE : IW_OT_SAME;
        IwOrTy orientation = IW_OT_UNSET;
        EXPECT_EQ(IwCompositeCurve::ComputeProjectedLoopOrientation(curves, directions, along,
                                                                    orientation),
                  IW_SUCCESS);
        return orientation;
    }

    std::vector<std::unique_ptr<IwCurve>> m_owned;
};

TEST_F(TrimBoundaryTest, ProjectedLoopsTurnRoundTheDirectionTheyAreSeenAlong) {
    const IwVector3d up(0, 0, 1);
    const std::vector<IwVector3d> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Tilted: the square (x, y) -> (x, y cos 60°, y sin 60°), seen along its normal.
    const double c = 0.5, s = std::sqrt(0.75);
    const std::vector<IwVector3d> tilted{
        {0, 0, 0}, {2, 0, 0}, {2, 2 * c, 2 * s}, {0, 2 * c, 2 * s}};
    const IwVector3d tiltedNormal(0, -s, c);
    const std::vector<bool> twoBackward{false, true, false, true};
    struct Case {
        const char* name;
        std::vector<IwVector3d> points;
        bool closed;
        std::vector<bool> backward; // pieces stored and used backward
        IwVector3d along;
        IwOrTy expected;
    };
    const Case cases[] = {
        {"counterclockwise", square, true, {}, up, IW_OT_SAME},
        {"two pieces stored and used backward", square, true, twoBackward, up, IW_OT_SAME},
        {"clockwise", {square[0], square[3], square[2], square[1]}, true, {}, up, IW_OT_OPPOSITE},
        {"seen from below", square, true, {}, -up, IW_OT_OPPOSITE},
        {"tilted, seen along its normal", tilted, true, {}, tiltedNormal, IW_OT_SAME},
        {"open: three sides", square, false, {}, up, IW_OT_UNSET},
        {"no area: out and back", {square[0], square[1]}, true, {}, up, IW_OT_UNSET},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Seen(Polygon(test.points, test.closed, test.backward), test.along, test.backward),
                  test.expected)
            << test.name;
    // Stored backward but used forward, the pieces do not join.
    EXPECT_EQ(Seen(Polygon(square, true, twoBackward), up), IW_OT_UNSET);
}

// A piece of degree 1 with a corner among its poles is no chord of its ends: the loop it closes
// with one straight piece encloses the triangle, whichever way it is used.
TEST_F(TrimBoundaryTest, ProjectedLoopFollowsTheCornersOfAPieceOfDegreeOne) {
    const IwVector3d up(0, 0, 1);
    IwTA<IwVector3d> poles;
    for (const IwVector3d& pole : {IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(1, 1, 0)})
        poles.Add(pole);
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    for (const auto& [knot, multiplicity] : {std::pair{0.0, 2UL}, {0.5, 1UL}, {1.0, 2UL}}) {
        knots.Add(knot);
        multiplicities.Add(multiplicity);
    }
    IwBSplineCurve* corner = nullptr;
    ASSERT_EQ(IwBSplineCurve::CreateCanonical(m_context, 3, 1, poles, knots, multiplicities,
                                              nullptr, corner),
              IW_SUCCESS);
    m_owned.emplace_back(corner);
    IwTA<IwCurve*> curves = Polygon({{1, 1, 0}, {0, 0, 0}}, false);
    curves.InsertAt(0, corner);
    EXPECT_EQ(Seen(curves, up), IW_OT_SAME);
    EXPECT_EQ(Seen(curves, -up), IW_OT_OPPOSITE);
    // The other way round: the straight piece first, then the corner piece used backward.
    IwTA<IwCurve*> reversed = Polygon({{0, 0, 0}, {1, 1, 0}}, false);
    reversed.Add(corner);
    EXPECT_EQ(Seen(reversed, up, {false, true}), IW_OT_OPPOSITE);
}

TEST_F(TrimBoundaryTest, ProjectedOrientationRefusesWhatIsNoLoop) {
    const IwTA<IwCurve*> square = Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    const IwVector3d up(0, 0, 1);
    IwOrTy orientation = IW_OT_SAME;
    EXPECT_EQ(IwCompositeCurve::ComputeProjectedLoopOrientation(IwTA<IwCurve*>(), IwTA<IwOrTy>(),
                                                                up, orientation),
              IW_ERR_GENERAL);
    EXPECT_EQ(IwCompositeCurve::ComputeProjectedLoopOrientation(square, All(2, IW_OT_SAME), up,
                                                                orientation),
              IW_ERR_GENERAL);
    EXPECT_EQ(IwCompositeCurve::ComputeProjectedLoopOrientation(square, All(3, IW_OT_UNSET), up,
                                                                orientation),
              IW_ERR_GENERAL);
    EXPECT_EQ(IwCompositeCurve::ComputeProjectedLoopOrientation(square, All(3, IW_OT_SAME),
                                                                IwVector3d(), orientation),
              IW_ERR_GENERAL);
    EXPECT_EQ(orientation, IW_OT_SAME);
}

class FaceBoundaryTest : public TrimBoundaryTest {
protected:
    struct Boundary {
        long status;
        std::vector<unsigned long> counts;
        std::vector<IwOrTy> orientations; // of each boundary's curves used forward
    };

    Boundary Of(const IwFace& face, int oriented, int dropMissing) {
        IwTA<unsigned long> counts;
        IwTA<IwBSplineCurve*> curves;
        Boundary result{
            face.CreateOrientedTrimBoundary(m_context, oriented, dropMissing, counts, curves),
            {},
            {}};
        unsigned long first = 0;
        for (unsigned long i = 0; i < counts.GetSize(); ++i) {
            result.counts.push_back(counts[i]);
            IwTA<IwCurve*> group;
            for (unsigned long k = first; k < first + counts[i]; ++k)
                group.Add(curves[k]);
            first += counts[i];
            result.orientations.push_back(group.IsEmpty() ? IW_OT_UNSET
                                                          : Seen(group, IwVector3d(0, 0, 1)));
        }
        EXPECT_EQ(first, curves.GetSize());
        for (unsigned long i = 0; i < curves.GetSize(); ++i)
            delete curves[i];
        return result;
    }
};

TEST_F(FaceBoundaryTest, EveryLoopThatEnclosesSomethingGivesOneClosedBoundary) {
    // Outer square, a lone vertex, a clockwise hole, a slit.
    for (const bool trimCurves : {false, true}) {
        const std::unique_ptr<IwBrep> brep(
            sx::test::LoopFace(m_context,
                               {Square(0.1, 0.1, 0.8), sx::test::LoneVertex(IwVector2d(0.2, 0.8)),
                                Square(0.3, 0.3, 0.2, true),
                                sx::test::Polygon({IwVector2d(0.6, 0.7), IwVector2d(0.8, 0.7)})},
                               trimCurves));
        IwFace& face = *sx::test::OnlyFace(*brep);
        const Boundary oriented = Of(face, 1, 1);
        EXPECT_EQ(oriented.status, IW_SUCCESS);
        EXPECT_EQ(oriented.counts, (std::vector<unsigned long>{4, 4}));
        EXPECT_EQ(oriented.orientations, (std::vector<IwOrTy>{IW_OT_SAME, IW_OT_OPPOSITE}));

        const Boundary strict = Of(face, 1, 0);
        EXPECT_EQ(strict.status, trimCurves ? IW_SUCCESS : IW_ERR_GENERAL);
        EXPECT_EQ(strict.counts.size(), trimCurves ? 2u : 0u);

        // Once the hole's uses run against their edges, its curves join only as the uses run.
        ASSERT_EQ(sx::test::Loops(face)[2]->FlipLoopOrientation(), IW_SUCCESS);
        EXPECT_EQ(Of(face, 1, 1).orientations, (std::vector<IwOrTy>{IW_OT_SAME, IW_OT_SAME}));
        EXPECT_EQ(Of(face, 0, 1).orientations, (std::vector<IwOrTy>{IW_OT_SAME, IW_OT_UNSET}));
    }
}

// A cap round a pole of a sphere, whose loop goes down the seam to the pole and comes up the
// seam's other side without a use at the pole: the boundary steps along the collapsed side, so
// that it closes and runs counterclockwise round the cap like any other outer loop.
TEST_F(FaceBoundaryTest, BoundaryRoundAPoleStepsAlongTheCollapsedSide) {
    nlib_test::Workspace ws;
    auto* sphere = new (m_context) IwBSplineSurface(nlib_test::makeSphere(ws(), 1.5));
    const IwExtent2d domain = sphere->GetNaturalUVDomain();
    const IwVector2d low = domain.GetMin();
    const IwVector2d high = domain.GetMax();
    const double v = low.y + 0.3 * (high.y - low.y);
    const sx::test::UVLoop cap{{IwVector2d(low.x, v), low},
                               {IwVector2d(high.x, low.y), IwVector2d(high.x, v)},
                               {IwVector2d(high.x, v), IwVector2d(low.x, v)}};
    const std::unique_ptr<IwBrep> brep(sx::test::LoopFace(m_context, sphere, {cap}, true));
    ASSERT_NE(brep, nullptr);
    const IwFace& face = *sx::test::OnlyFace(*brep);
    const Boundary oriented = Of(face, 1, 1);
    EXPECT_EQ(oriented.status, IW_SUCCESS);
    EXPECT_EQ(oriented.counts, (std::vector<unsigned long>{4}));
    EXPECT_EQ(oriented.orientations, (std::vector<IwOrTy>{IW_OT_SAME}));
    // Curves left as their edges run are not joined up.
    EXPECT_EQ(Of(face, 0, 1).counts, (std::vector<unsigned long>{3}));
}

// The boundary of each loop that encloses something turns as the loop does, and the other way
// once every loop's uses run against their edges: straight and curved loops, holes run either
// way, a seam, a pole, a lone vertex, a slit and slivers on either side of the smallest area
// that counts.
TEST_F(FaceBoundaryTest, BoundariesTurnAsTheirLoopsRun) {
    nlib_test::Workspace ws;
    const auto sphere = [&] {
        return new (m_context) IwBSplineSurface(nlib_test::makeSphere(ws(), 1.5));
    };
    const IwExtent2d domain = std::unique_ptr<IwBSplineSurface>(sphere())->GetNaturalUVDomain();
    const IwVector2d low = domain.GetMin();
    const IwVector2d high = domain.GetMax();
    const double v = low.y + 0.3 * (high.y - low.y);
    const double w = low.y + 0.6 * (high.y - low.y);
    const sx::test::UVLoop cap{{IwVector2d(low.x, v), low},
                               {IwVector2d(high.x, low.y), IwVector2d(high.x, v)},
                               {IwVector2d(high.x, v), IwVector2d(low.x, v)}};
    const sx::test::UVLoop band{{IwVector2d(low.x, w), IwVector2d(low.x, v)},
                                {IwVector2d(low.x, v), IwVector2d(high.x, v)},
                                {IwVector2d(high.x, v), IwVector2d(high.x, w)},
                                {IwVector2d(high.x, w), IwVector2d(low.x, w)}};
    const auto sliver = [](double height) {
        return sx::test::Polygon(
            {IwVector2d(0.1, 0.5), IwVector2d(0.9, 0.5), IwVector2d(0.5, 0.5 + height)});
    };
    const sx::test::UVLoop slit = sx::test::Polygon({IwVector2d(0.6, 0.7), IwVector2d(0.8, 0.7)});
    struct Case {
        const char* name;
        IwBrep* brep;
        std::vector<unsigned long> counts;
        // Of each boundary as the loops run, and once their uses run against their edges.
        std::vector<IwOrTy> orientations;
        std::vector<IwOrTy> flipped;
    };
    const IwOrTy out = IW_OT_SAME;
    const IwOrTy in = IW_OT_OPPOSITE;
    const IwOrTy none = IW_OT_UNSET;
    const std::vector<Case> cases{
        {"plane, dropped edges",
         sx::test::LoopFace(m_context,
                            {Square(0.1, 0.1, 0.8), sx::test::LoneVertex(IwVector2d(0.2, 0.8)),
                             Square(0.3, 0.3, 0.2, true), slit}),
         {4, 4},
         {out, in},
         {in, out}},
        {"plane, own trim curves",
         sx::test::LoopFace(m_context, {Square(0.1, 0.1, 0.8), Square(0.3, 0.3, 0.2, true), slit},
                            true),
         {4, 4},
         {out, in},
         {in, out}},
        {"hole running the outer loop's way",
         sx::test::LoopFace(m_context, {Square(0.1, 0.1, 0.8), Square(0.3, 0.3, 0.2)}, true),
         {4, 4},
         {out, out},
         {in, in}},
        {"sliver below the smallest area",
         sx::test::LoopFace(m_context, {sliver(2e-13)}, true),
         {3},
         {none},
         {none}},
        {"sliver above the smallest area",
         sx::test::LoopFace(m_context, {sliver(2e-11)}, true),
         {3},
         {out},
         {in}},
        {"cap round a pole",
         sx::test::LoopFace(m_context, sphere(), {cap}, true),
         {4},
         {out},
         {in}},
        // Turned round, the seam uses are dropped onto the bounds that keep the other side to
        // their left, where the band's other curves do not end: the boundary does not close.
        {"band across the seam",
         sx::test::LoopFace(m_context, sphere(), {band}, false),
         {4},
         {out},
         {none}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<IwBrep> brep(c.brep);
        ASSERT_NE(brep, nullptr) << c.name;
        IwFace& face = *sx::test::OnlyFace(*brep);
        const Boundary boundary = Of(face, 1, 1);
        EXPECT_EQ(boundary.status, IW_SUCCESS) << c.name;
        EXPECT_EQ(boundary.counts, c.counts) << c.name;
        EXPECT_EQ(boundary.orientations, c.orientations) << c.name;
        for (IwLoop* loop : sx::test::Loops(face))
            ASSERT_EQ(loop->FlipLoopOrientation(), IW_SUCCESS) << c.name;
        const Boundary flipped = Of(face, 1, 1);
        EXPECT_EQ(flipped.counts, c.counts) << c.name << ", flipped";
        EXPECT_EQ(flipped.orientations, c.flipped) << c.name << ", flipped";
    }
}

// The copy of a B-spline trim curve that a use runs against is the curve turned round over its
// own interval: the same control points in the other order, the knots mirrored in the interval.
TEST_F(FaceBoundaryTest, CurvesOfUsesRunningAgainstTheirEdgesAreCopiedTurnedRound) {
    const std::unique_ptr<IwBrep> brep(sx::test::LoopFace(
        m_context,
        {sx::test::Polygon({IwVector2d(0.1, 0.1), IwVector2d(0.9, 0.2), IwVector2d(0.4, 0.8)})},
        true));
    IwFace& face = *sx::test::OnlyFace(*brep);
    ASSERT_EQ(sx::test::Loops(face)[0]->FlipLoopOrientation(), IW_SUCCESS);
    IwTA<unsigned long> counts;
    IwTA<IwBSplineCurve*> curves;
    ASSERT_EQ(face.CreateOrientedTrimBoundary(m_context, 1, 1, counts, curves), IW_SUCCESS);
    std::vector<std::unique_ptr<IwCurve>> boundary(curves.GetData(),
                                                   curves.GetData() + curves.GetSize());
    IwTA<IwLoopuse*> loopuses;
    IwTA<IwEdgeuse*> uses;
    ASSERT_EQ(face.GetUpwardLoopuses(loopuses), IW_SUCCESS);
    ASSERT_EQ(loopuses[0]->GetEdgeuses(uses), IW_SUCCESS);
    ASSERT_EQ(uses.GetSize(), curves.GetSize());
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        ASSERT_EQ(uses[i]->GetOrientation(), IW_OT_OPPOSITE) << i;
        const IwCurve* own = uses[i]->GetUVTrimCurvePointer();
        if (own == nullptr && uses[i]->GetMate() != nullptr)
            own = uses[i]->GetMate()->GetUVTrimCurvePointer();
        ASSERT_NE(own, nullptr) << i;
        IwCurve* made = nullptr;
        ASSERT_EQ(own->Copy(m_context, made), IW_SUCCESS) << i;
        const std::unique_ptr<IwCurve> turned(made);
        IwExtent1d interval;
        ASSERT_EQ(turned->ReverseParameterization(turned->GetNaturalInterval(), interval),
                  IW_SUCCESS);
        unsigned dims[2] = {};
        unsigned long degrees[2] = {};
        IwTA<IwVector3d> points[2];
        IwTA<double> knots[2];
        IwTA<unsigned long> multiplicities[2];
        const IwBSplineCurve* pair[2] = {static_cast<const IwBSplineCurve*>(turned.get()),
                                         curves[i]};
        for (int k = 0; k < 2; ++k)
            ASSERT_EQ(pair[k]->GetCanonical(dims[k], degrees[k], points[k], knots[k],
                                            multiplicities[k], nullptr),
                      IW_SUCCESS);
        EXPECT_EQ(dims[1], dims[0]) << i;
        EXPECT_EQ(degrees[1], degrees[0]) << i;
        ASSERT_EQ(points[1].GetSize(), points[0].GetSize()) << i;
        for (unsigned long p = 0; p < points[0].GetSize(); ++p)
            EXPECT_EQ(points[1][p].DistanceBetween(points[0][p]), 0.0) << i << ' ' << p;
        ASSERT_EQ(knots[1].GetSize(), knots[0].GetSize()) << i;
        for (unsigned long k = 0; k < knots[0].GetSize(); ++k) {
            EXPECT_EQ(knots[1][k], knots[0][k]) << i << ' ' << k;
            EXPECT_EQ(multiplicities[1][k], multiplicities[0][k]) << i << ' ' << k;
        }
    }
}

TEST_F(FaceBoundaryTest, FailuresLeaveTheArraysAsTheyWere) {
    const std::unique_ptr<IwBrep> brep(
        sx::test::LoopFace(m_context, {Square(0.1, 0.1, 0.8), Square(0.3, 0.3, 0.2, true)}));
    IwFace& face = *sx::test::OnlyFace(*brep);
    nmtlib::FailCall("IwFace::CreateOrientedTrimBoundary", 1, 1007);
    EXPECT_EQ(Of(face, 1, 1).status, 1007);
    // A drop failing on the hole's first edge, after the outer loop's curves were made.
    nmtlib::FailCall("IwSurface::DropCurve", 5, 1007);
    const Boundary failed = Of(face, 1, 1);
    EXPECT_EQ(failed.status, 1007);
    EXPECT_TRUE(failed.counts.empty());
    IwTA<unsigned long> counts;
    IwTA<IwBSplineCurve*> curves;
    EXPECT_EQ(IwFace().CreateOrientedTrimBoundary(m_context, 1, 1, counts, curves), IW_ERR_GENERAL)
        << "no surface";

    // Turning round the copy of the outer loop's second curve, once its uses run against their
    // edges.
    ASSERT_EQ(sx::test::Loops(face)[0]->FlipLoopOrientation(), IW_SUCCESS);
    nmtlib::FailCall("IwCurve::ReverseParameterization", 2, 1007);
    const Boundary turned = Of(face, 1, 1);
    EXPECT_EQ(turned.status, 1007);
    EXPECT_TRUE(turned.counts.empty());
}

} // namespace
