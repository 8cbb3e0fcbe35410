/*
 * Checks that a model built through the C API ends up with the expected nodes, segments, circles
 * and arcs, and that a refused call reports its code and changes nothing. The fixture creates an
 * empty model for a test and deletes it afterwards. A test builds through handles, then reads the
 * result back either by walking the API's own listings or by casting the model handle and looking
 * up the objects behind the handles. The listing walks keep their position in the model, so a walk
 * has to rewind first. Refusals run from a table against one small model of two nodes and a
 * segment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model_doubles.h"
#include "qsl/QslSegment.h"
#include "qsl/qsl.h"

namespace {

// A fresh model per test, built through the C API only unless a test needs to look inside.
class BuildingApiTest : public testing::Test {
protected:
    void SetUp() override { model = qslCreateModel(); }
    void TearDown() override { qslDeleteModel(model); }

    // A returned handle of 0 means the node was refused, which is how the non-finite cases below
    // detect it. With the default null callback the node moves without reporting.
    unsigned long Node(double x, double y,
                       void (*callback)(unsigned long, double, double) = nullptr) {
        return qslAddNode(model, x, y, callback);
    }
    // The API's model handle is the address of the QslModel held in an integer, so casting it back
    // is enough to look inside. The reference is good until TearDown deletes the model.
    QslModel& Inside() { return *reinterpret_cast<QslModel*>(model); }
    // Gives null both for a handle that no longer names an object and for an object of another
    // kind, because dynamic_cast passes null through and rejects a wrong type. A test that expects
    // a removed object therefore asks for QslObject, so that a wrong kind cannot pass for a
    // removal.
    template <typename Kind> Kind* Object(unsigned long handle) {
        return dynamic_cast<Kind*>(Inside().GetNamesManager()->GetObjectAddress(handle));
    }
    struct Listed {
        unsigned long handle;
        QSLEntityType type;
        std::vector<unsigned long> nodes;
        // Compares handle, type and node list together, which is what lets EXPECT_EQ check a whole
        // listing against a vector in one step.
        bool operator==(const Listed&) const = default;
    };
    std::vector<Listed> Primitives() {
        std::vector<Listed> listed;
        // Starts from the first primitive wherever an earlier walk stopped. The refusal test lists
        // the model twice and compares the two results, so both walks must begin at the same
        // place.
        qslRewind(model);
        QSLEntityType type = QSL_EMPTY;
        unsigned long nodes[3] = {};
        // Handle 0 ends the walk. The call fills type and nodes for the primitive it returns, so
        // both are read before the next turn overwrites them.
        while (unsigned long handle = qslGetNextPrimitive(model, type, nodes)) {
            // An arc has three nodes, a segment or circle two. Copying just that many keeps a
            // third handle left in the array by an earlier arc out of a later segment's entry.
            const std::size_t count = type == QSL_ARC ? 3 : 2;
            listed.push_back({handle, type, std::vector<unsigned long>(nodes, nodes + count)});
        }
        return listed;
    }
    std::vector<unsigned long> Nodes() {
        std::vector<unsigned long> handles;
        qslRewind(model);
        double x = 0, y = 0;
        while (unsigned long handle = qslGetNextNode(model, x, y))
            handles.push_back(handle);
        return handles;
    }
    // The node handles a tracker lists, sorted.
    std::vector<unsigned long> NodesOf(QslTracker* tracker) {
        std::vector<unsigned long> handles;
        for (int i = 0; i < tracker->GetNumOfNodes(); ++i)
            handles.push_back(Inside().GetHandle(tracker->GetNode(static_cast<short>(i))));
        // The order in which a tracker holds its nodes is not under test. Sorting by handle lets
        // the expected lists be written in creation order, since handles rise as objects are made.
        std::sort(handles.begin(), handles.end());
        return handles;
    }

    unsigned long model = 0;
};

// Covers the plain successful path for the three kinds of primitive. Circles and arcs take the
// centre first, then the rim node, and an arc then takes its end node.
TEST_F(BuildingApiTest, PrimitivesAreCreatedWithHandlesNamesAndTheirNodes) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(4, 0);
    const unsigned long centre = Node(0, 5);
    const unsigned long rim = Node(3, 5);
    const unsigned long end = Node(0, 8);
    const unsigned long segment = qslAddSegment(model, a, b);
    const unsigned long circle = qslAddCircle(model, centre, rim);
    const unsigned long arc = qslAddArc(model, centre, rim, end);
    for (unsigned long handle : {a, b, centre, rim, end, segment, circle, arc})
        EXPECT_NE(handle, 0u);
    EXPECT_EQ(qslGetLastError(model), QSL_NO_ERROR);
    EXPECT_EQ(qslGetEntityName(model, a).substr(0, 3), "Nod");
    EXPECT_EQ(qslGetEntityName(model, segment).substr(0, 3), "Seg");
    EXPECT_EQ(qslGetEntityName(model, circle).substr(0, 3), "Cir");
    EXPECT_EQ(qslGetEntityName(model, arc).substr(0, 3), "Arc");
    // The listing follows creation order and gives the nodes in the order they were passed, so
    // both orders are part of what this comparison fixes.
    EXPECT_EQ(Primitives(), (std::vector<Listed>{{segment, QSL_SEGMENT, {a, b}},
                                                 {circle, QSL_CIRCLE, {centre, rim}},
                                                 {arc, QSL_ARC, {centre, rim, end}}}));
    EXPECT_EQ(Nodes(), (std::vector<unsigned long>{a, b, centre, rim, end}));
}

// Each refusal on a fresh model: the call's failure, its code, and no new object, listing or name.
struct Refusal {
    const char* name;
    // Returns true when the API accepted the call, so a handle is first compared with 0. The
    // arguments are the model, the two nodes a and b, and the segment s that already joins them.
    std::function<bool(unsigned long model, unsigned long a, unsigned long b, unsigned long s)>
        call;
    QSLErrorType code;
};

// BuildingApiTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BuildingRefusalTest : public BuildingApiTest, public testing::WithParamInterface<Refusal> {};

TEST_P(BuildingRefusalTest, GivesItsCodeAndLeavesNothingBehind) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(3, 0);
    const unsigned long s = qslAddSegment(model, a, b);
    const std::vector<Listed> primitives = Primitives();
    const std::vector<unsigned long> nodes = Nodes();
    // Taken before the call so that a primitive attached to the node but missing from the listing
    // would still show up as a changed count.
    const int segmentsOfA = Object<QslNode>(a)->GetNumOfPrimitives();

    EXPECT_FALSE(GetParam().call(model, a, b, s));
    EXPECT_EQ(qslGetLastError(model), GetParam().code);
    EXPECT_EQ(Primitives(), primitives);
    EXPECT_EQ(Nodes(), nodes);
    EXPECT_EQ(Object<QslNode>(a)->GetNumOfPrimitives(), segmentsOfA);
    // The one tracker is the line of segment s. A second one here would mean the refused call had
    // built a tracker and left it on the node.
    EXPECT_EQ(Object<QslNode>(a)->GetNumOfTrackers(), 1);
    // s is the newest handle, so s + 1 is the next one to be given out. A name other than
    // "Unknown" would mean the failed call had used it up.
    EXPECT_EQ(qslGetEntityName(model, s + 1), "Unknown") << "no handle was issued";
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, BuildingRefusalTest,
    testing::Values(Refusal{"SegmentOnOneNode",
                            [](unsigned long m, unsigned long a, unsigned long, unsigned long) {
                                return qslAddSegment(m, a, a) != 0;
                            },
                            QSL_PRIMITIVE_NOT_CREATED},
                    Refusal{"SegmentTwice",
                            [](unsigned long m, unsigned long a, unsigned long b, unsigned long) {
                                // The same two nodes as segment s, which gets the duplicate code
                                // and not the general one for a primitive that could not be made.
                                return qslAddSegment(m, a, b) != 0;
                            },
                            QSL_DUPLICATE_PRIMITIVE},
                    Refusal{"SegmentFromAnUnknownHandle",
                            [](unsigned long m, unsigned long a, unsigned long, unsigned long s) {
                                // Adding 100 goes well past the few handles this small model has
                                // issued, so the number names no object.
                                return qslAddSegment(m, a, s + 100) != 0;
                            },
                            QSL_PRIMITIVE_NOT_CREATED},
                    Refusal{"CircleThroughASegment",
                            [](unsigned long m, unsigned long a, unsigned long, unsigned long s) {
                                // Here the handle is valid but names a segment, which cannot serve
                                // as the rim node.
                                return qslAddCircle(m, a, s) != 0;
                            },
                            QSL_PRIMITIVE_NOT_CREATED},
                    Refusal{"CircleOnOneNode",
                            [](unsigned long m, unsigned long a, unsigned long, unsigned long) {
                                return qslAddCircle(m, a, a) != 0;
                            },
                            QSL_PRIMITIVE_NOT_CREATED},
                    Refusal{"ArcFromAndToOneNode",
                            [](unsigned long m, unsigned long a, unsigned long b, unsigned long) {
                                // The centre differs from the ends, so the refusal comes from the
                                // start and end being the same node.
                                return qslAddArc(m, a, b, b) != 0;
                            },
                            QSL_PRIMITIVE_NOT_CREATED},
                    Refusal{"ArcAboutASegment",
                            [](unsigned long m, unsigned long a, unsigned long b, unsigned long s) {
                                return qslAddArc(m, s, a, b) != 0;
                            },
                            QSL_PRIMITIVE_NOT_CREATED},
                    Refusal{"MovingASegment",
                            [](unsigned long m, unsigned long, unsigned long, unsigned long s) {
                                // Moving reports an unknown object for a handle that is not a
                                // node, while building and merging report a primitive that was not
                                // created.
                                return qslSetNodePosition(m, s, 1, 1);
                            },
                            QSL_UNKNOWN_OBJECT},
                    Refusal{"MergingANodeWithItself",
                            [](unsigned long m, unsigned long a, unsigned long, unsigned long) {
                                return qslMergeNodes(m, a, a);
                            },
                            QSL_PRIMITIVE_NOT_CREATED},
                    Refusal{"MergingASegment",
                            [](unsigned long m, unsigned long a, unsigned long, unsigned long s) {
                                return qslMergeNodes(m, a, s);
                            },
                            QSL_PRIMITIVE_NOT_CREATED},
                    Refusal{"RemovingAnUnknownHandle",
                            [](unsigned long m, unsigned long, unsigned long, unsigned long s) {
                                return qslRemoveObject(m, s + 100);
                            },
                            QSL_NOT_REMOVABLE}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Coordinates and values that are not finite numbers, through every call and script line that
// takes one: refused with error 4, and the model stays as it was.
TEST_F(BuildingApiTest, NonFiniteCoordinatesAndValuesAreRefusedWithError4) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const unsigned long a = Node(1, 2);
    // The second node is at (4, 6), 3 across and 4 up from (1, 2), so the distance is already 5.
    // Setting the value to 5 below asks for nothing to move, which keeps the node at (1, 2)
    // through the resolves in the loop.
    const unsigned long length = qslAddDistance(model, a, Node(4, 6), QSL_DISTANCE, 0);
    ASSERT_TRUE(qslSetDimensionValue(model, length, 5, QSL_EQUAL));
    const std::vector<unsigned long> nodes = Nodes();
    const struct {
        const char* what;
        // Answers true if the model took the bad input. The lambdas capture the test's locals by
        // reference and are run inside this test body, while those locals are alive.
        std::function<bool()> accepted;
    } cases[] = {
        {"a node at NaN", [&] { return Node(nan, 0) != 0; }},
        {"a node at infinity", [&] { return Node(0, -infinity) != 0; }},
        {"a move to NaN", [&] { return qslSetNodePosition(model, a, 3, nan); }},
        {"a value of infinity",
         [&] { return qslSetDimensionValue(model, length, infinity, QSL_GREATER); }},
        {"a value text that reads NaN",
         [&] {
             std::string value = "nan4";
             return qslSetDimensionValue(model, length, value);
         }},
        {"a bound past the largest double",
         [&] {
             // Four hundred nines are about 1e400, while the largest double is about 1.8e308, so
             // the text is a well-formed number that has no finite double.
             std::string value = ">" + std::string(400, '9');
             return qslSetDimensionValue(model, length, value);
         }},
        {"a script's node at NaN",
         [&] {
             std::string script = "N=Node(nan,1)";
             qslStartPlaybackFromString(model, script);
             // The playback call gives no verdict here, so acceptance is judged by whether the
             // node list changed.
             return Nodes() != nodes;
         }},
    };
    for (const auto& c : cases) {
        // Without this reset, the bad-argument code left by one case would satisfy the check of
        // the next even if that call had set no error.
        ASSERT_TRUE(qslResolve(model)) << "clears the error";
        EXPECT_FALSE(c.accepted()) << c.what;
        EXPECT_EQ(qslGetLastError(model), QSL_BAD_ARGUMENT) << c.what;
        EXPECT_EQ(Nodes(), nodes) << c.what;
        EXPECT_EQ(Object<QslNode>(a)->x(), 1) << c.what;
        EXPECT_EQ(Object<QslNode>(a)->y(), 2) << c.what;
        // The text still reads as a plain 5.00, so neither the number nor the equality was
        // replaced by one of the attempted bounds.
        EXPECT_EQ(qslGetDimensionValueString(model, length), "5.00") << c.what;
    }
}

TEST_F(BuildingApiTest, AMovedNodeReportsOnceThroughItsCallback) {
    // The list of reports is not a member of the fixture, so entries from another test could still
    // be in it.
    reports.clear();
    const unsigned long node = Node(1, 2, Record);
    const unsigned long quiet = Node(5, 5);
    EXPECT_TRUE(reports.empty()) << "creation reports nothing";

    // A shift of 0.001 succeeds as a call but is too small to count as a move, so the callback
    // stays silent.
    EXPECT_TRUE(qslSetNodePosition(model, node, 1.001, 2));
    EXPECT_TRUE(reports.empty()) << "within the tolerance";
    EXPECT_TRUE(qslSetNodePosition(model, node, 3, -4));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].handle, node);
    EXPECT_EQ(reports[0].x, 3);
    EXPECT_EQ(reports[0].y, -4);
    EXPECT_TRUE(qslSetNodePosition(model, quiet, 0, 0)) << "a node without a callback moves too";
    EXPECT_EQ(reports.size(), 1u);

    qslRewind(model);
    double x = 0, y = 0;
    // The moved node was created first, so it is also the first one listed, and the listing must
    // give its new coordinates.
    EXPECT_EQ(qslGetNextNode(model, x, y), node);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -4);
}

// Node b belongs to two segments and a circle, while the segment from a to c does not touch it.
// Removing b must take the first three and leave the last, along with the other nodes.
TEST_F(BuildingApiTest, RemovingANodeTakesItsPrimitivesTrackersAndRulesAlong) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(4, 0);
    const unsigned long c = Node(4, 4);
    const unsigned long centre = Node(9, 9);
    const unsigned long ab = qslAddSegment(model, a, b);
    const unsigned long bc = qslAddSegment(model, b, c);
    const unsigned long ring = qslAddCircle(model, centre, b);
    const unsigned long keep = qslAddSegment(model, a, c);
    QslModel& inside = Inside();
    QslNode* nodeB = Object<QslNode>(b);
    auto* onNode = new FakeConstraint(inside, QSL_UNMOVABLE, nodeB);
    // The constraint is put on the node's own list as well as in the model; the model's call is
    // what returns the handle checked after the removal.
    nodeB->AddDimaint(onNode);
    const unsigned long constraint = inside.AddConstraint(onNode);
    auto* onSegment = new FakeDimension(inside, QSL_DISTANCE, Object<QslNode>(a), nodeB);
    // This dimension is attached to the segment and not to b directly, so the test also covers
    // rules that hang on a primitive which goes with the node.
    Object<QslSegment>(ab)->AddDimaint(onSegment);
    const unsigned long dimension = inside.AddDimension(onSegment);

    EXPECT_TRUE(qslRemoveObject(model, b));
    EXPECT_EQ(qslGetLastError(model), QSL_NO_ERROR);
    for (unsigned long gone : {b, ab, bc, ring, constraint, dimension})
        EXPECT_EQ(Object<QslObject>(gone), nullptr) << gone;
    EXPECT_EQ(Primitives(), (std::vector<Listed>{{keep, QSL_SEGMENT, {a, c}}}));
    EXPECT_EQ(Nodes(), (std::vector<unsigned long>{a, c, centre}));
    EXPECT_EQ(inside.Get1stConstraint(), nullptr);
    EXPECT_EQ(inside.Get1stDimension(nullptr), nullptr);
    EXPECT_EQ(qslGetNumOfDimensions(model), 0);
    EXPECT_EQ(Object<QslNode>(a)->GetNumOfTrackers(), 1) << "only the line of the kept segment";
    EXPECT_EQ(Object<QslNode>(centre)->GetNumOfTrackers(), 0) << "the circle went with b";

    EXPECT_TRUE(qslRemoveObject(model, keep));
    // Removing a segment takes its line off the end nodes but leaves the nodes themselves in
    // place.
    EXPECT_EQ(Object<QslNode>(a)->GetNumOfTrackers(), 0);
    EXPECT_EQ(Primitives(), std::vector<Listed>{});
}

TEST_F(BuildingApiTest, AnObjectThatCannotBeRemovedKeepsItsHandle) {
    const unsigned long a = Node(0, 0);
    const unsigned long segment = qslAddSegment(model, a, Node(1, 0));
    QslTracker* line = Object<QslSegment>(segment)->GetTracker();
    // Registers the segment's tracker by hand, because the API needs a handle and the tracker is
    // an object that qslRemoveObject refuses.
    const unsigned long handle = Inside().GetNamesManager()->CreateObject(line);

    EXPECT_FALSE(qslRemoveObject(model, handle));
    EXPECT_EQ(qslGetLastError(model), QSL_NOT_REMOVABLE);
    EXPECT_EQ(Inside().GetNamesManager()->GetObjectAddress(handle), line);
    EXPECT_EQ(Object<QslSegment>(segment)->GetTracker(), line);
    // The handle was added by hand, so it is withdrawn by hand before TearDown deletes the model.
    Inside().GetNamesManager()->RemoveObject(handle);
}

TEST_F(BuildingApiTest, MergingNodesOfSegmentsKeepsEachSegmentOnOneTracker) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(4, 0);
    const unsigned long c = Node(4.001, 0);
    const unsigned long d = Node(4, 4);
    const unsigned long ab = qslAddSegment(model, a, b);
    const unsigned long cd = qslAddSegment(model, c, d);

    // The first node survives and takes over the second one's place in its primitives, so the
    // segment c to d becomes b to d and the handle of c stops working.
    EXPECT_TRUE(qslMergeNodes(model, b, c));
    EXPECT_EQ(Object<QslObject>(c), nullptr);
    EXPECT_EQ(Primitives(),
              (std::vector<Listed>{{ab, QSL_SEGMENT, {a, b}}, {cd, QSL_SEGMENT, {b, d}}}));
    QslTracker* first = Object<QslSegment>(ab)->GetTracker();
    QslTracker* second = Object<QslSegment>(cd)->GetTracker();
    // The segments meet at b at a right angle, so sharing a node must not put them on one line.
    EXPECT_NE(first, second);
    EXPECT_EQ(NodesOf(first), (std::vector<unsigned long>{a, b}));
    EXPECT_EQ(NodesOf(second), (std::vector<unsigned long>{b, d}));
    EXPECT_EQ(Object<QslNode>(b)->GetNumOfTrackers(), 2);
    EXPECT_EQ(Object<QslNode>(b)->GetNumOfPrimitives(), 2);

    // The moved segment is a duplicate under its new ends.
    EXPECT_EQ(qslAddSegment(model, b, d), 0u);
    EXPECT_EQ(qslGetLastError(model), QSL_DUPLICATE_PRIMITIVE);
}

TEST_F(BuildingApiTest, MergingNodesOfOneLineListsTheKeptNodeOnce) {
    const unsigned long a = Node(0, 0);
    const unsigned long b = Node(4, 0);
    const unsigned long c = Node(4, 0);
    const unsigned long d = Node(8, 0);
    const unsigned long ab = qslAddSegment(model, a, b);
    const unsigned long cd = qslAddSegment(model, c, d);
    QslTracker* line = Object<QslSegment>(ab)->GetTracker();
    // Puts both segments on one line tracker, which holds a, b, c and d before the merge. When b
    // takes the place of c, b is already listed, and the result must be a, b, d.
    ASSERT_TRUE(line->Devour(Object<QslSegment>(cd)->GetTracker()));

    EXPECT_TRUE(qslMergeNodes(model, b, c));
    EXPECT_EQ(Object<QslSegment>(cd)->GetTracker(), line);
    EXPECT_EQ(NodesOf(line), (std::vector<unsigned long>{a, b, d}));
    EXPECT_EQ(Object<QslNode>(b)->GetNumOfTrackers(), 1);
}

} // namespace
