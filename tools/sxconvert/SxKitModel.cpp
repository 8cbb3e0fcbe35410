/*
 * Frees the kit objects a model holds and counts them by kind. Counting takes the array sizes,
 * then goes into each B-rep and down through each instance's assembly to add up the faces. A list
 * the kit fails to give counts as zero faces, so a count carries no sign of such a failure.
 */
#include "SxKitModel.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwBrep.h"
#include "IwCurve.h"
#include "IwFace.h"
#include "IwSurface.h"

namespace {

unsigned FacesOf(const IwBrep& brep) {
    IwTA<IwFace*> faces;
    return brep.GetFaces(faces) == IW_SUCCESS ? static_cast<unsigned>(faces.GetSize()) : 0;
}

// The faces of the B-reps in instance's assembly and in the instances among its components.
unsigned FacesInside(const IwAssemblyInstance& instance) {
    const IwAssembly* assembly = instance.GetAssembly();
    IwTA<IwSAGObject*> components;
    if (!assembly || assembly->GetComponents(components) != IW_SUCCESS)
        return 0;
    unsigned faces = 0;
    // The recursion counts placements, not distinct B-reps: a six-face B-rep in an assembly that
    // two instances place gives 12.
    for (unsigned long i = 0; i < components.GetSize(); ++i) {
        if (components[i]->IsKindOf(IW_BREP_TYPE))
            faces += FacesOf(static_cast<const IwBrep&>(*components[i]));
        else if (components[i]->IsKindOf(IW_ASSEMBLY_INSTANCE_TYPE))
            faces += FacesInside(static_cast<const IwAssemblyInstance&>(*components[i]));
    }
    return faces;
}

template <class T> void DeleteAll(IwTA<T*>& objects) {
    for (unsigned long i = 0; i < objects.GetSize(); ++i)
        delete objects[i];
    objects.RemoveAll();
}

} // namespace

// The points are held by value and go with their array; the other four arrays hold owned pointers,
// so no object may stand in them twice.
SxKitModel::~SxKitModel() {
    DeleteAll(curves);
    DeleteAll(surfaces);
    DeleteAll(breps);
    DeleteAll(instances);
}

SxObjectCounts SxKitModel::Count() const {
    SxObjectCounts counts;
    counts.points = static_cast<unsigned>(points.GetSize());
    counts.curves = static_cast<unsigned>(curves.GetSize());
    counts.surfaces = static_cast<unsigned>(surfaces.GetSize());
    counts.breps = static_cast<unsigned>(breps.GetSize());
    for (unsigned long i = 0; i < breps.GetSize(); ++i)
        counts.brepFaces += FacesOf(*breps[i]);
    counts.assemblyInstances = static_cast<unsigned>(instances.GetSize());
    for (unsigned long i = 0; i < instances.GetSize(); ++i)
        counts.assemblyFaces += FacesInside(*instances[i]);
    return counts;
}
