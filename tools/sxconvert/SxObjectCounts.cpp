/*
 * Tallies objects by kind and puts the tally into words. Add picks the counter by the object's
 * major type and also sums the faces of manifold B-reps, directly or inside assembly instances.
 * Total and Describe each list the kinds for themselves, so a new kind has to be added in all
 * three places.
 */
#include "SxObjectCounts.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibObject.h"

#include <utility>

namespace {

// "1 curve", "2 curves".
std::string Counted(unsigned count, const char* singular, const char* plural) {
    // Zero takes the plural, as in "0 faces".
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

// The faces of the B-reps among the members of instance and of the instances among them.
unsigned FacesInside(const CvNlibAssemblyInstance& instance) {
    unsigned faces = 0;
    // Members of other kinds add nothing, non-manifold B-reps included. An instance holding a
    // six-face B-rep and an instance of two more such B-reps gives 6 + 12 = 18.
    for (const CvNlibObject* const* member = instance.Begin(); member != instance.End(); ++member) {
        if ((*member)->GetMajorType() == CvNlibMajorBrep)
            faces += static_cast<const CvNlibBrep*>(*member)->CountFaces();
        else if ((*member)->GetMajorType() == CvNlibMajorAssemblyInstance)
            faces += FacesInside(static_cast<const CvNlibAssemblyInstance&>(**member));
    }
    return faces;
}

} // namespace

void SxObjectCounts::Add(const CvNlibObject& object) {
    switch (object.GetMajorType()) {
    case CvNlibMajorPoint:
        ++points;
        break;
    case CvNlibMajorCoordinateSystem:
        ++coordinateSystems;
        break;
    case CvNlibMajorCurve:
        ++curves;
        break;
    case CvNlibMajorSurface:
        ++surfaces;
        break;
    case CvNlibMajorTrimmedSurface:
        ++trimmedSurfaces;
        break;
    case CvNlibMajorBrep:
        ++breps;
        brepFaces += static_cast<const CvNlibBrep&>(object).CountFaces();
        break;
    // No faces are counted for this kind, which is why its words in Describe carry no face count.
    case CvNlibMajorNMTBrep:
        ++nonManifoldBreps;
        break;
    case CvNlibMajorAssemblyInstance:
        ++assemblyInstances;
        assemblyFaces += FacesInside(static_cast<const CvNlibAssemblyInstance&>(object));
        break;
    default:
        break;
    }
}

unsigned SxObjectCounts::Total() const {
    return points + coordinateSystems + curves + surfaces + trimmedSurfaces + breps +
           nonManifoldBreps + assemblyInstances;
}

std::string SxObjectCounts::Describe() const {
    const std::string faces = " (" + Counted(brepFaces, "face", "faces") + ")";
    const std::string facesInside = " (" + Counted(assemblyFaces, "face", "faces") + ")";
    // The order of the entries is the order of the text. The words are made for every kind, and
    // the count beside them decides whether they are used.
    const std::pair<unsigned, std::string> parts[] = {
        {points, Counted(points, "point", "points")},
        {coordinateSystems, Counted(coordinateSystems, "coordinate system", "coordinate systems")},
        {curves, Counted(curves, "curve", "curves")},
        {surfaces, Counted(surfaces, "surface", "surfaces")},
        {trimmedSurfaces, Counted(trimmedSurfaces, "trimmed surface", "trimmed surfaces")},
        {breps, Counted(breps, "B-rep", "B-reps") + faces},
        {nonManifoldBreps, Counted(nonManifoldBreps, "non-manifold B-rep", "non-manifold B-reps")},
        {assemblyInstances,
         Counted(assemblyInstances, "assembly instance", "assembly instances") + facesInside},
    };
    std::string text;
    for (const auto& [count, words] : parts) {
        if (count == 0)
            continue;
        // The separator goes before each part but the first: two curves and one B-rep of six faces
        // give "2 curves, 1 B-rep (6 faces)".
        text += (text.empty() ? "" : ", ") + words;
    }
    return text.empty() ? "nothing" : text;
}
