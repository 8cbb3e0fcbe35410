// An edge along which the rafters of its two faces meet: the rafter
// positions along it and the spacing range common to both faces.
#pragma once

#include "RoofEdge.h"

#include <vector>

namespace RoofObjects {

struct RafterPosition {
    RafterPosition(const Vector2D& point, CRoofFace* face) : point(point), positionFace(face) {}

    Vector2D point;
    uint8_t skipped = 0;
    uint8_t filled = 1;                // 0: a break point
    CRoofFace* positionFace = nullptr; // null: shared by both faces
};

class CRafterEdge : public CEdge {
public:
    // A ridge's ends that are square ends of both faces move in by the half
    // width; the spacing range comes from both faces' spacings.
    CRafterEdge(const CEdge& edge, double minSpacing, double maxSpacing, double halfWidth);

    size_t PositionCount() const { return positions.size(); }
    const RafterPosition& GetPosition(size_t i) const { return positions[i]; }
    void SetPosition(size_t i, const RafterPosition& position) { positions[i] = position; }
    void AppendPosition(const RafterPosition& position) { positions.push_back(position); }
    void ClearPositions() { positions.clear(); }

    bool HasCommonRange() const { return hasCommonRange != 0; }
    double RangeStart() const { return rangeStart; }
    double RangeEnd() const { return rangeEnd; }
    double FirstFaceFactor() const { return firstFaceFactor; }
    double SecondFaceFactor() const { return secondFaceFactor; }

private:
    void MoveSquareEnds(double halfWidth);
    void FindSpacingRange(double minSpacing, double maxSpacing);

    std::vector<RafterPosition> positions;
    uint8_t hasCommonRange = 0;
    double rangeStart = 0, rangeEnd = 0;
    double firstFaceFactor = 0, secondFaceFactor = 0;
};

} // namespace RoofObjects
