/*
 * Reads host preference 55 on construction and writes the same value back on destruction; when the
 * read fails, both the changes and the restoring are skipped.
 */
#include "PolygonResolution.h"

#include "HostAddress.h"
#include "HostRoutines.h"

namespace {

constexpr int32_t kResolutionPreference = 55;

} // namespace

PolygonResolutionScope::PolygonResolutionScope(HostCallbackProc cb) : cb_(cb) {
    read_ = HostGetPreference(cb_, kResolutionPreference, HostAddress(saved_));
}

PolygonResolutionScope::~PolygonResolutionScope() {
    if (read_)
        HostSetPreference(cb_, kResolutionPreference, HostAddress(saved_));
}

void PolygonResolutionScope::Set(int16_t value) {
    // A value that cannot be put back is not changed.
    if (read_)
        HostSetPreference(cb_, kResolutionPreference, HostAddress(value));
}

void PolygonResolutionScope::SetForOffset() {
    // The choice rests on the value saved at construction, not on an earlier Set, so repeated
    // calls give the same result.
    switch (saved_) {
    case 64:
    case 16:
        Set(32);
        break;
    case 512:
    case 128:
        Set(128);
        break;
    default:
        break;
    }
}
