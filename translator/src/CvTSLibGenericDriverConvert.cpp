/*
 * Converts single CvNlib objects into B-reps and appends them to a list owned by the caller.
 * ConvertObject picks the method by major type, and the geometry methods first ask the receptacle
 * whether their kind is wanted, returning 1000 with nothing appended when it is not. Points,
 * coordinate systems and curves are wrapped in a B-rep as vertices or a wire edge, and a marker
 * holding the major type records what the B-rep stands for. A new B-rep belongs to the method at
 * work on it until Append has put it into the list; a failure before then deletes it.
 */
#include "CvNlibToTSLib.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionShell.h"
#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibIgesCollection.h"
#include "CvNlibObject.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibSurface.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibConvertPoint.h"
#include "CvTSLibReceptacle.h"
#include "CvTSLibShared.h"

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwLongAttribute.h"
#include "IwShell.h"
#include "IwVertex.h"

// When surfaces are to become B-reps, the B-rep switch decides alone. With B-reps off and surfaces
// on, such a receptacle gets no surfaces.
bool CvNlibToTSLib::WantsSurfaces() const {
    return m_receptacle.ShouldAllSurfacesBeBreps() ? m_receptacle.ShouldMakeBreps()
                                                   : m_receptacle.ShouldMakeSurfaces();
}

// An identifier given by the caller wins over the object's own, and the shared CvNoIdentifier is
// the last resort. The result is a reference, so the object and its attributes must outlive its
// use.
const CvAbstractIdentifier& CvNlibToTSLib::ResolveObjectIdentifier(const CvNlibObject* object,
                                                                   const CvAbstractIdentifier* id) {
    if (id)
        return *id;
    const auto* property = FindAttribute<CvNlibIdProperty>(object->GetFirstAttribute());
    if (property && property->GetId())
        return *property->GetId();
    return CvNoIdentifier::Shared();
}

// Running out of memory is reported here, but the status of that report is not handed on, so
// callers answer a null result with 1002 themselves.
IwBrep* CvNlibToTSLib::NewBrep() const {
    IwBrep* brep = new (m_context) IwBrep;
    if (!brep)
        ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
    return brep;
}

long CvNlibToTSLib::AddMarker(IwAObject* target, unsigned long id, long value) const {
    IwAttribute* marker = new (m_context) IwLongAttribute(id, IW_AB_COPY, value);
    if (!marker)
        return ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
    const long status = target->AddAttribute(marker);
    if (status != 1000)
        delete marker;
    return status;
}

// Takes over the object in either case: on return it is in the list or deleted, so the caller must
// not delete it after a failure.
long CvNlibToTSLib::Append(IwTopology* object, TopologyList& out) {
    out.push_back(object);
    const long status = out.IsOkay();
    if (status != 1000)
        delete object;
    return status;
}

// Owns brep from the call on, so callers return its status without any cleanup. attributesOf may
// be null, which leaves out the attribute conversion but still adds the kind marker.
long CvNlibToTSLib::AppendCarrier(IwBrep* brep, const CvNlibObject* attributesOf, long majorType,
                                  TopologyList& out) {
    long status = attributesOf ? m_converter.ConvertAttributes(attributesOf, brep) : 1000;
    if (status == 1000)
        status = AddMarker(brep, CvTSLibObjectKindId, majorType);
    if (status != 1000) {
        delete brep;
        return status;
    }
    return Append(brep, out);
}

long CvNlibToTSLib::AppendCreated(IwBrep* brep, long majorType, TopologyList& out, int& created) {
    long status = AppendCarrier(brep, nullptr, majorType, out);
    if (status == 1000)
        status = m_logger.SendEntityCreated();
    if (status == 1000)
        ++created;
    return status;
}

// The major type must match the real class, since the casts are unchecked. The null identifier
// passed on makes the converters look up the object's own one.
long CvNlibToTSLib::ConvertObject(const CvNlibObject* object, TopologyList& out) {
    if (!object)
        return 1001;
    switch (object->GetMajorType()) {
    case CvNlibMajorPoint:
        return ConvertPoint(static_cast<const CvNlibPoint*>(object), out);
    case CvNlibMajorCoordinateSystem:
        return ConvertCoordinateSystem(static_cast<const CvNlibCoordinateSystem*>(object), out);
    case CvNlibMajorCurve:
        return ConvertCurve(static_cast<const CvNlibCurve*>(object), out, nullptr);
    case CvNlibMajorSurface:
        return ConvertSurface(static_cast<const CvNlibSurface*>(object), out, nullptr);
    case CvNlibMajorTrimmedSurface:
        return ConvertTrimmedSurface(static_cast<const CvNlibTrimmedSurface*>(object), out,
                                     nullptr);
    case CvNlibMajorShell:
    case CvNlibMajorBrep:
    case CvNlibMajorNMTBrep:
        return ConvertSolid(static_cast<const CvNlibAbstractSolid*>(object), out, nullptr);
    case CvNlibMajorIgesCollection:
        return ConvertCollection(static_cast<const CvNlibIgesCollection*>(object), out);
    case CvNlibMajorVdafsCollection:
        return ConvertCollection(static_cast<const CvNlibVdafsCollection*>(object), out);
    case CvNlibMajorAssemblyInstance:
        return ConvertAssemblyInstance(static_cast<const CvNlibAssemblyInstance*>(object), out);
    // Kinds without a case are skipped as a success, so they do not stop the collection or
    // assembly that holds them.
    default:
        return 1000;
    }
}

long CvNlibToTSLib::ConvertPoint(const CvNlibPoint* point, TopologyList& out) {
    if (!m_receptacle.ShouldMakePoints())
        return 1000;
    IwBrep* brep = NewBrep();
    if (!brep)
        return 1002;
    IwShell* shell = nullptr;
    IwVertex* vertex = nullptr;
    const long status = brep->MakeShellVertex(brep->GetInfiniteRegion(),
                                              CvConvertPoint(point->GetPoint()), shell, vertex);
    if (status != 1000) {
        delete brep;
        return status;
    }
    return AppendCarrier(brep, point, CvNlibMajorPoint, out);
}

long CvNlibToTSLib::ConvertCoordinateSystem(const CvNlibCoordinateSystem* system,
                                            TopologyList& out) {
    if (!m_receptacle.ShouldMakeCoordinateSystems())
        return 1000;
    // The x axis is doubled so that the decoding tells it from the others by its distance.
    const IwVector3d origin = CvConvertPoint(system->GetOrigin());
    // With a converted origin of (1, 2, 3) and unit axes along x, y and z, the vertices are (1, 2,
    // 3), (3, 2, 3), (1, 3, 3) and (1, 2, 4), at distances 0, 2, 1 and 1 from the origin.
    const IwVector3d corners[] = {origin, origin + CvConvertPoint(system->GetXAxis()) * 2.0,
                                  origin + CvConvertPoint(system->GetYAxis()),
                                  origin + CvConvertPoint(system->GetZAxis())};
    IwBrep* brep = NewBrep();
    if (!brep)
        return 1002;
    for (const IwVector3d& corner : corners) {
        IwShell* shell = nullptr;
        IwVertex* vertex = nullptr;
        if (const long status =
                brep->MakeShellVertex(brep->GetInfiniteRegion(), corner, shell, vertex);
            status != 1000) {
            delete brep;
            return status;
        }
    }
    return AppendCarrier(brep, system, CvNlibMajorCoordinateSystem, out);
}

long CvNlibToTSLib::ConvertCurve(const CvNlibCurve* curve, TopologyList& out,
                                 const CvAbstractIdentifier* id) {
    if (!m_receptacle.ShouldMakeCurves())
        return 1000;
    ++m_counts.curvesFound;
    CvMessageEntityIdentifierWrapper scope(m_logger, CvEntityCurve,
                                           ResolveObjectIdentifier(curve, id));
    IwBSplineCurve* kitCurve = nullptr;
    long status = m_converter.ConvertCurve(3, curve, kitCurve);
    if (status != 1000)
        return status;
    IwBrep* brep = NewBrep();
    if (!brep) {
        delete kitCurve;
        return 1002;
    }
    IwEdge* edge = nullptr;
    // Both the curve and the B-rep have to be deleted when this fails, because the B-rep takes
    // charge of the curve only with the new edge.
    status = brep->CreateWireEdgeFromCurve(kitCurve, kitCurve->GetNaturalInterval(), edge);
    if (status != 1000) {
        delete kitCurve;
        delete brep;
        return status;
    }
    return AppendCarrier(brep, curve, CvNlibMajorCurve, out);
}

long CvNlibToTSLib::ConvertSurface(const CvNlibSurface* surface, TopologyList& out,
                                   const CvAbstractIdentifier* id) {
    if (!WantsSurfaces())
        return 1000;
    ++m_counts.surfacesFound;
    CvMessageEntityIdentifierWrapper scope(m_logger, CvEntitySurface,
                                           ResolveObjectIdentifier(surface, id));
    IwBrep* brep = nullptr;
    if (const long status = m_converter.ConvertSurface(surface, brep); status != 1000)
        return status;
    return AppendCarrier(brep, nullptr, CvNlibMajorSurface, out);
}

// A failed trim need not be an error for the caller: once it has been reported, 1000 is returned,
// so a solid converted face by face goes on with its next face.
long CvNlibToTSLib::ConvertTrimmedSurface(const CvNlibTrimmedSurface* surface, TopologyList& out,
                                          const CvAbstractIdentifier* id) {
    if (!m_receptacle.ShouldMakeBreps())
        return 1000;
    ++m_counts.trimmedFound;
    const CvAbstractIdentifier& resolved = ResolveObjectIdentifier(surface, id);
    CvMessageEntityIdentifierWrapper scope(m_logger, CvEntityTrimmedSurface, resolved);
    IwBrep* brep = nullptr;
    long status = m_converter.ConvertTrimmedSurface(surface, brep);
    if (status == 1000)
        return AppendCreated(brep, CvNlibMajorTrimmedSurface, out, m_counts.trimmedCreated);
    if (status = ReportNotCreated(resolved, CvEntityTrimmedSurface, status); status != 1000)
        return status;
    if (m_receptacle.ShouldMakeComponentsOfFailedTrim())
        ConvertComponentsOfFailedTrim(surface, out, resolved);
    return 1000;
}

// The trimmed surface's identifier is handed down, so messages about the pieces carry it.
// ConvertSurface and ConvertCurve still apply their own switches, so with curves off just the base
// surface can appear. Nothing is returned, so a piece that fails does not change the result for
// the trimmed surface.
void CvNlibToTSLib::ConvertComponentsOfFailedTrim(const CvNlibTrimmedSurface* surface,
                                                  TopologyList& out,
                                                  const CvAbstractIdentifier& id) {
    if (surface->GetSurface())
        ConvertSurface(surface->GetSurface(), out, &id);
    const CvStdVector<CvNlibTrimLoop*>& loops = surface->GetTrimLoops();
    if (loops.IsOkay() != 1000)
        return;
    for (const CvNlibTrimLoop* loop : loops) {
        if (loop && loop->GetModelSpaceLoop())
            ConvertCurve(loop->GetModelSpaceLoop(), out, &id);
    }
}
