// What the offset engine does with paths around the host's offset routine:
// which side of a path a point lies on, and the clean-up of the pieces that
// come back (collinear vertices, long segments, curves rebuilt, groups
// taken apart).
#pragma once

#include "HostCallback.h"
#include "Vector2D.h"

#include <cstdint>

// Deletes the middle vertex of every run of three corner vertices whose
// middle one lies within 1e-4 of the line through its neighbours and
// between them; the wrap-around runs of a closed path are not tested.
void RemoveCollinearVertices(HostCallbackProc cb, intptr_t path);
// Splits every segment (but the closing one) at least twice as long as the
// length / (count + 1) into pieces of about that length; the new count.
int32_t SubdivideLongSegments(HostCallbackProc cb, intptr_t path);
// A curve fitted to the offset polygon in its place (the polygon deleted);
// the polygon itself when the host fits none; 0 without both objects.
intptr_t SmoothOffsetToCurve(HostCallbackProc cb, intptr_t path, intptr_t source);
// An open path whose end segments are parallel and whose inner end vertices
// project onto the chord between its ends, inside it: a U shape.
bool HasParallelEndsAcrossChord(HostCallbackProc cb, intptr_t path);
// Whether the point lies inside the open path closed by its end segments
// extended far out.
bool IsInsideExtendedClosure(HostCallbackProc cb, const Vector2D& point, intptr_t path);
bool IsPointInPath(HostCallbackProc cb, const Vector2D& point, intptr_t path);
// Moves the group's members out before it, in order, and deletes it; the
// first member.
intptr_t UngroupOffsetResult(HostCallbackProc cb, intptr_t group);
