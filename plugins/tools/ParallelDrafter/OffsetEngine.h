// The offset engine: the distance of a click from an object of a job, and
// the offset of the job's objects, made for real or drawn as feedback and
// removed again. Lines, rectangles, rounded rectangles and circular arcs are
// offset here; polygons and polylines by the host script routine
// "OffsetHandle", ovals (held as polygons) as polygons and rebuilt as ovals,
// and the host's curves and solids by the host's own offset routine.
#pragma once

#include "OffsetJob.h"

#include "HostCallback.h"
#include "Vector2D.h"

#include <cstdint>

// What ComputeOffsetDistance found: a distance of 0 (none), a distance on
// the click's side, or the host's failure to measure.
enum OffsetResultKind : int16_t { kNoDistanceFound = 0, kSideDistance = 1, kHostFailed = 2 };

// Sets the job's working distance from the point's signed distance to item
// itemIndex: in the by-distance mode (mode-bar group 1 at 1) the stored
// magnitude on the point's side, else the distance itself.
void ComputeOffsetDistance(HostCallbackProc cb, const Vector2D& point, OffsetJob& job,
                           OffsetResultKind& resultKind, int16_t itemIndex);
// The smallest signed distance from the point to the group's members.
double GroupSignedDistance(HostCallbackProc cb, intptr_t group, const Vector2D& point);
// Offsets the job's items from its click point (all of them when the
// all-objects flag is set and the job is no preview, else the first).
void RunOffsetJob(HostCallbackProc cb, OffsetJob& job);
