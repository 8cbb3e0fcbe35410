#pragma once

// Reading into kit objects. A reader of the object model hands each finished object to an
// importer; CvNlibImporterToTSLibReceptacle is the importer that turns them into kit objects for
// a caller's receptacle. Its conversion driver, CvNlibToTSLib, asks the receptacle what it wants,
// converts each wanted object with the object converter, hands the kit objects on, reports every
// object to the logger as created or not, and counts per kind what was found and what was made.
//
// The Create operations take one object the reader passes and end by giving the receptacle its
// kit objects. The Convert operations append kit topology (carrier B-reps marked with the source
// object's kind, kit assembly instances) to a caller's list; they serve objects inside
// collections, assemblies and solids and build the Create operations.
//
// Expected use: construct the adapter, ReportOptions, run the reader with the adapter as its
// importer, ReportCounts, destroy the adapter.

#include "CvAbstractMessageLogger.h"
#include "CvIdentifier.h"
#include "CvNlibImporterInterface.h"
#include "CvNlibObjectToTSLib.h"
#include "CvStdMap.h"
#include "CvStdVector.h"

#include "IwContext.h"
#include "IwTA.h"

class CvNlibAbstractSolid;
class CvNlibAssembly;
class CvNlibAssemblyInstance;
class CvNlibCoordinateSystem;
class CvNlibCurve;
class CvNlibIgesCollection;
class CvNlibObject;
class CvNlibPoint;
class CvNlibSurface;
class CvNlibTrimmedSurface;
class CvNlibVdafsCollection;
class CvTSLibReceptacleInterface;
class IwAObject;
class IwAssembly;
class IwBrep;
class IwTopology;

class CvNlibToTSLib {
public:
    // Both tolerances start at 0; the UV tolerance is then set to 1e-6 (and logged).
    CvNlibToTSLib(const IwContext& context, CvAbstractMessageLogger& logger,
                  CvTSLibReceptacleInterface& receptacle);
    CvNlibToTSLib(const CvNlibToTSLib&) = delete;
    CvNlibToTSLib& operator=(const CvNlibToTSLib&) = delete;
    ~CvNlibToTSLib();

    // The converter's: 0 becomes 0.001, anything below 1e-6 becomes 1e-6; logged.
    long Set3DTolerance(double tolerance);
    long SetUVTolerance(double tolerance);
    double Get3DTolerance() const { return m_converter.Get3dTolerance(); }

    // The receptacle's answers as severity-0 lines; the first logger status other than 1000.
    long ReportOptions();
    // Found, created and failed per kind as severity-0 lines.
    long ReportCounts();

    // One object each, handed to the receptacle when it wants that kind. A curve, surface,
    // trimmed surface or B-rep that cannot be converted reaches PassException and
    // SendEntityNotCreated and the read goes on with 1000; a status other than 1000 from the
    // receptacle or logger is returned. A null object gives 1001.
    long CreatePoint(const CvAbstractIdentifier& id, const CvNlibPoint* point);
    long CreateCoordinateSystem(const CvAbstractIdentifier& id,
                                const CvNlibCoordinateSystem* system);
    long CreateCurve(const CvAbstractIdentifier& id, const CvNlibCurve* curve);
    long CreateSurface(const CvAbstractIdentifier& id, const CvNlibSurface* surface);
    long CreateTrimmedSurface(const CvAbstractIdentifier& id, const CvNlibTrimmedSurface* surface);
    // A B-rep, a non-manifold B-rep or a bare shell.
    long CreateSolid(const CvAbstractIdentifier& id, const CvNlibAbstractSolid* solid);
    // An instance that cannot be converted is logged at severity 5 and dropped with 1000.
    long CreateAssemblyInstance(const CvAbstractIdentifier& id,
                                const CvNlibAssemblyInstance* instance);

    // Found and created, per kind.
    struct Counts {
        int pointsFound = 0;
        int pointsCreated = 0;
        int systemsFound = 0;
        int systemsCreated = 0;
        int curvesFound = 0;
        int curvesCreated = 0;
        int surfacesFound = 0;
        int surfacesCreated = 0;
        int trimmedFound = 0;
        int trimmedCreated = 0;
        int brepsFound = 0;
        int brepsCreated = 0;
    };
    const Counts& GetCounts() const { return m_counts; }

private:
    using TopologyList = CvStdVector<IwTopology*>;

    // "    <name>: On" or "    <name>: Off"; a name of 90 characters or more gives 1005.
    long ReportOnOffOption(const char* name, bool on);

    // Untrimmed surfaces are wanted: as B-reps when the receptacle makes surfaces B-reps, else
    // as surfaces.
    bool WantsSurfaces() const;
    // id, else the identifier of object's identifier property, else the shared identifier of
    // entities without a name.
    static const CvAbstractIdentifier& ResolveObjectIdentifier(const CvNlibObject* object,
                                                               const CvAbstractIdentifier* id);

    long ConvertObject(const CvNlibObject* object, TopologyList& out);
    long ConvertPoint(const CvNlibPoint* point, TopologyList& out);
    long ConvertCoordinateSystem(const CvNlibCoordinateSystem* system, TopologyList& out);
    long ConvertCurve(const CvNlibCurve* curve, TopologyList& out, const CvAbstractIdentifier* id);
    long ConvertSurface(const CvNlibSurface* surface, TopologyList& out,
                        const CvAbstractIdentifier* id);
    long ConvertTrimmedSurface(const CvNlibTrimmedSurface* surface, TopologyList& out,
                               const CvAbstractIdentifier* id);
    long ConvertSolid(const CvNlibAbstractSolid* solid, TopologyList& out,
                      const CvAbstractIdentifier* id);
    long ConvertCollection(const CvNlibIgesCollection* collection, TopologyList& out);
    long ConvertCollection(const CvNlibVdafsCollection* collection, TopologyList& out);
    // Both collection kinds: each member copied, given an identifier and the collection's
    // attributes, converted and deleted; the first failure.
    template <typename Collection>
    long ConvertMembers(const Collection* collection, TopologyList& out);
    // The kit assembly of assembly, made once per driver; the driver keeps a use of it.
    long ConvertAssembly(const CvNlibAssembly* assembly, IwAssembly*& out);
    // The objects member converts into, added to assembly; a failure is logged and skipped.
    long AddMember(const CvNlibObject* member, IwAssembly& assembly);
    long ConvertAssemblyInstance(const CvNlibAssemblyInstance* instance, TopologyList& out);
    // The solid's faces converted one by one and merged into one B-rep carrying the solid's
    // attributes and the exploded marker; faces that fail are logged and left out. out is null
    // when no face could be made.
    long CreateExplodedBrep(const CvNlibAbstractSolid* solid, bool inFallback, IwBrep*& out);

    // The pieces of a failed trimmed surface, appended to out: its base surface and the
    // model-space curves of its loops; their statuses are ignored.
    void ConvertComponentsOfFailedTrim(const CvNlibTrimmedSurface* surface, TopologyList& out,
                                       const CvAbstractIdentifier& id);
    // The solid's faces as separate B-reps; the first failure.
    long ConvertSolidFaces(const CvNlibAbstractSolid* solid, TopologyList& out,
                           const CvAbstractIdentifier* id);
    // A solid whose faces are converted one by one (exploded, or non-manifold).
    long ConvertExplodedSolid(const CvNlibAbstractSolid* solid, TopologyList& out);
    // The faces of a B-rep that could not be converted, as one B-rep without a kind marker.
    long ConvertFacesOfFailedBrep(const CvNlibAbstractSolid* solid, TopologyList& out);
    // A new empty B-rep in the context; null (reported) when it cannot be allocated.
    IwBrep* NewBrep() const;
    // Appends object to out; object is deleted on failure.
    static long Append(IwTopology* object, TopologyList& out);
    // Gives brep the kit attributes of attributesOf (when given) and the object-kind marker
    // majorType, then appends it; brep is deleted on failure.
    long AppendCarrier(IwBrep* brep, const CvNlibObject* attributesOf, long majorType,
                       TopologyList& out);
    // A converted object whose entity scope is open: appended as a carrier of majorType,
    // reported created and counted in created.
    long AppendCreated(IwBrep* brep, long majorType, TopologyList& out, int& created);
    // Adds an IwLongAttribute (id, value) to target; 1002 (reported) when it cannot be made.
    long AddMarker(IwAObject* target, unsigned long id, long value) const;
    // The receptacle's PassException, then the logger's SendEntityNotCreated; the first status
    // other than 1000.
    long ReportNotCreated(const CvAbstractIdentifier& id, CvMessageEntityType type, long status);
    // On success the converted objects go to the receptacle; otherwise they are deleted and
    // status returned.
    long PassConverted(long status, TopologyList& converted);

    CvNlibObjectToTSLib m_converter;
    const IwContext& m_context;
    CvAbstractMessageLogger& m_logger;
    CvTSLibReceptacleInterface& m_receptacle;
    CvStdMap<const CvNlibAssembly*, IwAssembly*> m_assemblies;
    // Every kit assembly made, holding the driver's use of it until the driver goes; kept apart
    // from the cache, whose failure to grow drops its pairs.
    IwTA<IwAssembly*> m_keptAssemblies;
    Counts m_counts;
};

class CvNlibImporterToTSLibReceptacle : public CvNlibImporterInterface {
public:
    // The driver on the same three references; the UV tolerance is set (and logged) once more.
    CvNlibImporterToTSLibReceptacle(const IwContext& context, CvAbstractMessageLogger& logger,
                                    CvTSLibReceptacleInterface& receptacle);
    CvNlibImporterToTSLibReceptacle(const CvNlibImporterToTSLibReceptacle&) = delete;
    CvNlibImporterToTSLibReceptacle& operator=(const CvNlibImporterToTSLibReceptacle&) = delete;
    ~CvNlibImporterToTSLibReceptacle() override;

    long ReportOptions() { return m_driver.ReportOptions(); }
    long ReportCounts() { return m_driver.ReportCounts(); }
    const CvNlibToTSLib& GetDriver() const { return m_driver; }

    long PassHeader(const CvHeaderInfo& header) override;
    // The receptacle's override or scale applies; the status of setting the 3D tolerance.
    long PassTolerance(double tolerance) override;
    // The counts adjusted to what the receptacle wants, passed on.
    long PassEntityCounts(unsigned points, unsigned curves, unsigned surfaces,
                          unsigned trimmedSurfaces, unsigned breps, unsigned brepFaces) override;
    long PassPoint(const CvAbstractIdentifier& id, const CvNlibPoint* point) override;
    long PassCoordinateSystem(const CvAbstractIdentifier& id,
                              const CvNlibCoordinateSystem* system) override;
    long PassCurve(const CvAbstractIdentifier& id, const CvNlibCurve* curve) override;
    // An infinite surface is skipped silently.
    long PassSurface(const CvAbstractIdentifier& id, const CvNlibSurface* surface) override;
    long PassTrimmedSurface(const CvAbstractIdentifier& id,
                            const CvNlibTrimmedSurface* surface) override;
    long PassBrep(const CvAbstractIdentifier& id, const CvNlibBrep* brep) override;
    long PassNMTBrep(const CvAbstractIdentifier& id, const CvNlibNMTBrep* brep) override;
    long PassAssemblyInstance(const CvAbstractIdentifier& id,
                              const CvNlibAssemblyInstance* instance) override;

private:
    CvNlibToTSLib m_driver;
    CvTSLibReceptacleInterface& m_receptacle;
};
