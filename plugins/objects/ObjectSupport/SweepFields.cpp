#include "SweepFields.h"

#include "AttachedRecord.h"
#include "ParameterFields.h"
#include "TXString.h"

#include <string>

namespace {

constexpr int kModeField = 1;
constexpr int kFactorField = 2;
constexpr const char* kExponential = "Exponential";
constexpr const char* kUniform = "Uniform";

} // namespace

void ReadSweepFields(intptr_t record, SweepScaling& scaling) {
    if (record == 0)
        return;
    const AttachedRecord fields(record);
    // A mode that cannot be read as text counts as uniform, a factor that
    // cannot be read as 0.
    std::string mode;
    ReadTextField(fields, kModeField, mode);
    scaling.exponential = TXString(mode.c_str()).CompareNoCase(kExponential) == 0;
    scaling.factor = 0;
    ReadRealField(fields, kFactorField, scaling.factor);
}

void WriteSweepFields(intptr_t record, const SweepScaling& scaling) {
    if (record == 0)
        return;
    AttachedRecord fields(record);
    WriteTextField(fields, kModeField, scaling.exponential ? kExponential : kUniform);
    WriteRealField(fields, kFactorField, scaling.factor);
}
