// Rafter layout on fixture roofs, positions worked out by hand: the spaced
// grid common to the roof with its tolerance rule, the aligned positions
// along ridges and hips (shared, merged and separate, beside openings), the
// gap spacing, and the end cuts against ridges and hips.
#include "FramerSystemFixture.h"

#include <cmath>
#include <limits>

using RafterKit::CRafterKitSystem;
using RoofObjects::CRafter;
using RoofObjects::CRafterEdge;
using RoofObjects::CRoof;

namespace {

class RafterLayoutTest : public FramerSystemTest {
protected:
    // Rafters 50 x 150, spacings 600 to 800.
    data::tagFramerData Settings(bool aligned) {
        data::tagFramerData settings;
        SelectSize(settings.rafters.sizes, 50, 150);
        settings.rafters.minSpacing = 600;
        settings.rafters.maxSpacing = 800;
        settings.SetAlignRafters(aligned);
        return settings;
    }

    std::vector<const CRafter*> OnFace(const CRafterKitSystem& system,
                                       const RoofObjects::CRoofFace* face) {
        std::vector<const CRafter*> out;
        for (const CRafter& rafter : system.Rafters()) {
            if (rafter.Face() == face)
                out.push_back(&rafter);
        }
        return out;
    }
};

// A position's point, face (-1: both faces) and filled mark.
struct PositionRow {
    Vector2D point;
    int face;
    int filled;
};

void ExpectPositions(const CRoof& roof, const CRafterEdge& edge,
                     const std::vector<PositionRow>& rows, bool checkFilled) {
    ASSERT_EQ(edge.PositionCount(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const RoofObjects::RafterPosition& position = edge.GetPosition(i);
        ExpectNear(position.point, rows[i].point, 1e-6);
        const RoofObjects::CRoofFace* face =
            rows[i].face < 0 ? nullptr : roof.faces[static_cast<size_t>(rows[i].face)].get();
        EXPECT_EQ(position.positionFace, face);
        if (checkFilled) {
            EXPECT_EQ(position.filled, rows[i].filled);
        }
    }
}

} // namespace

TEST_F(RafterLayoutTest, SpacedGableRaftersLineUpAcrossTheRidge) {
    LoadDrawing("roof_gable_inset");
    CRoof roof(Named("Roof"));
    CRafterKitSystem system(Settings(false), 0.001);
    system.FindEdges(roof);
    system.LayoutRafters(roof);
    // The grid starts half a rafter in from the south face's square end,
    // x = 25; the bearing line (moved in at both ends, 25 to 9975) takes 17
    // lines, the 18th would start beyond it. The north face's grid starts at
    // its own end, x = 9625, on the same lines.
    const auto south = OnFace(system, roof.faces[0].get());
    const auto north = OnFace(system, roof.faces[1].get());
    ASSERT_EQ(south.size(), 17u);
    ASSERT_EQ(north.size(), 17u);
    for (size_t k = 0; k < 17; ++k) {
        SCOPED_TRACE(k);
        const double x = 25 + 600.0 * static_cast<double>(k);
        ExpectNear(south[k]->FirstPoint(), Vector2D(x, 0), 1e-6);
        ExpectNear(south[k]->SecondPoint(), Vector2D(x, 3000), 1e-6);
        ExpectNear(south[k]->BearingPoint(), Vector2D(x, 0), 1e-6);
        EXPECT_EQ(south[k]->Inset(), 300);
        ExpectNear(north[16 - k]->FirstPoint(), Vector2D(x, 6000), 1e-6);
        ExpectNear(north[16 - k]->SecondPoint(), Vector2D(x, 3000), 1e-6);
    }
    EXPECT_TRUE(system.RafterEdges().empty());
}

TEST_F(RafterLayoutTest, SpacedGridStopsWhenTheRemainderIsWithinTheTolerance) {
    // The south bearing line runs 9950 from x = 25: with spacing 995 it holds
    // exactly ten steps and the tenth line is the last (at 25 + 9 * 995);
    // 0.1 longer than ten steps it takes an eleventh.
    const struct {
        double spacing;
        size_t count;
        double lastX;
    } cases[] = {{995, 10, 8980}, {994.99, 11, 9974.9}};
    LoadDrawing("roof_gable_inset");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        CRoof roof(Named("Roof"));
        data::tagFramerData settings = Settings(false);
        settings.rafters.minSpacing = c.spacing;
        CRafterKitSystem system(settings, 0.001);
        system.FindEdges(roof);
        system.LayoutRafters(roof);
        const auto south = OnFace(system, roof.faces[0].get());
        ASSERT_EQ(south.size(), c.count);
        EXPECT_NEAR(south.back()->FirstPoint().x, c.lastX, 1e-6);
    }
}

TEST_F(RafterLayoutTest, SpacedHippedRoofSkipsLinesThatTouchACornerAndCutsAtHips) {
    LoadDrawing("roof_hipped");
    CRoof roof(Named("Roof"));
    data::tagFramerData settings = Settings(false);
    settings.rafters.sizes = data::tagSizeList(); // none selected: no half-width shifts
    settings.rafters.minSpacing = 1000;
    settings.rafters.enabled = true;
    settings.hipValleys.enabled = true;
    SelectSize(settings.hipValleys.sizes, 50, 150);
    CRafterKitSystem system(settings, 0.001);
    system.FindEdges(roof);
    system.LayoutRafters(roof);
    // The grid is anchored at (0, 0); the lines x = 0 on the south face and
    // y = 0 on the east face only touch the face at its eave corner.
    const auto south = OnFace(system, roof.faces[0].get());
    const auto east = OnFace(system, roof.faces[1].get());
    ASSERT_EQ(south.size(), 9u);
    ASSERT_EQ(east.size(), 5u);
    EXPECT_EQ(system.Rafters().size(), 28u);
    ExpectNear(south.front()->FirstPoint(), Vector2D(1000, 0), 1e-9);
    ExpectNear(south.front()->SecondPoint(), Vector2D(1000, 1000), 1e-9);
    ExpectNear(east.front()->FirstPoint(), Vector2D(10000, 1000), 1e-9);
    ExpectNear(east.front()->SecondPoint(), Vector2D(9000, 1000), 1e-9);

    // The last south rafter ends on the east hip at -45 degrees and is cut
    // back by half the hip width across it.
    system.CreateRafters();
    const std::vector<MemberView> members = MemberViews();
    ASSERT_EQ(members.size(), 28u);
    const MemberView& last = members[8];
    EXPECT_EQ(last.kind, "rafter");
    EXPECT_NEAR(Real(last.fields, 13), -45, 1e-9);
    EXPECT_NEAR(Real(last.fields, 9), 1000 - 25 * std::sqrt(2.0), 1e-6);
}

TEST_F(RafterLayoutTest, SecondEndsOnARidgeAreCutBackOnlyForRidgeStyleZero) {
    // Rafter length from the bearing point to the ridge (3000), less the cut
    // back; style 1 instead hands the drop and half the ridge width on.
    const struct {
        bool ridgesOn;
        int32_t style;
        double length, drop, cutBack;
    } cases[] = {{true, 0, 2975, 0, 0}, {true, 1, 3000, 40, 25}, {false, 0, 3000, 0, 0}};
    LoadDrawing("roof_gable_inset");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ridgesOn << " " << c.style);
        CRoof roof(Named("Roof"));
        data::tagFramerData settings = Settings(false);
        settings.rafters.enabled = true;
        settings.ridges.enabled = c.ridgesOn;
        settings.ridges.ridgeStyle = c.style;
        settings.ridges.ridgeDrop = 40;
        SelectSize(settings.ridges.sizes, 50, 200);
        settings.trimmers.enabled = true;
        SelectSize(settings.trimmers.sizes, 60, 150);
        CRafterKitSystem system(settings, 0.001);
        system.FindEdges(roof);
        system.LayoutRafters(roof);
        EXPECT_EQ(system.TrimmerCutBack(), 60);
        EXPECT_EQ(system.RidgeDrop(), c.drop);
        EXPECT_EQ(system.RidgeCutBack(), c.cutBack);
        const size_t before = Members().size();
        system.CreateRafters();
        const std::vector<MemberView> members = MemberViews();
        ASSERT_EQ(members.size(), before + 34);
        const MemberView& first = members[before];
        EXPECT_NEAR(Real(first.fields, 9), c.length, 1e-9);
        EXPECT_EQ(Real(first.fields, 17), c.drop);
        EXPECT_EQ(Real(first.fields, 18), c.cutBack);
    }
}

TEST_F(RafterLayoutTest, AlignedSymmetricGableSharesEveryRidgePosition) {
    LoadDrawing("roof_gable_inset");
    CRoof roof(Named("Roof"));
    CRafterKitSystem system(Settings(true), 0.001);
    system.FindEdges(roof);
    system.LayoutRafters(roof);
    // The ridge (moved in by 25 at both square ends) is 9950 long; with the
    // range 600 to 800 it takes (9950/800 + 9950/600)/2 = 14.51, so 15 gaps.
    ASSERT_EQ(system.RafterEdges().size(), 1u);
    std::vector<PositionRow> rows;
    for (int k = 0; k <= 15; ++k)
        rows.push_back({{9975 - 9950.0 / 15 * k, 3000}, -1, 1});
    ExpectPositions(roof, system.RafterEdges()[0], rows, false);
    // One rafter on each face through each position.
    ASSERT_EQ(system.Rafters().size(), 32u);
    for (size_t i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        const CRafter& rafter = system.Rafters()[i];
        const double x = rows[i / 2].point.x;
        EXPECT_EQ(rafter.Face(), roof.faces[i % 2].get());
        ExpectNear(rafter.FirstPoint(), Vector2D(x, i % 2 == 0 ? 0 : 6000), 1e-6);
        ExpectNear(rafter.SecondPoint(), Vector2D(x, 3000), 1e-6);
    }
}

TEST_F(RafterLayoutTest, AlignedHipMergesNearPositionsAndKeepsTheOthersApart) {
    LoadDrawing("roof_hipped_unequal");
    CRoof roof(Named("Roof"));
    CRafterKitSystem system(Settings(true), 0.001);
    system.FindEdges(roof);
    system.LayoutRafters(roof);
    // Hips, then the ridge: (10000,0)-(8000,3000) south/east, the ridge,
    // (0,0)-(2000,3000) south/west, then the two north hips.
    ASSERT_EQ(system.RafterEdges().size(), 5u);
    // The hip's faces meet it at factors 2 / sqrt 13 and 3 / sqrt 13: their
    // spacings 600 to 800, seen along the hip, do not overlap, and each face
    // takes the mean spacing over its own factor.
    const CRafterEdge hip(system.Edges()[1], 600, 800, 0);
    ASSERT_FALSE(hip.HasCommonRange());
    EXPECT_NEAR(system.GapSpacing(hip, Vector2D(0, 0), Vector2D(100, 0), 0.5), 1400, 1e-9);
    // Along the first hip (length 1000 * sqrt 13) the faces have no common
    // spacing range: the south face steps 700 / (2 / sqrt 13) and the east
    // face 700 / (3 / sqrt 13). At t (point (10000 - 2t, 3t)) the south face
    // has 0, 350, 700, 1000 and the east face 0, 233.3, 466.7, 700, 933.3,
    // 1000. 350 and 233.3 merge to their middle; 466.7 stays apart; 700
    // coincides; the east 933.3 merges with the south end, which stays as a
    // break point; the east end follows.
    const auto at = [](double t) { return Vector2D(10000 - 2 * t, 3 * t); };
    ExpectPositions(roof, system.RafterEdges()[0],
                    {{at(0), -1, 1},
                     {at(875.0 / 3), -1, 1},
                     {at(1400.0 / 3), 1, 1},
                     {at(700), -1, 1},
                     {at(2900.0 / 3), 1, 1},
                     {at(1000), 0, 0},
                     {at(1000), 1, 0}},
                    true);
    // The south rafter at x = 8000 is reached from the hip's end and again
    // from the ridge's start, and placed once.
    size_t atRidgeEnd = 0;
    for (const CRafter* rafter : OnFace(system, roof.faces[0].get())) {
        if ((rafter->FirstPoint() - Vector2D(8000, 0)).Length() < 1e-6)
            ++atRidgeEnd;
    }
    EXPECT_EQ(atRidgeEnd, 1u);
}

TEST_F(RafterLayoutTest, GapSpacingFollowsTheCommonRange) {
    LoadDrawing("roof_gable_inset");
    CRoof roof(Named("Roof"));
    CRafterKitSystem system(Settings(true), 0.001);
    system.FindEdges(roof);
    const CRafterEdge ridge(system.Edges()[2], 1000, 1200, 0);
    ASSERT_TRUE(ridge.HasCommonRange());
    // L not above the range start is one gap; otherwise n is the mean of
    // L / 1200 and L / 1000, halves going up.
    const std::pair<double, double> cases[] = {
        {900, 900}, {1000, 1000}, {2500, 1250}, {2750, 2750.0 / 3}, {3300, 1100}};
    for (const auto& [length, spacing] : cases) {
        SCOPED_TRACE(length);
        EXPECT_NEAR(system.GapSpacing(ridge, Vector2D(0, 3000), Vector2D(length, 3000), 1), spacing,
                    1e-9);
    }
}

TEST_F(RafterLayoutTest, AGapSpacingThatDoesNotStepLeavesOnlyTheGapEnds) {
    LoadDrawing("roof_gable_inset");
    CRoof roof(Named("Roof"));
    CRafterKitSystem system(Settings(true), 0.001);
    system.FindEdges(roof);
    RoofObjects::CRoofFace* south = roof.faces[0].get();
    const double kInfinity = std::numeric_limits<double>::infinity();
    for (const double spacing : {0.0, 0.0005, 0.001, -5.0, kInfinity, std::nan("")}) {
        SCOPED_TRACE(spacing);
        CRafterEdge edge(system.Edges()[2], 600, 800, 0);
        system.FillPositions(edge, Vector2D(0, 3000), Vector2D(1000, 3000), spacing, south);
        ExpectPositions(roof, edge, {{{0, 3000}, 0, 0}, {{1000, 3000}, 0, 0}}, true);
    }
    // A stepping gap: break points at both ends, filled positions between;
    // a start already in the list is not repeated.
    CRafterEdge edge(system.Edges()[2], 600, 800, 0);
    edge.AppendPosition(RoofObjects::RafterPosition(Vector2D(0, 3000), south));
    system.FillPositions(edge, Vector2D(0, 3000), Vector2D(1000, 3000), 400, south);
    ExpectPositions(
        roof, edge,
        {{{0, 3000}, 0, 1}, {{400, 3000}, 0, 1}, {{800, 3000}, 0, 1}, {{1000, 3000}, 0, 0}}, true);
}

TEST_F(RafterLayoutTest, OpeningsPutBreakPointsBesideThemUnlessAtTheEaveStart) {
    LoadDrawing("roof_gable_inset");
    CRoof roof(Named("Roof"));
    CRafterKitSystem system(Settings(true), 0.001);
    system.FindEdges(roof);
    RoofObjects::CRoofFace* south = roof.faces[0].get();
    const auto addOpening = [&](double x0, double x1) {
        auto opening = std::make_unique<MathUtils::CPolygon3D>();
        for (const Vector2D& p :
             {Vector2D(x0, 1000), Vector2D(x1, 1000), Vector2D(x1, 2000), Vector2D(x0, 2000)})
            opening->AddPlanPoint(p);
        opening->SetClosed(true);
        south->openingRects.push_back(std::move(opening));
    };
    addOpening(0, 1000); // reaches the eave's start: no break points
    addOpening(2000, 3000);
    CRafterEdge ridge(system.Edges()[2], 600, 800, 25);
    system.CollectBreakPoints(ridge, south);
    // Beside the opening by half a rafter, nearest to the ridge's start
    // (9975) first.
    ExpectPositions(
        roof, ridge,
        {{{9975, 3000}, 0, 1}, {{3025, 3000}, 0, 1}, {{1975, 3000}, 0, 1}, {{25, 3000}, 0, 1}},
        true);
    // Gaps 6950, 1050 and 1950 take 10, 2 and 3 steps; break points keep
    // the filled mark 0.
    system.SpaceRafterPositions(ridge, south, ridge.FirstFaceFactor());
    std::vector<PositionRow> rows;
    for (int k = 0; k <= 10; ++k)
        rows.push_back({{9975 - 695.0 * k, 3000}, 0, k == 0 || k == 10 ? 0 : 1});
    rows.push_back({{2500, 3000}, 0, 1});
    rows.push_back({{1975, 3000}, 0, 0});
    rows.push_back({{1325, 3000}, 0, 1});
    rows.push_back({{675, 3000}, 0, 1});
    rows.push_back({{25, 3000}, 0, 0});
    ExpectPositions(roof, ridge, rows, true);
}
