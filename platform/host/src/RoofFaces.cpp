/*
 * Splits a roof outline into one sloping face per edge and turns stored faces back into 3D rings.
 * CompleteRoofFaces raises a plane from each edge and clips the outline to where that plane is the
 * lowest, then stores the result as a flat polygon with numbered variables. RoofFaceRings3D works
 * from those variables alone, recomputing each vertex's height, so both halves must agree on their
 * numbers, kinds and meaning.
 */
#include "RoofFaces.h"

#include "HostObjectTypes.h"
#include "TypedValue.h"
#include "Vector2D.h"

#include "simhost/PlanGeometry.h"
#include "simhost/ShapeGeometry.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace simhost {
namespace {

// Keys of a face's variables. AddFace writes them all; FaceRing reads back the bearing height,
// axis, upslope point, rise and run.
enum FaceVariable : int32_t {
    kThickness = 170,
    kBearingHeight = 171,
    kAxisStart = 175,
    kAxisEnd = 176,
    kUpslopePoint = 177,
    kRise = 178,
    kRun = 179,
    kCutKind = 180,
    kDoubleCutHeight = 181,
};

// The height of an edge's plane over a point: a + b x + c y.
struct Plane {
    double a = 0, b = 0, c = 0;
    double At(XY p) const { return a + b * p.x + c * p.y; }
};

// Rises from the eave at the edge's slope towards the inside of the outline.
Plane EdgePlane(XY from, XY to, const RoofEdge& edge, bool counterClockwise) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    // An edge of no length has no normal, so its plane is level at the eave height.
    if (length == 0)
        return {edge.eaveHeight, 0, 0};
    // The inward normal: left of the edge on a counter-clockwise outline.
    double nx = -(to.y - from.y) / length, ny = (to.x - from.x) / length;
    if (!counterClockwise) {
        nx = -nx;
        ny = -ny;
    }
    // The constant term makes the plane equal the eave height along the edge itself. For an edge
    // from (0,0) to (10,0) on a counter-clockwise outline, with slope 45 and eave 3, the normal is
    // (0,1) and the height 3 + y, so 7 at (5,4).
    const double rise = std::tan(edge.slope * std::numbers::pi / 180);
    return {edge.eaveHeight - rise * (nx * from.x + ny * from.y), rise * nx, rise * ny};
}

// Keeps the part of the polygon where f(p) <= 0 for the linear function f.
std::vector<XY> ClipBelow(const std::vector<XY>& polygon, const Plane& f) {
    // Walks the edges of the closed ring, keeping vertices on the low side and adding a point
    // where an edge crosses the line f = 0.
    std::vector<XY> out;
    constexpr double kTolerance = 1e-9;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const XY p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        const double fp = f.At(p), fq = f.At(q);
        if (fp <= kTolerance)
            out.push_back(p);
        // Both ends must lie clearly on opposite sides; an end within the tolerance was already
        // kept as a vertex and needs no crossing point.
        if ((fp < -kTolerance && fq > kTolerance) || (fp > kTolerance && fq < -kTolerance)) {
            // The fraction of the way from p to q where f is zero: with fp = -2 and fq = 6, t = -2
            // / -8 = 0.25.
            const double t = fp / (fp - fq);
            out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    return out;
}

// Drops points that repeat their predecessor (where a clip passed through
// a vertex).
std::vector<XY> WithoutRepeats(const std::vector<XY>& polygon) {
    std::vector<XY> out;
    for (const XY& p : polygon) {
        // The first point is compared with the last of the ring, so a repeat across the closing
        // edge goes too. A ring whose points all coincide comes back empty.
        const XY& last = out.empty() ? polygon.back() : out.back();
        if (std::hypot(p.x - last.x, p.y - last.y) > 1e-9)
            out.push_back(p);
    }
    return out;
}

TypedValueBytes PointValue(XY p) {
    return StoredTypedValue(Vector2D(p.x, p.y), TypedValue::kPoint);
}

// The face's vertex farthest up the slope.
XY UpslopePoint(const std::vector<XY>& face, const Plane& plane) {
    // The face must not be empty. Among equally high vertices the first is kept.
    XY best = face.front();
    for (const XY& p : face) {
        if (plane.At(p) > plane.At(best))
            best = p;
    }
    return best;
}

void AddFace(Document& doc, intptr_t roof, const RoofData& data, size_t i,
             const std::vector<XY>& face, const Plane& plane) {
    const RoofEdge& edge = data.edges[i];
    const XY to = data.edges[(i + 1) % data.edges.size()].point;
    const intptr_t faceObject = doc.CreateObject(kRoofFaceObject);
    const intptr_t outline = doc.CreateObject(kPolygonObject);
    if (faceObject == 0 || outline == 0)
        return;
    doc.AddToContainer(faceObject, roof);
    doc.AddToContainer(outline, faceObject);
    HostObject& polygon = *doc.Find(outline);
    for (const XY& p : face)
        polygon.shape.vertices.push_back({p, 0, 0});
    polygon.shape.closed = true;
    auto& variables = doc.Find(faceObject)->variables;
    variables[kThickness] = StoredTypedValue(data.thickness, TypedValue::kReal);
    variables[kBearingHeight] = StoredTypedValue(edge.eaveHeight, TypedValue::kReal);
    // The axis is the whole eave edge from the roof data, even if clipping shortened the face
    // along it.
    variables[kAxisStart] = PointValue(edge.point);
    variables[kAxisEnd] = PointValue(to);
    variables[kUpslopePoint] = PointValue(UpslopePoint(face, plane));
    // Rise is the tangent of the slope and run is 1, so rise / run gives the pitch: 45 degrees
    // stores a rise of 1.
    variables[kRise] =
        StoredTypedValue(std::tan(edge.slope * std::numbers::pi / 180), TypedValue::kReal);
    variables[kRun] = StoredTypedValue(1.0, TypedValue::kReal);
    variables[kCutKind] = StoredTypedValue(data.cutCode, TypedValue::kShort);
    variables[kDoubleCutHeight] = StoredTypedValue(data.doubleCutHeight, TypedValue::kReal);
}

// A missing variable or one of another kind yields the fallback. T must be the type stored under
// that kind, because the bytes are copied unconverted.
template <class T> T VariableOr(const HostObject& face, int32_t number, int32_t kind, T fallback) {
    const auto it = face.variables.find(number);
    if (it == face.variables.end() || it->second.kind != kind)
        return fallback;
    T value;
    std::memcpy(&value, it->second.value.data(), sizeof value);
    return value;
}

XY PointVariable(const HostObject& face, int32_t number) {
    const auto p = VariableOr(face, number, TypedValue::kPoint, Vector2D());
    return {p.x, p.y};
}

std::vector<XYZ> FaceRing(const Document& doc, const HostObject& face) {
    const HostObject* outline = nullptr;
    for (const intptr_t member : face.members) {
        // With several polygons among the members, the last one is used.
        if (doc.TypeOf(member) == kPolygonObject)
            outline = doc.Find(member);
    }
    if (outline == nullptr)
        return {};
    const double bearing = VariableOr(face, kBearingHeight, TypedValue::kReal, 0.0);
    const double rise = VariableOr(face, kRise, TypedValue::kReal, 0.0);
    const double run = VariableOr(face, kRun, TypedValue::kReal, 0.0);
    const XY a = PointVariable(face, kAxisStart), b = PointVariable(face, kAxisEnd);
    const XY up = PointVariable(face, kUpslopePoint);
    // The unit normal of the axis line, turned towards the upslope point.
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    double nx = 0, ny = 0;
    if (length > 0) {
        nx = -(b.y - a.y) / length;
        ny = (b.x - a.x) / length;
        // The turn makes the result independent of the axis direction. With the axis from (10,0)
        // to (0,0) and the upslope point (5,5), the normal starts as (0,-1), the product is -5,
        // and it becomes (0,1).
        if (nx * (up.x - a.x) + ny * (up.y - a.y) < 0) {
            nx = -nx;
            ny = -ny;
        }
    }
    // A run of 0, also the fallback when the variable is missing, gives a level face at the
    // bearing height.
    const double pitch = run != 0 ? rise / run : 0;
    std::vector<XYZ> ring;
    for (const PolygonVertex& v : outline->shape.vertices) {
        // Signed distance from the axis, positive up the slope: at bearing height 3 and pitch 1, a
        // vertex 4 units across stands at 7, as on the plane EdgePlane gave.
        const double across = nx * (v.point.x - a.x) + ny * (v.point.y - a.y);
        ring.push_back({v.point.x, v.point.y, bearing + pitch * across});
    }
    return ring;
}

} // namespace

// Takes one face or a whole roof; any other object gives no rings. Faces with fewer than three
// points are left out.
std::vector<std::vector<XYZ>> RoofFaceRings3D(const Document& doc, intptr_t object) {
    std::vector<intptr_t> faces;
    if (doc.TypeOf(object) == kRoofFaceObject)
        faces.push_back(object);
    else if (doc.TypeOf(object) == kRoofObject)
        faces = doc.Find(object)->members;
    std::vector<std::vector<XYZ>> rings;
    for (const intptr_t face : faces) {
        if (doc.TypeOf(face) != kRoofFaceObject)
            continue;
        std::vector<XYZ> ring = FaceRing(doc, *doc.Find(face));
        if (ring.size() >= 3)
            rings.push_back(std::move(ring));
    }
    return rings;
}

// Can be run again on the same roof, since earlier faces are deleted first. True means the outline
// was usable, not that every edge got a face.
bool CompleteRoofFaces(Document& doc, intptr_t roof) {
    if (doc.TypeOf(roof) != kRoofObject)
        return false;
    // A copy, so the edges stay usable while objects are deleted and created below.
    const RoofData data = doc.Find(roof)->shape.roof;
    const size_t n = data.edges.size();
    // Tested before any deletion, so a roof with too few edges keeps its faces.
    if (n < 3)
        return false;
    for (const intptr_t member : std::vector<intptr_t>(doc.Find(roof)->members)) {
        if (doc.TypeOf(member) == kRoofFaceObject)
            doc.Delete(member);
    }
    std::vector<XY> outline;
    for (const RoofEdge& edge : data.edges)
        outline.push_back(edge.point);
    const bool counterClockwise = SignedArea(outline) > 0;
    // All planes are needed before the first face, as each face is clipped against every other
    // edge's plane.
    std::vector<Plane> planes;
    for (size_t i = 0; i < n; ++i) {
        planes.push_back(EdgePlane(data.edges[i].point, data.edges[(i + 1) % n].point,
                                   data.edges[i], counterClockwise));
    }
    for (size_t i = 0; i < n; ++i) {
        std::vector<XY> face = outline;
        for (size_t j = 0; j < n && face.size() >= 3; ++j) {
            // The difference is at most 0 where plane i is no higher than plane j. On a 10 by 10
            // square with equal eaves and 45 degree slopes, the bottom edge against the top gives
            // 2y - 10 <= 0, and against the sides x + y <= 10 and y <= x, leaving the triangle
            // (0,0), (10,0), (5,5).
            if (j != i)
                face = ClipBelow(face, {planes[i].a - planes[j].a, planes[i].b - planes[j].b,
                                        planes[i].c - planes[j].c});
        }
        face = WithoutRepeats(face);
        // An edge whose plane is nowhere the lowest is clipped away and adds no face.
        if (face.size() >= 3)
            AddFace(doc, roof, data, i, face, planes[i]);
    }
    return true;
}

} // namespace simhost
