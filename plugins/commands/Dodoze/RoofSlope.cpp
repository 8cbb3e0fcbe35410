// The slope relation of the roof dialog and the checks made on OK.
#include "RoofDialog.h"

#include "Angles.h"

#include <cmath>

double TanDegrees(double degrees) {
    return std::tan(DegreesToRadians(degrees));
}

namespace {

// Below these the rise or run is too small to give a meaningful angle.
constexpr double kMinimumRiseForAngle = 10;
constexpr double kMinimumRunForAngle = 20;
constexpr double kSmallestAngle = 2;
constexpr double kLargestAngle = 85;

} // namespace

void ApplySlopeMode(RoofDialogRecord& r) {
    const double rise = r.upperHeight - r.lowerHeight;
    switch (r.slopeMode) {
    case 0:
        if (rise > kMinimumRiseForAngle && r.run > kMinimumRunForAngle)
            r.angle = std::atan(rise / r.run) * kRadiansToDegrees;
        break;
    case 1:
        r.upperHeight = r.angle == 90 ? r.lowerHeight : r.lowerHeight + r.run * TanDegrees(r.angle);
        break;
    case 2:
        r.lowerHeight = r.angle != 90 && r.run > 0 ? r.upperHeight - r.run * TanDegrees(r.angle)
                                                   : r.upperHeight;
        break;
    case 3:
        // A flat slope has no run that reaches a higher top: the run is 0.
        r.run = rise > 0 && r.angle != 90 && r.angle != 0 ? rise / TanDegrees(r.angle) : 0;
        break;
    default:
        break;
    }
}

RoofCheck ValidateRoofSettings(RoofDialogRecord& r) {
    ApplySlopeMode(r);
    RoofCheck check;
    switch (r.edgeMode) {
    case 1:
    case 4:
        if (r.run == 0)
            check = {int16_t(r.edgeMode == 1 ? 10 : 6), 33};
        break;
    case 3:
        if (r.deriveLengthD)
            r.lengthD = r.lengthC * TanDegrees(90 - r.angle);
        break;
    case 2:
        break;
    default:
        r.edgeMode = 1;
        break;
    }
    if (r.angle != 0 && !(r.angle >= kSmallestAngle && r.angle <= kLargestAngle))
        check = {1, 21};
    return check;
}
