/*
 * Moves the taper angle and height between plain doubles and an object's parameter record.
 */
#include "TaperParameters.h"

#include "AttachedRecord.h"
#include "HostCallback.h"
#include "ParameterFields.h"
#include "ParameterRecord.h"

// Callers set both outputs beforehand, because a null record or an unreadable field leaves them as
// they were.
void ReadTaperRecord(intptr_t record, double& angle, double& height) {
    if (record == 0)
        return;
    const AttachedRecord fields(record);
    ReadRealField(fields, kTaperAngleField, angle);
    ReadRealField(fields, kTaperHeightField, height);
}

void ReadTaperParameters(intptr_t object, double& angle, double& height) {
    intptr_t record = 0, format = 0;
    if (FindParameterRecord(gHostCallback, object, record, format))
        ReadTaperRecord(record, angle, height);
}

// Does not regenerate the object; the caller resets it afterwards.
void WriteTaperParameters(intptr_t record, intptr_t format, double angle, double height) {
    if (record == 0 || format == 0)
        return;
    AttachedRecord fields(record);
    WriteRealField(fields, kTaperAngleField, angle);
    WriteRealField(fields, kTaperHeightField, height);
}
