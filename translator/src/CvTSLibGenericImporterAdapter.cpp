/*
 * Receives the objects an IGES read produces and turns them into kit objects for a receptacle.
 * Points, curves, surfaces, breps and instances go to a driver that was given the same receptacle,
 * while the header and the entity counts go to the receptacle directly. The receptacle's answers
 * also shape the tolerance and the announced counts.
 */
#include "CvNlibToTSLib.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibSurface.h"
#include "CvTSLibReceptacle.h"

CvNlibImporterToTSLibReceptacle::CvNlibImporterToTSLibReceptacle(
    const IwContext& context, CvAbstractMessageLogger& logger,
    CvTSLibReceptacleInterface& receptacle)
    : m_driver(context, logger, receptacle), m_receptacle(receptacle) {
    // Set at construction so that it is in force before the first object arrives.
    m_driver.SetUVTolerance(1e-6);
}

CvNlibImporterToTSLibReceptacle::~CvNlibImporterToTSLibReceptacle() = default;

long CvNlibImporterToTSLibReceptacle::PassHeader(const CvHeaderInfo& header) {
    return m_receptacle.PassHeader(header);
}

long CvNlibImporterToTSLibReceptacle::PassTolerance(double tolerance) {
    double replacement = 0.0;
    double factor = 1.0;
    // A replacement wins over a factor, and the file's own tolerance is then ignored; the
    // receptacle is not even asked about scaling. With a factor alone, 0.001 and 10 give 0.01.
    if (m_receptacle.ShouldOverride3DTolerance(replacement))
        return m_driver.Set3DTolerance(replacement);
    if (m_receptacle.ShouldScale3DTolerance(factor))
        return m_driver.Set3DTolerance(tolerance * factor);
    return m_driver.Set3DTolerance(tolerance);
}

// Adjusts the counts to what the receptacle wants, so that it is told what to expect and not what
// the file holds. The steps build on each other, so their order matters.
long CvNlibImporterToTSLibReceptacle::PassEntityCounts(unsigned points, unsigned curves,
                                                       unsigned surfaces, unsigned trimmedSurfaces,
                                                       unsigned breps, unsigned brepFaces) {
    if (!m_receptacle.ShouldMakePoints())
        points = 0;
    if (!m_receptacle.ShouldMakeCurves())
        curves = 0;
    if (!m_receptacle.ShouldMakeSurfaces())
        surfaces = 0;
    // Must come before surfaces are moved over below: surfaces turned into breps are still counted
    // when the file's own breps are unwanted.
    if (!m_receptacle.ShouldMakeBreps()) {
        trimmedSurfaces = 0;
        breps = 0;
        brepFaces = 0;
    }
    // Surfaces move into the trimmed count: 3 surfaces and 2 trimmed ones become 0 and 5. Unwanted
    // surfaces are already 0 and add nothing.
    if (m_receptacle.ShouldAllSurfacesBeBreps()) {
        trimmedSurfaces += surfaces;
        surfaces = 0;
    }
    // Each face then counts as a brep of its own, so 2 breps with 12 faces are announced as 12. If
    // breps are unwanted, brepFaces is already 0 and the result stays 0.
    if (!m_receptacle.ShouldAllSolidsBeSolids())
        breps = brepFaces;
    return m_receptacle.PassEntityCounts(points, curves, surfaces, trimmedSurfaces, breps,
                                         brepFaces);
}

long CvNlibImporterToTSLibReceptacle::PassPoint(const CvAbstractIdentifier& id,
                                                const CvNlibPoint* point) {
    return m_driver.CreatePoint(id, point);
}

long CvNlibImporterToTSLibReceptacle::PassCoordinateSystem(const CvAbstractIdentifier& id,
                                                           const CvNlibCoordinateSystem* system) {
    return m_driver.CreateCoordinateSystem(id, system);
}

long CvNlibImporterToTSLibReceptacle::PassCurve(const CvAbstractIdentifier& id,
                                                const CvNlibCurve* curve) {
    return m_driver.CreateCurve(id, curve);
}

long CvNlibImporterToTSLibReceptacle::PassSurface(const CvAbstractIdentifier& id,
                                                  const CvNlibSurface* surface) {
    // An infinite surface (a plane without bounds) cannot become a kit surface: it is left out.
    if (surface && surface->IsInfinite())
        return 1000;
    // A null surface also gets here, because the test above skips only surfaces that exist and are
    // infinite.
    return m_driver.CreateSurface(id, surface);
}

long CvNlibImporterToTSLibReceptacle::PassTrimmedSurface(const CvAbstractIdentifier& id,
                                                         const CvNlibTrimmedSurface* surface) {
    return m_driver.CreateTrimmedSurface(id, surface);
}

long CvNlibImporterToTSLibReceptacle::PassBrep(const CvAbstractIdentifier& id,
                                               const CvNlibBrep* brep) {
    return m_driver.CreateSolid(id, brep);
}

// Goes to the same driver method name as PassBrep; the type of brep selects the overload.
long CvNlibImporterToTSLibReceptacle::PassNMTBrep(const CvAbstractIdentifier& id,
                                                  const CvNlibNMTBrep* brep) {
    return m_driver.CreateSolid(id, brep);
}

long CvNlibImporterToTSLibReceptacle::PassAssemblyInstance(const CvAbstractIdentifier& id,
                                                           const CvNlibAssemblyInstance* instance) {
    return m_driver.CreateAssemblyInstance(id, instance);
}
