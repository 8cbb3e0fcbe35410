#include "CvNurbsCircleParameterizationCorrector.h"

#include "CvPointFunctions.h"
#include "CvSolveQuadratic.h"

#include "nlib/geometry.h"

#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kSnap = 0.01;
// NLib's arc builders take the angles in degrees and count sectors on their difference; a span
// of exactly 90, 180 or 270 degrees can come out a rounding error above that in radians times
// 57.29..., and both sides must then still count the same sectors.
constexpr double kSectorSlack = 1e-9;

std::uint32_t SectorsFor(double span) {
    const double degrees = span * kDegreesPerRadian;
    if (degrees <= 90.0 + kSectorSlack)
        return 1;
    if (degrees <= 180.0 + kSectorSlack)
        return 2;
    if (degrees <= 270.0 + kSectorSlack)
        return 3;
    return 4;
}

// Adds the roots in t of (1 - t)^2 (a - d) + 2 t (1 - t) w (b - d) + t^2 (c - d) = 0 to roots:
// where one coordinate of the rational sector arc, with control values a, b, c, takes the value d.
inline void CoordinateRoots(double a, double b, double c, double d, double w, double* roots,
                            unsigned& count) {
    unsigned found = 0;
    SolveQuadratic((a - d) - 2.0 * w * (b - d) + (c - d), -2.0 * (a - d) + 2.0 * w * (b - d), a - d,
                   found, roots[count], roots[count + 1]);
    count += found;
}

} // namespace

CvNurbsCircleParameterizationCorrector::CvNurbsCircleParameterizationCorrector(double startAngle,
                                                                               double endAngle)
    : m_startAngle(startAngle), m_endAngle(endAngle),
      m_numberSectors(SectorsFor(endAngle - startAngle)),
      m_sectorSize((endAngle - startAngle) / m_numberSectors), m_p0(CvMakePoint(1, 0, 0)), m_p1(),
      m_p2(CvMakePoint(std::cos(m_sectorSize), std::sin(m_sectorSize), 0)),
      m_middleWeight(std::cos(m_sectorSize / 2.0)) {
    // P1 is where the tangents at the two ends of the sector meet.
    const point startTangent = CvMakeVector(0, 1, 0);
    const point endTangent = CvMakeVector(-std::sin(m_sectorSize), std::cos(m_sectorSize), 0);
    line startLine{};
    line endLine{};
    if (G_makln2(&m_p0, &startTangent, &startLine) != 0 ||
        G_makln2(&m_p2, &endTangent, &endLine) != 0 || G_intlnl(&startLine, &endLine, &m_p1) != 0)
        m_sectorSize = 0.0;
}

long CvNurbsCircleParameterizationCorrector::FindSectorAndParameter(double angle, unsigned& sector,
                                                                    double& remainder) const {
    if (angle < m_startAngle && angle > m_startAngle - kSnap)
        angle = m_startAngle;
    if (angle > m_endAngle && angle < m_endAngle + kSnap)
        angle = m_endAngle;
    if (!(angle >= m_startAngle && angle <= m_endAngle))
        return 1020;
    remainder = angle - m_startAngle;
    sector = 0;
    // Rounding can leave a sliver past the last sector at the end angle; it stays in that sector.
    while (remainder > m_sectorSize && sector + 1 < m_numberSectors) {
        ++sector;
        remainder -= m_sectorSize;
    }
    return 1000;
}

inline point CvNurbsCircleParameterizationCorrector::SectorPoint(double t) const {
    const double b0 = (1.0 - t) * (1.0 - t);
    const double b1 = 2.0 * t * (1.0 - t) * m_middleWeight;
    const double b2 = t * t;
    const double denominator = b0 + b1 + b2;
    return CvMakePoint((b0 * m_p0.x + b1 * m_p1.x + b2 * m_p2.x) / denominator,
                       (b0 * m_p0.y + b1 * m_p1.y + b2 * m_p2.y) / denominator,
                       (b0 * m_p0.z + b1 * m_p1.z + b2 * m_p2.z) / denominator);
}

long CvNurbsCircleParameterizationCorrector::CorrectForNurbsParameterization(double& angle,
                                                                             double& t) const {
    const point target = CvMakePoint(std::cos(angle), std::sin(angle), 0);
    double candidates[4] = {};
    unsigned count = 0;
    CoordinateRoots(m_p0.x, m_p1.x, m_p2.x, target.x, m_middleWeight, candidates, count);
    CoordinateRoots(m_p0.y, m_p1.y, m_p2.y, target.y, m_middleWeight, candidates, count);
    if (count == 0)
        return 1001;
    double best = candidates[0];
    double bestDistance = Distance(SectorPoint(best), target);
    for (unsigned i = 1; i < count; ++i) {
        const double distance = Distance(SectorPoint(candidates[i]), target);
        if (distance < bestDistance) {
            best = candidates[i];
            bestDistance = distance;
        }
    }
    t = best;
    return bestDistance <= 1e-5 ? 1000 : 1001;
}
