#pragma once

// The area of a face of the object model, measured without the topology kit: the surface's area
// element integrated over the region its trim loops bound in parameter space. A developer's
// measure for comparing a file's faces before and after a conversion.

#include "nlib/records.h"

#include <string>

class CvNlibTrimmedSurface;

struct SxFaceArea {
    double area = 0.0;
    // The centre of the area in model space, by which faces can be matched.
    point centre{};
};

// Measures face. Each loop is followed along its parameter-space curve or, without one, along
// its model-space curve dropped onto the surface. A loop may cross the seam of a closed surface;
// one that runs once round it bounds the region together with the other loops (and a collapsed
// side at a pole). The integral is refined until it settles within a millionth. 1000, or 1001
// with reason saying why the face cannot be measured.
//
// A face of a B-rep has had its loops' sides settled where it was made; a trimmed surface on its
// own, whose loops name no outer boundary on a surface closed both ways, is the whole surface
// less its loops when their senses keep it outside every one (ownFace).
long SxMeasureFace(const CvNlibTrimmedSurface& face, SxFaceArea& measure, std::string& reason,
                   bool ownFace = true);
