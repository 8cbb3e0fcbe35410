// The roof dialog: the working copy it edits, the slope relation between
// angle, heights and run, the checks on OK, and the dialog run itself.
#pragma once

#include "RoofSettings.h"

struct RoofDialogRecord {
    bool placeOnLayer = false;
    unsigned char* layerName = nullptr;
    double lengthA = 0, lengthB = 0;
    int16_t edgeMode = 1;
    double lengthC = 0, lengthD = 0;
    Vector2D vertex;
    double angle = 0, run = 0, lowerHeight = 0;
    int16_t extra = 0;
    double upperHeight = 0;
    bool deriveLengthD = false;
    int32_t slopeMode = 0;
    bool setupInProgress = false;
};

RoofDialogRecord DialogRecordFrom(RoofSettings& settings);
void CopyDialogRecordTo(const RoofDialogRecord& record, RoofSettings& settings);

double TanDegrees(double degrees);

// Computes the quantity that slopeMode names from the other three, keeping
// upperHeight = lowerHeight + run * tan(angle).
void ApplySlopeMode(RoofDialogRecord& record);

// Why the settings were refused: the alert's item of the message list and the
// dialog item to correct; alertItem 0 when the settings are valid.
struct RoofCheck {
    int16_t alertItem = 0;
    int32_t offendingItem = 0;
};

// Applies the slope mode and the edge mode's derived length, then checks.
RoofCheck ValidateRoofSettings(RoofDialogRecord& record);

// Runs dialog 14000 on the settings; true (settings updated) on OK.
bool RunRoofDialog(RoofSettings& settings);
