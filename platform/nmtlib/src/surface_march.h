#pragma once

// Tracing where two surfaces meet: seeds found on a grid and pulled onto both surfaces, then
// marched along the meeting line in both directions until a domain side, a tangential meeting
// or the start again (a closed line). Used by the surface intersection and the fillet solver.

#include "IwExtent.h"
#include "IwSurface.h"
#include "IwVector.h"

#include <vector>

namespace nmtlib {

// One point of a meeting line: its parameters on both surfaces and its model-space point.
struct MeetingPoint {
    IwVector2d uvA;
    IwVector2d uvB;
    IwVector3d point;
};

using MeetingLine = std::vector<MeetingPoint>;

class SurfaceMeeting {
public:
    // Lines are traced within tolerance: a chord of a traced line stays within it of the
    // meeting. Marching ends where the surfaces' normals are closer than tangentAngle (radians)
    // and a step is shortened where the line turns by more than turnAngle.
    SurfaceMeeting(const IwSurface& a, const IwExtent2d& domainA, const IwSurface& b,
                   const IwExtent2d& domainB, double tolerance, double tangentAngle = 1e-6,
                   double turnAngle = 0.5);

    // Every meeting line of the two surfaces over their domains.
    long FindAll(std::vector<MeetingLine>& lines);
    // The meeting line through the point nearest the seed parameters; none when the seed
    // cannot be pulled onto both surfaces.
    long TraceFrom(const IwVector2d& seedA, const IwVector2d& seedB, MeetingLine& line);

private:
    long Pull(MeetingPoint& p, bool& converged) const;
    long Prepare();
    long Correct(const IwVector3d& target, const IwVector3d& direction, MeetingPoint& p,
                 bool& converged) const;
    long Direction(const MeetingPoint& p, IwVector3d& direction, bool& tangential) const;
    long Step(const MeetingPoint& from, const IwVector3d& direction, double h, MeetingPoint& to,
              bool& ok) const;
    long March(const MeetingPoint& seed, double sense, MeetingLine& line, bool& closed) const;
    long Trace(const MeetingPoint& seed, MeetingLine& line) const;
    bool OnLines(const MeetingPoint& p, const std::vector<MeetingLine>& lines) const;

    const IwSurface& m_a;
    const IwSurface& m_b;
    IwExtent2d m_domainA;
    IwExtent2d m_domainB;
    double m_tolerance;
    double m_sinTangent;
    double m_cosTurn;
    double m_size = 1.0;
    double m_maxStep = 1.0;
};

} // namespace nmtlib
