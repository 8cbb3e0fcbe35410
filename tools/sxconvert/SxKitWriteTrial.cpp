/*
 * Finds out whether the creator of a format takes a single object, using file models that are
 * dropped without being written out. A B-rep gets a fresh converter and a fresh creator. An
 * instance is first converted as a whole; then its assemblies are walked and the B-reps with faces
 * are tried one by one. The instance converter and the set of accepted B-reps live as long as the
 * trial object, so later instances build on the work done for earlier ones.
 */
#include "SxKitWriteTrial.h"

#include "CvIgesFile.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibIgesCreator.h"
#include "CvNlibSatCreator.h"
#include "CvSatFile.h"
#include "CvStdAutoPtr.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwBrep.h"
#include "IwFace.h"

#include <set>
#include <vector>

namespace {

// Whether brep bounds anything: a placed wire or point goes to the writer as its curve or point.
bool HasFaces(const IwBrep& brep) {
    IwTA<IwFace*> faces;
    return brep.GetFaces(faces) == IW_SUCCESS && !faces.IsEmpty();
}

} // namespace

SxKitWriteTrial::SxKitWriteTrial(SxFormat format, double tolerance, unsigned satVersion)
    : m_format(format), m_tolerance(tolerance), m_satVersion(satVersion),
      m_instances(m_workspace(), tolerance) {
    // The SAT writer asks for parameter-space curves that run with their edges.
    if (format == SxFormat::Sat)
        m_instances.SetRequiresSyncedUVCurves();
}

template <class Write> long SxKitWriteTrial::Run(Write&& write, CvStdString& reason) const {
    long status = 1000;
    if (m_format == SxFormat::Sat) {
        CvSatFile file;
        CvNlibSatCreator creator(file, m_tolerance, m_satVersion);
        status = write(creator);
        // The creator ends with this block, so its reason has to be taken here. It replaces
        // whatever reason held, also after a success.
        reason = creator.TakeFailureReason();
    } else {
        CvIgesFile file;
        CvNlibIgesCreator creator(file, m_tolerance);
        status = write(creator);
        reason = creator.TakeFailureReason();
    }
    return status;
}

long SxKitWriteTrial::Brep(const IwBrep* brep, CvStdString& reason) const {
    return Run(
        [&](CvNlibExporterInterface& exporter) {
            // Declared first so that it outlives the converter built on it and the solid made with
            // it.
            CvNlibStack workspace;
            CvTSLibToNlibObject converter(workspace(), m_tolerance);
            if (exporter.InterfaceRequiresSyncedUVCurves())
                converter.SetRequiresSyncedUVCurves();
            CvNlibAbstractSolid* made = nullptr;
            const long status = converter.ConvertIwBrep(brep, made);
            // Takes ownership before the status is tested, so that a solid made despite a failure
            // is deleted too.
            const CvStdAutoPtr<CvNlibAbstractSolid> solid(made);
            if (status != 1000)
                return status;
            switch (solid->GetMajorType()) {
            case CvNlibMajorBrep:
                return exporter.WriteBrep(static_cast<const CvNlibBrep*>(solid.get()));
            case CvNlibMajorNMTBrep:
                return exporter.WriteNMTBrep(static_cast<const CvNlibNMTBrep*>(solid.get()));
            default:
                // The suffix keeps every return of the lambda a long; a plain 1001 would be an int
                // and break the deduction of its return type.
                return 1001L;
            }
        },
        reason);
}

long SxKitWriteTrial::Instance(const IwAssemblyInstance* instance, CvStdString& reason) {
    CvNlibAssemblyInstance* made = nullptr;
    const long status = m_instances.ConvertIwAssemblyInstance(instance, made);
    // Only the status of the conversion is of interest, not its result.
    delete made;
    if (status != 1000)
        return status;
    // The writers write each placed B-rep as its B-rep moved into place: each B-rep of the
    // assembly, at any depth, is tried once.
    std::vector<const IwAssembly*> assemblies{instance->GetAssembly()};
    // Keeps shared components from being walked again: if two instances place the same assembly,
    // its components are listed twice but handled once. This also ends the walk if assemblies
    // refer back to each other.
    std::set<const IwSAGObject*> seen;
    while (!assemblies.empty()) {
        const IwAssembly* assembly = assemblies.back();
        assemblies.pop_back();
        // An instance of nothing places nothing.
        if (!assembly)
            continue;
        IwTA<IwSAGObject*> components;
        if (const long listed = assembly->GetComponents(components); listed != IW_SUCCESS)
            return listed;
        for (unsigned long i = 0; i < components.GetSize(); ++i) {
            const IwSAGObject* component = components[i];
            if (!seen.insert(component).second)
                continue;
            if (component->IsKindOf(IW_ASSEMBLY_INSTANCE_TYPE)) {
                assemblies.push_back(
                    static_cast<const IwAssemblyInstance*>(component)->GetAssembly());
                continue;
            }
            const auto* brep = static_cast<const IwBrep*>(component);
            // The kind is tested first, since brep may be used as a B-rep only after that. The set
            // spans calls, whereas seen covers just this one.
            if (!component->IsKindOf(IW_BREP_TYPE) || m_placedBreps.count(brep) != 0 ||
                !HasFaces(*brep))
                continue;
            if (const long tried = Brep(brep, reason); tried != 1000)
                return tried;
            // Reached only for a B-rep that was taken, so a refused one is tried again, and its
            // reason found again, for the next instance that places it.
            m_placedBreps.insert(brep);
        }
    }
    return 1000;
}
