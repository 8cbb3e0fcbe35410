/*
 * Reads the selected walls into FitWall records and converts between plan points and offsets along
 * their fitted lines. CollectWalls walks the selection and ReadWall fills one record per wall,
 * with ReadWallItem adding the peaks and extensions from the wall's items. Offsets run from the
 * start of the line, as plain distance on a straight wall and as arc length on a round one, and
 * the geometry methods branch on isRound for this.
 */
#include "FitWall.h"

#include "HostAddress.h"
#include "HostCallback.h"
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "ObjectVariable.h"
#include "VectorAngleHelpers.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr int32_t kRadialOutVariable = 570;
enum WallItemKind : intptr_t { kPeakItem = 3, kExtensionItem = 4 };

// Counterclockwise for positive radians: (1, 0) turned by pi / 2 gives (0, 1).
PlanVector Turned(const PlanVector& v, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Callback for HostForEachWallItem with the FitWall as environment. A peak's data are a double
// height and a byte that is not 0 for the top side, an extension's are two doubles; memcpy reads
// them at whatever alignment they have.
bool ReadWallItem(intptr_t, intptr_t index, double offset, intptr_t kind, intptr_t data,
                  HostCallbackProc, intptr_t environment) {
    auto& wall = *reinterpret_cast<FitWall*>(environment);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (bytes == nullptr)
        return false;
    if (kind == kPeakItem) {
        double height = 0;
        std::memcpy(&height, bytes, sizeof height);
        HeightSample peak;
        peak.point = wall.PointAtOffset(offset);
        peak.offset = peak.itemOffset = offset;
        peak.itemOfTop = bytes[sizeof height] != 0;
        peak.heightRead = peak.height = height;
        peak.uncovered = peak.existing = true;
        (peak.itemOfTop ? wall.topSamples : wall.bottomSamples).push_back(peak);
    } else if (kind == kExtensionItem) {
        double values[2] = {};
        std::memcpy(values, bytes, sizeof values);
        // Index 0 takes the start extension from the first value, any other index the end
        // extension from the second; the sign is dropped.
        if (index == 0)
            wall.startExtension = std::abs(values[0]);
        else
            wall.endExtension = std::abs(values[1]);
    }
    return false;
}

// The order counts: the ends and the arc come first, then the shift to a face, and the items last,
// because PointAtOffset places each peak on the shifted line.
FitWall ReadWall(intptr_t object, int32_t wallLine) {
    HostCallbackProc cb = gHostCallback;
    FitWall w;
    w.wall = object;
    w.isRound = HostGetObjectType(cb, object) == kSecondWallObject;
    HostGetWallHeights(cb, object, HostAddress(w.startTop), HostAddress(w.startBottom),
                       HostAddress(w.endTop), HostAddress(w.endBottom));
    w.origStartTop = w.startTop;
    w.origStartBottom = w.startBottom;
    w.origEndTop = w.endTop;
    w.origEndBottom = w.endBottom;
    HostGetWallThickness(cb, object, HostAddress(w.thickness));
    HostGetObjectEndPoints(cb, object, HostAddress(w.start), HostAddress(w.end));
    if (w.isRound) {
        double radius = 0;
        HostGetArcGeometry(cb, object, HostAddress(w.arcStart), HostAddress(w.arcSweep),
                           HostAddress(w.centre), HostAddress(radius), HostAddress(w.radius));
        bool out = false;
        w.radialOut = ReadObjectVariable(object, kRadialOutVariable).GetBoolean(out) && out;
        // Without an arc from the host the wall is fitted along its chord.
        w.isRound = w.radius > 0 && std::isfinite(w.radius);
    }
    // The units point right of the start-to-end direction on a straight wall, and along the radius
    // on a round one, outward or inward by variable 570. An arc needs one for each end, since the
    // radius turns between them.
    const double half = w.thickness * 0.5;
    PlanVector startUnit, endUnit;
    if (!w.isRound) {
        startUnit = endUnit = PlanVector((w.end - w.start).Normalized()).RightNormal();
    } else if (w.radialOut) {
        startUnit = (w.start - w.centre).Normalized();
        endUnit = (w.end - w.centre).Normalized();
    } else {
        startUnit = (w.centre - w.start).Normalized();
        endUnit = (w.centre - w.end).Normalized();
    }
    if (wallLine == 1 || wallLine == 2) {
        // A wall from (0, 0) to (1000, 0) of thickness 200 has the unit (0, -1): choice 1 moves
        // the line to y = 100, choice 2 to y = -100.
        const double side = wallLine == 1 ? -half : half;
        w.start += startUnit * side;
        w.end += endUnit * side;
    }
    HostForEachWallItem(cb, object, reinterpret_cast<intptr_t>(&ReadWallItem), HostAddress(w));
    return w;
}

} // namespace

// The sweep is in degrees and may be negative: 90 either way at radius 1000 gives 1570.8.
double FitWall::Length() const {
    return isRound ? std::abs(arcSweep) * kRadiansPerDegree * radius : start.DistanceTo(end);
}

// Expects p on the fitted line; on a straight wall the result is a distance and so never negative.
double FitWall::OffsetOf(const PlanVector& p) const {
    if (!isRound)
        return p.DistanceTo(start);
    return FullAngleBetween2D(p - centre, start - centre) * kRadiansPerDegree * radius;
}

// On an arc s / radius is the angle in radians. The radius stays the host's even when the line was
// shifted to a face, so s is measured at that radius while the point lies on the shifted arc.
PlanVector FitWall::PointAtOffset(double s) const {
    if (!isRound)
        return start + (end - start).Normalized() * s;
    return centre + Turned(start - centre, s / radius);
}

PlanVector FitWall::TangentAt(const PlanVector& p) const {
    if (!isRound) {
        // At the end itself the direction from p would have no length, so it is taken from the
        // start.
        const PlanVector& from = p.Equals(end) ? start : p;
        return (end - from).Normalized();
    }
    // What remains of the end beyond its foot on the radius through p is at right angles to that
    // radius. With the centre (0, 0), p (1000, 0) and the end (0, 1000), the foot is (0, 0) and
    // the tangent (0, 1).
    const Vector2D foot = ProjectPointOnLine2D(end, p, centre);
    return (end - foot).Normalized();
}

bool FitWall::CrossingWith(const PlanSegment& edge, PlanVector& out) const {
    if (!isRound)
        return edge.SegmentsCross({start, end}, out);
    Vector3D hit1, hit2;
    // The arc's radius is measured from the start, because a face line lies half a thickness off
    // the stored radius.
    IntersectSegmentArc(edge.start, edge.end, centre, (start - centre).Length(), arcStart, arcSweep,
                        hit1, hit2);
    bool found = false;
    for (const Vector3D& hit : {hit1, hit2}) {
        const PlanVector p(hit.x, hit.y);
        // A z of 1 marks a hit that counts; hits within the plan tolerance of either end are
        // dropped.
        if (hit.z == 1.0 && p.Differs(start) && p.Differs(end)) {
            out = p;
            found = true;
        }
    }
    return found;
}

HeightSample FitWall::SampleAt(const PlanVector& p) const {
    HeightSample sample;
    sample.point = p;
    sample.offset = OffsetOf(p);
    sample.skip = true;
    return sample;
}

std::vector<FitWall> CollectWalls(int32_t wallLine) {
    std::vector<FitWall> walls;
    for (intptr_t object = HostGetFirstSelectedObject(gHostCallback); object != 0;
         object = HostGetNextObject(gHostCallback, object)) {
        const int16_t type = HostGetObjectType(gHostCallback, object);
        if (HostIsObjectSelected(gHostCallback, object) &&
            (type == kWallObject || type == kSecondWallObject))
            walls.push_back(ReadWall(object, wallLine));
    }
    return walls;
}
