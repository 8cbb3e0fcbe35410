/*
 * Scales a vector to unit length, leaving it unchanged with an error when its length is NaN or at
 * most 1e-12.
 */
#include "IwVector.h"

#include <cmath>

long IwVector3d::Unitize() {
    const double length = Length();
    if (!(length > 1e-12))
        return IW_ERR_GENERAL;
    *this *= 1.0 / length;
    return IW_SUCCESS;
}
