#pragma once

#include "geo/circle.h"
#include "geo/line.h"
#include "qsl/QslTracker.h"

// The tracker's line; null for a circular tracker or none.
inline line* QslLineOf(QslTracker* tracker) {
    return tracker == nullptr ? nullptr : dynamic_cast<line*>(&tracker->GetGeometry());
}

// The tracker's circle; null for a linear tracker or none.
inline circle* QslCircleOf(QslTracker* tracker) {
    return tracker == nullptr ? nullptr : dynamic_cast<circle*>(&tracker->GetGeometry());
}
