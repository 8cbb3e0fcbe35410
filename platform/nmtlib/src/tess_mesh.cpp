#include "tess_mesh.h"

#include "IwSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace nmtlib {
namespace {

// The most corners one face may get; beyond it the bounds are out of reach for this face.
constexpr std::size_t kMaxVertices = 400000;
// How much shorter than the shortest side worth splitting a side may be in the scaled parameter
// plane before it is too short to split there.
constexpr double kPlaneShare = 1e-3;
// How much area in the plane a triangle must have, against the square of its longest side
// there, for its facing to be judged: flatter ones are past the reach of the flips' rounding.
constexpr double kFlat = 1e-8;

int NextSide(int i) {
    return i == 2 ? 0 : i + 1;
}

int PrevSide(int i) {
    return i == 0 ? 2 : i - 1;
}

IwVector2d Scaled(const IwVector2d& uv, const IwVector2d& scale) {
    return {uv.x * scale.x, uv.y * scale.y};
}

double Cross(const IwVector2d& a, const IwVector2d& b, const IwVector2d& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Positive when d lies inside the circle through a, b, c (counterclockwise), beyond rounding.
bool InCircle(const IwVector2d& a, const IwVector2d& b, const IwVector2d& c, const IwVector2d& d) {
    const double adx = a.x - d.x, ady = a.y - d.y;
    const double bdx = b.x - d.x, bdy = b.y - d.y;
    const double cdx = c.x - d.x, cdy = c.y - d.y;
    const double al = adx * adx + ady * ady;
    const double bl = bdx * bdx + bdy * bdy;
    const double cl = cdx * cdx + cdy * cdy;
    const double det =
        al * (bdx * cdy - cdx * bdy) - bl * (adx * cdy - cdx * ady) + cl * (adx * bdy - bdx * ady);
    const double scale = al * (std::abs(bdx * cdy) + std::abs(cdx * bdy)) +
                         bl * (std::abs(adx * cdy) + std::abs(cdx * ady)) +
                         cl * (std::abs(adx * bdy) + std::abs(bdx * ady));
    return det > 1e-10 * scale;
}

} // namespace

TessMesh::TessMesh(const IwSurface& surface, const IwSurfaceTessDriver& driver, double minLength)
    : m_surface(surface), m_driver(driver), m_minLength(minLength) {}

long TessMesh::Corner(const IwVector2d& uv, TessVertex& vertex) const {
    vertex.uv = uv;
    IwVector3d du;
    IwVector3d dv;
    if (const long status = m_surface.Evaluate1stDerivatives(uv, vertex.point, du, dv);
        status != IW_SUCCESS)
        return status;
    const IwVector3d normal = du.Cross(dv);
    const double length = normal.Length();
    vertex.pole = !(length > 1e-12 * (du.LengthSquared() + dv.LengthSquared()));
    if (!vertex.pole) {
        vertex.normal = normal * (1.0 / length);
        return IW_SUCCESS;
    }
    return m_surface.EvaluateNormal(uv, 0, 0, vertex.normal);
}

long TessMesh::Build(std::vector<TessVertex> vertices,
                     const std::vector<std::array<int, 3>>& triangles) {
    m_vertices = std::move(vertices);
    m_onSurface.clear();
    m_onSurface.reserve(m_vertices.size());
    IwExtent2d box;
    for (TessVertex& vertex : m_vertices) {
        TessVertex onSurface;
        if (const long status = Corner(vertex.uv, onSurface); status != IW_SUCCESS)
            return status;
        vertex.normal = onSurface.normal;
        vertex.pole = onSurface.pole;
        m_onSurface.push_back(onSurface.point);
        box.AddPoint2d(vertex.uv);
    }
    // The plane is scaled by the surface's mean speeds along u and v, so that shapes judged
    // there look like the shapes on the surface.
    double speed[2] = {0.0, 0.0};
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) {
            IwVector3d point;
            IwVector3d du;
            IwVector3d dv;
            if (const long status =
                    m_surface.Evaluate1stDerivatives(box.Evaluate(i / 2.0, j / 2.0), point, du, dv);
                status != IW_SUCCESS)
                return status;
            speed[0] += du.Length();
            speed[1] += dv.Length();
        }
    m_scale = {speed[0] > 0 ? speed[0] / 9 : 1.0, speed[1] > 0 ? speed[1] / 9 : 1.0};
    m_plane.clear();
    m_plane.reserve(m_vertices.size());
    for (const TessVertex& vertex : m_vertices)
        m_plane.push_back(Scaled(vertex.uv, m_scale));

    m_triangles.reserve(triangles.size());
    m_work.reserve(triangles.size());
    for (const auto& corners : triangles) {
        if (corners[0] == corners[1] || corners[1] == corners[2] || corners[2] == corners[0])
            continue;
        m_triangles[NewTriangle()].v = corners;
    }
    // Every directed side by its ends and its place (triangle and side) in the order made. A side
    // meets its twin, the first side made before it that runs the other way, when that one has
    // no neighbour yet.
    struct Side {
        std::uint64_t ends;
        int place;
        bool operator<(const Side& other) const {
            return ends != other.ends ? ends < other.ends : place < other.place;
        }
    };
    const auto ends = [](int from, int to) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) |
               static_cast<std::uint32_t>(to);
    };
    std::vector<Side> sides;
    sides.reserve(3 * m_triangles.size());
    for (int t = 0; t < static_cast<int>(m_triangles.size()); ++t)
        for (int i = 0; i < 3; ++i)
            sides.push_back({ends(m_triangles[t].v[i], m_triangles[t].v[NextSide(i)]), 3 * t + i});
    std::sort(sides.begin(), sides.end());
    for (int t = 0; t < static_cast<int>(m_triangles.size()); ++t)
        for (int i = 0; i < 3; ++i) {
            const Side reversed{ends(m_triangles[t].v[NextSide(i)], m_triangles[t].v[i]), 0};
            const auto twin = std::lower_bound(sides.begin(), sides.end(), reversed);
            if (twin == sides.end() || twin->ends != reversed.ends || twin->place >= 3 * t + i)
                continue;
            const int u = twin->place / 3;
            const int j = twin->place % 3;
            if (m_triangles[u].n[j] < 0)
                Link(t, i, u, j);
        }
    m_sides.clear();
    m_sides.reserve(3 * m_triangles.size());
    for (int t = 0; t < static_cast<int>(m_triangles.size()); ++t)
        for (int i = 0; i < 3; ++i) {
            m_triangles[t].fixed[i] = m_triangles[t].n[i] < 0;
            if (!m_triangles[t].fixed[i])
                m_sides.push_back({t, i});
        }
    Legalize();
    return IW_SUCCESS;
}

int TessMesh::NewTriangle() {
    m_triangles.push_back({{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {false, false, false}, true});
    const int t = static_cast<int>(m_triangles.size()) - 1;
    m_work.push_back(t);
    return t;
}

TessMesh::Across TessMesh::AcrossSide(int t, int i) const {
    const Triangle& triangle = m_triangles[t];
    const int u = triangle.n[i];
    if (u < 0)
        return {-1, -1, triangle.fixed[i]};
    return {u, triangle.across[i], triangle.fixed[i]};
}

void TessMesh::Attach(int t, int i, const Across& across) {
    m_triangles[t].n[i] = across.triangle;
    m_triangles[t].across[i] = across.side;
    m_triangles[t].fixed[i] = across.fixed;
    if (across.triangle >= 0) {
        m_triangles[across.triangle].n[across.side] = t;
        m_triangles[across.triangle].across[across.side] = i;
    }
}

void TessMesh::Link(int t, int i, int u, int j) {
    m_triangles[t].n[i] = u;
    m_triangles[t].across[i] = j;
    m_triangles[t].fixed[i] = false;
    m_triangles[u].n[j] = t;
    m_triangles[u].across[j] = i;
    m_triangles[u].fixed[j] = false;
}

bool TessMesh::ShouldFlip(int t, int i) const {
    const Triangle& triangle = m_triangles[t];
    if (triangle.fixed[i] || triangle.n[i] < 0)
        return false;
    const Across across = AcrossSide(t, i);
    const IwVector2d& a = m_plane[triangle.v[i]];
    const IwVector2d& b = m_plane[triangle.v[NextSide(i)]];
    const IwVector2d& c = m_plane[triangle.v[PrevSide(i)]];
    const IwVector2d& d = m_plane[m_triangles[across.triangle].v[PrevSide(across.side)]];
    // Only a strictly convex quadrilateral can be flipped.
    if (!(Cross(a, d, c) > 0 && Cross(d, b, c) > 0))
        return false;
    return InCircle(a, b, c, d);
}

TessMesh::Diamond TessMesh::DiamondAround(int t, int i) const {
    const auto v = m_triangles[t].v;
    const int a = v[i];
    const int b = v[NextSide(i)];
    const int w = m_triangles[t].n[i];
    const int j = m_triangles[t].across[i];
    return {a,
            b,
            v[PrevSide(i)],
            m_triangles[w].v[PrevSide(j)],
            w,
            AcrossSide(t, NextSide(i)),
            AcrossSide(t, PrevSide(i)),
            AcrossSide(w, NextSide(j)),
            AcrossSide(w, PrevSide(j))};
}

void TessMesh::Flip(int t, int i) {
    const auto [a, b, c, d, w, bc, ca, ad, db] = DiamondAround(t, i);
    m_triangles[t].v = {a, d, c};
    m_triangles[w].v = {d, b, c};
    Attach(t, 0, ad);
    Link(t, 1, w, 2);
    Attach(t, 2, ca);
    Attach(w, 0, db);
    Attach(w, 1, bc);
    for (const int changed : {t, w}) {
        m_triangles[changed].dirty = true;
        m_work.push_back(changed);
    }
}

void TessMesh::Legalize(std::initializer_list<std::array<int, 2>> sides) {
    m_sides.assign(sides);
    Legalize();
}

void TessMesh::Legalize() {
    // Flips end on their own in exact arithmetic; the budget guards against rounding cycles.
    std::size_t budget = 64 * (m_triangles.size() + m_sides.size());
    while (!m_sides.empty() && budget-- > 0) {
        const auto [t, i] = m_sides.back();
        m_sides.pop_back();
        if (!ShouldFlip(t, i))
            continue;
        const int w = m_triangles[t].n[i];
        Flip(t, i);
        m_sides.push_back({t, 0});
        m_sides.push_back({t, 2});
        m_sides.push_back({w, 0});
        m_sides.push_back({w, 1});
    }
}

void TessMesh::SplitSide(int t, int i, int m) {
    const auto [a, b, c, d, w, bc, ca, ad, db] = DiamondAround(t, i);
    const int t2 = NewTriangle();
    const int w2 = NewTriangle();
    m_triangles[t].v = {a, m, c};
    m_triangles[t2].v = {m, b, c};
    m_triangles[w].v = {b, m, d};
    m_triangles[w2].v = {m, a, d};
    Link(t, 0, w2, 0);
    Link(t, 1, t2, 2);
    Attach(t, 2, ca);
    Link(t2, 0, w, 0);
    Attach(t2, 1, bc);
    Link(w, 1, w2, 2);
    Attach(w, 2, db);
    Attach(w2, 1, ad);
    for (const int changed : {t, w}) {
        m_triangles[changed].dirty = true;
        m_work.push_back(changed);
    }
    Legalize({{t, 2}, {t2, 1}, {w, 2}, {w2, 1}});
}

void TessMesh::SplitInside(int t, int m) {
    const auto v = m_triangles[t].v;
    const Across ab = AcrossSide(t, 0);
    const Across bc = AcrossSide(t, 1);
    const Across ca = AcrossSide(t, 2);
    const int t2 = NewTriangle();
    const int t3 = NewTriangle();
    m_triangles[t].v = {v[0], v[1], m};
    m_triangles[t2].v = {v[1], v[2], m};
    m_triangles[t3].v = {v[2], v[0], m};
    Attach(t, 0, ab);
    Link(t, 1, t2, 2);
    Link(t, 2, t3, 1);
    Attach(t2, 0, bc);
    Link(t2, 1, t3, 2);
    Attach(t3, 0, ca);
    m_triangles[t].dirty = true;
    m_work.push_back(t);
    Legalize({{t, 0}, {t2, 0}, {t3, 0}});
}

long TessMesh::NeedsSplit(int t, bool& split, int& side) const {
    split = false;
    const Triangle& triangle = m_triangles[t];
    const TessVertex* corner[3];
    // The facing is judged on the surface's points at the corners' parameters: a loop's corner
    // may lie off the surface by the trims' tolerance, which turns the small triangles at it
    // whichever way, however often they are split.
    const IwVector3d* at[3];
    IwVector2d plane[3];
    for (int i = 0; i < 3; ++i) {
        corner[i] = &m_vertices[triangle.v[i]];
        at[i] = &m_onSurface[triangle.v[i]];
        plane[i] = m_plane[triangle.v[i]];
    }
    double lengths[3];
    double planeLongest = 0.0;
    for (int i = 0; i < 3; ++i) {
        lengths[i] = corner[i]->point.DistanceBetween(corner[NextSide(i)]->point);
        planeLongest = std::max(planeLongest, plane[i].DistanceBetween(plane[NextSide(i)]));
    }
    // The first side within rounding of the longest: a near tie (the equal sides of a
    // symmetric triangle) goes the same way at every scale, not as rounding happens to fall.
    const double longest = *std::max_element(lengths, lengths + 3);
    side = 0;
    while (lengths[side] < longest * (1 - 1e-9))
        ++side;
    if (!(longest > m_minLength))
        return IW_SUCCESS;
    // A triangle without area in the plane has no inside to put a corner in.
    const double planeArea = Cross(plane[0], plane[1], plane[2]);
    if (!(planeArea > 1e-12 * planeLongest * planeLongest))
        return IW_SUCCESS;
    // A boundary side is kept: the point goes inside instead.
    if (triangle.fixed[side])
        side = -1;
    // A corner away from the surface point at its parameters (a loop's vertex off its curves)
    // keeps the triangles at it from the bounds however small they get in the plane: a side far
    // shorter there than any side worth splitting is not split.
    const auto planeLength = [&](int i) { return plane[i].DistanceBetween(plane[NextSide(i)]); };
    const double reach =
        side >= 0 ? planeLength(side) : std::max({planeLength(0), planeLength(1), planeLength(2)});
    if (!(reach > kPlaneShare * m_minLength))
        return IW_SUCCESS;
    const double maxLength = m_driver.GetMaxEdgeLength();
    split = maxLength > 0 && longest > maxLength;
    const double angle = m_driver.GetAngleDegrees();
    if (!split && angle > 0) {
        const double cosine = std::cos(angle * std::numbers::pi / 180.0);
        for (int i = 0; i < 3 && !split; ++i)
            split = !corner[i]->pole && !corner[NextSide(i)]->pole &&
                    corner[i]->normal.Dot(corner[NextSide(i)]->normal) < cosine;
    }
    // A triangle turned against the surface (where the surface bends fast) is always split,
    // unless its corners lie on a line in the plane (flatter than a flip can mend): on a bent
    // surface the points of a line bound a triangle turned as the surface bends, not as the
    // triangle lies, and splitting it would only put more corners on that line.
    if (!split && planeArea > kFlat * planeLongest * planeLongest) {
        // A facing within rounding of none at all (corners on one line on the surface too)
        // is not judged either: which way it points is rounding, and differs with the unit.
        const IwVector3d facing = (*at[1] - *at[0]).Cross(*at[2] - *at[0]);
        const double reachSquared =
            std::max({(*at[1] - *at[0]).LengthSquared(), (*at[2] - *at[1]).LengthSquared(),
                      (*at[0] - *at[2]).LengthSquared()});
        const bool faces = facing.Length() > kFlat * reachSquared;
        for (int i = 0; i < 3 && !split && faces; ++i)
            split = !corner[i]->pole && facing.Dot(corner[i]->normal) < 0;
    }
    const double chord = m_driver.GetChordHeight();
    if (split || !(chord > 0))
        return IW_SUCCESS;
    const auto strays = [&](const IwVector2d& uv, const IwVector3d& flat, bool& away) {
        IwVector3d point;
        const long status = m_surface.EvaluatePoint(uv, point);
        away = status == IW_SUCCESS && point.DistanceBetween(flat) > chord;
        return status;
    };
    if (const long status =
            strays((corner[0]->uv + corner[1]->uv + corner[2]->uv) * (1.0 / 3),
                   (corner[0]->point + corner[1]->point + corner[2]->point) * (1.0 / 3), split);
        status != IW_SUCCESS || split)
        return status;
    for (int i = 0; i < 3 && !split; ++i) {
        if (triangle.fixed[i])
            continue;
        const int j = NextSide(i);
        if (const long status = strays((corner[i]->uv + corner[j]->uv) * 0.5,
                                       (corner[i]->point + corner[j]->point) * 0.5, split);
            status != IW_SUCCESS)
            return status;
    }
    return IW_SUCCESS;
}

long TessMesh::Refine(const char*& failure) {
    failure = "the surface could not be evaluated at a new corner";
    while (!m_work.empty()) {
        const int t = m_work.back();
        m_work.pop_back();
        if (!m_triangles[t].dirty)
            continue;
        m_triangles[t].dirty = false;
        bool split = false;
        int side = -1;
        if (const long status = NeedsSplit(t, split, side); status != IW_SUCCESS)
            return status;
        if (!split)
            continue;
        if (m_vertices.size() >= kMaxVertices) {
            failure = "keeping to the bounds would take more than 400,000 corners";
            return IW_ERR_GENERAL;
        }
        const auto& v = m_triangles[t].v;
        const IwVector2d uv =
            side >= 0
                ? (m_vertices[v[side]].uv + m_vertices[v[NextSide(side)]].uv) * 0.5
                : (m_vertices[v[0]].uv + m_vertices[v[1]].uv + m_vertices[v[2]].uv) * (1.0 / 3);
        TessVertex corner;
        if (const long status = Corner(uv, corner); status != IW_SUCCESS)
            return status;
        m_vertices.push_back(corner);
        m_onSurface.push_back(corner.point);
        m_plane.push_back(Scaled(corner.uv, m_scale));
        const int m = static_cast<int>(m_vertices.size()) - 1;
        if (side >= 0)
            SplitSide(t, side, m);
        else
            SplitInside(t, m);
    }
    failure = nullptr;
    return IW_SUCCESS;
}

void TessMesh::Take(FacePolygons& polygons) {
    polygons.vertices = std::move(m_vertices);
    polygons.triangles.clear();
    polygons.triangles.reserve(m_triangles.size());
    for (const Triangle& triangle : m_triangles)
        polygons.triangles.push_back(triangle.v);
}

} // namespace nmtlib
