#pragma once

#include "geo/circle.h"
#include "geo/line.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslLinTracker.h"

// The tracker's line; null for a circular tracker or none. The tracker's kind picks the
// geometry, which spares a run-time type search on the solver's hot paths.
inline line* QslLineOf(QslTracker* tracker) {
    if (tracker == nullptr || tracker->GetType() != QSL_LINEAR_TRACKER)
        return nullptr;
    return &static_cast<QslLinTracker*>(tracker)->GetLine();
}

// The tracker's circle; null for a linear tracker or none.
inline circle* QslCircleOf(QslTracker* tracker) {
    if (tracker == nullptr || tracker->GetType() != QSL_CIRCULAR_TRACKER)
        return nullptr;
    return &static_cast<QslCirTracker*>(tracker)->GetCircle();
}
