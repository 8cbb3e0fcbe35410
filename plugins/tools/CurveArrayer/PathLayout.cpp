/*
 * Places copies, or their preview outlines, at regular distances along a line or polygon. The
 * preview functions first turn the click and drag into an interval and start offset in the working
 * state, then call LayoutAlongPath, which the finished gesture also calls. That function breaks
 * the path into segments and passes them in order to PlaceAlongSegment, which carries the distance
 * to the next copy from one segment to the next. PlaceCopy then either draws an outline or
 * duplicates the sources. The sign of the interval gives the direction along the path, and its
 * size gives the spacing.
 */
#include "PathLayout.h"

#include "LineShape.h"
#include "PathGeometry.h"
#include "PathShape.h"

#include "HostAddress.h"
#include "HostRoutines.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

enum ObjectType : int16_t { kLine = 2, kPolygon = 5, kArc = 6, kCurve = 21, kWall = 68 };
constexpr double kFullTurn = 360;
constexpr intptr_t kPreviewMargin = 5;
// Copies closer together than a quarter of the sources' width are not previewed.
constexpr double kDensestPreview = 4;

double PixelsToWorld(HostCallbackProc cb, intptr_t pixels) {
    double length = 0;
    HostPixelsToWorld(cb, pixels, HostAddress(length));
    return length;
}

void DrawLine(HostCallbackProc cb, Vector2D from, Vector2D to) {
    HostDrawLine(cb, HostAddress(from), HostAddress(to));
}

void EndPoints(HostCallbackProc cb, intptr_t object, Vector2D& start, Vector2D& end) {
    HostGetObjectEndPoints(cb, object, HostAddress(start), HostAddress(end));
}

// The segments of a polygon walk, in order.
using Segments = std::vector<std::pair<Vector2D, Vector2D>>;

// Lists the segments in walking order and sets remaining to the distance from the walk's first
// point to the first copy. On an open path 300 long with offset 120, walking backwards starts at
// the far end with remaining 180, which is again 120 from vertex 1. Fewer than two vertices give
// an empty walk and leave remaining alone.
Segments PolygonWalk(const PathShape& path, bool forward, double startOffset, double& remaining) {
    const int32_t m = path.Count();
    Segments walk;
    if (m < 2)
        return walk;
    // The offset is measured along the first segment's direction. On a closed path the walk ends
    // with a stretch to this point, so that the part before the first copy is covered too.
    const Vector2D start = path.Vertex(1) + path.SegmentDirection(1) * startOffset;
    if (forward) {
        remaining = startOffset;
        for (int32_t i = 1; i < m; ++i)
            walk.emplace_back(path.Vertex(i), path.Vertex(i + 1));
        if (path.IsClosed()) {
            walk.emplace_back(path.Vertex(m), path.Vertex(1));
            walk.emplace_back(path.Vertex(1), start);
        }
    } else if (path.IsClosed()) {
        // With a first side of 100 and offset 30, the first copy lies 70 back from vertex 2. The
        // indexes below run down to 2 - m, so this relies on Vertex wrapping round: with four
        // vertices, -2 stands for vertex 2.
        remaining = path.SegmentLength(1) - startOffset;
        // From vertex 2 backwards round the whole path, back to vertex 2.
        for (int32_t k = 0; k < m; ++k)
            walk.emplace_back(path.Vertex(2 - k), path.Vertex(1 - k));
        walk.emplace_back(path.Vertex(2), start);
    } else {
        remaining = path.Length() - startOffset;
        for (int32_t i = m; i >= 2; --i)
            walk.emplace_back(path.Vertex(i), path.Vertex(i - 1));
    }
    return walk;
}

// The interval with the sign of the drag; a drag against it turns it round.
void TakeDrag(ArrayWorkingState& state, double w) {
    // A drag that sets the interval replaces it, sign included. Otherwise the drag changes the
    // sign alone: 50 with a drag of -3 becomes -50, and a later drag of 8 makes it 50 again. A
    // drag of 0 leaves a typed interval as it is.
    if (state.intervalFromDrag != 0)
        state.interval = w;
    else if ((w < 0 && state.interval > 0) || (w > 0 && state.interval < 0))
        state.interval = -state.interval;
}

CopyLayout PreviewLayout(HostCallbackProc cb, const ArrayWorkingState& state) {
    return {state.rotate != 0, true, state.sourceBounds, &state.sources, cb};
}

} // namespace

// Adds up the straight distances between vertices, whatever the vertex types. Points at (0,0),
// (3,0) and (3,4) give 7 when open and 12 when closed. Types not listed have length 0.
double ObjectPathLength(intptr_t path, bool closed, HostCallbackProc cb) {
    switch (HostGetObjectType(cb, path)) {
    case kLine:
    case kWall: {
        Vector2D start, end;
        EndPoints(cb, path, start, end);
        return (end - start).Length();
    }
    case kPolygon:
    case kCurve: {
        const int16_t count = HostGetVertexCount(cb, path);
        std::vector<Vector2D> points(static_cast<size_t>(std::max<int16_t>(count, 0)));
        for (int16_t i = 1; i <= count; ++i) {
            int16_t type = 0;
            double value = 0;
            HostGetPolygonVertex(cb, path, i, HostAddress(points[static_cast<size_t>(i - 1)]),
                                 HostAddress(type), HostAddress(value));
        }
        double length = 0;
        for (size_t i = 1; i < points.size(); ++i)
            length += (points[i] - points[i - 1]).Length();
        if (closed && points.size() > 1)
            length += (points.front() - points.back()).Length();
        return length;
    }
    default:
        return 0;
    }
}

// An arc of less than a full turn must give an open path, so its polygon is opened and loses its
// last vertex. The sweep can be negative, hence the absolute value: -90 is opened, -360 stays
// closed. A failed conversion returns 0.
intptr_t ConvertToPathPolygon(HostCallbackProc cb, intptr_t object, intptr_t a, intptr_t b) {
    const intptr_t polygon = HostConvertToPolygonEx(cb, object, a, b);
    if (HostGetObjectType(cb, object) != kArc || polygon == 0)
        return polygon;
    double start = 0, sweep = 0, radiusX = 0, radiusY = 0;
    Vector2D centre;
    HostGetArcGeometry(cb, object, HostAddress(start), HostAddress(sweep), HostAddress(centre),
                       HostAddress(radiusX), HostAddress(radiusY));
    if (std::fabs(sweep) < kFullTurn) {
        HostSetPolygonClosed(cb, polygon, 0);
        HostDeletePolygonVertex(cb, polygon, HostGetVertexCount(cb, polygon));
    }
    return polygon;
}

// The interval is written back when a count is given, so the caller sees the spacing that was
// used. A path that is neither a line nor a polygon, or a spacing of nearly 0, places nothing.
void LayoutAlongPath(intptr_t path, double& interval, int32_t count, double startOffset,
                     const CopyLayout& layout) {
    HostCallbackProc cb = layout.cb;
    const int16_t type = path != 0 ? HostGetObjectType(cb, path) : 0;
    if (type != kPolygon && type != kLine)
        return;
    if (count > 0) {
        const bool closed = type == kPolygon && HostIsPolygonClosed(cb, path);
        // Length 100, offset 10 and count 4 give 30, so the copies stand at 10, 40, 70 and 100. A
        // count of 1 is treated apart because it would divide by 0.
        const double spread =
            count == 1 ? 0 : (ObjectPathLength(path, closed, cb) - startOffset) / (count - 1);
        interval = interval < 0 ? -spread : spread;
    }
    if (IsNearlyZero(interval))
        return;
    const double s = std::fabs(interval);
    double remaining = startOffset, leftOver = 0;
    if (type == kLine) {
        Vector2D a, b;
        EndPoints(cb, path, a, b);
        if (interval >= 0) {
            PlaceAlongSegment(a, b, s, remaining, leftOver, layout);
        } else {
            // Walking back from b, the first copy still lands at the start offset: on a line of
            // 100 with offset 20 it is 80 from b.
            remaining = (b - a).Length() - startOffset;
            PlaceAlongSegment(b, a, s, remaining, leftOver, layout);
        }
        return;
    }
    PathShape polygon;
    polygon.Load(cb, path);
    // The walk is built once, before the first pass, so remaining already has its starting value
    // when PlaceAlongSegment reads it.
    for (const auto& [from, to] : PolygonWalk(polygon, interval >= 0, startOffset, remaining))
        PlaceAlongSegment(from, to, s, remaining, leftOver, layout);
}

// On entry remaining is the distance from p0 to the next copy; on return it is the same for the
// following segment. With length 90, interval 30 and remaining 10, copies go to 10, 40 and 70,
// leaving 20, so the next segment starts with 10. This keeps the spacing even round corners.
void PlaceAlongSegment(const Vector2D& p0, const Vector2D& p1, double interval, double& remaining,
                       double& leftOver, const CopyLayout& layout) {
    const Vector2D v = p1 - p0;
    const double length = v.Length();
    const double pixel = PixelsToWorld(layout.cb, 1);
    const double s = interval;
    // A segment of no length, such as a repeated vertex, is skipped without changing remaining.
    // The last test turns away an interval so small against the segment that the loop below would
    // run an enormous number of times.
    if (IsNearlyZero(s) || (remaining < 0 && !IsNearlyZero(remaining)) ||
        !GreaterNotNearlyEqual(length, 0) || IsNearlyZero(s / (length + pixel - (s + remaining))))
        return;
    // The next copy lies beyond this segment: remaining 50 and length 30 leave 20 for the next
    // one.
    if (length < remaining) {
        leftOver += length;
        remaining -= length;
        return;
    }
    const Vector2D u = UnitVector(v);
    Vector2D q = u * remaining;
    PlaceCopy(p0 + q, v, layout);
    leftOver = length - q.Length();
    // The allowance of a pixel lets a copy sit at the very end of the segment.
    while ((q + u * s).Length() <= length + pixel) {
        q += u * s;
        PlaceCopy(p0 + q, v, layout);
        leftOver = length - q.Length();
    }
    remaining = s - leftOver;
}

// A preview draws one outline for the whole set of sources, while the real layout duplicates them
// one by one with the same placement, so they keep their positions relative to each other.
void PlaceCopy(const Vector2D& point, const Vector2D& direction, const CopyLayout& layout) {
    const CopyPlacement placement{direction, layout.rotate, point, layout.sources->reference};
    if (layout.preview) {
        DrawCopyPreview(layout.cb, layout.bounds, placement);
        return;
    }
    for (int16_t i = 0; i < layout.sources->count; ++i)
        DuplicateAt(layout.sources->handles[i], layout.cb, placement);
}

void DuplicateAt(intptr_t object, HostCallbackProc cb, const CopyPlacement& placement) {
    intptr_t copy = HostDuplicateObject(cb, object);
    if (copy == 0)
        return;
    HostMoveObjectBefore(cb, copy, object);
    HostRecordUndoCreate(cb, copy);
    HostSetObjectSelected(cb, copy, 1);
    HostResetObject(cb, copy);
    // The move brings the reference point onto the placement point. Turning about that same point
    // afterwards leaves it there; turning first would need a different centre.
    const Vector2D shift = placement.point - placement.reference;
    HostMoveObject(cb, copy, shift.x, shift.y);
    if (placement.rotate) {
        const double degrees =
            AngleOfVector2D(placement.direction.y, placement.direction.x) * DegreesPerRadian;
        HostRotateObject(cb, HostAddress(copy), HostAddress(placement.point), degrees);
    }
}

void DrawCopyPreview(HostCallbackProc cb, const Rect2D& bounds, const CopyPlacement& placement) {
    Rect2D b = bounds;
    // Bounds without width or height would draw as nothing visible, so they grow by five pixels on
    // each side at the current scale.
    if (b.Height() == 0 && RectWidth(b) == 0) {
        const double margin = PixelsToWorld(cb, kPreviewMargin);
        RectInset(b, -margin, -margin);
    }
    if (!placement.rotate) {
        RectOffset(b, placement.point - placement.reference);
        HostDrawRect(cb, HostAddress(b));
        return;
    }
    // The reference point is moved to the origin, the corners are turned about it, and the result
    // is shifted to the placement point. For direction (0,1) the corner (2,1) turns to (-1,2)
    // before the shift. The turned outline is drawn as four lines because HostDrawRect takes just
    // a rectangle's bounds.
    RectOffset(b, placement.reference * -1.0);
    double m[4];
    RotationFromDirection2D(placement.direction, m);
    const double cosine = m[0], sine = m[1];
    const Vector2D corners[4] = {
        {b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    Vector2D turned[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2D& c = corners[i];
        turned[i] =
            Vector2D(c.x * cosine - c.y * sine, c.x * sine + c.y * cosine) + placement.point;
    }
    for (int i = 0; i < 4; ++i)
        DrawLine(cb, turned[i], turned[(i + 1) % 4]);
}

// Returns 0 for a drag square to the segment, so that rounding in the projected value cannot
// choose a direction.
double DragAlongComponent(const Vector2D& click, const Vector2D& cursor, const Vector2D& a,
                          const Vector2D& b, double value) {
    return IsNearlyZero(DotProduct2D(UnitVector(cursor - click), UnitVector(b - a))) ? 0 : value;
}

// On a line from (0,0) to (100,0), a click at (30,4) gives offset 30, and a drag of (-12,5) gives
// -12: copies run back from 30 at a spacing of 12 when the drag sets the interval.
void AdjustFromDragOnLine(HostCallbackProc cb, const Vector2D& click, const Vector2D& cursor,
                          ArrayWorkingState& state) {
    LineShape line;
    line.Load(cb, state.path);
    const double w = DragAlongComponent(click, cursor, line.Start(), line.End(),
                                        line.ProjectAlong(cursor - click));
    TakeDrag(state, w);
    if (state.startAtClick != 0)
        state.startOffset = line.ProjectAlong(click - line.Start());
}

void AdjustFromDragOnPolygon(HostCallbackProc cb, const Vector2D& click, const Vector2D& cursor,
                             ArrayWorkingState& state) {
    PathShape path;
    path.Load(cb, state.path);
    const int32_t k = path.NearestSegment(click);
    // Worked out before RotateStart, because k numbers the segments as they were loaded.
    const double w = DragAlongComponent(click, cursor, path.Vertex(k), path.Vertex(k + 1),
                                        path.ProjectOnSegment(k, cursor - click));
    TakeDrag(state, w);
    if (path.IsClosed())
        path.RotateStart(path.NearestSegment(click));
    // Measured after the rotation, so on a closed path the distance counts from the new first
    // vertex.
    if (state.startAtClick != 0)
        state.startOffset = click == path.Vertex(1) ? 0 : path.DistanceAlong(click);
}

void PreviewAlongPickedPath(HostCallbackProc cb, const Vector2D& click, const Vector2D& cursor,
                            ArrayWorkingState& state) {
    const int16_t type = HostGetObjectType(cb, state.path);
    if (type == kLine)
        AdjustFromDragOnLine(cb, click, cursor, state);
    else if (type == kPolygon)
        AdjustFromDragOnPolygon(cb, click, cursor, state);
    const int32_t n = PlacementCount(state);
    // With sources 40 wide, an interval of 9 is not drawn but 12 is; a layout by count is drawn at
    // any spacing. The state has already been adjusted here, so finishing the gesture still uses
    // the drag.
    if (RectWidth(state.sourceBounds) / kDensestPreview >= std::fabs(state.interval) && n <= 0)
        return;
    LayoutAlongPath(state.path, state.interval, n, state.startOffset, PreviewLayout(cb, state));
}

void PreviewFirstDrawnSegment(HostCallbackProc cb, const Vector2D& click, const Vector2D& cursor,
                              ArrayWorkingState& state) {
    if (cursor == click)
        return;
    const int32_t n = PlacementCount(state);
    // A count spreads over the distance to the cursor: 5 copies over 100 give 25. The value is
    // local, so the interval in the state is untouched.
    const double interval = n > 1 ? (cursor - click).Length() / (n - 1) : state.interval;
    double remaining = state.startOffset, leftOver = 0;
    PlaceAlongSegment(click, cursor, interval, remaining, leftOver, PreviewLayout(cb, state));
    DrawLine(cb, click, cursor);
}

void PreviewDrawnPath(HostCallbackProc cb, const Vector2D& click, const Vector2D& cursor,
                      ArrayWorkingState& state) {
    if (cursor == click || HostGetObjectType(cb, state.path) != kPolygon)
        return;
    const int16_t count = HostGetVertexCount(cb, state.path);
    // Moves the vertex after the last click to the cursor. The path must be loaded after this, or
    // the lines would show the previous cursor position.
    HostSetPolygonVertex(cb, state.path, count, HostAddress(cursor), 0, 0.0, 1);
    PathShape path;
    path.Load(cb, state.path);
    for (int32_t i = 1; i < count; ++i)
        DrawLine(cb, path.Vertex(i), path.Vertex(i + 1));
    LayoutAlongPath(state.path, state.interval, PlacementCount(state), state.startOffset,
                    PreviewLayout(cb, state));
}
