// Failure reporting shared by the library's routines.
#pragma once

#include "nlib/errors.h"

#include <cmath>

namespace nlib {

// Records the failure of a routine in the error record and returns its code;
// success (0) passes through without touching the record.
inline short fail(short code, const char* routine) {
    if (code != NLIB_OK)
        E_seterr(code, routine);
    return code;
}

inline bool finite(double a) {
    return std::isfinite(a);
}

} // namespace nlib
