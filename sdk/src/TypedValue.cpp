// Storing and reading typed values by kind.
#include "TypedValue.h"

#include "PString.h"

#include <cstring>

// Copies the bytes of v and tags them with k. T must be trivially copyable, and a value larger
// than the buffer fails to compile.
template <class T> void TypedValue::Store(const T& v, Kind k) {
    static_assert(sizeof(T) <= sizeof value);
    std::memcpy(value, &v, sizeof v);
    kind = k;
}

// On a kind mismatch out is left untouched; no conversion between kinds takes place, so a short
// cannot be read as a long.
template <class T> bool TypedValue::Load(T& out, Kind k) const {
    if (kind != k)
        return false;
    std::memcpy(&out, value, sizeof out);
    return true;
}

TypedValue::TypedValue(bool v) {
    Store(static_cast<uint8_t>(v ? 1 : 0), kBoolean);
}
TypedValue::TypedValue(int16_t v) {
    Store(v, kShort);
}
TypedValue::TypedValue(const Vector2D& v) {
    Store(v, kPoint);
}
TypedValue::TypedValue(double v) {
    Store(v, kReal);
}
TypedValue::TypedValue(const Transform3D& v) {
    Store(v, kTransform);
}
TypedValue::TypedValue(int32_t v) {
    Store(v, kLong);
}
TypedValue::TypedValue(const unsigned char* p) {
    SetPString(p);
}

bool TypedValue::GetBoolean(bool& out) const {
    // Read as a byte, since copying a value other than 0 or 1 into a bool would be undefined.
    uint8_t byte = 0;
    if (!Load(byte, kBoolean))
        return false;
    out = byte != 0;
    return true;
}

bool TypedValue::GetShort(int16_t& out) const {
    return Load(out, kShort);
}
bool TypedValue::GetReal(double& out) const {
    return Load(out, kReal);
}
bool TypedValue::GetLong(int32_t& out) const {
    return Load(out, kLong);
}

bool TypedValue::GetHandle(intptr_t& out) const {
    uint32_t handle = 0;
    if (!Load(handle, kHandle))
        return false;
    // The handle is unsigned, so with a 64-bit intptr_t 0x80000000 widens to 2147483648 rather
    // than to a negative number.
    out = static_cast<intptr_t>(handle);
    return true;
}

// out must have room for kPStringBufferSize bytes.
bool TypedValue::GetPString(unsigned char* out) const {
    if (kind != kPString)
        return false;
    PStringCopy(value, out, kPStringBufferSize);
    return true;
}

// Also serves the string constructor; returning the object allows chaining.
TypedValue& TypedValue::SetPString(const unsigned char* p) {
    PStringCopy(p, value, kPStringBufferSize - 1);
    kind = kPString;
    return *this;
}
