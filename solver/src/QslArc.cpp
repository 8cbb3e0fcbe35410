#include "qsl/QslArc.h"

#include "qsl/QslCirTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"

QslArc::~QslArc() {
    if (mpTracker == nullptr)
        return;
    mpEnd->RemovePrimitive(this);
    mpCenter->RemovePrimitive(this);
}

void QslArc::SetTracker(QslTracker* tracker) {
    MoveTo(tracker, mpStart, mpEnd);
}

void QslArc::DetachTracker() {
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
    SetOrientation();
    return handle;
}
