// Roof edges, rafters, rafter edges and purlins on faces set up by hand or
// from fixtures: the order of the ends, the pitch cut-offs, each cut kind of
// a shared hip with the double-cut rule, rafter bearing and level offset,
// pieces split by an opening, spacing ranges, and the settings' spacing pair.
#include "RafterKitFixture.h"

#include "FramerData.h"
#include "Purlin.h"
#include "Rafter.h"
#include "RafterEdge.h"
#include "RoofEdge.h"

#include "simhost/DocumentJson.h"

#include <cmath>
#include <numbers>
#include <string>

using RoofObjects::CEdge;
using RoofObjects::CRoof;
using RoofObjects::CRoofFace;

namespace {

// Records the hip or valley it is asked for and makes no object.
class RecordingCreator : public ObjectCreator::CDxNormalObjectCreator {
public:
    // Keeps only the latest call's arguments, which is enough because the hip test makes a new
    // creator for each case and asks for one member. The unnamed doubles are not recorded, so no
    // test here can check them.
    intptr_t CreateHipValley(const Vector2D& origin, double, double, double, double pitch,
                             double valueA, double length, double cutLength, double, double,
                             const char* cutKind, double secondCutDepth) override {
        this->origin = origin;
        this->pitch = pitch;
        this->valueA = valueA;
        this->length = length;
        this->cutLength = cutLength;
        this->cutKind = cutKind;
        this->secondCutDepth = secondCutDepth;
        return 0;
    }
    // Appends instead of overwriting, because one rafter can ask for several members and the order
    // in which it asks is part of what the tests check.
    intptr_t CreateRafter(const Vector2D& origin, double rotation, double, double, double pitch,
                          double valueA, double length, double cutLength, double angleC,
                          double angleD, const char* cutKind, double secondCutDepth, double valueE,
                          double valueF) override {
        // The braces fill Piece in its declaration order, so a field moved in the struct must move
        // here and in CreatePurlin too. Two neighbouring doubles exchanged by mistake would still
        // compile.
        pieces.push_back({origin, rotation, pitch, valueA, length, cutLength, angleC, angleD,
                          cutKind, secondCutDepth, valueE, valueF});
        return 0;
    }
    intptr_t CreatePurlin(const Vector2D& origin, double length, double rotation, double, double,
                          double startAngle, double endAngle) override {
        // Purlins share the rafters' record: the start angle lands in angleC and the end angle in
        // angleD, and what a purlin call does not carry is set to 0 or empty.
        pieces.push_back({origin, rotation, 0, 0, length, 0, startAngle, endAngle, "", 0, 0, 0});
        return 0;
    }

    Vector2D origin;
    double pitch = 0, valueA = 0, length = 0, cutLength = 0, secondCutDepth = 0;
    // A std::string copies the text, so it stays readable after the call, and comparing it with a
    // literal compares characters, not pointers.
    std::string cutKind;

    struct Piece {
        Vector2D origin;
        double rotation, pitch, valueA, length, cutLength, angleC, angleD;
        std::string cutKind;
        double secondCutDepth, valueE, valueF;
    };
    std::vector<Piece> pieces;
};

constexpr double kDegree = std::numbers::pi / 180;

// A face whose eave runs along the x axis, sloping up towards +y.
CRoofFace& AddFace(CRoof& roof, double rise, double run) {
    // The roof owns the face through a unique_ptr. A later push_back moves the pointers but not
    // the faces, so references returned earlier stay valid while a second face is added.
    roof.faces.push_back(std::make_unique<CRoofFace>(&roof));
    CRoofFace& face = *roof.faces.back();
    // The bearing line coincides with the eave here; a test that needs them apart moves the
    // bearing line afterwards.
    face.eaveStart = face.bearingStart = Vector2D(0, 0);
    face.eaveEnd = face.bearingEnd = Vector2D(1000, 0);
    face.upslope = Vector2D(0, 1);
    face.rise = rise;
    face.run = run;
    return face;
}

class RoofEdgeTest : public RafterKitTest {};

} // namespace

TEST_F(RoofEdgeTest, SetEndsPutsTheStartNearerTheEave) {
    CRoof roof;
    roof.inset = 120;
    CRoofFace& face = AddFace(roof, 1, 2);
    CEdge edge(nullptr);
    // The upper end is passed first. At a slope of 1 in 2 the point at y = 400 is 200 high and the
    // one at y = 0 has no height, so SetEnds must exchange them.
    edge.SetEnds(Vector2D(300, 400), Vector2D(100, 0), &face);
    ExpectNear(edge.start, Vector2D(100, 0));
    ExpectNear(edge.end, Vector2D(300, 400));
    EXPECT_NEAR(edge.startHeight, 0, 1e-9);
    EXPECT_NEAR(edge.endHeight, 200, 1e-9);
    ExpectNear(edge.eaveCrossing, Vector2D(100, 0), 1e-9);
    // The hip runs 200 along the eave and 400 up the slope, about 63.43 degrees from the eave. Its
    // pitch is taken over its plan length of 447.21, so a height of 200 gives about 24.09 degrees,
    // less than the face's own 26.57.
    EXPECT_NEAR(edge.eaveAngle, std::atan2(400, 200) / kDegree, 1e-9);
    EXPECT_EQ(edge.roofInset, 120);
    EXPECT_NEAR(edge.Pitch(), std::atan(200 / std::hypot(200, 400)) / kDegree, 1e-9);

    // Ends within 0.1 of the same height are level; 80 degrees or more is no pitch.
    edge.endHeight = 0.09;
    EXPECT_EQ(edge.Pitch(), 0);
    // The factor 1.0001 lifts the height just past 80 degrees, so that rounding cannot bring the
    // angle back under the limit and turn the expected 0 into a pitch.
    edge.endHeight = std::hypot(200, 400) * std::tan(80 * kDegree) * 1.0001;
    EXPECT_EQ(edge.Pitch(), 0);
}

TEST_F(RoofEdgeTest, SharedHipCutsByCutKind) {
    // Member 50 x 200, mostly at a pitch of 30 degrees, its line crossing the eave
    // 100 before its start: c = 100 - 25 = 75 before the cut kind.
    const double along = 1000;
    const double t30 = std::tan(30 * kDegree);
    struct Case {
        int32_t kind;
        double thickness, doubleCut;
        double pitch;
        const char* word;
        double cut, secondCut;
    };
    // For a member 200 deep, a roof 300 thick and a double cut of 200 this is 75 - 200 + 346.41 =
    // 221.41.
    const double c1Large = 75 + (200 - 300) / 0.5 + 200 / t30; // the double cut's plumb part
    // Horizontal adds 100 / 0.5 to 75, giving 275; Square adds 100, giving 175; kind 7 gets the
    // word Square but no addition. With a 300 thick roof, a double cut of 50 gives -125 + 86.60 =
    // -38.40 and leaves no second cut. A double cut of 200 reaches 221.41, so the cut stays at 75
    // and the excess of 146.41 times tan 30 gives a second cut of 84.53.
    const Case cases[] = {
        {1, 100, 0, 30, "Vertical", 75, 0},
        {2, 100, 0, 30, "Horizontal", 75 + 100 / 0.5, 0},
        {4, 100, 0, 30, "Square", 75 + 200 * 0.5, 0},
        {7, 100, 0, 30, "Square", 75, 0},
        {3, 100, 50, 30, "Double", 275, 50},                   // roof thinner than the member
        {3, 300, 50, 30, "Double", -125 + 50 / t30, 0},        // plumb part below the start
        {3, 300, 200, 30, "Double", 75, (c1Large - 75) * t30}, // plumb part kept
        // A level hip: the steps that divide by the sine or tangent are left out.
        {2, 100, 0, 0, "Horizontal", 75, 0},
        {3, 300, 50, 0, "Double", 75, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.thickness);
        CRoof roof;
        roof.thickness = c.thickness;
        roof.doubleCutHeight = c.doubleCut;
        CRoofFace& face = AddFace(roof, 1, 1);
        face.cutKind = c.kind;
        face.bearingHeight = 2400;
        RecordingCreator creator;
        CEdge edge(&creator);
        edge.memberSize = {25.4, 50, 25.4, 200};
        // Only the first face is set, so the cut kind, the thickness and the double cut height all
        // reach the edge through this face and its roof.
        edge.firstFace = &face;
        edge.isShared = 1;
        edge.eaveCrossing = Vector2D(0, -100);
        edge.start = Vector2D(0, 0);
        edge.end = Vector2D(0, along - 100);
        // The height belongs to the 1000 between the eave crossing and the end, not to the 900
        // from the start. Measured over 900 the 30 degree cases would come out near 32.68 degrees.
        edge.endHeight = along * std::tan(c.pitch * kDegree);
        edge.roofInset = 100;
        edge.inset = 100;
        edge.eaveAngle = 30;
        edge.CreateHipValleyMember(nullptr);
        EXPECT_NEAR(creator.pitch, c.pitch, 1e-9);
        EXPECT_NEAR(creator.cutLength, c.cut, 1e-9);
        EXPECT_EQ(creator.cutKind, c.word);
        EXPECT_NEAR(creator.secondCutDepth, c.secondCut, 1e-9);
        EXPECT_NEAR(creator.valueA, 200, 1e-9);
        // Just one case has a cut that is not positive, the -38.40 one, and there the member is 25
        // shorter: 975 instead of 1000.
        EXPECT_NEAR(creator.length, c.cut <= 0 ? along - 25 : along, 1e-9);
        ExpectNear(creator.origin, Vector2D(0, -100));
    }
}

TEST_F(RoofEdgeTest, SpacingPairTakesTheDefaultForUnsetOrNegativeValues) {
    data::tagFramerData settings;
    for (const double stored : {0.0, 0.001, -5.0}) {
        // Both fields are written again on each pass, because asking for a spacing also stores the
        // default in the record and would hide the next value.
        settings.rafters.minSpacing = stored;
        settings.rafters.maxSpacing = stored;
        EXPECT_EQ(settings.MinSpacing(), 600) << stored;
        EXPECT_EQ(settings.MaxSpacing(), 800) << stored;
    }
    // Just above the 0.001 that still counts as unset, so this pins the limit from the other side.
    settings.rafters.minSpacing = 0.002;
    EXPECT_EQ(settings.MinSpacing(), 0.002);
}

TEST_F(RoofEdgeTest, RafterEndsPitchLevelOffsetAndBearingPoint) {
    CRoof roof;
    roof.minPitch = 30;
    CRoofFace& face = AddFace(roof, 1, 1);
    face.bearingStart = Vector2D(0, 100);
    face.bearingEnd = Vector2D(1000, 100);
    RoofObjects::CRafter rafter(nullptr, {25.4, 50, 25.4, 200}, 300, 0, 0, 0);
    EXPECT_TRUE(rafter.SetEnds(Vector2D(500, 0), Vector2D(500, 800), &face));
    EXPECT_NEAR(rafter.Pitch(), 45, 1e-9);
    // The inset of 300 times the difference of the two tangents: 300 at the rafter's 45 degrees
    // less 173.21 at the roof's minimum of 30 gives 126.79.
    EXPECT_NEAR(rafter.LevelOffset(), 300 - 300 * std::tan(30 * kDegree), 1e-9);
    ExpectNear(rafter.BearingPoint(), Vector2D(500, 0), 1e-9);
    EXPECT_TRUE(rafter.BearsOnEave());
    EXPECT_EQ(rafter.Inset(), 300);

    // Crossing the eave's line beyond the eave: it bears on the bearing line.
    rafter.SetEnds(Vector2D(2000, 0), Vector2D(2000, 800), &face);
    // The bearing line ends at x = 1000, yet the point is found at x = 2000, so the line is taken
    // as running on past its ends. The same rafter object is used again, which shows that the
    // inset of 300 falls to 0 with the new ends.
    ExpectNear(rafter.BearingPoint(), Vector2D(2000, 100), 1e-9);
    EXPECT_EQ(rafter.Inset(), 0);
    EXPECT_FALSE(rafter.BearsOnEave());

    // A negative rise exchanges the ends and keeps the pitch positive.
    CRoof other;
    CRoofFace& falling = AddFace(other, -1, 1);
    RoofObjects::CRafter reversed(nullptr, {}, 0, 0, 0, 0);
    reversed.SetEnds(Vector2D(500, 800), Vector2D(500, 0), &falling);
    ExpectNear(reversed.FirstPoint(), Vector2D(500, 0));
    EXPECT_NEAR(reversed.Pitch(), 45, 1e-9);
}

class FixtureObjectsTest : public RoofEdgeTest {
protected:
    void SetUp() override {
        // The base class goes first, since the drawing is loaded into its host.
        RoofEdgeTest::SetUp();
        std::string error;
        // A failed ASSERT in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with a null roof_ or an empty face list.
        ASSERT_TRUE(simhost::LoadDrawingFile(
            host_, std::string(DRAWING_FIXTURES) + "/roof_skylight.json", error))
            << error;
        roof_ = std::make_unique<CRoof>(host_.Doc().FindByName("Roof"));
        ASSERT_EQ(roof_->faces.size(), 1u);
    }
    std::unique_ptr<CRoof> roof_;
    RecordingCreator creator_;
};

TEST_F(FixtureObjectsTest, RafterAcrossAnOpeningMakesTwoPieces) {
    // The opening spans y 1000 to 2000; trimmer cut-back 30, upper end 20.
    RoofObjects::CRafter rafter(&creator_, {25.4, 50, 25.4, 200}, 250, 30, 5, 6);
    rafter.SetEnds(Vector2D(2500, 0), Vector2D(2500, 3000), roof_->faces[0].get());
    rafter.SetSecondEndCutBack(20);
    rafter.SetSecondEndAngle(12);
    rafter.SetFirstEndAngle(7);
    EXPECT_TRUE(rafter.CrossesOpening());
    rafter.CreateMembers(nullptr);
    ASSERT_EQ(creator_.pieces.size(), 2u);
    const auto& first = creator_.pieces[0];
    ExpectNear(first.origin, Vector2D(2500, 0), 1e-9);
    EXPECT_NEAR(first.rotation, 90, 1e-9);
    // The lower piece runs from the eave to the opening at 1000 and loses only the trimmer
    // cut-back of 30, giving 970. The cut-back of 20 belongs to the rafter's upper end and does
    // not touch it.
    EXPECT_NEAR(first.length, 1000 - 30, 1e-9);
    EXPECT_NEAR(first.valueA, 250, 1e-9);
    // The second end's angle of 12 is not used where the opening cuts the rafter; it appears as
    // angleC of the upper piece, while the first end's 7 stays with this one.
    EXPECT_EQ(first.angleC, 0);
    EXPECT_EQ(first.angleD, 7);
    EXPECT_EQ(first.valueE, 0);
    const auto& second = creator_.pieces[1];
    // The upper piece starts 30 beyond the opening's edge at 2000 and stops 20 short of 3000,
    // which leaves 950.
    ExpectNear(second.origin, Vector2D(2500, 2030), 1e-9);
    EXPECT_NEAR(second.length, 1000 - 20 - 30, 1e-9);
    EXPECT_EQ(second.cutLength, 0.001);
    EXPECT_EQ(second.cutKind, "Horizontal"); // eave cut style 2
    EXPECT_EQ(second.angleC, 12);
    EXPECT_EQ(second.valueE, 5);
    EXPECT_EQ(second.valueF, 6);
}

TEST_F(FixtureObjectsTest, PurlinAcrossAnOpeningMakesTwoMembersWithBothCuts) {
    RoofObjects::CPurlin purlin(&creator_, {25.4, 50, 25.4, 100});
    purlin.SetEnds(Vector2D(1000, 1500), Vector2D(4000, 1500), 0, roof_->faces[0].get());
    EXPECT_NEAR(purlin.Height(), (1250 - 25) * 1.0 - 100, 1e-9);
    purlin.SetStartCut(10, 3);
    purlin.SetEndCut(20, 4);
    purlin.CreateMembers(nullptr);
    ASSERT_EQ(creator_.pieces.size(), 2u);
    ExpectNear(creator_.pieces[0].origin, Vector2D(1010, 1500), 1e-9);
    // The uncut runs are 1000 to 1900 and 3000 to 4000. Each loses 10 at its start and 20 at its
    // end, also on the side of the opening, so the lengths are 870 and 970.
    EXPECT_NEAR(creator_.pieces[0].length, 900 - 30, 1e-9);
    ExpectNear(creator_.pieces[1].origin, Vector2D(3010, 1500), 1e-9);
    EXPECT_NEAR(creator_.pieces[1].length, 1000 - 30, 1e-9);
    EXPECT_EQ(creator_.pieces[1].angleC, 3);
    EXPECT_EQ(creator_.pieces[1].angleD, 4);

    // A member of width 0 makes no request at all. The creator is shared with the purlin above, so
    // the count stays at that purlin's two pieces.
    RoofObjects::CPurlin blank(&creator_, {25.4, 0, 25.4, 100});
    blank.SetEnds(Vector2D(1000, 1500), Vector2D(4000, 1500), 0, roof_->faces[0].get());
    blank.CreateMembers(nullptr);
    EXPECT_EQ(creator_.pieces.size(), 2u);
}

TEST_F(RoofEdgeTest, RafterEdgeSpacingRangeThroughBothFaces) {
    CRoof roof;
    CRoofFace& first = AddFace(roof, 1, 1);
    CRoofFace& second = AddFace(roof, 1, 1);
    CEdge edge(nullptr);
    edge.start = Vector2D(0, 500);
    edge.end = Vector2D(1000, 500);
    edge.firstFace = &first;
    edge.secondFace = &second;
    struct Case {
        Vector2D bearingEnd; // of the second face, from the origin
        bool common;
        double start, end;
    };
    // The second face's spacings are divided by the cosine between the two bearing lines and must
    // overlap 400 to 600. At 20 degrees they become 425.67 to 638.51, leaving 425.67 to 600; at 60
    // degrees 800 to 1200, which does not overlap. A cosine of 0 must give no range.
    const Case cases[] = {
        {{1000, 0}, true, 400, 600},                         // same direction
        {{500, 1000 * std::sin(60 * kDegree)}, false, 0, 0}, // factor 0.5
        {{1000 * std::cos(20 * kDegree), 1000 * std::sin(20 * kDegree)},
         true,
         400 / std::cos(20 * kDegree),
         600},
        {{0, 1000}, false, 0, 0}, // square: factor 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearingEnd.x);
        // The edge points to the face, so the change is seen by the rafter edge made next. The
        // eave stays along x in each case, so the differing results come from the bearing line.
        second.bearingEnd = c.bearingEnd;
        const RoofObjects::CRafterEdge rafterEdge(edge, 400, 600, 25);
        EXPECT_EQ(rafterEdge.HasCommonRange(), c.common);
        // Making the rafter edge works out the range but places no rafters yet, whether or not a
        // common range exists.
        EXPECT_EQ(rafterEdge.PositionCount(), 0u);
        if (c.common) {
            EXPECT_NEAR(rafterEdge.RangeStart(), c.start, 1e-9);
            EXPECT_NEAR(rafterEdge.RangeEnd(), c.end, 1e-9);
        }
    }
}
