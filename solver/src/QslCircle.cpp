/*
 * Ties a circle primitive to its centre node, its start node and the circular tracker that carries
 * its geometry. Create stores both nodes before asking for a tracker, and links the circle to
 * tracker and nodes only once it has both a handle and a tracker. Radius and geometry are read
 * back from the tracker.
 */
#include "qsl/QslCircle.h"

#include <utility>

#include "geo/distance.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"

QslCircle::~QslCircle() {
    // Release dereferences both nodes, so it runs only while the circle holds a tracker.
    if (mpTracker != nullptr)
        Release();
}

void QslCircle::Release() {
    mpCenter->RemovePrimitive(this);
    mpStart->RemovePrimitive(this);
    KillDependants();
}

geobject& QslCircle::GetGeometry() {
    return mpTracker->GetGeometry();
}

void QslCircle::SetTracker(QslTracker* tracker) {
    MoveTo(tracker, mpStart, nullptr);
}

// A circular tracker does not list its centre among its nodes.
void QslCircle::DetachTracker() {
    // The exchange clears mpTracker yet keeps the old pointer, which both calls below still need.
    QslTracker* old = std::exchange(mpTracker, nullptr);
    mpCenter->RemoveTracker(old);
    Unregister(mpStart, old);
}

g_point QslCircle::GetGeoCenter() {
    return mpCenter == nullptr ? g_point() : mpCenter->GetPoint();
}

bool QslCircle::IsCollapsed() {
    return GeoDistance(mpCenter->GetPoint(), mpStart->GetPoint()) < mpModel->LinearPlay();
}

unsigned long QslCircle::Create(QslModel* model, QslNode* center, QslNode* node) {
    mpCenter = center;
    mpStart = node;
    const unsigned long handle = ListIn(model);
    QslTracker* tracker = handle == 0 ? nullptr : CreateTracker();
    if (tracker == nullptr) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    tracker->AddPrimitive(this);
    center->AddPrimitive(this);
    node->AddPrimitive(this);
    return handle;
}

float QslCircle::GetRadius() const {
    // Casting a null tracker also gives null, so a circle without one reports radius 0.
    auto* ring = dynamic_cast<QslCirTracker*>(mpTracker);
    return ring == nullptr ? 0.0f : static_cast<float>(ring->GetRadius());
}

// Like a segment's new line, the new circle takes the primitive off its old tracker.
QslTracker* QslCircle::CreateTracker() {
    QslTracker* old = mpTracker;
    QslTracker* tracker = new QslCirTracker(mpModel, this);
    if (old != nullptr)
        old->RemovePrimitive(this);
    return tracker;
}
