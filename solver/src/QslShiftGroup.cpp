/*
 * Finds everything that has to move along with one node and shifts it as a rigid whole. Build
 * walks from the node through its trackers and dimaints to further nodes and primitives,
 * collecting what it meets in two sets. It fails as soon as it reaches something excluded or
 * immovable, and the sets are then only partly filled, so Shift makes sense only after a Build
 * that returned true.
 */
#include "qsl/QslShiftGroup.h"

#include "qsl/QslDimaint.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslTracker.h"

bool QslShiftGroup::SameKeys(const QslShiftGroup& other) const {
    return mpNode == other.mpNode && mpExcludedNode == other.mpExcludedNode &&
           mpExcludedTracker == other.mpExcludedTracker &&
           mpExcludedDimaint == other.mpExcludedDimaint;
}

bool QslShiftGroup::Build() {
    return AddNode(mpNode);
}

bool QslShiftGroup::AddOtherEnd(QslDimaint* dimaint, QslEntity* from) {
    QslEntity* other = dimaint->GetOtherEntity(from);
    if (auto* node = dynamic_cast<QslNode*>(other))
        return AddNode(node);
    if (auto* primitive = dynamic_cast<QslPrimitive*>(other))
        return AddTracker(primitive->GetTracker());
    // An entity that is neither node nor primitive adds nothing and does not stop the walk.
    return true;
}

bool QslShiftGroup::AddNode(QslNode* node) {
    if (node == mpExcludedNode || !node->IsMovable())
        return false;
    // Inserting before going deeper ends the recursion on closed shapes: a node met again counts
    // as done.
    if (!mNodes.insert(node).second)
        return true;
    // The excluded tracker and dimaint are skipped only at the starting node. If the walk comes to
    // the excluded tracker by another way, AddTracker fails the whole build.
    const bool root = node == mpNode;
    for (short i = 0; i < node->GetNumOfTrackers(); ++i) {
        QslTracker* tracker = node->GetTracker(i);
        if (!(root && tracker == mpExcludedTracker) && !AddTracker(tracker))
            return false;
    }
    for (int i = 0; i < node->GetNumOfDimaints(); ++i) {
        QslDimaint* dimaint = node->GetDimaint(i);
        if (!(root && dimaint == mpExcludedDimaint) && !AddOtherEnd(dimaint, node))
            return false;
    }
    return true;
}

bool QslShiftGroup::AddTracker(QslTracker* tracker) {
    if (tracker == nullptr)
        return true;
    if (tracker == mpExcludedTracker || !tracker->IsMovable())
        return false;
    if (!mTrackers.insert(tracker).second)
        return true;
    for (int i = 0; i < tracker->GetNumOfNodes(); ++i) {
        if (!AddNode(tracker->GetNode(static_cast<short>(i))))
            return false;
    }
    for (int i = 0; i < tracker->GetNumOfPrimitives(); ++i) {
        QslPrimitive* primitive = tracker->GetPrimitive(static_cast<short>(i));
        for (int k = 0; k < primitive->GetNumOfDimaints(); ++k) {
            if (!AddOtherEnd(primitive->GetDimaint(k), primitive))
                return false;
        }
    }
    return true;
}

void QslShiftGroup::Shift(double dx, double dy) {
    // All nodes move before any tracker updates, so no tracker is updated with one node shifted
    // and another still in its old place.
    for (QslNode* node : mNodes)
        node->SetPosition(node->x() + dx, node->y() + dy, false);
    for (QslTracker* tracker : mTrackers)
        tracker->Update();
}
