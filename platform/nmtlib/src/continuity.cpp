/*
 * Grades a joint by position, tangent direction, first derivative and then second derivative; the
 * first test to fail fixes the grade, so G1 means tangents alike in direction but not in length.
 */
#include "continuity.h"

namespace nmtlib {

namespace {

bool Agree(const IwVector3d& a, const IwVector3d& b) {
    return a.DistanceBetween(b) <= 1e-9 * (1.0 + a.Length());
}

} // namespace

bool TangentsAgree(const IwVector3d& a, const IwVector3d& b) {
    const double la = a.Length();
    const double lb = b.Length();
    if (la <= 1e-300 && lb <= 1e-300)
        return true;
    if (la <= 1e-300 || lb <= 1e-300)
        return false;
    // The cross product bounds the sine of the angle by 1e-6, whatever the lengths; the dot
    // product rules out opposite tangents.
    return a.Dot(b) > 0 && a.Cross(b).Length() <= 1e-6 * la * lb;
}

IwContinuityType JointContinuity(const IwVector3d* below, const IwVector3d* above, unsigned orders,
                                 double scale) {
    if (below[0].DistanceBetween(above[0]) > 1e-9 * (1.0 + scale))
        return IW_CONT_BROKEN;
    if (!TangentsAgree(below[1], above[1]))
        return IW_CONT_C0;
    if (!Agree(below[1], above[1]))
        return IW_CONT_G1;
    // With orders below 2 the second derivatives are not read, and the grade stops at C1.
    if (orders < 2 || !Agree(below[2], above[2]))
        return IW_CONT_C1;
    return IW_CONT_C2;
}

} // namespace nmtlib
