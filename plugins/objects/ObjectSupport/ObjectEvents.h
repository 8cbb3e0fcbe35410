// The events that the host sends every parametric object and the results
// that object events share.
#pragma once

#include <cstdint>

inline constexpr int32_t kObjectInitialize = 1;
inline constexpr int32_t kObjectTerminate = 2;
inline constexpr int32_t kObjectRegenerate = 3;
inline constexpr int32_t kObjectEditDefaults = 4;
inline constexpr int32_t kObjectDefinitionProperties = 5;

inline constexpr int32_t kObjectEventDone = 0;
// The geometry cannot be made or a property cannot be set.
inline constexpr int32_t kObjectEventFailed = -2;
