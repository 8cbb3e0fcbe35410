// The planar faces of the host's objects in space, as the conversion to 3D
// polygons hands them out.
#pragma once

#include "simhost/Document.h"

#include <cstdint>
#include <vector>

namespace simhost {

using Ring3D = std::vector<XYZ>;

// Each planar face of the object as a closed ring of 3D points:
// - a 3D polygon: its points;
// - a roof or a roof face: its sloped faces;
// - an extrusion or a tapered solid: the profile's bottom at height 0, its
//   top at the solid's height (moved inwards by height x tan(taper) on each
//   side) and one side face per profile edge; an open profile gives its
//   sides only;
// - a swept solid: the faces between consecutive rings, and both end rings
//   when the profile is closed;
// - a curve: each closed piece;
// - a wall (straight or round): its top, bottom, both sides and both ends,
//   its heights running linearly from start to end (its peaks are not
//   taken in);
// - a group: the faces of its members; a plug-in object's contents: those of
//   its members put in place by its placement matrix;
// - any other object: its plan outline at the low and high ends of its
//   height range, with the sides between them when they differ.
// A four-sided face that is not planar is split into two triangles.
std::vector<Ring3D> SolidFaceRings3D(const Document& doc, intptr_t object);

} // namespace simhost
