#pragma once

// What a conversion through the topology kit carries from the reader to the writer: the file's
// header and the kit arrays the read fills, whose objects it owns and deletes.

#include "SxObjectCounts.h"

#include "CvHeaderInfo.h"

#include "IwTA.h"
#include "IwVector.h"

class IwAssemblyInstance;
class IwBrep;
class IwCurve;
class IwSurface;

struct SxKitModel {
    SxKitModel() = default;
    SxKitModel(const SxKitModel&) = delete;
    SxKitModel& operator=(const SxKitModel&) = delete;
    ~SxKitModel();

    // The objects by kind: trimmed surfaces are one-face B-reps among the B-reps, and the faces
    // of the B-reps inside assembly instances are counted at any depth.
    SxObjectCounts Count() const;

    CvHeaderInfo header;
    IwTA<IwVector3d> points;
    IwTA<IwCurve*> curves;
    IwTA<IwSurface*> surfaces;
    IwTA<IwBrep*> breps;
    IwTA<IwAssemblyInstance*> instances;
};
