/*
 * Tests and reshapes host paths through their vertices, which are numbered from 1. The side tests
 * leave the path they are given unchanged, the extended one by working on a temporary polygon. The
 * clean-up routines edit the drawing itself: the curve fit first subdivides the polygon, then
 * thins the fitted curve's collinear vertices and puts it in the polygon's place. Both the fit and
 * the ungrouping may delete the object passed in, so a caller must go on with the returned handle.
 */
#include "OffsetPaths.h"

#include "PathGeometry.h"
#include "PathShape.h"
#include "PolygonResolution.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "NearlyEqual.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

constexpr double kCollinearTolerance = 1e-4;
// Compared with the cross product of two unit vectors, so it is in effect an angle in radians, not
// a length.
constexpr double kParallelTolerance = 1e-7;
constexpr double kFarAway = 1e12;
// The host's fit of a curve: tolerance per unit of source length, the angle
// (95 degrees) above which a vertex stays a corner, and the fitting mode.
constexpr double kFitTolerancePerLength = 1e-4;
constexpr double kCornerAngle = 1.658062789394613;
constexpr intptr_t kFitMode = 2;
// The host service that settles a path whose contents were moved out.
constexpr int32_t kSettleService = 2023;
constexpr int16_t kTemporaryResolution = 16;
constexpr intptr_t kNewPolygon = 1;
constexpr intptr_t kDeleteFree = 0;

struct PathVertex {
    Vector2D point;
    int16_t type = 0;
    double value = 0;
};

PathVertex ReadVertex(HostCallbackProc cb, intptr_t path, int32_t index) {
    PathVertex v;
    HostGetPolygonVertex(cb, path, index, HostAddress(v.point), HostAddress(v.type),
                         HostAddress(v.value));
    return v;
}

void InsertCorner(HostCallbackProc cb, intptr_t path, const Vector2D& point, int32_t position) {
    HostInsertPolygonVertex(cb, path, HostAddress(point), position, 0, 0.0, 0);
}

double ObjectLength(HostCallbackProc cb, intptr_t object) {
    double length = 0;
    HostGetObjectLength(cb, object, HostAddress(length));
    return length;
}

} // namespace

void RemoveCollinearVertices(HostCallbackProc cb, intptr_t path) {
    // After a deletion s stays where it is, so the next run starts from the same vertex: corners
    // at 0, 1, 2 and 3 on a line shrink to 0 and 3. The count is read again on each pass because
    // it drops.
    for (int32_t s = 1; s <= HostGetVertexCount(cb, path) - 2;) {
        const PathVertex a = ReadVertex(cb, path, s), m = ReadVertex(cb, path, s + 1),
                         b = ReadVertex(cb, path, s + 2);
        Vector2D foot;
        const bool collinear =
            a.type == 0 && m.type == 0 && b.type == 0 &&
            NearlyEqualWithin(ProjectPointOnLine2D(m.point, a.point, b.point, foot), 0.0,
                              kCollinearTolerance) &&
            IsPointBetween2D(m.point, a.point, b.point);
        const int16_t before = HostGetVertexCount(cb, path);
        if (collinear)
            HostDeletePolygonVertex(cb, path, s + 1);
        // Comparing counts also moves on when the host did not delete the vertex, which would
        // otherwise repeat this run forever.
        if (HostGetVertexCount(cb, path) == before)
            ++s;
    }
}

int32_t SubdivideLongSegments(HostCallbackProc cb, intptr_t path) {
    int32_t count = HostGetVertexCount(cb, path);
    const double a = ObjectLength(cb, path) / (count + 1);
    // A path without length has no segment to split, and a would be a zero divisor below.
    if (!(a > 0))
        return count;
    for (int32_t j = 2; j <= count; ++j) {
        const Vector2D start = ReadVertex(cb, path, j - 1).point;
        const Vector2D along = ReadVertex(cb, path, j).point - start;
        const double e = along.Length();
        if (e < 2 * a)
            continue;
        // A single segment of length 12 has count 2, so a = 4 and k = 3: the step is 12 / 4 = 3
        // and corners go in at 3, 6 and 9.
        const auto k = static_cast<int32_t>(IntegerPart(e / a + 0.5));
        const Vector2D step = along / static_cast<double>(k + 1);
        for (int32_t i = 1; i <= k; ++i)
            InsertCorner(cb, path, start + step * static_cast<double>(i), j - 1 + i);
        // Skips the k new vertices, so that j is again the old end vertex and the new short pieces
        // are not examined.
        j += k;
        count = HostGetVertexCount(cb, path);
    }
    return count;
}

intptr_t SmoothOffsetToCurve(HostCallbackProc cb, intptr_t path, intptr_t source) {
    if (path == 0 || source == 0)
        return 0;
    // Taken from the source and not from the offset polygon: a source 500 long gives a tolerance
    // of 0.05.
    const double tolerance = ObjectLength(cb, source) * kFitTolerancePerLength;
    SubdivideLongSegments(cb, path);
    const intptr_t curve =
        HostConvertPolygonToPolyline(cb, path, tolerance, kCornerAngle, kFitMode);
    // The polygon returned here keeps the vertices that the subdivision added.
    if (curve == 0)
        return path;
    RemoveCollinearVertices(cb, curve);
    // The curve takes its place in the drawing order while the polygon still exists to mark it;
    // the polygon is deleted last.
    HostMoveObjectBefore(cb, curve, path);
    HostCallByCode(cb, kSettleService, path, path);
    HostDeleteObject(cb, path, kDeleteFree);
    return curve;
}

bool HasParallelEndsAcrossChord(HostCallbackProc cb, intptr_t path) {
    PathShape shape;
    shape.Load(cb, path);
    const int32_t n = shape.Count();
    if (n <= 2)
        return false;
    const Vector2D v1 = shape.Vertex(1), v2 = shape.Vertex(2), last = shape.Vertex(n),
                   beforeLast = shape.Vertex(n - 1);
    const Vector2D u = UnitVector(v2 - v1), w = UnitVector(last - beforeLast);
    // The cross product is the sine of the angle between the end segments, so segments running in
    // opposite directions pass as well.
    if (!NearlyEqualWithin(u.x * w.y - u.y * w.x, 0.0, kParallelTolerance))
        return false;
    for (const Vector2D& inner : {v2, beforeLast}) {
        Vector2D foot;
        ProjectPointOnLine2D(inner, v1, last, foot);
        // A foot that equals an end of the chord counts as outside.
        if (foot == v1 || foot == last || !IsPointBetween2D(foot, v1, last))
            return false;
    }
    return true;
}

bool IsInsideExtendedClosure(HostCallbackProc cb, const Vector2D& point, intptr_t path) {
    PolygonResolutionScope resolution(cb);
    resolution.Set(kTemporaryResolution);
    const intptr_t temporary = HostConvertToPolygon(cb, path, kNewPolygon);
    if (temporary == 0)
        return false;
    const int32_t n = HostGetVertexCount(cb, temporary);
    if (n < 2) {
        HostDeleteObject(cb, temporary, kDeleteFree);
        return false;
    }
    // The four vertices are read before either end is moved, so with n = 2, where both ends share
    // one segment, the directions still come from the original points.
    const PathVertex first = ReadVertex(cb, temporary, 1), second = ReadVertex(cb, temporary, 2);
    const PathVertex last = ReadVertex(cb, temporary, n),
                     beforeLast = ReadVertex(cb, temporary, n - 1);
    const Vector2D start = second.point + UnitVector(first.point - second.point) * kFarAway;
    const Vector2D end = beforeLast.point + UnitVector(last.point - beforeLast.point) * kFarAway;
    HostSetPolygonVertex(cb, temporary, 1, HostAddress(start), 0, first.value, 0);
    HostSetPolygonVertex(cb, temporary, n, HostAddress(end), 0, last.value, 0);
    // The closure is the question: the polygon is tested as a closed one.
    HostSetPolygonClosed(cb, temporary, 1);
    const bool inside = HostIsPointInPolygon(cb, HostAddress(point), temporary);
    HostDeleteObject(cb, temporary, kDeleteFree);
    return inside;
}

bool IsPointInPath(HostCallbackProc cb, const Vector2D& point, intptr_t path) {
    return HostIsPointInPolygon(cb, HostAddress(point), path);
}

intptr_t UngroupOffsetResult(HostCallbackProc cb, intptr_t group) {
    // The handles are gathered first because moving a member out of the group changes the chain
    // that HostGetNextObject follows.
    std::vector<intptr_t> members;
    for (intptr_t m = HostGetFirstMember(cb, group); m != 0; m = HostGetNextObject(cb, m))
        members.push_back(m);
    for (const intptr_t member : members)
        HostMoveObjectBefore(cb, member, group);
    HostCallByCode(cb, kSettleService, group, group);
    HostDeleteObject(cb, group, kDeleteFree);
    return members.empty() ? 0 : members.front();
}
