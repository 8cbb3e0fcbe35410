// The framer system's purlin layer: rows of purlins parallel to the eave on
// every main face, from a start height up to the highest face, cut against
// the hips and valleys they run into.
#pragma once

#include "Purlin.h"
#include "RafterKitBeams.h"

#include <vector>

namespace RafterKit {

class CRafterKitPurlins : public CRafterKitBeams {
public:
    using CRafterKitBeams::CRafterKitBeams;

    void LayoutPurlins(RoofObjects::CRoof& roof);
    // The plan distance from the face's bearing line to its farthest outline
    // vertex, plus the roof's inset.
    double FaceReach(const RoofObjects::CRoofFace& face) const;
    void CreatePurlins();

    const std::vector<RoofObjects::CPurlin>& Purlins() const { return purlinList; }

protected:
    std::vector<RoofObjects::CPurlin> purlinList;

private:
    void LayoutFaceRows(RoofObjects::CRoofFace& face, const data::tagSizePair& size, double start,
                        double spacing);
};

} // namespace RafterKit
