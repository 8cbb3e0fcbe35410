#pragma once

// The model tolerance a write of kit objects uses: the export options' tolerance, else the
// largest tolerance of the B-reps to be written, those inside assembly instances scaled as the
// instances place them.

#include "IwTA.h"

class CvExportOptions;
class IwAssemblyInstance;
class IwBrep;
class IwSAGObject;

// Collects the largest B-rep tolerance over B-reps and assemblies, each scaled by the product of
// the scales of the instances that hold it. Null objects are ignored.
class CvBrepToleranceCollector {
public:
    void ScanBrep(const IwBrep* brep);
    // An instance or a B-rep; anything else is ignored. 1000, or 1002 when an assembly's
    // components cannot be listed.
    long ScanAssemblyComponent(const IwSAGObject* component);
    // The B-reps and nested instances of the instance's assembly, at the instance's scale (the
    // first component of its scale vector) times the current one.
    long ScanAssemblyInstance(const IwAssemblyInstance* instance);
    // The largest scaled tolerance seen; 0 before any.
    double GetTolerance() const { return m_tolerance; }

private:
    double m_tolerance = 0.0;
    double m_scale = 1.0;
};

// The model tolerance of a write when neither the options nor any B-rep gives one.
inline constexpr double kTSLibDefaultWriteTolerance = 0.00001;

// The largest tolerance of the B-reps, unscaled; 0 for none.
double CvScanTolerances(const IwTA<IwBrep*>& breps);

// tolerance becomes the options' tolerance when present; otherwise the largest scaled tolerance
// of the instances, trimmed surfaces and B-reps (null arrays hold nothing), or defaultTolerance
// when that is 0. 1000, or the status of a failed scan.
long FindTolerance(const CvExportOptions& options, const IwTA<IwBrep*>* trimmedSurfaces,
                   const IwTA<IwBrep*>* breps, const IwTA<IwAssemblyInstance*>* instances,
                   double defaultTolerance, double& tolerance);
