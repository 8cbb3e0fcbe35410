#include "RafterEdge.h"

#include "VectorAngleHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RoofObjects {
namespace {

constexpr double kRangeSlack = 0.1;

// The spacings one face allows turned into the other's by factor g, kept
// within [a, b]; false when they miss [a, b] by more than the slack.
bool RangeThrough(double a, double b, double ga, double gb, double& low, double& high) {
    low = std::min(ga, gb);
    high = std::max(ga, gb);
    if (low - kRangeSlack > b || high + kRangeSlack < a)
        return false;
    high = std::min(high, b);
    low = std::max(low, a);
    return true;
}

} // namespace

CRafterEdge::CRafterEdge(const CEdge& edge, double minSpacing, double maxSpacing, double halfWidth)
    : CEdge(edge) {
    MoveSquareEnds(halfWidth);
    FindSpacingRange(minSpacing, maxSpacing);
}

void CRafterEdge::MoveSquareEnds(double halfWidth) {
    if (isRidge == 0 || halfWidth <= 0 || firstFace == nullptr || secondFace == nullptr)
        return;
    const Vector2D along = (end - start).Normalized();
    if (firstFace->IsSquareEnd(start) && secondFace->IsSquareEnd(start))
        start = start + along * halfWidth;
    if (firstFace->IsSquareEnd(end) && secondFace->IsSquareEnd(end))
        end = end - along * halfWidth;
}

void CRafterEdge::FindSpacingRange(double a, double b) {
    positions.clear();
    if (firstFace == nullptr || secondFace == nullptr)
        return;
    const double radians = std::numbers::pi / 180;
    firstFaceFactor =
        std::cos(AngleToLine(start, end, firstFace->bearingStart, firstFace->bearingEnd) * radians);
    secondFaceFactor = std::cos(
        AngleToLine(start, end, secondFace->bearingStart, secondFace->bearingEnd) * radians);
    // An edge square to a face's bearing line spaces that face's rafters
    // not at all along it: no common range (the ratio would be 0 or 0/0).
    const double g = secondFaceFactor / firstFaceFactor;
    double m1 = 0, big1 = 0, m2 = 0, big2 = 0;
    if (firstFaceFactor == 0 || secondFaceFactor == 0 ||
        !RangeThrough(a, b, g * a, g * b, m1, big1) ||
        !RangeThrough(a, b, a / g, b / g, m2, big2)) {
        hasCommonRange = 0;
        return;
    }
    hasCommonRange = 1;
    rangeStart = m2 < m1 ? m1 / secondFaceFactor : m2 / firstFaceFactor;
    rangeEnd = big2 < big1 ? big2 / firstFaceFactor : big1 / secondFaceFactor;
}

} // namespace RoofObjects
