/*
 * Checks the bookkeeping of a single node: reporting moves, keeping degrees of freedom in step
 * with its trackers, counting locks, finding trackers by state or geometry, and merging with
 * another node. The fixture starts from an empty model with one node n at (3, 4), and doubles for
 * trackers, primitives and dimensions stand around it so that their state can be set by hand.
 * Moves are observed at two places, the callback list reports and the model's own list of changed
 * nodes. QslNode::mFixedTrackers is static, so tests that fill it must empty it before their local
 * trackers go away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model_doubles.h"
#include "qsl/QslDF.h"

namespace {

// A model that counts the moves its nodes report.
class RecordingModel : public QslModel {
public:
    // Records the node and then forwards to the base, so the model's own handling of changed nodes
    // still runs. Repeated reports stay visible because the list keeps duplicates.
    void AddChangedNode(QslNode* node) override {
        changed.push_back(node);
        QslModel::AddChangedNode(node);
    }
    std::vector<QslNode*> changed;
};

// A degree of freedom as (tracker that follows, guide), for comparing lists.
using Shape = std::vector<std::pair<QslTracker*, QslTracker*>>;

// Lists the DFs in walking order, so comparing two shapes also checks the order. A free DF shows
// as {nullptr, nullptr}, and the DF of a node on a single line as {nullptr, line}.
Shape DFsOf(QslNode* node) {
    Shape shape;
    QslNode::DFIterator it;
    for (QslDF* df = node->Get1stDF(it); df != nullptr; df = node->GetNextDF(it)) {
        EXPECT_EQ(df->mpNode, node);
        shape.push_back({df->mpTracker, df->mpGuide});
    }
    return shape;
}

// A rule over two entities, joined through the constraint base.
class PairRule : public QslConstraint {
public:
    // Passing true at the end registers the rule with the model, so a test can create one with new
    // and leave it there.
    explicit PairRule(QslModel& model, QslEntity* a, QslEntity* b = nullptr) {
        Create(&model, a, b, nullptr, true);
    }
    QSLEntityType GetType() const override { return QSL_COINCIDENT; }
    bool IsImplemented() const override { return true; }
};

class NodeTest : public testing::Test {
protected:
    void SetUp() override {
        model.Clear();
        // Cleared before n is created, not after, so that a report made by the creation itself
        // would still be seen by the first test.
        reports.clear();
        n = NewNode(3, 4);
    }

    QslNode* NewNode(double x, double y, QslPositionCallback callback = Record) {
        // The member hides the free function of the same name, so the leading :: is needed to
        // reach it.
        return ::NewNode(model, x, y, callback);
    }

    RecordingModel model;
    QslNode* n = nullptr;
};

TEST_F(NodeTest, MovesAreReportedOnceWhenTheyLeaveTheTolerance) {
    EXPECT_TRUE(reports.empty()) << "creating a node reports nothing";
    n->SetPosition(3, 4, true);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(model.changed.empty());

    n->SetPosition(3.5, 4, false);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].handle, model.GetHandle(n));
    EXPECT_EQ(reports[0].x, 3.5);
    EXPECT_EQ(reports[0].y, 4);
    EXPECT_EQ(model.changed, std::vector<QslNode*>{n});
}

// The shift is measured from the last registered position and not from the previous call. The
// second move is again only 0.006 long but ends 0.012 from the registered 3, and that total
// triggers the report. Measured step by step, a node could creep any distance unnoticed.
TEST_F(NodeTest, SmallMovesBuildUpUntilTheirSumLeavesTheTolerance) {
    n->SetPosition(3.006, 4, false);
    double dx = 0;
    double dy = 0;
    n->GetShift(&dx, &dy);
    EXPECT_NEAR(dx, 0.006, 1e-12);
    EXPECT_TRUE(reports.empty());

    n->SetPosition(3.012, 4, false);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].x, 3.012);
    n->GetShift(&dx, &dy);
    EXPECT_EQ(dx, 0) << "the reported position becomes the registered one";
}

TEST_F(NodeTest, WithoutACallbackTheModelIsStillTold) {
    QslNode* quiet = NewNode(0, 0, nullptr);
    // The missing callback silences only the report to the user; the model still needs to learn
    // that the node changed.
    quiet->SetPosition(0, 1, false);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(model.changed, std::vector<QslNode*>{quiet});
}

TEST_F(NodeTest, DegreesOfFreedomFollowTheTrackers) {
    FakeLinTracker line(model);
    FakeCirTracker ring(model, nullptr, 2);
    FakeCirTracker own(model, n, 2);

    QslNode* m = NewNode(0, 0);
    Join(m, &line);
    EXPECT_EQ(DFsOf(m), (Shape{{nullptr, &line}}));
    Join(m, &ring);
    // The second tracker turns the one guided DF into a free DF plus one for each order of the
    // pair: either tracker may follow while the node slides along the other.
    EXPECT_EQ(DFsOf(m), (Shape{{nullptr, nullptr}, {&ring, &line}, {&line, &ring}}));
    // Joining a second time is refused and must not add further pairs, so the count stays at 1 + 2
    // = 3.
    EXPECT_FALSE(m->AddTracker(&ring));
    EXPECT_EQ(m->GetNumOfDFs(), 3);

    EXPECT_TRUE(m->RemoveTracker(&ring));
    EXPECT_EQ(DFsOf(m), (Shape{{nullptr, &line}}));
    EXPECT_TRUE(m->RemoveTracker(&line));
    EXPECT_TRUE(DFsOf(m).empty());
    EXPECT_FALSE(m->RemoveTracker(&line));

    Join(n, &own);
    EXPECT_EQ(DFsOf(n), (Shape{{nullptr, nullptr}})) << "a centre cannot slide on its circle";
    Join(n, &line);
    // The pair {&line, &own} is missing: it would have the centre slide along the circle it is the
    // centre of.
    EXPECT_EQ(DFsOf(n), (Shape{{nullptr, nullptr}, {&own, &line}}))
        << "only the line can guide the centre";
    n->RemoveTracker(&line);
    n->RemoveTracker(&own);
}

// Trackers joining and leaving in turn, past the DFs a node keeps inside itself: the DFs are
// one per ordered pair of lines plus the free one (one guided DF on a single line), each at an
// address of its own, and a DF that stays keeps its address and its trackers while others come
// and go around it.
TEST_F(NodeTest, DegreesOfFreedomKeepTheirPlaceWhileOthersComeAndGo) {
    FakeLinTracker a(model), b(model), c(model), d(model);
    QslNode* m = NewNode(0, 0);
    struct Step {
        QslTracker* tracker;
        bool join;
    };
    // The number of joined trackers runs 1, 2, 3, 2, 3, 2, 3, 2, 3, 2, 1, 0, 1, 2. It passes
    // through zero and back, and peaks at three trackers, which makes 3 * 2 + 1 = 7 DFs.
    const Step steps[] = {{&a, true},  {&b, true},  {&c, true},  {&b, false}, {&d, true},
                          {&a, false}, {&b, true},  {&c, false}, {&a, true},  {&d, false},
                          {&b, false}, {&a, false}, {&c, true},  {&a, true}};
    std::vector<QslTracker*> joined;
    std::map<QslDF*, std::pair<QslTracker*, QslTracker*>> before;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        if (step.join) {
            Join(m, step.tracker);
            joined.push_back(step.tracker);
        } else {
            ASSERT_TRUE(m->RemoveTracker(step.tracker));
            // RemoveTracker is called on the node's side only, so the tracker's own list is
            // brought into line here; otherwise a later Join would meet a stale entry.
            step.tracker->RemoveNode(m);
            joined.erase(std::find(joined.begin(), joined.end(), step.tracker));
        }
        // For two or more trackers this yields k * (k - 1) pairs and one free DF: 3 for two
        // trackers, 7 for three. No tracker means no DF at all.
        std::set<std::pair<QslTracker*, QslTracker*>> expected;
        if (joined.size() == 1)
            expected.insert({nullptr, joined.front()});
        else if (!joined.empty())
            expected.insert({nullptr, nullptr});
        for (QslTracker* x : joined) {
            for (QslTracker* y : joined) {
                if (x != y)
                    expected.insert({x, y});
            }
        }
        const Shape shape = DFsOf(m);
        EXPECT_EQ(std::set(shape.begin(), shape.end()), expected) << "step " << i;
        // The sets above ignore the order and swallow duplicates, so the plain size is compared as
        // well to catch a pair listed twice.
        EXPECT_EQ(shape.size(), expected.size()) << "step " << i;

        std::map<QslDF*, std::pair<QslTracker*, QslTracker*>> now;
        QslNode::DFIterator it;
        for (QslDF* df = m->Get1stDF(it); df != nullptr; df = m->GetNextDF(it)) {
            // emplace reports false when the key is already present, which here means that the
            // walk met the same address twice.
            EXPECT_TRUE(now.emplace(df, std::pair(df->mpTracker, df->mpGuide)).second)
                << "step " << i << ": two DFs share an address";
            const auto kept = before.find(df);
            // A step only adds or only removes, so a DF address found both before and after it
            // belongs to a DF that stayed. The DF without a tracker is left out because it
            // legitimately changes between {nullptr, line} and {nullptr, nullptr} when the count
            // passes between one and two.
            if (kept != before.end() && df->mpTracker != nullptr) {
                EXPECT_EQ(kept->second, now[df]) << "step " << i << ": a staying DF changed";
            }
        }
        // Only the previous step is remembered, so an address given up earlier may be used again
        // for a new DF.
        before = now;
    }
}

TEST_F(NodeTest, DegreesOfFreedomAreWalkedAndFound) {
    FakeLinTracker line(model);
    FakeCirTracker ring(model, nullptr, 2);
    Join(n, &line);
    Join(n, &ring);
    QslNode::DFIterator it;
    QslDF* first = n->Get1stDF(it);
    QslDF* second = n->GetNextDF(it);
    QslDF* third = n->GetNextDF(it);
    EXPECT_EQ(n->GetNextDF(it), nullptr);
    EXPECT_TRUE(n->IsLastDF(third));
    EXPECT_FALSE(n->IsLastDF(first));
    // The counter is an iterator that yields the DF pointer itself; asking for no DF gives a
    // default iterator, not the start of the list.
    EXPECT_EQ(*n->GetDFCounter(second), second);
    EXPECT_TRUE(n->GetDFCounter(nullptr) == QslNode::DFIterator{});
    // Matches on the following tracker: second is {&ring, &line} and third is {&line, &ring}.
    EXPECT_EQ(n->GetDF(&ring, nullptr), second);
    EXPECT_EQ(n->GetDF(&line, nullptr), third);

    QslNode* bare = NewNode(0, 0);
    EXPECT_EQ(bare->Get1stDF(it), nullptr);
}

TEST_F(NodeTest, ATrackerThatCarriesOneOfTheNodesPrimitivesStays) {
    FakeLinTracker line(model);
    QslNode* m = NewNode(5, 4);
    FakePrimitive segment(model, QSL_SEGMENT, n, m, nullptr, &line);
    // No Join is needed: the node takes on the primitive's tracker together with the primitive.
    n->AddPrimitive(&segment);
    EXPECT_TRUE(n->BelongTo(&line));
    // Refused because the segment still lies on the line. The refusal must leave the DFs untouched
    // as well.
    EXPECT_FALSE(n->RemoveTracker(&line));
    EXPECT_EQ(DFsOf(n), (Shape{{nullptr, &line}}));
    EXPECT_EQ(n->GetPrimitive(0), &segment);
    // An index outside the list, here one below and one past the single entry, gives null.
    EXPECT_EQ(n->GetPrimitive(-1), nullptr);
    EXPECT_EQ(n->GetPrimitive(1), nullptr);
    EXPECT_EQ(n->GetPrimitive(m), &segment);
    n->RemovePrimitive(&segment);
    EXPECT_FALSE(n->BelongTo(&line)) << "the last primitive takes its tracker along";
}

TEST_F(NodeTest, LocksCountPerTrackerAndNeverGoBelowZero) {
    FakeLinTracker line(model);
    FakeLinTracker other(model);
    Join(n, &line);
    // Unlocking at zero must stay at zero; if it went to -1, the two locks that follow would only
    // add up to 1.
    n->SetLock(&line, false);
    EXPECT_EQ(n->GetLock(&line), 0);
    n->SetLock(&line, true);
    n->SetLock(&line, true);
    EXPECT_EQ(n->GetLock(&line), 2);
    // A foreign tracker reads as locked, so code that asks about it will not treat the node as
    // free on it. Setting a lock there changes nothing, which is why the value is still 1 below.
    EXPECT_EQ(n->GetLock(&other), 1) << "a tracker the node is not on";
    n->SetLock(&other, true);
    EXPECT_EQ(n->GetLock(&other), 1);
}

TEST_F(NodeTest, ResettingTheStatusFollowsTheMovableFlag) {
    FakeLinTracker line(model);
    FakeLinTracker other(model);
    Join(n, &line);
    Join(n, &other);
    n->SetLock(&line, true);
    n->ResetStatus();
    EXPECT_EQ(n->GetStatus(), QSL_FREE);
    EXPECT_EQ(n->GetLock(&line), 0);
    EXPECT_TRUE(line.updates.empty());

    // The qualified call runs the base version and skips any override, so the status, locks and
    // updates checked next are the work of ResetStatus. The same form is used further down to set
    // only the flag.
    n->QslEntity::SetMovable(false);
    n->ResetStatus();
    EXPECT_EQ(n->GetStatus(), QSL_FIXED);
    EXPECT_EQ(n->GetLock(&line), 1);
    EXPECT_EQ(n->GetLock(&other), 1);
    // Freeing sent the tracker no update, so this one entry comes from the fixing alone.
    ASSERT_EQ(line.updates.size(), 1u);
    EXPECT_EQ(line.updates[0].status, QSL_FIXED);
    EXPECT_EQ(line.updates[0].node, n);
    EXPECT_FALSE(line.updates[0].parallel);
}

TEST_F(NodeTest, FixingThroughADistanceLocksTheGuidesOfTheDFs) {
    FakeLinTracker line(model);
    FakeLinTracker guide(model);
    Join(n, &line);
    n->UpdateStatus(QSL_FIXED, nullptr, nullptr);
    EXPECT_EQ(n->GetLock(&line), 1) << "one tracker: its own lock";
    n->UpdateStatus(QSL_FREE, nullptr, nullptr);
    EXPECT_EQ(n->GetLock(&line), 0);

    Join(n, &guide);
    // The DFs are now {&guide, &line} and {&line, &guide}, so each tracker is the guide of one of
    // them and both get a lock. Freeing with the same arguments has to take back exactly those
    // locks.
    n->UpdateStatus(QSL_FIXED, nullptr, &line);
    EXPECT_EQ(n->GetLock(&line), 1);
    EXPECT_EQ(n->GetLock(&guide), 1);
    EXPECT_EQ(line.updates.back().status, QSL_FIXED);
    n->UpdateStatus(QSL_FREE, nullptr, &line);
    EXPECT_EQ(n->GetLock(&line), 0);
    EXPECT_EQ(n->GetLock(&guide), 0);
}

TEST_F(NodeTest, AGuideHeldThroughAParallelKeepsItsLock) {
    FakeLinTracker aligned(model);
    FakeLinTracker guide(model);
    FakeLinTracker parallel(model);
    aligned.SetAlignment(QSL_VERTICAL);
    Join(n, &aligned);
    Join(n, &guide);
    QslNode* other = NewNode(0, 0);
    Join(other, &guide);
    Join(other, &parallel);
    parallel.AddNode(NewNode(1, 1));
    guide.parallelTo = &parallel;

    // Compare the test before, where both trackers were locked. Here the guide is held through its
    // parallel, so its lock stays at 0, and the tracker named in the call is the one told that a
    // parallel is involved.
    n->UpdateStatus(QSL_FIXED, other, &aligned);
    EXPECT_EQ(n->GetLock(&guide), 0);
    EXPECT_EQ(n->GetLock(&aligned), 1);
    EXPECT_TRUE(aligned.updates.back().parallel);
    EXPECT_FALSE(guide.updates.back().parallel);
}

TEST_F(NodeTest, FixedTrackersAreKeptProcessWide) {
    FakeLinTracker a(model);
    FakeLinTracker b(model);
    FakeLinTracker c(model);
    QslNode::SetFixedTrackers(&a, nullptr, &c);
    // The null argument in the middle is skipped and leaves no empty entry.
    EXPECT_EQ(QslNode::mFixedTrackers.entities(), (std::vector<QslTracker*>{&a, &c}));
    Join(n, &a);
    Join(n, &b);
    QslNode::SetFixedTrackers(nullptr, nullptr, nullptr);
    // The member version collects the node's own trackers and leaves out the ones it is given: n
    // is on a and b, a is excluded, b remains.
    n->SetFixedTrackers(nullptr, &a);
    EXPECT_EQ(QslNode::mFixedTrackers.entities(), (std::vector<QslTracker*>{&b}));
    n->QslEntity::SetMovable(false);
    QslNode::SetFixedTrackers(nullptr, nullptr, nullptr);
    // With an immovable node nothing is collected, although n is still on both trackers.
    n->SetFixedTrackers(nullptr, nullptr);
    EXPECT_TRUE(QslNode::mFixedTrackers.empty());
    QslNode::AddFixedTracker(&c);
    EXPECT_EQ(QslNode::mFixedTrackers.size(), 1u);
    // The trackers are locals and the list is static, so entries left here would point to
    // destroyed objects in the next test.
    QslNode::mFixedTrackers.clear();
}

TEST_F(NodeTest, CommonTrackersAreFoundByKindAndByGeometry) {
    FakeLinTracker line(model, g_point(0, 4), g_point(1, 4));
    FakeCirTracker ring(model, nullptr, 2);
    QslNode* m = NewNode(7, 4);
    Join(n, &ring);
    Join(n, &line);
    // The line is y = 4 and m is at (7, 4), so geometry is enough for this lookup.
    // GetCommonTracker goes by membership and still finds nothing.
    EXPECT_EQ(n->GetCommonGeoLinTracker(m), &line) << "m lies on the line without joining it";
    EXPECT_EQ(n->GetCommonTracker(m), nullptr);
    Join(m, &line);
    Join(m, &ring);
    // Two trackers are now shared, and the nodes joined them in opposite order: n took the ring
    // first, m the line.
    EXPECT_EQ(n->GetCommonTracker(m), &ring);
    EXPECT_EQ(n->GetCommonLinTracker(m), &line);
    EXPECT_EQ(n->GetCommonCirTracker(m), &ring);
    // Without a second node the question becomes which circle n itself is on.
    EXPECT_EQ(n->GetCommonCirTracker(nullptr), &ring);
    EXPECT_EQ(n->GetOtherTracker(&ring), &line);
    EXPECT_EQ(n->GetOtherTracker(&line), &ring);
}

TEST_F(NodeTest, AlignedAndUnmovableTrackersAreChosenByTheirState) {
    FakeLinTracker loose(model);
    FakeLinTracker ruled(model);
    FakeLinTracker fixed(model);
    FakePrimitive p1(model, QSL_SEGMENT, n, nullptr, nullptr, &loose);
    FakePrimitive p2(model, QSL_SEGMENT, n, nullptr, nullptr, &ruled);
    FakePrimitive p3(model, QSL_SEGMENT, n, nullptr, nullptr, &fixed);
    for (FakeLinTracker* t : {&loose, &ruled, &fixed})
        Join(n, t);
    loose.geoAlignment = QSL_HORIZONTAL;
    fixed.geoAlignment = QSL_HORIZONTAL;
    EXPECT_EQ(n->GetAlignedTracker(QSL_HORIZONTAL), nullptr) << "no tracker carries a primitive";
    for (auto [t, p] :
         {std::pair<FakeLinTracker*, FakePrimitive*>{&loose, &p1}, {&ruled, &p2}, {&fixed, &p3}})
        t->AddPrimitive(p);
    // Lying horizontally is not enough, because a free line may still turn. It counts once the
    // line is fixed, or, as with ruled, when the alignment is imposed on it.
    EXPECT_EQ(n->GetAlignedTracker(QSL_HORIZONTAL), nullptr) << "aligned in fact, but free";
    fixed.SetStatus(QSL_FIXED);
    EXPECT_EQ(n->GetAlignedTracker(QSL_HORIZONTAL), &fixed);
    ruled.SetAlignment(QSL_HORIZONTAL);
    EXPECT_EQ(n->GetAlignedTracker(QSL_HORIZONTAL), &ruled);

    EXPECT_EQ(n->GetUnmovableTracker(&loose, nullptr, true), &fixed);
    // Both fixed candidates are now ruled out, and with true the search ends with null. With false
    // it falls back to a tracker that is merely left over, ruled.
    EXPECT_EQ(n->GetUnmovableTracker(&loose, &fixed, true), nullptr);
    EXPECT_EQ(n->GetUnmovableTracker(&loose, &fixed, false), &ruled);
    QslNode::AddFixedTracker(&ruled);
    // Being in the static list makes a tracker unmovable here even though its own status is still
    // free.
    EXPECT_EQ(n->GetUnmovableTracker(&loose, nullptr, true), &ruled);
    QslNode::mFixedTrackers.clear();
    for (FakeLinTracker* t : {&loose, &ruled, &fixed})
        t->QslEntity::SetMovable(true);
}

// A distance that names a tracker for its node.
class TrackedDistance : public FakeDimension {
public:
    TrackedDistance(QslModel& model, QslNode* node, QslTracker* tracker)
        : FakeDimension(model, QSL_DISTANCE, node, nullptr), mpTracker(tracker) {}
    // Gives the same tracker whichever node asks, so the test alone decides which tracker a
    // dimension takes out of the choice.
    QslTracker* GetTracker(QslNode*) const override { return mpTracker; }

private:
    QslTracker* mpTracker;
};

TEST_F(NodeTest, TheUnmovableTrackerBesideTwoDimensionsIsTheLastFixedOne) {
    FakeLinTracker first(model);
    FakeLinTracker second(model);
    FakeLinTracker third(model);
    FakeLinTracker fourth(model);
    for (FakeLinTracker* t : {&first, &second, &third, &fourth})
        Join(n, t);
    TrackedDistance d1(model, n, &first);
    TrackedDistance d2(model, n, &fourth);
    // The dimensions occupy first and fourth, which leaves second and third as candidates. With
    // neither fixed the earlier one wins; with both fixed the later one does.
    EXPECT_EQ(n->GetUnmovableTracker(&d1, &d2), &second) << "no fixed one: the first candidate";
    second.SetStatus(QSL_FIXED);
    third.SetStatus(QSL_FIXED);
    EXPECT_EQ(n->GetUnmovableTracker(&d1, &d2), &third);
    TrackedDistance all(model, n, &second);
    TrackedDistance rest(model, n, &third);
    // Both fixed trackers are now occupied by the dimensions, so the rule for no fixed candidate
    // applies again and first is returned.
    EXPECT_EQ(n->GetUnmovableTracker(&all, &rest), &first);
}

TEST_F(NodeTest, ANodeIsConsistentWhileItLiesOnItsCarryingTrackers) {
    FakeLinTracker line(model, g_point(0, 4), g_point(1, 4));
    FakePrimitive segment(model, QSL_SEGMENT, n, nullptr, nullptr, &line);
    Join(n, &line);
    n->SetPosition(9, 5, false);
    // The node at (9, 5) is 1 off the line y = 4, but the line carries no primitive yet, so the
    // gap does not count.
    EXPECT_TRUE(n->IsConsistent()) << "a line without primitives is not asked";
    line.AddPrimitive(&segment);
    EXPECT_FALSE(n->IsConsistent());
    n->SetPosition(9, 4, false);
    EXPECT_TRUE(n->IsConsistent());

    FakeCirTracker own(model, n, 2);
    Join(n, &own);
    EXPECT_TRUE(n->IsConsistent());
    // Still on the line y = 4, so only the circle, whose centre stayed at (9, 4), can make the
    // node inconsistent.
    n->SetPosition(12, 4, false);
    EXPECT_FALSE(n->IsConsistent()) << "the centre left its circle's centre";
    n->RemoveTracker(&own);
    line.RemovePrimitive(&segment);
}

TEST_F(NodeTest, CoincidentsAndClampsAreCountedOnce) {
    FakePrimitive p(model, QSL_SEGMENT, nullptr, nullptr, nullptr);
    EXPECT_TRUE(n->AddCoincident(&p));
    EXPECT_FALSE(n->AddCoincident(&p));
    n->RemoveCoincident(&p);
    EXPECT_TRUE(n->AddCoincident(&p));

    QslNode* m = NewNode(0, 0);
    QslClampList clamps;
    for (const QslClamp clamp : {QslClamp(m, false), QslClamp(n, true), QslClamp(m, false)})
        clamps.push_back(clamp);
    // The iterator marks the entry to disregard. With none given, n meets its own clamp at index
    // 1; with that entry skipped no other clamp names n. For m, two entries remain whichever way,
    // at indexes 0 and 2.
    EXPECT_FALSE(n->IsUnique(clamps, QslNode::ClampIterator{}));
    EXPECT_TRUE(n->IsUnique(clamps, clamps.begin() + 1));
    EXPECT_FALSE(m->IsUnique(clamps, clamps.begin() + 1));
}

TEST_F(NodeTest, MergingTakesTheOtherNodesDimaintsCallbackAndFixing) {
    DeletionLog log;
    QslNode* m = new FakeNode(model, 8, 8, true, &log, "other");
    FakeNode* third = new FakeNode(model, 1, 1);
    QslNode* quiet = NewNode(0, 0, nullptr);
    PairRule* rule = new PairRule(model, m, third);
    m->QslEntity::SetMovable(false);

    EXPECT_TRUE(quiet->Merge(m));
    // Merge takes the pointer by reference, deletes the node and nulls the caller's variable.
    // Copies of that pointer elsewhere are not updated.
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(log.names, std::vector<std::string>{"other"});
    EXPECT_FALSE(quiet->IsMovable());
    // The merged node was immovable, so its place is the one kept: quiet jumps from (0, 0) to (8,
    // 8) and is fixed in turn.
    EXPECT_EQ(quiet->x(), 8);
    QslEntity* e[3] = {};
    rule->GetEntities(e[0], e[1], e[2]);
    // The rule must now name the surviving node in the same slot, and the node must list the rule;
    // a link on one side only would leave a pointer to the deleted node.
    EXPECT_EQ(e[0], quiet);
    EXPECT_EQ(quiet->GetDimaint(0), rule);

    quiet->SetPosition(2, 2, false);
    ASSERT_EQ(reports.size(), 0u) << "the callback comes only from a node that had one";
    QslNode* loud = NewNode(5, 5);
    QslNode* taken = loud;
    EXPECT_TRUE(quiet->Merge(taken));
    quiet->SetPosition(3, 3, false);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(NodeTest, MergingIsRefusedForNoNodeItselfOrANodeSharingADimaint) {
    QslNode* nothing = nullptr;
    EXPECT_FALSE(n->Merge(nothing));
    QslNode* self = n;
    EXPECT_FALSE(n->Merge(self));
    // A refused merge leaves the caller's pointer as it was, in contrast to a successful one,
    // which nulls it.
    EXPECT_EQ(self, n);
    QslNode* m = NewNode(1, 1);
    // Both nodes are entities of this rule, so merging them would leave it relating a node to
    // itself.
    new PairRule(model, n, m);
    QslNode* kept = m;
    EXPECT_FALSE(n->Merge(kept));
    EXPECT_EQ(kept, m);
    EXPECT_EQ(model.GetNumOfNodes(), 2);
}

} // namespace
