// Seam edge repair: UV trim curves at the wrong side of a seam move to the other side, backwards
// full-period edges turn round, tiny parameter-space gaps and gaps within a vertex close, and
// loops that need nothing are left exactly as they were.

#include "CvTSLibTrimmingTools.h"
#include "kit_shapes.h"
#include "kit_test.h"
#include "kit_trim_faces.h"

#include "IwBSplineCurve.h"
#include "IwEdge.h"
#include "IwVertex.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

using sx::test::CurveEnds;
using sx::test::OuterLoopRole;
using sx::test::OuterUses;
using sx::test::Owned;
using sx::test::SetUVLine;
using sx::test::Tools;
using Ends = std::pair<IwVector2d, IwVector2d>;

// Loop positions of the face's sides.
enum Side { kBottom = 0, kRight = 1, kTop = 2, kLeft = 3 };

// The faces of the tests: the unit square, its uses holding their sides as straight B-spline
// lines; the cylinder band with its trim curves dropped as B-splines; the band as the kit made
// it, its trim curves completed by CreateUVTrimCurves, its uses holding the kit's own lines.
enum RepairShape { kSquare, kCylinder, kBareCylinder };

void ExpectUvNear(const IwVector2d& actual, const IwVector2d& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class SeamEdgeRepairTest : public KitTest {
protected:
    ~SeamEdgeRepairTest() override { delete brep; }

    // Makes the face of shape in a B-rep of its own and reads its domain and uses.
    void MakeFace(RepairShape shape) {
        delete brep;
        brep = new (context) IwBrep(0.001);
        IwBSplineSurface* surface =
            shape == kSquare ? sx::test::UnitSquare(context) : sx::test::Cylinder(context);
        ASSERT_NE(surface, nullptr);
        face = shape == kCylinder ? sx::test::FaceWithTrimCurves(*brep, surface)
                                  : sx::test::FaceOver(*brep, surface);
        ASSERT_NE(face, nullptr);
        domain = surface->GetNaturalUVDomain();
        if (shape == kBareCylinder) {
            ASSERT_EQ(Tools::CreateUVTrimCurves(face), 1000);
        }
        uses = OuterUses(*face);
        ASSERT_EQ(uses.GetSize(), 4u);
        if (shape != kSquare)
            return;
        SetUVLine(*uses[kBottom], {0, 0}, {1, 0});
        SetUVLine(*uses[kRight], {1, 0}, {1, 1});
        SetUVLine(*uses[kTop], {0, 1}, {1, 1});
        SetUVLine(*uses[kLeft], {0, 0}, {0, 1});
    }

    double Low() const { return domain.GetMin().x; }
    double High() const { return domain.GetMax().x; }
    IwVector2d At(double fu, double fv) const { return domain.Evaluate(fu, fv); }

    // The UV curve of side mirrored in u across the middle of the domain: a seam use put at the
    // other bound, running as before.
    void MirrorInU(Side side) {
        const auto [start, end] = CurveEnds(*uses[side]);
        const auto across = [&](const IwVector2d& p) {
            return IwVector2d(Low() + High() - p.x, p.y);
        };
        SetUVLine(*uses[side], across(start), across(end));
    }

    // The UV curve of side running the other way.
    void Reverse(Side side) {
        const auto [start, end] = CurveEnds(*uses[side]);
        SetUVLine(*uses[side], end, start);
    }

    std::vector<Ends> AllEnds() const {
        std::vector<Ends> ends;
        for (unsigned long i = 0; i < uses.GetSize(); ++i)
            ends.push_back(CurveEnds(*uses[i]));
        return ends;
    }

    void ExpectEndsUnchanged(const std::vector<Ends>& before) const {
        const std::vector<Ends> after = AllEnds();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(after[i].first, before[i].first);
            EXPECT_EQ(after[i].second, before[i].second);
        }
    }

    IwBrep* brep = new (context) IwBrep(0.001);
    IwFace* face = nullptr;
    IwExtent2d domain;
    IwTA<IwEdgeuse*> uses;
};

// Either use of the seam edge put at the wrong bound moves back, keeping its v range and its
// direction, whether the jump shows first at its own start or at its predecessor's end, under
// either repair, among dropped B-splines and among the kit's own lines alike; the loop then
// closes in the parameter plane.
TEST_F(SeamEdgeRepairTest, SeamUseAtTheWrongBoundMovesToTheOther) {
    using Repair = long (*)(IwFace*, int&);
    const std::pair<const char*, Repair> repairs[] = {
        {"misplaced", &Tools::FixMisplacedEdgeOnSeam},
        {"backwards", &Tools::FixBackwardsOuterLoopOnSeam}};
    for (const auto& [name, repair] : repairs) {
        for (const auto& [shape, side] :
             {std::pair(kCylinder, kRight), std::pair(kCylinder, kLeft),
              std::pair(kBareCylinder, kRight), std::pair(kBareCylinder, kLeft)}) {
            SCOPED_TRACE(testing::Message() << name << " " << shape << " " << side);
            ASSERT_NO_FATAL_FAILURE(MakeFace(shape));
            const Ends placed = CurveEnds(*uses[side]);
            MirrorInU(side);
            ASSERT_EQ(OuterLoopRole(*face), IW_OT_UNSET);
            int changed = 0;
            ASSERT_EQ(repair(face, changed), 1000);
            EXPECT_EQ(changed, 1);
            const Ends moved = CurveEnds(*uses[side]);
            ExpectUvNear(moved.first, placed.first, 1e-12);
            ExpectUvNear(moved.second, placed.second, 1e-12);
            EXPECT_EQ(OuterLoopRole(*face), IW_OT_SAME);
        }
    }
}

// One seam use checked alone: running from a to b after a jump from c across the seam, it
// becomes the line at the other bound, its curve running as before; a jump that also moves
// along the seam is not a seam crossing.
TEST_F(SeamEdgeRepairTest, OneSeamUseMovesAcrossRunningAsBefore) {
    ASSERT_NO_FATAL_FAILURE(MakeFace(kBareCylinder));
    struct Case {
        const char* name;
        IwVector2d a, b, c;
        bool forward;
        Ends expected;
    };
    const Case cases[] = {
        {"forward", At(0, 0.2), At(0, 0.7), At(1, 0.2), true, {At(1, 0.2), At(1, 0.7)}},
        {"against the curve", At(0, 0.2), At(0, 0.7), At(1, 0.2), false, {At(1, 0.7), At(1, 0.2)}},
        {"from the largest u", At(1, 0.7), At(1, 0.2), At(0, 0.7), true, {At(0, 0.7), At(0, 0.2)}},
        {"a jump along the seam too",
         At(0, 0.2),
         At(0, 0.7),
         At(1, 0.5),
         true,
         {At(0, 0.2), At(0, 0.7)}},
    };
    const IwVector2d iso = (domain.GetMax() - domain.GetMin()) * 0.001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IwVector2d from = c.forward ? c.a : c.b;
        const IwVector2d to = c.forward ? c.b : c.a;
        Owned<IwBSplineCurve> curve(sx::test::Line(context, {from.x, from.y, 0}, {to.x, to.y, 0}));
        int fixed = -1;
        ASSERT_EQ(Tools::CheckForMisplacedEdge(*face->GetSurface(), *curve, c.forward, 0, c.a, c.b,
                                               c.c, iso, domain.GetMin(), domain.GetMax(), fixed),
                  1000);
        const bool moves = c.expected.first.x != from.x;
        EXPECT_EQ(fixed, moves ? 1 : 0);
        IwVector3d start, end;
        double t0 = 0, t1 = 0;
        ASSERT_EQ(curve->GetEnds(start, t0, end, t1), 1000);
        ExpectUvNear({start.x, start.y}, c.expected.first, 1e-12);
        ExpectUvNear({end.x, end.y}, c.expected.second, 1e-12);
    }
}

// A full-period edge whose UV line runs backwards, so that its predecessor ends where it ends,
// is turned round, and the loop closes.
TEST_F(SeamEdgeRepairTest, BackwardsFullPeriodOuterEdgeIsReversed) {
    ASSERT_NO_FATAL_FAILURE(MakeFace(kCylinder));
    const Ends placed = CurveEnds(*uses[kTop]);
    Reverse(kTop);
    ASSERT_EQ(OuterLoopRole(*face), IW_OT_UNSET);
    int changed = 0;
    ASSERT_EQ(Tools::FixBackwardsOuterLoopOnSeam(face, changed), 1000);
    EXPECT_EQ(changed, 1);
    const Ends turned = CurveEnds(*uses[kTop]);
    ExpectUvNear(turned.first, placed.first, 1e-12);
    ExpectUvNear(turned.second, placed.second, 1e-12);
    EXPECT_EQ(OuterLoopRole(*face), IW_OT_SAME);
}

// Loops the repairs must leave exactly as they are.
TEST_F(SeamEdgeRepairTest, LoopsThatNeedNoRepairStayAsTheyAre) {
    struct Case {
        const char* name;
        RepairShape shape;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"a loop that closes", kCylinder, [] {}},
        {"the band as the kit made it", kBareCylinder, [] {}},
        // The bottom ends at 0.4 of the period, far from the seam use's start in model space
        // too: a jump inside the surface, not across its seam.
        {"a jump that does not cross the seam", kCylinder,
         [this] { SetUVLine(*uses[kBottom], At(0, 0), At(0.4, 0)); }},
        // Without seam iso-curves the backwards top is not looked at.
        {"no seam use in the outer loop", kCylinder,
         [this] {
             SetUVLine(*uses[kRight], At(1, 0), At(0.99, 1));
             SetUVLine(*uses[kLeft], At(0.01, 0), At(0, 1));
             Reverse(kTop);
         }},
        {"a plane", kSquare,
         [this] {
             MirrorInU(kRight);
             Reverse(kTop);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MakeFace(c.shape));
        c.arrange();
        const std::vector<Ends> before = AllEnds();
        int changed = -1;
        ASSERT_EQ(Tools::FixMisplacedEdgeOnSeam(face, changed), 1000);
        EXPECT_EQ(changed, 0);
        changed = -1;
        ASSERT_EQ(Tools::FixBackwardsOuterLoopOnSeam(face, changed), 1000);
        EXPECT_EQ(changed, 0);
        ExpectEndsUnchanged(before);
    }
}

// Consecutive uses a little apart meet at the middle of the gap when it is below twice the gap
// tolerance, at a corner where both run along their edges and at one where both run against
// them; a gap of exactly twice the tolerance, or none, changes nothing.
TEST_F(SeamEdgeRepairTest, TinyGapsCloseAtTheirMidpoints) {
    struct Case {
        Side after;
        double gap;
        bool closes;
    };
    const Case cases[] = {{kRight, 5e-7, true}, {kRight, 2e-6, false}, {kRight, 0.0, false},
                          {kLeft, 5e-7, true},  {kLeft, 2e-6, false},  {kLeft, 0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.after << " " << c.gap);
        ASSERT_NO_FATAL_FAILURE(MakeFace(kSquare));
        // The right use starts off the bottom's end by the gap; the top (running against its
        // edge) ends off the left's start by it.
        if (c.after == kRight)
            SetUVLine(*uses[kRight], {1, c.gap}, {1, 1});
        else
            SetUVLine(*uses[kTop], {c.gap, 1}, {1, 1});
        const Side before = c.after == kRight ? kBottom : kTop;
        const std::vector<Ends> placed = AllEnds();
        IwVector2d end, start, far0, far1;
        ASSERT_EQ(Tools::GetEdgeUVExtremes(*uses[before], far0, end), 1000);
        ASSERT_EQ(Tools::GetEdgeUVExtremes(*uses[c.after], start, far1), 1000);
        int changed = -1;
        ASSERT_EQ(Tools::FixTrimLoopTinyParameterSpaceGaps(face, 1e-6, changed), 1000);
        EXPECT_EQ(changed, c.closes ? 1 : 0);
        if (!c.closes) {
            ExpectEndsUnchanged(placed);
            continue;
        }
        const IwVector2d middle = (end + start) * 0.5;
        IwVector2d newEnd, newStart, newFar0, newFar1;
        ASSERT_EQ(Tools::GetEdgeUVExtremes(*uses[before], newFar0, newEnd), 1000);
        ASSERT_EQ(Tools::GetEdgeUVExtremes(*uses[c.after], newStart, newFar1), 1000);
        ExpectUvNear(newEnd, middle, 1e-15);
        ExpectUvNear(newStart, middle, 1e-15);
        EXPECT_EQ(newFar0, far0);
        EXPECT_EQ(newFar1, far1);
    }
}

// A use that starts off its predecessor's end, as a tolerant edge's curve ending off its vertex
// leaves it, meets it at the middle of the gap when both ends lie within the vertex's tolerance
// of the vertex; a vertex too tight for the gap, or a gap the B-rep's own tolerance takes in
// (left to the tiny-gap repair), changes nothing.
TEST_F(SeamEdgeRepairTest, GapsWithinTheirVertexCloseAtTheirMidpoints) {
    struct Case {
        double gap;
        double vertexTolerance;
        bool closes;
    };
    const Case cases[] = {{4e-4, 5e-4, true}, {4e-4, 1e-4, false}, {5e-7, 5e-4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap << " " << c.vertexTolerance);
        ASSERT_NO_FATAL_FAILURE(MakeFace(kSquare));
        SetUVLine(*uses[kRight], {1, c.gap}, {1, 1});
        ASSERT_EQ(uses[kRight]->GetStartVertex()->SetTolerance(c.vertexTolerance), 1000);
        const std::vector<Ends> placed = AllEnds();
        int changed = -1;
        ASSERT_EQ(Tools::CloseLoopGapsAtVertices(face, 1e-6, changed), 1000);
        EXPECT_EQ(changed, c.closes ? 1 : 0);
        if (!c.closes) {
            ExpectEndsUnchanged(placed);
            continue;
        }
        IwVector2d far0, end, start, far1;
        ASSERT_EQ(Tools::GetEdgeUVExtremes(*uses[kBottom], far0, end), 1000);
        ASSERT_EQ(Tools::GetEdgeUVExtremes(*uses[kRight], start, far1), 1000);
        ExpectUvNear(end, {1, 0.5 * c.gap}, 1e-15);
        ExpectUvNear(start, {1, 0.5 * c.gap}, 1e-15);
        ExpectUvNear(far0, {0, 0}, 0.0);
        ExpectUvNear(far1, {1, 1}, 0.0);
    }
    int changed = -1;
    EXPECT_EQ(Tools::CloseLoopGapsAtVertices(nullptr, 1e-6, changed), 1001);
}

// The outer loop's uses are turned so that the last one is off the seam and the first on it;
// a loop without seam uses keeps its order.
TEST_F(SeamEdgeRepairTest, OuterLoopUsesAreTurnedToEndOffTheSeam) {
    for (const RepairShape shape : {kCylinder, kSquare}) {
        SCOPED_TRACE(shape);
        const bool cylinder = shape == kCylinder;
        ASSERT_NO_FATAL_FAILURE(MakeFace(shape));
        IwTA<IwEdgeuse*> turned = OuterUses(*face);
        int unchanged = -1;
        EXPECT_EQ(Tools::EnsureLastEdgeuseUVCorrect(*face->GetSurface(), turned, unchanged), 1000);
        EXPECT_EQ(unchanged, cylinder ? 0 : 1);
        const int shift = cylinder ? 1 : 0;
        for (unsigned long i = 0; i < 4; ++i)
            EXPECT_EQ(turned[i], uses[(i + shift) % 4]) << i;
    }
}

TEST(TrimmingToolsArrays, RotateAndReverse) {
    IwTA<int> values;
    for (int i = 0; i < 5; ++i)
        values.Add(i);
    Tools::RotateArray(values, 2);
    EXPECT_EQ(std::vector<int>(values.GetData(), values.GetData() + 5),
              (std::vector<int>{2, 3, 4, 0, 1}));
    Tools::ReverseArray(values, 1, 4);
    EXPECT_EQ(std::vector<int>(values.GetData(), values.GetData() + 5),
              (std::vector<int>{2, 0, 4, 3, 1}));
    // An end past the array stops at its end.
    Tools::ReverseArray(values, 3, 9);
    EXPECT_EQ(std::vector<int>(values.GetData(), values.GetData() + 5),
              (std::vector<int>{2, 0, 4, 1, 3}));
}

// Which UV curves of the cylinder are iso-lines, and which of those lie on its seam.
TEST_F(SeamEdgeRepairTest, IsoCurvesAndSeamIsoCurves) {
    ASSERT_NO_FATAL_FAILURE(MakeFace(kBareCylinder));
    struct Case {
        const char* name;
        std::vector<IwVector2d> controls;
        int iso;
        unsigned direction;
        double value;
        int onSeam;
    };
    const Case cases[] = {
        {"the seam at the largest u", {At(1, 0), At(1, 1)}, 1, 0, High(), 1},
        {"the seam at the smallest u", {At(0, 1), At(0, 0)}, 1, 0, Low(), 1},
        {"a line of u in the middle", {At(0.5, 0), At(0.5, 1)}, 1, 0, At(0.5, 0).x, 0},
        {"the bottom, in the open direction", {At(0, 0), At(1, 0)}, 1, 1, At(0, 0).y, 0},
        {"a diagonal", {At(0, 0), At(1, 1)}, 0, 0, 0, 0},
        {"ends on the seam, middle off it", {At(1, 0), At(0.9, 0.5), At(1, 1)}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<IwVector3d> controls;
        for (const IwVector2d& p : c.controls)
            controls.emplace_back(p.x, p.y, 0);
        IwBSplineCurve* curve = sx::test::Spline(context, 1, controls);
        ASSERT_NE(curve, nullptr);
        unsigned direction = 9;
        double value = -1;
        EXPECT_EQ(Tools::IsIsoCurve(*face->GetSurface(), *curve, direction, value), c.iso);
        if (c.iso) {
            EXPECT_EQ(direction, c.direction);
            EXPECT_NEAR(value, c.value, 1e-12);
        }
        EXPECT_EQ(Tools::IsIsoCurveOnSeam(*face->GetSurface(), *curve, direction, value), c.onSeam);
        delete curve;
    }
}

// A UV segment across the seam joins two surface points that meet while its middle lies on the
// far side; one inside the domain stays near its ends.
TEST_F(SeamEdgeRepairTest, SegmentsAcrossTheSeamAreNotLocal) {
    ASSERT_NO_FATAL_FAILURE(MakeFace(kBareCylinder));
    bool local = true;
    ASSERT_EQ(Tools::IsUVSegmentLocal(*face->GetSurface(), At(0, 0.5), At(1, 0.5), 0, local), 1000);
    EXPECT_FALSE(local);
    ASSERT_EQ(Tools::IsUVSegmentLocal(*face->GetSurface(), At(0, 0.5), At(0.4, 0.5), 0, local),
              1000);
    EXPECT_TRUE(local);
}

// Mirroring keeps a rational curve's weights: every point of the curve mirrors, not only the
// control points.
TEST_F(SeamEdgeRepairTest, MirroringARationalCurveMirrorsEveryPoint) {
    IwTA<IwVector3d> points;
    for (const IwVector3d& p :
         {IwVector3d(0.2, 0.1, 0), IwVector3d(0.3, 0.1, 0), IwVector3d(0.3, 0.2, 0)})
        points.Add(p);
    IwTA<double> knots, weights;
    IwTA<unsigned long> multiplicities;
    knots.Add(0.0);
    knots.Add(1.0);
    multiplicities.Add(3);
    multiplicities.Add(3);
    for (const double w : {1.0, std::sqrt(0.5), 1.0})
        weights.Add(w);
    IwBSplineCurve* arc = nullptr;
    ASSERT_EQ(IwBSplineCurve::CreateCanonical(context, 2, 2, points, knots, multiplicities,
                                              &weights, arc),
              1000);
    IwCurve* original = nullptr;
    ASSERT_EQ(arc->Copy(context, original), 1000);
    ASSERT_EQ(Tools::MirrorCurve(*arc, 0, 0.0, 1.0), 1000);
    EXPECT_TRUE(arc->IsRational());
    for (int i = 0; i <= 8; ++i) {
        IwVector3d before, after;
        ASSERT_EQ(original->EvaluatePoint(i / 8.0, before), 1000);
        ASSERT_EQ(arc->EvaluatePoint(i / 8.0, after), 1000);
        EXPECT_NEAR(after.x, 1.0 - before.x, 1e-14) << i;
        EXPECT_NEAR(after.y, before.y, 1e-14) << i;
    }
    delete original;
    delete arc;
}

// A straight replacement keeps the curve's parameters and is a plain two-point line.
TEST_F(SeamEdgeRepairTest, StraightReplacementKeepsTheInterval) {
    IwBSplineCurve* curve =
        sx::test::Spline(context, 3, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}});
    ASSERT_NE(curve, nullptr);
    const IwExtent1d interval = curve->GetNaturalInterval();
    ASSERT_EQ(Tools::ReplaceCurveWithStraight(*curve, {0.5, 0.25}, {0.75, 1.0}), 1000);
    EXPECT_EQ(curve->GetDegree(), 1u);
    EXPECT_EQ(curve->GetNumberControlPoints(), 2u);
    EXPECT_FALSE(curve->IsRational());
    EXPECT_EQ(curve->GetNaturalInterval().GetMin(), interval.GetMin());
    EXPECT_EQ(curve->GetNaturalInterval().GetMax(), interval.GetMax());
    IwVector3d middle;
    ASSERT_EQ(curve->EvaluatePoint(interval.Evaluate(0.5), middle), 1000);
    EXPECT_NEAR(middle.x, 0.625, 1e-14);
    EXPECT_NEAR(middle.y, 0.625, 1e-14);
    EXPECT_EQ(middle.z, 0.0);
    delete curve;
}

// The ends of a use in its own direction: swapped, parameters too, for a use against its edge.
TEST_F(SeamEdgeRepairTest, UseEndsFollowTheUse) {
    ASSERT_NO_FATAL_FAILURE(MakeFace(kSquare));
    IwVector2d start, end;
    double t0 = -1, t1 = -1;
    ASSERT_EQ(Tools::GetEdgeUVExtremes(*uses[kTop], start, t0, end, t1), 1000);
    EXPECT_EQ(start, IwVector2d(1, 1));
    EXPECT_EQ(end, IwVector2d(0, 1));
    EXPECT_GT(t0, t1);
    IwVector3d from, to;
    ASSERT_EQ(Tools::GetEdge3DExtremes(*uses[kTop], from, to), 1000);
    EXPECT_EQ(from, IwVector3d(1, 1, 0));
    EXPECT_EQ(to, IwVector3d(0, 1, 0));
}

// Faces the repairs cannot read give 1001: none.
TEST_F(SeamEdgeRepairTest, UnreadableFacesAreRefused) {
    int changed = -1;
    EXPECT_EQ(Tools::FixMisplacedEdgeOnSeam(nullptr, changed), 1001);
    EXPECT_EQ(Tools::FixBackwardsOuterLoopOnSeam(nullptr, changed), 1001);
    EXPECT_EQ(
        Tools::FixTrimLoopTinyParameterSpaceGaps(static_cast<IwFace*>(nullptr), 1e-6, changed),
        1001);
    EXPECT_EQ(
        Tools::FixTrimLoopTinyParameterSpaceGaps(static_cast<IwLoop*>(nullptr), 1e-6, changed),
        1001);
}

} // namespace
