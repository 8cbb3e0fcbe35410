/*
 * Finds the tolerance of an export as the largest one among the B-reps to be written. A collector
 * walks assembly instances recursively and carries the product of their scales, so that a nested
 * B-rep counts at its placed size. FindTolerance prefers a tolerance set in the options and falls
 * back on the caller's default when the scan yields zero.
 */
#include "CvTSLibTolerance.h"

#include "CvTranslationOptions.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwBrep.h"

#include <algorithm>

void CvBrepToleranceCollector::ScanBrep(const IwBrep* brep) {
    if (brep)
        m_tolerance = std::max(m_tolerance, brep->GetTolerance() * m_scale);
}

long CvBrepToleranceCollector::ScanAssemblyComponent(const IwSAGObject* component) {
    if (!component)
        return 1000;
    if (component->GetType() == IW_ASSEMBLY_INSTANCE_TYPE)
        return ScanAssemblyInstance(static_cast<const IwAssemblyInstance*>(component));
    // A kind test, so types derived from the B-rep count too; components of other types are passed
    // over with success.
    if (component->IsKindOf(IW_BREP_TYPE))
        ScanBrep(static_cast<const IwBrep*>(component));
    return 1000;
}

long CvBrepToleranceCollector::ScanAssemblyInstance(const IwAssemblyInstance* instance) {
    if (!instance)
        return 1000;
    const IwAssembly* assembly = instance->GetAssembly();
    if (!assembly || assembly->GetType() != IW_ASSEMBLY_TYPE)
        return 1000;
    IwTA<IwSAGObject*> components;
    long status = assembly->GetComponents(components);
    const double outerScale = m_scale;
    // Nested scales multiply: from a scale of 1, instances scaled 2 and 3 make a B-rep tolerance
    // of 0.01 count as 0.06.
    m_scale *= instance->GetScale().x;
    for (unsigned long i = 0; status == 1000 && i < components.GetSize(); ++i)
        status = ScanAssemblyComponent(components[i]);
    // Restored after a failure too, so that siblings and later scans start from the outer scale.
    m_scale = outerScale;
    return status;
}

double CvScanTolerances(const IwTA<IwBrep*>& breps) {
    CvBrepToleranceCollector collector;
    for (unsigned long i = 0; i < breps.GetSize(); ++i)
        collector.ScanBrep(breps[i]);
    return collector.GetTolerance();
}

long FindTolerance(const CvExportOptions& options, const IwTA<IwBrep*>* trimmedSurfaces,
                   const IwTA<IwBrep*>* breps, const IwTA<IwAssemblyInstance*>* instances,
                   double defaultTolerance, double& tolerance) {
    if (options.tolerance.IsDataPresent()) {
        tolerance = options.tolerance.Get();
        return 1000;
    }
    CvBrepToleranceCollector collector;
    for (unsigned long i = 0; instances && i < instances->GetSize(); ++i) {
        // A failed scan returns before tolerance is written.
        if (const long status = collector.ScanAssemblyInstance((*instances)[i]); status != 1000)
            return status;
    }
    for (const IwTA<IwBrep*>* array : {trimmedSurfaces, breps}) {
        for (unsigned long i = 0; array && i < array->GetSize(); ++i)
            collector.ScanBrep((*array)[i]);
    }
    tolerance = collector.GetTolerance() != 0.0 ? collector.GetTolerance() : defaultTolerance;
    return 1000;
}
