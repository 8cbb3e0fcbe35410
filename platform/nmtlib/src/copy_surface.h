#pragma once

// The Copy of the kit's own surface kinds: a copy made with the class's copy constructor in a
// context.

#include "IwFaultInjection.h"
#include "IwSurface.h"

namespace nmtlib {

template <class Surface>
long CopySurface(const Surface& surface, const IwContext& context, IwSurface*& copy) {
    if (const long injected = InjectedStatus("IwSurface::Copy"); injected != IW_SUCCESS)
        return injected;
    IwSurface* made = new (context) Surface(surface);
    if (made == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    copy = made;
    return IW_SUCCESS;
}

} // namespace nmtlib
