#pragma once

// How many objects of each kind a conversion read or wrote, for its summary.

#include <string>

class CvNlibObject;

struct SxObjectCounts {
    unsigned points = 0;
    unsigned coordinateSystems = 0;
    unsigned curves = 0;
    unsigned surfaces = 0;
    unsigned trimmedSurfaces = 0;
    unsigned breps = 0;
    // The faces of the B-reps.
    unsigned brepFaces = 0;
    unsigned nonManifoldBreps = 0;
    unsigned assemblyInstances = 0;
    // The faces of the B-reps inside the assembly instances, at any depth.
    unsigned assemblyFaces = 0;

    // Counts object under its kind; kinds a reader never hands over are not counted.
    void Add(const CvNlibObject& object);
    // The objects counted, of every kind (faces are parts of objects, not counted here).
    unsigned Total() const;
    bool IsEmpty() const { return Total() == 0; }
    // "1 B-rep (6 faces), 2 curves": the kinds present, in the order above; "nothing" for none.
    std::string Describe() const;
};
