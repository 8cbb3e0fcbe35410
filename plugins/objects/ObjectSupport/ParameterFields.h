// Reading and writing single fields of a parameter record. Every access reads
// the field as a value of its own type first: a field that cannot be read is
// neither read nor written, and a write keeps the field's display bytes.
#pragma once

#include "AttachedRecord.h"

// Each reader leaves out unchanged when the field cannot be read or holds
// another kind of value.
void ReadRealField(const AttachedRecord& fields, int n, double& out);
void ReadBooleanField(const AttachedRecord& fields, int n, bool& out);
// False when the field cannot be read or does not take a real.
bool WriteRealField(AttachedRecord& fields, int n, double v);
