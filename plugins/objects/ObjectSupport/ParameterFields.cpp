/*
 * Gives typed access to single record fields through one shared step, ReadField, which loads the
 * field in its own type. Readers then convert the value; writers change that loaded value and
 * store it back.
 */
#include "ParameterFields.h"

namespace {

bool ReadField(const AttachedRecord& fields, int n, RecordFieldValue& value) {
    // The value takes the field's type before it is fetched, replacing the placeholder the callers
    // construct.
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

void ReadTextField(const AttachedRecord& fields, int n, std::string& out) {
    RecordFieldValue value(0, 0, 0);
    const char* text = nullptr;
    size_t length = 0;
    // The length is passed on, so the text need not end at a zero byte.
    if (ReadField(fields, n, value) && value.GetText(text, length))
        out.assign(text, length);
}

bool WriteRealField(AttachedRecord& fields, int n, double v) {
    RecordFieldValue value(0, 0, 0);
    // The order matters: the field is stored only after it was read and accepted the new number,
    // so a refusal leaves the record untouched.
    return ReadField(fields, n, value) && value.SetReal(v) && fields.SetFieldValue(n, value);
}

bool WriteBooleanField(AttachedRecord& fields, int n, bool v) {
    RecordFieldValue value(0, 0, 0);
    return ReadField(fields, n, value) && value.SetBoolean(v) && fields.SetFieldValue(n, value);
}

bool WriteTextField(AttachedRecord& fields, int n, const std::string& text) {
    RecordFieldValue value(0, 0, 0);
    return ReadField(fields, n, value) && value.SetText(text.data(), text.size()) &&
           fields.SetFieldValue(n, value);
}
