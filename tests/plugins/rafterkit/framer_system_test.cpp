// The framer system on fixture roofs: the edges worked out by hand (shared
// segments, ridges, hips, opening valleys), the members they make, plates
// mitred at corners and set in by the inset, trimmers by eave cut style, and
// a whole run as one undo step.
#include "FramerSystemFixture.h"

#include <cmath>
#include <string>
#include <variant>

using RafterKit::CRafterKitSystem;
using RoofObjects::CEdge;
using RoofObjects::CRoof;

TEST_F(FramerSystemTest, HippedRoofGivesOneEdgePerSharedSegment) {
    data::tagFramerData settings;
    LoadDrawing("roof_hipped");
    CRoof roof(Named("Roof"));
    settings.hipValleys.enabled = true;
    SelectSize(settings.hipValleys.sizes, 50, 150);
    CRafterKitSystem system(settings, 0.001);
    system.FindEdges(roof);
    // Faces: 0 south, 1 east, 2 north, 3 west; each edge starts at the end
    // nearer its first face's eave.
    ExpectEdges(roof, system.Edges(),
                {{{0, 0}, {10000, 0}, 0, 0, 0, 0, -1},
                 {{10000, 0}, {7000, 3000}, 1, 0, 0, 0, 1},
                 {{7000, 3000}, {3000, 3000}, 1, 1, 0, 0, 2},
                 {{0, 0}, {3000, 3000}, 1, 0, 0, 0, 3},
                 {{10000, 0}, {10000, 6000}, 0, 0, 0, 1, -1},
                 {{10000, 6000}, {7000, 3000}, 1, 0, 0, 1, 2},
                 {{10000, 6000}, {0, 6000}, 0, 0, 0, 2, -1},
                 {{0, 6000}, {3000, 3000}, 1, 0, 0, 2, 3},
                 {{0, 6000}, {0, 0}, 0, 0, 0, 3, -1}});
    const CEdge& hip = system.Edges()[1];
    EXPECT_NEAR(hip.endHeight, 3000, 1e-9);
    EXPECT_NEAR(hip.eaveAngle, 45, 1e-9);
    EXPECT_NEAR(hip.Pitch(), std::atan(1 / std::sqrt(2.0)) * 180 / M_PI, 1e-9);
    EXPECT_EQ(system.EdgeAtPoint(Vector2D(8500, 1500.5)), &system.Edges()[1]);
    EXPECT_EQ(system.EdgeAtPoint(Vector2D(8500, 1502)), nullptr);
    // A member running up +y meets edges at their plan angle, folded into
    // -80..80; square and parallel edges give 0.
    const std::pair<Vector2D, double> angles[] = {
        {{1000, 0}, 0}, {{1000, 1000}, 45}, {{-1000, 1000}, -45}, {{0, 1000}, 0}};
    for (const auto& [direction, angle] : angles) {
        CEdge edge(nullptr);
        edge.end = direction;
        EXPECT_NEAR(system.AngleToEdge(Vector2D(0, 0), Vector2D(0, 500), edge), angle, 1e-9);
    }

    system.CreateEdgeMembers();
    const std::vector<intptr_t> members = Members();
    ASSERT_EQ(members.size(), 4u); // the hips; ridges are off
    const auto fields = MemberFields(host_, members[0]);
    EXPECT_EQ(std::get<std::string>(fields.at(3)), "hipvalley");
    EXPECT_NEAR(Real(fields, 9), 3000 * std::sqrt(2.0) - 25, 1e-6); // no cut: half width off
    EXPECT_EQ(Real(fields, 10), 0);
    EXPECT_EQ(std::get<std::string>(fields.at(11)), "Vertical");
    EXPECT_NEAR(host_.Doc().Find(members[0])->plugin.rotation, 135, 1e-9);
}

TEST_F(FramerSystemTest, GableRunIsOneUndoStepMakingRidgeAndPlates) {
    data::tagFramerData settings;
    LoadDrawing("roof_gable_inset");
    settings.ridges.enabled = true;
    SelectSize(settings.ridges.sizes, 50, 200);
    settings.plates.enabled = true;
    SelectSize(settings.plates.sizes, 100, 50);
    settings.hipValleys.enabled = true;
    settings.rafters.minSpacing = 800;
    settings.rafters.maxSpacing = 400;
    const size_t eventsBefore = host_.Undo().Events().size();
    CRafterKitSystem system(settings, 0.001);
    system.Run({Named("Roof")});

    EXPECT_EQ(settings.rafters.minSpacing, 800);
    EXPECT_EQ(settings.rafters.maxSpacing, 400);
    EXPECT_EQ(system.MinSpacing(), 400);
    EXPECT_EQ(system.MaxSpacing(), 800);

    ASSERT_EQ(host_.Undo().Events().size(), eventsBefore + 1);
    EXPECT_EQ(host_.Undo().Events().back().kind, 21);
    EXPECT_FALSE(host_.Undo().IsOpen());
    EXPECT_TRUE(host_.View().redrawEnabled);

    // Plates first (south, north), then the ridge.
    const std::vector<intptr_t> members = Members();
    ASSERT_EQ(members.size(), 3u);
    const char* kinds[] = {"plate", "plate", "ridge"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::get<std::string>(MemberFields(host_, members[i]).at(3)), kinds[i]);
    // The inset (300) is wider than the plate (100): its inner side lies on
    // the bearing line.
    const auto& plates = system.Plates();
    ASSERT_EQ(plates.size(), 2u);
    ExpectNear(plates[0].start, Vector2D(0, 250), 1e-9);
    ExpectNear(plates[0].end, Vector2D(10000, 250), 1e-9);
    ExpectNear(plates[1].start, Vector2D(10000, 5750), 1e-9);
    ExpectNear(plates[1].end, Vector2D(0, 5750), 1e-9);
    // The ridge over the south face: level, style 0 without rafters.
    const auto ridge = MemberFields(host_, members[2]);
    EXPECT_EQ(Real(ridge, 7), 0);
    EXPECT_EQ(Real(ridge, 9), 10000);
    EXPECT_NEAR(host_.Doc().Find(members[2])->plugin.rotation, 180, 1e-9);
}

TEST_F(FramerSystemTest, OnlyRidgesOnStillFindsEveryEdge) {
    data::tagFramerData settings;
    LoadDrawing("roof_hipped");
    settings.ridges.enabled = true;
    CRafterKitSystem system(settings, 0.001);
    system.Run({Named("Roof")});
    EXPECT_EQ(system.Edges().size(), 9u);
    const std::vector<intptr_t> members = Members();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(std::get<std::string>(MemberFields(host_, members[0]).at(3)), "ridge");
}

TEST_F(FramerSystemTest, HippedPlatesAreMitredWhereAnEaveEndMeetsTheNextStart) {
    data::tagFramerData settings;
    LoadDrawing("roof_hipped");
    CRoof roof(Named("Roof"));
    settings.plates.enabled = true;
    SelectSize(settings.plates.sizes, 100, 50);
    CRafterKitSystem system(settings, 0.001);
    system.LayoutPlates(roof);
    // Right-angled corners: each plate keeps its start and the plate before
    // it is pulled back by the plate width.
    const std::pair<Vector2D, Vector2D> expected[] = {{{0, 50}, {9900, 50}},
                                                      {{9950, 0}, {9950, 5900}},
                                                      {{10000, 5950}, {100, 5950}},
                                                      {{50, 6000}, {50, 100}}};
    ASSERT_EQ(system.Plates().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(system.Plates()[i].start, expected[i].first, 1e-9);
        ExpectNear(system.Plates()[i].end, expected[i].second, 1e-9);
        EXPECT_NEAR(system.Plates()[i].startAngle, 0, 1e-9);
    }
}

TEST_F(FramerSystemTest, SkylightGetsValleyEdgesAndTrimmersByEaveCutStyle) {
    data::tagFramerData settings;
    LoadDrawing("roof_skylight");
    CRoof roof(Named("Roof"));
    settings.trimmers.enabled = true;
    SelectSize(settings.trimmers.sizes, 50, 100);
    CRafterKitSystem system(settings, 0.001);
    system.FindEdges(roof);
    // Four outline edges, then the four oblique sides of the opening.
    ASSERT_EQ(system.Edges().size(), 8u);
    for (size_t i = 4; i < 8; ++i) {
        EXPECT_EQ(system.Edges()[i].isValley, 1);
        EXPECT_EQ(system.Edges()[i].isShared, 0);
        EXPECT_EQ(system.Edges()[i].inset, 0);
    }
    EXPECT_EQ(system.Edges()[0].inset, 250);

    // Style 2: at the opening's own lower and upper sides, offsets 0.
    system.LayoutTrimmers(roof);
    ASSERT_EQ(system.Trimmers().size(), 2u);
    ExpectNear(system.Trimmers()[0].start, Vector2D(1900, 1000), 1e-9);
    ExpectNear(system.Trimmers()[0].end, Vector2D(3000, 1000), 1e-9);
    ExpectNear(system.Trimmers()[1].start, Vector2D(1900, 2000), 1e-9);
    EXPECT_EQ(system.Trimmers()[1].heightOffset, 0);

    // Style 1: half the width outside the opening, raised by the slope.
    roof.eaveCutStyle = 1;
    system.LayoutTrimmers(roof);
    ASSERT_EQ(system.Trimmers().size(), 2u);
    ExpectNear(system.Trimmers()[0].start, Vector2D(1900, 975), 1e-9);
    ExpectNear(system.Trimmers()[1].end, Vector2D(3000, 2025), 1e-9);
    const RoofObjects::CRoofFace& face = *roof.faces[0];
    const double r = face.rise / face.run;
    EXPECT_NEAR(system.Trimmers()[0].heightOffset,
                face.thickness / std::cos(std::atan(r)) - 100 - 25 * r, 1e-9);
}

TEST_F(FramerSystemTest, ValleyMarkByDormerFacesAndByWhereUphillLinesMeet) {
    LoadDrawing("roof_hipped");
    CRoof roof(Named("Roof"));
    RoofObjects::CRoofFace& south = *roof.faces[0];
    RoofObjects::CRoofFace& east = *roof.faces[1];
    const auto valley = [&] {
        CEdge edge(nullptr);
        edge.SetEnds(Vector2D(10000, 0), Vector2D(7000, 3000), &south);
        edge.SetSecondFace(&east);
        return edge.isValley;
    };
    EXPECT_EQ(valley(), 0); // uphill lines meet above the south eave: a hip
    east.isDormer = 1;
    EXPECT_EQ(valley(), 1); // a dormer face against a main face
    south.isDormer = 1;
    EXPECT_EQ(valley(), 0); // two dormer faces
    south.isDormer = east.isDormer = 0;
    east.upslopePoint = Vector2D(7000, -3000); // uphill lines meet below the south eave
    EXPECT_EQ(valley(), 1);
}

TEST_F(FramerSystemTest, UpperTrimmerIsCutWhereItLeavesTheFace) {
    data::tagFramerData settings;
    LoadDrawing("roof_hipped");
    CRoof roof(Named("Roof"));
    roof.eaveCutStyle = 1;
    // An opening on the south face reaching across the line of its east hip
    // (x = 10000 - y).
    auto opening = std::make_unique<MathUtils::CPolygon3D>();
    for (const Vector2D& p :
         {Vector2D(6000, 1000), Vector2D(8000, 1000), Vector2D(8000, 2000), Vector2D(6000, 2000)})
        opening->AddPlanPoint(p);
    opening->SetClosed(true);
    roof.faces[0]->openingRects.push_back(std::move(opening));
    settings.trimmers.enabled = true;
    SelectSize(settings.trimmers.sizes, 50, 100);
    CRafterKitSystem system(settings, 0.001);
    system.LayoutTrimmers(roof);
    ASSERT_EQ(system.Trimmers().size(), 2u);
    ExpectNear(system.Trimmers()[0].start, Vector2D(6000, 975), 1e-9);
    ExpectNear(system.Trimmers()[0].end, Vector2D(8000, 975), 1e-9);
    ExpectNear(system.Trimmers()[1].start, Vector2D(6000, 2025), 1e-6);
    ExpectNear(system.Trimmers()[1].end, Vector2D(7975, 2025), 1e-6);
}

TEST_F(FramerSystemTest, TwoFacesAtAnInsideCornerMeetInAValley) {
    data::tagFramerData settings;
    LoadDrawing("roof_valley");
    settings.hipValleys.enabled = true;
    SelectSize(settings.hipValleys.sizes, 50, 150);
    CRafterKitSystem system(settings, 0.001);
    // South slopes up to +y from its eave y = 0 (x 0 to 6000), west up to +x
    // from its eave x = 6000 (y -4000 to 0): their uphill lines meet below
    // the south eave, so the shared segment is a valley.
    system.Run(host_.Doc().Selection());
    CRoof roof;
    for (const intptr_t face : host_.Doc().Selection())
        roof.AddFace(face);
    system.FindEdges(roof);
    ExpectEdges(roof, system.Edges(),
                {{{0, 0}, {6000, 0}, 0, 0, 0, 0, -1},
                 {{6000, 0}, {8000, 2000}, 1, 0, 1, 0, 1},
                 {{8000, 2000}, {0, 2000}, 0, 0, 0, 0, -1},
                 {{0, 0}, {0, 2000}, 0, 0, 0, 0, -1},
                 {{6000, -4000}, {8000, -4000}, 0, 0, 0, 1, -1},
                 {{8000, -4000}, {8000, 2000}, 0, 0, 0, 1, -1},
                 {{6000, 0}, {6000, -4000}, 0, 0, 0, 1, -1}});
    // The run made the valley and nothing else (the other edges are on one
    // face only and carry no mark).
    const std::vector<intptr_t> members = Members();
    ASSERT_EQ(members.size(), 1u);
    const auto fields = MemberFields(host_, members[0]);
    EXPECT_EQ(std::get<std::string>(fields.at(3)), "hipvalley");
    EXPECT_NEAR(Real(fields, 7), std::atan(1 / std::sqrt(2.0)) * 180 / M_PI, 1e-9);
    EXPECT_NEAR(Real(fields, 9), 2000 * std::sqrt(2.0) - 25, 1e-6);
    EXPECT_NEAR(host_.Doc().Find(members[0])->plugin.rotation, 45, 1e-9);
}

TEST_F(FramerSystemTest, GableDormerMeetsTheMainFaceInValleys) {
    data::tagFramerData settings;
    LoadDrawing("roof_dormer_valleys");
    CRoof roof(Named("Roof"));
    // A gable dormer at the south eave: its two faces (eaves x = 4000 and
    // x = 6000, reaching into the roof outline) meet the south face along
    // the valleys up to the dormer ridge's top (5000, 1000).
    ASSERT_EQ(roof.faces.size(), 4u);
    EXPECT_EQ(roof.faces[0]->isDormer, 0);
    EXPECT_EQ(roof.faces[1]->isDormer, 0);
    EXPECT_EQ(roof.faces[2]->isDormer, 1);
    EXPECT_EQ(roof.faces[3]->isDormer, 1);
    settings.ridges.enabled = true;
    settings.hipValleys.enabled = true;
    CRafterKitSystem system(settings, 0.001);
    system.FindEdges(roof);
    // Dormer against main face: a valley; dormer against dormer: no valley,
    // and a ridge by its first face's eave.
    ExpectEdges(roof, system.Edges(),
                {{{0, 0}, {4000, 0}, 0, 0, 0, 0, -1},
                 {{4000, 0}, {5000, 1000}, 1, 0, 1, 0, 2},
                 {{6000, 0}, {5000, 1000}, 1, 0, 1, 0, 3},
                 {{6000, 0}, {10000, 0}, 0, 0, 0, 0, -1},
                 {{10000, 0}, {10000, 4000}, 0, 0, 0, 0, -1},
                 {{10000, 4000}, {0, 4000}, 1, 1, 0, 0, 1},
                 {{0, 0}, {0, 4000}, 0, 0, 0, 0, -1},
                 {{10000, 8000}, {0, 8000}, 0, 0, 0, 1, -1},
                 {{0, 8000}, {0, 4000}, 0, 0, 0, 1, -1},
                 {{10000, 8000}, {10000, 4000}, 0, 0, 0, 1, -1},
                 {{4000, 0}, {5000, 0}, 0, 0, 0, 2, -1},
                 {{5000, 0}, {5000, 1000}, 1, 1, 0, 2, 3},
                 {{6000, 0}, {5000, 0}, 0, 0, 0, 3, -1}});
    system.CreateEdgeMembers();
    const std::vector<intptr_t> members = Members();
    ASSERT_EQ(members.size(), 4u);
    const char* kinds[] = {"hipvalley", "hipvalley", "ridge", "ridge"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(std::get<std::string>(MemberFields(host_, members[i]).at(3)), kinds[i]);
}
