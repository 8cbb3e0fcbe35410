// The framer system's rafter layer: the rafter edges along which rafters of
// two faces meet, the rafters themselves and the three cut-back lengths the
// rafter layout works out.
#pragma once

#include "Rafter.h"
#include "RafterEdge.h"
#include "RafterKitEdges.h"

#include <vector>

namespace RafterKit {

class CRafterKitRafters : public CRafterKitEdges {
public:
    using CRafterKitEdges::CRafterKitEdges;

protected:
    std::vector<RoofObjects::CRafterEdge> rafterEdges;
    std::vector<RoofObjects::CRafter> rafterList;
    double trimmerCutBack = 0;
    double ridgeDrop = 0;
    double ridgeCutBack = 0;
};

// Beams join pairs of rafters of the rafter list (which is not reallocated
// once laid out).
class CRafterKitBeams : public CRafterKitRafters {
public:
    using CRafterKitRafters::CRafterKitRafters;

protected:
    std::vector<std::pair<RoofObjects::CRafter*, RoofObjects::CRafter*>> rafterPairs;
};

} // namespace RafterKit
