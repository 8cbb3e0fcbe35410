#include "IwTess.h"

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwExtent.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwFaultInjection.h"
#include "IwPolygonOutputCallback.h"
#include "IwRegion.h"
#include "IwShell.h"
#include "IwSurface.h"
#include "tess_boundary.h"
#include "tess_mesh.h"
#include "tess_triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace nmtlib {
namespace {

// Twice the signed area of a loop in the plane, positive counterclockwise.
double LoopArea(const std::vector<TessVertex>& loop) {
    double area = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const IwVector2d& a = loop[i].uv;
        const IwVector2d& b = loop[(i + 1) % loop.size()].uv;
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// How far off the line of a side, against the size of the loops in the parameter plane, the side
// after it may end and still run straight back along it.
constexpr double kNeedleShare = 1e-12;

// Drops the needles of a loop: corners where it turns straight back along itself, the side after
// ending within reach of the line of the side before (a curve that overshoots its vertex and a
// connector back along it). A needle bounds nothing, but its corners lie on the loop's own sides,
// and the triangles fanning out from them there, of no area in the plane, could be neither split
// nor flipped: they became slivers across the face, far larger on a curved surface than the face.
void DropNeedles(std::vector<TessVertex>& loop, double reach) {
    // A tip dropped may leave the corner before it the tip of a shorter needle.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (std::size_t i = 0; loop.size() > 3 && i < loop.size();) {
            const std::size_t count = loop.size();
            const IwVector2d before = loop[i].uv - loop[(i + count - 1) % count].uv;
            const IwVector2d after = loop[(i + 1) % count].uv - loop[i].uv;
            const double cross = before.x * after.y - before.y * after.x;
            if (before.Dot(after) < 0 &&
                std::abs(cross) <= reach * std::max(before.Length(), after.Length())) {
                loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i));
                dropped = true;
            } else {
                ++i;
            }
        }
    }
}

bool LoopContains(const std::vector<TessVertex>& loop, const IwVector2d& uv) {
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const IwVector2d& a = loop[i].uv;
        const IwVector2d& b = loop[j].uv;
        if ((a.y > uv.y) != (b.y > uv.y) && uv.x < (b.x - a.x) * (uv.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool BoundsSolid(const IwFaceuse* use) {
    const IwShell* shell = use != nullptr ? use->GetShell() : nullptr;
    const IwRegion* region = shell != nullptr ? shell->GetRegion() : nullptr;
    return region != nullptr && !region->IsInfinite();
}

// Whether the face faces the way its surface's normal points: where one side of it bounds a
// solid, away from the solid, so along the normal when the use on the other side has
// orientation 1 (IwFaceuse.h); otherwise as its loops run in the parameter plane
// (counterclockwise round the normal when it faces along it).
bool FacesAlongNormal(const IwFace& face, bool loopsCounterclockwise) {
    const IwFaceuse* upward = face.GetUpwardFaceuse();
    const IwFaceuse* other = upward != nullptr ? upward->GetOtherFaceuse() : nullptr;
    if (BoundsSolid(upward) != BoundsSolid(other))
        return (BoundsSolid(upward) ? other : upward)->GetOrientation() == IW_OT_SAME;
    return loopsCounterclockwise;
}

// Whether some corner of inner lies inside outer (a hole may touch its outer loop).
bool LoopInside(const std::vector<TessVertex>& inner, const std::vector<TessVertex>& outer) {
    return std::any_of(inner.begin(), inner.end(),
                       [&](const TessVertex& corner) { return LoopContains(outer, corner.uv); });
}

// Triangulates the loops (turned counterclockwise overall): each outer loop with the holes
// lying in it. false, with nothing made, when a hole lies in no outer loop: the loops do not
// bound one region of the parameter plane (as when a loop's side lies across a seam from where
// it belongs), and covering what they seem to would put polygons outside the face.
bool TriangulateLoops(const std::vector<std::vector<TessVertex>>& loops,
                      std::vector<TessVertex>& vertices,
                      std::vector<std::array<int, 3>>& triangles) {
    std::size_t corners = 0;
    for (const auto& loop : loops)
        corners += loop.size();
    std::vector<std::vector<int>> indices;
    indices.reserve(loops.size());
    std::vector<IwVector2d> points;
    points.reserve(corners);
    vertices.reserve(vertices.size() + corners);
    for (const auto& loop : loops) {
        indices.emplace_back().reserve(loop.size());
        for (const TessVertex& vertex : loop) {
            indices.back().push_back(static_cast<int>(vertices.size()));
            vertices.push_back(vertex);
            points.push_back(vertex.uv);
        }
    }
    std::vector<double> areas;
    areas.reserve(loops.size());
    for (const auto& loop : loops)
        areas.push_back(LoopArea(loop));
    std::vector<std::vector<std::vector<int>>> holesOf(loops.size());
    for (std::size_t h = 0; h < loops.size(); ++h) {
        if (areas[h] >= 0)
            continue;
        // The smallest outer loop round the hole takes it.
        std::size_t owner = loops.size();
        for (std::size_t o = 0; o < loops.size(); ++o)
            if (areas[o] > 0 && LoopInside(loops[h], loops[o]) &&
                (owner == loops.size() || areas[o] < areas[owner]))
                owner = o;
        if (owner == loops.size())
            return false;
        holesOf[owner].push_back(indices[h]);
    }
    for (std::size_t o = 0; o < loops.size(); ++o)
        if (areas[o] > 0)
            TriangulateRegion(points, indices[o], holesOf[o], triangles);
    return true;
}

// The surface's normal at a pole corner of a triangle, taken just inside the triangle.
long NormalInside(const IwSurface& surface, const TessVertex& corner,
                  const TessVertex* const (&corners)[3], IwVector3d& normal) {
    const IwVector2d centre = (corners[0]->uv + corners[1]->uv + corners[2]->uv) * (1.0 / 3);
    return surface.EvaluateNormal(corner.uv + (centre - corner.uv) * 0.01, 0, 0, normal);
}

} // namespace
} // namespace nmtlib

IwCurveTessDriver::IwCurveTessDriver(long, double chordHeight, double angleDegrees,
                                     double maxLength, double, long)
    : m_chordHeight(chordHeight), m_angleDegrees(angleDegrees), m_maxLength(maxLength) {}

IwSurfaceTessDriver::IwSurfaceTessDriver(double chordHeight, double angleDegrees,
                                         double maxEdgeLength, double minEdgeLength,
                                         double minShare, double)
    : m_chordHeight(chordHeight), m_angleDegrees(angleDegrees), m_maxEdgeLength(maxEdgeLength),
      m_minEdgeLength(minEdgeLength), m_minShare(minShare) {}

long IwPolygonOutputCallback::CompletedPolygonOutput() {
    return IW_SUCCESS;
}

IwTess::IwTess(const IwContext&, const IwCurveTessDriver& curveDriver,
               const IwSurfaceTessDriver& surfaceDriver)
    : m_state(std::make_unique<nmtlib::TessState>(curveDriver, surfaceDriver)) {}

IwTess::~IwTess() = default;

long IwTess::Phase1SetupBrep(IwBrep* brep) {
    m_state->failure = nullptr;
    if (const long injected = nmtlib::InjectedStatus("IwTess::Phase1SetupBrep");
        injected != IW_SUCCESS)
        return injected;
    m_state->brep = nullptr;
    m_state->edges.clear();
    m_state->faces.clear();
    m_state->failure = "there is no B-rep";
    if (brep == nullptr)
        return IW_ERR_GENERAL;
    m_state->failure = "its edges could not be listed";
    IwTA<IwEdge*> edges;
    if (const long status = brep->GetEdges(edges); status != IW_SUCCESS)
        return status;
    m_state->failure = "an edge could not be sampled";
    m_state->edges.reserve(edges.GetSize());
    for (unsigned long e = 0; e < edges.GetSize(); ++e) {
        nmtlib::EdgeSamples samples;
        if (const long status = nmtlib::SampleEdge(*edges[e], m_state->curveDriver, samples);
            status != IW_SUCCESS) {
            m_state->edges.clear();
            return status;
        }
        m_state->edges.emplace(edges[e], std::move(samples));
    }
    m_state->brep = brep;
    m_state->failure = nullptr;
    return IW_SUCCESS;
}

long IwTess::Phase2CreateFacePolygons(IwFace* face) {
    m_state->failure = nullptr;
    if (const long injected = nmtlib::InjectedStatus("IwTess::Phase2CreateFacePolygons");
        injected != IW_SUCCESS)
        return injected;
    const char*& failure = m_state->failure;
    failure = "the face is not one of the set-up B-rep's";
    if (face == nullptr || m_state->brep == nullptr || face->GetBrep() != m_state->brep)
        return IW_ERR_GENERAL;
    m_state->faces.erase(face);
    std::vector<std::vector<nmtlib::TessVertex>> loops;
    if (const long status = nmtlib::TraceFaceLoops(*face, m_state->edges, loops, failure);
        status != IW_SUCCESS)
        return status;
    IwExtent2d extent;
    for (const auto& loop : loops)
        for (const nmtlib::TessVertex& vertex : loop)
            extent.AddPoint2d(vertex.uv);
    double total = 0.0;
    for (auto& loop : loops) {
        nmtlib::DropNeedles(loop,
                            nmtlib::kNeedleShare * (extent.GetMax() - extent.GetMin()).Length());
        total += nmtlib::LoopArea(loop);
    }
    failure = "its loops enclose no area in the parameter plane";
    if (total == 0.0)
        return IW_ERR_GENERAL;
    if (total < 0)
        for (auto& loop : loops)
            std::reverse(loop.begin(), loop.end());
    std::vector<nmtlib::TessVertex> vertices;
    std::vector<std::array<int, 3>> triangles;
    failure = "a hole lies in no outer loop";
    if (!nmtlib::TriangulateLoops(loops, vertices, triangles))
        return IW_ERR_GENERAL;
    failure = "its loops could not be triangulated";
    if (triangles.empty())
        return IW_ERR_GENERAL;

    IwExtent3d box;
    for (const nmtlib::TessVertex& vertex : vertices)
        box.AddPoint3d(vertex.point);
    const nmtlib::TessState& state = *m_state;
    const double minLength = std::max(state.surfaceDriver.GetMinEdgeLength(),
                                      state.surfaceDriver.GetMinShare() * box.GetDiagonalLength());
    nmtlib::TessMesh mesh(*face->GetSurface(), state.surfaceDriver, minLength);
    failure = "the surface could not be evaluated at a corner of its loops";
    if (const long status = mesh.Build(std::move(vertices), triangles); status != IW_SUCCESS)
        return status;
    if (const long status = mesh.Refine(failure); status != IW_SUCCESS)
        return status;
    nmtlib::FacePolygons polygons;
    mesh.Take(polygons);
    polygons.alongNormal = nmtlib::FacesAlongNormal(*face, total > 0);
    m_state->faces.emplace(face, std::move(polygons));
    failure = nullptr;
    return IW_SUCCESS;
}

const char* IwTess::GetFailureReason() const {
    return m_state->failure;
}

long IwTess::OutputFacePolygons(IwFace* face, IwPolygonOutputCallback& output) {
    if (const long injected = nmtlib::InjectedStatus("IwTess::OutputFacePolygons");
        injected != IW_SUCCESS)
        return injected;
    const auto found = m_state->faces.find(face);
    if (found == m_state->faces.end())
        return IW_ERR_GENERAL;
    const nmtlib::FacePolygons& polygons = found->second;
    const double sense = polygons.alongNormal ? 1.0 : -1.0;
    const std::array<int, 3> order =
        polygons.alongNormal ? std::array<int, 3>{0, 1, 2} : std::array<int, 3>{0, 2, 1};
    IwTA<IwVector3d> points;
    IwTA<IwVector3d> normals;
    IwTA<IwVector2d> uvs;
    if (points.SetCapacity(3) != IW_SUCCESS || normals.SetCapacity(3) != IW_SUCCESS ||
        uvs.SetCapacity(3) != IW_SUCCESS)
        return IW_ERR_OUT_OF_MEMORY;
    for (const auto& triangle : polygons.triangles) {
        const nmtlib::TessVertex* corners[3];
        for (int k = 0; k < 3; ++k)
            corners[k] = &polygons.vertices[triangle[order[k]]];
        // A triangle with two corners at one point (on a collapsed side) covers nothing.
        if (corners[0]->point == corners[1]->point || corners[1]->point == corners[2]->point ||
            corners[2]->point == corners[0]->point)
            continue;
        points.RemoveAll();
        normals.RemoveAll();
        uvs.RemoveAll();
        for (const nmtlib::TessVertex* corner : corners) {
            IwVector3d normal = corner->normal;
            if (corner->pole)
                if (const long status =
                        nmtlib::NormalInside(*face->GetSurface(), *corner, corners, normal);
                    status != IW_SUCCESS)
                    return status;
            points.Add(corner->point);
            normals.Add(normal * sense);
            uvs.Add(corner->uv);
        }
        if (const long status = output.OutputPolygon(*face, points, normals, uvs);
            status != IW_SUCCESS)
            return status;
    }
    return IW_SUCCESS;
}

long IwTess::Phase3DeleteFacePolygons(IwFace* face) {
    if (const long injected = nmtlib::InjectedStatus("IwTess::Phase3DeleteFacePolygons");
        injected != IW_SUCCESS)
        return injected;
    return m_state->faces.erase(face) == 1 ? IW_SUCCESS : IW_ERR_GENERAL;
}
