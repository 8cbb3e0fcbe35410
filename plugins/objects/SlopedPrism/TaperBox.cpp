/*
 * Computes and draws the box that stands for a tapered extrude while its handles are used.
 * ComputeTaperBox takes the profile's points to world coordinates, chooses a frame for them,
 * measures their bounding rectangle there and builds a base and an inset top, which it returns in
 * world coordinates. It also leaves the frame and the extrusion direction in the tool data. The
 * drawing functions read that direction, so the box has to be computed before they are called.
 */
#include "TaperBox.h"

#include "CurveService.h"
#include "HandleArray.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "Rect2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Serves as a distance between points, as the smallest box side and, for unit vectors, as the sine
// of the angle between them.
constexpr double kPointTolerance = 1e-12;
constexpr double kPlanarTolerance = 0.001;
constexpr int16_t kCurveType = 111;
constexpr int32_t kPlanarityCode = 3469;
constexpr int32_t kGuideLineCode = 3463;
constexpr int16_t kGuideLineOperation = 18;
constexpr int32_t kDrawModePreference = 258;
constexpr int16_t kDrawModeBox = 16;
constexpr int16_t kGuideStyle = 5;

// Containers whose transform places their contents.
constexpr std::array<int16_t, 6> kPlacingContainers = {84, 34, 38, 24, 86, 15};

Vector3D Cross(const Vector3D& a, const Vector3D& b) {
    Vector3D out;
    CrossProduct3D(out, a, b);
    return out;
}

bool Near(const Point3D& p, const Point3D& q) {
    return (p - q).Length() <= kPointTolerance;
}

// Every point of every piece of the curve, in order.
std::vector<Point3D> CurvePoints(intptr_t curve) {
    std::vector<Point3D> points;
    const intptr_t pieces = HostGetCurvePieceCount(gHostCallback, curve);
    for (intptr_t piece = 0; piece < pieces; ++piece) {
        const intptr_t count = HostGetCurvePiecePointCount(gHostCallback, curve, piece);
        for (intptr_t i = 0; i < count; ++i) {
            Point3D p;
            // A point the host does not deliver is skipped, so the list can be shorter than the
            // counts suggest.
            if (HostGetCurvePiecePoint(gHostCallback, curve, piece, i, HostAddress(p)))
                points.push_back(p);
        }
    }
    return points;
}

std::vector<Point3D> Elements(const HandleArray& array) {
    std::vector<Point3D> out(static_cast<size_t>(array.Count()));
    for (int16_t i = 0; i < array.Count(); ++i)
        std::memcpy(&out[static_cast<size_t>(i)], array.At(i), sizeof(Point3D));
    return out;
}

// The curve's distinct points: a closing point that repeats the first is
// left out, and so is a point that repeats the one before in the world.
// Both arrays keep their points in order: world and own coordinates.
void CollectPoints(intptr_t object, intptr_t curve, HandleArray& world, HandleArray& own) {
    std::vector<Point3D> points = CurvePoints(curve);
    // A closed square given as A, B, C, D, A becomes A, B, C, D. The size test keeps a lone point,
    // which would otherwise match itself and be removed.
    if (points.size() > 1 && Near(points.front(), points.back()))
        points.pop_back();
    Point3D last;
    for (const Point3D& p : points) {
        const Point3D w = ObjectToWorld(object, p);
        if (world.Count() > 0 && Near(w, last))
            continue;
        // The two arrays grow in step. If only the second add fails, world is one longer than own,
        // and ComputeTaperBox rejects the unequal sizes.
        if (!world.Add(w) || !own.Add(p))
            return;
        last = w;
    }
}

// The frame of a curve's points: x along the first edge, z normal to the
// first corner that is not straight; false when every point lies on one line.
bool PlaneOfPoints(const std::vector<Point3D>& points, bool planar, TaperFrame& frame,
                   Vector3D& direction) {
    // Needs at least two points, the first two distinct; the caller asks for three and
    // CollectPoints drops repeats.
    const Vector3D u = (points[1] - points[0]).Normalized();
    for (size_t k = 2; k < points.size(); ++k) {
        const Vector3D v = (points[k] - points[0]).Normalized();
        // Both vectors start at the first point. For (0,0,0), (1,0,0), (2,0,0), (2,1,0) the third
        // point gives a zero cross product and is passed over; the fourth fixes the plane.
        if (Cross(u, v).Length() <= kPointTolerance)
            continue;
        // A curve that is not planar has no single normal, so it takes the world axes and extrudes
        // along world z.
        if (!planar) {
            frame.xAxis = {1, 0, 0};
            frame.yAxis = {0, 1, 0};
            frame.zAxis = {0, 0, 1};
            direction = frame.zAxis;
            return true;
        }
        // The order v, u matters: a counterclockwise square in the xy plane gets the normal
        // (0,0,-1). ComputeTaperBox relies on this when it corrects the sign of the height.
        const Vector3D n = Cross(v, u).Normalized();
        frame.xAxis = u;
        frame.yAxis = Cross(n, u).Normalized();
        frame.zAxis = n;
        direction = n;
        return true;
    }
    return false;
}

bool PlacesContents(int16_t type) {
    return std::find(kPlacingContainers.begin(), kPlacingContainers.end(), type) !=
           kPlacingContainers.end();
}

void SetBoxDrawMode() {
    const int16_t mode = kDrawModeBox;
    HostSetPreference(gHostCallback, kDrawModePreference, HostAddress(mode));
}

void DrawLine(const Point3D& from, const Point3D& to) {
    HostDrawLine3D(gHostCallback, HostAddress(from), HostAddress(to));
}

} // namespace

Vector3D Scaled(const Vector3D& v, double s) {
    return {v.x * s, v.y * s, v.z * s};
}

Point3D Mid(const Point3D& p, const Point3D& q) {
    return Scaled(p + q, 0.5);
}

// Asks the host whether the curve is flat within the planar tolerance. A failed allocation counts
// as not planar, and so does a call that leaves the answer untouched, because the answer starts at
// 0.
bool IsCurvePlanar(HostCallbackProc callback, intptr_t curve) {
    auto* block = reinterpret_cast<unsigned char*>(HostAllocateBlock(callback, 12));
    if (block == nullptr)
        return false;
    const auto curveWord = static_cast<int32_t>(curve);
    const double tolerance = kPlanarTolerance;
    std::memcpy(block, &curveWord, 4);
    // The tolerance directly follows the 4-byte handle, so it is copied bytewise to an offset that
    // is not a multiple of 8.
    std::memcpy(block + 4, &tolerance, 8);
    uint8_t answer = 0;
    HostCallByCode(callback, kPlanarityCode, reinterpret_cast<intptr_t>(block),
                   HostAddress(answer));
    HostFreeBlock(callback, reinterpret_cast<intptr_t>(block));
    return answer != 0;
}

Transform3D MakeFrameTransform(const TaperFrame& frame) {
    Transform3D t;
    t.row1 = frame.xAxis;
    t.row2 = frame.yAxis;
    t.row3 = frame.zAxis;
    t.offset = frame.origin;
    return t;
}

Point3D WorldToFrame(const Point3D& point, const TaperFrame& frame) {
    const Transform3D t = MakeFrameTransform(frame);
    if (t.IsIdentity())
        return point;
    Point3D out;
    InverseTransformPoint3D(point, t, out);
    return out;
}

Point3D FrameToWorld(const Point3D& point, const TaperFrame& frame) {
    const Transform3D t = MakeFrameTransform(frame);
    return t.IsIdentity() ? point : TransformPoint3D(point, t);
}

// Starts with the object's own matrix and combines it with those of its placing containers from
// the innermost outwards. The walk ends at the active layer or where there is no parent; other
// parents are stepped over without adding a transform.
void GetWorldMatrix(intptr_t object, Transform3D& out) {
    HostGetObjectMatrix(gHostCallback, object, HostAddress(out));
    const intptr_t layer = HostGetActiveLayer(gHostCallback);
    for (intptr_t parent = HostGetParentObject(gHostCallback, object);
         parent != 0 && parent != layer; parent = HostGetParentObject(gHostCallback, parent)) {
        if (!PlacesContents(HostGetObjectType(gHostCallback, parent)))
            continue;
        Transform3D placement;
        HostGetObjectMatrix(gHostCallback, parent, HostAddress(placement));
        ConcatTransforms(out, placement, out);
    }
}

Point3D ObjectToWorld(intptr_t object, const Point3D& point) {
    Transform3D t;
    GetWorldMatrix(object, t);
    return TransformPoint3D(point, t);
}

// Sums the cross terms of neighbouring points, twice the signed area in x and y; z is ignored. The
// square (0,0), (1,0), (1,1), (0,1) gives 2 and is not clockwise; in reverse order it gives -2. A
// sum of 0 counts as not clockwise.
bool IsClockwise(const std::vector<Point3D>& points) {
    double sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point3D& p = points[i];
        const Point3D& q = points[(i + 1) % points.size()];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum < 0;
}

// Returns false when there is no curve, fewer than three distinct points, a curve with all points
// on one line, or a box with almost no width or depth. The handles and corners are written only
// once these checks have passed, but the tool data may already hold a new converted curve, frame
// and direction.
bool ComputeTaperBox(intptr_t object, std::array<Point3D, 4>& handles, TaperCorners& base,
                     TaperCorners& top, TaperToolData& data) {
    const intptr_t profile = HostGetPluginObjectProfile(gHostCallback, object);
    const intptr_t first = HostGetFirstMember(gHostCallback, profile);
    const bool isCurve = HostGetObjectType(gHostCallback, first) == kCurveType;
    intptr_t curve = first;
    if (!isCurve) {
        // The converted curve is kept in the tool data and reused by later calls; a conversion
        // that gave 0 is tried again.
        if (data.convertedCurve == 0)
            data.convertedCurve = CopyCurveOfShape(gHostCallback, first);
        curve = data.convertedCurve;
    }
    if (curve == 0)
        return false;
    const bool typedBaseEdgeAngle =
        data.typedAngle != nullptr && data.IsActive(data.baseEdgeHandle);
    // The sign decides whether the top shrinks or grows: at height 100, an angle of 10 moves each
    // top side in by about 17.6, and -10 moves it out by as much.
    const double angle = typedBaseEdgeAngle ? -data.currentAngle : data.currentAngle;
    const double height = data.currentHeight;
    const bool planar = IsCurvePlanar(gHostCallback, curve);

    HandleArray worldArray(sizeof(Point3D), 2, 0, false, 10, false);
    HandleArray ownArray(sizeof(Point3D), 2, 0, false, 10, false);
    CollectPoints(object, curve, worldArray, ownArray);
    const std::vector<Point3D> world = Elements(worldArray);
    const std::vector<Point3D> own = Elements(ownArray);
    if (world.size() < 3 || own.size() != world.size())
        return false;

    TaperFrame frame;
    frame.origin = ObjectToWorld(object, {0, 0, 0});
    Transform3D placement;
    HostGetObjectMatrix(gHostCallback, object, HostAddress(placement));
    Vector3D direction;
    double signedHeight = height;
    // A profile that is not a curve object takes its axes from the object's matrix, and its height
    // keeps its sign.
    if (!isCurve) {
        frame.xAxis = placement.row1;
        frame.yAxis = placement.row2;
        frame.zAxis = placement.row3;
        direction = placement.row3;
    } else {
        if (!PlaneOfPoints(world, planar, frame, direction))
            return false;
        if (planar) {
            const bool mirrored =
                DotProduct3D(placement.row1, Cross(placement.row2, placement.row3)) < 0;
            // The normal from PlaneOfPoints depends on the order of the points. For a
            // counterclockwise square in the xy plane it is -z, so height and direction are both
            // reversed and the top still lies towards +z. They must be reversed together, because
            // the guides use the direction with the unsigned height.
            if (!IsClockwise(own)) {
                signedHeight = -signedHeight;
                direction = -direction;
            }
            // A mirroring matrix turns the order of the world points around while the own points
            // keep theirs, so a second reversal makes up for it.
            if (mirrored) {
                signedHeight = -signedHeight;
                direction = -direction;
            }
        }
    }
    data.frame = frame;
    data.direction = direction;

    Rect2D bounds;
    bool empty = true;
    for (const Point3D& w : world) {
        const Point3D p = WorldToFrame(w, frame);
        // The first point sets all four sides; starting from a default rectangle could pull in a
        // place where the curve has no point.
        if (empty) {
            bounds = Rect2D(p.x, p.y, p.x, p.y);
            empty = false;
            continue;
        }
        bounds.left = std::min(bounds.left, p.x);
        bounds.right = std::max(bounds.right, p.x);
        bounds.top = std::max(bounds.top, p.y);
        bounds.bottom = std::min(bounds.bottom, p.y);
    }
    const double width = bounds.right - bounds.left;
    const double depth = bounds.top - bounds.bottom;
    if (empty || std::min(width, depth) < kPointTolerance)
        return false;

    // Uses the height without its sign correction, so the inset is the same on either side of the
    // base. With height 10 and angle 45, a base from 0 to 40 gets a top from 10 to 30.
    const double t = height * std::tan(angle * std::numbers::pi / 180);
    // The corners run left bottom, left top, right top, right bottom, in the same order for base
    // and top. The midpoints below and the drawing functions depend on it: 0 and 2 are opposite, 0
    // and 1 form the left edge.
    base = {Point3D{bounds.left, bounds.bottom, 0}, Point3D{bounds.left, bounds.top, 0},
            Point3D{bounds.right, bounds.top, 0}, Point3D{bounds.right, bounds.bottom, 0}};
    top = {Point3D{bounds.left + t, bounds.bottom + t, signedHeight},
           Point3D{bounds.left + t, bounds.top - t, signedHeight},
           Point3D{bounds.right - t, bounds.top - t, signedHeight},
           Point3D{bounds.right - t, bounds.bottom + t, signedHeight}};
    for (size_t i = 0; i < 4; ++i) {
        base[i] = FrameToWorld(base[i], frame);
        top[i] = FrameToWorld(top[i], frame);
    }
    // A centre is the midpoint of a diagonal, and both edge handles sit on the left edge. A base
    // of 40 by 20 from the frame's origin has its centre at (20,10) and its edge handle at (0,10).
    handles[kBaseCentrePoint] = Mid(base[0], base[2]);
    handles[kTopCentrePoint] = Mid(top[0], top[2]);
    handles[kTopEdgePoint] = Mid(top[0], top[1]);
    handles[kBaseEdgePoint] = Mid(base[0], base[1]);
    return true;
}

void DrawTaperBox(const TaperCorners& top, const TaperCorners& base, const TaperToolData& data) {
    // The shifts below work on copies, so the caller's corners stay unchanged.
    TaperCorners t = top, b = base;
    const Vector3D shift = Scaled(data.direction, data.startHeight);
    if (data.IsActive(data.baseCentreHandle)) {
        for (Point3D& p : b)
            p = p + shift;
    } else if (data.IsActive(data.baseEdgeHandle)) {
        // Base and top move in opposite directions by the start height. With direction (0,0,1) and
        // a start height of 50, a base at z 0 is drawn at 50 and a top at 50 is drawn at 0.
        for (size_t i = 0; i < 4; ++i) {
            b[i] = b[i] + shift;
            t[i] = t[i] - shift;
        }
    }
    // Each pass draws one top edge, one base edge and one upright, which makes twelve lines; the
    // remainder leads the last corner back to the first.
    for (size_t i = 0; i < 4; ++i) {
        const size_t next = (i + 1) % 4;
        SetBoxDrawMode();
        DrawLine(t[i], t[next]);
        DrawLine(b[i], b[next]);
        DrawLine(b[i], t[i]);
    }
}

void DrawGuideLine(const Point3D& from, const Point3D& to, int16_t firstStyle,
                   int16_t secondStyle) {
    // Both blocks are host memory: the host keeps 32-bit addresses.
    auto* record = reinterpret_cast<unsigned char*>(HostAllocateBlock(gHostCallback, 52));
    auto* input = reinterpret_cast<unsigned char*>(HostAllocateBlock(gHostCallback, 6));
    if (record != nullptr && input != nullptr) {
        // The record is two points of 24 bytes followed by two 2-byte styles, 52 in all. The input
        // block holds the operation and the record's address, so the record must not be freed
        // before the call returns.
        std::memcpy(record, &from, 24);
        std::memcpy(record + 24, &to, 24);
        std::memcpy(record + 48, &firstStyle, 2);
        std::memcpy(record + 50, &secondStyle, 2);
        const int16_t operation = kGuideLineOperation;
        const auto address = static_cast<uint32_t>(reinterpret_cast<intptr_t>(record));
        std::memcpy(input, &operation, 2);
        std::memcpy(input + 2, &address, 4);
        HostCallByCode(gHostCallback, kGuideLineCode, reinterpret_cast<intptr_t>(input), 0);
    }
    HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(input));
    HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(record));
}

void DrawTaperGuides(const TaperCorners& t, const TaperCorners& b, const TaperToolData& data) {
    const auto guide = [](const Point3D& from, const Point3D& to) {
        DrawGuideLine(from, to, kGuideStyle, kGuideStyle);
    };
    const int32_t active = data.activeHandle;
    // Leaving early on 0 also prevents a match with a handle number that is itself 0.
    if (active == 0)
        return;
    if (active == data.topCentreHandle || active == data.baseCentreHandle) {
        // Draws a cross through the edge midpoints of the stored rectangle and one through those
        // of the given top, with a line joining their centres.
        const TaperCorners& s = active == data.topCentreHandle ? data.topCorners : data.baseCorners;
        guide(Mid(t[0], t[2]), Mid(s[0], s[2]));
        guide(Mid(s[1], s[2]), Mid(s[3], s[0]));
        guide(Mid(s[0], s[1]), Mid(s[2], s[3]));
        guide(Mid(t[1], t[2]), Mid(t[3], t[0]));
        guide(Mid(t[0], t[1]), Mid(t[2], t[3]));
    } else if (active == data.topEdgeHandle) {
        // The guides form a right triangle: up from the base edge by the current height, across to
        // the top edge and back along the slope. At height 100 and angle 10 the side across is
        // about 17.6 long, and the taper angle lies at the base edge.
        const Point3D e = Mid(b[0], b[1]);
        const Point3D g = e + Scaled(data.direction, data.currentHeight);
        guide(g, e);
        guide(Mid(b[0], b[1]), Mid(t[0], t[1]));
        guide(g, Mid(t[0], t[1]));
    } else if (active == data.baseEdgeHandle) {
        // Here the slope runs between the stored top and base edges. The third corner is the given
        // top edge's midpoint taken back by the current height along the direction.
        const Point3D q = Mid(data.topCorners[0], data.topCorners[1]);
        const Point3D r = Mid(data.baseCorners[0], data.baseCorners[1]);
        const Point3D g = Mid(t[0], t[1]) - Scaled(data.direction, data.currentHeight);
        guide(q, r);
        guide(g, r);
        guide(g, q);
    }
}
