// A host polygon (type 5) or polyline (type 8) as the tools query it: vertices
// and segments with 1-based wrapped indices, normals, miter vectors, signed
// distances and self-crossings. Segment i runs from vertex i to vertex i + 1;
// segment count, from the last vertex back to the first, counts only when the
// path is closed. Signed distances are positive on the left of the path's
// direction.
#pragma once

#include "HostCallback.h"
#include "Vector2D.h"

#include <cstdint>

class PathShape {
public:
    // Keeps a polygon or polyline; anything else leaves the shape not loaded
    // (handle 0, count -1), and its queries give zeros or kNoDistance.
    void Load(HostCallbackProc cb, intptr_t object);

    intptr_t Handle() const { return handle_; }
    int16_t Count() const { return count_; }
    bool IsClosed() const { return closed_ != 0; }
    // The index brought into 1..count (0 is the last vertex, count + 1 the
    // first); a path without vertices answers 0.
    int32_t WrapIndex(int32_t index) const;

    Vector2D Vertex(int32_t index) const;
    Vector2D SegmentVector(int32_t index) const;
    Vector2D SegmentDirection(int32_t index) const;
    double SegmentLength(int32_t index) const;
    Vector2D SegmentNormal(int32_t index) const;
    // p - vertex; (0, 0) when p is the vertex or nothing is loaded.
    Vector2D VectorFromVertex(int32_t index, const Vector2D& p) const;

    // Inserts p as a corner vertex at the position; refreshes the count.
    void InsertVertex(const Vector2D& p, int32_t index);
    void DeleteVertex(int32_t index);
    // Shrinks every run of equal consecutive vertices (the closing pair
    // included) to one.
    void RemoveDuplicateVertices();
    void DrawOutline() const;

    // The path turns counter-clockwise at the vertex.
    bool TurnsLeftAt(int32_t index) const;
    // The displacement of the vertex for an offset of signed distance d: the
    // meeting point of the neighbouring segments' offset lines.
    Vector2D MiterVector(int32_t index, double d) const;
    Vector2D OffsetVertex(int32_t index, double d) const;
    // p lies in the strip of the segment between the miter rays at its ends;
    // a point on a shared ray belongs to exactly one of the two segments.
    bool InSegmentRegion(int32_t index, const Vector2D& p) const;
    // The smallest-magnitude distance over the segments whose strip holds p,
    // with that segment; kNoDistance when none does.
    double SignedDistance(const Vector2D& p, int32_t* segment = nullptr) const;
    // The nearest perpendicular foot on a segment; kNoDistance when none.
    double DistanceToPoint(const Vector2D& p) const;
    // Whether the last segment crosses an earlier, non-neighbouring one: the
    // nearest such segment (searching backwards) and the crossing point.
    bool FindSelfCrossing(int32_t& segment, Vector2D& crossing) const;

    // Walking along the path.
    // The sum of the segment lengths, the closing one only when closed.
    double Length() const;
    // v along the direction of the segment.
    double ProjectOnSegment(int32_t index, const Vector2D& v) const;
    // The segment nearest to p among those whose perpendicular foot of p
    // lies on them (segments without length skipped), with that distance;
    // segment 1 and kNoDistance when none.
    int32_t NearestSegment(const Vector2D& p, double* distance = nullptr) const;
    // The path length up to p's foot on its nearest segment; the whole
    // length for the first vertex of a closed path.
    double DistanceAlong(const Vector2D& p) const;
    // Makes the vertex the first of the path, keeping the vertex order.
    void RotateStart(int32_t index);

    // Offsetting.
    // A new polygon through the offset vertices, with the source's
    // attributes and closed flag; with trim, every loop that a new segment
    // closes with an earlier one is cut out. 0 when nothing is loaded or d
    // is 0. A last vertex that repeats the first is removed from the source.
    intptr_t Offset(double d, bool trim);
    // Cleans an offset of this path: drops the vertices nearer to this path
    // than 0.8 |d| and the ends of the result's segments that cross it.
    void RemoveOffsetArtifacts(intptr_t result, double d) const;

private:
    int32_t SegmentCount() const;
    void RefreshCount();
    // Whether the segment from a to b crosses one of this path's segments
    // within both.
    bool CrossesPath(Vector2D a, Vector2D b) const;

    intptr_t handle_ = 0;
    int16_t count_ = -1;
    int16_t closed_ = 0;
    HostCallbackProc cb_ = nullptr;
};
