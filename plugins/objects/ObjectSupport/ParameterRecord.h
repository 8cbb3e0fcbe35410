// The parameter record of a parametric object instance: the first attached
// record (host object type 48) whose format carries the parameter flag.
#pragma once

#include "HostCallback.h"

#include <cstdint>

bool FindParameterRecord(HostCallbackProc callback, intptr_t object, intptr_t& record,
                         intptr_t& format);
