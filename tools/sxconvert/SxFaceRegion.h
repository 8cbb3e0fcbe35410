#pragma once

// The region of a face in its surface's parameters, as the face measure integrates it: the
// face's loops as polygons, and what the integral needs to know of the surface.

#include "SxFaceArea.h"
#include "SxSurfacePoints.h"

#include "CvStdVector.h"

#include <string>
#include <vector>

class CvNlibCurve;
class CvNlibSurface;
class CvNlibTrimmedSurface;

// A loop in parameter space (x = u, y = v). A closed path joins its last point to its first; an
// open one runs once round a closed surface and is taken as repeated every period.
struct SxPath {
    std::vector<point> points;
    bool closed = true;
};

// The paths, with u and v exchanged when the loops run round in v, so that the lines across the
// region always lie across the direction in which loops run round.
struct SxRegion {
    SxSurfacePoints surface;
    // The surface's own parameter rectangle, and the periods of its closed directions (else 0).
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    double periodU = 0.0, periodV = 0.0;
    std::vector<SxPath> paths;
    bool swapped = false;
    // The period of the (swapped) first parameter when loops run round in it or cross its seam,
    // else 0.
    double period = 0.0;
    // The (swapped) second parameter's range, and which of its ends collapse to a pole.
    double vLow = 0.0;
    double vHigh = 0.0;
    bool lowPole = false;
    bool highPole = false;
    // Between two poles, a loop that runs round bounds the side on its left: whether that is the
    // high side.
    bool leftIsHigh = false;
};

// The surface whose points the measure takes for face: the face's own, or the surface it wraps
// where the wrapper does not change the points (turned tells whether the normal is reversed).
const CvNlibSurface* SxMeasuredSurface(const CvNlibTrimmedSurface& face, bool& turned);

// The NURBS pieces (in ws) along which the measure follows a loop's curve c. 1000, or the
// failure of the conversion.
long SxLoopCurvePieces(const CvNlibCurve& c, stacks* ws, CvStdVector<curve*>& pieces);

// t moved by whole periods into [low, low + period] (unchanged without a period).
double SxIntoRange(double t, double low, double period);

// The area of the region's part between first parameters low and high, and the centre of that
// area: the parts between the paths cut into trapezoids where a corner of a path or a knot line
// meets them, each integrated by Gauss rules and halved until they agree (exactly, without
// rules, on a surface that is an affine map of its parameters). 1000, or 1001 with reason.
long SxIntegrateRegion(const SxRegion& region, double low, double high, SxFaceArea& measure,
                       std::string& reason);
