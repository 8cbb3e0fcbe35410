// Beams and purlins on fixture roofs, worked out by hand: rafter pairs at
// the chosen frequency in both layouts, joists, flush beams and collar ties
// between the bearing points, purlin rows with their spacing and their cuts
// against hips.
#include "FramerSystemFixture.h"

#include <cmath>
#include <optional>

using RafterKit::CRafterKitSystem;
using RoofObjects::CRafter;
using RoofObjects::CRoof;

namespace {

// The gable fixture: south pitch atan 3/4 with a 300 inset, north 45
// degrees with the same inset, bearing height 2400.
class BeamsTest : public FramerSystemTest {
protected:
    void SetUp() override {
        FramerSystemTest::SetUp();
        settings_.emplace();
        LoadDrawing("roof_gable_inset");
        roof_ = std::make_unique<CRoof>(Named("Roof"));
        SelectSize(settings_->rafters.sizes, 50, 150);
        settings_->rafters.minSpacing = 600;
        settings_->rafters.maxSpacing = 800;
        settings_->SetAlignRafters(false);
        settings_->beams.enabled = true;
        SelectSize(settings_->beams.joistSizes, 40, 200);
        SelectSize(settings_->beams.beamSizes, 50, 150);
        settings_->beams.beamHeight = 1000;
    }

    // Lays out and pairs the rafters.
    std::unique_ptr<RecordingSystem> Paired() {
        auto system = std::make_unique<RecordingSystem>(*settings_, 0.001);
        system->FindEdges(*roof_);
        system->LayoutRafters(*roof_);
        system->PairRafters(*roof_);
        return system;
    }

    // Indexes of the pairs' rafters in the rafter list.
    static std::vector<std::pair<long, long>> PairIndexes(const CRafterKitSystem& system) {
        std::vector<std::pair<long, long>> out;
        const CRafter* base = system.Rafters().data();
        for (const auto& [a, b] : system.RafterPairs())
            out.emplace_back(a - base, b - base);
        return out;
    }

    void AddSouthOpening() {
        auto opening = std::make_unique<MathUtils::CPolygon3D>();
        for (const Vector2D& p : {Vector2D(2000, 1000), Vector2D(3000, 1000), Vector2D(3000, 2000),
                                  Vector2D(2000, 2000)})
            opening->AddPlanPoint(p);
        opening->SetClosed(true);
        roof_->faces[0]->openingRects.push_back(std::move(opening));
    }

    // Made once the host is set up: the settings read the host.
    std::optional<data::tagFramerData> settings_;
    std::unique_ptr<CRoof> roof_;
};

} // namespace

TEST_F(BeamsTest, EveryOtherRafterSkipsTheFirstSpacedPairButTakesTheFirstAlignedOne) {
    settings_->beams.frequency = 1;
    // Spaced: south rafters 0 to 16 at x = 25 + 600k, north rafters 17 to
    // 33 from x = 9625 down; every second matched pair gets a beam.
    std::vector<std::pair<long, long>> expected;
    for (long k = 1; k < 17; k += 2)
        expected.emplace_back(k, 33 - k);
    EXPECT_EQ(PairIndexes(*Paired()), expected);
    // Aligned: the ridge positions 0, 2, ..., 14; rafters alternate south,
    // north along the ridge.
    settings_->SetAlignRafters(true);
    expected.clear();
    for (long k = 0; k < 16; k += 2)
        expected.emplace_back(2 * k, 2 * k + 1);
    EXPECT_EQ(PairIndexes(*Paired()), expected);
}

TEST_F(BeamsTest, ARafterCrossingAnOpeningGetsNoPartner) {
    AddSouthOpening(); // crossed by the south rafter at x = 2425
    const auto system = Paired();
    const auto pairs = PairIndexes(*system);
    ASSERT_EQ(pairs.size(), 16u);
    for (const auto& [a, b] : pairs) {
        EXPECT_NE(a, 4);
        EXPECT_NE(b, 29); // its north partner at x = 2425
    }
}

TEST_F(BeamsTest, JoistsFlushBeamsAndCollarTiesSpanTheFirstPair) {
    // The first pair: rafters at x = 25, bearing at y = 0 and y = 6000, inset
    // 300 each. Flush beam and collar tie at h = 1000: h / tan = 1333.3
    // south and 1000 north; the collar ties beside rafters come in by the
    // rafter depth over sin (250 south, 150 sqrt 2 north) and sit 50 to each
    // side.
    const double south = 300 + 4000.0 / 3, north = 1300;
    const double southTie = south - 250, northTie = north - 150 * std::sqrt(2.0);
    const struct {
        int32_t kind;
        bool raftersOn;
        std::vector<double> xs;
        double startY, endY, width, z;
    } cases[] = {
        {0, true, {25}, 300, 5700, 40, 2400},
        {1, true, {25}, south, 6000 - north, 50, 3400},
        {2, true, {-25, 75}, southTie, 6000 - northTie, 50, 3400},
        {2, false, {25}, south, 6000 - north, 50, 3400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.raftersOn);
        settings_->beams.beamKind = c.kind;
        settings_->rafters.enabled = c.raftersOn;
        const size_t before = Members().size();
        const auto system = Paired();
        ASSERT_EQ(system->RafterPairs().size(), 17u);
        system->CreateBeams();
        const std::vector<MemberView> members = MemberViews();
        ASSERT_EQ(members.size(), before + 17 * c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            const MemberView& beam = members[before + i];
            EXPECT_EQ(beam.kind, "beam");
            ExpectNear(system->recorder->origins[i], Vector2D(c.xs[i], c.startY), 1e-6);
            EXPECT_NEAR(beam.rotation, 90, 1e-9);
            EXPECT_NEAR(Real(beam.fields, 9), c.endY - c.startY, 1e-6);
            EXPECT_NEAR(Real(beam.fields, 1), c.width, 1e-9);
            EXPECT_NEAR(Real(beam.fields, 15), 90 - std::atan(0.75) * 180 / M_PI, 1e-9);
            EXPECT_NEAR(Real(beam.fields, 16), 45, 1e-9);
            EXPECT_NEAR(beam.z, c.z, 1e-9);
        }
    }
}

TEST_F(BeamsTest, LevelRaftersGetJoistsButNoFlushBeamsOrCollarTies) {
    roof_->faces[0]->rise = 0; // south rafters lie level
    const std::pair<int32_t, size_t> cases[] = {{0, 17}, {1, 0}, {2, 0}, {3, 0}};
    for (const auto& [kind, count] : cases) {
        SCOPED_TRACE(kind);
        settings_->beams.beamKind = kind;
        const size_t before = Members().size();
        const auto system = Paired();
        system->CreateBeams();
        EXPECT_EQ(Members().size(), before + count);
    }
}

TEST_F(FramerSystemTest, RaftersMeetingAtAHipAreNoPair) {
    LoadDrawing("roof_hipped");
    CRoof roof(Named("Roof"));
    data::tagFramerData settings;
    settings.rafters.minSpacing = 1000;
    settings.SetAlignRafters(false);
    settings.beams.enabled = true;
    RecordingSystem system(settings, 0.001);
    system.FindEdges(roof);
    system.LayoutRafters(roof);
    system.PairRafters(roof);
    // South rafters at x = 1000 to 9000; those at 1000, 2000, 8000 and 9000
    // end on a hip where an east or west rafter ends too, square to them.
    // Only the five reaching the ridge find a partner across it.
    ASSERT_EQ(system.RafterPairs().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& [south, north] = system.RafterPairs()[i];
        const double x = 3000 + 1000.0 * static_cast<double>(i);
        ExpectNear(south->SecondPoint(), Vector2D(x, 3000), 1e-9);
        ExpectNear(north->FirstPoint(), Vector2D(x, 6000), 1e-9);
    }
}

namespace {

// The hipped fixture: four 45-degree faces, no inset; hips 50 wide.
class PurlinsTest : public FramerSystemTest {
protected:
    void SetUp() override {
        FramerSystemTest::SetUp();
        settings_.emplace();
        LoadDrawing("roof_hipped");
        roof_ = std::make_unique<CRoof>(Named("Roof"));
        settings_->hipValleys.enabled = true;
        SelectSize(settings_->hipValleys.sizes, 50, 150);
        settings_->purlins.enabled = true;
        SelectSize(settings_->purlins.sizes, 50, 100);
        settings_->purlins.startHeight = 600;
    }

    std::unique_ptr<RecordingSystem> LaidOut() {
        auto system = std::make_unique<RecordingSystem>(*settings_, 0.001);
        system->FindEdges(*roof_);
        system->LayoutPurlins(*roof_);
        return system;
    }

    // Made once the host is set up: the settings read the host.
    std::optional<data::tagFramerData> settings_;
    std::unique_ptr<CRoof> roof_;
};

} // namespace

TEST_F(PurlinsTest, RowsAreSpacedUpToTheReachAndCutAtTheHips) {
    const auto system = LaidOut();
    EXPECT_EQ(system->FaceReach(*roof_->faces[0]), 3000);
    // Reach 3000, start 600 (start height over a slope of 1), width 50:
    // S = (3000 - 600 - 100) / 4 = 575. Each face's line is lifted by
    // 25 + 100 = 125, then 600: rows at 725, 1300, 1875 and 2450 from the
    // eave, each running hip to hip.
    ASSERT_EQ(system->Purlins().size(), 16u);
    system->CreatePurlins();
    const std::vector<MemberView> members = MemberViews();
    ASSERT_EQ(members.size(), 16u);
    const double cut = 25 * std::sqrt(2.0); // half the hip width across 45 degrees
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const double d = 725 + 575.0 * row;
        // South: from the west hip to the east hip, rising along x.
        const MemberView& south = members[static_cast<size_t>(row)];
        EXPECT_EQ(south.kind, "purlin");
        ExpectNear(system->recorder->origins[static_cast<size_t>(row)], Vector2D(d + cut, d), 1e-6);
        EXPECT_NEAR(south.rotation, 0, 1e-9);
        EXPECT_NEAR(Real(south.fields, 9), 10000 - 2 * d - 2 * cut, 1e-6);
        EXPECT_NEAR(Real(south.fields, 15), -45, 1e-9);
        EXPECT_NEAR(Real(south.fields, 16), 45, 1e-9);
        // East: from its south hip up along y.
        const MemberView& east = members[static_cast<size_t>(4 + row)];
        ExpectNear(system->recorder->origins[static_cast<size_t>(4 + row)],
                   Vector2D(10000 - d, d + cut), 1e-6);
        EXPECT_NEAR(east.rotation, 90, 1e-9);
    }
}

TEST_F(PurlinsTest, RowsStopAtTheFaceAndAtTheRowCount) {
    // Purlins 1500 wide: 2 * 1500 exceeds 3000 - 600, so S = 2400 and the
    // second row (at 850 + 600 + 2400 from the eave) lies beyond every face.
    SelectSize(settings_->purlins.sizes, 1500, 100);
    settings_->purlins.sizes.selected = 1;
    settings_->purlins.rowCount = 2;
    EXPECT_EQ(LaidOut()->Purlins().size(), 4u);
    // No rows at all below one row.
    settings_->purlins.rowCount = 0;
    EXPECT_TRUE(LaidOut()->Purlins().empty());
}

TEST_F(PurlinsTest, ALevelMainFaceGetsNoRowsAndLeavesTheStartAlone) {
    roof_->faces[1]->rise = 0; // east
    const auto system = LaidOut();
    // The other faces keep their four rows each, starting at 725.
    ASSERT_EQ(system->Purlins().size(), 12u);
    system->CreatePurlins();
    const std::vector<MemberView> members = MemberViews();
    ASSERT_EQ(members.size(), 12u);
    EXPECT_NEAR(system->recorder->origins[0].y, 725, 1e-6);
    for (const MemberView& member : members)
        EXPECT_TRUE(std::isfinite(member.z));
}
