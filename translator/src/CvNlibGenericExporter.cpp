/*
 * Supplies the default behaviour of an exporter, so that a concrete one replaces just the writes
 * it needs. A write either succeeds without output or reduces its object to a simpler form and
 * calls the write for that form: curves and surfaces become NURBS structures, a non-manifold B-rep
 * becomes plain B-reps, and an assembly instance is taken apart into entities that come back to
 * the same exporter. The status 1000 means success, and another value ends the running write and
 * travels up to the caller. Header values should arrive before the geometry, because the tolerance
 * they carry steers the NURBS conversions. Failure reasons and warnings collect in the exporter
 * until a caller takes them out.
 */
#include "CvNlibExporterInterface.h"

#include "CvAbstractMessageLogger.h"
#include "CvHeaderInfo.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibGenericShared.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"

namespace {

// Hands the placed entities of an assembly instance to the write of their kind.
class CvNEIAssemblyEntityReceptacle : public CvNlibAssemblyEntityReceptacle {
public:
    explicit CvNEIAssemblyEntityReceptacle(CvNlibExporterInterface& exporter)
        : m_exporter(exporter) {}

    // ReceiveEntity forwards the pointer and stores nothing itself, so the receptacle makes no
    // claim on an entity after the call.
    bool KeepsEntities() const override { return false; }

    // The major type alone justifies each static_cast, so a new case must pair the type value with
    // the class that reports it.
    long ReceiveEntity(CvNlibObject* entity) override {
        switch (entity->GetMajorType()) {
        case CvNlibMajorPoint:
            return m_exporter.WritePoint(static_cast<const CvNlibPoint*>(entity));
        case CvNlibMajorCoordinateSystem:
            return m_exporter.WriteCoordinateSystem(
                static_cast<const CvNlibCoordinateSystem*>(entity));
        case CvNlibMajorCurve:
            return m_exporter.WriteCurve(static_cast<const CvNlibCurve*>(entity));
        case CvNlibMajorSurface:
            return m_exporter.WriteSurface(static_cast<const CvNlibSurface*>(entity));
        case CvNlibMajorTrimmedSurface:
            return m_exporter.WriteTrimmedSurface(static_cast<const CvNlibTrimmedSurface*>(entity));
        case CvNlibMajorBrep:
            return m_exporter.WriteBrep(static_cast<const CvNlibBrep*>(entity));
        case CvNlibMajorNMTBrep:
            return m_exporter.WriteNMTBrep(static_cast<const CvNlibNMTBrep*>(entity));
        case CvNlibMajorAssemblyInstance:
            // The disassembly resolves nested instances itself and never hands one over.
            return cv_assert2(0, kGenericSourceFile, __LINE__, 1005);
        default:
            return 1001;
        }
    }

private:
    CvNlibExporterInterface& m_exporter;
};

// Writes one face of a further shell of brep as a B-rep of one open one-face shell.
long WriteFaceAsBrep(CvNlibExporterInterface& exporter, const CvNlibNMTBrep& brep,
                     const CvStdPair<unsigned, bool>& face) {
    // The shell and the B-rep are both built on the components of brep, so the number in face
    // keeps its meaning and nothing has to be renumbered.
    CvNlibShellFaces faces;
    faces.push_back(face);
    // A failed push_back shows only in the state of the list, so it is tested before the shell
    // uses the faces.
    long status = faces.IsOkay();
    if (status != 1000)
        return status;
    CvNlibShell shell(brep.GetComponents());
    status = shell.SetFaces(faces);
    if (status != 1000)
        return status;
    // This B-rep is local and ends with the call, so WriteBrep has to finish with it or copy it
    // before returning.
    CvNlibBrep single(brep.GetComponents());
    status = single.CreateOpenShell(shell);
    return status == 1000 ? exporter.WriteBrep(&single) : status;
}

} // namespace

// Taking the reason also clears it: a second call gives an empty string, and NoteFailure can
// record again.
CvStdString CvNlibExporterInterface::TakeFailureReason() {
    CvStdString reason = m_failureReason;
    m_failureReason = CvStdString();
    return reason;
}

namespace {

// "its <kind> could not be converted", or empty for an object whose kind cannot be named.
template <class T> CvStdString UnconvertedReason(const T& object) {
    CvStdString kind;
    CvStdString reason;
    // An empty result does no harm in NoteFailure, since a stored reason of length zero still lets
    // a later one take its place.
    if (object.GetTypeString(kind) != 1000)
        return reason;
    reason += "its ";
    reason += kind;
    reason += " could not be converted";
    return reason;
}

} // namespace

// The concatenated text is passed on only when its string is intact; otherwise the failure goes
// without a reason.
void CvNlibExporterInterface::NoteFailedCurve(const CvNlibCurve& c) {
    const CvStdString reason = UnconvertedReason(c);
    if (reason.IsOkay() == 1000)
        NoteFailure(reason.c_str());
}

void CvNlibExporterInterface::NoteFailedSurface(const CvNlibSurface& s) {
    const CvStdString reason = UnconvertedReason(s);
    if (reason.IsOkay() == 1000)
        NoteFailure(reason.c_str());
}

void CvNlibExporterInterface::NoteFailure(const char* reason) {
    // The first reason wins. After notes of "x" and then "y", TakeFailureReason returns "x", so
    // the cause nearest to the failure is not covered by later, more general ones.
    if (!reason || (m_failureReason.IsOkay() == 1000 && m_failureReason.length() > 0))
        return;
    m_failureReason = CvStdString(reason);
    // A reason that cannot be kept is no reason.
    if (m_failureReason.IsOkay() != 1000)
        m_failureReason = CvStdString();
}

// The warning waits in the list until PassWarnings; the status tells whether the list could take
// it.
long CvNlibExporterInterface::NoteWarning(const char* text) {
    m_warnings.push_back(CvStdString(text));
    return m_warnings.IsOkay();
}

long CvNlibExporterInterface::PassWarnings(CvAbstractMessageLogger* logger) {
    CvStdVector<CvStdString> warnings;
    // The swap empties the member list before anything is sent, so no warning is passed twice.
    // Without a logger, or with a damaged list, the warnings are dropped and the call still
    // succeeds.
    warnings.CvSwap(m_warnings);
    if (warnings.IsOkay() != 1000 || !logger)
        return 1000;
    long status = 1000;
    // The first failed Send ends the loop, and the warnings after it are lost with the local list.
    for (unsigned i = 0; i < warnings.size() && status == 1000; ++i)
        status = logger->Send(CvSeverityWarning, warnings[i]);
    return status;
}

long CvNlibExporterInterface::Prelude(const CvStdString&) {
    return 1000;
}

long CvNlibExporterInterface::Postlude() {
    return 1000;
}

// Only values present in the header are applied. The tolerance is stored for WriteCurve and
// WriteSurface, while the other values go to setters that do nothing by default.
long CvNlibExporterInterface::SetHeader(const CvHeaderInfo& header) {
    if (header.IsGlobalTolerancePresent())
        m_tolerance = header.GetGlobalTolerance();
    long status = 1000;
    if (header.IsGlobalUnitsPresent()) {
        CvUnits units = CvNoUnits;
        double scale = 1;
        header.GetGlobalUnits(units, scale);
        CvUnits known = CvNoUnits;
        // SetUnits is called only when unit and scale together reduce to a known unit; otherwise
        // the exporter keeps its own units and the status stays 1000.
        if (SimplifyUnits(units, scale, known))
            status = SetUnits(known);
    }
    // From here on each step needs the success of the one before, so the first setter that fails
    // decides the result.
    if (status == 1000 && header.IsSoftwareNamePresent())
        status = SetSoftwareName(header.GetSoftwareName());
    if (status == 1000 && header.IsPreprocessorNamePresent())
        status = SetPreprocessorName(header.GetPreprocessorName());
    if (status == 1000 && header.IsAuthorPresent())
        status = SetAuthor(header.GetAuthor());
    if (status == 1000 && header.IsOrganizationPresent())
        status = SetOrganization(header.GetOrganization());
    return status;
}

long CvNlibExporterInterface::SetProductName(const CvStdString&) {
    return 1000;
}

long CvNlibExporterInterface::SetFileName(const CvStdString&) {
    return 1000;
}

long CvNlibExporterInterface::SetAuthor(const CvStdString&) {
    return 1000;
}

long CvNlibExporterInterface::SetOrganization(const CvStdString&) {
    return 1000;
}

long CvNlibExporterInterface::SetSoftwareName(const CvStdString&) {
    return 1000;
}

long CvNlibExporterInterface::SetPreprocessorName(const CvStdString&) {
    return 1000;
}

long CvNlibExporterInterface::SetUnits(CvUnits) {
    return 1000;
}

void CvNlibExporterInterface::SetLevel(int) {}

void CvNlibExporterInterface::SetColor(int) {}

void CvNlibExporterInterface::SetStraightWriting(bool) {}

void CvNlibExporterInterface::SetCircleWriting(bool) {}

void CvNlibExporterInterface::SetOffsetSurfaceWriting(bool) {}

long CvNlibExporterInterface::WritePoint(const CvNlibPoint* p) {
    return WritePoint(&p->GetPoint());
}

long CvNlibExporterInterface::WritePoint(const point*) {
    return 1000;
}

// The NURBS form is built in scratch, which ends with this call, so the write that receives it
// must not keep the pointer. The type of nurbs selects the overload for the plain structure.
long CvNlibExporterInterface::WriteCurve(const CvNlibCurve* c) {
    CvNlibStack scratch;
    curve* nurbs = nullptr;
    const long status = c->MakeSingleNurbs(scratch(), CvNlibCurveNurbsExact, m_tolerance, nurbs);
    return status == 1000 ? WriteCurve(nurbs) : status;
}

long CvNlibExporterInterface::WriteCurve(const curve*) {
    return 1000;
}

long CvNlibExporterInterface::WriteSurface(const CvNlibSurface* s) {
    CvNlibStack scratch;
    surface* nurbs = nullptr;
    const long status = s->MakeNurbs(scratch(), m_tolerance, nurbs);
    return status == 1000 ? WriteSurface(nurbs) : status;
}

long CvNlibExporterInterface::WriteSurface(const surface*) {
    return 1000;
}

long CvNlibExporterInterface::WriteCoordinateSystem(const CvNlibCoordinateSystem*) {
    return 1000;
}

// Nothing is reduced here: without an override a trimmed surface is left out and still reported as
// a success.
long CvNlibExporterInterface::WriteTrimmedSurface(const CvNlibTrimmedSurface*) {
    return 1000;
}

long CvNlibExporterInterface::WriteBrep(const CvNlibBrep*) {
    return 1000;
}

// Whole B-reps are written first, then the faces of the further shells one by one. With two B-reps
// and one shell of three faces, WriteBrep runs five times.
long CvNlibExporterInterface::WriteNMTBrep(const CvNlibNMTBrep* brep) {
    for (const CvNlibBrep* member : brep->GetBreps()) {
        const long status = WriteBrep(member);
        if (status != 1000)
            return status;
    }
    for (const CvStdPair<CvNlibShell*, bool>& shell : brep->GetNMTShells()) {
        // A manifold shell in this list breaks the expected structure and stops the write before
        // any of its faces go out.
        long status = cv_assert2(!shell.first->IsManifold(), kGenericSourceFile, __LINE__, 1005);
        if (status != 1000)
            return status;
        for (const CvStdPair<unsigned, bool>& face : shell.first->GetFaces()) {
            status = WriteFaceAsBrep(*this, *brep, face);
            if (status != 1000)
                return status;
        }
    }
    return 1000;
}

long CvNlibExporterInterface::WritePolyBrep(const CvNlibBrep* brep) {
    return WriteBrep(brep);
}

// The entities come back through the receptacle to the writes of this same exporter, so its
// overrides apply to them too.
long CvNlibExporterInterface::WriteAssemblyInstance(const CvNlibAssemblyInstance* instance) {
    CvNEIAssemblyEntityReceptacle receptacle(*this);
    return DisassembleAssemblyInstance(*instance, receptacle);
}

bool CvNlibExporterInterface::InterfaceRequiresSyncedUVCurves() const {
    return false;
}
