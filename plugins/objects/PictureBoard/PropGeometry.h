// The textured prop's geometry: a vertical textured rectangle through the
// object's origin, optionally crossed by a second one at right angles.
#pragma once

#include "PropSettings.h"

#include <cstdint>

// False, with a single 3D locus at the origin instead, when the object has no
// texture resource or the size is 0; false also when the host makes no 3D
// polygon.
bool BuildProp(intptr_t object, const PropSettings& settings);

// The 3D locus at the object's origin that stands for a prop without image.
void MarkPropOrigin();
