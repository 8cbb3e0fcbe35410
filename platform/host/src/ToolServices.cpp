// What the host offers the drawing tools beside its routines: the script
// routine "OffsetHandle", which offsets a polygon, polyline or curve, and
// service 3477 on the symbols inserted in a wall, which is only recorded.
#include "GeometrySupport.h"

#include "simhost/PlanGeometry.h"
#include "simhost/RoutineTables.h"

namespace simhost {
namespace {

constexpr char kOffsetRoutine[] = "OffsetHandle";
// The routine's parameter block: library call-block slots of 258 bytes,
// the object in slot 0 (where the result goes too), the distance in slot 1.
constexpr size_t kSlotBytes = 258, kValueOffset = 2;
constexpr int16_t kHandleKind = 25;
constexpr int32_t kSymbolItemService = 3477;

size_t ValueAt(size_t slot) {
    return slot * kSlotBytes + kValueOffset;
}

// Twice the signed area of the points taken as a ring: positive when they
// run counter-clockwise.
double RingArea(const std::vector<XY>& points) {
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const XY& p = points[i];
        const XY& q = points[(i + 1) % points.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area;
}

// A new object of the source's kind through the points.
intptr_t NewOffsetObject(int16_t type, const std::vector<XY>& points, bool closed) {
    if (type == kCurveObject) {
        Chain3D chain{{}, closed};
        for (const XY& p : points)
            chain.points.push_back({p.x, p.y, 0});
        return NewCurve(chain);
    }
    const intptr_t object = NewShape(Doc(), type);
    if (object == 0)
        return 0;
    ShapeData& shape = Doc().Find(object)->shape;
    for (const XY& p : points)
        shape.vertices.push_back({p, 0, 0});
    shape.closed = closed;
    UpdateBounds(Doc(), object);
    return object;
}

// A positive distance moves the outline away from the area it encloses
// (closed by its chord when open), a negative one into it; the offset
// object, of the source's kind with corner vertices, replaces the object
// in slot 0.
bool OffsetHandle(intptr_t block) {
    if (block == 0)
        return false;
    const auto source = static_cast<intptr_t>(ReadAt<uint32_t>(block, ValueAt(0)));
    const double distance = ReadAt<double>(block, ValueAt(1));
    const int16_t type = Doc().TypeOf(source);
    if ((type != kPolygonObject && type != kPolylineObject && type != kCurveObject) ||
        !std::isfinite(distance))
        return false;
    const Chain chain = Outline(Doc(), source);
    if (chain.points.size() < 2)
        return false;
    const double toTheLeft = RingArea(chain.points) > 0 ? -distance : distance;
    const intptr_t made =
        NewOffsetObject(type, OffsetChain(chain.points, chain.closed, toTheLeft), chain.closed);
    if (made == 0)
        return false;
    WriteAt<int16_t>(block, ValueAt(0) - kValueOffset, kHandleKind);
    WriteAt<uint32_t>(block, ValueAt(0), static_cast<uint32_t>(made));
    return true;
}

} // namespace

void RegisterToolServices(SimHost& host) {
    host.ScriptRoutines()[kOffsetRoutine] = &OffsetHandle;
    // The in and out blocks carry an inserted symbol's object, which may be
    // gone by now: the number is recorded, never followed.
    host.Services().Register(kSymbolItemService, [&host](intptr_t in, intptr_t out) {
        host.Log().Add(LogKind::Service, std::to_string(kSymbolItemService) + " " +
                                             std::to_string(in) + " " + std::to_string(out));
        return true;
    });
}

} // namespace simhost
