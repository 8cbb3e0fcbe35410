// Wall plates: one along the eave of every main face, set in from the eave
// by half its width (or to the bearing line when the roof's inset is wider
// than the plate), mitred where one eave's end meets another's start.
#pragma once

#include "RafterKitPurlins.h"

#include <vector>

namespace RafterKit {

// A plate's working line: the face's eave, the plate's centre line and the
// mitre angles at its ends.
struct PlateLine {
    Vector2D eaveStart, eaveEnd;
    Vector2D plateStart, plateEnd;
    RoofObjects::CRoofFace* face = nullptr;
    double startAngle = 0, endAngle = 0;
};

class CRafterKitPlates : public CRafterKitPurlins {
public:
    using CRafterKitPurlins::CRafterKitPurlins;

    void LayoutPlates(RoofObjects::CRoof& roof);
    void CollectPlateLines(const RoofObjects::CRoof& roof, std::vector<PlateLine>& lines) const;
    void BuildPlateTable(const std::vector<PlateLine>& lines);
    void CreatePlates();

    // One plate per main face; the table grows with the faces.
    const std::vector<RoofObjects::CEdge>& Plates() const { return plateTable; }

protected:
    std::vector<RoofObjects::CEdge> plateTable;

private:
    double PlateWidth() const;
};

} // namespace RafterKit
