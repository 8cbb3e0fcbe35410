// String comparisons that the host decides. The host routines take C strings;
// length-prefixed arguments are converted in local 256-byte buffers.
#include "PString.h"

#include "HostRoutines.h"

#include <cstdint>

namespace {

// Passed as the mode of each yes-or-no comparison; the functions returning a short take their mode
// from the caller instead.
constexpr intptr_t kEqualityMode = 2;

// A length-prefixed string as the C string the host routines take.
class HostCString {
public:
    explicit HostCString(const unsigned char* p) { PStringToCString(p, text_, sizeof text_); }
    // Points into this object's own buffer, so it is valid only as long as the object. The callers
    // below use temporaries, which live until the full call expression ends, after the host has
    // returned.
    intptr_t Word() const { return reinterpret_cast<intptr_t>(text_); }

private:
    char text_[kPStringBufferSize];
};

// A null C string is compared as an empty one, so the host gets a real address either way.
intptr_t Word(const char* s) {
    return reinterpret_cast<intptr_t>(s == nullptr ? "" : s);
}

} // namespace

bool CStringEqualViaHost(const char* a, const char* b) {
    return HostEqualStrings(gHostCallback, Word(a), Word(b), kEqualityMode);
}

bool PStringEqualsCStringViaHost(const unsigned char* p, const char* s) {
    return HostEqualStrings(gHostCallback, HostCString(p).Word(), Word(s), kEqualityMode);
}

bool PStringEqualsCStringViaHost(const char* s, const unsigned char* p) {
    return HostEqualStrings(gHostCallback, Word(s), HostCString(p).Word(), kEqualityMode);
}

bool PStringCompareViaHost(const unsigned char* a, const unsigned char* b) {
    return HostEqualStrings(gHostCallback, HostCString(a).Word(), HostCString(b).Word(),
                            kEqualityMode);
}

short CStringCompareViaHost(const char* a, const char* b, short mode) {
    return HostCompareStrings(gHostCallback, Word(a), Word(b), mode);
}

short PStringCompareOrderViaHost(const unsigned char* a, const unsigned char* b, short mode) {
    return HostCompareStrings(gHostCallback, HostCString(a).Word(), HostCString(b).Word(), mode);
}

short PStringCompareOrderViaHost(const unsigned char* a, const char* b, short mode) {
    return HostCompareStrings(gHostCallback, HostCString(a).Word(), Word(b), mode);
}
