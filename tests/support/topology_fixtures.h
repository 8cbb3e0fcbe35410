#pragma once

// Fixtures of the topology tests: a plane patch that can be copied and moved, a surface's image
// of a straight parameter-space piece, and a writer of B-rep data records for boxes, faces with
// loops of any shape and the links between their edge uses.

#include "IwAxis2Placement.h"
#include "IwBSplineCurve.h"
#include "IwBrepData.h"
#include "IwCurve.h"
#include "IwLine.h"
#include "IwSurface.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

namespace topotest {

// The patch origin + u uAxis + v vAxis over [0, 1] x [0, 1]; its normal is uAxis x vAxis.
class Plane : public IwSurface {
public:
    Plane(const IwVector3d& origin, const IwVector3d& uAxis, const IwVector3d& vAxis)
        : m_origin(origin), m_u(uAxis), m_v(vAxis) {}

    long Evaluate(const IwVector2d& uv, unsigned long nu, unsigned long nv, int, int, int,
                  IwVector3d* out) const override {
        for (unsigned long i = 0; i <= nu; ++i)
            for (unsigned long j = 0; j <= nv; ++j)
                out[i * (nv + 1) + j] = i + j == 0  ? m_origin + m_u * uv.x + m_v * uv.y
                                        : i + j > 1 ? IwVector3d()
                                        : i == 1    ? m_u
                                                    : m_v;
        return IW_SUCCESS;
    }
    IwExtent2d GetNaturalUVDomain() const override {
        return IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1));
    }
    unsigned long GetDegree(IwSurfParamType) const override { return 1; }
    long Copy(const IwContext& context, IwSurface*& copy) const override {
        copy = new (context) Plane(m_origin, m_u, m_v);
        return copy ? IW_SUCCESS : IW_ERR_OUT_OF_MEMORY;
    }
    long Transform(const IwAxis2Placement& placement, const IwVector3d* scale) override {
        auto scaled = [scale](const IwVector3d& p) {
            return scale ? IwVector3d(p.x * scale->x, p.y * scale->y, p.z * scale->z) : p;
        };
        const IwVector3d corner = m_origin + m_u;
        const IwVector3d other = m_origin + m_v;
        placement.TransformPoint(scaled(m_origin), m_origin);
        IwVector3d movedCorner;
        IwVector3d movedOther;
        placement.TransformPoint(scaled(corner), movedCorner);
        placement.TransformPoint(scaled(other), movedOther);
        m_u = movedCorner - m_origin;
        m_v = movedOther - m_origin;
        return IW_SUCCESS;
    }

    IwVector3d Normal() const { return m_u.Cross(m_v); }
    IwVector3d Centre() const { return m_origin + (m_u + m_v) * 0.5; }

private:
    IwVector3d m_origin;
    IwVector3d m_u;
    IwVector3d m_v;
};

// The image on surface (not owned) of the straight parameter-space piece from a to b, over
// [0, 1].
class SurfaceSegment : public IwCurve {
public:
    SurfaceSegment(const IwSurface& surface, const IwVector2d& a, const IwVector2d& b)
        : m_surface(surface), m_a(a), m_b(b) {}

    long Evaluate(double t, unsigned long derivatives, int fromBelow,
                  IwVector3d* out) const override {
        // Derivative k is the sum over i + j = k of (k choose i) du^i dv^j S_ij.
        const unsigned long n = std::min<unsigned long>(derivatives, 3);
        std::vector<IwVector3d> partials((n + 1) * (n + 1));
        if (const long status = m_surface.Evaluate(m_a + (m_b - m_a) * t, n, n, fromBelow,
                                                   fromBelow, 0, partials.data());
            status != IW_SUCCESS)
            return status;
        const IwVector2d d = m_b - m_a;
        for (unsigned long k = 0; k <= derivatives; ++k) {
            out[k] = IwVector3d();
            double binomial = 1.0;
            for (unsigned long i = 0; k <= n && i <= k; ++i) {
                const double weight = binomial * std::pow(d.x, i) * std::pow(d.y, k - i);
                out[k] = out[k] + partials[i * (n + 1) + (k - i)] * weight;
                binomial = binomial * (k - i) / (i + 1);
            }
        }
        return IW_SUCCESS;
    }
    IwExtent1d GetNaturalInterval() const override { return {0.0, 1.0}; }
    unsigned long GetDegree() const override { return 3; }
    long Copy(const IwContext& context, IwCurve*& copy) const override {
        copy = new (context) SurfaceSegment(*this);
        return copy ? IW_SUCCESS : IW_ERR_OUT_OF_MEMORY;
    }

private:
    const IwSurface& m_surface;
    IwVector2d m_a;
    IwVector2d m_b;
};

inline IwLine* NewSegment(const IwContext& context, const IwVector3d& from, const IwVector3d& to) {
    return new (context) IwLine(from, to - from, IwExtent1d(0, 1), 1.0, 3);
}

// Writes records as the shell convertor does: vertices and edges shared by index, one loop of
// four edge uses per planar face, running counterclockwise round the face's normal.
class RecordWriter {
public:
    RecordWriter(IwBrepData& data, const IwContext& context) : m_data(data), m_context(context) {}

    unsigned long Vertex(const IwVector3d& point) {
        // A point asked for before is found at once; only a new one is compared with them all.
        const std::tuple<double, double, double> key(point.x, point.y, point.z);
        if (auto found = m_vertexAt.find(key); found != m_vertexAt.end())
            return found->second;
        unsigned long i = 0;
        while (i < m_data.vertices.GetSize() &&
               !(m_data.vertices[i].point.DistanceBetween(point) < 1e-12))
            ++i;
        if (i == m_data.vertices.GetSize()) {
            IwVertexData record;
            record.point = point;
            m_data.vertices.Add(record);
        }
        return m_vertexAt[key] = i;
    }

    // The edge between two vertices, made once, running from the first one asked for.
    unsigned long Edge(unsigned long a, unsigned long b) {
        const auto key = std::minmax(a, b);
        if (auto found = m_edges.find(key); found != m_edges.end())
            return found->second;
        IwEdgeData record;
        record.curve = m_data.curves.GetSize();
        m_data.curves.Add(
            NewSegment(m_context, m_data.vertices[a].point, m_data.vertices[b].point));
        record.interval = IwExtent1d(0, 1);
        record.startVertex = a;
        record.endVertex = b;
        m_data.edges.Add(record);
        return m_edges[key] = m_data.edges.GetSize() - 1;
    }

    // A face on the patch origin + [0, 1] u + [0, 1] v, its loop through the four corners.
    unsigned long Face(const IwVector3d& origin, const IwVector3d& u, const IwVector3d& v) {
        const IwVector3d corners[4] = {origin, origin + u, origin + u + v, origin + v};
        IwLoopData loop;
        loop.firstEdgeuse = m_data.edgeuses.GetSize();
        loop.numEdgeuses = 4;
        const unsigned long loopIndex = m_data.loops.GetSize();
        for (int i = 0; i < 4; ++i) {
            const unsigned long from = Vertex(corners[i]);
            const unsigned long to = Vertex(corners[(i + 1) % 4]);
            IwEUData use;
            use.element = Edge(from, to);
            use.loop = loopIndex;
            use.sense = m_data.edges[use.element].startVertex == from;
            use.uvCurve = IW_NO_RECORD;
            m_data.edgeuses.Add(use);
        }
        m_data.loops.Add(loop);
        IwFaceData face;
        face.surface = m_data.surfaces.GetSize();
        m_data.surfaces.Add(new (m_context) Plane(origin, u, v));
        face.uvDomain = IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1));
        face.firstLoop = loopIndex;
        face.numLoops = 1;
        m_data.faces.Add(face);
        return m_data.faces.GetSize() - 1;
    }

    // Straight parameter-space pieces, from first to second.
    using Piece = std::pair<IwVector2d, IwVector2d>;

    // A face over domain of surface (the data takes it) bounded by loops of straight
    // parameter-space pieces, each loop's pieces in running order, the first loop first; a loop
    // of one piece that starts where it ends is a lone vertex there. Edges are the surface's
    // images of the pieces, shared where two pieces have one image (a seam, a slit); with
    // trimCurves every use gets its piece as its trim curve, a straight B-spline.
    unsigned long FaceWithLoops(IwSurface* surface, const IwExtent2d& domain,
                                const std::vector<std::vector<Piece>>& loops, bool trimCurves) {
        IwFaceData face;
        face.surface = m_data.surfaces.GetSize();
        m_data.surfaces.Add(surface);
        face.uvDomain = domain;
        face.firstLoop = m_data.loops.GetSize();
        face.numLoops = loops.size();
        for (const std::vector<Piece>& pieces : loops) {
            IwLoopData loop;
            loop.firstEdgeuse = m_data.edgeuses.GetSize();
            loop.numEdgeuses = pieces.size();
            const bool lone =
                pieces.size() == 1 && pieces[0].first.DistanceBetween(pieces[0].second) == 0.0;
            if (lone) {
                IwVector3d point;
                surface->EvaluatePoint(pieces[0].first, point);
                loop.vertexLoop = true;
                loop.vertex = Vertex(point);
                IwEUData use;
                use.kind = IW_EU_LONE_VERTEX;
                use.element = loop.vertex;
                use.loop = m_data.loops.GetSize();
                m_data.edgeuses.Add(use);
            }
            for (std::size_t i = 0; !lone && i < pieces.size(); ++i)
                m_data.edgeuses.Add(SurfaceUse(*surface, pieces[i].first, pieces[i].second,
                                               m_data.loops.GetSize(), trimCurves));
            m_data.loops.Add(loop);
        }
        m_data.faces.Add(face);
        return m_data.faces.GetSize() - 1;
    }

    // An open region of one shell holding both uses of each face, its partner links as written.
    void Sheet(const std::vector<unsigned long>& faces) {
        IwShellData shell;
        shell.firstFaceuse = m_data.faceuses.GetSize();
        for (unsigned long face : faces) {
            m_data.faceuses.Add(IwFaceuseData{face, true});
            m_data.faceuses.Add(IwFaceuseData{face, false});
            shell.numFaceuses += 2;
        }
        m_data.shells.Add(shell);
        Region(m_data.shells.GetSize() - 1, 1, true);
        PairAsWritten();
    }

    // The six faces of the box between min and max, normals pointing out of it.
    std::vector<unsigned long> Box(const IwVector3d& min, const IwVector3d& max) {
        const IwVector3d d = max - min;
        const IwVector3d x(d.x, 0, 0), y(0, d.y, 0), z(0, 0, d.z);
        return {Face(min, y, x),     Face(min + z, x, y), Face(min, x, z),
                Face(min + y, z, x), Face(min, z, y),     Face(min + x, y, z)};
    }

    // A shell record over the faces, each used with the same sense.
    unsigned long Shell(const std::vector<unsigned long>& faces, bool sense) {
        IwShellData shell;
        shell.firstFaceuse = m_data.faceuses.GetSize();
        for (unsigned long face : faces) {
            m_data.faceuses.Add(IwFaceuseData{face, sense});
            ++shell.numFaceuses;
        }
        m_data.shells.Add(shell);
        return m_data.shells.GetSize() - 1;
    }

    unsigned long Region(unsigned long firstShell, unsigned long numShells, bool open,
                         unsigned long enclosingVoid = IW_NO_RECORD) {
        m_data.regions.Add(IwRegionData{firstShell, numShells, open, enclosingVoid});
        m_data.numRegions = m_data.regions.GetSize() - m_data.firstRegion;
        return m_data.regions.GetSize() - 1;
    }

    // The partner links the shell convertor writes: uses grouped by edge, one or two per edge.
    void PairAsWritten() {
        std::vector<std::vector<unsigned long>> usesOf(m_data.edges.GetSize());
        for (unsigned long u = 0; u < m_data.edgeuses.GetSize(); ++u)
            if (m_data.edgeuses[u].kind == IW_EU_EDGE && m_data.edgeuses[u].element < usesOf.size())
                usesOf[m_data.edgeuses[u].element].push_back(u);
        for (unsigned long e = 0; e < m_data.edges.GetSize(); ++e) {
            const std::vector<unsigned long>& uses = usesOf[e];
            const long u1 = static_cast<long>(uses[0]);
            m_data.edges[e].firstEdgeuse = uses[0];
            if (uses.size() == 1) {
                SetLinks(u1, ~u1, u1);
                continue;
            }
            const long u2 = static_cast<long>(uses[1]);
            if (m_data.edgeuses[uses[0]].sense == m_data.edgeuses[uses[1]].sense) {
                SetLinks(u1, ~u2, u1);
                SetLinks(u2, ~u1, u2);
            } else {
                SetLinks(u1, ~u1, ~u2);
                SetLinks(u2, u1, u2);
            }
        }
    }

    // Links for any number of faces round an edge, from the geometry: going round the edge,
    // each face is crossed from its side facing back to its side facing on, and each region
    // from the face before it to the face after it. A face's upward side (its use of
    // orientation 1) lies on its normal's side.
    void LinkRoundEdges() {
        for (unsigned long e = 0; e < m_data.edges.GetSize(); ++e) {
            const IwVector3d start = m_data.vertices[m_data.edges[e].startVertex].point;
            IwVector3d axis = m_data.vertices[m_data.edges[e].endVertex].point - start;
            axis.Unitize();
            IwVector3d reference =
                std::fabs(axis.x) < 0.9 ? IwVector3d(1, 0, 0) : IwVector3d(0, 1, 0);
            reference = reference - axis * reference.Dot(axis);
            reference.Unitize();
            struct Around {
                double angle;
                unsigned long use;
                bool normalFacesOn;
            };
            std::vector<Around> around;
            for (unsigned long u = 0; u < m_data.edgeuses.GetSize(); ++u) {
                if (m_data.edgeuses[u].element != e)
                    continue;
                const auto* plane = static_cast<const Plane*>(m_data.surfaces[SurfaceOf(u)]);
                IwVector3d inward = plane->Centre() - start;
                inward = inward - axis * inward.Dot(axis);
                const double angle =
                    std::atan2(inward.Dot(axis.Cross(reference)), inward.Dot(reference));
                around.push_back({angle, u, plane->Normal().Dot(axis.Cross(inward)) > 0});
            }
            std::sort(around.begin(), around.end(),
                      [](const Around& a, const Around& b) { return a.angle < b.angle; });
            m_data.edges[e].firstEdgeuse = around[0].use;
            for (std::size_t i = 0; i < around.size(); ++i) {
                const Around& here = around[i];
                const Around& after = around[(i + 1) % around.size()];
                const long use = static_cast<long>(here.use);
                const long next = static_cast<long>(after.use);
                // Code of the use on the side facing on, and of the next face's side facing back.
                const long on = here.normalFacesOn ? use : ~use;
                const long back = after.normalFacesOn ? ~next : next;
                const long crossing = here.normalFacesOn ? ~use : use;
                SetLink(crossing, on);
                SetLink(on, back);
            }
        }
    }

    // The surface of the face whose loop holds the edge use.
    unsigned long SurfaceOf(unsigned long edgeuse) const {
        const unsigned long loop = m_data.edgeuses[edgeuse].loop;
        for (unsigned long f = 0; f < m_data.faces.GetSize(); ++f)
            if (loop >= m_data.faces[f].firstLoop &&
                loop < m_data.faces[f].firstLoop + m_data.faces[f].numLoops)
                return m_data.faces[f].surface;
        return 0;
    }

private:
    // The use of the image of the piece from a to b, its edge made once for each image.
    IwEUData SurfaceUse(const IwSurface& surface, const IwVector2d& a, const IwVector2d& b,
                        unsigned long loop, bool trimCurve) {
        IwVector3d pa, pb, quarter, middle;
        surface.EvaluatePoint(a, pa);
        surface.EvaluatePoint(b, pb);
        surface.EvaluatePoint(a + (b - a) * 0.25, quarter);
        surface.EvaluatePoint(a + (b - a) * 0.5, middle);
        const unsigned long from = Vertex(pa);
        const unsigned long to = Vertex(pb);
        IwEUData use;
        use.loop = loop;
        use.element = m_data.edges.GetSize();
        for (unsigned long e = 0; e < m_data.edges.GetSize(); ++e) {
            const IwEdgeData& edge = m_data.edges[e];
            IwVector3d edgeMiddle, edgeQuarter;
            m_data.curves[edge.curve]->EvaluatePoint(0.5, edgeMiddle);
            m_data.curves[edge.curve]->EvaluatePoint(0.25, edgeQuarter);
            if (std::minmax(edge.startVertex, edge.endVertex) == std::minmax(from, to) &&
                edgeMiddle.DistanceBetween(middle) < 1e-9) {
                use.element = e;
                use.sense = edgeQuarter.DistanceBetween(quarter) < 1e-9;
            }
        }
        if (use.element == m_data.edges.GetSize()) {
            IwEdgeData record;
            record.curve = m_data.curves.GetSize();
            m_data.curves.Add(new (m_context) SurfaceSegment(surface, a, b));
            record.interval = IwExtent1d(0, 1);
            record.startVertex = from;
            record.endVertex = to;
            m_data.edges.Add(record);
        }
        if (trimCurve) {
            const IwVector2d start = use.sense ? a : b;
            const IwVector2d end = use.sense ? b : a;
            IwBSplineCurve* line = nullptr;
            IwBSplineCurve::CreateLineSegment(m_context, 2, IwVector3d(start.x, start.y, 0),
                                              IwVector3d(end.x, end.y, 0), line);
            use.uvCurve = m_data.curves.GetSize();
            m_data.curves.Add(line);
        }
        return use;
    }

    void SetLinks(long use, long first, long second) {
        m_data.edgeuses[static_cast<unsigned long>(use)].partners[0] = first;
        m_data.edgeuses[static_cast<unsigned long>(use)].partners[1] = second;
    }
    // The link after code (a use v, or ~v its mate) is to.
    void SetLink(long code, long to) {
        const bool mate = code < 0;
        const unsigned long record = static_cast<unsigned long>(mate ? ~code : code);
        m_data.edgeuses[record].partners[mate ? 1 : 0] = to;
    }

    IwBrepData& m_data;
    const IwContext& m_context;
    std::map<std::pair<unsigned long, unsigned long>, unsigned long> m_edges;
    std::map<std::tuple<double, double, double>, unsigned long> m_vertexAt;
};

} // namespace topotest
