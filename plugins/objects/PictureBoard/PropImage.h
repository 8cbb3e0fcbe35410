// The image of a textured prop's texture and the fitting of a texture mapping
// to a rectangle in the image's proportions.
#pragma once

#include <cstdint>

// Height over width of the image of the object's texture (part 0): the
// texture resource's shader (variable 506), the shader's record of type 93,
// its image (variable 526) and the image's width and height (variables 530
// and 531). 1 when any step gives nothing or the width is 0.
double ImageAspect(intptr_t object);

// Sets the mapping's texture size (variable 543) to the fitted image width in
// inches and, when the rectangle's proportions differ from the aspect, tilts
// the mapping (variable 541) so that the image fills the rectangle.
void FitTextureMapping(intptr_t mapping, double width, double height, double aspect);
