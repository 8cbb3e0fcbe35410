// The tapered extrude object's reshape mode, played through the host's
// reshape steps: the box and its handles for profiles in several planes and
// orientations, drags of the height and of the taper angle, typed values,
// the edit-field messages and the end of the tool.
#include "PrismFixture.h"

#include "simhost/PluginDriver.h"
#include "simhost/Session.h"

#include <cmath>
#include <numbers>
#include <string>

using namespace simhost;
using prism_testing::AddressOf;

namespace {

constexpr int16_t kCurve = 111;

struct Handle {
    XYZ point;
    int32_t appearance;
};

// A drag may be spread over several Reshape calls, since handles, feedback and fields live in the
// host's tool, not in the session. That lets a test look at the state between a grab and its
// release.
class ReshapeTest : public prism_testing::PrismFixture {
protected:
    // A free curve of one piece through the points.
    intptr_t Curve(const std::vector<XYZ>& points) {
        const intptr_t curve = host.Doc().CreateObject(kCurve);
        host.Doc().Find(curve)->shape.pieces = {points};
        return curve;
    }
    // The reshape scripts find their object by this name, so a drawing should hold only one such
    // prism at a time.
    intptr_t NamedPrism(const std::vector<intptr_t>& shapes) {
        const intptr_t object = Prism(shapes);
        host.Doc().SetName(object, "prism");
        return object;
    }
    // Runs the reshape steps (a JSON array) on the drawing.
    void Reshape(const std::string& steps) {
        // Session and driver are new on each call; whatever carries over to the next one is kept
        // by the host and the module.
        Session session;
        std::string error;
        ASSERT_TRUE(ParseSession(R"({"reshape": )" + steps + "}", ".", session, error)) << error;
        PluginDriver driver(host, *module);
        ASSERT_TRUE(driver.RunSession(session, error)) << error;
    }
    // The ids are dropped and the host's order is kept, so tests pick a handle by its position in
    // the list.
    std::vector<Handle> Handles() {
        std::vector<Handle> out;
        for (const auto& [id, handle] : host.Tool().handles)
            out.push_back({handle.point, handle.appearance});
        return out;
    }
    // Field 1 (angle) and field 2 (height) of the object.
    std::pair<double, double> Parameters(intptr_t object) {
        // The values sit in the record attached to the object, and the record's format is needed
        // to decode them. Both fields must be real numbers, or std::get throws.
        const intptr_t record = HostFindAuxObjectOfType(cb, object, 48);
        const std::vector<FieldValue> values =
            host.Doc().Records().Values(host.Doc().FormatOfRecord(record), record);
        return {std::get<double>(values[0]), std::get<double>(values[1])};
    }
    size_t Count(FeedbackKind kind) {
        size_t n = 0;
        for (const Feedback& f : host.Tool().feedback)
            n += f.kind == kind ? 1 : 0;
        return n;
    }
};

void ExpectNear(const XYZ& got, const XYZ& want, const std::string& where) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << where;
    EXPECT_NEAR(got.y, want.y, 1e-9) << where;
    EXPECT_NEAR(got.z, want.z, 1e-9) << where;
}

// How far the taper draws each side in at the top: 250 times the tangent of 10 degrees, about
// 44.08.
const double kInset = 250 * std::tan(10 * std::numbers::pi / 180);

// Angle 10, height 250: the top-centre (401) and top-edge (400) handles, at
// points worked out by hand from each profile's frame.
TEST_F(ReshapeTest, HandlesStandOnTheBoxOfTheProfilesFrame) {
    const double t = kInset;
    struct Case {
        const char* what;
        std::vector<XYZ> curve; // empty: a rectangle shape, converted by the host
        bool mirrored;
        XYZ topCentre, topEdge;
    };
    // The edge handle stands on the side where the first segment starts: the counter-clockwise
    // curve sets out along x, so it is inset in x, and the clockwise one along y, so it is inset
    // in y. Both still rise to z 250. The upright curve turns from x to z, whose cross product
    // points to -y, so its top lies at y -250.
    const Case cases[] = {
        {"rectangle shape", {}, false, {100, 50, 250}, {t, 50, 250}},
        {"counter-clockwise curve",
         {{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {0, 100, 0}},
         false,
         {100, 50, 250},
         {t, 50, 250}},
        {"clockwise curve",
         {{0, 0, 0}, {0, 100, 0}, {200, 100, 0}, {200, 0, 0}},
         false,
         {100, 50, 250},
         {100, t, 250}},
        {"upright curve, closed by its first point",
         {{0, 0, 0}, {200, 0, 0}, {200, 0, 100}, {0, 0, 100}, {0, 0, 0}},
         false,
         {100, -250, 50},
         {t, -250, 50}},
        {"mirrored object",
         {{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {0, 100, 0}},
         true,
         {-100, 50, 250},
         {-t, 50, 250}},
        {"curve out of its plane, boxed in the world axes",
         {{0, 0, 0}, {200, 0, 0}, {200, 100, 50}, {0, 100, 0}},
         false,
         {100, 50, 250},
         {t, 50, 250}},
    };
    for (const Case& c : cases) {
        // A fresh drawing and tool for each case leave just one object called "prism" and no
        // handles from the case before.
        host.NewDocument();
        host.Tool() = {};
        const intptr_t shape = c.curve.empty() ? Rectangle(0, 100, 200, 0) : Curve(c.curve);
        const intptr_t object = NamedPrism({shape});
        if (c.mirrored) {
            // Negates x and moves nothing, so the expected points are those of the
            // counter-clockwise curve with x reversed. It is set before the tool starts, because
            // the handles are placed then.
            const Matrix12 mirror = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
            HostSetObjectMatrix(cb, object, AddressOf(&mirror));
        }
        Reshape(R"([{"start": "prism"}])");
        const std::vector<Handle> handles = Handles();
        // Must stop the test on a wrong count, since both handles are indexed below.
        ASSERT_EQ(handles.size(), 2u) << c.what;
        EXPECT_EQ(handles[0].appearance, 401) << c.what;
        ExpectNear(handles[0].point, c.topCentre, c.what);
        EXPECT_EQ(handles[1].appearance, 400) << c.what;
        ExpectNear(handles[1].point, c.topEdge, c.what);
    }
}

TEST_F(ReshapeTest, AngleZeroShowsFourHandlesAndAStraightLineNone) {
    DefineKind(0.0, 250.0);
    NamedPrism({Rectangle(0, 100, 200, 0)});
    Reshape(R"([{"start": "prism"}])");
    const std::vector<Handle> handles = Handles();
    ASSERT_EQ(handles.size(), 4u);
    // At angle 0 there is no inset, so the edge handles stand at x 0 at both heights. The base
    // pair comes first, then the top pair.
    const std::pair<XYZ, int32_t> expected[] = {
        {{100, 50, 0}, 401}, {{0, 50, 0}, 400}, {{100, 50, 250}, 401}, {{0, 50, 250}, 400}};
    for (size_t i = 0; i < 4; ++i) {
        ExpectNear(handles[i].point, expected[i].first, "handle " + std::to_string(i));
        EXPECT_EQ(handles[i].appearance, expected[i].second);
    }
    // Ending the tool must remove the handles and bring the module's user data back to 0.
    Reshape(R"(["end"])");
    EXPECT_TRUE(host.Tool().handles.empty());
    EXPECT_EQ(module->UserData(), 0);

    host.NewDocument();
    NamedPrism({Curve({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}})});
    Reshape(R"([{"start": "prism"}])");
    EXPECT_TRUE(host.Tool().handles.empty()) << "collinear points give no box";
}

TEST_F(ReshapeTest, DraggingTheTopCentreChangesTheHeight) {
    const intptr_t object = NamedPrism({Rectangle(0, 100, 200, 0)});
    Reshape(R"([{"start": "prism"}, {"grab": [100, 50, 250]}, {"move": [100, 50, 270]}])");
    // A box has twelve edges, each drawn as one line.
    EXPECT_EQ(Count(FeedbackKind::Line3D), 12u) << "the box of the move";
    EXPECT_EQ(Count(FeedbackKind::Guide), 5u);
    // The first three numbers are a point on the axis, the centre of the base, and the last three
    // its direction, straight up.
    const std::array<double, 6> axis = {100, 50, 0, 0, 0, 1};
    for (size_t i = 0; i < axis.size(); ++i)
        EXPECT_NEAR(host.Tool().dragAxis[i], axis[i], 1e-9) << "drag axis " << i;
    // The drag begun in the previous call ends here. The height is measured from the base at z 0,
    // so letting go at z 400 gives 400.
    Reshape(R"([{"release": [100, 50, 400]}])");
    EXPECT_EQ(Parameters(object), (std::pair{10.0, 400.0}));
    ASSERT_EQ(Members(object).size(), 1u);
    EXPECT_EQ(host.Doc().Find(Members(object)[0])->shape.height, 400.0);
    // Regenerating must replace the solid model, not add a second one.
    EXPECT_EQ(SolidModels(object), 1);
    ExpectNear(Handles()[0].point, {100, 50, 400}, "handles set up again");

    // Past the height at which the taper closes nothing is drawn.
    host.Tool().feedback.clear();
    Reshape(R"([{"grab": [100, 50, 400]}, {"move": [100, 50, 5000]}])");
    EXPECT_EQ(Count(FeedbackKind::Line3D), 0u);
    Reshape(R"([{"type": [0, "300"]}, {"type": [0, "tall"]}, {"move": [100, 50, 5000]},
                {"release": [100, 50, 5000]}])");
    EXPECT_EQ(Count(FeedbackKind::Line3D), 12u) << "a typed length is drawn";
    EXPECT_EQ(Parameters(object), (std::pair{10.0, 300.0}))
        << "the typed value wins; text that does not parse keeps it";

    Reshape(R"([{"grab": [100, 50, 300]}, {"release": [100, 50, 0]}])");
    EXPECT_EQ(Parameters(object), (std::pair{10.0, 300.0})) << "a drag to height 0 changes nothing";
}

TEST_F(ReshapeTest, DraggingTheBaseMovesTheObject) {
    DefineKind(0.0, 250.0);
    const intptr_t object = NamedPrism({Rectangle(0, 100, 200, 0)});
    // The top stays at z 250 while the base rises to 100, so the height becomes 150. The object's
    // matrix takes up the move, its last entry being the z offset.
    Reshape(R"([{"start": "prism"}, {"grab": [100, 50, 0]}, {"release": [100, 50, 100]}])");
    EXPECT_EQ(Parameters(object), (std::pair{0.0, 150.0}));
    EXPECT_EQ(host.Doc().Find(object)->matrix[11], 100.0);
    ExpectNear(Handles()[0].point, {100, 50, 100}, "the base stands where it was dropped");
}

TEST_F(ReshapeTest, DraggingAnEdgeChangesTheAngle) {
    DefineKind(0.0, 250.0);
    const intptr_t object = NamedPrism({Rectangle(0, 100, 200, 0)});
    Reshape(R"([{"start": "prism"}, {"grab": [0, 50, 250]}, {"move": [25, 50, 250]}])");
    EXPECT_EQ(Count(FeedbackKind::Guide), 3u);
    Reshape(R"([{"release": [25, 50, 250]}])");
    // The edge was drawn in by 25 over a height of 250, and the arctangent of 0.1 is about 5.71
    // degrees.
    const double expected = std::atan(25.0 / 250) * 180 / std::numbers::pi;
    EXPECT_NEAR(Parameters(object).first, expected, 1e-9);
    EXPECT_EQ(Parameters(object).second, 250.0);
    EXPECT_EQ(Handles().size(), 2u) << "a tapered object shows only its top handles";

    Reshape(R"([{"grab": [100, 50, 250]}, {"event": 19}, {"event": 20}])");
    EXPECT_NE(host.Tool().activeField, 0);
    EXPECT_EQ(host.Tool().fields.size(), 1u);
}

TEST_F(ReshapeTest, AnEdgeDragOnAFlatObjectChangesNothing) {
    // With height 0 the angle would come from 25 / 0, so the drag has no usable ratio and both
    // values must stay 0.
    DefineKind(0.0, 0.0);
    const intptr_t object = NamedPrism({Rectangle(0, 100, 200, 0)});
    Reshape(R"([{"start": "prism"}, {"grab": [0, 50, 0]}, {"move": [25, 50, 0]},
                {"release": [25, 50, 0]}])");
    EXPECT_EQ(Parameters(object), (std::pair{0.0, 0.0}));
}

TEST_F(ReshapeTest, AFailedRegenerationRestoresTheOldValues) {
    const intptr_t object = NamedPrism({Rectangle(0, 100, 200, 0)});
    Reshape(R"([{"start": "prism"}, {"grab": [100, 50, 250]}])");
    // Replaced only after the grab, so that creating the prism and starting the tool still use the
    // working routine. The release then asks for height 400, the rebuild gets 0 back, and the
    // height must return to 250.
    host.Routines().Set<678>(+[](intptr_t, double, double) -> intptr_t { return 0; });
    Reshape(R"([{"release": [100, 50, 400]}])");
    EXPECT_EQ(Parameters(object), (std::pair{10.0, 250.0}));
}

TEST_F(ReshapeTest, FieldMessagesLabelShowTakeAndClearValues) {
    NamedPrism({Rectangle(0, 100, 200, 0)});
    Reshape(R"([{"start": "prism"}, {"grab": [100, 50, 250]}, {"field": 1}, {"field": 2},
                {"field": 3}])");
    ASSERT_EQ(host.Tool().fields.size(), 1u);
    // A reference into the host's field list, good only while the drag lasts. The release below
    // empties the list, so the angle drag has to fetch its own.
    const ToolField& field = host.Tool().fields.begin()->second;
    EXPECT_EQ(field.labels.at(0), "Height");
    EXPECT_EQ(field.values.at(0), 250.0);
    // The text is typed into item 1, yet the height shown in item 0 becomes 320, and the text in
    // item 1 is emptied.
    Reshape(R"([{"type": [1, "320"]}])");
    EXPECT_EQ(field.typed.at(1), "");
    EXPECT_EQ(field.values.at(0), 320.0);
    // Once the typed 320 is cleared, the pointer counts again, and z 260 over a base at 0 gives
    // 260.
    Reshape(R"([{"clear": 1}, {"move": [100, 50, 260]}, {"field": 3}])");
    EXPECT_EQ(field.values.at(0), 260.0) << "the typed value is gone";
    Reshape(R"([{"release": [100, 50, 260]}])");
    EXPECT_TRUE(host.Tool().fields.empty()) << "the field lasts until the drag ends";

    // At height 260 the edge handle stands at x 45.8, so this grab is about 1.9 away and must
    // still pick it rather than the top centre at x 100. The label shows which handle was taken.
    Reshape(R"([{"grab": [43.9, 50, 260]}, {"field": 1}, {"type": [0, "12"]}])");
    const ToolField& angle = host.Tool().fields.begin()->second;
    EXPECT_EQ(angle.labels.at(0), "Taper Angle");
    EXPECT_EQ(angle.values.at(0), 12.0);
    // The tool ends in the middle of a drag, with no release, and must still remove the field and
    // the handles and reset the user data.
    Reshape(R"(["end"])");
    EXPECT_TRUE(host.Tool().fields.empty());
    EXPECT_TRUE(host.Tool().handles.empty());
    EXPECT_EQ(module->UserData(), 0);
}

} // namespace
