// Trimmers: two members parallel to the eave frame each opening of a main
// face, one below and one above it, placed and raised by the roof's eave cut
// style.
#pragma once

#include "RafterKitPlates.h"

#include <vector>

namespace RafterKit {

class CRafterKitTrimmers : public CRafterKitPlates {
public:
    using CRafterKitPlates::CRafterKitPlates;

    // Rebuilds the trimmer list: per opening the lower, then the upper one.
    void LayoutTrimmers(RoofObjects::CRoof& roof);
    void CreateTrimmers();

    const std::vector<RoofObjects::CEdge>& Trimmers() const { return trimmerList; }

protected:
    std::vector<RoofObjects::CEdge> trimmerList;

private:
    void FrameOpening(const RoofObjects::CRoof& roof, RoofObjects::CRoofFace& face,
                      const Vector2D& l0, const Vector2D& l1, const MathUtils::CPolygon3D& opening);
    void AddTrimmer(RoofObjects::CRoofFace& face, const Vector2D& a, const Vector2D& b,
                    double heightOffset);
};

} // namespace RafterKit
