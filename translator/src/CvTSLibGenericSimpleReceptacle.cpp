/*
 * Gathers the passed objects in arrays that the caller supplies. Each object is owned on arrival
 * and is either stored or deleted. When merging is on, the first visible and the first blanked
 * B-rep become targets at the front of the array, and later ones are merged into the target of
 * their group; one that cannot be merged is stored by itself. The target pointers refer to B-reps
 * held in the array, so the caller must not delete those while objects are still being passed.
 */
#include "CvTSLibReceptacle.h"

#include "CvHeaderInfo.h"
#include "CvTSLibAttributes.h"
#include "CvTSLibShared.h"
#include "CvTranslationOptions.h"

#include "IwAssemblyInstance.h"
#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwFace.h"
#include "IwLongAttribute.h"
#include "IwSurface.h"

namespace {

bool ValueOr(const CvOptional<bool>& option, bool fallback) {
    return option.IsDataPresent() ? option.Get() : fallback;
}

// Writes a present value to out; whether it was present.
bool Answer(const CvOptional<double>& option, double& out) {
    if (!option.IsDataPresent())
        return false;
    out = option.Get();
    return true;
}

// The continuing check that the array for a passed object exists.
long CheckArray(const void* array, unsigned line) {
    // The line is the caller's, so a failed check points to the Pass method whose array is absent
    // rather than to this helper.
    return cv_assert2(array != nullptr, kTSLibGenericSourceFile, line, 1005);
}

// Appends object, which is the receptacle's, to array; an object that cannot be stored is
// deleted. 1005 without an array, 1002 when it cannot grow.
template <class T, class A> long Store(IwTA<A*>* array, T* object, unsigned line) {
    long status = CheckArray(array, line);
    if (status == 1000)
        status = array->Add(object);
    // Covers both failures, an absent array and one that cannot grow, so the caller never has to
    // release the object.
    if (status != 1000)
        delete object;
    return status;
}

} // namespace

// The arrays may be null: that shows only when an object of the kind arrives, as 1005, while null
// instances make assemblies be taken apart. The solids option is turned round, so an absent
// explodeSolids gives true for m_solidsAsSolids. The tolerances stay optional, which keeps "not
// given" apart from a value.
CvTSLibSimpleReceptacle::CvTSLibSimpleReceptacle(const CvImportOptions& options,
                                                 CvHeaderInfo& header, IwTA<IwVector3d>* points,
                                                 IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                                                 IwTA<IwBrep*>* breps,
                                                 IwTA<IwAssemblyInstance*>* instances)
    : m_overrideTolerance(options.toleranceOverride), m_scaleTolerance(options.toleranceScale),
      m_surfacesAsBreps(ValueOr(options.allSurfacesAsBreps, true)),
      m_mergeBreps(ValueOr(options.mergeBreps, false)),
      m_mergeTrimmedSurfaces(ValueOr(options.mergeTrimmedSurfaces, false)),
      m_solidsAsSolids(!ValueOr(options.explodeSolids, false)),
      m_makeComponentsOfFailedTrim(ValueOr(options.makeComponentsOfFailedTrim, true)),
      m_makeFacesOfFailedBrep(ValueOr(options.makeFacesOfFailedBrep, true)), m_header(&header),
      m_points(points), m_curves(curves), m_surfaces(surfaces), m_breps(breps),
      m_instances(instances) {}

CvTSLibSimpleReceptacle::CvTSLibSimpleReceptacle(const double* tolerance, bool surfacesAsBreps,
                                                 bool mergeBreps, IwTA<IwVector3d>* points,
                                                 IwTA<IwCurve*>* curves, IwTA<IwSurface*>* surfaces,
                                                 IwTA<IwBrep*>* breps)
    : m_surfacesAsBreps(surfacesAsBreps), m_mergeBreps(mergeBreps), m_points(points),
      m_curves(curves), m_surfaces(surfaces), m_breps(breps) {
    // Without a tolerance the option stays absent and ShouldOverride3DTolerance answers false.
    if (tolerance)
        m_overrideTolerance = *tolerance;
}

CvTSLibSimpleReceptacle::CvTSLibSimpleReceptacle(const double* tolerance, bool surfacesAsBreps,
                                                 bool mergeBreps, CvHeaderInfo& header,
                                                 IwTA<IwVector3d>* points, IwTA<IwCurve*>* curves,
                                                 IwTA<IwSurface*>* surfaces, IwTA<IwBrep*>* breps)
    : CvTSLibSimpleReceptacle(tolerance, surfacesAsBreps, mergeBreps, points, curves, surfaces,
                              breps) {
    // Set in the body because a delegating constructor cannot initialise members itself. The
    // header is filled later by PassHeader, so it has to live that long.
    m_header = &header;
}

bool CvTSLibSimpleReceptacle::ShouldOverride3DTolerance(double& tolerance) const {
    return Answer(m_overrideTolerance, tolerance);
}

bool CvTSLibSimpleReceptacle::ShouldScale3DTolerance(double& factor) const {
    return Answer(m_scaleTolerance, factor);
}

bool CvTSLibSimpleReceptacle::ShouldAlwaysPassTopology() const {
    return false;
}

long CvTSLibSimpleReceptacle::PassHeader(const CvHeaderInfo& header) {
    return m_header ? m_header->CopyFrom(header) : 1000;
}

long CvTSLibSimpleReceptacle::PassPoint(const CvAbstractIdentifier&, const IwVector3d& point) {
    const long status = CheckArray(m_points, __LINE__);
    return status == 1000 ? m_points->Add(point) : status;
}

long CvTSLibSimpleReceptacle::PassCurve(const CvAbstractIdentifier&,
                                        CvStdVector<IwBSplineCurve*>& curves) {
    if (curves.IsOkay() != 1000)
        return 1002;
    long status = 1000;
    for (IwBSplineCurve*& curve : curves) {
        // After a failure the remaining curves are only released.
        if (status == 1000)
            status = Store(m_curves, curve, __LINE__);
        else
            delete curve;
        // Cleared whether the curve was stored or deleted, so the caller's vector no longer refers
        // to it.
        curve = nullptr;
    }
    return status;
}

long CvTSLibSimpleReceptacle::PassSurface(const CvAbstractIdentifier&, IwSurface* surface) {
    return Store(m_surfaces, surface, __LINE__);
}

long CvTSLibSimpleReceptacle::PassTrimmedSurface(const CvAbstractIdentifier&, IwBrep* brep) {
    // Merging B-reps includes trimmed surfaces, but merging trimmed surfaces alone leaves B-reps
    // separate, since PassBrep comes here only when m_mergeBreps is set.
    if (!m_mergeTrimmedSurfaces && !m_mergeBreps)
        return AppendBrep(brep);
    // StartTarget uses the array without a check of its own, so it has to be tested here.
    long status = CheckArray(m_breps, __LINE__);
    if (status != 1000) {
        delete brep;
        return status;
    }
    IwBrep** target = &m_mergedBrep;
    if (IwAttribute* blanked = brep->FindAttribute(CvTSLibBlankedId)) {
        // The mark comes off before the attributes move, or it would be copied to the faces. The
        // merged blanked B-rep carries it once, set by StartTarget.
        brep->RemoveAttribute(blanked);
        target = &m_mergedBlankedBrep;
    }
    // MergeInto deletes the B-rep and with it the attributes it still has, so they are put on the
    // faces first.
    status = MoveBrepAttributesToFaces(brep);
    if (status != 1000)
        return KeepUnmerged(brep, status);
    return *target ? MergeInto(brep, *target) : StartTarget(brep, *target);
}

long CvTSLibSimpleReceptacle::PassBrep(const CvAbstractIdentifier& id, IwBrep* brep) {
    return m_mergeBreps ? PassTrimmedSurface(id, brep) : AppendBrep(brep);
}

long CvTSLibSimpleReceptacle::PassAssemblyInstance(const CvAbstractIdentifier& id,
                                                   IwAssemblyInstance* instance) {
    // Without an array for instances the base class takes the assembly apart and the pieces come
    // back as ordinary objects.
    if (!m_instances)
        return CvTSLibReceptacleInterface::PassAssemblyInstance(id, instance);
    return Store(m_instances, instance, __LINE__);
}

long CvTSLibSimpleReceptacle::AppendBrep(IwBrep* brep) {
    return Store(m_breps, brep, __LINE__);
}

long CvTSLibSimpleReceptacle::StartTarget(IwBrep* brep, IwBrep*& target) {
    long status = m_breps->InsertAt(0, brep);
    if (status != 1000) {
        delete brep;
        return status;
    }
    // From here on the B-rep belongs to the array, so the failures below leave it there instead of
    // deleting it.
    target = brep;
    // The address of the reference tells which of the two members is being started.
    if (&target == &m_mergedBlankedBrep) {
        auto* blanked = new (brep->GetContext()) IwLongAttribute(CvTSLibBlankedId, IW_AB_COPY, 0);
        if (!blanked)
            return ReportTSLibOutOfMemory(kTSLibGenericSourceFile, __LINE__);
        status = brep->AddAttribute(blanked);
        if (status != 1000) {
            delete blanked;
            return status;
        }
    }
    // Keeps the visible target ahead of the blanked one. With V stored first, inserting B gives B,
    // V, and the swap makes it V, B; when B came first, inserting V already gives that order.
    if (m_mergedBrep && m_mergedBlankedBrep && (*m_breps)[0] == m_mergedBlankedBrep)
        m_breps->Swap(0, 1);
    return 1000;
}

long CvTSLibSimpleReceptacle::MergeInto(IwBrep* brep, IwBrep* target) {
    const double tolerance = brep->GetTolerance();
    const double targetTolerance = target->GetTolerance();
    // Both sides get the larger tolerance before the merge: with 0.001 and 0.01 the finer one is
    // raised to 0.01. Equal values are left alone.
    if (tolerance < targetTolerance)
        brep->SetTolerance(targetTolerance);
    else if (targetTolerance < tolerance)
        target->SetTolerance(tolerance);
    const long status = target->MergeBrep(brep, 0);
    if (status != 1000)
        return KeepUnmerged(brep, status);
    // The B-rep was never put in the array, so its object has to be released here once the merge
    // has succeeded.
    delete brep;
    return 1000;
}

long CvTSLibSimpleReceptacle::KeepUnmerged(IwBrep* brep, long status) {
    const long stored = AppendBrep(brep);
    // The geometry is kept, yet the failure that prevented the merge is still returned. A failure
    // to store comes first, because then the B-rep is lost.
    return stored != 1000 ? stored : status;
}

long MoveBrepAttributesToFaces(IwBrep* brep) {
    IwTA<IwFace*> faces;
    long status = brep->GetFaces(faces);
    // Takes the first attribute each time, because removing it brings the next one to the front. A
    // failure stops the loop with the current attribute still on the B-rep.
    while (status == 1000 && !brep->GetAttributes().IsEmpty()) {
        IwAttribute* attribute = brep->GetAttributes()[0];
        for (unsigned long i = 0; status == 1000 && i < faces.GetSize(); ++i) {
            // A face's own attribute wins over one of the B-rep with the same identifier, which is
            // then not copied to that face.
            if (!faces[i]->FindAttribute(attribute->GetAttributeID()))
                status = attribute->Copy(faces[i]);
        }
        // Removed only after every face has been handled, since the copies are made from it. With
        // no faces the attributes are simply taken off.
        if (status == 1000)
            status = brep->RemoveAttribute(attribute);
    }
    return status;
}
