#pragma once

// The Copy of the kit's own curves: a copy made with the class's copy constructor in a context.

#include "IwCurve.h"
#include "IwFaultInjection.h"

namespace nmtlib {

template <class Curve>
long CopyCurve(const Curve& curve, const IwContext& context, IwCurve*& copy) {
    if (const long injected = InjectedStatus("IwCurve::Copy"); injected != IW_SUCCESS)
        return injected;
    copy = new (context) Curve(curve);
    return copy ? IW_SUCCESS : IW_ERR_OUT_OF_MEMORY;
}

} // namespace nmtlib
