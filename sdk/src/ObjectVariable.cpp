/*
 * Reads a numbered variable of a host object into a TypedValue, marking it kNone when the host
 * reports failure.
 */
#include "ObjectVariable.h"

#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"

TypedValue ReadObjectVariable(intptr_t object, int32_t number) {
    TypedValue value;
    if (!HostGetObjectVariable(gHostCallback, object, number, HostAddress(value)))
        value.kind = TypedValue::kNone;
    return value;
}
