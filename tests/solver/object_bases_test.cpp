/*
 * Checks the links between entities and the dimaints attached to them: listing on both sides,
 * replacement, deletion, lookup, weights, and how a condition treats the dimension that implements
 * it. An attachment is stored twice, in the entity's list and in the dimaint's own slots, and much
 * of the testing asks whether both sides still agree after a change. Rule and CountingDimension
 * record what they are told. A registered rule is listed by the model, while an unregistered one
 * can live on the stack or belong to another rule.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_doubles.h"

namespace {

// A constraint joined to its entities through the constraint base, recording what it is told.
class Rule : public QslConstraint {
public:
    explicit Rule(DeletionLog* log = nullptr, std::string name = {})
        : mpLog(log), mName(std::move(name)) {}
    // Logs its own name before deleting the partner, so the log shows the owner ahead of what it
    // owns. The log is not owned and must outlive the rule.
    ~Rule() override {
        if (mpLog != nullptr)
            mpLog->names.push_back(mName);
        delete partner;
    }
    unsigned long Join(QslModel& model, QslEntity* e1, QslEntity* e2 = nullptr,
                       QslEntity* e3 = nullptr, bool registered = true) {
        return Create(&model, e1, e2, e3, registered);
    }
    QSLEntityType GetType() const override { return QSL_COINCIDENT; }
    bool IsImplemented() const override { return true; }
    // Only records the pair, so a test can see both that the base announced a replacement and how
    // often.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override {
        updates.push_back({oldEntity, newEntity});
    }

    // Deleted with this rule, as a symmetry deletes the node symmetries it owns.
    Rule* partner = nullptr;
    std::vector<std::pair<QslEntity*, QslEntity*>> updates;

private:
    DeletionLog* mpLog;
    std::string mName;
};

// A dimension that counts what a condition asks of it.
class CountingDimension : public FakeDimension {
public:
    CountingDimension(QslModel& model, QslEntity* a, QslEntity* b)
        : FakeDimension(model, QSL_DISTANCE, a, b) {}
    // Keeps the statuses in order of arrival and drops the DF; the dimension's real status is not
    // changed by this override.
    void SetStatus(QSLStatusType status, QslDF*) override { statuses.push_back(status); }
    void SwitchToEqualence() override { ++switches; }

    std::vector<int> statuses;
    int switches = 0;
};

class ObjectBasesTest : public testing::Test {
protected:
    void SetUp() override {
        model.Clear();
        a = new FakeNode(model, 0, 0);
        b = new FakeNode(model, 1, 0);
    }

    QslModel model;
    FakeNode* a = nullptr;
    FakeNode* b = nullptr;
};

// The link is a count and not a flag: two attachments need two removals, and after the first one
// both sides must still hold one entry.
TEST_F(ObjectBasesTest, AttachingTwiceListsTwiceAndOneRemovalTakesOneFromEachSide) {
    Rule rule;
    a->AddDimaint(&rule);
    a->AddDimaint(&rule);
    EXPECT_EQ(a->GetNumOfDimaints(), 2);
    EXPECT_EQ(rule.GetOtherEntity(b), a);

    a->RemoveDimaint(&rule);
    EXPECT_EQ(a->GetNumOfDimaints(), 1);
    EXPECT_EQ(rule.GetOtherEntity(b), a) << "one occurrence stays on the dimaint's side";
    a->RemoveDimaint(&rule);
    EXPECT_EQ(a->GetNumOfDimaints(), 0);
    EXPECT_EQ(rule.GetOtherEntity(b), nullptr);
}

TEST_F(ObjectBasesTest, RemovingAnUnattachedDimaintStillTakesTheEntityOffItsList) {
    Rule rule;
    // Fills the rule's side only, so a does not list the rule. Removal must not stop when the
    // entity finds nothing in its own list, or the rule would keep pointing to a.
    rule.AddEntity(a);
    a->RemoveDimaint(&rule);
    EXPECT_EQ(rule.GetOtherEntity(b), nullptr);
}

TEST_F(ObjectBasesTest, ConstraintsReplaceOnlyTheirOwnEntities) {
    FakeNode* c = new FakeNode(model, 2, 0);
    Rule rule;
    rule.Join(model, a, b, nullptr, false);

    // The rule does not know c, so nothing may happen: no update, and no second attachment on a.
    rule.ReplaceEntity(c, a);
    EXPECT_TRUE(rule.updates.empty());
    EXPECT_EQ(a->GetNumOfDimaints(), 1);

    // The new entity takes over the slot of the old one, so the order a, c holds. The rule also
    // leaves b's list and joins c's.
    rule.ReplaceEntity(b, c);
    QslEntity* e[3] = {};
    rule.GetEntities(e[0], e[1], e[2]);
    EXPECT_EQ(e[0], a);
    EXPECT_EQ(e[1], c);
    EXPECT_EQ(e[2], nullptr);
    EXPECT_EQ(b->GetNumOfDimaints(), 0);
    EXPECT_EQ(c->GetDimaint(0), &rule);
    ASSERT_EQ(rule.updates.size(), 1u);
    EXPECT_EQ(rule.updates[0], std::make_pair<QslEntity*>(b, static_cast<QslEntity*>(c)));
}

TEST_F(ObjectBasesTest, ARegisteredConstraintGetsAHandleAndLeavesTheModelWhenDeleted) {
    auto* rule = new Rule;
    const unsigned long handle = rule->Join(model, a, b);
    EXPECT_GT(handle, 1u);
    EXPECT_EQ(model.Get1stConstraint(), rule);
    // Deleting the rule is enough to take it off the model and off both nodes; no separate
    // detaching is needed.
    delete rule;
    EXPECT_EQ(model.Get1stConstraint(), nullptr);
    EXPECT_EQ(a->GetNumOfDimaints(), 0);
    EXPECT_EQ(b->GetNumOfDimaints(), 0);

    Rule owned;
    // An unregistered constraint gets no handle of its own; the return value 1 only says that
    // joining worked, which is why the real handle above is checked to be greater than 1.
    EXPECT_EQ(owned.Join(model, a, nullptr, nullptr, false), 1u);
    EXPECT_EQ(model.Get1stConstraint(), nullptr);
}

TEST_F(ObjectBasesTest, DeletingAnEntityDeletesItsDimaintsLastAttachedFirst) {
    DeletionLog log;
    for (const char* name : {"first", "second", "third"})
        (new Rule(&log, name))->Join(model, a, b);
    // The rules also name b, so their deletion has to clear b's list too, not just that of the
    // node being destroyed.
    delete a;
    EXPECT_EQ(log.names, (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(b->GetNumOfDimaints(), 0);
    EXPECT_EQ(model.Get1stConstraint(), nullptr);
}

TEST_F(ObjectBasesTest, ADimaintThatDeletesAnotherLeavesTheWalkOnTheRemainingOnes) {
    DeletionLog log;
    auto* partner = new Rule(&log, "partner");
    partner->Join(model, a, b, nullptr, false);
    (new Rule(&log, "kept"))->Join(model, a);
    auto* owner = new Rule(&log, "owner");
    owner->Join(model, a);
    owner->partner = partner;

    // The list of a is partner, kept, owner. Deleting owner at index 2 also removes partner at
    // index 0, so kept slides from index 1 to 0. A walk that simply stepped on to index 1 would
    // miss it.
    delete a;
    EXPECT_EQ(log.names, (std::vector<std::string>{"owner", "partner", "kept"}));
    EXPECT_EQ(b->GetNumOfDimaints(), 0);
}

TEST_F(ObjectBasesTest, DimaintsAreFoundByTypeWithAnExclusion) {
    Rule first;
    Rule second;
    first.Join(model, a, nullptr, nullptr, false);
    second.Join(model, a, nullptr, nullptr, false);
    EXPECT_EQ(a->GetDimaint(QSL_COINCIDENT, nullptr), &first);
    // The exclusion lets a caller that already holds one dimaint of a type look for another one.
    EXPECT_EQ(a->GetDimaint(QSL_COINCIDENT, &first), &second);
    EXPECT_EQ(a->GetDimaint(QSL_DISTANCE, nullptr), nullptr);
}

TEST_F(ObjectBasesTest, ACommonDimaintSeesPrimitivesAsTheirCirclesCentres) {
    FakeNode* centre = new FakeNode(model, 5, 5);
    FakeNode* third = new FakeNode(model, 9, 9);
    FakeCirTracker ring(model, centre, 2);
    FakeCirTracker line(model, nullptr, 0);
    FakePrimitive onRing(model, QSL_CIRCLE, a, nullptr, centre, &ring);
    FakePrimitive onLine(model, QSL_SEGMENT, a, b, nullptr, &line);

    Rule rule;
    rule.Join(model, &onRing, &onLine, third, false);
    // The rule names the circle primitive and not its centre, yet the centre finds it, because the
    // primitives among the rule's entities are translated first. For the same reason the primitive
    // itself is not found from third.
    EXPECT_EQ(third->GetCommonDimaint(centre), &rule) << "a circle counts as its centre";
    EXPECT_EQ(third->GetCommonDimaint(&onRing), nullptr);
    EXPECT_EQ(third->GetCommonDimaint(&onLine), nullptr) << "a segment counts as nothing";
    EXPECT_EQ(onRing.GetCommonDimaint(&onLine), &rule) << "no mapping for its own dimaint";
    EXPECT_EQ(onRing.GetCommonDimaint(centre), nullptr);
}

TEST_F(ObjectBasesTest, WeightsFollowTheModelsWeightedList) {
    auto* light = new Rule;
    auto* heavy = new Rule;
    light->Join(model, a);
    heavy->Join(model, b);
    light->SetWeight(2);
    heavy->SetWeight(3);
    // The weight changes but the place in the list does not: light stays before heavy even though
    // 5 is greater than 3.
    light->SetWeight(5);
    EXPECT_EQ(light->GetWeight(), 5);

    // The model switches the weighted dimaints back on only when the last one is off.
    heavy->SetEnabled(false);
    // heavy is off and last in the list, so everything listed is switched on again. Had light
    // moved behind it, the last one would still be on and heavy would stay off.
    model.ResetWeighted();
    EXPECT_TRUE(heavy->IsEnabled()) << "the change from 2 to 5 kept the lighter place";

    light->SetWeight(0);
    light->SetEnabled(false);
    heavy->SetEnabled(false);
    model.ResetWeighted();
    EXPECT_FALSE(light->IsEnabled()) << "weight 0 left the weighted list";
    EXPECT_TRUE(heavy->IsEnabled());
}

TEST_F(ObjectBasesTest, WeightsWithoutAModelOrWithoutChangeDoNothing) {
    Rule loose;
    // Without a model there is no weighted list to enter, so the weight is not taken over either.
    loose.SetWeight(4);
    EXPECT_EQ(loose.GetWeight(), 0);

    auto* rule = new Rule;
    rule->Join(model, a);
    rule->SetWeight(0);
    rule->SetEnabled(false);
    model.ResetWeighted();
    EXPECT_FALSE(rule->IsEnabled()) << "an unweighted dimaint is not in the weighted list";
}

TEST_F(ObjectBasesTest, AConditionOnlyDisablesAnOwnerItImplementsWith) {
    auto* owner = new CountingDimension(model, a, b);
    {
        FakeCondition condition(owner);
        bool add = true;
        EXPECT_EQ(condition.CreateImplementationDim(&add), owner);
        // The condition reuses its owner and creates nothing new, so the caller is told not to add
        // a dimension.
        EXPECT_FALSE(add);
        EXPECT_EQ(owner->switches, 1);
        EXPECT_TRUE(owner->IsEnabled());
        // The owner is not the condition's to delete, so it is only switched off and let go.
        condition.RemoveImplementationDim();
        EXPECT_FALSE(owner->IsEnabled());
        EXPECT_EQ(condition.GetImplementationDim(), nullptr);
    }
    // Declared outside the block because the implementation writes to it when the condition is
    // destroyed at the closing brace.
    DeletionLog log;
    {
        FakeCondition condition(owner);
        condition.SetImplementationDim(
            new FakeDimension(model, QSL_DISTANCE, a, b, 0, &log, "implementation"));
    }
    EXPECT_EQ(log.names, std::vector<std::string>{"implementation"});
    delete owner;
}

TEST_F(ObjectBasesTest, AnImplementationJoinsTheModelsDimensionsWithAFreeStatus) {
    auto* owner = new CountingDimension(model, a, b);
    FakeCondition condition(owner);
    bool add = false;
    condition.CreateImplementationDim(&add);
    condition.AddImplementationToDimensions(&model);
    EXPECT_EQ(owner->statuses, std::vector<int>{QSL_FREE});
    EXPECT_EQ(model.GetDimension(short{0}), owner);

    owner->implemented = false;
    // The qualified call reaches the base version even if the double overrides it. The base answer
    // follows the implementing dimension's own flag.
    EXPECT_FALSE(condition.QslCondition::IsConditionImplemented());
    owner->implemented = true;
    EXPECT_TRUE(condition.QslCondition::IsConditionImplemented());

    // With no owner there is nothing to implement with, so the calls answer false or null and do
    // not fail.
    QslCondition ownerless;
    EXPECT_FALSE(ownerless.IsConditionImplemented());
    EXPECT_EQ(ownerless.CreateImplementationDim(&add), nullptr);
    EXPECT_EQ(ownerless.UpdateImplementationDim(), nullptr);
    // The condition is destroyed after the owner is deleted, so it has to let go of the owner
    // first.
    condition.RemoveImplementationDim();
    delete owner;
}

} // namespace
