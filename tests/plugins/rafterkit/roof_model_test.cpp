// The roof model on fixture drawings: each roof loads into the faces worked
// out by hand beside its drawing (eave and bearing lines, upslope, dormer
// flags, openings, shortest run, minPitch); then the face tests and the
// cases that are easy to get wrong.
#include "RafterKitFixture.h"

#include "RoofModel.h"

#include "simhost/DocumentJson.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "SeededRandom.h"
#include "TypedValue.h"

#include <nlohmann/json.hpp>

#include <fstream>

using nlohmann::json;
using RoofObjects::CRoof;
using RoofObjects::CRoofFace;

namespace {

// Takes the name with its extension, since both the drawing and its ".expected.json" go through
// here.
std::string FixturePath(const std::string& name) {
    return std::string(DRAWING_FIXTURES) + "/" + name;
}

Vector2D Point(const json& xy) {
    return {xy.at(0).get<double>(), xy.at(1).get<double>()};
}

void ExpectPolygon(const MathUtils::CPolygon3D& polygon, const json& points) {
    // Stops at a different count, so that the loop can't index past either list. Points are
    // compared one to one from the first, so the same outline begun at another corner or wound the
    // other way fails.
    ASSERT_EQ(polygon.VertexCount(), points.size());
    for (size_t i = 0; i < points.size(); ++i)
        ExpectNear(polygon.GetPlanVertex(i), Point(points[i]), 1e-6);
}

void ExpectPolygons(const MathUtils::PolygonList& polygons, const json& expected) {
    ASSERT_EQ(polygons.size(), expected.size());
    for (size_t i = 0; i < polygons.size(); ++i)
        ExpectPolygon(*polygons[i], expected[i]);
}

// The direction counts: a line with its ends swapped fails.
void ExpectLine(const Vector2D& start, const Vector2D& end, const json& expected) {
    ExpectNear(start, Point(expected.at(0)), 1e-6);
    ExpectNear(end, Point(expected.at(1)), 1e-6);
}

// The numbers and flags that the expectation names (booleans as 0 and 1).
void ExpectValues(const json& expected,
                  std::initializer_list<std::pair<const char*, double>> values) {
    // A key the expectation leaves out is skipped, so each file lists just the values it is about.
    // A misspelt key is skipped as well and checks nothing.
    for (const auto& [key, value] : values) {
        if (!expected.contains(key))
            continue;
        const json& wanted = expected[key];
        // Reading a JSON boolean as double throws, so booleans are read as bool first and then
        // compared as 0 or 1.
        EXPECT_NEAR(value, wanted.is_boolean() ? wanted.get<bool>() : wanted.get<double>(), 1e-9)
            << key;
    }
}

void ExpectRoof(const CRoof& roof, const json& expected) {
    ExpectValues(expected, {{"inset", roof.inset},
                            {"thickness", roof.thickness},
                            {"eaveCutStyle", roof.eaveCutStyle},
                            {"doubleCutHeight", roof.doubleCutHeight},
                            {"minPitch", roof.minPitch}});
    if (expected.contains("outline"))
        ExpectPolygon(roof.outline, expected["outline"]);
}

// Each line, polygon or list is compared only if the expectation has it, so a fixture can leave
// out what doesn't matter to it.
void ExpectFace(const CRoofFace& face, const json& expected) {
    if (expected.contains("axis"))
        ExpectLine(face.axisStart, face.axisEnd, expected["axis"]);
    if (expected.contains("eave"))
        ExpectLine(face.eaveStart, face.eaveEnd, expected["eave"]);
    if (expected.contains("bearing"))
        ExpectLine(face.bearingStart, face.bearingEnd, expected["bearing"]);
    if (expected.contains("upslope"))
        ExpectNear(face.upslope, Point(expected["upslope"]), 1e-12);
    ExpectValues(expected, {{"dormer", face.isDormer},
                            {"reversed", face.reversed},
                            {"cutKind", face.cutKind},
                            {"thickness", face.thickness},
                            {"bearingHeight", face.bearingHeight},
                            {"rise", face.rise},
                            {"run", face.run},
                            {"doubleCutHeight", face.doubleCutHeight},
                            {"shortestRun", face.shortestRun}});
    if (expected.contains("outline"))
        ExpectPolygon(face.outline, expected["outline"]);
    if (expected.contains("openingRects"))
        ExpectPolygons(face.openingRects, expected["openingRects"]);
    if (expected.contains("openingOutlines"))
        ExpectPolygons(face.openingOutlines, expected["openingOutlines"]);
}

class RoofModelTest : public RafterKitTest {
protected:
    void LoadDrawing(const std::string& name) {
        std::string error;
        ASSERT_TRUE(simhost::LoadDrawingFile(host_, FixturePath(name), error)) << error;
    }

    intptr_t Named(const std::string& name) { return host_.Doc().FindByName(name); }

    // The model as the framer builds it: from the roof object, or from the
    // selected roof faces in drawing order.
    std::unique_ptr<CRoof> Build(const std::string& how) {
        // Any text other than "roof" builds from the selection. The model is made on the heap and
        // handed over by pointer because its faces point back to it, and its address must not
        // change.
        if (how == "roof")
            return std::make_unique<CRoof>(Named("Roof"));
        auto roof = std::make_unique<CRoof>();
        // Faces are numbered in the order they are added, so the selection order has to match the
        // order of "faces" in the expectation file.
        for (const intptr_t selected : host_.Doc().Selection())
            roof->AddFace(selected);
        return roof;
    }
};

TEST_F(RoofModelTest, FixtureRoofsLoadIntoTheirHandComputedFaces) {
    for (const char* name : {"roof_gable_inset", "roof_hipped", "roof_dormer", "roof_skylight",
                             "roof_negative_rise"}) {
        SCOPED_TRACE(name);
        LoadDrawing(std::string(name) + ".json");
        std::ifstream file(FixturePath(std::string(name) + ".expected.json"));
        const json expected = json::parse(file);
        // The expectation file itself says how its roof is to be built, so one loop serves both
        // ways.
        const auto roof = Build(expected["build"]);
        ExpectRoof(*roof, expected["roof"]);
        ASSERT_EQ(roof->faces.size(), expected["faces"].size());
        for (size_t i = 0; i < roof->faces.size(); ++i) {
            SCOPED_TRACE(i);
            // The back pointer must lead to this very model, not to a temporary used while
            // loading.
            EXPECT_EQ(roof->faces[i]->roof, roof.get());
            ExpectFace(*roof->faces[i], expected["faces"][i]);
        }
    }
}

TEST_F(RoofModelTest, OneFaceOrAnotherObjectMakesItsOwnModel) {
    LoadDrawing("roof_gable_inset.json");
    // A face handle gives a model with that one face: no roof handle and no outline, while values
    // such as the pitch still come from the face.
    const CRoof face(Named("North"));
    ASSERT_EQ(face.faces.size(), 1u);
    EXPECT_EQ(face.roofHandle, 0);
    EXPECT_EQ(face.outline.VertexCount(), 0u);
    EXPECT_EQ(face.eaveCutStyle, 1);
    EXPECT_NEAR(face.minPitch, 45, 1e-12);
    // The north eave runs from x = 10000 down to 0, the direction its own axis gives it.
    ExpectLine(face.faces[0]->eaveStart, face.faces[0]->eaveEnd, {{10000, 6000}, {0, 6000}});
    // An object that is neither a roof nor a face gives an empty model and no error.
    const CRoof layer(host_.Doc().Layers()[0]);
    EXPECT_TRUE(layer.faces.empty());
    // AddFace must also leave the model's own values alone when it turns an object down, hence the
    // check that the thickness is still 0.
    CRoof added;
    added.AddFace(Named("Roof"));
    EXPECT_TRUE(added.faces.empty()) << "a roof is no face";
    EXPECT_EQ(added.thickness, 0);
}

TEST_F(RoofModelTest, ADormerFoundAfterLoadingBearsOnItsEave) {
    LoadDrawing("roof_dormer.json");
    CRoof roof;
    // Set by hand, since no roof object supplies it here, and before Load, which uses it to place
    // the bearing line: the eave at y = 1000 plus 300 gives 1300.
    roof.inset = 300;
    CRoofFace face(&roof);
    face.SetDormer(false);
    face.Load(Named("Dormer"));
    ExpectLine(face.bearingStart, face.bearingEnd, {{4000, 1300}, {6000, 1300}});
    // Setting the flag after loading has to move the bearing line again: a dormer takes no inset,
    // so the line falls back from y = 1300 to the eave at 1000.
    face.SetDormer(true);
    ExpectLine(face.bearingStart, face.bearingEnd, {{4000, 1000}, {6000, 1000}});
}

TEST_F(RoofModelTest, FacesTouchCrossAndEndSquare) {
    LoadDrawing("roof_hipped.json");
    const CRoof roof(Named("Roof"));
    ASSERT_EQ(roof.faces.size(), 4u);
    // The faces go round the roof as south, east, north, west. South and west meet along a hip,
    // while south and north meet only at the ridge's height or not at all, depending on the
    // fixture's plan.
    const CRoofFace& south = *roof.faces[0];
    const CRoofFace& north = *roof.faces[2];
    const CRoofFace& west = *roof.faces[3];
    EXPECT_TRUE(south.Touches(west, 1.0)) << "they share a hip";
    EXPECT_FALSE(south.Touches(north, 1.0));
    // The west axis lies on x = 0. The first segment passes through it at y = 3000, the second
    // stays on one side, and the third lies on the axis without crossing it.
    EXPECT_TRUE(west.CrossesSegment({-100, 3000}, {100, 3000}, 1.0)) << "its axis";
    EXPECT_FALSE(west.CrossesSegment({100, 3000}, {200, 3000}, 1.0));
    EXPECT_FALSE(west.CrossesSegment({0, 100}, {0, 200}, 1.0)) << "along its axis";

    // Starts with a stray point to show that LineCrossings replaces the list and doesn't append to
    // it.
    std::vector<Vector2D> crossings = {{1, 1}};
    // The hips run at 45 degrees in plan, so the line y = 1000 meets them 1000 in from each eave
    // corner, at x = 9000 and x = 1000.
    south.LineCrossings({5000, 1000}, {1, 0}, crossings, 0.001);
    ASSERT_EQ(crossings.size(), 2u);
    ExpectNear(crossings[0], {9000, 1000});
    ExpectNear(crossings[1], {1000, 1000});
    // This line only touches the eave corner at (10000, 0). A touch is no crossing, and the two
    // points found before must be gone.
    south.LineCrossings({10000, 0}, {1, 1}, crossings, 0.001);
    EXPECT_TRUE(crossings.empty()) << "through a single vertex";
    EXPECT_TRUE(south.IsSquareEnd({0, 50}));
    EXPECT_FALSE(south.IsSquareEnd({5000, 50}));
}

TEST_F(RoofModelTest, VariablesOfAnotherKindOrMissingAreNotTaken) {
    LoadDrawing("roof_gable_inset.json");
    const intptr_t south = Named("South");
    // A whole number is stored in variable 178, where Load wants a real for the rise. Both changes
    // come before Load, which reads the variables.
    TypedValue whole(int32_t{5});
    HostSetObjectVariable(gHostCallback, south, 178, HostAddress(whole));
    host_.Doc().Find(south)->variables.erase(171);
    CRoof roof;
    CRoofFace face(&roof);
    face.Load(south);
    EXPECT_EQ(face.rise, 0) << "a long where a real belongs";
    EXPECT_EQ(face.bearingHeight, 0) << "a missing variable shows no other's value";
    // The thickness is still read, so one unusable variable doesn't stop the rest from loading.
    EXPECT_EQ(face.thickness, 200);
}

TEST_F(RoofModelTest, RandomDrawsRepeatWithAFixedSeed) {
    LoadDrawing("roof_skylight.json");
    const CRoof roof(Named("Roof"));
    const auto& opening = *roof.faces[0]->openingOutlines[0];
    Vector2D first, again;
    SeedRandom(2024);
    ASSERT_TRUE(opening.RandomInteriorPoint(first, 0.001));
    // Seeded again with the same number; without this the second draw would go on in the sequence
    // and give another point.
    SeedRandom(2024);
    ASSERT_TRUE(opening.RandomInteriorPoint(again, 0.001));
    // Compared exactly, with no tolerance: the same seed has to give the very same numbers.
    EXPECT_EQ(std::tuple(first.x, first.y), std::tuple(again.x, again.y));
    EXPECT_TRUE(opening.ContainsPlanPoint(first, 0.001));
}

} // namespace
