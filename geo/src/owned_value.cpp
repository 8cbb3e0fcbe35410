#include "owned_value.h"

#include "angle_kernel.h"
#include "geo/geobject.h"
#include "geo/tolerance.h"
#include "geo_alloc.h"
#include "geo_constants.h"
#include "list_body.h"
#include "point_kernel.h"
#include "polygon_kernel.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The parts of an owned value that transforms change.
struct OwnedParts {
    G_POINT* points = nullptr;
    int count = 0;
    double* radius = nullptr;
    double* angles[2] = {nullptr, nullptr};
    int angle_count = 0;
};

int PolygonVertices(const G_POINT* pool) {
    double n = pool[0].x;
    return n > 0 ? static_cast<int>(n) : 0;
}

// Pool layouts: point x, y; segment two points; arc centre, radius and start, end and a spare;
// polygon the vertex count and a spare, then the vertices; ray origin, direction and a spare.
OwnedParts PartsOf(const list_item& cell) {
    G_POINT* pool = cell.data.pool;
    switch (cell.type) {
    case -GEO_POINT:
        return OwnedParts{pool, 1};
    case -GEO_SEGMENT:
        return OwnedParts{pool, 2};
    case -GEO_ARC:
        return OwnedParts{pool, 1, &pool[1].x, {&pool[1].y, &pool[2].x}, 2};
    case -GEO_POLYGON:
        return OwnedParts{pool + 1, PolygonVertices(pool)};
    case -GEO_RAY:
        return OwnedParts{pool, 1, nullptr, {&pool[1].x, nullptr}, 1};
    default:
        return OwnedParts{};
    }
}

template <class Op> void ForEachPoint(const OwnedParts& v, Op op) {
    for (int i = 0; i < v.count; ++i)
        op(v.points[i]);
}

template <class Op> void ForEachAngle(const OwnedParts& v, Op op) {
    for (int i = 0; i < v.angle_count; ++i)
        *v.angles[i] = WrapAngle(op(*v.angles[i]));
}

// Offsets the chain in place from a copy of it with room for the closing vertex; unchanged
// (GeoError 2) when the copy cannot be had.
void OffsetChain(POLY chain, double d) {
    if (chain.count <= 0)
        return;
    auto* copy = static_cast<G_POINT*>(GeoMalloc(sizeof(G_POINT) * (chain.count + 1u)));
    if (copy == nullptr) {
        GeoError() = 2;
        return;
    }
    std::memcpy(copy, chain.vertices, sizeof(G_POINT) * static_cast<size_t>(chain.count));
    POLY source{chain.count, static_cast<short>(chain.count + 1), copy};
    OffsetPoly(source, chain, d);
    std::free(copy);
}

} // namespace

void OwnedScale(const list_item& cell, double s) {
    OwnedParts v = PartsOf(cell);
    ForEachPoint(v, [s](G_POINT& p) { p = G_POINT{p.x * s, p.y * s}; });
    if (v.radius != nullptr)
        *v.radius *= s;
}

void OwnedScale(const list_item& cell, double kx, double ky) {
    OwnedParts v = PartsOf(cell);
    bool stretches = std::fabs(kx) > 0 || std::fabs(ky) > 0;
    if (!stretches && cell.type == -GEO_ARC)
        return;
    ForEachPoint(v, [kx, ky](G_POINT& p) { p = G_POINT{p.x * kx, p.y * ky}; });
    if (!stretches)
        return;
    for (int i = 0; i < v.angle_count; ++i)
        *v.angles[i] = std::atan2(ky * std::sin(*v.angles[i]), kx * std::cos(*v.angles[i]));
    if (v.radius != nullptr)
        *v.radius *= (kx + ky) / 2;
}

void OwnedMove(const list_item& cell, double dx, double dy) {
    ForEachPoint(PartsOf(cell), [dx, dy](G_POINT& p) { OffsetPoint(p, p, dx, dy); });
}

void OwnedRotate(const list_item& cell, const G_POINT& c, double a) {
    OwnedParts v = PartsOf(cell);
    ForEachPoint(v, [&c, a](G_POINT& p) { RotatePoint(p, c, a); });
    ForEachAngle(v, [a](double g) { return g + a; });
}

void OwnedMirror(const list_item& cell, const G_POINT& c) {
    OwnedParts v = PartsOf(cell);
    ForEachPoint(v, [&c](G_POINT& p) { MirrorPointInPoint(p, c); });
    ForEachAngle(v, [](double g) { return g + kPi; });
}

// A direction g reflects to b - g, with b twice the direction of the mirror line; an arc's
// range reverses, so its new start is the image of its old end.
void OwnedMirror(const list_item& cell, const LINE& l) {
    OwnedParts v = PartsOf(cell);
    ForEachPoint(v, [&l](G_POINT& p) { MirrorPointInLine(p, l); });
    double b = IsSteep(l.ltan) ? kPi : 2 * std::atan(l.ltan);
    ForEachAngle(v, [b](double g) { return b - g; });
    if (v.angle_count == 2) {
        double start = *v.angles[0];
        *v.angles[0] = *v.angles[1];
        *v.angles[1] = start;
    }
}

void OwnedOffset(const list_item& cell, double d) {
    G_POINT* pool = cell.data.pool;
    double a = 0.0;
    switch (cell.type) {
    case -GEO_SEGMENT:
        if (!DirectionAngle(pool[0], pool[1], a))
            return;
        a = WrapAngle(a - kHalfPi);
        PolarPoint(pool[0], pool[0], a, d);
        PolarPoint(pool[1], pool[1], a, d);
        return;
    case -GEO_ARC:
        pool[1].x += d;
        return;
    case -GEO_RAY:
        PolarPoint(pool[0], pool[0], WrapAngle(pool[1].x - kHalfPi), d);
        return;
    case -GEO_POLYGON:
        OffsetChain(OwnedChain(cell), d);
        return;
    default:
        return;
    }
}

bool OwnedClosed(const list_item& cell) {
    if (cell.type != -GEO_POLYGON)
        return false;
    int n = PolygonVertices(cell.data.pool);
    if (n == 0)
        return false;
    const G_POINT& first = cell.data.pool[1];
    const G_POINT& last = cell.data.pool[n];
    return std::fabs(first.x - last.x) < GeoSnap() && std::fabs(first.y - last.y) < GeoSnap();
}
