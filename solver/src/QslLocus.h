#pragma once

#include "geo/circle.h"
#include "geo/line.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslLinTracker.h"

// The tracker as a linear one; null for a circular tracker or none. The tracker's recorded kind
// decides, which spares a run-time type search on the solver's hot paths.
inline QslLinTracker* QslLinearOf(QslTracker* tracker) {
    return tracker != nullptr && tracker->GetType() == QSL_LINEAR_TRACKER
               ? static_cast<QslLinTracker*>(tracker)
               : nullptr;
}

// The tracker as a circular one; null for a linear tracker or none.
inline QslCirTracker* QslCircularOf(QslTracker* tracker) {
    return tracker != nullptr && tracker->GetType() == QSL_CIRCULAR_TRACKER
               ? static_cast<QslCirTracker*>(tracker)
               : nullptr;
}

// The tracker's line; null for a circular tracker or none. The geometry is handed out either
// way, so that a recording undo list lists the tracker just as for any other change.
inline line* QslLineOf(QslTracker* tracker) {
    if (tracker == nullptr)
        return nullptr;
    geobject& geometry = tracker->GetGeometry();
    return tracker->GetType() == QSL_LINEAR_TRACKER ? static_cast<line*>(&geometry) : nullptr;
}

// The tracker's circle; null for a linear tracker or none. The geometry is handed out either way.
inline circle* QslCircleOf(QslTracker* tracker) {
    if (tracker == nullptr)
        return nullptr;
    geobject& geometry = tracker->GetGeometry();
    return tracker->GetType() == QSL_CIRCULAR_TRACKER ? static_cast<circle*>(&geometry) : nullptr;
}
