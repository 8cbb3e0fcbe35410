/*
 * Drives the C API's model handling end to end: creating, clearing and deleting models, walking
 * their contents, reading errors and cleaning up at process exit. Most tests plant fake nodes,
 * primitives, constraints and dimensions straight into a model through its handle, then check what
 * the API functions report about them. Errors live in two places, one per model and one for the
 * whole process, the latter read with handle 0 or a handle that names no model. Tests of
 * process-wide state run in a child process, so load and exit can be observed without ending the
 * test run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "model_doubles.h"
#include "qsl/qsl.h"

namespace {

// A handle is the model's address as an integer, and the cast checks nothing, so pass only handles
// of models that are still alive.
QslModel& ModelOf(unsigned long handle) {
    return *reinterpret_cast<QslModel*>(handle);
}

// Two live models, deleted at the end of each test; numbering restarts at 1 for each test.
class ApiTest : public testing::Test {
protected:
    void SetUp() override {
        first = qslCreateModel();
        second = qslCreateModel();
        ASSERT_NE(first, 0u);
        ASSERT_NE(second, 0u);
        // Runs while both models are still empty; tests that name handles 1 and 2 outright depend
        // on the restart.
        qslClear(first);
    }
    void TearDown() override {
        qslDeleteModel(first);
        qslDeleteModel(second);
    }

    unsigned long first = 0;
    unsigned long second = 0;
};

TEST_F(ApiTest, ModelsAreCreatedClearedAndDeleted) {
    // The node registers itself with the model on construction, so the pointer can be dropped and
    // the node reached by its handle, 1.
    new FakeNode(ModelOf(first), 1, 2);
    EXPECT_EQ(qslGetEntityName(first, 1), "Nod1");
    EXPECT_TRUE(qslClear(first));
    EXPECT_EQ(qslGetEntityName(first, 1), "Unknown");

    const unsigned long third = qslCreateModel();
    EXPECT_TRUE(qslDeleteModel(third));
    // The first delete retired the handle, so the second fails. With no model left to hold the
    // error, it goes to the process-wide one.
    EXPECT_FALSE(qslDeleteModel(third));
    EXPECT_EQ(qslGetLastError(0), QSL_UNKNOWN_MODEL);
    EXPECT_EQ(qslGetLastError(third), QSL_UNKNOWN_MODEL);
}

TEST_F(ApiTest, UnknownHandlesFailWithTheProcessErrorAndLeaveModelsAlone) {
    // Planted so that a call on the foreign handle that overwrote or reset this model's error
    // would show up in the check at the end.
    ModelOf(first).SetError(QSL_NOT_REMOVABLE);
    // Eight bytes past a live model's address: close to a real handle, but never returned by
    // qslCreateModel.
    const unsigned long foreign = first + 8;
    // Distinct values, so the final checks can tell that the failed node walk left its output
    // arguments alone.
    double x = 7, y = 8;
    QSLEntityType type = QSL_EMPTY;
    unsigned long a = 0, b = 0, c = 0;

    EXPECT_FALSE(qslClear(foreign));
    EXPECT_FALSE(qslIsResolved(foreign));
    EXPECT_EQ(qslGetNumOfDimensions(foreign), 0);
    EXPECT_EQ(qslGetNextNode(foreign, x, y), 0u);
    EXPECT_EQ(qslGetNextPrimitive(foreign, type, &a), 0u);
    EXPECT_EQ(qslGetNextConstraint(foreign, type, a, b, c), 0u);
    EXPECT_EQ(qslGetNextDimension(foreign, type, a, b), 0u);
    EXPECT_EQ(qslGetEntityName(foreign, 1), "Unknown");
    EXPECT_EQ(qslGetLastError(foreign), QSL_UNKNOWN_MODEL);
    EXPECT_EQ(qslGetLastError(0), QSL_UNKNOWN_MODEL);

    EXPECT_EQ(qslGetFirstNotImplemented(foreign), 0u);
    EXPECT_EQ(qslGetNumOfReorderings(foreign), 0);
    // These calls return nothing, so the test can only check that they come back and leave both
    // models' errors unchanged.
    qslRewind(foreign);
    qslSetDrag(foreign, true);
    qslSetSmartDragging(foreign, false);
    qslSetBoundedSupport(foreign, false);

    EXPECT_EQ(qslGetLastError(first), QSL_NOT_REMOVABLE);
    EXPECT_EQ(qslGetLastError(second), QSL_NO_ERROR);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

TEST_F(ApiTest, TheFirstErrorOfAModelStaysAndDoesNotShowInAnother) {
    ModelOf(first).SetError(QSL_PRIMITIVE_NOT_CREATED);
    ModelOf(first).SetError(QSL_CREATION_REFUSED);
    EXPECT_EQ(qslGetLastError(first), QSL_PRIMITIVE_NOT_CREATED);
    EXPECT_EQ(qslGetLastError(second), QSL_NO_ERROR);
}

TEST_F(ApiTest, NodeWalkNeedsARewindAndEndsWithoutTouchingThePosition) {
    QslModel& model = ModelOf(first);
    new FakeNode(model, 1.5, -2);
    // The false keeps this node out of the walk, and it uses up no number: the node at (3, 4)
    // comes back as handle 2.
    new FakeNode(model, 9, 9, false);
    new FakeNode(model, 3, 4);
    double x = 0, y = 0;

    EXPECT_EQ(qslGetNextNode(first, x, y), 0u);
    qslRewind(first);
    EXPECT_EQ(qslGetNextNode(first, x, y), 1u);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, -2);
    EXPECT_EQ(qslGetNextNode(first, x, y), 2u);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(qslGetNextNode(first, x, y), 0u);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(qslGetLastError(0), QSL_UNKNOWN_MODEL);
    // A walk that ends returns 0, just as a failed call does; the model's error stays clear, which
    // tells the two apart.
    EXPECT_EQ(qslGetLastError(first), QSL_NO_ERROR);
}

TEST_F(ApiTest, WalksOfAnEmptyModelEndAtOnceAndOfAFilledOneGiveTheirOrder) {
    QslModel& model = ModelOf(first);
    {
        QSLEntityType type = QSL_EMPTY;
        unsigned long h[3] = {};
        double x = 0, y = 0;
        qslRewind(first);
        EXPECT_EQ(qslGetNextNode(first, x, y), 0u);
        EXPECT_EQ(qslGetNextPrimitive(first, type, h), 0u);
        EXPECT_EQ(qslGetNextConstraint(first, type, h[0], h[1], h[2]), 0u);
        EXPECT_EQ(qslGetNextDimension(first, type, h[0], h[1]), 0u);
        EXPECT_EQ(type, QSL_EMPTY);
    }
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    const unsigned long seg =
        model.AddPrimitive(new FakePrimitive(model, QSL_SEGMENT, a, b, nullptr));
    const unsigned long fix = model.AddConstraint(new FakeConstraint(model, QSL_UNMOVABLE, a));
    const unsigned long dist = model.AddDimension(new FakeDimension(model, QSL_DISTANCE, a, b));
    const unsigned long rad = model.AddDimension(new FakeDimension(model, QSL_RADIUS, b, nullptr));

    QSLEntityType type = QSL_EMPTY;
    unsigned long nodes[3] = {};
    unsigned long e1 = 0, e2 = 0, e3 = 0;
    // One rewind restarts the primitive, constraint and dimension walks together, and each then
    // advances on its own.
    qslRewind(first);
    EXPECT_EQ(qslGetNextPrimitive(first, type, nodes), seg);
    EXPECT_EQ(nodes[1], b->handle);
    EXPECT_EQ(qslGetNextPrimitive(first, type, nodes), 0u);
    EXPECT_EQ(qslGetNextConstraint(first, type, e1, e2, e3), fix);
    EXPECT_EQ(type, QSL_UNMOVABLE);
    EXPECT_EQ(qslGetNextConstraint(first, type, e1, e2, e3), 0u);
    // Dimensions come newest first: the radius was added after the distance but is returned before
    // it.
    EXPECT_EQ(qslGetNextDimension(first, type, e1, e2), rad);
    // The radius was built with a null second entity, which is reported as handle 0.
    EXPECT_EQ(e2, 0u);
    EXPECT_EQ(qslGetNextDimension(first, type, e1, e2), dist);
    EXPECT_EQ(qslGetNextDimension(first, type, e1, e2), 0u);
    EXPECT_EQ(qslGetNumOfDimensions(first), 2);
    EXPECT_EQ(qslGetLastError(first), QSL_NO_ERROR);
}

TEST_F(ApiTest, FirstNotImplementedPrefersDimaintsToNodes) {
    QslModel& model = ModelOf(first);
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    auto* distance = new FakeDimension(model, QSL_DISTANCE, a, b);
    const unsigned long dist = model.AddDimension(distance);

    EXPECT_TRUE(qslIsResolved(first));
    EXPECT_EQ(qslGetFirstNotImplemented(first), 0u);
    // An inconsistent node is enough to make the model unresolved, even though its only dimension
    // is still implemented.
    b->consistent = false;
    EXPECT_FALSE(qslIsResolved(first));
    EXPECT_EQ(qslGetFirstNotImplemented(first), b->handle);
    // Now both the node and the dimension fail, and the dimension is the one reported.
    distance->implemented = false;
    EXPECT_EQ(qslGetFirstNotImplemented(first), dist);
}

TEST_F(ApiTest, HandlesOfTwoModelsNeverCollideAfterAClear) {
    QslModel& one = ModelOf(first);
    QslModel& two = ModelOf(second);
    auto* kept = new FakeNode(two, 0, 0);
    new FakeNode(one, 0, 0);

    qslClear(first);
    // The other model still holds its node, so numbering after the clear must not hand out that
    // handle again. Names are counted per model, so both nodes can be called Nod1.
    auto* next = new FakeNode(one, 0, 0);
    EXPECT_NE(next->handle, kept->handle);
    EXPECT_EQ(qslGetEntityName(first, next->handle), "Nod1");
    EXPECT_EQ(qslGetEntityName(second, kept->handle), "Nod1");
}

// The process-wide error starts at 0 when the library is loaded; the threadsafe style runs the
// statement in a freshly started copy of this program.
TEST(ApiLoad, TheProcessErrorStartsAtZeroAndStaysTwoAfterAnUnknownHandle) {
    // Earlier tests in this process may already have set the process error, so only a fresh start
    // can show its initial value.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool fresh = qslGetLastError(0) == QSL_NO_ERROR;
            qslClear(42);
            const unsigned long model = qslCreateModel();
            qslDeleteModel(model);
            exit(fresh && qslGetLastError(0) == QSL_UNKNOWN_MODEL ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A node that says when it goes.
class LoudNode : public FakeNode {
public:
    // Keeps the pointer, not a copy; the string literals passed in last until the process ends,
    // when the destructor still reads them.
    LoudNode(QslModel& model, const char* name) : FakeNode(model, 0, 0), mName(name) {}
    // Written to stderr because that is the stream the death test matches its pattern against.
    ~LoudNode() override { fprintf(stderr, "%s ", mName); }

private:
    const char* mName;
};

// Models still alive when the library unloads are deleted, the last one first.
TEST(ApiUnload, DeletesLiveModelsLastToFirst) {
    // Calling exit runs the library's static cleanup in the child, which deletes the models. Each
    // holds one LoudNode, so the printed names give the order of deletion.
    EXPECT_EXIT(
        {
            for (const char* name : {"first", "second", "third"})
                new LoudNode(ModelOf(qslCreateModel()), name);
            exit(0);
        },
        testing::ExitedWithCode(0), "third second first");
}

} // namespace
