#pragma once

// The optional settings a caller passes to an import or an export. Every member is optional: an
// absent member means the caller gave no value, and each consumer applies its own default.

#include "CvOptional.h"

class CvLowLevelAsciiInput;

class CvImportOptions {
public:
    // Characters of a SAT read come from here instead of the named file; the caller keeps it.
    CvOptional<CvLowLevelAsciiInput*> inputSource;
    // Replaces the 3D tolerance of the read model.
    CvOptional<double> toleranceOverride;
    // Factor applied to the 3D tolerance of the read model.
    CvOptional<double> toleranceScale;
    // An independent IGES entity's transformation is attached as a property, not applied.
    CvOptional<bool> storeTransformRatherThanApplying;
    // IGES curves and surfaces that are not independent entities are not handed on.
    CvOptional<bool> skipDependentCurves;
    CvOptional<bool> skipDependentSurfaces;
    // Untrimmed surfaces are handed on as B-reps.
    CvOptional<bool> allSurfacesAsBreps;
    // Solids are broken up instead of staying single B-reps.
    CvOptional<bool> explodeSolids;
    // Trimmed surfaces, and then B-reps, are merged into one B-rep.
    CvOptional<bool> mergeTrimmedSurfaces;
    CvOptional<bool> mergeBreps;
    // The pieces of a trimmed surface whose trim failed, and the faces of a failed B-rep, are
    // still made.
    CvOptional<bool> makeComponentsOfFailedTrim;
    CvOptional<bool> makeFacesOfFailedBrep;
};

class CvExportOptions {
public:
    // Given to the IGES creator's trim-loop settings.
    CvOptional<bool> modelSpaceLoopsOnly;
    CvOptional<bool> parameterSpaceLoopsOnly;
    // The SAT version written.
    CvOptional<int> satVersion;
    // Used unchanged instead of the tolerance collected from the B-reps.
    CvOptional<double> tolerance;
};
