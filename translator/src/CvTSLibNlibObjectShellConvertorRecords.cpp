// The shell convertor's records: every object-model element written once into the kit's B-rep
// data, shared edges and vertices raised to the largest tolerance that asks for them.

#include "CvTSLibShellConvertor.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCurve.h"
#include "CvNlibObjectToTSLib.h"
#include "CvPointFunctions.h"
#include "CvPointerVectorGuard.h"
#include "CvStdSet.h"
#include "CvTSLibConvertPoint.h"
#include "CvTSLibNlibObjectCurves.h"
#include "CvTSLibShared.h"

#include "IwBSplineCurve.h"
#include "IwBrepData.h"
#include "IwLongAttribute.h"
#include "IwSurface.h"

#include <algorithm>
#include <memory>

namespace {

// The record index of a store element not written yet.
constexpr unsigned kNoRecord = ~0u;

// A record on its way into the data: its attribute index list goes with it unless it arrives.
template <class R> struct PendingRecord {
    R record;
    PendingRecord() = default;
    PendingRecord(const PendingRecord&) = delete;
    PendingRecord& operator=(const PendingRecord&) = delete;
    ~PendingRecord() { delete record.attributeIndices; }
    long AppendTo(IwTA<R>& records) {
        const long status = records.Add(record);
        if (status == IW_SUCCESS)
            record.attributeIndices = nullptr;
        return status;
    }
    // Appends the record as the one of store element key, one of count: its index goes to
    // recordIndex and into recordOf.
    long AppendTo(IwTA<R>& records, IwTA<unsigned>& recordOf, unsigned count, unsigned key,
                  unsigned& recordIndex);
};

// Enters value as the record of store element key, one of count; 1001 for a key past the
// count, 1002 when the list cannot be made.
long Enter(IwTA<unsigned>& recordOf, unsigned count, unsigned key, unsigned value) {
    if (recordOf.IsEmpty())
        if (const long status = recordOf.ReSize(count, kNoRecord); status != IW_SUCCESS)
            return status;
    if (key >= recordOf.GetSize())
        return 1001;
    recordOf[key] = value;
    return 1000;
}

template <class R>
long PendingRecord<R>::AppendTo(IwTA<R>& records, IwTA<unsigned>& recordOf, unsigned count,
                                unsigned key, unsigned& recordIndex) {
    recordIndex = records.GetSize();
    if (const long status = Enter(recordOf, count, key, recordIndex); status != 1000)
        return status;
    return AppendTo(records);
}

// The record written for store element key, when there is one.
bool Lookup(const IwTA<unsigned>& recordOf, unsigned key, unsigned& value) {
    if (key >= recordOf.GetSize() || recordOf[key] == kNoRecord)
        return false;
    value = recordOf[key];
    return true;
}

// Puts the converter's current vertices aside for a list of the caller's while it lives.
class CurrentVerticesExchange {
public:
    CurrentVerticesExchange(CvNlibObjectToTSLib& converter, CvStdVector<IwVector3d>& replacement)
        : m_current(converter.GetCurrentVerticesReference()), m_replacement(replacement) {
        m_current.CvSwap(m_replacement);
    }
    ~CurrentVerticesExchange() { m_current.CvSwap(m_replacement); }
    CurrentVerticesExchange(const CurrentVerticesExchange&) = delete;
    CurrentVerticesExchange& operator=(const CurrentVerticesExchange&) = delete;

private:
    CvStdVector<IwVector3d>& m_current;
    CvStdVector<IwVector3d>& m_replacement;
};

// Enters value in set; 1002 when the set cannot grow.
long Enter(CvStdSet<unsigned>& set, unsigned value) {
    set.insert(value);
    return set.IsOkay();
}

// The positions of the vertices the face's loops use, in ascending vertex index order; vertices
// is the caller's empty set, kept for its room.
long CollectFaceVertices(const CvNlibSolidComponents& components, const CvNlibSolidFace& face,
                         CvStdSet<unsigned>& vertices, CvStdVector<IwVector3d>& points) {
    for (const std::uint32_t loopIndex : face.m_loops) {
        const CvNlibSolidLoop* loop = components.GetLoop(loopIndex);
        if (!loop)
            return 1001;
        for (const CvNlibSolidEdgeUse* use : *loop) {
            long status = 1000;
            if (use->m_isEdge) {
                const CvNlibSolidEdge& edge = components.GetEdge(use->m_index);
                if ((status = Enter(vertices, edge.startVertex)) == 1000)
                    status = Enter(vertices, edge.endVertex);
            } else {
                status = Enter(vertices, use->m_index);
            }
            if (status != 1000)
                return status;
        }
    }
    for (const unsigned vertex : vertices)
        points.push_back(CvConvertPoint(components.GetVertex(vertex)));
    return points.IsOkay();
}

// Twice the farther of the distances from the ends of the edge's kit curve to its vertices: the
// tolerance within which the edges meeting at a vertex meet each other, where their curves end
// off it (a file without tolerances of its own, or one written to a looser one). 0 where the
// ends cannot be had.
double VertexGapTolerance(const CvNlibSolidComponents& components, const CvNlibSolidEdge& edge,
                          const IwBSplineCurve& curve) {
    const IwExtent1d interval = curve.GetNaturalInterval();
    IwVector3d start;
    IwVector3d end;
    if (curve.EvaluatePoint(interval.GetMin(), start) != 1000 ||
        curve.EvaluatePoint(interval.GetMax(), end) != 1000)
        return 0.0;
    const point ends[2] = {CvConvertPoint(start), CvConvertPoint(end)};
    const point vertices[2] = {components.GetVertex(edge.startVertex),
                               components.GetVertex(edge.endVertex)};
    return 2.0 * FartherEndGap(ends, vertices);
}

// An edge that closes on one vertex (its ends at one point) but whose closed curve passes that
// vertex away from the curve's ends, as a circle whose own seam lies elsewhere does, runs round
// the curve from the vertex and back to it: the curve is restarted there, so that the kit edge
// starts and ends at its vertex. Curves that start at their vertex, open curves and curves that
// miss the vertex by more than tolerance are kept as they are.
long StartClosedCurveAtItsVertex(const IwContext& context, const CvNlibSolidComponents& components,
                                 const CvNlibSolidEdge& edge, double tolerance,
                                 std::unique_ptr<IwBSplineCurve>& curve) {
    const IwVector3d vertex = CvConvertPoint(components.GetVertex(edge.startVertex));
    if (vertex.DistanceBetween(CvConvertPoint(components.GetVertex(edge.endVertex))) > tolerance)
        return 1000;
    const IwExtent1d interval = curve->GetNaturalInterval();
    IwVector3d start;
    IwVector3d end;
    if (const long status = curve->EvaluatePoint(interval.GetMin(), start); status != 1000)
        return status;
    if (const long status = curve->EvaluatePoint(interval.GetMax(), end); status != 1000)
        return status;
    if (start.DistanceBetween(end) > tolerance || start.DistanceBetween(vertex) <= tolerance)
        return 1000;
    bool found = false;
    double t = 0.0;
    double distance = 0.0;
    if (const long status = curve->DropPoint(interval, vertex, tolerance, found, t, distance);
        status != 1000)
        return status;
    if (!found || distance > tolerance)
        return 1000;
    std::unique_ptr<IwBSplineCurve> restarted;
    if (const long status = CvTSLibJoinRoundClosedCurve(context, *curve, t, t, restarted);
        status != 1000)
        return status;
    curve = std::move(restarted);
    return 1000;
}

// An open edge whose curve runs on past a vertex lying on it within tolerance, as a curve
// written whole where its edge used only a part of it does, is cut back there: the curve then
// ends at its vertex, and no point of it moves. Ends that stop short of their vertices, and
// vertices farther than tolerance off the curve, are kept as they are.
long CutAtItsVertices(const CvNlibSolidComponents& components, const CvNlibSolidEdge& edge,
                      double tolerance, IwBSplineCurve& curve) {
    const IwVector3d vertices[2] = {CvConvertPoint(components.GetVertex(edge.startVertex)),
                                    CvConvertPoint(components.GetVertex(edge.endVertex))};
    if (vertices[0].DistanceBetween(vertices[1]) <= tolerance)
        return 1000;
    const IwExtent1d interval = curve.GetNaturalInterval();
    double at[2] = {interval.GetMin(), interval.GetMax()};
    for (int end = 0; end < 2; ++end) {
        IwVector3d point;
        if (const long status = curve.EvaluatePoint(at[end], point); status != 1000)
            return status;
        const double gap = point.DistanceBetween(vertices[end]);
        if (gap <= tolerance)
            continue;
        bool found = false;
        double t = 0.0;
        double distance = 0.0;
        if (const long status =
                curve.DropPoint(interval, vertices[end], tolerance, found, t, distance);
            status != 1000)
            return status;
        IwVector3d foot;
        if (!found || distance > tolerance || curve.EvaluatePoint(t, foot) != 1000 ||
            foot.DistanceBetween(point) > gap + tolerance)
            continue;
        at[end] = t;
    }
    if (!(at[0] < at[1]) || (at[0] == interval.GetMin() && at[1] == interval.GetMax()))
        return 1000;
    return curve.Trim(IwExtent1d(at[0], at[1]));
}

} // namespace

long CvTSLibShellConvertor::ConvertBrep(const CvNlibBrep* brep) {
    const unsigned long firstShell = m_data->shells.GetSize();
    CvStdVector<CvNlibShellFaces> solids;
    long status = CvFindTouchingSolids(m_components, *brep, solids);
    if (status != 1000)
        return status;
    if (solids.size() != 0)
        return ConvertTouchingSolids(solids);
    if (brep->IsOpenShell()) {
        for (const CvNlibShell* shell : brep->GetOpenShells()) {
            if ((status = ConvertShell(shell, true, true, false)) != 1000)
                return status;
        }
    } else {
        const CvNlibShellPairs& shells = brep->GetClosedShells();
        if (shells.size() > 1 && !brep->IsOuterShellFirst())
            return 1001;
        for (const CvStdPair<CvNlibShell*, bool>& pair : shells) {
            if ((status = ConvertShell(pair.first, false, pair.second, false)) != 1000)
                return status;
        }
    }
    IwRegionData region;
    region.firstShell = firstShell;
    region.numShells = m_data->shells.GetSize() - firstShell;
    region.open = brep->IsOpenShell();
    if ((status = m_data->regions.Add(region)) != IW_SUCCESS)
        return status;
    ++m_data->numRegions;
    return 1000;
}

long CvTSLibShellConvertor::ConvertTouchingSolids(const CvStdVector<CvNlibShellFaces>& solids) {
    m_data->solid = true;
    for (const CvNlibShellFaces& faces : solids) {
        CvNlibShell shell(m_components);
        IwRegionData region;
        region.firstShell = m_data->shells.GetSize();
        region.numShells = 1;
        long status = shell.SetFaces(faces, true, true);
        if (status == 1000)
            status = ConvertShell(&shell, false, true, false);
        if (status == 1000 && (status = m_data->regions.Add(region)) == IW_SUCCESS)
            ++m_data->numRegions;
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvTSLibShellConvertor::ConvertShell(const CvNlibShell* shell, bool bothSides, bool keepSenses,
                                         bool flip) {
    if (!keepSenses)
        flip = !flip;
    PendingRecord<IwShellData> pending;
    pending.record.firstFaceuse = m_data->faceuses.GetSize();
    for (const CvStdPair<unsigned, bool>& use : shell->GetFaces()) {
        unsigned face = 0;
        if (const long status = ConvertFace(use.first, face); status != 1000)
            return status;
        IwFaceuseData faceuse;
        faceuse.face = face;
        faceuse.sense = flip ? !use.second : use.second;
        if (const long status = m_data->faceuses.Add(faceuse); status != IW_SUCCESS)
            return status;
        if (bothSides) {
            faceuse.sense = !faceuse.sense;
            if (const long status = m_data->faceuses.Add(faceuse); status != IW_SUCCESS)
                return status;
        }
    }
    pending.record.numFaceuses = m_data->faceuses.GetSize() - pending.record.firstFaceuse;
    if (const long status = ConvertAttributes(shell->GetFirstAttribute(), pending.record);
        status != 1000)
        return status;
    return pending.AppendTo(m_data->shells);
}

long CvTSLibShellConvertor::ConvertFace(unsigned faceIndex, unsigned& recordIndex) {
    if (Lookup(m_faceRecords, faceIndex, recordIndex))
        return 1000;
    const CvNlibSolidFace* face = m_components.GetFace(faceIndex);
    if (!face)
        return 1001;
    m_faceVertexIndices.clear();
    m_faceVertices.clear();
    const CurrentVerticesExchange exchange(m_converter, m_faceVertices);
    if (const long status = CollectFaceVertices(m_components, *face, m_faceVertexIndices,
                                                m_converter.GetCurrentVerticesReference());
        status != 1000)
        return status;

    IwSurface* made = nullptr;
    bool parameterizationOwn = false;
    if (const long status = m_converter.ConvertSurface(face->m_surface, made, parameterizationOwn);
        status != 1000)
        return status;
    std::unique_ptr<IwSurface> surface(made);
    PendingRecord<IwFaceData> pending;
    IwFaceData& record = pending.record;
    record.surface = m_data->surfaces.GetSize();
    if (const long status = m_data->surfaces.Add(surface.get()); status != IW_SUCCESS)
        return status;
    surface.release();
    record.uvDomain = made->GetNaturalUVDomain();
    record.tolerance = face->m_tolerance > m_converter.Get3dTolerance() ? face->m_tolerance : 0.0;
    record.firstLoop = m_data->loops.GetSize();

    const CvStdVector<std::uint32_t>& loops = face->m_loops;
    record.numLoops = loops.size();
    // The outer loop goes first: where the store does not say the first loop is, the first
    // loop of edges trades places with it.
    std::size_t outer = 0;
    if (!face->m_firstLoopIsOuter) {
        const auto edgeLoop = std::find_if(loops.begin(), loops.end(), [this](std::uint32_t loop) {
            const CvNlibSolidLoop* solidLoop = m_components.GetLoop(loop);
            return solidLoop && !solidLoop->IsVertexLoop();
        });
        if (edgeLoop != loops.end())
            outer = static_cast<std::size_t>(edgeLoop - loops.begin());
    }
    // On a closed surface too: the seam split keeps the curves of a face it leaves as it is.
    const IwSurface* trimSurface = parameterizationOwn ? made : nullptr;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const std::size_t at = i == 0 ? outer : (i == outer ? 0 : i);
        if (const long status = ConvertLoop(loops[at], record.tolerance, trimSurface);
            status != 1000)
            return status;
    }
    if (const long status = ConvertAttributes(face->m_attributes, record); status != 1000)
        return status;
    return pending.AppendTo(m_data->faces, m_faceRecords, m_components.GetNumberFaces(), faceIndex,
                            recordIndex);
}

long CvTSLibShellConvertor::ConvertLoop(unsigned loopIndex, double tolerance,
                                        const IwSurface* surface) {
    const CvNlibSolidLoop* loop = m_components.GetLoop(loopIndex);
    if (!loop)
        return 1001;
    IwLoopData loopRecord;
    loopRecord.firstEdgeuse = m_data->edgeuses.GetSize();
    const unsigned long loopRecordIndex = m_data->loops.GetSize();
    if (loop->IsVertexLoop()) {
        unsigned vertex = 0;
        if (const long status = ConvertVertex((*loop)[0]->m_index, tolerance, vertex);
            status != 1000)
            return status;
        IwEUData use;
        use.kind = IW_EU_LONE_VERTEX;
        use.element = vertex;
        use.loop = loopRecordIndex;
        use.sense = true;
        use.uvCurve = IW_NO_RECORD;
        if (const long status = m_data->edgeuses.Add(use); status != IW_SUCCESS)
            return status;
        loopRecord.numEdgeuses = 1;
        loopRecord.vertexLoop = true;
        loopRecord.vertex = vertex;
        return m_data->loops.Add(loopRecord);
    }
    loopRecord.numEdgeuses = loop->size();
    if (const long status = m_data->loops.Add(loopRecord); status != IW_SUCCESS)
        return status;
    if (loop->size() == 0)
        return 1001;
    for (const CvNlibSolidEdgeUse* solidUse : *loop) {
        IwEUData use;
        long status = 1000;
        if (solidUse->m_isEdge) {
            unsigned edge = 0;
            status = ConvertEdge(solidUse->m_index, tolerance, edge);
            if (status == 1000 && surface)
                status = ConvertTrimCurve(*solidUse, *surface, edge, use.uvCurve);
            use.kind = IW_EU_EDGE;
            use.element = edge;
        } else {
            unsigned vertex = 0;
            status = ConvertVertex(solidUse->m_index, tolerance, vertex);
            use.kind = loop->size() == 1 ? IW_EU_LONE_VERTEX : IW_EU_VERTEX;
            use.element = vertex;
        }
        if (status != 1000)
            return status;
        use.loop = loopRecordIndex;
        use.sense = solidUse->m_forward;
        if ((status = m_data->edgeuses.Add(use)) != IW_SUCCESS)
            return status;
    }
    return 1000;
}

long CvTSLibShellConvertor::ConvertEdge(unsigned edgeIndex, double tolerance,
                                        unsigned& recordIndex) {
    if (Lookup(m_edgeRecords, edgeIndex, recordIndex)) {
        IwEdgeData& record = m_data->edges[recordIndex];
        if (tolerance > record.tolerance) {
            record.tolerance = tolerance;
            FixVertexTolerance(record.startVertex, tolerance);
            FixVertexTolerance(record.endVertex, tolerance);
        }
        return 1000;
    }
    if (edgeIndex >= m_components.GetNumberEdges())
        return 1001;
    const CvNlibSolidEdge& edge = m_components.GetEdge(edgeIndex);
    IwBSplineCurve* made = nullptr;
    if (const long status = m_converter.ConvertCurve(3, edge.curve, made); status != 1000)
        return status;
    std::unique_ptr<IwBSplineCurve> curve(made);
    PendingRecord<IwEdgeData> pending;
    IwEdgeData& record = pending.record;
    record.tolerance = std::max(edge.HoldingTolerance(), tolerance);
    if (const long status =
            StartClosedCurveAtItsVertex(m_converter.GetContext(), m_components, edge,
                                        std::max(record.tolerance, m_data->tolerance), curve);
        status != 1000)
        return status;
    double claimed = 0.0;
    if (const long status = ClaimedTolerance(edge, tolerance, claimed); status != 1000)
        return status;
    if (const long status = CutAtItsVertices(m_components, edge,
                                             std::max(record.tolerance, m_data->tolerance), *curve);
        status != 1000)
        return status;
    // The kit holds an edge to the larger of its tolerance and the working tolerance.
    if (const double gaps = VertexGapTolerance(m_components, edge, *curve);
        gaps > std::max(record.tolerance, m_data->tolerance) &&
        gaps <= CvToleranceRaises::Limit(claimed)) {
        record.tolerance = gaps;
        // Curves ending within what the file claims of their vertex meet within twice that.
        m_raises.Add(gaps, claimed, 2.0 * claimed);
    }
    record.curve = m_data->curves.GetSize();
    if (const long status = m_data->curves.Add(curve.get()); status != IW_SUCCESS)
        return status;
    record.interval = curve.release()->GetNaturalInterval();
    unsigned start = 0;
    unsigned end = 0;
    if (const long status = ConvertVertex(edge.startVertex, record.tolerance, start);
        status != 1000)
        return status;
    if (const long status = ConvertVertex(edge.endVertex, record.tolerance, end); status != 1000)
        return status;
    record.startVertex = start;
    record.endVertex = end;
    if (m_markup) {
        if (const long status = Markup(edgeIndex, record); status != 1000)
            return status;
    }
    return pending.AppendTo(m_data->edges, m_edgeRecords, m_components.GetNumberEdges(), edgeIndex,
                            recordIndex);
}

long CvTSLibShellConvertor::ClaimedTolerance(const CvNlibSolidEdge& edge, double faceTolerance,
                                             double& claimed) {
    if (m_vertexClaims.IsEmpty()) {
        if (const long status = m_vertexClaims.ReSize(m_components.GetNumberVertices(), 0.0);
            status != IW_SUCCESS)
            return status;
        for (unsigned e = 0; e < m_components.GetNumberEdges(); ++e) {
            const CvNlibSolidEdge& other = m_components.GetEdge(e);
            for (const unsigned vertex : {other.startVertex, other.endVertex})
                if (const unsigned joined = JoinedVertex(vertex); joined < m_vertexClaims.GetSize())
                    m_vertexClaims[joined] =
                        std::max(m_vertexClaims[joined], other.HoldingTolerance());
        }
    }
    claimed = std::max(faceTolerance, m_data->tolerance);
    for (const unsigned vertex : {edge.startVertex, edge.endVertex})
        if (const unsigned joined = JoinedVertex(vertex); joined < m_vertexClaims.GetSize())
            claimed = std::max(claimed, m_vertexClaims[joined]);
    return 1000;
}

long CvTSLibShellConvertor::ConvertVertex(unsigned vertexIndex, double tolerance,
                                          unsigned& recordIndex) {
    vertexIndex = JoinedVertex(vertexIndex);
    if (Lookup(m_vertexRecords, vertexIndex, recordIndex)) {
        FixVertexTolerance(recordIndex, tolerance);
        return 1000;
    }
    if (vertexIndex >= m_components.GetNumberVertices())
        return 1001;
    PendingRecord<IwVertexData> pending;
    pending.record.point = CvConvertPoint(m_components.GetVertex(vertexIndex));
    pending.record.tolerance = tolerance;
    if (m_markup) {
        if (const long status = Markup(vertexIndex, pending.record); status != 1000)
            return status;
    }
    return pending.AppendTo(m_data->vertices, m_vertexRecords, m_components.GetNumberVertices(),
                            vertexIndex, recordIndex);
}

void CvTSLibShellConvertor::FixVertexTolerance(unsigned recordIndex, double tolerance) {
    IwVertexData& record = m_data->vertices[recordIndex];
    if (tolerance > record.tolerance)
        record.tolerance = tolerance;
}

long CvTSLibShellConvertor::Markup(unsigned index, IwAttributeData& data) {
    IwAttribute* attribute = new (m_converter.GetContext())
        IwLongAttribute(kCvMarkupAttributeId, IW_AB_COPY, static_cast<long>(index));
    if (!attribute)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    return AddAttribute(attribute, data);
}

long CvTSLibShellConvertor::AddAttribute(IwAttribute* attribute, IwAttributeData& data) {
    const unsigned long position = m_attributes.GetSize();
    if (const long status = m_attributes.Add(attribute); status != IW_SUCCESS) {
        delete attribute;
        return status;
    }
    if (!data.attributeIndices) {
        data.attributeIndices = new (m_converter.GetContext()) IwTA<unsigned long>;
        if (!data.attributeIndices)
            return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    }
    return data.attributeIndices->Add(position);
}

long CvTSLibShellConvertor::ConvertAttributes(const CvNlibAttribute* chain, IwAttributeData& data) {
    CvStdVector<IwAttribute*> attributes;
    CvPointerVectorGuard<IwAttribute> guard(attributes);
    if (const long status = m_converter.ConvertAttributes(chain, attributes); status != 1000)
        return status;
    guard.Disarm();
    for (unsigned i = 0; i < attributes.size(); ++i) {
        if (const long status = AddAttribute(attributes[i], data); status != 1000) {
            for (unsigned rest = i + 1; rest < attributes.size(); ++rest)
                delete attributes[rest];
            return status;
        }
    }
    return 1000;
}
