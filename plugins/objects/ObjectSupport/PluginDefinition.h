// Readers of a parametric object plug-in's resources: the definition
// ('PDEf' 128, or the older 'PDef' 128), the parameter list ('Prm#' 128) and
// the choice lists ('Chc#'). Each reader fetches what it needs from the host
// and gives it back before returning; nothing is kept between calls. On
// false the outputs are left as they were (the definition handle excepted,
// which becomes null).
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kDefinitionSize = 130;
inline constexpr size_t kOldDefinitionSize = 24;
inline constexpr size_t kParameterRecordSize = 388;
inline constexpr size_t kChoiceSize = 512;

// The definition in the 130-byte 'PDEf' layout; an older 'PDef' is converted
// into a new handle. The caller gives the handle back through
// HostReleaseResource.
bool ReadPluginDefinition(intptr_t& definition);

// The first name (22-byte buffer: at most 21 characters) and the 16-bit value.
bool GetPluginName(unsigned char* name, int16_t& value);
// Both names (64-byte buffers) and the 16-bit value.
bool GetPluginNames(unsigned char* firstName, unsigned char* secondName, int16_t& value);

// Parameters and choices count from 1; buffers hold 256 bytes.
bool GetParameterLabel(int16_t n, unsigned char* label);
bool GetParameterChoiceCount(int16_t n, int16_t& count);
bool GetParameterChoice(int16_t n, int16_t m, unsigned char* first, unsigned char* second);
