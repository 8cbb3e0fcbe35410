/*
 * Keeps a primitive in step with the nodes at its ends, the tracker that holds its geometry and
 * the model that lists it. A change of end node updates the primitive lists of both nodes, while
 * ReplaceNode passes the change on to the dimaints and the tracker instead. MoveTo leaves the old
 * tracker before it registers the nodes with the new one. Several primitives can share one
 * tracker, and the destructor of the last of them deletes it.
 */
#include "qsl/QslPrimitive.h"

#include <vector>

#include "QslListCopy.h"
#include "geo/circle.h"
#include "qsl/QslDimaint.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslTracker.h"

QslPrimitive::~QslPrimitive() {
    if (mpTracker != nullptr && mpTracker->RemovePrimitive(this)) {
        if (mpTracker->GetNumOfPrimitives() > 0)
            mpTracker->ResetAlignment();
        else
            delete mpTracker;
    }
    if (mpModel != nullptr)
        mpModel->RemovePrimitive(this);
}

void QslPrimitive::UpdateDimaints(QslNode* oldNode, QslNode* newNode) {
    // The loop walks a copy, so mDimaints itself may change while an Update runs.
    for (QslDimaint* dimaint : QslListCopy<QslDimaint>(mDimaints))
        dimaint->Update(oldNode, newNode);
}

void QslPrimitive::SetMovable(bool movable) {
    mpTracker->SetMovable(movable);
}

QslNode* QslPrimitive::GetOtherNode(QslNode* node) const {
    if (node == GetStart())
        return GetEnd();
    if (node == GetEnd())
        return GetStart();
    return nullptr;
}

QslNode* QslPrimitive::GetCommonNode(QslPrimitive* other) const {
    QslNode* start = GetStart();
    if (start == other->GetStart() || start == other->GetEnd())
        return start;
    QslNode* end = GetEnd();
    if (end == other->GetStart() || end == other->GetEnd())
        return end;
    return nullptr;
}

void QslPrimitive::SetStart(QslNode* node) {
    QslNode* old = GetStart();
    if (node == old)
        return;
    old->RemovePrimitive(this);
    ReplaceStart(node);
    node->AddPrimitive(this);
}

void QslPrimitive::SetEnd(QslNode* node) {
    QslNode* old = GetEnd();
    if (old == nullptr || node == old)
        return;
    old->RemovePrimitive(this);
    ReplaceEnd(node);
    node->AddPrimitive(this);
}

bool QslPrimitive::ReplaceNode(QslNode* oldNode, QslNode* newNode) {
    if (oldNode == GetStart())
        ReplaceStart(newNode);
    else if (oldNode == GetEnd())
        ReplaceEnd(newNode);
    else if (oldNode == GetCenter())
        ReplaceCenter(newNode);
    else
        return false;
    // Told after the swap, so that whoever reads this primitive's nodes in response finds newNode
    // in place.
    UpdateDimaints(oldNode, newNode);
    mpTracker->ReplaceNode(oldNode, newNode);
    return true;
}

// Joins two primitives that share a node: with this as A-B and other as B-C, common is B, far is
// C, and this becomes A-C. The other primitive is deleted before the shared node because a
// segment's destructor still calls its end nodes.
void QslPrimitive::Merge(QslPrimitive* other) {
    QslNode* common = GetCommonNode(other);
    if (common == nullptr)
        return;
    QslNode* far = other->GetOtherNode(common);
    if (far == nullptr)
        return;
    if (common == GetStart())
        SetStart(far);
    else
        SetEnd(far);
    delete other;
    delete common;
}

void QslPrimitive::SetPosition(double x, double y) {
    mpTracker->SetPosition(x, y);
    mpModel->Invalidate(true);
    GetStart()->GetPoint() = mpTracker->GetGeometry();
    QslNode* centre = mpTracker->GetCenter();
    auto* ring = dynamic_cast<circle*>(&mpTracker->GetGeometry());
    if (centre != nullptr && ring != nullptr)
        centre->GetPoint() = *ring;
}

unsigned long QslPrimitive::ListIn(QslModel* model) {
    const unsigned long handle = model->AddPrimitive(this);
    // A handle of 0 leaves mpModel as it was, so the destructor does not ask a model that refused
    // the primitive to remove it.
    if (handle != 0)
        mpModel = model;
    return handle;
}

void QslPrimitive::MoveTo(QslTracker* tracker, QslNode* first, QslNode* second) {
    if (mpTracker != nullptr)
        DetachTracker();
    mpTracker = tracker;
    Register(first, tracker);
    if (second != nullptr)
        Register(second, tracker);
}

void QslPrimitive::Register(QslNode* node, QslTracker* tracker) {
    // The tracker's list follows the node's answer, so the two sides change together.
    if (node->AddTracker(tracker))
        tracker->AddNode(node);
}

void QslPrimitive::Unregister(QslNode* node, QslTracker* tracker) {
    if (node->RemoveTracker(tracker))
        tracker->RemoveNode(node);
}
