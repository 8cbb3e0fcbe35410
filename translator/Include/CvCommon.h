#pragma once

// The floor of the translator: assertions that report to the kit's error hook, allocation that
// reports failure as null, and the growth rule of every character buffer.

#include <cstddef>

class CvStdString;

// The message text of a status code; empty for codes without one, success included. An
// allocation failure shows only as the result's own error state.
CvStdString CvLookupErrorMessage(long code);

// The report and end of the process that follow a failed cv_assert.
void CvAssertFailed(const char* file, unsigned line);
// Fatal check: returns when condition is non-zero, otherwise reports and ends the process. Inline,
// so that a check that holds, as the containers make on every read, costs no call.
inline void cv_assert(int condition, const char* file, unsigned line) {
    if (!condition)
        CvAssertFailed(file, line);
}
// Continuing check: 1000 when condition is non-zero, otherwise reports and returns status.
long cv_assert2(int condition, const char* file, unsigned line, long status);
// A branch that must never be reached: reports message and ends the process.
[[noreturn]] void cv_failure(const char* message, const char* file, unsigned line);

// How a fatal assertion ends the process. The hook receives the exit code and must not return;
// the default ends the process with that code. Returns the hook it replaces.
using CvFatalExitHook = void (*)(int exitCode);
CvFatalExitHook CvSetFatalExitHook(CvFatalExitHook hook);

// A block of at least bytes bytes for a store filled in one go, aligned to the system's large
// pages and advised to use them, so that its first touch costs one page fault per 2 MB instead
// of one per 4 KB; kLargeBlockBytes divides its size. While the heap takes large steps (see
// CvLargePageHeap), a block of a few large pages comes from the heap instead, whose room is
// advised already and whose pages the next large job reuses. Uninitialised; null when the memory
// cannot be had. Released with CvFree.
constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 21;
void* CvAllocateLarge(std::size_t bytes);
// A block of a times b bytes, uninitialised, or null when the memory cannot be had. A block of
// kLargeAllocationBytes or more is taken as by CvAllocateLarge: so large a block (a table sized
// for a whole file, say) is filled or spread over in one job, and on small pages its first touch
// would cost a page fault per 4 KB each time it is made.
constexpr std::size_t kLargeAllocationBytes = 4 * kLargeBlockBytes;
void* CvAllocate(unsigned a, unsigned b);
// Releases a block from CvAllocate, CvAllocateLarge or CvStringReserve; null is ignored.
void CvFree(void* p);
// A copy of the zero-terminated text s (not null) from CvAllocate, or null.
char* CvStrDup(const char* s);

// Consulted before every allocation when set: a false answer makes that allocation fail as if
// memory had run out, so that out-of-memory paths can be exercised. Returns the gate it replaces.
using CvAllocationGate = bool (*)();
CvAllocationGate CvSetAllocationGate(CvAllocationGate gate);

// Makes room for need characters (plus a terminating zero) in buffer, carrying over the first
// length characters. False when the allocation fails; buffer and capacity are then unchanged.
bool CvStringReserve(unsigned& capacity, char*& buffer, unsigned length, unsigned need);

// Base of every object-model class: new gives null instead of throwing when memory runs out.
class CvNewDelete {
public:
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p) noexcept;
};

// A 32-byte band of 0x5A bytes placed at a class's border to detect being overwritten.
class CvGuardedBorderSpace {
public:
    CvGuardedBorderSpace();
    CvGuardedBorderSpace(const CvGuardedBorderSpace&) = default;
    CvGuardedBorderSpace& operator=(const CvGuardedBorderSpace&) = default;
    ~CvGuardedBorderSpace();

    // Ends the process when any byte of the band has changed.
    void AssertValid() const;

private:
    static constexpr unsigned kSize = 32;
    static constexpr unsigned char kFill = 0x5A;
    unsigned char m_bytes[kSize];
};
