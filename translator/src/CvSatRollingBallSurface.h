#pragma once

// A rolling-ball blend as a B-spline surface. The ball's centre runs along a curve and touches
// the two supports at points given by two contact curves at the same parameter; each section
// across the blend is the circular arc about the centre from the first contact point to the
// second. The surface is u across, the share of the arc's angle (as the files' parameter-plane
// curves on blends take it), and v along, the centre curve's parameter: sections are fitted in
// u and taken at stations along v, joined by cubic Hermite pieces, with stations added until
// the surface is within the tolerance of the true arcs between them.

#include "CvSatBSplineSurface.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include <functional>

struct CvSatRollingBall {
    // The point of a curve at a parameter of the blend's v; 1000 or the curve's failure.
    using Curve = std::function<long(double v, point& p)>;
    Curve centre;
    Curve firstContact;
    Curve secondContact;
    double radius = 0.0;
    // Parameters at which a curve may turn sharply (its knots, say): each becomes a station.
    CvStdVector<double> breaks;
};

// The blend over [uStart, uEnd] x [vStart, vEnd] into surface, and the largest distance found
// between it and the true arcs (at the quarter points of the spans between stations) into
// deviation. 1001 when a contact point lies not near the ball's surface, when the two contact
// points are (nearly) opposite or equal, or when a range is empty.
long CvSatFitRollingBall(const CvSatRollingBall& ball, double uStart, double uEnd, double vStart,
                         double vEnd, double tolerance, CvSatBSplineSurface& surface,
                         double& deviation);
