#include "CvNlibSatCreator.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionParameterCorrection.h"
#include "CvNlibCollectionSolidComponents.h"
#include "CvNlibCollectionStore.h"
#include "CvNlibCurve.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibSatWriteShared.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"
#include "CvSatEntityBody.h"
#include "CvSatEntityCoedge.h"
#include "CvSatEntityCurve.h"
#include "CvSatEntityEdge.h"
#include "CvSatEntityFace.h"
#include "CvSatEntityLoop.h"
#include "CvSatEntityLump.h"
#include "CvSatEntityPcurve.h"
#include "CvSatEntityShell.h"
#include "CvSatEntitySurface.h"
#include "CvSatEntityVertex.h"
#include "CvSatEntityWire.h"
#include "CvSatFile.h"
#include "CvSatSubtypeIntcur.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"
#include "nlib/splitting.h"

#include <cstdio>
#include <typeinfo>

namespace {

// Coedge senses are a word from this version on, an integer before.
constexpr int kLastLegacySenseVersion = 201;
// Wires hang off shells, with a subshell and a side, from this version on.
constexpr int kShellWireVersion = 107;

template <class Record> Record* RecordAt(CvSatFile& file, int index) {
    return static_cast<Record*>(file.GetEntity(index));
}

// Links the records of indices through next, the last to -1; 1005 for no records.
template <class Record>
long ChainRecords(CvSatFile& file, const CvStdVector<int>& indices, int Record::*next) {
    long status = cv_assert2(indices.size() > 0, kSatWriteSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    for (unsigned i = 0; i < indices.size(); ++i)
        RecordAt<Record>(file, indices[i])->*next = i + 1 < indices.size() ? indices[i + 1] : -1;
    return 1000;
}

// The fields of a new edge from its vertices at the NURBS range (start, end) of its curve.
long FillEdge(CvSatEntityEdge& edge, int startVertex, double start, int endVertex, double end,
              unsigned coedge, int curve) {
    edge.startVertex = startVertex;
    edge.startParameter = start;
    edge.endVertex = endVertex;
    edge.endParameter = end;
    edge.coedge = static_cast<int>(coedge);
    edge.curve = curve;
    edge.reversed = false;
    edge.textLength = "7";
    edge.text = "unknown";
    return edge.CopiedFieldsOkay();
}

// The NURBS record of c to read: c's own when c is a plain NURBS curve with a sound record, which
// an exact copy would only repeat, else an exact copy in workspace (a class derived from the NURBS
// curve may make its copies its own way). The status of the copy.
long NurbsToRead(const CvNlibCurve& c, double tolerance, stacks* workspace, const curve*& out) {
    if (typeid(c) == typeid(CvNlibCURVE)) {
        const curve* own = static_cast<const CvNlibCURVE&>(c).GetCurve();
        if (U_curpar(own, nullptr, nullptr) == 0) {
            out = own;
            return 1000;
        }
    }
    curve* copy = nullptr;
    const long status = c.MakeSingleNurbs(workspace, CvNlibCurveNurbsExact, tolerance, copy);
    out = copy;
    return status;
}

// Whether c is a chain whose members do not meet within tolerance: a parameter-space curve that
// jumps across a surface's seam, or at a pole where the model-space edge stays put.
bool Jumps(const CvNlibCurve& c, double tolerance) {
    if (c.GetMinorType() != CvNlibCurveMinorComposite)
        return false;
    const auto& chain = static_cast<const CvNlibCompositeCurve&>(c);
    point previousEnd{};
    for (CvNlibCurve* const* member = chain.Begin(); member != chain.End(); ++member) {
        point start{};
        point end{};
        if ((*member)->GetEndPoints(start, end) != 1000)
            return false;
        if (member != chain.Begin() && Distance(previousEnd, start) > tolerance)
            return true;
        previousEnd = end;
    }
    return false;
}

// Whether the parameters of s are those of its NURBS form: a plane's form is the bilinear patch
// over its own parameter rectangle, so its parameters are the form's too.
bool HasNurbsFormParameters(const CvNlibSurface& s) {
    return s.NurbsParameterizationCorrect() || s.GetMinorType() == CvNlibSurfaceMinorPlane;
}

// The last u knot of the NURBS form of s, made at tolerance in ws unless s is a plain NURBS
// surface: the knot about which the form of s turned inside out runs its u the other way.
long LastUKnotOfNurbsForm(const CvNlibSurface& s, double tolerance, stacks* ws, double& knot) {
    surface* form = nullptr;
    if (typeid(s) == typeid(CvNlibSURFACE)) {
        form = const_cast<surface*>(static_cast<const CvNlibSURFACE&>(s).GetSurface());
    } else if (const long status = s.MakeNurbs(ws, tolerance, form); status != 1000) {
        return status;
    }
    long n = 0, m = 0, r = 0, last = 0;
    hpoint** net = nullptr;
    short p = 0, q = 0;
    double *u = nullptr, *v = nullptr;
    if (U_surbre(form, &n, &m, &net, &p, &q, &r, &last, &u, &v) != 0)
        return 1001;
    knot = u[r];
    return 1000;
}

// The NLib curve, made in ws, that runs as uv does in the parameters of the NURBS form of s,
// which is what a face on s is written on: uv's own curve where those are the parameters of s,
// else carried over; null where it cannot be carried. An inside-out surface's form is its base's
// with u running from the form's last u knot down, so uv is carried onto the base's form and
// mirrored there. A curve carried over is fitted within carriedFit in model space, and fit tells
// how far, in model space, the curve made may stray from uv's image: tolerance, or carriedFit
// where it was carried.
long MakeNurbsFormPcurve(const CvNlibCurve& uv, const CvNlibSurface& s, double tolerance,
                         double carriedFit, stacks* ws, curve*& out, double& fit) {
    out = nullptr;
    fit = tolerance;
    if (HasNurbsFormParameters(s))
        return uv.MakeSingleNurbs(ws, CvNlibCurveNurbsExact, tolerance, out);
    if (s.GetMinorType() == CvNlibSurfaceMinorInverted) {
        const CvNlibSurface* base = static_cast<const CvNlibInvertedSurface&>(s).GetBaseSurface();
        double knot = 0.0;
        CvNlibStack scratch;
        long status =
            base ? MakeNurbsFormPcurve(uv, *base, tolerance, carriedFit, ws, out, fit) : 1000;
        if (status != 1000 || !out)
            return status;
        if ((status = LastUKnotOfNurbsForm(*base, tolerance, scratch(), knot)) != 1000) {
            out = nullptr;
            return status == 1002 ? status : 1000;
        }
        double rows[4][4] = {{-1, 0, 0, knot}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        double* pointers[4] = {rows[0], rows[1], rows[2], rows[3]};
        const rmatrix mirror{3, 3, pointers};
        return N_curtra(out, &mirror) == 0 ? 1000 : 1001;
    }
    if (!s.CanCorrectForNurbsParameterization())
        return 1000;
    CvNlibCurve* made = nullptr;
    long status =
        CorrectForNurbsParameterizationWithinModelTolerance(&s, &uv, carriedFit, ws, made);
    const CvStdAutoPtr<CvNlibCurve> carried(made);
    if (status != 1000)
        return status == 1002 ? status : 1000;
    fit = carriedFit;
    return carried->MakeSingleNurbs(ws, CvNlibCurveNurbsExact, tolerance, out);
}

// Whether uv, the parameter-space curve of use on surface, ends there within allowance of the
// use's vertices, not beyond the surface's domain; also where the surface cannot tell.
bool EndsAtVertices(const CvNlibSolidComponents& components, const CvNlibSolidEdgeUse& use,
                    const CvNlibCurve& uv, const CvNlibSurface& surface, double allowance) {
    const CvNlibSolidEdge& edge = components.GetEdge(use.m_index);
    const point start = components.GetVertex(use.m_forward ? edge.startVertex : edge.endVertex);
    const point end = components.GetVertex(use.m_forward ? edge.endVertex : edge.startVertex);
    point a{}, b{}, onA{}, onB{};
    if (!surface.CanEvaluate() || uv.GetEndPoints(a, b) != 1000)
        return true;
    return surface.Evaluate(a.x, a.y, onA) == 1000 && surface.Evaluate(b.x, b.y, onB) == 1000 &&
           Distance(onA, start) <= allowance && Distance(onB, end) <= allowance;
}

} // namespace

long CvNlibSatCreator::WriteBrep(const CvNlibBrep* brep) {
    m_edges.clear();
    m_vertices.clear();
    m_jumpingPcurves = 0;
    m_unconvertedPcurves = 0;
    m_strayingPcurves = 0;
    // The records every body makes: body, lump and shell; a face and its surface; a loop; two
    // coedges, an edge and its curve per edge; a vertex and its point. Pcurves, attributes and
    // further lumps and shells come on top.
    const CvNlibSolidComponents& components = brep->GetComponents();
    long status = m_file.ReserveEntities(
        3 + 2 * components.GetNumberFaces() + components.GetNumberLoops() +
        4 * components.GetNumberEdges() + 2 * components.GetNumberVertices());
    if (status != 1000)
        return status;
    // A body refused part way leaves none of its records behind: a caller that goes on to the
    // next object must still get a whole file.
    const unsigned recordsBefore = m_file.GetNumberEntities();
    int index = -1;
    if ((status = WriteBody(brep, index)) != 1000) {
        m_file.RemoveEntitiesFrom(recordsBefore);
        return status;
    }
    if ((status = AddTopLevel(index)) == 1000)
        NoteLostPcurves();
    return status;
}

void CvNlibSatCreator::NoteLostPcurves() {
    const unsigned lost = m_jumpingPcurves + m_unconvertedPcurves + m_strayingPcurves;
    if (lost == 0)
        return;
    char text[320];
    std::snprintf(text, sizeof text,
                  "A B-rep is written with %u %s without %s parameter-space curve%s: %u %s across "
                  "a surface's seam or at a pole, %u could not be converted, %u %s off %s "
                  "vertices; a reader finds each from its edge on the surface",
                  lost, lost == 1 ? "coedge" : "coedges", lost == 1 ? "its" : "their",
                  lost == 1 ? "" : "s", m_jumpingPcurves, m_jumpingPcurves == 1 ? "jumps" : "jump",
                  m_unconvertedPcurves, m_strayingPcurves, m_strayingPcurves == 1 ? "ends" : "end",
                  m_strayingPcurves == 1 ? "its coedge's" : "their coedges'");
    NoteWarning(text);
}

long CvNlibSatCreator::WriteBody(const CvNlibBrep* brep, int& index) {
    CvSatEntityBody* body = nullptr;
    long status = AddRecord(brep->GetFirstAttribute(), body, index);
    if (status != 1000)
        return status;
    const int bodyIndex = index;
    const CvNlibSolidComponents& components = brep->GetComponents();
    CvStdVector<int> lumps;
    if (brep->IsOpenShell()) {
        for (const CvNlibShell* shell : brep->GetOpenShells()) {
            CvSatEntityLump* lump = nullptr;
            int lumpIndex = -1, shellIndex = -1;
            if ((status = AddRecord(nullptr, lump, lumpIndex)) != 1000 ||
                (status = WriteShell(components, shell, true, lumpIndex, shellIndex)) != 1000)
                return status;
            lump = RecordAt<CvSatEntityLump>(m_file, lumpIndex);
            lump->shell = shellIndex;
            lump->body = bodyIndex;
            lumps.push_back(lumpIndex);
        }
        if ((status = lumps.IsOkay()) != 1000 ||
            (status = ChainRecords(m_file, lumps, &CvSatEntityLump::nextLump)) != 1000)
            return status;
    } else {
        CvSatEntityLump* lump = nullptr;
        int lumpIndex = -1;
        if ((status = AddRecord(nullptr, lump, lumpIndex)) != 1000)
            return status;
        CvStdVector<int> shells;
        for (const CvStdPair<CvNlibShell*, bool>& shell : brep->GetClosedShells()) {
            int shellIndex = -1;
            if ((status = WriteShell(components, shell.first, shell.second, lumpIndex,
                                     shellIndex)) != 1000)
                return status;
            shells.push_back(shellIndex);
        }
        if ((status = shells.IsOkay()) != 1000 ||
            (status = ChainRecords(m_file, shells, &CvSatEntityShell::nextShell)) != 1000)
            return status;
        lump = RecordAt<CvSatEntityLump>(m_file, lumpIndex);
        lump->shell = shells[0];
        lump->body = bodyIndex;
        lumps.push_back(lumpIndex);
        if ((status = lumps.IsOkay()) != 1000)
            return status;
    }
    body = RecordAt<CvSatEntityBody>(m_file, bodyIndex);
    body->lump = lumps[0];
    return 1000;
}

long CvNlibSatCreator::WriteShell(const CvNlibSolidComponents& components, const CvNlibShell* shell,
                                  bool forward, unsigned lump, int& index) {
    CvSatEntityShell* record = nullptr;
    long status = AddRecord(shell->GetFirstAttribute(), record, index);
    if (status != 1000)
        return status;
    const int shellIndex = index;
    record->lump = static_cast<int>(lump);
    const CvNlibShellFaces& faces = shell->GetFaces();
    if (faces.size() == 0) {
        NoteFailure("a shell has no faces");
        return 1001;
    }
    CvStdVector<int> faceIndices;
    for (const CvStdPair<unsigned, bool>& face : faces) {
        int faceIndex = -1;
        if ((status = WriteFace(components, face.first, forward ? face.second : !face.second,
                                shellIndex, faceIndex)) != 1000)
            return status;
        faceIndices.push_back(faceIndex);
    }
    if ((status = faceIndices.IsOkay()) != 1000 ||
        (status = ChainRecords(m_file, faceIndices, &CvSatEntityFace::nextFace)) != 1000)
        return status;
    RecordAt<CvSatEntityShell>(m_file, shellIndex)->face = faceIndices[0];
    return 1000;
}

long CvNlibSatCreator::WriteFace(const CvNlibSolidComponents& components, unsigned face,
                                 bool forward, unsigned shell, int& index) {
    const CvNlibSolidFace* solidFace = components.GetFace(face);
    if (!solidFace)
        return 1001;
    CvSatEntityFace* record = nullptr;
    long status = AddRecord(solidFace->m_attributes, record, index);
    if (status != 1000)
        return status;
    const int faceIndex = index;
    record->shell = static_cast<int>(shell);
    int surfaceIndex = -1;
    if ((status = WriteSurface(solidFace->m_surface, OrDefaultTolerance(solidFace->m_tolerance),
                               surfaceIndex)) != 1000)
        return status;
    const CvSatEntityBase* surfaceRecord = m_file.GetEntity(surfaceIndex);
    if ((status = cv_assert2(surfaceRecord->GetType() == CvSatTagEntitySpline, kSatWriteSourceFile,
                             __LINE__, 1005)) != 1000)
        return status;
    const CvSatSurfaceBase* definition =
        &static_cast<const CvSatEntitySpline*>(surfaceRecord)->spline;
    record = RecordAt<CvSatEntityFace>(m_file, faceIndex);
    record->surface = surfaceIndex;
    record->reversed = !forward;
    record->doubleSided = false;
    record->inside = false;
    m_faceSurface = solidFace->m_surface;
    // A loop that only runs along the seams and poles of a surface closing all round (a seam
    // edge used once each way) bounds nothing: SAT leaves it out, the face being the whole
    // surface less its other loops.
    CvStdVector<unsigned> bounding = solidFace->m_loops;
    bool outerFirst = true;
    if ((status = bounding.IsOkay()) != 1000 ||
        (status = DropSeamLoops(components, *solidFace->m_surface, bounding, outerFirst)) != 1000)
        return status;
    CvStdVector<int> loops;
    for (const std::uint32_t loop : bounding) {
        int loopIndex = -1;
        if ((status = WriteLoop(components, loop, faceIndex, definition, forward, loopIndex)) !=
            1000)
            return status;
        if (loopIndex >= 0)
            loops.push_back(loopIndex);
    }
    // Also a face whose loops are all vertex loops. SAT gives a face no loop only where its
    // surface has no edge at all, as a whole sphere or torus.
    bool whole = false;
    if ((status = loops.IsOkay()) != 1000 ||
        (loops.size() == 0 && (status = solidFace->m_surface->ClosesAllRound(whole)) != 1000))
        return status;
    if (loops.size() == 0 && whole)
        return 1000;
    if (loops.size() == 0) {
        NoteFailure("a face has no loop with an edge");
        return 1001;
    }
    if ((status = ChainRecords(m_file, loops, &CvSatEntityLoop::nextLoop)) != 1000)
        return status;
    RecordAt<CvSatEntityFace>(m_file, faceIndex)->loop = loops[0];
    return 1000;
}

long CvNlibSatCreator::WriteLoop(const CvNlibSolidComponents& components, unsigned loop,
                                 unsigned face, const CvSatSurfaceBase* surface, bool forward,
                                 int& index) {
    index = -1;
    const CvNlibSolidLoop* uses = components.GetLoop(loop);
    if (!uses || uses->size() == 0) {
        NoteFailure("a loop has no edge uses");
        return 1001;
    }
    bool anyEdge = false;
    for (const CvNlibSolidEdgeUse* use : *uses)
        anyEdge = anyEdge || use->m_isEdge;
    // A loop of vertex uses only has no coedge to start from: it is left out.
    if (!anyEdge)
        return 1000;
    CvSatEntityLoop* record = nullptr;
    long status = AddRecord(nullptr, record, index);
    if (status != 1000)
        return status;
    const int loopIndex = index;
    record->face = static_cast<int>(face);
    // The word that follows a loop from version 1000 must not be empty to be written at all.
    record->kind = "unknown";
    if ((status = record->CopiedFieldsOkay()) != 1000)
        return status;
    CvStdVector<int> coedges;
    const unsigned count = uses->size();
    for (unsigned k = 0; k < count; ++k) {
        const CvNlibSolidEdgeUse* use = (*uses)[forward ? k : count - 1 - k];
        if (!use->m_isEdge)
            continue;
        int coedgeIndex = -1;
        if ((status = WriteCoedge(components, use, loopIndex, surface, forward, coedgeIndex)) !=
            1000)
            return status;
        coedges.push_back(coedgeIndex);
    }
    if ((status = coedges.IsOkay()) != 1000)
        return status;
    const unsigned n = coedges.size();
    for (unsigned j = 0; j < n; ++j) {
        CvSatEntityCoedge* coedge = RecordAt<CvSatEntityCoedge>(m_file, coedges[j]);
        coedge->nextCoedge = coedges[(j + 1) % n];
        coedge->previousCoedge = coedges[(j + n - 1) % n];
    }
    RecordAt<CvSatEntityLoop>(m_file, loopIndex)->coedge = coedges[0];
    return 1000;
}

void CvNlibSatCreator::SetCoedgeSense(unsigned coedge, bool reversed) {
    CvSatEntityCoedge* record = RecordAt<CvSatEntityCoedge>(m_file, static_cast<int>(coedge));
    if (m_file.GetVersion() > kLastLegacySenseVersion)
        record->reversed = reversed;
    else
        record->legacySense = reversed ? 1 : 0;
}

long CvNlibSatCreator::WriteCoedge(const CvNlibSolidComponents& components,
                                   const CvNlibSolidEdgeUse* use, unsigned loop,
                                   const CvSatSurfaceBase* surface, bool forward, int& index) {
    CvSatEntityCoedge* record = nullptr;
    long status = AddRecord(nullptr, record, index);
    if (status != 1000)
        return status;
    const int coedgeIndex = index;
    record->partner = -1;
    int edgeIndex = -1;
    if ((status = WriteEdge(components, use, coedgeIndex, surface, edgeIndex)) != 1000)
        return status;
    const bool reversed = forward ? !use->m_forward : use->m_forward;
    SetCoedgeSense(coedgeIndex, reversed);
    record = RecordAt<CvSatEntityCoedge>(m_file, coedgeIndex);
    record->edge = edgeIndex;
    record->owner = static_cast<int>(loop);
    int pcurveIndex = -1;
    if ((status = WritePcurve(components, use, coedgeIndex, surface, forward, !reversed,
                              pcurveIndex)) != 1000)
        return status;
    RecordAt<CvSatEntityCoedge>(m_file, coedgeIndex)->pcurve = pcurveIndex;
    return 1000;
}

long CvNlibSatCreator::WriteEdge(const CvNlibSolidComponents& components,
                                 const CvNlibSolidEdgeUse* use, unsigned coedge,
                                 const CvSatSurfaceBase* surface, int& index) {
    if (!use->m_isEdge || use->m_index >= components.GetNumberEdges())
        return 1001;
    long status = 1000;
    if (const CvStdPair<unsigned, unsigned>* known = m_edges.find(use->m_index);
        known != m_edges.end()) {
        index = static_cast<int>(known->second);
        if ((status = cv_assert2(m_file.EntityPresent(index) &&
                                     m_file.GetEntity(index)->GetType() == CvSatTagEntityEdge,
                                 kSatWriteSourceFile, __LINE__, 1005)) != 1000)
            return status;
        CvSatEntityEdge* edge = RecordAt<CvSatEntityEdge>(m_file, index);
        CvSatEntityCoedge* given = RecordAt<CvSatEntityCoedge>(m_file, static_cast<int>(coedge));
        const bool firstPresent = m_file.EntityPresent(edge->coedge) &&
                                  m_file.GetEntity(edge->coedge)->GetType() == CvSatTagEntityCoedge;
        if ((status = cv_assert2(firstPresent && given->partner == -1, kSatWriteSourceFile,
                                 __LINE__, 1005)) != 1000)
            return status;
        // The coedges of an edge are linked in a ring through their partners: two coedges name
        // each other, and an edge where more than two faces meet (a non-manifold sheet) has every
        // further coedge joined into the ring after the edge's first.
        CvSatEntityCoedge* first = RecordAt<CvSatEntityCoedge>(m_file, edge->coedge);
        given->partner = first->partner == -1 ? edge->coedge : first->partner;
        first->partner = static_cast<int>(coedge);
    } else {
        const CvNlibSolidEdge& solidEdge = components.GetEdge(use->m_index);
        CvSatEntityEdge* edge = nullptr;
        if ((status = AddRecord(nullptr, edge, index)) != 1000)
            return status;
        const int edgeIndex = index;
        const double tolerance = OrDefaultTolerance(solidEdge.tolerance);
        CvNlibStack workspace;
        const curve* nurbs = nullptr;
        if ((status = NurbsToRead(*solidEdge.curve, tolerance, workspace(), nurbs)) != 1000) {
            NoteFailedCurve(*solidEdge.curve);
            return status;
        }
        double start = 0.0, end = 0.0;
        U_curpar(nurbs, &start, &end);
        int startVertex = -1, endVertex = -1, curveIndex = -1;
        if ((status = WriteVertex(components, solidEdge.startVertex, edgeIndex, startVertex)) !=
                1000 ||
            (status = WriteVertex(components, solidEdge.endVertex, edgeIndex, endVertex)) != 1000 ||
            (status = WriteCurve(nurbs, solidEdge.curve->GetFirstAttribute(), tolerance,
                                 curveIndex)) != 1000)
            return status;
        if ((status = FillEdge(*RecordAt<CvSatEntityEdge>(m_file, edgeIndex), startVertex, start,
                               endVertex, end, coedge, curveIndex)) != 1000)
            return status;
        m_edges[use->m_index] = static_cast<unsigned>(edgeIndex);
        if ((status = m_edges.IsOkay()) != 1000)
            return status;
        index = edgeIndex;
    }
    // The edge's curve learns the surface of each of its (at most two) faces.
    const int curveIndex = RecordAt<CvSatEntityEdge>(m_file, index)->curve;
    const bool intcurve = m_file.EntityPresent(curveIndex) &&
                          m_file.GetEntity(curveIndex)->GetType() == CvSatTagEntityIntcurve;
    CvSatSubtype* subtype =
        intcurve ? RecordAt<CvSatEntityIntcurve>(m_file, curveIndex)->intcurve.subtype : nullptr;
    if ((status = cv_assert2(subtype && subtype->CanSafelyCastToType(CvSatTagSubtypeIntcur),
                             kSatWriteSourceFile, __LINE__, 1005)) != 1000)
        return status;
    CvSatSubtypeIntcur* data = static_cast<CvSatSubtypeIntcur*>(subtype);
    CvSatOwned<CvSatSurfaceBase>* slot =
        !data->surface1 ? &data->surface1 : (!data->surface2 ? &data->surface2 : nullptr);
    if (!slot)
        return 1000;
    CvSatSurfaceBase* copy = nullptr;
    if ((status = surface->MakeCopy(copy)) != 1000)
        return status;
    slot->reset(copy);
    return 1000;
}

long CvNlibSatCreator::WriteVertex(const CvNlibSolidComponents& components, unsigned vertex,
                                   unsigned edge, int& index) {
    if (const CvStdPair<unsigned, unsigned>* found = m_vertices.find(vertex);
        found != m_vertices.end()) {
        index = static_cast<int>(found->second);
        return 1000;
    }
    if (vertex >= components.GetNumberVertices())
        return 1001;
    long status = WriteVertex(components.GetVertex(vertex), edge, index);
    if (status != 1000)
        return status;
    m_vertices[vertex] = static_cast<unsigned>(index);
    return m_vertices.IsOkay();
}

long CvNlibSatCreator::WritePcurve(const CvNlibSolidComponents& components,
                                   const CvNlibSolidEdgeUse* use, unsigned,
                                   const CvSatSurfaceBase* surface, bool forward, bool alongEdge,
                                   int& index) {
    index = -1;
    if (!use->m_isEdge || use->m_index >= components.GetNumberEdges())
        return 1001;
    // A use without a parameter-space curve gets a coedge without a pcurve, which SAT allows;
    // several curves cannot be told apart.
    const unsigned curves = use->m_parameterCurves.size();
    if (curves == 0)
        return 1000;
    if (curves > 1) {
        NoteFailure("an edge use has several parameter-space curves");
        return 1001;
    }
    const double tolerance = OrDefaultTolerance(components.GetEdge(use->m_index).tolerance);
    const CvNlibCurve& uv = *use->m_parameterCurves[0];
    CvNlibStack workspace;
    // A curve that runs as the coedge does on a surface of the form's parameters is read as it
    // is; the others are carried onto the form or turned, on a copy.
    const bool asItRuns = forward && alongEdge && HasNurbsFormParameters(*m_faceSurface);
    const curve* read = nullptr;
    curve* nurbs = nullptr;
    // One carried onto the form is fitted within a tenth of what a reader allows it to stray, and
    // says so in its record.
    double fit = tolerance;
    long status = asItRuns ? NurbsToRead(uv, tolerance, workspace(), read)
                           : MakeNurbsFormPcurve(uv, *m_faceSurface, tolerance,
                                                 m_file.PcurveEndAllowance(tolerance) / 10.0,
                                                 workspace(), nurbs, fit);
    // A parameter-space curve that jumps (across a surface's seam, or at a pole where the
    // model-space edge stays put) is no single curve: the coedge goes without a pcurve, and a
    // reader finds it from the edge on the surface. So does one that cannot be converted, or
    // carried onto the form, for another reason; the B-rep's warning counts each by why.
    if (status == 1002)
        return status;
    if (status != 1000 || (!read && !nurbs)) {
        ++(status != 1000 && Jumps(uv, tolerance) ? m_jumpingPcurves : m_unconvertedPcurves);
        return 1000;
    }
    // One that ends elsewhere than its coedge would only be left out by a reader.
    if (!EndsAtVertices(components, *use, uv, *m_faceSurface,
                        m_file.PcurveEndAllowance(tolerance))) {
        ++m_strayingPcurves;
        return 1000;
    }
    CvSatEntityPcurve* record = nullptr;
    if ((status = AddRecord(nullptr, record, index)) != 1000)
        return status;
    const int pcurveIndex = index;
    if (!forward && N_currev(nurbs, nurbs, workspace()) != 0)
        return 1001;
    if (!alongEdge) {
        double start = 0.0, end = 0.0;
        U_curpar(nurbs, &start, &end);
        if (U_curkts(nurbs, -end, -start) != 0)
            return 1001;
    }
    CvSatSubtype* subtype = nullptr;
    if ((status = MakeSubPcurve(asItRuns ? read : nurbs, fit, surface, forward, subtype)) != 1000)
        return status;
    record = RecordAt<CvSatEntityPcurve>(m_file, pcurveIndex);
    record->form = 0;
    record->definition.reversed = false;
    record->definition.subtype = subtype;
    record->firstReal = 0.0;
    record->secondReal = 0.0;
    return 1000;
}

long CvNlibSatCreator::WriteCurve(const CvNlibCurve* c) {
    int index = -1;
    const long status = WriteBody(c, index);
    if (status != 1000)
        return status;
    return AddTopLevel(index);
}

long CvNlibSatCreator::WriteBody(const CvNlibCurve* c, int& index) {
    const CvNlibAttribute* attributes = c->GetFirstAttribute();
    CvSatEntityBody* body = nullptr;
    long status = AddRecord(attributes, body, index);
    if (status != 1000)
        return status;
    const int bodyIndex = index;
    int wireIndex = -1;
    if (m_file.GetVersion() < kShellWireVersion) {
        if ((status = WriteWire(c, bodyIndex, wireIndex)) != 1000)
            return status;
        RecordAt<CvSatEntityBody>(m_file, bodyIndex)->wire = wireIndex;
        return 1000;
    }
    CvSatEntityLump* lump = nullptr;
    CvSatEntityShell* shell = nullptr;
    int lumpIndex = -1, shellIndex = -1;
    if ((status = AddRecord(attributes, lump, lumpIndex)) != 1000)
        return status;
    RecordAt<CvSatEntityLump>(m_file, lumpIndex)->body = bodyIndex;
    RecordAt<CvSatEntityBody>(m_file, bodyIndex)->lump = lumpIndex;
    if ((status = AddRecord(attributes, shell, shellIndex)) != 1000)
        return status;
    RecordAt<CvSatEntityShell>(m_file, shellIndex)->lump = lumpIndex;
    RecordAt<CvSatEntityLump>(m_file, lumpIndex)->shell = shellIndex;
    if ((status = WriteWire(c, shellIndex, wireIndex)) != 1000)
        return status;
    RecordAt<CvSatEntityShell>(m_file, shellIndex)->wire = wireIndex;
    return 1000;
}

long CvNlibSatCreator::WriteWire(const CvNlibCurve* c, int owner, int& index) {
    CvSatEntityWire* wire = nullptr;
    long status = AddRecord(nullptr, wire, index);
    if (status != 1000)
        return status;
    const int wireIndex = index;
    wire->owner = owner;
    if (m_file.GetVersion() >= kShellWireVersion) {
        wire->subshell = -1;
        wire->side = "out";
        if ((status = wire->CopiedFieldsOkay()) != 1000)
            return status;
    }
    int coedgeIndex = -1;
    if ((status = WriteCoedge(c, wireIndex, coedgeIndex)) != 1000)
        return status;
    RecordAt<CvSatEntityWire>(m_file, wireIndex)->coedge = coedgeIndex;
    index = wireIndex;
    return 1000;
}

long CvNlibSatCreator::WriteCoedge(const CvNlibCurve* c, unsigned wire, int& index) {
    CvSatEntityCoedge* coedge = nullptr;
    long status = AddRecord(nullptr, coedge, index);
    if (status != 1000)
        return status;
    const int coedgeIndex = index;
    int edgeIndex = -1;
    if ((status = WriteEdge(c, coedgeIndex, edgeIndex)) != 1000)
        return status;
    SetCoedgeSense(coedgeIndex, false);
    coedge = RecordAt<CvSatEntityCoedge>(m_file, coedgeIndex);
    coedge->edge = edgeIndex;
    coedge->owner = static_cast<int>(wire);
    index = coedgeIndex;
    return 1000;
}

long CvNlibSatCreator::WriteEdge(const CvNlibCurve* c, unsigned coedge, int& index) {
    CvSatEntityEdge* edge = nullptr;
    long status = AddRecord(nullptr, edge, index);
    if (status != 1000)
        return status;
    const int edgeIndex = index;
    const double tolerance = OrDefaultTolerance(m_tolerance);
    CvNlibStack workspace;
    curve* nurbs = nullptr;
    if ((status = c->MakeSingleNurbs(workspace(), CvNlibCurveNurbsExact, tolerance, nurbs)) !=
        1000) {
        NoteFailedCurve(*c);
        return status;
    }
    point start{}, end{};
    if ((status = c->GetEndPoints(start, end)) != 1000)
        return status;
    double a = 0.0, b = 0.0;
    U_curpar(nurbs, &a, &b);
    int startVertex = -1, endVertex = -1, curveIndex = -1;
    if ((status = WriteVertex(start, edgeIndex, startVertex)) != 1000 ||
        (status = WriteVertex(end, edgeIndex, endVertex)) != 1000 ||
        (status = WriteCurve(nurbs, c->GetFirstAttribute(), tolerance, curveIndex)) != 1000)
        return status;
    index = edgeIndex;
    return FillEdge(*RecordAt<CvSatEntityEdge>(m_file, edgeIndex), startVertex, a, endVertex, b,
                    coedge, curveIndex);
}

long CvNlibSatCreator::WriteVertex(const point& p, unsigned edge, int& index) {
    CvSatEntityVertex* vertex = nullptr;
    long status = AddRecord(nullptr, vertex, index);
    if (status != 1000)
        return status;
    const int vertexIndex = index;
    vertex->edge = static_cast<int>(edge);
    int pointIndex = -1;
    if ((status = WritePoint(p, nullptr, pointIndex)) != 1000)
        return status;
    RecordAt<CvSatEntityVertex>(m_file, vertexIndex)->point = pointIndex;
    return 1000;
}
