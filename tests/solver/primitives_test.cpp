/*
 * Exercises segments, circles and arcs together with their nodes, trackers and constraints inside
 * a real model. A primitive links its nodes to a tracker, the line or circle it lies on, which it
 * is either given or creates through the virtual CreateTracker. The subclasses here override that
 * step to supply test trackers. Most tests then change one part by deleting, merging, replacing or
 * moving it, and check that the other lists agree. A shared log records what was destroyed, since
 * a deleted object cannot be asked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geo/segment.h"
#include "model_doubles.h"
#include "qsl/QslArc.h"
#include "qsl/QslCircle.h"
#include "qsl/QslSegment.h"

namespace {

// Segments, circles and arcs on the test trackers. Their Geo shapes are not exercised here.
class TestSegment : public QslSegment {
public:
    // Runs inside Create when no tracker was passed in, so both nodes must already be set. The
    // line is laid through their current positions.
    QslTracker* CreateTracker() override {
        auto* tracker = new FakeLinTracker(*mpModel, GetStart()->GetPoint(), GetEnd()->GetPoint());
        tracker->log = log;
        tracker->AddPrimitive(this);
        return tracker;
    }

    // Handed on to the tracker, so it has to be set before Create. The tests keep their logs as
    // locals, which die before the fixture's model; whatever holds a log must be deleted before
    // the test body ends.
    DeletionLog* log = nullptr;
};

class TestCircle : public QslCircle {
public:
    QslTracker* CreateTracker() override {
        // Returning null makes Create fail, which lets a test look at what a half-built circle
        // leaves behind.
        if (refuseTracker)
            return nullptr;
        return new FakeCirTracker(*mpModel, mpCenter, 2);
    }

    bool refuseTracker = false;
};

class TestArc : public QslArc {
public:
    QslTracker* CreateTracker() override {
        auto* tracker = new FakeCirTracker(*mpModel, mpCenter, 2);
        tracker->AddPrimitive(this);
        return tracker;
    }
};

// A constraint on one entity that records the node replacements it is told of.
class Watcher : public QslConstraint {
public:
    // Registers itself with the entity on construction, so tests need not keep the pointer: the
    // watcher is deleted along with the entity it constrains. Create runs in the constructor body,
    // when the overrides below and the members are already in place.
    Watcher(QslModel& model, QslEntity* entity, DeletionLog* log = nullptr, std::string name = {})
        : mpLog(log), mName(std::move(name)) {
        Create(&model, entity, nullptr, nullptr, true);
    }
    ~Watcher() override {
        if (mpLog != nullptr)
            mpLog->names.push_back(mName);
    }
    QSLEntityType GetType() const override { return QSL_HORIZONTAL; }
    bool IsImplemented() const override { return true; }
    // Replaces the base class's handling without calling it, so the recorded pairs are its only
    // effect.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override {
        updates.push_back({oldEntity, newEntity});
    }

    std::vector<std::pair<QslEntity*, QslEntity*>> updates;

private:
    DeletionLog* mpLog;
    std::string mName;
};

class PrimitivesTest : public testing::Test {
protected:
    void SetUp() override { model.Clear(); }

    QslNode* Node(double x, double y) { return NewNode(model, x, y); }

    // Returns null when Create refuses the segment. The log reaches only a tracker the segment
    // makes itself; one passed in keeps whatever log it has.
    TestSegment* Segment(QslNode* a, QslNode* b, QslTracker* tracker = nullptr,
                         DeletionLog* log = nullptr) {
        auto* segment = new TestSegment;
        segment->log = log;
        if (segment->Create(&model, a, b, tracker) == 0) {
            // Create returns handle 0 on refusal and leaves the object with the caller.
            delete segment;
            return nullptr;
        }
        return segment;
    }

    // Collects the whole list first, so callers can compare or delete without disturbing the walk.
    // GetNextPrimitive is not told where the walk stands, so two walks should not be interleaved.
    std::vector<QslPrimitive*> Primitives() {
        std::vector<QslPrimitive*> all;
        for (QslPrimitive* p = model.Get1stPrimitive(nullptr); p != nullptr;
             p = model.GetNextPrimitive(nullptr))
            all.push_back(p);
        return all;
    }

    QslModel model;
};

TEST_F(PrimitivesTest, ASegmentJoinsItsNodesAndALineOfItsOwn) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    // A segment from a node to itself is refused without setting an error, unlike a twin, which
    // reports QSL_DUPLICATE_PRIMITIVE.
    EXPECT_EQ(Segment(a, a), nullptr);
    EXPECT_EQ(model.GetError(), QSL_NO_ERROR);

    TestSegment* s = Segment(a, b);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(model.GetHandle(s), 0u);
    EXPECT_EQ(s->GetModel(), &model);
    QslTracker* line = s->GetTracker();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetNumOfPrimitives(), 1);
    EXPECT_EQ(line->GetNumOfNodes(), 2);
    EXPECT_EQ(a->GetPrimitive(0), s);
    EXPECT_TRUE(b->BelongTo(line));
    EXPECT_TRUE(s->GetOrientation().IsIdentical(QslOrientation(1, 0)));
    EXPECT_FALSE(s->IsReversed());
    EXPECT_EQ(s->GetOtherNode(a), b);
    EXPECT_EQ(s->GetOtherNode(b), a);
    EXPECT_EQ(s->GetOtherNode(Node(9, 9)), nullptr);
}

TEST_F(PrimitivesTest, ASegmentOnAGivenLineTakesItsAlignment) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(0, 4);
    FakeLinTracker* line = new FakeLinTracker(model);
    line->SetAlignment(QSL_VERTICAL);
    TestSegment* s = Segment(a, b, line);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTracker(), line);
    EXPECT_EQ(s->GetAlignment(), QSL_VERTICAL);
    // Only s meets the line at a, so there is no partner. At b the next segment lies on the same
    // tracker and is found.
    EXPECT_EQ(a->GetImplicitColinear(s), nullptr);
    TestSegment* next = Segment(b, Node(0, 8), line);
    EXPECT_EQ(b->GetImplicitColinear(s), next);
}

TEST_F(PrimitivesTest, ATwinIsRefusedButAReversedOneIsAnotherSegment) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    Segment(a, b);
    EXPECT_EQ(Segment(a, b), nullptr);
    EXPECT_EQ(model.GetError(), QSL_DUPLICATE_PRIMITIVE);
    EXPECT_EQ(a->GetNumOfPrimitives(), 1) << "the refused twin left no trace on its nodes";
    // The order of the nodes is part of a segment's identity: a to b and b to a can exist side by
    // side.
    EXPECT_NE(Segment(b, a), nullptr);
    EXPECT_EQ(Primitives().size(), 2u);
}

TEST_F(PrimitivesTest, ASegmentIsCollapsedOnlyWhileNoDimensionJoinsItsNodes) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(0.05, 0);
    TestSegment* s = Segment(a, b);
    EXPECT_TRUE(s->IsCollapsed());
    EXPECT_EQ(a->GetCollapsed(), s);
    // The distance names the nodes in the opposite order to the segment and still keeps it from
    // counting as collapsed.
    auto* distance = new FakeDimension(model, QSL_DISTANCE, b, a);
    model.AddDimension(distance);
    EXPECT_FALSE(s->IsCollapsed());
    // Moved before the distance is deleted, so that the length of 1 now keeps the segment from
    // being collapsed, where 0.05 would not.
    b->SetPosition(1, 0, false);
    delete distance;
    EXPECT_FALSE(s->IsCollapsed());
}

TEST_F(PrimitivesTest, ASegmentIsMovableThroughAMovableNode) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    TestSegment* s = Segment(a, b);
    // The qualified call runs QslEntity's own version and bypasses any override in the node class.
    // One movable end is enough for the segment.
    a->QslEntity::SetMovable(false);
    EXPECT_TRUE(s->IsMovable());
    b->QslEntity::SetMovable(false);
    EXPECT_FALSE(s->IsMovable());

    s->SetMovable(false);
    EXPECT_EQ(s->GetTracker()->GetStatus(), QSL_FIXED) << "the flag goes to the tracker";
    EXPECT_FALSE(s->GetTracker()->IsMovable());
}

TEST_F(PrimitivesTest, ReversingSwapsTheNodesAndRecordsTheNewOrientation) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    TestSegment* s = Segment(a, b);
    // The segment was recorded pointing right, from 0 to 4. With b at -4 it points left and counts
    // as reversed; after the swap it runs from -4 to 0 and points right again.
    b->SetPosition(-4, 0, false);
    EXPECT_TRUE(s->IsReversed());
    s->Reverse();
    EXPECT_EQ(s->GetStart(), b);
    EXPECT_EQ(s->GetEnd(), a);
    EXPECT_FALSE(s->IsReversed());
}

TEST_F(PrimitivesTest, DeletingANodeDeletesItsSegmentsAndTheirLastTracker) {
    DeletionLog log;
    QslNode* hub = Node(0, 0);
    std::vector<QslNode*> rims{Node(1, 0), Node(0, 1), Node(-1, 0)};
    for (QslNode* rim : rims) {
        TestSegment* s = Segment(hub, rim, nullptr, &log);
        // Each segment gets its own line and its own constraint, so deleting the hub has to pass
        // through three of each.
        new Watcher(model, s, &log, "rule");
    }
    delete hub;
    EXPECT_TRUE(Primitives().empty());
    EXPECT_EQ(model.Get1stConstraint(), nullptr);
    // Counted rather than compared in sequence, as the order of these deletions is not part of
    // what is tested.
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "tracker"), 3);
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "rule"), 3);
    for (QslNode* rim : rims) {
        EXPECT_EQ(rim->GetNumOfPrimitives(), 0);
        EXPECT_EQ(rim->GetNumOfTrackers(), 0);
    }
}

TEST_F(PrimitivesTest, ATrackerOutlivesAllButItsLastPrimitive) {
    DeletionLog log;
    QslNode* a = Node(0, 0);
    QslNode* b = Node(1, 0);
    QslNode* c = Node(2, 0);
    TestSegment* first = Segment(a, b, nullptr, &log);
    auto* line = static_cast<FakeLinTracker*>(first->GetTracker());
    // Shares the line the first segment created. That line carries the log, so its deletion is
    // recorded no matter which segment goes last.
    TestSegment* second = Segment(b, c, line);
    delete first;
    EXPECT_TRUE(log.names.empty());
    EXPECT_EQ(line->alignmentResets, 1);
    EXPECT_FALSE(a->BelongTo(line));
    EXPECT_TRUE(b->BelongTo(line)) << "b keeps the line through its other segment";
    // The line goes with its last segment, so the pointer must not be used after this.
    delete second;
    EXPECT_EQ(log.names, std::vector<std::string>{"tracker"});
}

TEST_F(PrimitivesTest, ReplacingANodeReachesTheDimaintsAndTheTracker) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    QslNode* c = Node(8, 0);
    TestSegment* s = Segment(a, b);
    auto* watcher = new Watcher(model, s);
    // c is not an end of the segment, so the call returns false and tells no constraint.
    EXPECT_FALSE(s->ReplaceNode(c, a));
    EXPECT_TRUE(watcher->updates.empty());

    EXPECT_TRUE(s->ReplaceNode(b, c));
    EXPECT_EQ(s->GetEnd(), c);
    EXPECT_EQ(watcher->updates, (std::vector<std::pair<QslEntity*, QslEntity*>>{{b, c}}));
    EXPECT_EQ(s->GetTracker()->GetNode(1), c);
    EXPECT_EQ(b->GetPrimitive(0), s) << "the nodes' own lists are the caller's";
    // Completes the replacement by hand, so that b no longer lists a segment that has left it and
    // c lists the one it gained.
    b->RemovePrimitive(s);
    c->AddPrimitive(s);
}

TEST_F(PrimitivesTest, MovingAnEndMovesThePrimitiveBetweenNodes) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    QslNode* c = Node(8, 0);
    TestSegment* s = Segment(a, b);
    // In contrast to ReplaceNode, SetEnd also updates the lists of both nodes and takes b off the
    // line.
    s->SetEnd(c);
    EXPECT_EQ(s->GetEnd(), c);
    EXPECT_EQ(b->GetNumOfPrimitives(), 0);
    EXPECT_FALSE(b->BelongTo(s->GetTracker()));
    EXPECT_EQ(c->GetPrimitive(a), s);
    EXPECT_EQ(s->GetCommonNode(Segment(c, Node(9, 9))), c);

    auto* circle = new TestCircle;
    ASSERT_NE(circle->Create(&model, a, b), 0u);
    // A circle has no end node, so the call is ignored: c still counts just its two segments.
    circle->SetEnd(c);
    EXPECT_EQ(circle->GetEnd(), nullptr);
    EXPECT_EQ(c->GetNumOfPrimitives(), 2);
}

TEST_F(PrimitivesTest, MergingJoinsTwoSegmentsThroughTheirCommonNode) {
    DeletionLog log;
    QslNode* a = Node(0, 0);
    QslNode* b = new FakeNode(model, 4, 0, true, &log, "common");
    QslNode* c = Node(8, 0);
    QslNode* d = Node(9, 9);
    TestSegment* first = Segment(a, b);
    TestSegment* second = Segment(b, c);
    TestSegment* apart = Segment(c, d);

    // The two segments share no node, so there is nothing to join them through.
    first->Merge(Segment(d, Node(5, 5)));
    EXPECT_EQ(first->GetEnd(), b) << "no common node, nothing happens";

    // a-b and b-c become a-c. The second segment and the common node are deleted, which leaves
    // three primitives: first, apart and the segment made for the failed merge.
    first->Merge(second);
    EXPECT_EQ(log.names, std::vector<std::string>{"common"});
    EXPECT_EQ(first->GetStart(), a);
    EXPECT_EQ(first->GetEnd(), c);
    EXPECT_EQ(c->GetPrimitive(a), first);
    EXPECT_EQ(Primitives().size(), 3u);
    (void)apart;
}

TEST_F(PrimitivesTest, MergingNodesFoldsTwinSegmentsIntoOne) {
    QslNode* hub = Node(0, 0);
    QslNode* keep = Node(4, 0);
    QslNode* gone = Node(4, 0.001);
    // Both segments run towards the hub, so they become twins as soon as their starting nodes are
    // one.
    TestSegment* kept = Segment(keep, hub);
    TestSegment* twin = Segment(gone, hub);
    auto* watcher = new Watcher(model, twin);

    // Merge takes the pointer by reference and clears it once the node is gone, hence the separate
    // variable.
    QslNode* merged = gone;
    ASSERT_TRUE(keep->Merge(merged));
    EXPECT_EQ(merged, nullptr);
    EXPECT_EQ(Primitives(), std::vector<QslPrimitive*>{kept});
    QslEntity* e[3] = {};
    watcher->GetEntities(e[0], e[1], e[2]);
    EXPECT_EQ(e[0], kept) << "the twin's dimaints moved to the kept segment";
    EXPECT_EQ(kept->GetDimaint(0), watcher);
    EXPECT_EQ(hub->GetNumOfPrimitives(), 1);
    EXPECT_EQ(model.GetNumOfNodes(), 2);
}

TEST_F(PrimitivesTest, MergingNodesReattachesTheOtherNodesSegments) {
    QslNode* a = Node(0, 0);
    QslNode* b = Node(4, 0);
    QslNode* c = Node(0, 4);
    // No segment joins c and a beforehand, so this one survives the merge and ends at a instead of
    // b.
    TestSegment* s = Segment(c, b);
    QslNode* other = b;
    ASSERT_TRUE(a->Merge(other));
    EXPECT_EQ(s->GetEnd(), a);
    EXPECT_EQ(a->GetPrimitive(c), s);
    EXPECT_TRUE(a->BelongTo(s->GetTracker()));
    EXPECT_EQ(s->GetTracker()->GetNode(1), a);
}

TEST_F(PrimitivesTest, ACircleHasATrackerOfItsOwnOrIsRefusedCleanly) {
    QslNode* centre = Node(0, 0);
    QslNode* rim = Node(2, 0);
    auto* circle = new TestCircle;
    ASSERT_NE(circle->Create(&model, centre, rim), 0u);
    EXPECT_FLOAT_EQ(circle->GetRadius(), 2.0f);
    EXPECT_EQ(circle->GetTracker()->GetCenter(), centre);
    // The rim is the one node counted, although BelongTo also answers true for the centre.
    EXPECT_EQ(circle->GetTracker()->GetNumOfNodes(), 1) << "the centre is not on its circle";
    EXPECT_TRUE(centre->BelongTo(circle->GetTracker()));
    EXPECT_FALSE(circle->IsCollapsed());
    EXPECT_EQ(centre->GetInscribedTracker(nullptr), nullptr);

    auto* refused = new TestCircle;
    refused->refuseTracker = true;
    // The refusal must undo the links already made: the centre keeps just its first circle and the
    // model's list is unchanged.
    EXPECT_EQ(refused->Create(&model, centre, rim), 0u);
    EXPECT_EQ(model.GetError(), QSL_CREATION_REFUSED);
    delete refused;
    EXPECT_EQ(Primitives(), std::vector<QslPrimitive*>{circle});
    EXPECT_EQ(centre->GetNumOfPrimitives(), 1);

    // Never created, so it has no centre or tracker to measure from, and the radius is 0 instead
    // of a failure.
    TestCircle loose;
    EXPECT_EQ(loose.GetRadius(), 0.0f);
}

TEST_F(PrimitivesTest, AChordFromANodeIsFoundAsItsInscribedTracker) {
    QslNode* centre = Node(0, 0);
    QslNode* rim = Node(2, 0);
    QslNode* far = Node(0, 2);
    auto* circle = new TestCircle;
    circle->Create(&model, centre, rim);
    // Puts the far node on the circle. The chord leads from outside to this node, while the next
    // segment, ending at (7, 7), touches no node of the circle and must be passed over.
    Join(far, circle->GetTracker());
    QslNode* outside = Node(5, 5);
    TestSegment* chord = Segment(outside, far);
    Segment(outside, Node(7, 7));
    auto* ring = static_cast<QslCirTracker*>(circle->GetTracker());
    EXPECT_EQ(outside->GetInscribedTracker(ring), chord->GetTracker());
    EXPECT_EQ(rim->GetInscribedTracker(ring), nullptr);
}

TEST_F(PrimitivesTest, AnArcNeedsThreeDistinctNodes) {
    QslNode* centre = Node(0, 0);
    QslNode* start = Node(2, 0);
    QslNode* end = Node(0, 2);
    auto* bad = new TestArc;
    // A refused arc can be given to Create again, as the second attempt with another invalid set
    // of nodes shows.
    EXPECT_EQ(bad->Create(&model, centre, start, start, nullptr), 0u);
    EXPECT_EQ(bad->Create(&model, centre, centre, end, nullptr), 0u);
    delete bad;

    auto* arc = new TestArc;
    ASSERT_NE(arc->Create(&model, centre, start, end, nullptr), 0u);
    QslTracker* ring = arc->GetTracker();
    EXPECT_EQ(ring->GetNumOfNodes(), 2);
    EXPECT_EQ(end->GetPrimitive(0), arc);
    auto* shared = new TestArc;
    // Continues from the first arc's end on the same circle, giving three nodes for two arcs:
    // start, end and (-2, 0).
    ASSERT_NE(shared->Create(&model, centre, end, Node(-2, 0), static_cast<QslCirTracker*>(ring)),
              0u);
    EXPECT_EQ(ring->GetNumOfPrimitives(), 2);
    EXPECT_EQ(ring->GetNumOfNodes(), 3);
    delete arc;
    EXPECT_EQ(ring->GetNumOfNodes(), 2) << "the shared end stays through the other arc";
    EXPECT_FALSE(start->BelongTo(ring));
    EXPECT_TRUE(centre->BelongTo(ring));
}

TEST_F(PrimitivesTest, ASegmentsGeometryAndAngleFollowItsNodes) {
    QslNode* a = Node(1, 1);
    QslNode* b = Node(1, 5);
    TestSegment* s = Segment(a, b);
    auto& shape = static_cast<segment&>(s->GetGeometry());
    EXPECT_EQ(shape.from.x, 1);
    EXPECT_EQ(shape.to.y, 5);
    EXPECT_NEAR(double(s->GetAngle()), 90, 1e-9);

    // Turns the segment to point down, at -90 degrees, while the orientation recorded at creation
    // still points up.
    b->SetPosition(1, -3, false);
    EXPECT_TRUE(s->IsReversed());
    EXPECT_NEAR(double(s->GetAngle()), 90, 1e-9) << "the recorded direction, not the new one";
    b->SetPosition(1, 1, false);
    EXPECT_NEAR(double(s->GetAngle()), 90, 1e-9) << "coinciding nodes: the orientation's angle";
    EXPECT_NEAR(s->GetGeoCenter().x(), 1, 1e-12);
}

TEST_F(PrimitivesTest, AnArcsMiddleLiesHalfwayAlongItAtTheCirclesRadius) {
    QslNode* centre = Node(0, 0);
    // The circle's first node sets its radius: 2, unlike the arcs' own nodes.
    auto* ring = new FakeCirTracker(model, centre, 2);
    Join(Node(2, 0), ring);
    auto* arc = new TestArc;
    // Runs from 90 to 180 degrees, so the middle is at 135 degrees, about (-1.41, 1.41) at radius
    // 2. The expected orientation matches that direction from the centre, not the chord from start
    // to end, which is (-3, -3).
    ASSERT_NE(arc->Create(&model, centre, Node(0, 3), Node(-3, 0), ring), 0u);
    g_point middle = arc->GetGeoCenter();
    EXPECT_NEAR(middle.x(), -2 * std::sqrt(0.5), 1e-9) << "radius 2 of the tracker, not 3";
    EXPECT_NEAR(middle.y(), 2 * std::sqrt(0.5), 1e-9);
    EXPECT_TRUE(arc->FindOrientation().IsIdentical(QslOrientation(-1, 1)));
    EXPECT_FALSE(arc->IsCollapsed());

    auto* across = new TestArc;
    // The nodes lie near 170.5 and -170.5 degrees. A plain average would give 0, the wrong side;
    // with the start at -189.5 the middle becomes -180. Swapping the nodes makes the average of 0
    // correct.
    ASSERT_NE(across->Create(&model, centre, Node(-3, 0.5), Node(-3, -0.5), ring), 0u);
    g_point west = across->GetGeoCenter();
    EXPECT_NEAR(west.x(), -2, 1e-9) << "across the negative axis the start is taken a turn back";
    EXPECT_NEAR(west.y(), 0, 1e-9);
    auto* around = new TestArc;
    ASSERT_NE(around->Create(&model, centre, Node(-3, -0.5), Node(-3, 0.5), ring), 0u);
    EXPECT_NEAR(around->GetGeoCenter().x(), 2, 1e-9) << "the long way round passes 0 degrees";
}

TEST_F(PrimitivesTest, AnArcIsCollapsedWhenItsSweepIsBelowTheAngularPlay) {
    QslNode* centre = Node(0, 0);
    QslNode* start = Node(10, 0);
    // The sweep is atan(0.2 / 10), and atan(0.3 / 10) after the move, so the limit lies between
    // these two angles.
    QslNode* end = Node(10, 0.2);
    auto* arc = new TestArc;
    ASSERT_NE(arc->Create(&model, centre, start, end, nullptr), 0u);
    EXPECT_TRUE(arc->IsCollapsed()) << "about 1.1 degrees";
    end->SetPosition(10, 0.3, false);
    EXPECT_FALSE(arc->IsCollapsed()) << "about 1.7 degrees";
}

TEST_F(PrimitivesTest, DraggingPutsTheStartBackOnTheLocus) {
    QslNode* a = Node(2, 3);
    QslNode* b = Node(6, 3);
    auto* line = new FakeLinTracker(model, g_point(0, 0), g_point(1, 0));
    TestSegment* s = Segment(a, b, line);
    // The start drops from (2, 3) straight down to the line y = 0. The position passed in, (5, 0),
    // is not where it ends up.
    s->SetPosition(5, 0);
    EXPECT_DOUBLE_EQ(a->x(), 2);
    EXPECT_DOUBLE_EQ(a->y(), 0);
    EXPECT_DOUBLE_EQ(b->y(), 3) << "other nodes stay";

    QslNode* centre = Node(1, 1);
    auto* circle = new TestCircle;
    circle->Create(&model, centre, Node(5, 1));
    // Writes to the node's point directly, displacing the centre while the circle still has its
    // own at (1, 1).
    centre->GetPoint() = g_point(7, 7);
    circle->SetPosition(0, 0);
    EXPECT_DOUBLE_EQ(centre->x(), 1) << "the centre goes back to the circle's centre";
    EXPECT_DOUBLE_EQ(centre->y(), 1);
}

} // namespace
