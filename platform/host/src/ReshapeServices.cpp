// The services of HostCallByCode that the reshape mode of an object plug-in
// asks for: whether a curve lies in a plane (3469), a curve made from a shape
// (3470) and guide lines drawn as tool feedback (3463).
#include "GeometrySupport.h"

#include "HostObjectTypes.h"

#include "simhost/RoutineTables.h"

namespace simhost {
namespace {

constexpr int32_t kPlanarityCode = 3469;
constexpr int32_t kConvertCode = 3470;
constexpr int32_t kGuideLineCode = 3463;
constexpr int16_t kGuideLineOperation = 18;

// True when every point lies within the tolerance of one plane; points that
// span no plane (fewer than three, or all on one line) lie in one.
bool Planar(const std::vector<XYZ>& points, double tolerance) {
    // Newell's normal of the points taken as a closed ring, and their centre.
    XYZ normal, centre;
    for (size_t i = 0; i < points.size(); ++i) {
        const XYZ& p = points[i];
        const XYZ& q = points[(i + 1) % points.size()];
        normal.x += (p.y - q.y) * (p.z + q.z);
        normal.y += (p.z - q.z) * (p.x + q.x);
        normal.z += (p.x - q.x) * (p.y + q.y);
        centre = {centre.x + p.x, centre.y + p.y, centre.z + p.z};
    }
    const double length = std::sqrt(Dot(normal, normal));
    if (points.size() < 3 || length < 1e-12)
        return true;
    const double n = static_cast<double>(points.size());
    centre = {centre.x / n, centre.y / n, centre.z / n};
    for (const XYZ& p : points) {
        if (std::abs(Dot(Minus(p, centre), normal)) / length > tolerance)
            return false;
    }
    return true;
}

// In: the curve (32 bits) and the tolerance (a double at 4). Out: one byte.
bool CurveIsPlanar(intptr_t in, intptr_t out) {
    const HostObject* curve = in == 0 ? nullptr : OfType(ReadAt<int32_t>(in, 0), {kCurveObject});
    if (curve == nullptr || out == 0)
        return false;
    std::vector<XYZ> points;
    for (const auto& piece : curve->shape.pieces)
        points.insert(points.end(), piece.begin(), piece.end());
    PutAt<uint8_t>(out, Planar(points, std::abs(ReadAt<double>(in, 4))) ? 1 : 0);
    return true;
}

// In: a block with the shape (32 bits) at 0; out: the address of the
// caller's pointer to that block, through which the curve goes at 4. The
// curve is the host's own: a free object of the drawing, which callers copy.
bool ConvertShapeToCurve(intptr_t in, intptr_t out) {
    if (in == 0 || out == 0)
        return false;
    const intptr_t block = GetAt<intptr_t>(out);
    if (block == 0)
        return false;
    const Chain3D chain = Outline3D(Doc(), ReadAt<int32_t>(in, 0));
    const intptr_t curve = chain.points.size() < 2 ? 0 : Doc().CreateObject(kCurveObject);
    if (curve != 0) {
        Doc().Find(curve)->shape.pieces = {chain.points};
        Doc().Find(curve)->shape.closed = chain.closed;
        UpdateBounds(Doc(), curve);
    }
    PutAt<int32_t>(block + 4, static_cast<int32_t>(curve));
    return curve != 0;
}

// In: operation 18 (16 bits) and the address (32 bits) of a line record:
// from and to (three doubles each) and two 16-bit style values.
bool DrawGuideLine(intptr_t in) {
    if (!Host().Memory().Holds(in, 6))
        return false;
    const auto record = static_cast<intptr_t>(ReadAt<uint32_t>(in, 2));
    if (!Host().Memory().Holds(record, 48))
        return false;
    Host().Tool().feedback.push_back(
        {FeedbackKind::Guide, ReadAt<XYZ>(record, 0), ReadAt<XYZ>(record, 24), 0, 0, 0});
    return true;
}

} // namespace

void RegisterReshapeServices(SimHost& host) {
    host.Services().Register(kPlanarityCode, &CurveIsPlanar);
    host.Services().Register(kConvertCode, &ConvertShapeToCurve);
    host.Services().RegisterSubCode(kGuideLineCode, kGuideLineOperation,
                                    [](intptr_t in, intptr_t) { return DrawGuideLine(in); });
}

} // namespace simhost
