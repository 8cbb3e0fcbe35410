/*
 * Takes single entities from their source form to the receptacle and keeps found and created
 * counts. Each Create method answers a null entity with 1001. Points, coordinate systems, curves
 * and surfaces are converted and passed here, whereas trimmed surfaces, solids and assembly
 * instances go through the matching Convert method into a temporary list that is then handed over.
 * Converted objects belong to this code until they are passed. A failed curve or surface
 * conversion goes to ReportNotCreated, whose 1000 means that the failure has been dealt with.
 */
#include "CvNlibToTSLib.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionShell.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibObject.h"
#include "CvNlibSurface.h"
#include "CvPointerVectorGuard.h"
#include "CvTSLibConvertPoint.h"
#include "CvTSLibPassTopology.h"
#include "CvTSLibReceptacle.h"
#include "CvTSLibShared.h"

#include "IwAssemblyInstance.h"
#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwSurface.h"

namespace {

// Deletes the objects of list from first on.
void DeleteFrom(CvStdVector<IwTopology*>& list, unsigned first) {
    if (list.IsOkay() != 1000)
        return;
    for (unsigned i = first; i < list.size(); ++i)
        delete list[i];
}

// The kit attributes of source handed, with the entity reported created, to pass; counted
// created when the receptacle accepts them.
template <class Pass>
long PassWithAttributes(CvNlibObjectToTSLib& converter, CvAbstractMessageLogger& logger,
                        const CvNlibObject* source, int& created, Pass&& pass) {
    CvStdVector<IwAttribute*> attributes;
    CvPointerVectorGuard<IwAttribute> guard(attributes);
    long status = converter.ConvertAttributes(source->GetFirstAttribute(), attributes);
    if (status == 1000)
        status = logger.SendEntityCreated();
    if (status != 1000)
        return status;
    // Until this point the guard deletes the attributes when the conversion or the report fails.
    // It has to let go before pass hands them to the receptacle, or they would be deleted here
    // after being given away.
    guard.Disarm();
    status = pass(attributes);
    if (status == 1000)
        ++created;
    return status;
}

} // namespace

// The receptacle hears of the failure first, and a status other than 1000 from it ends the matter
// before anything is logged. A result of 1000 means that the failure was accepted and reported,
// not that the entity exists.
long CvNlibToTSLib::ReportNotCreated(const CvAbstractIdentifier& id, CvMessageEntityType type,
                                     long status) {
    if (const long passed = m_receptacle.PassException(id, type, status); passed != 1000)
        return passed;
    return m_logger.SendEntityNotCreated(status);
}

// A conversion can fail after some objects were appended, for instance on a later face of a solid,
// so the objects already made are deleted before the status is returned. A successful but empty
// list, as from a switched-off kind, is passed on like any other.
long CvNlibToTSLib::PassConverted(long status, TopologyList& converted) {
    if (status != 1000) {
        DeleteFrom(converted, 0);
        return status;
    }
    return PassTopologyObjects(m_receptacle, converted);
}

long CvNlibToTSLib::CreatePoint(const CvAbstractIdentifier& id, const CvNlibPoint* point) {
    if (!point)
        return 1001;
    if (!m_receptacle.ShouldMakePoints())
        return 1000;
    ++m_counts.pointsFound;
    CvMessageEntityIdentifierWrapper scope(m_logger, CvEntityPoint, id);
    return PassWithAttributes(m_converter, m_logger, point, m_counts.pointsCreated,
                              [&](CvStdVector<IwAttribute*>& attributes) {
                                  return m_receptacle.PassPoint(
                                      id, CvConvertPoint(point->GetPoint()), attributes);
                              });
}

long CvNlibToTSLib::CreateCoordinateSystem(const CvAbstractIdentifier& id,
                                           const CvNlibCoordinateSystem* system) {
    if (!system)
        return 1001;
    if (!m_receptacle.ShouldMakeCoordinateSystems())
        return 1000;
    ++m_counts.systemsFound;
    CvMessageEntityIdentifierWrapper scope(m_logger, CvEntityCoordinateSystem, id);
    return PassWithAttributes(
        m_converter, m_logger, system, m_counts.systemsCreated,
        [&](CvStdVector<IwAttribute*>& attributes) {
            return m_receptacle.PassCoordinateSystem(
                id, CvConvertPoint(system->GetOrigin()), CvConvertPoint(system->GetXAxis()),
                CvConvertPoint(system->GetYAxis()), CvConvertPoint(system->GetZAxis()), attributes);
        });
}

long CvNlibToTSLib::CreateCurve(const CvAbstractIdentifier& id, const CvNlibCurve* curve) {
    if (!curve)
        return 1001;
    if (!m_receptacle.ShouldMakeCurves())
        return 1000;
    ++m_counts.curvesFound;
    CvMessageEntityIdentifierWrapper scope(m_logger, CvEntityCurve, id);
    CvStdVector<IwBSplineCurve*> curves;
    CvPointerVectorGuard<IwBSplineCurve> guard(curves);
    // One source curve may give several kit curves. They count as one entity: a curve converted
    // into three raises curvesFound and curvesCreated by 1 each.
    if (const long status = m_converter.ConvertCurve(3, curve, curves); status != 1000)
        return ReportNotCreated(id, CvEntityCurve, status);
    guard.Disarm();
    long status =
        ::PassCurve(m_context, m_receptacle, m_logger, m_converter.Get3dTolerance(), id, curves);
    if (status == 1000)
        status = m_logger.SendEntityCreated();
    if (status == 1000)
        ++m_counts.curvesCreated;
    return status;
}

long CvNlibToTSLib::CreateSurface(const CvAbstractIdentifier& id, const CvNlibSurface* surface) {
    if (!surface)
        return 1001;
    if (!WantsSurfaces())
        return 1000;
    ++m_counts.surfacesFound;
    CvMessageEntityIdentifierWrapper scope(m_logger, CvEntitySurface, id);
    // Read once, so that the conversion, the way of passing and the entity type named in a failure
    // follow the same choice.
    const bool asBreps = m_receptacle.ShouldAllSurfacesBeBreps();
    long status = 1000;
    if (asBreps) {
        IwBrep* brep = nullptr;
        status = m_converter.ConvertSurface(surface, brep);
        if (status == 1000) {
            if (const long passed = m_receptacle.PassTrimmedSurface(id, brep); passed != 1000)
                return passed;
        }
    } else {
        IwSurface* kitSurface = nullptr;
        status = m_converter.ConvertSurface(surface, true, kitSurface);
        if (status == 1000) {
            if (const long passed = m_receptacle.PassSurface(id, kitSurface); passed != 1000)
                return passed;
        }
    }
    if (status != 1000)
        return ReportNotCreated(id, asBreps ? CvEntityTrimmedSurface : CvEntitySurface, status);
    ++m_counts.surfacesCreated;
    return m_logger.SendEntityCreated();
}

long CvNlibToTSLib::CreateTrimmedSurface(const CvAbstractIdentifier& id,
                                         const CvNlibTrimmedSurface* surface) {
    if (!surface)
        return 1001;
    TopologyList converted;
    // PassConverted takes the list by reference and runs after the conversion has filled it, so
    // the order in which the two arguments are evaluated does not matter. The switch, the counts
    // and failure reports are left to ConvertTrimmedSurface.
    return PassConverted(ConvertTrimmedSurface(surface, converted, &id), converted);
}

long CvNlibToTSLib::CreateSolid(const CvAbstractIdentifier& id, const CvNlibAbstractSolid* solid) {
    if (!solid)
        return 1001;
    TopologyList converted;
    return PassConverted(ConvertSolid(solid, converted, &id), converted);
}

long CvNlibToTSLib::CreateAssemblyInstance(const CvAbstractIdentifier& id,
                                           const CvNlibAssemblyInstance* instance) {
    if (!instance)
        return 1001;
    TopologyList converted;
    long status = ConvertAssemblyInstance(instance, converted);
    if (status == 1000)
        status = converted.IsOkay();
    if (status != 1000) {
        DeleteFrom(converted, 0);
        return m_logger.SendWithReason(CvSeverityError, "Could not create assembly instance",
                                       status);
    }
    for (unsigned i = 0; i < converted.size(); ++i) {
        IwTopology* object = converted[i];
        // The list holds plain IwTopology pointers, so the type is checked before the cast. An
        // object of another type is deleted here, and the failed check ends the loop.
        status = cv_assert2(object->GetType() == IW_ASSEMBLY_INSTANCE_TYPE, kTSLibGenericSourceFile,
                            __LINE__, 1005);
        if (status == 1000)
            status =
                m_receptacle.PassAssemblyInstance(id, static_cast<IwAssemblyInstance*>(object));
        else
            delete object;
        if (status != 1000) {
            // The object at i has been passed or deleted by now, so cleanup starts after it: with
            // three objects and a failure at index 1, index 2 alone is deleted.
            DeleteFrom(converted, i + 1);
            return status;
        }
    }
    return 1000;
}
