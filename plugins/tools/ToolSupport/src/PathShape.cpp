/*
 * Answers geometric questions about a host path by fetching its vertices anew for each query; only
 * the handle, callback, vertex count and closed state are kept. Load must come first, and edits
 * made through the shape refresh the count, on which index wrapping and the segment loops rest.
 * Segment vectors give directions and left normals, these give the miter vectors, and the miter
 * vectors bound the strips that decide which segments a signed distance may come from.
 */
#include "PathShape.h"

#include "HostRoutines.h"
#include "NearlyEqual.h"
#include "PathGeometry.h"

#include <cmath>

namespace {

constexpr int16_t kPolygonType = 5;
constexpr int16_t kPolylineType = 8;
// Neighbouring segments this close to parallel (or reversed) use the plain normal.
constexpr double kNearlyParallel = 0.999999;

template <class T> intptr_t AddressOf(T& value) {
    return reinterpret_cast<intptr_t>(&value);
}

Rect2D SegmentBox(const Vector2D& a, const Vector2D& b) {
    return Rect2D::FromCorners(a, b);
}

} // namespace

// Starts from a fresh shape, so a rejected object leaves nothing of the previous one. The handle
// and callback are set before the count, which is read through them.
void PathShape::Load(HostCallbackProc cb, intptr_t object) {
    *this = PathShape();
    const int16_t type = object != 0 ? HostGetObjectType(cb, object) : 0;
    if (type != kPolygonType && type != kPolylineType)
        return;
    handle_ = object;
    cb_ = cb;
    RefreshCount();
    closed_ = HostIsPolygonClosed(cb, object) ? 1 : 0;
}

void PathShape::RefreshCount() {
    count_ = HostGetVertexCount(cb_, handle_);
}

int32_t PathShape::WrapIndex(int32_t index) const {
    if (count_ <= 0)
        return 0;
    // The remainder takes the sign of the index, so 0 and below move up by one round: with 5
    // vertices, 0 and 5 give 5, -1 gives 4 and 6 gives 1.
    const int32_t rest = index % count_;
    return rest <= 0 ? rest + count_ : rest;
}

int32_t PathShape::SegmentCount() const {
    if (count_ <= 0)
        return 0;
    return IsClosed() ? count_ : count_ - 1;
}

Vector2D PathShape::Vertex(int32_t index) const {
    Vector2D point;
    if (handle_ == 0 || count_ <= 0)
        return point;
    int16_t type = 0;
    double value = 0.0;
    HostGetPolygonVertex(cb_, handle_, WrapIndex(index), AddressOf(point), AddressOf(type),
                         AddressOf(value));
    return point;
}

Vector2D PathShape::SegmentVector(int32_t index) const {
    return Vertex(index + 1) - Vertex(index);
}

Vector2D PathShape::SegmentDirection(int32_t index) const {
    return UnitVector(SegmentVector(index));
}

double PathShape::SegmentLength(int32_t index) const {
    return SegmentVector(index).Length();
}

Vector2D PathShape::SegmentNormal(int32_t index) const {
    return LeftNormal(SegmentDirection(index));
}

Vector2D PathShape::VectorFromVertex(int32_t index, const Vector2D& p) const {
    const Vector2D vertex = Vertex(index);
    if (handle_ == 0 || p == vertex)
        return {};
    return p - vertex;
}

void PathShape::InsertVertex(const Vector2D& p, int32_t index) {
    if (handle_ == 0)
        return;
    Vector2D point = p;
    HostInsertPolygonVertex(cb_, handle_, AddressOf(point), WrapIndex(index), 0, 0.0, 1);
    RefreshCount();
}

void PathShape::DeleteVertex(int32_t index) {
    if (handle_ == 0 || count_ <= 0)
        return;
    HostDeletePolygonVertex(cb_, handle_, WrapIndex(index));
    RefreshCount();
}

void PathShape::RemoveDuplicateVertices() {
    if (handle_ == 0 || count_ <= 0)
        return;
    // Comparing vertex 1 with the last one first handles the closing pair: A B B A loses its first
    // A, then one B, and ends as B A. After a deletion the position stays, because the next vertex
    // has moved into it.
    Vector2D previous = Vertex(count_);
    int32_t position = 1;
    while (position <= count_ && count_ > 1) {
        const Vector2D vertex = Vertex(position);
        if (NearlyEqual(vertex.x, previous.x, kSdkTolerance) &&
            NearlyEqual(vertex.y, previous.y, kSdkTolerance)) {
            DeleteVertex(position);
            continue;
        }
        previous = vertex;
        ++position;
    }
}

void PathShape::DrawOutline() const {
    for (int32_t i = 1; i <= SegmentCount(); ++i) {
        Vector2D start = Vertex(i), end = Vertex(i + 1);
        HostDrawLine(cb_, AddressOf(start), AddressOf(end));
    }
}

bool PathShape::TurnsLeftAt(int32_t index) const {
    return DotProduct2D(SegmentDirection(index), SegmentNormal(index - 1)) > 0.0;
}

Vector2D PathShape::MiterVector(int32_t index, double d) const {
    const int32_t vertex = WrapIndex(index);
    if (!IsClosed() && vertex == 1)
        return SegmentNormal(1) * d;
    if (!IsClosed() && vertex == count_)
        return SegmentNormal(count_ - 1) * d;
    const Vector2D u1 = SegmentDirection(vertex - 1), u2 = SegmentDirection(vertex);
    const double c = DotProduct2D(u1, u2);
    // Near c = 1 the difference of the directions is too short to give a bisector, and near c = -1
    // the cosine below approaches 0 and the miter would grow without bound.
    if (std::fabs(c) > kNearlyParallel)
        return SegmentNormal(vertex) * d;
    // The miter is longer than d by 1 / cos(half the turn). For a left turn from (1, 0) to (0, 1),
    // half is 45 degrees and the result (-d, d), which is d to the left of both segments.
    const double half = std::acos(c) / 2.0;
    const Vector2D direction = TurnsLeftAt(vertex) ? UnitVector(u2 - u1) : UnitVector(u1 - u2);
    return direction * (d / std::cos(half));
}

Vector2D PathShape::OffsetVertex(int32_t index, double d) const {
    return Vertex(index) + MiterVector(index, d);
}

bool PathShape::InSegmentRegion(int32_t index, const Vector2D& p) const {
    const Vector2D w1 = p - Vertex(index), w2 = p - Vertex(index + 1);
    const Vector2D m1 = MiterVector(index, 1.0), m2 = MiterVector(index + 1, 1.0);
    // True when p is on or to the left of the segment. There a point on the end ray belongs to
    // this segment and one on the start ray does not; on the right side, with the rays reversed,
    // it is the other way round. Both halves must keep opposite strictness, or a shared ray would
    // count twice or not at all.
    if (IsNotLeftOf2D(w1, SegmentVector(index)))
        return !IsNotLeftOf2D(w1, m1) && IsNotLeftOf2D(w2, m2);
    return IsNotLeftOf2D(w1, m1 * -1.0) && !IsNotLeftOf2D(w2, m2 * -1.0);
}

double PathShape::SignedDistance(const Vector2D& p, int32_t* segment) const {
    double best = kNoDistance;
    int32_t bestSegment = 0;
    for (int32_t i = 1; i <= SegmentCount(); ++i) {
        if (!InSegmentRegion(i, p))
            continue;
        const double distance = DotProduct2D(VectorFromVertex(i, p), SegmentNormal(i));
        if (std::fabs(distance) < std::fabs(best)) {
            best = distance;
            bestSegment = i;
        }
    }
    if (segment != nullptr)
        *segment = bestSegment;
    return best;
}

double PathShape::DistanceToPoint(const Vector2D& p) const {
    double best = kNoDistance;
    for (int32_t i = 1; i <= SegmentCount(); ++i) {
        // A segment without length has its own point as foot and still counts.
        const Vector2D a = Vertex(i), b = Vertex(i + 1);
        Vector2D foot;
        ProjectPointOnLine2D(p, a, b, foot);
        if (FootWithinSegment2D(foot, a, b))
            best = std::fmin(best, (p - foot).Length());
    }
    return best;
}

bool PathShape::FindSelfCrossing(int32_t& segment, Vector2D& crossing) const {
    if (handle_ == 0 || count_ < 4)
        return false;
    Vector2D lastStart = Vertex(count_ - 1), lastEnd = Vertex(count_);
    const Rect2D lastBox = SegmentBox(lastStart, lastEnd);
    // Segment count - 2 shares a vertex with the last one and would always meet it, so the search
    // starts one before: with 4 vertices only segment 1 is tested against segment 3.
    for (int32_t k = count_ - 3; k >= 1; --k) {
        Vector2D start = Vertex(k), end = Vertex(k + 1);
        if (!RectsOverlap2D(lastBox, SegmentBox(start, end)))
            continue;
        uint8_t parallel = 0, onSegments = 0;
        Vector2D point;
        HostIntersectLines(cb_, AddressOf(lastStart), AddressOf(lastEnd), AddressOf(start),
                           AddressOf(end), AddressOf(parallel), AddressOf(onSegments),
                           AddressOf(point));
        if (parallel == 0 && onSegments != 0) {
            segment = k;
            crossing = point;
            return true;
        }
    }
    return false;
}
