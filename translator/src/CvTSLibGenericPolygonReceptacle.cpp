/*
 * Turns passed trimmed surfaces and B-reps into polygons for a client. Both kinds run through
 * PassIwBrep, which owns the B-rep, announces it, skips it when blanked, scales it and hands it to
 * ExportBrep; that tessellates a copy face by face into the client's polygon output. The header
 * has to arrive before the geometry, because it sets the unit scale used on later B-reps. The
 * status 1000 means go on; a failed face or a failed setup is reported and passed over, while a
 * write failure or a refusal by the client or logger ends the pass.
 */
#include "CvPolygonExport.h"

#include "CvCommon.h"
#include "CvHeaderInfo.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibShared.h"

#include "IwAxis2Placement.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwSurface.h"
#include "IwTess.h"

#include <cstdio>
#include <memory>

namespace {

// The status a client answers when it asks to stop.
constexpr long kStopRequested = 2319;
// The status of a polygon output that could not be written.
constexpr long kWriteFailed = 2004;

// Runs a client's End for an element on every way out of the scope that started it.
template <class Element> class StartEnd {
public:
    StartEnd(CvPolygonExportInterface& client, const Element* element)
        : m_client(client), m_element(element) {
        m_client.Start(m_element);
    }
    // A copy would send a second End for the same Start, so copying is ruled out.
    StartEnd(const StartEnd&) = delete;
    StartEnd& operator=(const StartEnd&) = delete;
    ~StartEnd() { m_client.End(m_element); }

private:
    CvPolygonExportInterface& m_client;
    const Element* m_element;
};

// The faces of brep; 1002 (reported) when the array cannot hold them.
long GetFaces(const IwBrep& brep, IwTA<IwFace*>& faces) {
    if (brep.GetFaces(faces) != IW_SUCCESS)
        return ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
    return 1000;
}

// Appends ", " and the face's name when it carries one.
void AppendFaceName(const IwFace& face, CvStdString& text) {
    const IwAttribute* name = face.FindAttribute(CvTSLibNameId);
    if (!name)
        return;
    // The text is built from address and length, so it does not depend on a closing zero in the
    // attribute.
    text += ", ";
    text += CvStdString(name->GetCharacterElementsAddress(),
                        static_cast<unsigned>(name->GetNumCharacterElements()));
}

// The box of brep: that of its edges, or of its faces' surfaces when it has no edge (a face
// bounded by its surface alone).
long BrepBox(const IwBrep& brep, const IwTA<IwFace*>& faces, IwExtent3d& box) {
    IwTA<IwEdge*> edges;
    if (brep.GetEdges(edges) != IW_SUCCESS)
        return ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
    for (unsigned long i = 0; i < edges.GetSize(); ++i) {
        IwExtent3d part;
        // The curve is measured over the edge's own interval, so a long curve of which the edge
        // uses a short piece does not enlarge the box.
        if (const IwCurve* curve = edges[i]->GetCurve(); curve != nullptr)
            if (const long status = curve->CalculateBoundingBox(edges[i]->GetInterval(), part);
                status != 1000)
                return status;
        box = box.Union(part);
    }
    for (unsigned long i = 0; box.IsEmpty() && i < faces.GetSize(); ++i) {
        const IwSurface* surface = faces[i]->GetSurface();
        IwExtent3d part;
        if (surface != nullptr)
            if (const long status =
                    surface->CalculateBoundingBox(surface->GetNaturalUVDomain(), part);
                status != 1000)
                return status;
        box = box.Union(part);
    }
    return 1000;
}

// "Unable to tesselate B-rep (name, face name)" with the status as its reason; without a face
// for a B-rep whose tessellation could not be set up at all.
long ReportUnableToTessellate(CvAbstractMessageLogger& logger, const CvAbstractIdentifier& id,
                              const CvStdString& kind, const IwFace* face, long status) {
    CvStdString message("Unable to tesselate ");
    message += kind;
    message += " (";
    message += id.GetName();
    if (face != nullptr)
        AppendFaceName(*face, message);
    message += ")";
    // One check after the appends stands for all of them, before the text is used.
    if (message.IsOkay() != 1000)
        return 1002;
    return logger.SendWithReason(CvSeverityError, message, status);
}

// Names the face that could not be tessellated, the step that failed and its status:
// "Face 2 of 3: its loops do not close in the parameter plane (status 1001)".
long ReportStep(CvAbstractMessageLogger& logger, unsigned faceIndex, unsigned faceCount,
                const char* why, long status) {
    // The index counts from zero and the text from one, so index 1 of 3 reads "Face 2 of 3: ".
    // With 32-bit numbers the text needs at most 32 characters with its closing zero, which fits
    // in 48.
    char face[48];
    std::snprintf(face, sizeof face, "Face %u of %u: ", faceIndex + 1, faceCount);
    char code[32];
    std::snprintf(code, sizeof code, " (status %ld)", status);
    CvStdString text(face);
    text += why;
    text += code;
    if (text.IsOkay() != 1000)
        return 1002;
    return logger.Send(CvSeverityInfo, text);
}

} // namespace

// The two int switches are read differently: keepSolidsWhole counts only when it is exactly 1,
// while any non-zero exportBlanked lets blanked entities through.
CvPolygonExportingReceptacle::CvPolygonExportingReceptacle(
    IwContext& context, CvPolygonExportInterface& client, CvAbstractMessageLogger& logger,
    double tessSetting1, double tessSetting2, double tessSetting3, double surfaceTessSetting,
    int exportBlanked, int keepSolidsWhole, CvUnits targetUnits)
    : m_context(context), m_client(client), m_logger(logger), m_tessSetting1(tessSetting1),
      m_tessSetting2(tessSetting2), m_tessSetting3(tessSetting3),
      m_surfaceTessSetting(surfaceTessSetting), m_exportBlanked(exportBlanked),
      m_keepSolidsWhole(keepSolidsWhole == 1), m_targetUnits(targetUnits) {}

CvPolygonExportingReceptacle::~CvPolygonExportingReceptacle() {
    // The client must still exist when this receptacle is destroyed. The passed counts include
    // blanked and failed entities, since the counter rises before either is known.
    m_client.ReportResults(m_expectedTrimmedSurfaces, m_passedTrimmedSurfaces, m_expectedBreps,
                           m_passedBreps);
}

long CvPolygonExportingReceptacle::PassHeader(const CvHeaderInfo& header) {
    if (const long status = m_client.PassHeader(header); status != 1000)
        return status;
    // These early returns leave the scale as it is; PassIwBrep takes a scale of 0.0 to mean that
    // no transformation is wanted.
    if (!header.IsGlobalUnitsPresent() || m_targetUnits == CvNoUnits)
        return 1000;
    CvUnits units = CvNoUnits;
    double factor = 0.0;
    header.GetGlobalUnits(units, factor);
    // A header that names no known unit gives nothing to scale by.
    if (units < CvInches || units >= CvNoUnits)
        return 1000;
    m_unitScale = ConversionFactor(m_targetUnits, units) * factor;
    return 1000;
}

long CvPolygonExportingReceptacle::PassEntityCounts(unsigned, unsigned, unsigned surfaces,
                                                    unsigned trimmedSurfaces, unsigned breps,
                                                    unsigned) {
    // Plain surfaces have no path to the polygon output here, so a count other than zero is
    // refused with 1005 before the client hears of any count.
    if (const long status = cv_assert2(surfaces == 0, kTSLibGenericSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    const long status = m_client.ReportCounts(trimmedSurfaces, breps);
    // The expected counts are kept for the final report only once the client has accepted them.
    if (status == 1000) {
        m_expectedTrimmedSurfaces = trimmedSurfaces;
        m_expectedBreps = breps;
    }
    return status;
}

long CvPolygonExportingReceptacle::PassTrimmedSurface(const CvAbstractIdentifier& id,
                                                      IwBrep* brep) {
    return PassIwBrep(id, brep, "surface", m_passedTrimmedSurfaces);
}

long CvPolygonExportingReceptacle::PassBrep(const CvAbstractIdentifier& id, IwBrep* brep) {
    return PassIwBrep(id, brep, "B-rep", m_passedBreps);
}

long CvPolygonExportingReceptacle::PassIwBrep(const CvAbstractIdentifier& id, IwBrep* brep,
                                              const CvStdString& kind, unsigned& counter) {
    // Ownership is taken before the first check, so that every return below, including the one for
    // a bad kind string, releases the B-rep.
    const std::unique_ptr<IwBrep> owned(brep);
    if (kind.IsOkay() != 1000)
        return 1002;
    if (!brep)
        return 1001;
    // Surfaces and B-reps have separate counters, and the number is raised first, so the client
    // sees the first entity of each kind as 1.
    ++counter;
    if (const long status = m_client.SetCurrentEntity(kind, counter); status != 1000)
        return status;
    // A blanked entity ends inside this block: the client gets the number of its faces and the
    // skip report, but no faceting reports and no question whether to continue.
    if (m_exportBlanked == 0 && brep->FindAttribute(CvTSLibBlankedId)) {
        CvStdString message("Skipped blanked ");
        message += kind;
        if (message.IsOkay() != 1000)
            return 1002;
        if (const long status = m_logger.Send(CvSeverityInfo, message); status != 1000)
            return status;
        IwTA<IwFace*> faces;
        if (const long status = GetFaces(*brep, faces); status != 1000)
            return status;
        if (const long status = m_client.ReportBlankedFaces(faces.GetSize()); status != 1000)
            return status;
        return m_client.ReportSkippingBlanked();
    }
    // The scaling changes the owned B-rep itself, equally in all three directions. It comes before
    // the tessellation, so chord heights and boxes are measured in the scaled size.
    if (m_unitScale != 0.0) {
        const IwVector3d scale(m_unitScale, m_unitScale, m_unitScale);
        if (const long status = brep->Transform(IwAxis2Placement(), &scale); status != 1000)
            return status;
    }
    IwTA<IwFace*> faces;
    if (const long status = GetFaces(*brep, faces); status != 1000)
        return status;
    if (const long status = m_client.ReportFaceting(faces.GetSize()); status != 1000)
        return status;
    // Tells PassIwBrep on which side of the setup ExportBrep failed, which the status alone cannot
    // show.
    bool setUp = false;
    const long exported = ExportBrep(id, *brep, faces.GetSize(), kind, setUp);
    // A failed write is fatal for the whole export, so the client is told at once and gets no
    // report of finished faceting.
    if (exported == kWriteFailed) {
        m_client.FatalExportingError();
        return kWriteFailed;
    }
    // Once the tessellation is set up, any other status is the client's (a stop asked for
    // between faces, a failing answer to a report) and ends the pass.
    if (exported != 1000 && setUp)
        return exported;
    // A B-rep that could not be set up costs only itself: it is logged and reported as failed, and
    // the pass can still end with 1000.
    if (exported != 1000) {
        if (const long status = ReportUnableToTessellate(m_logger, id, kind, nullptr, exported);
            status != 1000)
            return status;
        if (const long status = m_client.ReportFailedFaceting(); status != 1000)
            return status;
    }
    if (const long status = m_client.ReportDoneFaceting(); status != 1000)
        return status;
    return m_client.ContinueProcessing() ? 1000 : kStopRequested;
}

long CvPolygonExportingReceptacle::ExportBrep(const CvAbstractIdentifier& id, const IwBrep& brep,
                                              unsigned faceCount, const CvStdString& kind,
                                              bool& setUp) {
    // Declared first and so destroyed last: the client's End for the B-rep comes after the
    // tessellator and the copy are gone. The client is given the original B-rep here, but the
    // faces below belong to the copy and do not outlive this call.
    const StartEnd<IwBrep> brepScope(m_client, &brep);
    const IwContext& context = brep.GetContext();
    // The tessellator works on a copy, so that the B-rep passed in is only read.
    const std::unique_ptr<IwBrep> copy(new (context) IwBrep(brep));
    if (!copy)
        return ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
    IwTA<IwFace*> faces;
    if (const long status = GetFaces(*copy, faces); status != 1000)
        return status;
    // A copy that could not be completed comes out empty (the kit has reported it).
    if (faces.GetSize() != faceCount)
        return 1002;
    // A positive share replaces the fixed chord height by a part of the box's diagonal. A box of 3
    // by 4 by 12 has a diagonal of 13, so a share of 0.01 gives 0.13.
    double chordHeight = m_tessSetting1;
    if (m_chordHeightShare > 0.0) {
        IwExtent3d box;
        if (const long status = BrepBox(*copy, faces, box); status != 1000)
            return status;
        chordHeight = m_chordHeightShare * box.GetDiagonalLength();
    }
    // Curves and surfaces get the same chord height and the same two further settings;
    // m_surfaceTessSetting goes to the surfaces alone.
    const IwCurveTessDriver curveDriver(0, chordHeight, m_tessSetting2, m_tessSetting3, 0.00001, 0);
    const IwSurfaceTessDriver surfaceDriver(chordHeight, m_tessSetting2, m_tessSetting3, 0.0, 0.001,
                                            m_surfaceTessSetting);
    IwTess tess(context, curveDriver, surfaceDriver);
    // The setup covers the whole B-rep and has to succeed before any face is worked. A failure
    // here returns with setUp still false.
    if (const long status = tess.Phase1SetupBrep(copy.get()); status != 1000)
        return status;
    setUp = true;
    for (unsigned index = 0; index < faceCount; ++index) {
        IwFace* face = faces[index];
        // Lives for one turn of the loop, so the face's End is sent on the returns below too, and
        // before that of the B-rep.
        const StartEnd<IwFace> faceScope(m_client, face);
        // Kept apart from status so that 2004 is fatal only when it comes from the output, not
        // when the tessellation of the face returned it.
        long output = 1000;
        long status = tess.Phase2CreateFacePolygons(face);
        // The reason is asked for only when the tessellation failed. It stays null for a failed
        // output, and ReportError then leaves out the line about the step.
        const char* why = status != 1000 ? tess.GetFailureReason() : nullptr;
        if (status == 1000)
            status = output = tess.OutputFacePolygons(face, m_client.PolygonOutput());
        if (status != 1000) {
            // A failed face is reported and the loop goes on to the next one, unless the report
            // itself is refused. A write failure is reported first and then ends the loop.
            if (const long reported = ReportError(id, *face, kind, faceCount, status, index, why);
                reported != 1000)
                return reported;
            if (output == kWriteFailed)
                return kWriteFailed;
        }
        // Also reached after a failed face that was let pass, so its polygons are dropped before
        // the next face starts.
        tess.Phase3DeleteFacePolygons(face);
        if (!m_client.ContinueProcessing())
            return kStopRequested;
    }
    // Reached even when single faces failed, since each of them was reported in the loop.
    return 1000;
}

long CvPolygonExportingReceptacle::ReportError(const CvAbstractIdentifier& id, const IwFace& face,
                                               const CvStdString& kind, unsigned faceCount,
                                               long status, unsigned faceIndex, const char* why) {
    if (const long logged = ReportUnableToTessellate(m_logger, id, kind, &face, status);
        logged != 1000)
        return logged;
    if (why != nullptr)
        if (const long logged = ReportStep(m_logger, faceIndex, faceCount, why, status);
            logged != 1000)
            return logged;
    // The client gets the count first and then the index from zero, unlike the logged text, which
    // counts from one. Its answer decides whether the remaining faces are tried.
    return m_client.ReportFailedFaceFaceting(faceCount, faceIndex);
}
