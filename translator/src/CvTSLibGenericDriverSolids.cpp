/*
 * Converts shells and B-reps in one of three ways: as separate trimmed surfaces, as one B-rep
 * converted whole, or as one B-rep merged from faces that are converted singly. ConvertSolid
 * chooses by the receptacle's switches and the kind of solid, and the merging way also serves as a
 * fallback after a whole conversion has failed. Both face-by-face ways work on temporary trimmed
 * surfaces held by SolidFaces. In the merging way a face that cannot be converted is logged and
 * left out, so the result may lack faces.
 */
#include "CvNlibToTSLib.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionShell.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvPointerVectorGuard.h"
#include "CvStdAutoPtr.h"
#include "CvStdString.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibReceptacle.h"
#include "CvTSLibShared.h"

#include "IwBrep.h"

namespace {

// The solid's faces as trimmed surfaces, deleted with the holder.
struct SolidFaces {
    explicit SolidFaces(const CvNlibAbstractSolid& solid) {
        status = solid.MakeTrimmedSurfaces(faces);
        if (status == 1000)
            status = faces.IsOkay();
    }

    CvStdVector<CvNlibTrimmedSurface*> faces;
    // Must stay declared after faces: members are built in order and destroyed in reverse, so the
    // guard can still reach the vector when it deletes the surfaces.
    CvPointerVectorGuard<CvNlibTrimmedSurface> guard{faces};
    long status = 1000;
};

// "<prefix><text>", followed by " (<name>)" when the face has a name.
long FaceMessage(const CvNlibTrimmedSurface* face, bool inFallback, const char* text,
                 CvStdString& message) {
    CvStdString name;
    if (const long status = FindObjectName(face, name); status != 1000)
        return status;
    message = inFallback ? "In fallback path: " : "";
    message += text;
    if (name.length() > 0) {
        message += " (";
        message += name;
        message += ")";
    }
    return message.IsOkay();
}

} // namespace

long CvNlibToTSLib::ConvertSolid(const CvNlibAbstractSolid* solid, TopologyList& out,
                                 const CvAbstractIdentifier* id) {
    if (!m_receptacle.ShouldMakeBreps())
        return 1000;
    // Faces made this way count as trimmed surfaces, so brepsFound is raised only below.
    if (!m_receptacle.ShouldAllSolidsBeSolids())
        return ConvertSolidFaces(solid, out, id);
    ++m_counts.brepsFound;
    const CvAbstractIdentifier& resolved = ResolveObjectIdentifier(solid, id);
    CvMessageEntityIdentifierWrapper scope(m_logger, CvEntityBrep, resolved);
    const CvNlibObjectMajorType kind = solid->GetMajorType();
    // A non-manifold B-rep is always made face by face.
    if (m_receptacle.ShouldAllSolidsBeExploded() || kind == CvNlibMajorNMTBrep)
        return ConvertExplodedSolid(solid, out);
    // The cast below holds for CvNlibMajorBrep alone; a shell that is not to be exploded ends here
    // with 1001.
    if (kind != CvNlibMajorBrep)
        return 1001;
    IwBrep* brep = nullptr;
    long status = m_converter.ConvertBrep(static_cast<const CvNlibBrep*>(solid), brep);
    if (status == 1000)
        return AppendCreated(brep, kind, out, m_counts.brepsCreated);
    if (status = ReportNotCreated(resolved, CvEntityBrep, status); status != 1000)
        return status;
    if (!m_receptacle.ShouldMakeFacesOfFailedBrep())
        return 1000;
    return ConvertFacesOfFailedBrep(solid, out);
}

long CvNlibToTSLib::ConvertSolidFaces(const CvNlibAbstractSolid* solid, TopologyList& out,
                                      const CvAbstractIdentifier* id) {
    SolidFaces faces(*solid);
    if (faces.status != 1000)
        return faces.status;
    // A given id is used for every face; with a null one, each face is resolved by its own
    // attributes.
    for (const CvNlibTrimmedSurface* face : faces.faces) {
        if (const long status = ConvertTrimmedSurface(face, out, id); status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibToTSLib::ConvertExplodedSolid(const CvNlibAbstractSolid* solid, TopologyList& out) {
    IwBrep* brep = nullptr;
    long status = CreateExplodedBrep(solid, false, brep);
    if (status != 1000)
        return status;
    // Not one face could be made: nothing has been reported for the solid yet.
    if (!brep)
        return m_logger.SendEntityNotCreated(1001);
    status = AppendCarrier(brep, nullptr, solid->GetMajorType(), out);
    if (status == 1000)
        ++m_counts.brepsCreated;
    return status;
}

long CvNlibToTSLib::ConvertFacesOfFailedBrep(const CvNlibAbstractSolid* solid, TopologyList& out) {
    IwBrep* brep = nullptr;
    if (const long status = CreateExplodedBrep(solid, true, brep); status != 1000)
        return status;
    // ConvertSolid has already reported the failed solid, so having no faces at all is not
    // reported again, unlike in ConvertExplodedSolid.
    if (!brep)
        return 1000;
    const long status = Append(brep, out);
    if (status == 1000)
        ++m_counts.brepsCreated;
    return status;
}

// Returns 1000 with a null out when no face could be converted, which callers must check. With
// faces A, B and C and a failing B, the B-rep made from A becomes the target, B is logged, and C
// is merged into it. When a step fails for good, merged deletes the partial result.
long CvNlibToTSLib::CreateExplodedBrep(const CvNlibAbstractSolid* solid, bool inFallback,
                                       IwBrep*& out) {
    out = nullptr;
    SolidFaces faces(*solid);
    if (faces.status != 1000)
        return faces.status;
    CvStdAutoPtr<IwBrep> merged;
    for (const CvNlibTrimmedSurface* face : faces.faces) {
        CvStdString message;
        long status = FaceMessage(face, inFallback, "Trying to create B-rep face", message);
        if (status == 1000)
            status = m_logger.Send(CvSeverityInfo, message);
        if (status != 1000)
            return status;
        IwBrep* made = nullptr;
        if (const long failure = m_converter.ConvertTrimmedSurface(face, made); failure != 1000) {
            status = FaceMessage(face, inFallback, "Unable to create B-rep face", message);
            if (status == 1000)
                status = m_logger.SendWithReason(CvSeverityError, message, failure);
            if (status != 1000)
                return status;
            continue;
        }
        CvStdAutoPtr<IwBrep> piece(made);
        // The attributes sit on the B-rep made for this one face and move down to its faces before
        // the merge, so that they stay with the face. The solid's own attributes go onto the
        // merged B-rep after the loop.
        if (status = MoveBrepAttributesToFaces(made); status != 1000)
            return status;
        if (!merged.get()) {
            merged.reset(piece.release());
            continue;
        }
        // The merge leaves the piece empty for its owner to delete.
        if (status = merged.get()->MergeBrep(made, 0); status != 1000)
            return status;
    }
    if (!merged.get())
        return 1000;
    long status = m_converter.ConvertAttributes(solid, merged.get());
    if (status == 1000)
        status = AddMarker(merged.get(), CvTSLibExplodedId, 0);
    if (status != 1000)
        return status;
    out = merged.release();
    return 1000;
}
