/*
 * Carries out one step that moves nodes and trackers until a dimension is met. Adjust chooses by
 * operation code whether the DF's node follows, turns or slides, or leaves the work to the
 * dimension. The Apply methods collect candidate points, let SolutionChoice pick when there are
 * several, move the tracker if needed and record the moved nodes through MoveNode. Align is the
 * separate step that lines up the nodes of the trackers involved.
 */
#include "qsl/QslDimSolution.h"

#include "QslLiesOn.h"
#include "QslLocus.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/solvers.h"
#include "geo/tolerance.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimension.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslTrackerSolution.h"

namespace {

// The geometry solvers give at most four candidates.
constexpr int MaxCandidates = 4;

// Copies the crossings (at most two of a circle with another locus) into the candidates.
int TakeCrossings(geolist_ref& crossings, g_point* candidates) {
    const int count = std::min<int>(crossings.count(), 2);
    for (int i = 0; i < count; ++i)
        candidates[i] = g_point(crossings[static_cast<short>(i)]);
    return count;
}

} // namespace

QslDimSolution::QslDimSolution(QslDF* df, QslTrackerSolution* trackerSolution, OpCode code)
    : mpDF(df), mpTrackerSolution(trackerSolution), mOpCode(code) {
    // The pivot is set here only for this kind of tracker solution. ApplyTurn cannot turn a line
    // without one and returns false.
    if (trackerSolution != nullptr && trackerSolution->mKind == 1 && df != nullptr &&
        df->mpTracker != nullptr)
        mpPivot = df->mpTracker->GetPivot();
}

// The tracker solution is copied in depth because the destructor deletes it; sharing it would
// delete it twice. The DF, pivot and object nodes are shared pointers that this class does not
// delete.
QslDimSolution::QslDimSolution(QslDimSolution* other)
    : mDimensionIndex(other->mDimensionIndex), mpDF(other->mpDF),
      mpTrackerSolution(other->mpTrackerSolution == nullptr
                            ? nullptr
                            : new QslTrackerSolution(*other->mpTrackerSolution)),
      mOpCode(other->mOpCode), mClusterIndex(other->mClusterIndex), mpPivot(other->mpPivot),
      mpObjectNode(other->mpObjectNode), mpOtherObjectNode(other->mpOtherObjectNode) {}

QslDimSolution::~QslDimSolution() {
    delete mpTrackerSolution;
}

bool QslDimSolution::IsUpdatedObjectNode(QslNode* node) const {
    return node != nullptr && (node == mpObjectNode || node == mpOtherObjectNode);
}

void QslDimSolution::MoveNode(QslNode* node, g_point& to) {
    node->SetPosition(to.x(), to.y(), false);
    node->SetStatus(QSL_FIXED);
    // The first node moved in a step takes the first slot and a later one the second. Adjust
    // empties both beforehand, so IsUpdatedObjectNode speaks of the latest step.
    if (mpObjectNode == nullptr)
        mpObjectNode = node;
    else
        mpOtherObjectNode = node;
}

// Returns the index of the candidate to use. A guide with a ray node decides by the angle seen
// from that node, unless the ray is the moving node itself; a negative answer falls back to
// comparing candidates with their references and the orientation o1, o2. Callers therefore fill
// one reference for each candidate.
int QslDimSolution::SolutionChoice(g_point* candidates, g_point* references, double o1, double o2,
                                   QslNode* node, int count) {
    QslTracker* guide = mpDF->mpGuide;
    QslNode* ray = guide == nullptr ? nullptr : guide->GetRay();
    if (ray != nullptr && ray != node) {
        const int choice =
            FindClosestAngle(candidates, &ray->GetPoint(), guide->GetNorthEast(node), count);
        if (choice >= 0)
            return choice;
    }
    return FindClosestAngleSelfAffect(candidates, references, o1, o2, count);
}

bool QslDimSolution::Adjust(QslDimension* dimension) {
    mpObjectNode = nullptr;
    mpOtherObjectNode = nullptr;
    switch (mOpCode) {
    // Nothing is moved for this code, so the caller gets the same false as for a step that found
    // no solution.
    case QSL_OP_COINCIDE:
        return false;
    case QSL_OP_FOLLOW:
        return ApplyFollow(dimension);
    case QSL_OP_TURN:
        return ApplyTurn(dimension);
    case QSL_OP_SLIDE:
        return ApplySlide(dimension);
    default:
        return dimension->Adjust(this);
    }
}

// Where the dimension's own tracker, shifted parallel, takes the DF's node on its guide so that
// the dimension's other node keeps its place on the subject tracker. Of two crossings of a
// circular guide one is kept: the one on the primitive joining the nodes, else the node's
// nearest, written to the node unreported; a circular subject puts the other node on its
// nearer crossing the same way.
int QslDimSolution::ShiftCandidates(QslTracker* subject, QslNode* other, double value,
                                    g_point* candidates) {
    QslNode* node = mpDF->mpNode;
    geobject& guide = mpDF->mpGuide->GetGeometry();
    if (circle* guideCircle = QslCircleOf(mpDF->mpGuide)) {
        // A positive value needs a parallel of the subject, which is built only for a line, so a
        // circular guide with a circular subject gives no candidate.
        if (value > 0 && QslCircleOf(subject) != nullptr)
            return 0;
        geolist_ref crossings;
        if (value > 0) {
            line parallel(node->GetPoint() & subject->GetGeometry() & value);
            crossings = *guideCircle % parallel;
        } else {
            crossings = *guideCircle % subject->GetGeometry();
        }
        const int count = TakeCrossings(crossings, candidates);
        if (count < 2)
            return count;
        QslPrimitive* joint = other->GetPrimitive(node);
        auto onJoint = [joint](g_point& p) {
            return joint != nullptr && QslLiesOn(p, joint->GetGeometry());
        };
        // If both crossings lie on the joining primitive, the first is kept. If there is no such
        // primitive, neither qualifies and the nearest crossing is used.
        if (onJoint(candidates[1]) && !onJoint(candidates[0])) {
            candidates[0] = candidates[1];
        } else if (!onJoint(candidates[0])) {
            node->GetPoint() = crossings;
            candidates[0] = node->GetPoint();
        }
        return 1;
    }
    auto& guideLine = static_cast<line&>(guide);
    line& trackerLine = static_cast<line&>(mpDF->mpTracker->GetGeometry());
    circle* subjectCircle = QslCircleOf(subject);
    // With lines all round, the solver may return several candidates, and the choice is left to
    // ApplyFollow.
    if (subjectCircle == nullptr)
        return MoveSelfAffect(trackerLine, guideLine, *QslLineOf(subject), value, candidates);
    geolist_ref crossings;
    if (value > 0) {
        line parallel(other->GetPoint() & guideLine & value);
        crossings = *subjectCircle % parallel;
    } else {
        crossings = guideLine % *subjectCircle;
    }
    const int count = TakeCrossings(crossings, candidates);
    if (count < 2)
        return count;
    // The other node is placed first, because the shifted tracker line is drawn through its new
    // point and then crossed with the guide to find the moving node.
    other->GetPoint() = crossings;
    line parallel(trackerLine & other->GetPoint());
    geolist_ref meeting = guideLine % parallel;
    // A tracker parallel to the guide does not cross it at a single point, so there is no place
    // for the node.
    if (meeting.count() == 0)
        return 0;
    candidates[0] = g_point(meeting[0]);
    return 1;
}

// The DF's node moves along its guide and the DF's tracker follows it. When the tracker is the
// dimension's own, it shifts parallel (see ShiftCandidates); otherwise the node takes the
// value's distance from the other node and the tracker passes through it.
bool QslDimSolution::ApplyFollow(QslDimension* dimension) {
    QslNode* node = mpDF->mpNode;
    if (node == nullptr)
        return dimension->Adjust(this);
    double o1 = 0;
    double o2 = 0;
    // The orientation is read before anything moves, since it describes the present arrangement
    // that SolutionChoice tries to keep.
    dimension->GetOrientation(o1, o2, node);
    const double value = dimension->GetValue(mpDF);
    QslTracker* tracker = mpDF->mpTracker;
    QslTracker* guide = mpDF->mpGuide;
    QslNode* other = dimension->GetOtherNode(node);
    QslTracker* own = dimension->GetTracker(nullptr);
    g_point candidates[MaxCandidates];
    g_point references[MaxCandidates];
    // Both may be null. GetSubject then finds no subject and the step fails instead of reaching
    // the line code.
    if (own == tracker) {
        QslTracker* subject = mpDF->GetSubject(dimension, mpTrackerSolution);
        line* trackerLine = QslLineOf(tracker);
        if (subject == nullptr || trackerLine == nullptr || guide == nullptr)
            return false;
        const int count = ShiftCandidates(subject, other, value, candidates);
        if (count == 0)
            return false;
        g_point target = candidates[0];
        if (count > 1) {
            for (int i = 0; i < count; ++i) {
                // Each reference starts at its candidate and is then set to where the shifted line
                // meets the subject, which is the place the other node would take.
                references[i] = candidates[i];
                line parallel(*trackerLine & candidates[i]);
                geolist_ref meeting = subject->GetGeometry() % parallel;
                references[i] = meeting;
            }
            target = candidates[SolutionChoice(candidates, references, o1, o2, node, count)];
        }
        *trackerLine = target;
        MoveNode(node, target);
        // At practically zero distance both nodes share one point, so the other is moved and
        // recorded too. It cannot be null here, because GetSubject finds no subject without
        // another node.
        if (value < GeoSnap())
            MoveNode(other, target);
        return true;
    }
    if (own == nullptr)
        return dimension->Adjust(this);
    if (other == nullptr)
        return false;
    // For a value of zero the target is simply the other node's point, and no guide line is
    // needed.
    g_point target = other->GetPoint();
    if (value > 0) {
        line* guideLine = QslLineOf(guide);
        if (guideLine == nullptr)
            return false;
        // The node must be on the guide and at the value's distance from the other node. With that
        // node 3 off the line and a value of 5, the places are 4 to either side of its foot; with
        // a value of 2 there are none.
        const int count = Slide(other->GetPoint(), *guideLine, value, candidates);
        if (count == 0)
            return false;
        for (int i = 0; i < count; ++i)
            references[i] = other->GetPoint();
        target = candidates[SolutionChoice(candidates, references, o1, o2, node, count)];
    }
    // A circular tracker has to accept the target before the node is moved, so a refusal leaves
    // the node where it was.
    if (QslCirTracker* ring = QslCircularOf(tracker)) {
        if (!ring->Adjust(target, node, other))
            return false;
    } else if (line* trackerLine = QslLineOf(tracker)) {
        // A tracker that lies on its guide already contains a target chosen on that guide, so only
        // a different line is shifted.
        if (guide == nullptr || !(tracker->GetGeometry() == guide->GetGeometry()))
            *trackerLine = target;
    }
    MoveNode(node, target);
    return true;
}

// The DF's tracker turns about the record's pivot until the DF's node, on its guide, meets the
// dimension.
bool QslDimSolution::ApplyTurn(QslDimension* dimension) {
    const QSLEntityType type = dimension->GetType();
    // These dimensions concern directions and not a node's distance, so they do their own turning.
    if (type == QSL_ANGLE || type == QSL_PARALLEL || type == QSL_NORMAL)
        return dimension->Adjust(this);
    QslNode* node = mpDF->mpNode;
    QslTracker* tracker = mpDF->mpTracker;
    QslTracker* guide = mpDF->mpGuide;
    QslTracker* own = dimension->GetTracker(nullptr);
    if (own == nullptr && tracker != nullptr)
        return dimension->Adjust(this);
    line* trackerLine = QslLineOf(tracker);
    if (node == nullptr || mpPivot == nullptr || trackerLine == nullptr || guide == nullptr)
        return false;
    double o1 = 0;
    double o2 = 0;
    dimension->GetOrientation(o1, o2, node);
    const double value = dimension->GetValue(mpDF);
    QslNode* other = dimension->GetOtherNode(node);
    g_point& pivot = mpPivot->GetPoint();
    g_point candidates[MaxCandidates];
    int count = 0;
    // When the pivot is the dimension's other node, the value is the moving node's distance from
    // the pivot, so a circle of that radius is crossed with the guide. With the pivot 3 from a
    // straight guide and a value of 5, the crossings lie 4 to either side of its foot.
    if (own == tracker && other != nullptr && mpPivot == other) {
        circle reach(pivot, value);
        geolist_ref crossings = reach % guide->GetGeometry();
        count = TakeCrossings(crossings, candidates);
    } else if (own == tracker) {
        // Here the other node moves as well, staying where the turned line crosses the subject.
        // Both loci must be straight; otherwise the count remains 0 and the step fails.
        line* subjectLine = QslLineOf(mpDF->GetSubject(dimension, mpTrackerSolution));
        line* guideLine = QslLineOf(guide);
        if (subjectLine != nullptr && guideLine != nullptr)
            count = RotateQuartic(pivot, *guideLine, *subjectLine, value, candidates);
    } else {
        line* guideLine = QslLineOf(guide);
        if (guideLine != nullptr && other != nullptr)
            count = AdjustRotateLinear(*guideLine, pivot, other->GetPoint(), value, candidates);
    }
    // Nothing has been changed up to this point, so a failed turn leaves the line and the node as
    // they were.
    if (count == 0)
        return false;
    g_point target = candidates[0];
    if (count > 1) {
        g_point references[MaxCandidates];
        // The line turns about the pivot, so the candidates are compared by their direction from
        // it.
        for (int i = 0; i < count; ++i)
            references[i] = pivot;
        target = candidates[SolutionChoice(candidates, references, o1, o2, node, count)];
    }
    *trackerLine = line(pivot, target);
    MoveNode(node, target);
    return true;
}

// The DF's node slides along its guide to the value's distance from the other node, which must
// lie on that guide.
bool QslDimSolution::ApplySlide(QslDimension* dimension) {
    QslNode* node = mpDF->mpNode;
    QslNode* other = dimension->GetOtherNode(node);
    line* guideLine = QslLineOf(mpDF->mpGuide);
    if (node == nullptr || other == nullptr || guideLine == nullptr)
        return false;
    g_point from = other->GetPoint();
    // The distance is measured along the guide, which makes sense only if the other node is on it.
    // With that node at 10 along the line and a value of 4, the candidates are 14 and 6.
    if (!QslLiesOn(from, *guideLine))
        return false;
    double o1 = 0;
    double o2 = 0;
    dimension->GetOrientation(o1, o2, node);
    g_point candidates[MaxCandidates];
    const int count = Slide(from, *guideLine, dimension->GetValue(mpDF), candidates);
    if (count == 0)
        return false;
    g_point references[MaxCandidates];
    for (int i = 0; i < count; ++i)
        references[i] = from;
    // Only the node is moved; the guide stays put and the DF's tracker is not touched here.
    MoveNode(node, candidates[SolutionChoice(candidates, references, o1, o2, node, count)]);
    return true;
}

bool QslDimSolution::Align(QslDimension* dimension) {
    QslTracker* tracker = mpDF->mpTracker;
    // These two operations involve the guide as well, so its nodes are aligned first with the
    // dimension's extra solution. If that fails, the tracker's nodes are left alone.
    if (mOpCode == QSL_OP_ANGLE || mOpCode == QSL_OP_SEGMENT_DISTANCE) {
        QslTracker* guide = mpDF->mpGuide;
        QslDimSolution* extra = dimension->GetExtraSolution();
        if (guide == nullptr || extra == nullptr || tracker == nullptr)
            return false;
        return guide->AlignNodes(extra) && tracker->AlignNodes(this);
    }
    // Without a tracker there are no nodes to align, which counts as success here, whereas the two
    // operations above fail without one.
    return tracker == nullptr || tracker->AlignNodes(this);
}
