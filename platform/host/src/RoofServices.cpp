// HostCallByCode services of roof creation: the outline of the selected
// walls (2012), a wall's polygon (2013), the roof's vertices with their
// slope settings (2015), the outline's orientation check and fix (2030,
// 2031), the roof's completion into faces (3500), and two values of a new
// layer (1002, 1003).
#include "GeometrySupport.h"
#include "RoofFaces.h"

#include "HostObjectTypes.h"
#include "Vector2D.h"

#include "simhost/PlanGeometry.h"
#include "simhost/RoutineTables.h"
#include "simhost/SimHost.h"

#include <algorithm>
#include <cstring>

namespace simhost {
namespace {

// The vertex block of code 2015, as the roof command's settings hold it.
#pragma pack(push, 1)
struct RoofVertexBlock {
    Vector2D vertex;
    double angle, run, lowerHeight;
    int16_t extra;
    double lengthA, lengthB;
    int16_t edgeMode;
    double lengthC, lengthD;
};
#pragma pack(pop)
static_assert(sizeof(RoofVertexBlock) == 76);

// Wall ends closer than this are joined.
constexpr double kJoinTolerance = 1e-6;

bool Joined(const XYZ& a, const XYZ& b) {
    return std::hypot(a.x - b.x, a.y - b.y) <= kJoinTolerance;
}

bool IsWall(const Document& doc, intptr_t object) {
    const int16_t type = doc.TypeOf(object);
    return type == kWallObject || type == kSecondWallObject;
}

intptr_t NewPolygon(Document& doc, const std::vector<XY>& points, bool closed) {
    const intptr_t polygon = NewShape(doc, kPolygonObject);
    if (polygon == 0)
        return 0;
    HostObject& found = *doc.Find(polygon);
    for (const XY& p : points)
        found.shape.vertices.push_back({p, 0, 0});
    found.shape.closed = closed;
    return polygon;
}

// The selected walls chained end to start into a closed loop, along their
// centre lines; 0 when they do not close.
intptr_t SelectedWallsOutline(Document& doc) {
    std::vector<intptr_t> walls;
    for (const intptr_t object : doc.Selection()) {
        if (IsWall(doc, object))
            walls.push_back(object);
    }
    if (walls.size() < 3)
        return 0;
    std::vector<XY> points;
    XYZ at = doc.Find(walls.front())->shape.start;
    const XYZ first = at;
    std::vector<bool> used(walls.size(), false);
    for (size_t step = 0; step < walls.size(); ++step) {
        size_t next = walls.size();
        for (size_t i = 0; i < walls.size() && next == walls.size(); ++i) {
            if (!used[i] && Joined(doc.Find(walls[i])->shape.start, at))
                next = i;
        }
        if (next == walls.size())
            return 0;
        used[next] = true;
        points.push_back({at.x, at.y});
        at = doc.Find(walls[next])->shape.end;
    }
    return Joined(at, first) ? NewPolygon(doc, points, true) : 0;
}

double PolygonSignedArea(const std::vector<PolygonVertex>& vertices) {
    std::vector<XY> ring;
    for (const PolygonVertex& v : vertices)
        ring.push_back(v.point);
    return SignedArea(ring);
}

HostObject* Polygon(Document& doc, intptr_t object) {
    return doc.TypeOf(object) == kPolygonObject ? doc.Find(object) : nullptr;
}

} // namespace

void RegisterRoofServices(SimHost& host) {
    HostServices& services = host.Services();
    services.Register(2012, [&host](intptr_t in, intptr_t out) {
        if (in == 0 || out == 0)
            return false;
        PutAt<intptr_t>(out, SelectedWallsOutline(host.Doc()));
        return true;
    });
    // A wall's polygon is its centre line, the line the walls' outline runs
    // along.
    services.Register(2013, [&host](intptr_t wall, intptr_t out) {
        if (!IsWall(host.Doc(), wall) || out == 0)
            return false;
        const ShapeData& s = host.Doc().Find(wall)->shape;
        PutAt<intptr_t>(
            out, NewPolygon(host.Doc(), {{s.start.x, s.start.y}, {s.end.x, s.end.y}}, false));
        return true;
    });
    services.Register(2015, [&host](intptr_t roof, intptr_t block) {
        if (host.Doc().TypeOf(roof) != kRoofObject || block == 0)
            return false;
        const auto v = GetAt<RoofVertexBlock>(block);
        RoofEdge edge;
        edge.point = {v.vertex.x, v.vertex.y};
        edge.slope = v.angle;
        edge.eaveHeight = v.lowerHeight;
        edge.mode = v.edgeMode;
        host.Doc().Find(roof)->shape.roof.edges.push_back(edge);
        return true;
    });
    // A clockwise outline asks for the fix, which turns it counter-clockwise.
    services.Register(2030, [&host](intptr_t polygon, intptr_t out) {
        const HostObject* found = Polygon(host.Doc(), polygon);
        if (found == nullptr || out == 0)
            return false;
        PutAt<int32_t>(out, PolygonSignedArea(found->shape.vertices) < 0 ? 1 : 0);
        return true;
    });
    services.Register(2031, [&host](intptr_t polygon, intptr_t) {
        HostObject* found = Polygon(host.Doc(), polygon);
        if (found == nullptr)
            return false;
        std::reverse(found->shape.vertices.begin(), found->shape.vertices.end());
        return true;
    });
    services.Register(
        3500, [&host](intptr_t roof, intptr_t) { return CompleteRoofFaces(host.Doc(), roof); });
    // The simulated host keeps neither value; a new layer has both at 0.
    for (const int32_t code : {1002, 1003}) {
        services.Register(code, [&host](intptr_t layer, intptr_t value) {
            return host.Doc().TypeOf(layer) == kLayerObject && value != 0;
        });
    }
}

} // namespace simhost
