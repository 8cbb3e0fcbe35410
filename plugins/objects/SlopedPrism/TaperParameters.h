// The tapered extrude object's parameters: field 1 the taper angle in
// degrees, field 2 the height, both reals of the instance's parameter record.
#pragma once

#include <cstdint>

inline constexpr int kTaperAngleField = 1;
inline constexpr int kTaperHeightField = 2;

// Fields 1 and 2 of the object's parameter record; both outputs unchanged
// when the object has none.
void ReadTaperParameters(intptr_t object, double& angle, double& height);
// Fields 1 and 2 of a record, each left alone when it cannot be read.
void ReadTaperRecord(intptr_t record, double& angle, double& height);
// Writes fields 1 and 2; nothing when the record or the format is null.
void WriteTaperParameters(intptr_t record, intptr_t format, double angle, double height);
