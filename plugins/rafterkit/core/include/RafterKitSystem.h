// The roof framer: built from the confirmed settings (of which it keeps its
// own copy), it frames the selected roof or roof faces in one run, one undo
// step with redraw off, making every member through its object creator.
#pragma once

#include "RafterKitTrimmers.h"

#include <cstdint>
#include <vector>

namespace RafterKit {

class CRafterKitSystem : public CRafterKitTrimmers {
public:
    CRafterKitSystem(const data::tagFramerData& settings, double tolerance);
    ~CRafterKitSystem() override;

    // One roof object or roof face, or several roof faces.
    void Run(std::vector<intptr_t> handles);
};

} // namespace RafterKit
