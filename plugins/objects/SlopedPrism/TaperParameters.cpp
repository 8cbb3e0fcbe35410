#include "TaperParameters.h"

#include "AttachedRecord.h"
#include "HostCallback.h"
#include "ParameterRecord.h"

namespace {

// A field is read as a value of its own type; that read also supplies the
// display bytes a write keeps.
bool ReadField(const AttachedRecord& fields, int n, RecordFieldValue& value) {
    value = RecordFieldValue(fields.GetFieldType(n), 0, 0);
    return fields.GetFieldValue(n, value);
}

void ReadReal(const AttachedRecord& fields, int n, double& out) {
    RecordFieldValue value(0, 0, 0);
    if (ReadField(fields, n, value))
        value.GetReal(out);
}

void WriteReal(AttachedRecord& fields, int n, double v) {
    RecordFieldValue value(0, 0, 0);
    if (ReadField(fields, n, value) && value.SetReal(v))
        fields.SetFieldValue(n, value);
}

} // namespace

void ReadTaperRecord(intptr_t record, double& angle, double& height) {
    if (record == 0)
        return;
    const AttachedRecord fields(record);
    ReadReal(fields, kTaperAngleField, angle);
    ReadReal(fields, kTaperHeightField, height);
}

void ReadTaperParameters(intptr_t object, double& angle, double& height) {
    intptr_t record = 0, format = 0;
    if (FindParameterRecord(gHostCallback, object, record, format))
        ReadTaperRecord(record, angle, height);
}

void WriteTaperParameters(intptr_t record, intptr_t format, double angle, double height) {
    if (record == 0 || format == 0)
        return;
    AttachedRecord fields(record);
    WriteReal(fields, kTaperAngleField, angle);
    WriteReal(fields, kTaperHeightField, height);
}
