/*
 * Reads a prop's parameters, settles its size and stores that size twice, as the current one and
 * as the one to compare with next time. That stored pair is how a later regeneration tells which
 * side was edited. With the aspect lock on, the ratio comes from the texture's image through
 * ImageAspect.
 */
#include "PropParameters.h"

#include "AttachedRecord.h"
#include "HostCallback.h"
#include "NearlyEqual.h"
#include "ParameterFields.h"
#include "ParameterRecord.h"
#include "PropImage.h"

namespace {

void ReadFlag(const AttachedRecord& fields, int n, uint8_t& flag) {
    bool value = flag != 0;
    ReadBooleanField(fields, n, value);
    flag = value ? 1 : 0;
}

// The side that changed since the last regeneration drives the other; when
// neither changed, the width follows the height.
void KeepAspect(double aspect, double lastHeight, double lastWidth, PropSettings& s) {
    // Height is tested first, so it wins when both sides changed. With aspect 0.5 and a last size
    // of 100 high by 200 wide, a new width of 300 gives height 150, and a new height of 50 gives
    // width 100.
    const bool heightChanged = s.height != lastHeight;
    if (!heightChanged && s.width != lastWidth) {
        if (s.width <= 0)
            s.width = lastWidth;
        s.height = aspect * s.width;
        return;
    }
    if (heightChanged) {
        if (s.height <= 0)
            s.height = lastHeight;
    } else if (s.width == 0 || NearlyEqual(s.height / s.width, aspect, kSdkTolerance)) {
        return;
    }
    // An aspect of 0 leaves the width alone, as there is nothing to divide by.
    if (aspect != 0)
        s.width = s.height / aspect;
}

} // namespace

void ReadPropParameters(intptr_t object, PropSettings& settings) {
    intptr_t record = 0, format = 0;
    if (!FindParameterRecord(gHostCallback, object, record, format))
        return;
    AttachedRecord fields(record);
    ReadRealField(fields, kPropHeightField, settings.height);
    ReadRealField(fields, kPropWidthField, settings.width);
    ReadFlag(fields, kPropLockAspectField, settings.lockAspect);
    ReadFlag(fields, kPropCrossedPlaneField, settings.crossedPlane);
    ReadFlag(fields, kPropThirdFlagField, settings.thirdFlag);
    double lastHeight = 0, lastWidth = 0;
    ReadRealField(fields, kPropLastHeightField, lastHeight);
    ReadRealField(fields, kPropLastWidthField, lastWidth);

    if (settings.lockAspect != 0) {
        // The aspect is kept in single precision, as the stored sizes were
        // made with it.
        const float aspect = static_cast<float>(ImageAspect(object));
        KeepAspect(aspect, lastHeight, lastWidth, settings);
    } else {
        if (settings.height <= 0)
            settings.height = lastHeight;
        if (settings.width <= 0)
            settings.width = lastWidth;
    }
    // Writing both pairs from the same values lets the exact comparisons in KeepAspect find no
    // change next time.
    WriteRealField(fields, kPropHeightField, settings.height);
    WriteRealField(fields, kPropLastHeightField, settings.height);
    WriteRealField(fields, kPropWidthField, settings.width);
    WriteRealField(fields, kPropLastWidthField, settings.width);
}
