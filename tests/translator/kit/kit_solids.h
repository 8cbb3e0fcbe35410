#pragma once

// Kit B-reps for the tests of the way back: boxes, cavities, shared and hanging faces written as
// B-rep data records, their planes and lines then replaced by kit B-splines of the same
// parameterization (the geometry the converter back takes).

#include "topology_fixtures.h"

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwBrep.h"
#include "IwBrepData.h"

#include <vector>

namespace sx::test {

// Replaces every surface of data by the bilinear B-spline through its corners over [0, 1]², and
// every other curve (the writer's lines and straight pieces on planes) by the straight B-spline
// between its ends over [0, 1].
inline void UseBSplineGeometry(IwBrepData& data, const IwContext& context) {
    // Curves first: the writer's pieces on surfaces evaluate through them.
    for (unsigned long i = 0; i < data.curves.GetSize(); ++i) {
        IwCurve* curve = data.curves[i];
        if (curve->IsKindOf(IW_BSPLINE_CURVE_TYPE))
            continue;
        IwVector3d start, end;
        curve->EvaluatePoint(0.0, start);
        curve->EvaluatePoint(1.0, end);
        IwBSplineCurve* segment = nullptr;
        IwBSplineCurve::CreateLineSegment(context, 3, start, end, segment);
        delete curve;
        data.curves[i] = segment;
    }
    for (unsigned long i = 0; i < data.surfaces.GetSize(); ++i) {
        IwSurface* surface = data.surfaces[i];
        IwVector3d p00, p01, p10, p11;
        surface->EvaluatePoint(IwVector2d(0, 0), p00);
        surface->EvaluatePoint(IwVector2d(0, 1), p01);
        surface->EvaluatePoint(IwVector2d(1, 0), p10);
        surface->EvaluatePoint(IwVector2d(1, 1), p11);
        IwBSplineSurface* patch = nullptr;
        IwBSplineSurface::CreateBilinearSurface(context, p00, p01, p10, p11, patch);
        delete surface;
        data.surfaces[i] = patch;
    }
}

// Writes kit solids and sheets as records and builds them into one B-rep.
class KitSolidWriter {
public:
    explicit KitSolidWriter(const IwContext& context)
        : m_context(context), m_writer(m_data, context) {}

    topotest::RecordWriter& Records() { return m_writer; }
    IwBrepData& Data() { return m_data; }

    // A closed region of the box, with further boxes as its voids; its first shell's index.
    // The boxes' normals point out of them: out of the solid through its outer shell (sense
    // true), into it through a void's.
    unsigned long Solid(const IwVector3d& min, const IwVector3d& max,
                        const std::vector<std::pair<IwVector3d, IwVector3d>>& voids = {},
                        unsigned long enclosingVoid = IW_NO_RECORD) {
        const unsigned long first = m_writer.Shell(m_writer.Box(min, max), true);
        for (const auto& [low, high] : voids)
            m_writer.Shell(m_writer.Box(low, high), false);
        m_writer.Region(first, 1 + voids.size(), false, enclosingVoid);
        return first;
    }

    // An open region of one shell holding both sides of each face.
    void Sheet(const std::vector<unsigned long>& faces) {
        IwShellData shell;
        shell.firstFaceuse = m_data.faceuses.GetSize();
        for (unsigned long face : faces) {
            m_data.faceuses.Add(IwFaceuseData{face, true});
            m_data.faceuses.Add(IwFaceuseData{face, false});
            shell.numFaceuses += 2;
        }
        m_data.shells.Add(shell);
        m_writer.Region(m_data.shells.GetSize() - 1, 1, true);
    }

    // The B-rep of the records (null when the kit refuses them); links written from the
    // geometry when roundEdges, else as the shell convertor pairs uses.
    IwBrep* Build(bool roundEdges = false) {
        if (roundEdges)
            m_writer.LinkRoundEdges();
        else
            m_writer.PairAsWritten();
        GiveTrimCurves();
        UseBSplineGeometry(m_data, m_context);
        auto* brep = new (m_context) IwBrep(0.001);
        IwTA<IwAttribute*> attributes;
        if (brep->MakeTopologyFromData(m_data, attributes, 0, 1) != IW_SUCCESS) {
            delete brep;
            return nullptr;
        }
        return brep;
    }

private:
    // Gives every edge use without a trim curve the straight one along its edge, the parameters
    // of the edge's ends found on the face's plane (whose axes the writer makes square), so that
    // the kit need not drop the edges.
    void GiveTrimCurves() {
        for (unsigned long u = 0; u < m_data.edgeuses.GetSize(); ++u) {
            IwEUData& use = m_data.edgeuses[u];
            if (use.kind != IW_EU_EDGE || use.uvCurve != IW_NO_RECORD)
                continue;
            const IwSurface& plane = *m_data.surfaces[m_writer.SurfaceOf(u)];
            IwVector3d origin, uEnd, vEnd;
            plane.EvaluatePoint(IwVector2d(0, 0), origin);
            plane.EvaluatePoint(IwVector2d(1, 0), uEnd);
            plane.EvaluatePoint(IwVector2d(0, 1), vEnd);
            const auto uvOf = [&](unsigned long vertex) {
                const IwVector3d d = m_data.vertices[vertex].point - origin;
                const IwVector3d uAxis = uEnd - origin;
                const IwVector3d vAxis = vEnd - origin;
                return IwVector3d(d.Dot(uAxis) / uAxis.Dot(uAxis), d.Dot(vAxis) / vAxis.Dot(vAxis),
                                  0);
            };
            const IwEdgeData& edge = m_data.edges[use.element];
            IwBSplineCurve* trim = nullptr;
            IwBSplineCurve::CreateLineSegment(m_context, 2, uvOf(edge.startVertex),
                                              uvOf(edge.endVertex), trim);
            use.uvCurve = m_data.curves.GetSize();
            m_data.curves.Add(trim);
        }
    }

    const IwContext& m_context;
    IwBrepData m_data{true};
    topotest::RecordWriter m_writer;
};

} // namespace sx::test
