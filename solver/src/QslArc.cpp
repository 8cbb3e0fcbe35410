/*
 * Keeps an arc as three distinct nodes, centre, start and end, carried by a circular tracker. The
 * nodes give the directions and the tracker gives the radius, so geometry and orientation are
 * worked out from them when asked for. QslCircle handles the common part, and the methods here add
 * what the end node needs.
 */
#include "qsl/QslArc.h"

#include "geo/angle.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"

QslArc::~QslArc() {
    // Create registers the arc with its nodes only after the tracker step, so an arc whose
    // creation stopped earlier has nothing to take back here.
    if (mpTracker == nullptr)
        return;
    mpEnd->RemovePrimitive(this);
    mpCenter->RemovePrimitive(this);
}

// The returned reference is to the member mArc, which the next call moves again.
geobject& QslArc::GetGeometry() {
    mArc.move(mpCenter->GetPoint(), mpStart->GetPoint(), mpEnd->GetPoint());
    return mArc;
}

// Halfway between the directions of the start and the end, at the radius of the carrying circle.
g_point QslArc::GetGeoCenter() {
    g_point& centre = mpCenter->GetPoint();
    double from = angle(centre, mpStart->GetPoint()).value;
    // For a start at 350 degrees and an end at 10, the start becomes -10 and the mean 0. Without
    // the full turn taken off, the mean would be 180, on the side the arc does not cover.
    const double to = angle(centre, mpEnd->GetPoint()).value;
    if (from > to)
        from -= 6.28318530718;
    g_point middle = centre;
    middle.move(static_cast<QslCirTracker*>(mpTracker)->GetRadius(), angle((from + to) / 2, 'r'));
    return middle;
}

QslOrientation QslArc::FindOrientation() {
    g_point middle = GetGeoCenter();
    return QslOrientation(mpCenter->GetPoint(), middle);
}

bool QslArc::IsCollapsed() {
    if (QslCircle::IsCollapsed())
        return true;
    return angle(static_cast<arc&>(GetGeometry())) < mpModel->AngularPlay();
}

void QslArc::SetTracker(QslTracker* tracker) {
    MoveTo(tracker, mpStart, mpEnd);
}

void QslArc::DetachTracker() {
    // Kept because the base call may change mpTracker, while the end node must still be
    // unregistered from the former one.
    QslTracker* old = mpTracker;
    QslCircle::DetachTracker();
    Unregister(mpEnd, old);
}

unsigned long QslArc::Create(QslModel* model, QslNode* center, QslNode* start, QslNode* end,
                             QslCirTracker* tracker) {
    if (center == start || center == end || start == end)
        return 0;
    mpCenter = center;
    mpStart = start;
    mpEnd = end;
    const unsigned long handle = ListIn(model);
    if (handle == 0)
        return 0;
    if (tracker != nullptr)
        tracker->AddPrimitive(this);
    else if (CreateTracker() == nullptr)
        return 0;
    center->AddPrimitive(this);
    start->AddPrimitive(this);
    end->AddPrimitive(this);
    // Comes last because FindOrientation needs the nodes and the tracker's radius.
    SetOrientation();
    return handle;
}
