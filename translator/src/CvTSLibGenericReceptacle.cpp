/*
 * Supplies the base behaviour of a receptacle, the object that is asked what to make and is then
 * passed the results. Objects passed by pointer belong to the receptacle, so the defaults that
 * ignore them delete them and return 1000; an override takes over that duty. Fuller forms fall
 * back on plainer ones, such as a trimmed surface on a B-rep. Some questions have a default
 * answer, while others end the process when they are not overridden.
 */
#include "CvTSLibReceptacle.h"

#include "CvTSLibAssemblyDisassembly.h"
#include "CvTSLibShared.h"

#include "IwAssemblyInstance.h"
#include "IwAttribute.h"
#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwSurface.h"

namespace {

// Deletes every object of objects and leaves its slot null.
template <class T> void DeleteAll(CvStdVector<T*>& objects) {
    // A vector that is not okay is not walked at all.
    if (objects.IsOkay() != 1000)
        return;
    for (T*& object : objects) {
        delete object;
        // The vector still belongs to the caller; a null slot keeps a later cleanup there from
        // deleting the object twice.
        object = nullptr;
    }
}

} // namespace

// The body of a pure question: a receptacle that does not answer it ends the process.
#define PURE_VIRTUAL_CALLED(name)                                                                  \
    cv_failure("Pure virtual function CvTSLibReceptacleInterface::" #name " called",               \
               kTSLibGenericSourceFile, __LINE__)

// Takes no state from its source: a copy of a receptacle is a programming error that stops at run
// time.
CvTSLibReceptacleInterface::CvTSLibReceptacleInterface(const CvTSLibReceptacleInterface&) {
    cv_failure("CvTSLibReceptacleInterface private stub constructor executed!",
               kTSLibGenericSourceFile, __LINE__);
}

CvTranslatorCode CvTSLibReceptacleInterface::GetReceptacleType() const {
    return CvTranslatorNone;
}

// There is no return statement here or in the other questions of this sort, so they rely on
// cv_failure not coming back.
bool CvTSLibReceptacleInterface::ShouldMakePoints() const {
    PURE_VIRTUAL_CALLED(ShouldMakePoints);
}

bool CvTSLibReceptacleInterface::ShouldMakeCoordinateSystems() const {
    return true;
}

bool CvTSLibReceptacleInterface::ShouldMakeCurves() const {
    PURE_VIRTUAL_CALLED(ShouldMakeCurves);
}

bool CvTSLibReceptacleInterface::ShouldMakeSurfaces() const {
    PURE_VIRTUAL_CALLED(ShouldMakeSurfaces);
}

bool CvTSLibReceptacleInterface::ShouldMakeBreps() const {
    PURE_VIRTUAL_CALLED(ShouldMakeBreps);
}

bool CvTSLibReceptacleInterface::ShouldAllSurfacesBeBreps() const {
    PURE_VIRTUAL_CALLED(ShouldAllSurfacesBeBreps);
}

bool CvTSLibReceptacleInterface::ShouldAllSolidsBeSolids() const {
    PURE_VIRTUAL_CALLED(ShouldAllSolidsBeSolids);
}

bool CvTSLibReceptacleInterface::ShouldAllSolidsBeExploded() const {
    return false;
}

bool CvTSLibReceptacleInterface::ShouldMakeComponentsOfFailedTrim() const {
    PURE_VIRTUAL_CALLED(ShouldMakeComponentsOfFailedTrim);
}

bool CvTSLibReceptacleInterface::ShouldMakeFacesOfFailedBrep() const {
    return true;
}

bool CvTSLibReceptacleInterface::ShouldPassExtendedCurves() const {
    PURE_VIRTUAL_CALLED(ShouldPassExtendedCurves);
}

// A true answer means that the tolerance was written through the reference. No default is offered,
// so a receptacle has to decide.
bool CvTSLibReceptacleInterface::ShouldOverride3DTolerance(double&) const {
    PURE_VIRTUAL_CALLED(ShouldOverride3DTolerance);
}

// The factor is left unwritten, so a caller may use it only after a true answer.
bool CvTSLibReceptacleInterface::ShouldScale3DTolerance(double&) const {
    return false;
}

long CvTSLibReceptacleInterface::PassHeader(const CvHeaderInfo&) {
    return 1000;
}

// Trimmed surfaces and B-reps are added up for the shorter form, so 3 and 2 arrive there as 5. The
// last count is dropped.
long CvTSLibReceptacleInterface::PassEntityCounts(unsigned points, unsigned curves,
                                                  unsigned surfaces, unsigned trimmedSurfaces,
                                                  unsigned breps, unsigned) {
    return PassEntityCounts(points, curves, surfaces, trimmedSurfaces + breps);
}

long CvTSLibReceptacleInterface::PassEntityCounts(unsigned, unsigned, unsigned, unsigned) {
    return 1000;
}

long CvTSLibReceptacleInterface::PassPoint(const CvAbstractIdentifier&, const IwVector3d&) {
    return 1000;
}

// Lets a receptacle that knows only plain points receive these too. The attributes were handed
// over with the point and are deleted first, as the plain form has no place for them.
long CvTSLibReceptacleInterface::PassPoint(const CvAbstractIdentifier& id, const IwVector3d& point,
                                           CvStdVector<IwAttribute*>& attributes) {
    DeleteAll(attributes);
    return PassPoint(id, point);
}

// The origin and axes are only referred to; the attributes are the one thing handed over, so they
// are all that is released.
long CvTSLibReceptacleInterface::PassCoordinateSystem(const CvAbstractIdentifier&,
                                                      const IwVector3d&, const IwVector3d&,
                                                      const IwVector3d&, const IwVector3d&,
                                                      CvStdVector<IwAttribute*>& attributes) {
    DeleteAll(attributes);
    return 1000;
}

long CvTSLibReceptacleInterface::PassCurve(const CvAbstractIdentifier&,
                                           CvStdVector<IwBSplineCurve*>& curves) {
    DeleteAll(curves);
    return 1000;
}

// The curve comes along with the line's own data and is owned here, so an override that uses just
// the two vectors still has to delete it.
long CvTSLibReceptacleInterface::PassLine(const CvAbstractIdentifier&, IwBSplineCurve* curve,
                                          const IwVector3d&, const IwVector3d&) {
    delete curve;
    return 1000;
}

long CvTSLibReceptacleInterface::PassCircle(const CvAbstractIdentifier&, IwBSplineCurve* curve,
                                            const IwVector3d&, const IwVector3d&, const IwVector3d&,
                                            double, double) {
    delete curve;
    return 1000;
}

long CvTSLibReceptacleInterface::PassSurface(const CvAbstractIdentifier&, IwSurface* surface) {
    delete surface;
    return 1000;
}

// Ownership moves on with the call, so nothing is deleted here. A receptacle that treats both
// kinds alike needs to override PassBrep only.
long CvTSLibReceptacleInterface::PassTrimmedSurface(const CvAbstractIdentifier& id, IwBrep* brep) {
    return PassBrep(id, brep);
}

long CvTSLibReceptacleInterface::PassBrep(const CvAbstractIdentifier&, IwBrep* brep) {
    delete brep;
    return 1000;
}

long CvTSLibReceptacleInterface::PassAssemblyInstance(const CvAbstractIdentifier& id,
                                                      IwAssemblyInstance* instance) {
    // Holds the address of id and refers to this receptacle, which is fine because it lives no
    // longer than this call. The parts of the instance are passed on through it.
    CvTSLibReceptacleInterfaceReceptacle into(&id, *this);
    const long status = DisassembleAssemblyInstance(instance, into);
    // The instance is this receptacle's whether or not it could be taken apart.
    delete instance;
    // The status was saved before the instance was deleted, so a failed disassembly still reaches
    // the caller.
    return status;
}

long CvTSLibReceptacleInterface::PassException(const CvAbstractIdentifier&, CvMessageEntityType,
                                               long) {
    return 1000;
}

CvTranslatorCode CvTSLibIgesReceptacleInterface::GetReceptacleType() const {
    return CvTranslatorIges;
}

CvIgesFile* CvTSLibIgesReceptacleInterface::ShouldFillThisIgesFile() const {
    return nullptr;
}

CvIgesAITEPAHandler* CvTSLibIgesReceptacleInterface::ShouldFillThisAssociatedData() const {
    return nullptr;
}

CvTranslatorCode CvTSLibSatReceptacleInterface::GetReceptacleType() const {
    return CvTranslatorSat;
}

CvSatFile* CvTSLibSatReceptacleInterface::ShouldFillThisSatFile() const {
    return nullptr;
}
