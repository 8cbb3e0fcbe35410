#pragma once

#include "geo/segment.h"

// The frame segment from lo to hi, with its flags, and without the error that the segment
// constructor reports for coinciding ends (the frame of a point is such a segment).
segment FrameSegment(const G_POINT& lo, const G_POINT& hi);
