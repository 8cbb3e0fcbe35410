/*
 * Holds the shared base of the program: status texts, failed-check reporting, memory allocation
 * and string growth. A failed check is reported to iwos_ErrorMessage and to standard error, then
 * either returns a status or ends the process through the exit hook. CvAllocate and
 * CvAllocateLarge first ask the allocation gate, then choose between plain malloc and large
 * aligned blocks; CvFree releases both kinds. The hook and the gate are process-wide, and their
 * setters return the previous value so that a caller can put it back.
 */
#include "CvCommon.h"

#include "CvLargePageHeap.h"
#include "CvStdString.h"

#include "iwos_ErrorMessage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvCommon";
constexpr unsigned kLargestNeed = 2147483647u;

void EndProcess(int exitCode) {
    std::exit(exitCode);
}

CvFatalExitHook g_fatalExitHook = &EndProcess;
// A gate that returns false makes the allocation fail as if memory had run out; null means that
// nothing is asked.
CvAllocationGate g_allocationGate = nullptr;

void WriteFailureLine(const char* file, unsigned line, const char* ending) {
    std::fprintf(stderr, "Assertation failure in %s, line %u%s\n", file, line, ending);
    // Flushed at once because the process may end by std::abort, which need not write out buffered
    // text.
    std::fflush(stderr);
}

[[noreturn]] void EndAfterFailure() {
    g_fatalExitHook(1);
    // A hook must not return; if one does, the process still may not go on.
    std::abort();
}

struct StatusText {
    long code;
    const char* text;
};

constexpr StatusText kStatusTexts[] = {
    {1002, "Out of memory"},
    {1007, "(TSLib internal error) Invalid input"},
    {1020, "(TSLib internal error) Outside of domain"},
    {2001, "Error reading file from disk"},
    {2002, "IGES file in obsolete compressed format"},
    {2003, "File does not appear to be an IGES file"},
    {2004, "Error writing file to disk"},
    {2010, "File ended in start section"},
    {2011, "File ended in global section"},
    {2012, "File ended in directory section"},
    {2013, "File ended in parameter section"},
    {2020, "Global section garbled"},
    {2101, "Linear path type not defined by IGES specification"},
    {2201, "Failed post-creation face/loop checks"},
    {2202, "Could not make IwFace(s)"},
    {2203, "Loops must be correctly ordered or correctly orientated."},
    {2304, "Two loops have outer loop orientation"},
    {2307, "Parameter space gap greater than model space gap"},
    {2309, "All trimming curves were degenerate"},
    {2315, "Directory not present"},
    {2316, "Parameters not present"},
    {2318, "Parameter loop not in surface parameter space"},
    {2320, "Entire loop is within tolerance (ie a point)"},
    {2321, "Loop self-intersection forms hourglass"},
    {2322, "Entity requires Advanced Nlib to process"},
    {2323, "Could not project model space curves onto surface"},
    {2324, "Offset surface creation would require excessive memory"},
    {2325, "Entity definition is recursive"},
    {2326, "Cannot create infinite surface"},
    {2327, "Entity requires Basic Nlib to process"},
    {2328, "Entity requires NMTLib to process"},
    {2329, "Internal error - entity fails correctness check"},
    {2330, "Unknown entity type"},
    {2331, "Shell is not manifold"},
    {2332, "Shell is not closed"},
    {2333, "Shell is not open"},
    {2334, "Shell is not connected"},
};

// CvAllocateLarge without the allocation gate.
void* AllocateLarge(std::size_t bytes) {
    // Keeps the rounding below from wrapping past SIZE_MAX to a tiny size.
    if (bytes > SIZE_MAX - kLargeBlockBytes)
        return nullptr;
    // Rounds up to whole large blocks, which the mask can do only for a power of two. With a block
    // of 4096 bytes, for example, 5000 would become 8192; zero bytes take one block.
    bytes =
        bytes == 0 ? kLargeBlockBytes : (bytes + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1);
    // The question is put for the rounded size, as that is what malloc is then asked for. This
    // path does without the alignment and the large-page advice.
    if (CvLargePageHeap::HoldsLargeBlock(bytes)) {
        void* block = std::malloc(bytes);
        CvLargePageHeap::AfterAllocation();
        return block;
    }
    void* block = std::aligned_alloc(kLargeBlockBytes, bytes);
    if (!block)
        return nullptr;
    // The allocator may keep room past the block for the alignment; shrinking the block to its
    // size gives that back. Should the allocator move it instead, only the alignment is lost.
    if (void* trimmed = std::realloc(block, bytes))
        block = trimmed;
    // The advice is only a hint: without large pages the block serves as it is.
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

} // namespace

CvStdString CvLookupErrorMessage(long code) {
    for (const StatusText& entry : kStatusTexts) {
        if (entry.code == code)
            return CvStdString(entry.text);
    }
    // A code missing from the table gives an empty string, not an error.
    return CvStdString();
}

void CvAssertFailed(const char* file, unsigned line) {
    iwos_ErrorMessage(1005, file, line, "Assert Failure - Unrecoverable");
    WriteFailureLine(file, line, "");
    EndAfterFailure();
}

// Returns 1000 when the condition holds; otherwise it reports the failure and returns the caller's
// status, so the caller must look at the result to stop.
long cv_assert2(int condition, const char* file, unsigned line, long status) {
    if (condition)
        return 1000;
    iwos_ErrorMessage(1005, file, line, "Assert Failure - Continuing");
    WriteFailureLine(file, line, "");
    return status;
}

void cv_failure(const char* message, const char* file, unsigned line) {
    iwos_ErrorMessage(1005, file, line, nullptr);
    WriteFailureLine(file, line, ":");
    std::fprintf(stderr, "    %s\n", message ? message : "");
    std::fflush(stderr);
    EndAfterFailure();
}

CvFatalExitHook CvSetFatalExitHook(CvFatalExitHook hook) {
    CvFatalExitHook previous = g_fatalExitHook;
    // Null brings back the plain exit, so the hook can be called without a null test.
    g_fatalExitHook = hook ? hook : &EndProcess;
    return previous;
}

void* CvAllocate(unsigned a, unsigned b) {
    if (g_allocationGate && !g_allocationGate())
        return nullptr;
    // The product is taken in 64 bits so that a large count cannot wrap into a short block.
    const std::size_t bytes = static_cast<std::size_t>(a) * b;
    // Goes to AllocateLarge rather than CvAllocateLarge, so that the gate is asked just once for
    // each allocation.
    if (bytes >= kLargeAllocationBytes)
        return AllocateLarge(bytes);
    // A request for zero bytes still gets one byte, so a null result means failure.
    void* block = std::malloc(bytes ? bytes : 1);
    CvLargePageHeap::AfterAllocation();
    return block;
}

void* CvAllocateLarge(std::size_t bytes) {
    if (g_allocationGate && !g_allocationGate())
        return nullptr;
    return AllocateLarge(bytes);
}

// One function serves every block from this file, since malloc, aligned_alloc and realloc memory
// all go back through free.
void CvFree(void* p) {
    std::free(p);
}

char* CvStrDup(const char* s) {
    const std::size_t length = std::strlen(s);
    // Leaves room for the terminator: length + 1 must still fit in an unsigned.
    if (length >= UINT32_MAX)
        return nullptr;
    char* copy = static_cast<char*>(CvAllocate(static_cast<unsigned>(length) + 1, 1));
    if (copy)
        std::memcpy(copy, s, length + 1);
    return copy;
}

CvAllocationGate CvSetAllocationGate(CvAllocationGate gate) {
    CvAllocationGate previous = g_allocationGate;
    g_allocationGate = gate;
    return previous;
}

// Capacity counts characters without the terminator, so the buffer has capacity + 1 bytes. Growth
// doubles: from capacity 7, a need of 20 goes through 14 to 28 and allocates 29 bytes. Only the
// first length characters are carried over; the caller writes the terminator.
bool CvStringReserve(unsigned& capacity, char*& buffer, unsigned length, unsigned need) {
    if (need < capacity)
        return true;
    // This limit keeps the doubling within 32 bits: a capacity still below need is at most
    // 2147483645, and twice that plus one fits.
    cv_assert(need < kLargestNeed, kSourceFile, __LINE__);
    unsigned newCapacity = capacity;
    if (newCapacity == 0)
        newCapacity = need > 7 ? need : 7;
    while (need > newCapacity)
        newCapacity *= 2;
    char* newBuffer = static_cast<char*>(CvAllocate(newCapacity + 1, 1));
    // On failure the capacity stays that of the buffer still held, so that a caller keeping its
    // text never writes past it.
    if (!newBuffer)
        return false;
    // An empty string may have no buffer yet, so nothing is copied from it.
    if (length)
        std::memcpy(newBuffer, buffer, length);
    CvFree(buffer);
    buffer = newBuffer;
    capacity = newCapacity;
    return true;
}

// Being noexcept, a null result makes the new expression yield null without running the
// constructor, so users of the class test the pointer instead of catching an exception.
void* CvNewDelete::operator new(std::size_t size) noexcept {
    if (size > UINT32_MAX)
        return nullptr;
    return CvAllocate(static_cast<unsigned>(size), 1);
}

void CvNewDelete::operator delete(void* p) noexcept {
    CvFree(p);
}

CvGuardedBorderSpace::CvGuardedBorderSpace() {
    std::memset(m_bytes, kFill, kSize);
}

CvGuardedBorderSpace::~CvGuardedBorderSpace() {
    AssertValid();
}

// Any byte that differs from the fill pattern means something wrote over this space; the
// destructor makes the same check a last time.
void CvGuardedBorderSpace::AssertValid() const {
    for (unsigned i = 0; i < kSize; ++i)
        cv_assert(m_bytes[i] == kFill, kSourceFile, __LINE__);
}
