// Work areas: a chain of blocks released together, the allocation-failure
// control for tests, and the S_ allocators.
//
// A busy work area takes its allocations (records, knot and point arrays of a
// few dozen bytes) by the thousand and frees them all at once. Past its first
// few allocations, small plain ones are therefore carved one after another out
// of shared pieces of a few kilobytes, so that taking one costs a few
// instructions and closing the area frees a few pieces instead of every
// allocation; the pieces grow with the area. Larger allocations, matrix
// storages and the first few keep blocks of their own, except that a curve or
// surface record opening an area comes with a little room for the arrays sized
// for it next.
#include "nlib/workspace.h"
#include "matrix_registry.h"
#include "nlib/access.h"
#include "nlib/errors.h"
#include "nlib/testing.h"
#include "workspace_alloc.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define NLIB_CARVING_CHECKED 1
#endif

// A block of the chain: one allocation, or the head of a piece.
struct alignas(std::max_align_t) nlib_block {
    nlib_block* next;
    nlib::BlockKind kind;
    bool piece;
};

namespace {

// A piece that carved allocations fill from the front: capacity bytes after
// the header, used of them taken.
struct alignas(std::max_align_t) Piece {
    nlib_block block;
    std::size_t used;
    std::size_t capacity;
};

unsigned char* roomOf(Piece* piece) {
    return reinterpret_cast<unsigned char*>(piece + 1);
}

// No single block is larger; bigger requests come from corrupt sizes.
constexpr std::size_t maxBlockBytes = std::size_t{1} << 30;

// A closed work area refuses allocations until it is opened again.
constexpr long closedMark = -1;

// Carved allocations start on this boundary, as separate blocks would.
constexpr std::size_t carveAlignment = alignof(std::max_align_t);
// Plain allocations up to this size are carved, once the area has taken
// this many allocations: many work areas (one per curve of the kit, say) hold
// a record or two, which blocks of their own fit best.
constexpr std::size_t largestCarved = 2048;
constexpr long carvingFrom = 16;
// The room of an area's first piece and the most any piece is given.
constexpr std::size_t firstPieceBytes = 2048;
constexpr std::size_t largestPieceBytes = 64 * 1024;

#ifdef NLIB_CARVING_CHECKED
// Under the address checker each carved allocation is followed by bytes the
// checker refuses, so that an overrun is caught as with a block of its own.
constexpr std::size_t guardBytes = carveAlignment;
#else
constexpr std::size_t guardBytes = 0;
#endif

void hideRoom(void* start, std::size_t bytes) {
#ifdef NLIB_CARVING_CHECKED
    ASAN_POISON_MEMORY_REGION(start, bytes);
#else
    (void)start;
    (void)bytes;
#endif
}

void showRoom(void* start, std::size_t bytes) {
#ifdef NLIB_CARVING_CHECKED
    ASAN_UNPOISON_MEMORY_REGION(start, bytes);
#else
    (void)start;
    (void)bytes;
#endif
}

std::atomic<long> failCountdown{0};
std::atomic<bool> failHappened{false};

bool injectedFailure() {
    long left = failCountdown.load();
    while (left > 0) {
        if (failCountdown.compare_exchange_weak(left, left - 1)) {
            if (left == 1) {
                failHappened = true;
                return true;
            }
            return false;
        }
    }
    return false;
}

// The piece carving goes on in: the chain's first block when it is a piece.
Piece* currentPiece(const stacks* ws) {
    return ws->head != nullptr && ws->head->piece ? reinterpret_cast<Piece*>(ws->head) : nullptr;
}

// A block of its own for one allocation, filled as content asks, chained behind the current
// piece so that carving goes on there.
void* ownBlock(stacks* ws, std::size_t bytes, nlib::BlockKind kind, nlib::Content content) {
    const std::size_t total = sizeof(nlib_block) + bytes;
    auto* block = static_cast<nlib_block*>(content == nlib::Content::zeros ? std::calloc(1, total)
                                                                           : std::malloc(total));
    if (block == nullptr)
        return nullptr;
    block->kind = kind;
    block->piece = false;
    Piece* piece = currentPiece(ws);
    nlib_block*& link = piece != nullptr ? piece->block.next : ws->head;
    block->next = link;
    link = block;
    return block + 1;
}

// The room of the next piece carving needs for at least `bytes`: each piece twice the room of
// the one before up to the largest, and never less than the first.
std::size_t nextPieceRoom(const stacks* ws, std::size_t bytes) {
    const Piece* previous = currentPiece(ws);
    std::size_t room = previous == nullptr ? firstPieceBytes : previous->capacity * 2;
    if (room < firstPieceBytes)
        room = firstPieceBytes;
    if (room > largestPieceBytes)
        room = largestPieceBytes;
    if (room < bytes)
        room = bytes;
    return room;
}

// A new piece of `room` bytes at the head of the chain.
Piece* newPiece(stacks* ws, std::size_t room) {
    auto* piece = static_cast<Piece*>(std::malloc(sizeof(Piece) + room));
    if (piece == nullptr)
        return nullptr;
    piece->block.next = ws->head;
    piece->block.kind = nlib::BlockKind::plain;
    piece->block.piece = true;
    piece->used = 0;
    piece->capacity = room;
    ws->head = &piece->block;
    hideRoom(roomOf(piece), room);
    return piece;
}

// The room of a piece that carving `bytes` takes: even an empty allocation gets an address of
// its own.
std::size_t carvedRoom(std::size_t bytes) {
    const std::size_t wanted = (bytes > 0 ? bytes : 1) + guardBytes;
    return (wanted + carveAlignment - 1) / carveAlignment * carveAlignment;
}

// Whether the current piece has room left for `bytes`.
bool pieceHolds(const stacks* ws, std::size_t bytes) {
    const Piece* piece = currentPiece(ws);
    return piece != nullptr && piece->capacity - piece->used >= carvedRoom(bytes);
}

// Room for `bytes` carved from the current piece or a new one, filled as content asks.
void* carve(stacks* ws, std::size_t bytes, nlib::Content content) {
    const std::size_t taken = carvedRoom(bytes);
    Piece* piece = currentPiece(ws);
    if (piece == nullptr || piece->capacity - piece->used < taken)
        piece = newPiece(ws, nextPieceRoom(ws, taken));
    if (piece == nullptr)
        return nullptr;
    unsigned char* start = roomOf(piece) + piece->used;
    piece->used += taken;
    showRoom(start, bytes);
    if (content == nlib::Content::zeros)
        std::memset(start, 0, bytes);
    return start;
}

} // namespace

void nlib_test_fail_allocation(long n) {
    failCountdown = n > 0 ? n : 0;
    failHappened = false;
}

int nlib_test_allocation_failed(void) {
    return failHappened ? 1 : 0;
}

void* nlib::allocate(stacks* ws, std::size_t bytes, BlockKind kind, Content content) {
    if (ws == nullptr || ws->blocks < 0 || bytes > maxBlockBytes)
        return nullptr;
    if (injectedFailure())
        return nullptr;
    const bool carved = kind == BlockKind::plain && bytes <= largestCarved &&
                        (ws->blocks >= carvingFrom || pieceHolds(ws, bytes));
    void* made = carved ? carve(ws, bytes, content) : ownBlock(ws, bytes, kind, content);
    if (made != nullptr)
        ++ws->blocks;
    return made;
}

namespace {

// Room that a record opening a fresh work area keeps behind it for its arrays: the points and
// knots of a small curve or surface, which are then carved from the same block.
constexpr std::size_t recordPieceRoom = 256;

// One zero-filled Record. In a fresh work area it opens a small piece of its own, so that the
// arrays sized for it next share its block rather than each taking one.
template <class Record> Record* allocateRecord(stacks* ws) {
    if (ws == nullptr || ws->blocks != 0 || ws->head != nullptr)
        return nlib::allocateArray<Record>(ws, 1);
    if (injectedFailure())
        return nullptr;
    if (newPiece(ws, carvedRoom(sizeof(Record)) + recordPieceRoom) == nullptr)
        return nullptr;
    void* made = carve(ws, sizeof(Record), nlib::Content::zeros);
    ++ws->blocks;
    return static_cast<Record*>(made);
}

} // namespace

void* nlib::allocateParts(stacks* ws, const std::size_t* bytes, std::size_t* offsets,
                          std::size_t parts, Content content) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < parts; ++i) {
        // Each part after the first starts past the refused bytes on the next boundary.
        if (i > 0) {
            if (__builtin_add_overflow(total, guardBytes + carveAlignment - 1, &total))
                return nullptr;
            total = total / carveAlignment * carveAlignment;
        }
        offsets[i] = total;
        if (__builtin_add_overflow(total, bytes[i], &total))
            return nullptr;
    }
    auto* block = static_cast<unsigned char*>(allocate(ws, total, BlockKind::plain, content));
    for (std::size_t i = 1; block != nullptr && i < parts; ++i)
        hideRoom(block + offsets[i - 1] + bytes[i - 1], offsets[i] - offsets[i - 1] - bytes[i - 1]);
    return block;
}

short N_inurbs(stacks* ws) {
    if (ws == nullptr)
        return NLIB_BAD_ARGUMENT;
    ws->head = nullptr;
    ws->blocks = 0;
    return NLIB_OK;
}

short N_enurbs(stacks* ws) {
    if (ws == nullptr)
        return NLIB_BAD_ARGUMENT;
    for (nlib_block* block = ws->head; block != nullptr;) {
        nlib_block* next = block->next;
        if (block->kind == nlib::BlockKind::matrixStorage)
            nlib::forgetMatrixStorage(reinterpret_cast<double**>(block + 1));
        if (block->piece) {
            Piece* piece = reinterpret_cast<Piece*>(block);
            showRoom(roomOf(piece), piece->capacity);
        }
        std::free(block);
        block = next;
    }
    ws->head = nullptr;
    ws->blocks = closedMark;
    return NLIB_OK;
}

namespace {

// Highest index to element count; negative indices give -1, which the
// allocation helpers refuse.
long count(long highest) {
    return highest < 0 || highest == LONG_MAX ? -1 : highest + 1;
}

} // namespace

double* S_getr1d(long n, stacks* ws) {
    return nlib::allocateArray<double>(ws, count(n));
}

double** S_getr2d(long rows, long columns, stacks* ws) {
    return nlib::allocateTable<double>(ws, count(rows), count(columns));
}

double*** S_getr3d(long a, long b, long c, stacks* ws) {
    const long na = count(a);
    const long nb = count(b);
    long planes = 0;
    if (na < 0 || nb < 0 || __builtin_mul_overflow(na, nb, &planes))
        return nullptr;
    double*** outer = nlib::allocateTable<double*>(ws, na, nb);
    double** inner = outer != nullptr ? nlib::allocateTable<double>(ws, planes, count(c)) : nullptr;
    if (inner == nullptr)
        return nullptr;
    for (long i = 0; i < na; ++i)
        for (long j = 0; j < nb; ++j)
            outer[i][j] = inner[i * nb + j];
    return outer;
}

point* S_getp1d(long n, stacks* ws) {
    return nlib::allocateArray<point>(ws, count(n));
}

point** S_getp2d(long rows, long columns, stacks* ws) {
    return nlib::allocateTable<point>(ws, count(rows), count(columns));
}

int* S_geti1d(long n, stacks* ws) {
    return nlib::allocateArray<int>(ws, count(n));
}

int** S_geti2d(long rows, long columns, stacks* ws) {
    return nlib::allocateTable<int>(ws, count(rows), count(columns));
}

curve** S_getcua(long n, stacks* ws) {
    return nlib::allocateArray<curve*>(ws, count(n));
}

surface** S_getsua(long n, stacks* ws) {
    return nlib::allocateArray<surface*>(ws, count(n));
}

curve* S_getcus(stacks* ws) {
    auto* c = allocateRecord<curve>(ws);
    if (c != nullptr)
        U_inicur(c);
    return c;
}

surface* S_getsus(stacks* ws) {
    auto* s = allocateRecord<surface>(ws);
    if (s != nullptr)
        U_inisur(s);
    return s;
}
