// Roof edges on a face set up by hand: the order of the ends, the pitch
// cut-offs, each cut kind of a shared hip with the double-cut rule, the
// valley decision, and the settings' spacing pair.
#include "RafterKitFixture.h"

#include "FramerData.h"
#include "RoofEdge.h"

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
    Vector2D origin;
    double pitch = 0, valueA = 0, length = 0, cutLength = 0, secondCutDepth = 0;
    std::string cutKind;
};

constexpr double kDegree = std::numbers::pi / 180;

// A face whose eave runs along the x axis, sloping up towards +y.
CRoofFace& AddFace(CRoof& roof, double rise, double run) {
    roof.faces.push_back(std::make_unique<CRoofFace>(&roof));
    CRoofFace& face = *roof.faces.back();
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
    edge.SetEnds(Vector2D(300, 400), Vector2D(100, 0), &face);
    ExpectNear(edge.start, Vector2D(100, 0));
    ExpectNear(edge.end, Vector2D(300, 400));
    EXPECT_NEAR(edge.startHeight, 0, 1e-9);
    EXPECT_NEAR(edge.endHeight, 200, 1e-9);
    ExpectNear(edge.eaveCrossing, Vector2D(100, 0), 1e-9);
    EXPECT_NEAR(edge.eaveAngle, std::atan2(400, 200) / kDegree, 1e-9);
    EXPECT_EQ(edge.roofInset, 120);
    EXPECT_NEAR(edge.Pitch(), std::atan(200 / std::hypot(200, 400)) / kDegree, 1e-9);

    // Ends within 0.1 of the same height are level; 80 degrees or more is no pitch.
    edge.endHeight = 0.09;
    EXPECT_EQ(edge.Pitch(), 0);
    edge.endHeight = std::hypot(200, 400) * std::tan(80 * kDegree) * 1.0001;
    EXPECT_EQ(edge.Pitch(), 0);
}

TEST_F(RoofEdgeTest, SharedHipCutsByCutKind) {
    // Member 50 x 200 at a pitch of 30 degrees, its line crossing the eave
    // 100 before its start: c = 100 - 25 = 75 before the cut kind.
    const double along = 1000;
    const double t30 = std::tan(30 * kDegree);
    struct Case {
        int32_t kind;
        double thickness, doubleCut;
        const char* word;
        double cut, secondCut;
    };
    const double c1Large = 75 + (200 - 300) / 0.5 + 200 / t30; // the double cut's plumb part
    const Case cases[] = {
        {1, 100, 0, "Vertical", 75, 0},
        {2, 100, 0, "Horizontal", 75 + 100 / 0.5, 0},
        {4, 100, 0, "Square", 75 + 200 * 0.5, 0},
        {7, 100, 0, "Square", 75, 0},
        {3, 100, 50, "Double", 275, 50},                   // roof thinner than the member
        {3, 300, 50, "Double", -125 + 50 / t30, 0},        // plumb part below the start
        {3, 300, 200, "Double", 75, (c1Large - 75) * t30}, // plumb part kept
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
        edge.firstFace = &face;
        edge.isShared = 1;
        edge.eaveCrossing = Vector2D(0, -100);
        edge.start = Vector2D(0, 0);
        edge.end = Vector2D(0, along - 100);
        edge.endHeight = along * t30;
        edge.roofInset = 100;
        edge.inset = 100;
        edge.eaveAngle = 30;
        edge.CreateHipValleyMember(nullptr);
        EXPECT_NEAR(creator.pitch, 30, 1e-9);
        EXPECT_NEAR(creator.cutLength, c.cut, 1e-9);
        EXPECT_EQ(creator.cutKind, c.word);
        EXPECT_NEAR(creator.secondCutDepth, c.secondCut, 1e-9);
        EXPECT_NEAR(creator.valueA, 200, 1e-9);
        EXPECT_NEAR(creator.length, c.cut <= 0 ? along - 25 : along, 1e-9);
        ExpectNear(creator.origin, Vector2D(0, -100));
    }
}

TEST_F(RoofEdgeTest, LevelHipLeavesOutThePlumbDepth) {
    CRoof roof;
    roof.thickness = 100;
    roof.doubleCutHeight = 50;
    CRoofFace& face = AddFace(roof, 1, 1);
    for (const int32_t kind : {2, 3}) {
        face.cutKind = kind;
        RecordingCreator creator;
        CEdge edge(&creator);
        edge.memberSize = {25.4, 50, 25.4, 200};
        edge.firstFace = &face;
        edge.isShared = 1;
        edge.eaveCrossing = Vector2D(0, -100);
        edge.end = Vector2D(0, 900);
        edge.CreateHipValleyMember(nullptr);
        EXPECT_EQ(creator.pitch, 0);
        EXPECT_NEAR(creator.cutLength, 75, 1e-9);
        EXPECT_TRUE(std::isfinite(creator.secondCutDepth));
    }
}

TEST_F(RoofEdgeTest, SpacingPairTakesTheDefaultForUnsetOrNegativeValues) {
    data::tagFramerData settings;
    for (const double stored : {0.0, 0.001, -5.0}) {
        settings.rafters.minSpacing = stored;
        settings.rafters.maxSpacing = stored;
        EXPECT_EQ(settings.MinSpacing(), 600) << stored;
        EXPECT_EQ(settings.MaxSpacing(), 800) << stored;
    }
    settings.rafters.minSpacing = 0.002;
    EXPECT_EQ(settings.MinSpacing(), 0.002);
}
