/*
 * Holds a node on a primitive by making it a member of the primitive's tracker. Create checks and
 * registers the pair, Join links node and tracker in both directions, and Forget takes those links
 * out again. When membership alone does not place the node, IsConditionImplemented tries a
 * crossing of its two trackers. The implementation dimension is the other route: a zero distance
 * to one end of the primitive, which UpdateImplementationDim can switch to the other end.
 */
#include "qsl/QslCoincident.h"

#include "geo/distance.h"
#include "geo/geolist.h"
#include "geo/tolerance.h"
#include "qsl/QslModel.h"
#include "qsl/QslNNDistance.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslTracker.h"

QslCoincident::~QslCoincident() {
    // A refused Create sets neither pointer, so there is no condition or link to take back.
    if (mpNode == nullptr || mpPrimitive == nullptr)
        return;
    if (mpModel != nullptr)
        mpModel->RemoveCondition(this);
    Forget(mpNode, mpPrimitive);
}

// Whether the node already lies on the tracker is checked before anything is registered, so a
// refused coincidence issues no handle.
unsigned long QslCoincident::Create(QslModel* model, QslEntity* a, QslEntity* b) {
    auto* node = dynamic_cast<QslNode*>(a);
    auto* primitive = dynamic_cast<QslPrimitive*>(b);
    // The two entities may come in either order; if the first is no node, the roles are swapped
    // and tested again.
    if (node == nullptr) {
        node = dynamic_cast<QslNode*>(b);
        primitive = dynamic_cast<QslPrimitive*>(a);
    }
    QslTracker* tracker = primitive == nullptr ? nullptr : primitive->GetTracker();
    if (node == nullptr || tracker == nullptr || node->BelongTo(tracker)) {
        model->SetError(QSL_COINCIDENCE_FAILED);
        return 0;
    }
    const unsigned long handle = QslConstraint::Create(model, primitive, node, nullptr, true);
    mpNode = node;
    mpPrimitive = primitive;
    Join();
    if (primitive->GetType() != QSL_CIRCLE)
        model->AddCondition(this);
    return handle;
}

void QslCoincident::Join() {
    QslTracker* tracker = mpPrimitive->GetTracker();
    // The tracker's list is touched only when the node reports true for its own side, which keeps
    // the two sides paired.
    if (mpNode->AddTracker(tracker))
        tracker->AddNode(mpNode);
    if (mpNode->AddCoincident(mpPrimitive))
        tracker->AddCoincident(mpNode);
}

void QslCoincident::Forget(QslNode* node, QslPrimitive* primitive) {
    QslTracker* tracker = primitive->GetTracker();
    if (node->RemoveTracker(tracker))
        tracker->RemoveNode(node);
    node->RemoveCoincident(primitive);
    tracker->RemoveCoincident(node);
}

// The replaced node keeps the tracker; the new one joins it.
void QslCoincident::Update(QslEntity* oldEntity, QslEntity* newEntity) {
    if (mpNode == nullptr || (oldEntity != mpNode && oldEntity != mpPrimitive))
        return;
    // The old pair must be unlinked before either pointer changes, since both calls need the old
    // node and the old primitive.
    mpNode->RemoveCoincident(mpPrimitive);
    mpPrimitive->GetTracker()->RemoveCoincident(mpNode);
    if (oldEntity == mpNode)
        mpNode = static_cast<QslNode*>(newEntity);
    else
        mpPrimitive = static_cast<QslPrimitive*>(newEntity);
    Join();
}

bool QslCoincident::IsConditionImplemented() {
    if (!mbEnabled)
        return true;
    if (mpPrimitive == nullptr)
        return false;
    geobject& shape = mpPrimitive->GetGeometry();
    if (GeoDistance(mpNode->GetPoint(), shape) < GeoSnap())
        return true;
    // Two loci settle a point, so the node may be moved to their crossing only while it is free
    // and on exactly two trackers.
    if (mpNode->GetStatus() != QSL_FREE || mpNode->GetNumOfTrackers() != 2)
        return false;
    QslTracker* first = mpNode->GetTracker(0);
    QslTracker* second = mpNode->GetTracker(1);
    // A tracker centred on the node does not pass through it, so a crossing with it would say
    // nothing about where the node belongs.
    if (first->GetCenter() == mpNode || second->GetCenter() == mpNode)
        return false;
    QslTracker* other = first != mpPrimitive->GetTracker() ? first : second;
    geolist_ref crossings = shape % other->GetGeometry();
    if (!(mpNode->GetPoint() = crossings))
        return false;
    // The node now sits on both trackers, and fixing it keeps later steps from treating it as
    // free.
    mpNode->SetStatus(QSL_FIXED);
    return true;
}

// Callers set mpAnchor first. A distance that gets no handle is deleted here, so the caller
// receives either a finished zero distance owned by this condition or null.
QslDimension* QslCoincident::TieToAnchor() {
    auto* distance = new QslNNDistance;
    if (distance->Create(mpModel, mpNode, mpAnchor, false) == 0) {
        delete distance;
        return nullptr;
    }
    distance->SetValue(0.0, QSL_EQUAL);
    distance->SetOwner(this);
    return distance;
}

QslDimension* QslCoincident::CreateImplementationDim(bool* addToModel) {
    if (mpImplementationDim != nullptr)
        return mpImplementationDim;
    if (mpNode == nullptr || mpAnchor != nullptr)
        return nullptr;
    QslNode* start = mpPrimitive->GetStart();
    QslNode* end = mpPrimitive->GetEnd();
    // A primitive without an end node uses its start. Otherwise the strict comparison gives a tie
    // to the end: distances 2 and 2 choose the end, 1 and 2 the start.
    const bool startNearer = end == nullptr || GeoDistance(mpNode->GetPoint(), start->GetPoint()) <
                                                   GeoDistance(mpNode->GetPoint(), end->GetPoint());
    mpAnchor = startNearer ? start : end;
    mpImplementationDim = TieToAnchor();
    if (mpImplementationDim == nullptr) {
        mpAnchor = nullptr;
        return nullptr;
    }
    *addToModel = false;
    return mpImplementationDim;
}

QslDimension* QslCoincident::UpdateImplementationDim() {
    if (mpImplementationDim == nullptr || mpAnchor == nullptr)
        return nullptr;
    QslNode* start = mpPrimitive->GetStart();
    // Switches to the end not yet tried. If the primitive has no second end, no replacement is
    // made, but the old distance is still deleted.
    mpAnchor = mpAnchor == start ? mpPrimitive->GetEnd() : start;
    QslDimension* replacement = mpAnchor == nullptr ? nullptr : TieToAnchor();
    // The old distance lets go of this condition as it goes, so it goes before the new one is
    // taken.
    delete mpImplementationDim;
    mpImplementationDim = replacement;
    // With no anchor, a further call returns null at the top, so the switch is not made back and
    // forth.
    mpAnchor = nullptr;
    return replacement;
}

void QslCoincident::RemoveImplementationDim() {
    QslCondition::RemoveImplementationDim();
    // CreateImplementationDim refuses while an anchor is set, so it must be cleared before a new
    // distance can be made.
    mpAnchor = nullptr;
}
