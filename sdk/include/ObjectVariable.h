// Reading one object variable into a fresh typed value.
#pragma once

#include "TypedValue.h"

#include <cstdint>

// The variable as the host gives it; a value of kind kNone, which no Get
// accepts, when the host has none, so that a missing variable never shows a
// value read before.
TypedValue ReadObjectVariable(intptr_t object, int32_t number);
