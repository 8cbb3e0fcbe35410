// The placement of copies along a path: the interval and start position,
// the walk of the path segment by segment with the remainder carried from
// one segment to the next, where each copy goes and how it turns, the
// outlines drawn as feedback, and the drag adjustments that take the
// interval or the start from the mouse.
#pragma once

#include "ArrayState.h"

#include "HostCallback.h"
#include "Rect2D.h"
#include "Vector2D.h"

#include <cstdint>

// What every placement of a layout shares.
struct CopyLayout {
    bool rotate = false;
    bool preview = false; // draw outlines instead of making copies
    Rect2D bounds;        // the sources' bounds
    const CopySourceSet* sources = nullptr;
    HostCallbackProc cb = nullptr;
};

// One placement: where the reference point lands and the direction there.
struct CopyPlacement {
    Vector2D direction;
    bool rotate = false;
    Vector2D point;
    Vector2D reference;
};

// Places copies along a line (type 2) or polygon (type 5) every |interval|
// from startOffset, forwards for an interval >= 0 and backwards otherwise;
// a count > 0 replaces the interval by the one that spreads that many
// copies (0 for a count of 1).
void LayoutAlongPath(intptr_t path, double& interval, int32_t count, double startOffset,
                     const CopyLayout& layout);
// The copies on the segment from p0 to p1, the first `remaining` from p0;
// remaining and leftOver carry over to the next segment.
void PlaceAlongSegment(const Vector2D& p0, const Vector2D& p1, double interval, double& remaining,
                       double& leftOver, const CopyLayout& layout);
void PlaceCopy(const Vector2D& point, const Vector2D& direction, const CopyLayout& layout);
// A copy of the object moved (and turned) onto the placement, selected and
// recorded for undo.
void DuplicateAt(intptr_t object, HostCallbackProc cb, const CopyPlacement& placement);
void DrawCopyPreview(HostCallbackProc cb, const Rect2D& bounds, const CopyPlacement& placement);
// The length of a line or wall, or of a polygon or curve object (the
// closing segment when closed); 0 for anything else.
double ObjectPathLength(intptr_t path, bool closed, HostCallbackProc cb);
// A polygon made from the object by the host; an arc of less than a full
// turn gives an open polygon without its closing vertex.
intptr_t ConvertToPathPolygon(HostCallbackProc cb, intptr_t object, intptr_t a, intptr_t b);

// value, or 0 when the drag from click to cursor runs square to a -> b.
double DragAlongComponent(const Vector2D& click, const Vector2D& cursor, const Vector2D& a,
                          const Vector2D& b, double value);
void AdjustFromDragOnLine(HostCallbackProc cb, const Vector2D& click, const Vector2D& cursor,
                          ArrayWorkingState& state);
void AdjustFromDragOnPolygon(HostCallbackProc cb, const Vector2D& click, const Vector2D& cursor,
                             ArrayWorkingState& state);

// Feedback of the three ways a gesture goes: along a picked path, along the
// first segment of a drawn path, along a drawn path of more clicks.
void PreviewAlongPickedPath(HostCallbackProc cb, const Vector2D& click, const Vector2D& cursor,
                            ArrayWorkingState& state);
void PreviewFirstDrawnSegment(HostCallbackProc cb, const Vector2D& click, const Vector2D& cursor,
                              ArrayWorkingState& state);
void PreviewDrawnPath(HostCallbackProc cb, const Vector2D& click, const Vector2D& cursor,
                      ArrayWorkingState& state);
