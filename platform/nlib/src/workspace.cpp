// Work areas: a chain of blocks released together, the allocation-failure
// control for tests, and the S_ allocators.
#include "nlib/workspace.h"
#include "matrix_registry.h"
#include "nlib/access.h"
#include "nlib/errors.h"
#include "nlib/testing.h"
#include "workspace_alloc.h"

#include <atomic>
#include <climits>
#include <cstdlib>

struct alignas(std::max_align_t) nlib_block {
    nlib_block* next;
    nlib::BlockKind kind;
};

namespace {

// No single block is larger; bigger requests come from corrupt sizes.
constexpr std::size_t maxBlockBytes = std::size_t{1} << 30;

// A closed work area refuses allocations until it is opened again.
constexpr long closedMark = -1;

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

} // namespace

void nlib_test_fail_allocation(long n) {
    failCountdown = n > 0 ? n : 0;
    failHappened = false;
}

int nlib_test_allocation_failed(void) {
    return failHappened ? 1 : 0;
}

void* nlib::allocate(stacks* ws, std::size_t bytes, BlockKind kind) {
    if (ws == nullptr || ws->blocks < 0 || bytes > maxBlockBytes)
        return nullptr;
    if (injectedFailure())
        return nullptr;
    auto* block = static_cast<nlib_block*>(std::calloc(1, sizeof(nlib_block) + bytes));
    if (block == nullptr)
        return nullptr;
    block->next = ws->head;
    block->kind = kind;
    ws->head = block;
    ++ws->blocks;
    return block + 1;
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
    auto* c = nlib::allocateArray<curve>(ws, 1);
    if (c != nullptr)
        U_inicur(c);
    return c;
}

surface* S_getsus(stacks* ws) {
    auto* s = nlib::allocateArray<surface>(ws, 1);
    if (s != nullptr)
        U_inisur(s);
    return s;
}
