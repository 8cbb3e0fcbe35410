// The framer system's purlin layer: the purlin lines laid out on the faces.
#pragma once

#include "Purlin.h"
#include "RafterKitRafters.h"

#include <vector>

namespace RafterKit {

class CRafterKitPurlins : public CRafterKitBeams {
public:
    using CRafterKitBeams::CRafterKitBeams;

protected:
    std::vector<RoofObjects::CPurlin> purlinList;
};

} // namespace RafterKit
