// The host's conversion of a shape into a curve (host code 3470).
#pragma once

#include "HostCallback.h"

#include <cstdint>

// A copy of the curve the host makes from the shape; the host keeps its own.
// 0 when the call fails or gives no curve.
intptr_t CopyCurveOfShape(HostCallbackProc callback, intptr_t shape);
