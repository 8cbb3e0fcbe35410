// The sloped faces of a host roof, derived from its outline and the slope
// and eave height of each edge.
#pragma once

#include "simhost/Document.h"

#include <cstdint>
#include <vector>

namespace simhost {

// Replaces the roof's faces (type 71 members, each with its variables and a
// closed polygon member) by those of its edges. Each face is the part of
// the outline where its edge's plane is the lowest of all: exact for convex
// outlines; on a concave outline a face may reach past a reflex corner, since
// the host does not split the faces there. False when the object is no roof
// or has fewer than three edges.
bool CompleteRoofFaces(Document& doc, intptr_t roof);

// The sloped faces of a roof (its face members) or of one roof face, each a
// closed ring of 3D points: a face's height rises from its bearing height on
// its axis line towards its upslope point by rise over run. Empty for other
// objects and for faces without an outline.
std::vector<std::vector<XYZ>> RoofFaceRings3D(const Document& doc, intptr_t object);

} // namespace simhost
