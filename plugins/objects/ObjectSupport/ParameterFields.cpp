#include "ParameterFields.h"

namespace {

bool ReadField(const AttachedRecord& fields, int n, RecordFieldValue& value) {
    value = RecordFieldValue(fields.GetFieldType(n), 0, 0);
    return fields.GetFieldValue(n, value);
}

} // namespace

void ReadRealField(const AttachedRecord& fields, int n, double& out) {
    RecordFieldValue value(0, 0, 0);
    if (ReadField(fields, n, value))
        value.GetReal(out);
}

void ReadBooleanField(const AttachedRecord& fields, int n, bool& out) {
    RecordFieldValue value(0, 0, 0);
    if (ReadField(fields, n, value))
        value.GetBoolean(out);
}

bool WriteRealField(AttachedRecord& fields, int n, double v) {
    RecordFieldValue value(0, 0, 0);
    return ReadField(fields, n, value) && value.SetReal(v) && fields.SetFieldValue(n, value);
}
