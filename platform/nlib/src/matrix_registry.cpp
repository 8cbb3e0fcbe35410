// Registry of live matrix storages.
#include "matrix_registry.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Storage {
    const rmatrix* owner;
    long maxRow;
    long maxCol;
};

std::mutex registryLock;

// Never destroyed, so that work areas closed by destructors of other static
// objects at exit still find it.
std::unordered_map<double**, Storage>& registry() {
    static auto* storages = new std::unordered_map<double**, Storage>;
    return *storages;
}

} // namespace

bool nlib::rememberMatrixStorage(double** rows, const rmatrix* owner, long maxRow, long maxCol) {
    std::lock_guard<std::mutex> guard(registryLock);
    try {
        registry()[rows] = Storage{owner, maxRow, maxCol};
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool nlib::recallMatrixStorage(double** rows, const rmatrix* owner, long& maxRow, long& maxCol) {
    std::lock_guard<std::mutex> guard(registryLock);
    auto found = registry().find(rows);
    if (found == registry().end() || found->second.owner != owner)
        return false;
    maxRow = found->second.maxRow;
    maxCol = found->second.maxCol;
    return true;
}

void nlib::forgetMatrixStorage(double** rows) {
    std::lock_guard<std::mutex> guard(registryLock);
    registry().erase(rows);
}
