#pragma once

// The NURBS form of a circular arc from a start to an end angle (radians) as one to four equal
// rational quadratic Bezier sectors of the unit circle, and the mapping from an angle on the arc
// to the sector and Bezier parameter that give the NURBS form's point at that same angle.

#include "CvCommon.h"

#include "nlib/records.h"

#include <cstdint>

class CvNurbsCircleParameterizationCorrector : public CvNewDelete {
public:
    // One sector up to 90 degrees of span, two up to 180, three up to 270, else four. When the
    // sector's end tangents do not meet (an empty span, for one) the sector size becomes 0.
    CvNurbsCircleParameterizationCorrector(double startAngle, double endAngle);

    double GetStartAngle() const { return m_startAngle; }
    double GetSectorSize() const { return m_sectorSize; }
    std::uint32_t GetNumberSectors() const { return m_numberSectors; }

    // 1000 when the sector size is greater than 0, else 1001.
    long IsOkay() const { return m_sectorSize > 0.0 ? 1000 : 1001; }

    // The sector holding angle and the angle's remainder from that sector's start; an angle on a
    // sector boundary belongs to the lower sector. Angles within 0.01 outside the arc are taken
    // onto its ends; farther ones give 1020.
    long FindSectorAndParameter(double angle, unsigned& sector, double& remainder) const;

    // The Bezier parameter t of the sector arc's point at angle (measured from the sector's
    // start). 1001 when no parameter gives a point within 1e-5 of it.
    long CorrectForNurbsParameterization(double& angle, double& t) const;

private:
    point SectorPoint(double t) const;

    double m_startAngle;
    double m_endAngle;
    std::uint32_t m_numberSectors;
    double m_sectorSize;
    point m_p0;
    point m_p1;
    point m_p2;
    double m_middleWeight;
};
