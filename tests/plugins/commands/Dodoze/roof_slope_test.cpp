// The roof dialog's slope relation and the checks it makes on OK.
#include "RoofDialog.h"

#include <gtest/gtest.h>

namespace {

// Drives the roof dialog's arithmetic directly on a RoofDialogRecord, without a host or an open
// dialog. ApplySlopeMode overwrites the one quantity that the slope mode selects, from the other
// three. ValidateRoofSettings applies the same relation before it judges, so it can change the
// record, and it answers with an alert and the dialog item to correct, both 0 when the settings
// pass.
struct SlopeCase {
    int32_t slopeMode;
    double angle, upper, lower, run;
    double wantAngle, wantUpper, wantLower, wantRun;
};

TEST(RoofSlope, EachModeComputesItsQuantityFromTheOtherThree) {
    // Modes 0 to 3 compute angle, upper height, lower height and run in that order. The first row
    // gives atan((3000 - 1000) / 4000) = 26.565 degrees; mode 1 at 45 degrees gives 1000 + 2000 *
    // 1 = 3000. At 90 degrees the upper height falls back to the lower one.
    const SlopeCase cases[] = {
        {0, 0, 3000, 1000, 4000, 26.565051177, 3000, 1000, 4000},
        // Too little rise or run keeps the angle.
        {0, 30, 1005, 1000, 4000, 30, 1005, 1000, 4000},
        {1, 45, 0, 1000, 2000, 45, 3000, 1000, 2000},
        {1, 90, 0, 1000, 2000, 90, 1000, 1000, 2000},
        {2, 45, 3000, 0, 2000, 45, 3000, 1000, 2000},
        {2, 45, 3000, 0, 0, 45, 3000, 3000, 0},
        {3, 45, 3000, 1000, 0, 45, 3000, 1000, 2000},
        {3, 45, 1000, 1000, 500, 45, 1000, 1000, 0},
        // A flat slope never reaches a higher top: run 0, not infinity.
        {3, 0, 3000, 1000, 500, 0, 3000, 1000, 0},
    };
    for (const SlopeCase& c : cases) {
        RoofDialogRecord r;
        r.slopeMode = c.slopeMode;
        r.angle = c.angle;
        r.upperHeight = c.upper;
        r.lowerHeight = c.lower;
        r.run = c.run;
        ApplySlopeMode(r);
        SCOPED_TRACE(testing::Message() << "mode " << c.slopeMode << " angle " << c.angle);
        EXPECT_NEAR(r.angle, c.wantAngle, 1e-6);
        EXPECT_NEAR(r.upperHeight, c.wantUpper, 1e-6);
        EXPECT_NEAR(r.lowerHeight, c.wantLower, 1e-6);
        EXPECT_NEAR(r.run, c.wantRun, 1e-6);
    }
}

struct CheckCase {
    int16_t edgeMode;
    double angle, run;
    int16_t wantAlert;
    int32_t wantItem;
};

TEST(RoofSlope, ChecksNameTheAlertAndTheItemToCorrect) {
    // The angle limits 2 and 85 are themselves accepted. A run of 0 is refused by edge modes 1 and
    // 4, with different alerts for the same item 33, and accepted by modes 2 and 3.
    const CheckCase cases[] = {
        {2, 0, 0, 0, 0},
        {2, 2, 0, 0, 0},
        {2, 85, 0, 0, 0},
        {2, 1.5, 0, 1, 21},
        {2, 86, 0, 1, 21},
        {1, 30, 0, 10, 33},
        {4, 30, 0, 6, 33},
        {1, 30, 100, 0, 0},
        {3, 30, 0, 0, 0},
        // The angle's alert wins over the run's.
        {1, 86, 0, 1, 21},
    };
    for (const CheckCase& c : cases) {
        RoofDialogRecord r;
        // Mode 2 computes the lower height, so the angle and run of the row reach the checks
        // unchanged.
        r.slopeMode = 2;
        r.edgeMode = c.edgeMode;
        r.angle = c.angle;
        r.run = c.run;
        const RoofCheck check = ValidateRoofSettings(r);
        SCOPED_TRACE(testing::Message() << "edge " << c.edgeMode << " angle " << c.angle);
        EXPECT_EQ(check.alertItem, c.wantAlert);
        EXPECT_EQ(check.offendingItem, c.wantItem);
    }
}

TEST(RoofSlope, EqualHeightsGiveRunZeroWhichVerticalEavesRefuse) {
    RoofDialogRecord r;
    r.slopeMode = 3;
    r.edgeMode = 1;
    r.angle = 30;
    r.upperHeight = r.lowerHeight = 2000;
    // A stale run that would pass the check if it were not recomputed; equal heights turn it into
    // 0 / tan 30 = 0.
    r.run = 700;
    const RoofCheck check = ValidateRoofSettings(r);
    EXPECT_EQ(r.run, 0);
    EXPECT_EQ(check.alertItem, 10);
}

TEST(RoofSlope, EdgeModesSetTheirDerivedValues) {
    RoofDialogRecord r;
    r.slopeMode = 2;
    r.angle = 45;
    r.edgeMode = 3;
    // At 45 degrees the derived length equals lengthC, so 120 has to replace the 7.
    r.deriveLengthD = true;
    r.lengthC = 120;
    r.lengthD = 7;
    EXPECT_EQ(ValidateRoofSettings(r).alertItem, 0);
    EXPECT_NEAR(r.lengthD, 120, 1e-9);
    // An edge mode outside the known ones is replaced by 1 in the record and raises no alert.
    r.edgeMode = 9;
    EXPECT_EQ(ValidateRoofSettings(r).alertItem, 0);
    EXPECT_EQ(r.edgeMode, 1);
}

} // namespace
