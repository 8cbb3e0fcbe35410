/*
 * Supports dragging: it notes which node is dragged and how far, holds loosely attached nodes on
 * helper lines along the drag direction, and keeps a store of shift groups. The first reported
 * node sets the angle; the helper lines are built from it and later laid anew through the nodes'
 * current points. The model owns both the helper lines and the groups and deletes them here.
 */
#include <algorithm>

#include "geo/geolist.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslShiftGroup.h"

// The drag direction is the one of the first report; later reports only renew the shift.
void QslModel::AddChangedNode(QslNode* node) {
    if (!mbInDrag)
        return;
    const bool first = mpDragNode == nullptr;
    if (first)
        mpDragNode = node;
    if (node != mpDragNode)
        return;
    node->GetShift(&mDragShiftX, &mDragShiftY);
    if (!first)
        return;
    g_point origin;
    g_point shift(mDragShiftX, mDragShiftY);
    mDragAngle = angle(origin, shift);
}

// A node that ends a single primitive is held on a line through it along the drag direction,
// so that it slides the way the dragged node goes.
void QslModel::SetAlignmentTrackers() {
    RemoveAlignmentTrackers();
    if (!mbSmartDragging)
        return;
    for (QslNode* node : QslVector<QslNode*>(mNodes)) {
        if (!node->IsMovable() || node == mpDragNode || node->GetNumOfPrimitives() != 1 ||
            node->GetNumOfTrackers() >= 3)
            continue;
        QslTracker* carrier = node->GetPrimitive(0)->GetTracker();
        // A node that is its own carrier's center does not lie on that locus, so it gets no line.
        if (carrier != nullptr && carrier->GetCenter() == node)
            continue;
        auto* tracker = new QslLinTracker(this, node);
        tracker->SetMovable(false);
        tracker->GetLine() = line(geolist(node->GetPoint(), mDragAngle));
        mAlignmentTrackers.push_back(tracker);
    }
}

void QslModel::UpdateAlignmentTrackers() {
    for (QslLinTracker* tracker : mAlignmentTrackers)
        tracker->GetLine() = line(geolist(tracker->GetNode(0)->GetPoint(), mDragAngle));
}

void QslModel::RemoveAlignmentTrackers() {
    if (mAlignmentTrackers.empty())
        return;
    ClearSolutions(0);
    QslVector<QslLinTracker*> trackers;
    // The member is emptied before the deletes, so anything they reach through the model finds no
    // dying trackers in the list.
    trackers.swap(mAlignmentTrackers);
    for (QslLinTracker* tracker : trackers)
        delete tracker;
}

bool QslModel::DoSimpleShift(double, double) {
    return false;
}

QslShiftGroup* QslModel::SetupShiftGroup(QslNode* node, QslNode* excludedNode,
                                         QslTracker* excludedTracker, QslDimaint* excludedDimaint) {
    // The new group first serves as a search key; it is built only if no stored group has the same
    // keys. Callers get null when building fails, and must not delete what they receive.
    auto* group = new QslShiftGroup(node, excludedNode, excludedTracker, excludedDimaint);
    auto same = std::find_if(mShiftGroups.begin(), mShiftGroups.end(),
                             [group](const QslShiftGroup* g) { return g->SameKeys(*group); });
    if (same != mShiftGroups.end()) {
        delete group;
        return *same;
    }
    if (!group->Build()) {
        delete group;
        return nullptr;
    }
    mShiftGroups.push_back(group);
    return group;
}

// Pointers handed out by SetupShiftGroup are dead after this.
void QslModel::DeleteShiftGroups() {
    for (QslShiftGroup* group : mShiftGroups)
        delete group;
    mShiftGroups.clear();
}
