// Reading and writing single fields of a parameter record. Every access reads
// the field as a value of its own type first: a field that cannot be read is
// neither read nor written, and a write keeps the field's display bytes.
#pragma once

#include "AttachedRecord.h"

#include <string>

// Each reader leaves out unchanged when the field cannot be read or holds
// another kind of value.
void ReadRealField(const AttachedRecord& fields, int n, double& out);
void ReadBooleanField(const AttachedRecord& fields, int n, bool& out);
void ReadTextField(const AttachedRecord& fields, int n, std::string& out);
// False when the field cannot be read or does not take a value of the kind.
bool WriteRealField(AttachedRecord& fields, int n, double v);
bool WriteBooleanField(AttachedRecord& fields, int n, bool v);
bool WriteTextField(AttachedRecord& fields, int n, const std::string& text);
