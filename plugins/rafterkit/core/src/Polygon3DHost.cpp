// Polygons from and to host objects.
#include "Polygon3D.h"

#include "HostAddress.h"
#include "HostRoutines.h"

namespace MathUtils {
namespace {

constexpr int32_t kResolutionPreference = 55;

} // namespace

// The resolution preference is changed for the conversion alone and put back before anything else
// is done. The converted polygon is temporary and is deleted here, after its vertices have been
// copied.
bool CPolygon3D::LoadFromHostObject(intptr_t object, int16_t resolution) {
    int16_t saved = 0;
    HostGetPreference(gHostCallback, kResolutionPreference, HostAddress(saved));
    HostSetPreference(gHostCallback, kResolutionPreference, HostAddress(resolution));
    const intptr_t polygon = HostConvertToPolygon(gHostCallback, object, 1);
    HostSetPreference(gHostCallback, kResolutionPreference, HostAddress(saved));
    const bool loaded = LoadFromHostPolygon(polygon);
    HostDeleteObject(gHostCallback, polygon, 0);
    return loaded;
}

// The old points are gone even when this returns false, which it does for two vertices or fewer.
bool CPolygon3D::LoadFromHostPolygon(intptr_t polygon) {
    points.clear();
    const int16_t count = HostGetVertexCount(gHostCallback, polygon);
    if (count <= 2)
        return false;
    closed = HostIsPolygonClosed(gHostCallback, polygon);
    // Host vertices are numbered from 1 to count. Only the position is kept; type and value are
    // read and dropped.
    for (int16_t i = 1; i <= count; ++i) {
        Vector2D point;
        int16_t type = 0;
        double value = 0;
        HostGetPolygonVertex(gHostCallback, polygon, i, HostAddress(point), HostAddress(type),
                             HostAddress(value));
        points.push_back({point.x, point.y, 0});
    }
    RecalcBounds();
    return true;
}

// Gives 0 for fewer than three points. Heights are dropped, and closedFlag decides the closing,
// not the polygon's own closed field. The new object is left to the caller.
intptr_t CPolygon3D::CreateHostPolygon(bool closedFlag) const {
    if (points.size() < 3)
        return 0;
    const intptr_t polygon = HostCreatePolygon(gHostCallback);
    for (const Point3D& p : points) {
        Vector2D plan(p.x, p.y);
        HostAddPolygonVertex(gHostCallback, polygon, HostAddress(plan), 0, 0.0, 0);
    }
    HostSetPolygonClosed(gHostCallback, polygon, closedFlag);
    return polygon;
}

} // namespace MathUtils
