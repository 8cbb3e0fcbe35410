/*
 * Exercises the way QslModel stores its objects: the order it keeps dimensions in, handles and
 * names, walks, lookups, extents, reports of unresolved objects and bulk deletion. Nodes join the
 * model as they are constructed, while primitives, dimensions, constraints and conditions enter
 * through an Add call. For primitives and dimensions a result of 0 means refusal, and the refused
 * object stays with the caller. The walks keep their position inside the model, so Rewind or a
 * Get1st call must come before the GetNext calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model_doubles.h"

namespace {

// A model with fresh handle and name numbering.
class ModelStoreTest : public testing::Test {
protected:
    // The numbering is not private to one model, so clearing first lets tests expect literal
    // values such as handle 1 or "Nod1" whatever ran before.
    void SetUp() override { model.Clear(); }

    // Builds a dimension, offers it to the model and returns it only if it was listed. On a handle
    // of 0 the model has not taken the object, so it is deleted here and the caller gets null;
    // tests that expect a refusal compare against that null.
    FakeDimension* Dimension(QSLEntityType type, QslEntity* start, QslEntity* end, int weight = 0) {
        auto* dimension = new FakeDimension(model, type, start, end, weight);
        if (model.AddDimension(dimension) == 0) {
            delete dimension;
            return nullptr;
        }
        return dimension;
    }

    // Reads the list by index from 0 upwards, so the result shows the stored order rather than the
    // order of the Add calls.
    std::vector<QSLEntityType> DimensionOrder() const {
        std::vector<QSLEntityType> order;
        for (short i = 0; i < model.GetNumOfDimensions(); ++i)
            order.push_back(model.GetDimension(i)->GetType());
        return order;
    }

    QslModel model;
};

TEST_F(ModelStoreTest, ANewModelIsResolvedAndItsNodeWalkNeedsARewind) {
    new FakeNode(model, 1, 2);
    EXPECT_TRUE(model.IsResolved());
    // A node is stored, yet the cursor was never started, so the walk answers null until Rewind
    // puts it at the front.
    EXPECT_EQ(model.GetNextNode(), nullptr);
    model.Rewind();
    EXPECT_NE(model.GetNextNode(), nullptr);
}

TEST_F(ModelStoreTest, DimensionsKeepRadiiFirstThenAnglesThenDistancesThenTangencies) {
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    auto* c = new FakeNode(model, 2, 0);
    // The kinds arrive mixed so that each insertion rule is used. The second radius goes to the
    // front group, the parallel lands right behind the radii and so ahead of the older angle, and
    // the vertical distance goes behind the older distance but ahead of the tangency.
    Dimension(QSL_RADIUS, a, nullptr);
    Dimension(QSL_DISTANCE, a, b);
    Dimension(QSL_TANGENT, a, c);
    Dimension(QSL_ANGLE, b, c);
    Dimension(QSL_RADIUS, b, nullptr);
    Dimension(QSL_PARALLEL, a, c);
    Dimension(QSL_VERTICAL_DISTANCE, b, c);

    EXPECT_EQ(DimensionOrder(),
              (std::vector<QSLEntityType>{QSL_RADIUS, QSL_RADIUS, QSL_PARALLEL, QSL_ANGLE,
                                          QSL_DISTANCE, QSL_VERTICAL_DISTANCE, QSL_TANGENT}));
}

TEST_F(ModelStoreTest, ADistanceGoesBeforeTangenciesAndAnAngleAfterRadii) {
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    Dimension(QSL_TANGENT, a, b);
    Dimension(QSL_TANGENT, b, nullptr);
    // Both tangencies are already listed, so appending would give the wrong order; the distance
    // has to go in front of the first one. It is no duplicate of the tangency between a and b,
    // because the type differs.
    Dimension(QSL_DISTANCE, a, b);
    EXPECT_EQ(DimensionOrder(),
              (std::vector<QSLEntityType>{QSL_DISTANCE, QSL_TANGENT, QSL_TANGENT}));

    Dimension(QSL_RADIUS, a, nullptr);
    // A normal is placed like an angle: the list radius, distance, tangency, tangency takes it at
    // index 1.
    Dimension(QSL_NORMAL, a, b);
    EXPECT_EQ(DimensionOrder(), (std::vector<QSLEntityType>{QSL_RADIUS, QSL_NORMAL, QSL_DISTANCE,
                                                            QSL_TANGENT, QSL_TANGENT}));
}

TEST_F(ModelStoreTest, DuplicatesAreRefusedAndTheFirstErrorStays) {
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    ASSERT_NE(Dimension(QSL_DISTANCE, a, b), nullptr);
    // The ends are swapped, yet this is still a duplicate: the comparison ignores which end is the
    // start. The helper has already deleted the refused object, so the count stays at 1.
    EXPECT_EQ(Dimension(QSL_DISTANCE, b, a), nullptr);
    EXPECT_EQ(model.GetError(), QSL_DUPLICATE_DIMENSION);
    EXPECT_EQ(model.GetNumOfDimensions(), 1);

    auto* segment = new FakePrimitive(model, QSL_SEGMENT, a, b, nullptr);
    EXPECT_NE(model.AddPrimitive(segment), 0u);
    auto* twin = new FakePrimitive(model, QSL_SEGMENT, a, b, nullptr);
    EXPECT_EQ(model.AddPrimitive(twin), 0u);
    // The model did not take the refused twin, so the test still owns it. The accepted segment
    // must not be deleted here.
    delete twin;
    EXPECT_EQ(model.GetError(), QSL_DUPLICATE_DIMENSION) << "the first error wins";
}

TEST_F(ModelStoreTest, HandlesAndNamesFollowTheOrderOfCreation) {
    auto* a = new FakeNode(model, 0, 0);
    // With the last argument false the node takes no number from the counter. That is why b gets
    // 2, the segment 3 and the distance 4.
    auto* hidden = new FakeNode(model, 5, 5, false);
    auto* b = new FakeNode(model, 1, 0);
    auto* segment = new FakePrimitive(model, QSL_SEGMENT, a, b, nullptr);
    const unsigned long s = model.AddPrimitive(segment);
    Dimension(QSL_DISTANCE, a, b);

    EXPECT_EQ(a->handle, 1u);
    EXPECT_EQ(hidden->handle, 1u) << "a node without a handle gets 1";
    EXPECT_EQ(b->handle, 2u);
    EXPECT_EQ(s, 3u);
    EXPECT_EQ(model.GetEntityName(2), "Nod2");
    EXPECT_EQ(model.GetEntityName(3), "Seg1");
    EXPECT_EQ(model.GetEntityName(4), "D1");
    EXPECT_EQ(model.GetEntityName(5), "Unknown");
    // The handle field of the hidden node reads 1, which really belongs to a. GetHandle goes by
    // the binding instead and answers 0, so the field alone does not identify a node.
    EXPECT_EQ(model.GetHandle(hidden), 0u);
}

TEST_F(ModelStoreTest, NodesWithoutHandlesCountButAreNotWalked) {
    auto* a = new FakeNode(model, 0, 0);
    new FakeNode(model, 5, 5, false);
    auto* b = new FakeNode(model, 1, 0);

    EXPECT_EQ(model.GetNumOfNodes(), 3);
    // Get1stNode starts the walk itself, with no Rewind before it, and the next step passes over
    // the node without a handle and lands on b.
    EXPECT_EQ(model.Get1stNode(), a);
    EXPECT_EQ(model.GetNextNode(), b);
    EXPECT_EQ(model.GetNextNode(), nullptr);
    EXPECT_EQ(model.GetNextNode(), nullptr) << "the walk ends until it is started again";
}

TEST_F(ModelStoreTest, PrimitiveWalkGivesEachKindsNodes) {
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    auto* c = new FakeNode(model, 0, 1);
    const unsigned long seg =
        model.AddPrimitive(new FakePrimitive(model, QSL_SEGMENT, a, b, nullptr));
    const unsigned long cir =
        model.AddPrimitive(new FakePrimitive(model, QSL_CIRCLE, b, nullptr, a));
    const unsigned long arc = model.AddPrimitive(new FakePrimitive(model, QSL_ARC, b, c, a));

    // The three slots hold handles in a fixed layout: start and end for a segment, but the centre
    // first for circles and arcs. The nodes have handles 1, 2 and 3, so the arc built from b, c
    // and centre a reports 1, 2, 3, and the circle through b around a reports 1, 2, 0.
    const struct {
        unsigned long handle;
        QSLEntityType type;
        std::vector<unsigned long> nodes;
    } expected[] = {
        {seg, QSL_SEGMENT, {a->handle, b->handle, 0}},
        {cir, QSL_CIRCLE, {a->handle, b->handle, 0}},
        {arc, QSL_ARC, {a->handle, b->handle, c->handle}},
    };
    model.Rewind();
    for (const auto& e : expected) {
        QSLEntityType type = QSL_EMPTY;
        std::vector<unsigned long> nodes(3, 0);
        EXPECT_EQ(model.GetNextPrimitive(type, nodes.data()), e.handle);
        EXPECT_EQ(type, e.type);
        EXPECT_EQ(nodes, e.nodes);
    }
    QSLEntityType type = QSL_EMPTY;
    // The walk has passed its last primitive, so there are no nodes to write and the null buffer
    // does no harm. The repeated call shows that the cursor stays at the end instead of wrapping
    // round.
    EXPECT_EQ(model.GetNextPrimitive(type, nullptr), 0u);
    EXPECT_EQ(model.GetNextPrimitive(type, nullptr), 0u);

    // This overload collects nodes into the caller's list and adds only those not yet in it. The
    // list starts with a, the segment adds just b, and the circle, which uses the same two nodes,
    // adds nothing.
    std::vector<QslObject*> nodes{a};
    ASSERT_NE(model.Get1stPrimitive(&nodes), nullptr);
    EXPECT_EQ(nodes, (std::vector<QslObject*>{a, b}));
    ASSERT_NE(model.GetNextPrimitive(&nodes), nullptr);
    EXPECT_EQ(nodes, (std::vector<QslObject*>{a, b}));
}

TEST_F(ModelStoreTest, ConstraintAndDimensionWalksSkipWhatHasNoHandleOrAnOwner) {
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    auto* c = new FakeNode(model, 2, 0);
    auto* symmetry = new FakeConstraint(model, QSL_SYMMETRY, a, b, c);
    const unsigned long sym = model.AddConstraint(symmetry);
    FakeDimension* owned = Dimension(QSL_DISTANCE, a, c);
    FakeCondition condition(owned);
    // Having an owner hides the dimension from the walk, although it stays in the list at index 0.
    // Only the later distance between a and b is then expected from GetNextDimension.
    owned->SetOwner(&condition);
    const unsigned long dist = model.GetHandle(Dimension(QSL_DISTANCE, a, b));

    QSLEntityType type = QSL_EMPTY;
    unsigned long e1 = 0, e2 = 0, e3 = 0;
    EXPECT_EQ(model.GetNextConstraint(type, e1, e2, e3), 0u)
        << "a cursor never started is at its end";
    model.Rewind();
    EXPECT_EQ(model.GetNextConstraint(type, e1, e2, e3), sym);
    EXPECT_EQ(type, QSL_SYMMETRY);
    EXPECT_EQ((std::vector<unsigned long>{e1, e2, e3}),
              (std::vector<unsigned long>{a->handle, b->handle, c->handle}));
    EXPECT_EQ(model.GetNextConstraint(type, e1, e2, e3), 0u);

    // The single Rewind above started the dimension cursor as well, and walking the constraints to
    // their end did not move it.
    EXPECT_EQ(model.GetNextDimension(type, e1, e2), dist);
    EXPECT_EQ(type, QSL_DISTANCE);
    EXPECT_EQ(e1, a->handle);
    EXPECT_EQ(e2, b->handle);
    EXPECT_EQ(model.GetNextDimension(type, e1, e2), 0u);

    std::vector<QslObject*> entities{c};
    // The walk begins at index 1 because the dimension at index 0 has an owner.
    EXPECT_EQ(model.Get1stDimension(&entities), model.GetDimension(1));
    EXPECT_EQ(entities, (std::vector<QslObject*>{c, a, b})) << "appended, not replaced";
    // The condition is a local and dies at the end of this test, before the model in the fixture
    // does. Without this reset the dimension would be left pointing at a destroyed owner.
    owned->SetOwner(nullptr);
}

TEST_F(ModelStoreTest, LookupsByIndexAndByEntities) {
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    FakeDimension* first = Dimension(QSL_DISTANCE, a, b);

    EXPECT_EQ(model.GetDimension(static_cast<short>(0)), first);
    // With one dimension listed only index 0 is valid; one past the end and a negative index both
    // give null.
    EXPECT_EQ(model.GetDimension(static_cast<short>(1)), nullptr);
    EXPECT_EQ(model.GetDimension(static_cast<short>(-1)), nullptr);
    std::vector<QslObject*> entities;
    EXPECT_EQ(model.GetDimension(0, &entities), first);
    EXPECT_EQ(entities, (std::vector<QslObject*>{a, b}));
    EXPECT_EQ(model.GetDimension(b, a, false), first);
    EXPECT_EQ(model.GetDimension(a, a, true), nullptr);

    // This dimension is built on the model but never added. GetIndex answers 0 for it, the same as
    // for the first listed one, so an index of 0 does not prove that a dimension is listed.
    FakeDimension absent(model, QSL_RADIUS, a, nullptr);
    EXPECT_EQ(model.GetIndex(first), 0);
    EXPECT_EQ(model.GetIndex(&absent), 0);
}

TEST_F(ModelStoreTest, LookupsFollowTheSolvingOrderAndEndsSetAfterListing) {
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    auto* c = new FakeNode(model, 2, 0);
    FakeDimension* distance = Dimension(QSL_DISTANCE, a, b);
    // Both dimensions join the same two nodes, so a lookup by ends returns whichever comes first
    // in the stored order, here the radius although it was added second.
    FakeDimension* radius = Dimension(QSL_RADIUS, b, a);
    EXPECT_EQ(model.GetDimension(a, b, false), radius) << "the radius went to the front";
    EXPECT_EQ(model.GetIndex(radius), 0);
    EXPECT_EQ(model.GetIndex(distance), 1);

    // Listed with no ends at all, then given c and a. The lookup and the duplicate check below
    // must therefore use the ends as they are now, not as they were when the dimension was added.
    auto* late = new FakeDimension(model, QSL_DISTANCE, nullptr, nullptr);
    ASSERT_NE(model.AddDimension(late), 0u);
    late->SetStart(c);
    late->SetEnd(a);
    EXPECT_EQ(model.GetDimension(a, c, false), late);
    EXPECT_EQ(Dimension(QSL_DISTANCE, c, a), nullptr) << "a duplicate of the late ends";
    EXPECT_EQ(model.GetIndex(late), 2);

    // Deleting a listed dimension takes it out of the model as well. The ones behind it move up,
    // distance from 1 to 0 and late from 2 to 1, and the lookup by ends now reaches the distance.
    delete radius;
    EXPECT_EQ(model.GetDimension(b, a, false), distance);
    EXPECT_EQ(model.GetIndex(distance), 0);
    EXPECT_EQ(model.GetIndex(late), 1);
}

TEST_F(ModelStoreTest, DimensionsAreAdjacentThroughASharedEnd) {
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    auto* c = new FakeNode(model, 2, 0);
    // Adjacency depends on the ends alone, so these dimensions need not be listed. The first two
    // meet in b, which is the second end of both.
    FakeDimension ab(model, QSL_DISTANCE, a, b);
    FakeDimension bc(model, QSL_DISTANCE, c, b);
    FakeDimension radiusA(model, QSL_RADIUS, a, nullptr);
    FakeDimension radiusC(model, QSL_RADIUS, c, nullptr);
    EXPECT_TRUE(ab.IsAdjacent(&bc));
    EXPECT_TRUE(ab.IsAdjacent(&radiusA));
    // Both ends match here, but a dimension does not count as its own neighbour.
    EXPECT_FALSE(ab.IsAdjacent(&ab));
    EXPECT_FALSE(ab.IsAdjacent(&radiusC));
    EXPECT_FALSE(radiusA.IsAdjacent(&radiusC)) << "no end is shared through the missing ones";
}

TEST_F(ModelStoreTest, ExtentsCoverNodesAndCircularTrackers) {
    double minX, minY, maxX, maxY;
    model.GetExtents(&minX, &minY, &maxX, &maxY);
    // With nothing to measure the box is inside out: the minimum is the largest 32-bit signed
    // integer and the maximum the smallest. A minimum above the maximum thus marks an empty model.
    EXPECT_EQ(minX, 2147483647.0);
    EXPECT_EQ(maxY, -2147483648.0);

    // The smallest and largest values come from the second and third nodes, so the result cannot
    // simply be taken from the first or last one.
    for (double x : {2.0, 1.0, 3.0})
        new FakeNode(model, x, x * 10);
    model.GetExtents(&minX, &minY, &maxX, &maxY);
    EXPECT_EQ((std::vector<double>{minX, minY, maxX, maxY}), (std::vector<double>{1, 10, 3, 30}));

    QslModel circles;
    auto* centre = new FakeNode(circles, 0, 0);
    // The two nodes alone would span 0 to 0 in x and 0 to 2 in y. The circle of radius 2 around
    // the origin widens that to -2 to 2 both ways.
    FakeCirTracker tracker(circles, centre, 2);
    Join(new FakeNode(circles, 0, 2), &tracker);
    circles.GetExtents(&minX, &minY, &maxX, &maxY);
    EXPECT_EQ((std::vector<double>{minX, minY, maxX, maxY}), (std::vector<double>{-2, -2, 2, 2}));
}

TEST_F(ModelStoreTest, UnresolvedObjectsInTheirOrder) {
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    FakeDimension* dimension = Dimension(QSL_DISTANCE, a, b);
    auto* constraint = new FakeConstraint(model, QSL_VERTICAL, a);
    model.AddConstraint(constraint);
    auto* coincidence = new FakeConditionConstraint(model, a, b);
    model.AddConstraint(coincidence);
    auto* bracket = new FakeCondition(dimension);
    model.AddCondition(bracket);

    EXPECT_TRUE(model.IsResolved());

    // This object is both a condition and a constraint, and each side has its own flag. The
    // qualified name switches off only the condition side, so the constraint check still passes
    // it.
    coincidence->FakeCondition::implemented = false;
    EXPECT_EQ(model.GetUnresolved(), coincidence) << "a condition without owner is reported itself";
    model.SetBoundedSupport(false);
    EXPECT_EQ(model.GetUnresolved(), nullptr) << "conditions count only with bounded support";
    model.SetBoundedSupport(true);
    coincidence->FakeCondition::implemented = true;
    bracket->implemented = false;
    EXPECT_EQ(model.GetUnresolved(), dimension) << "the first condition reports its owner";

    // The bracket is still unimplemented, so getting the constraint shows that constraints are
    // searched before conditions. The next step shows in the same way that dimensions come before
    // constraints.
    constraint->implemented = false;
    EXPECT_EQ(model.GetUnresolved(), constraint);
    dimension->implemented = false;
    EXPECT_EQ(model.GetUnresolved(), dimension);
    dimension->SetEnabled(false);
    EXPECT_EQ(model.GetUnresolvedDimension(), nullptr) << "disabled dimensions are not unresolved";

    b->consistent = false;
    EXPECT_EQ(model.GetInconsistent(), b);
    EXPECT_FALSE(model.IsResolved());
}

TEST_F(ModelStoreTest, WeightedDimaintsSwitchBackOnOnlyWhenTheHeaviestIsOff) {
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    auto* c = new FakeNode(model, 2, 0);
    // The weights 1, 3 and 2 put the heaviest in the middle of the creation order, so it must be
    // found by weight and not by position.
    FakeDimension* light = Dimension(QSL_DISTANCE, a, b, 1);
    FakeDimension* heavy = Dimension(QSL_DISTANCE, a, c, 3);
    FakeDimension* middle = Dimension(QSL_DISTANCE, b, c, 2);

    middle->SetEnabled(false);
    light->SetEnabled(false);
    model.ResetWeighted();
    EXPECT_FALSE(middle->IsEnabled()) << "the heaviest is still on";

    heavy->SetEnabled(false);
    model.ResetWeighted();
    EXPECT_TRUE(light->IsEnabled());
    EXPECT_TRUE(middle->IsEnabled());
    EXPECT_TRUE(heavy->IsEnabled());

    // With the weight 3 gone, the dimension of weight 2 is the heaviest, so switching it off is
    // enough for ResetWeighted to act.
    delete heavy;
    middle->SetEnabled(false);
    model.ResetWeighted();
    EXPECT_TRUE(middle->IsEnabled()) << "a deleted dimension leaves the weighted list";
}

TEST_F(ModelStoreTest, ExtraRulesAreDeletedFromTheDimensionList) {
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    Dimension(QSL_DISTANCE, a, b);
    // The stored order becomes radius, distance, tangency, with the flagged ones on both sides of
    // the one to keep. The clean-up must go on past a dimension it leaves alone.
    Dimension(QSL_RADIUS, a, nullptr)->SetExtraRule();
    Dimension(QSL_TANGENT, a, b)->SetExtraRule();

    model.DeleteExtraRules();
    EXPECT_EQ(DimensionOrder(), std::vector<QSLEntityType>{QSL_DISTANCE});
}

// The clean-up looks among the dimensions only once one of them became an extra rule: a dimension
// flagged while unlisted and listed later, and one flagged after an earlier clean-up, still go.
TEST_F(ModelStoreTest, ExtraRulesFlaggedBeforeListingOrAfterACleanUpAreDeleted) {
    auto* a = new FakeNode(model, 0, 0);
    auto* b = new FakeNode(model, 1, 0);
    auto* c = new FakeNode(model, 2, 0);
    Dimension(QSL_DISTANCE, a, b);
    FakeDimension* later = Dimension(QSL_DISTANCE, b, c);
    auto* unlisted = new FakeDimension(model, QSL_RADIUS, a, nullptr);
    unlisted->SetExtraRule();
    // The flagged radius is not listed yet, so this clean-up must leave it alive; it is added just
    // below.
    model.DeleteExtraRules();
    EXPECT_EQ(DimensionOrder(), (std::vector<QSLEntityType>{QSL_DISTANCE, QSL_DISTANCE}));

    ASSERT_NE(model.AddDimension(unlisted), 0u);
    model.DeleteExtraRules();
    EXPECT_EQ(DimensionOrder(), (std::vector<QSLEntityType>{QSL_DISTANCE, QSL_DISTANCE}))
        << "listed after it was flagged";

    later->SetExtraRule();
    model.DeleteExtraRules();
    EXPECT_EQ(DimensionOrder(), std::vector<QSLEntityType>{QSL_DISTANCE})
        << "flagged after a clean-up";
}

TEST_F(ModelStoreTest, ClearDeletesEverythingAndRestartsNumbering) {
    DeletionLog log;
    auto* a = new FakeNode(model, 0, 0, true, &log, "a");
    auto* b = new FakeNode(model, 1, 0, true, &log, "b");
    auto* d1 = new FakeDimension(model, QSL_DISTANCE, a, b, 0, &log, "distance");
    model.AddDimension(d1);
    auto* d2 = new FakeDimension(model, QSL_RADIUS, a, nullptr, 0, &log, "radius");
    model.AddDimension(d2);
    model.AddConstraint(new FakeConstraint(model, QSL_UNMOVABLE, a));
    model.AddCondition(new FakeCondition);
    model.SetBoundedSupport(false);
    model.SetError(QSL_NOT_REMOVABLE);

    model.Clear();
    // Dimensions go before the nodes they refer to. They go in stored order, so the radius
    // precedes the distance created before it, while the two nodes go in reverse order of
    // creation.
    EXPECT_EQ(log.names, (std::vector<std::string>{"radius", "distance", "b", "a"}));
    EXPECT_EQ(model.GetNumOfNodes(), 0);
    EXPECT_EQ(model.GetNumOfDimensions(), 0);
    EXPECT_EQ(model.GetError(), QSL_NOT_REMOVABLE) << "the error stays";
    EXPECT_FALSE(model.GetBoundedSupport()) << "settings stay";
    EXPECT_EQ(model.GetEntityName(1), "Unknown");

    auto* fresh = new FakeNode(model, 0, 0);
    EXPECT_EQ(fresh->handle, 1u);
    EXPECT_EQ(model.GetEntityName(1), "Nod1");
}

TEST_F(ModelStoreTest, RemovalsOfAbsentObjectsChangeNothing) {
    auto* a = new FakeNode(model, 0, 0);
    FakeConstraint loose(model, QSL_UNMOVABLE, a);
    FakeCondition condition;
    EXPECT_FALSE(model.RemoveConstraint(&loose));
    EXPECT_FALSE(model.RemoveCondition(&condition));
    // A null node is accepted and ignored, and the stored node remains.
    model.RemoveNode(nullptr);
    EXPECT_EQ(model.GetNumOfNodes(), 1);
    EXPECT_EQ(model.Get1stNode(), a);
}

} // namespace
