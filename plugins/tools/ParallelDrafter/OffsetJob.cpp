/*
 * Builds and tears down the list of working copies that one gesture offsets. The job lives in a
 * host block while its items come from new[], so the release undoes the two differently. A job is
 * created, initialised, filled and at last released; deleting the copies is a separate step that
 * must come before the release.
 */
#include "OffsetJob.h"

#include "HostRoutines.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

// Deleting a working copy inside the gesture's undo event.
constexpr intptr_t kDeleteInUndo = 1;

} // namespace

bool IsAcceptedOffsetType(int16_t type) {
    constexpr std::array<int16_t, 13> kAccepted = {2, 3, 4, 5, 6, 8, 11, 13, 21, 68, 89, 111, 113};
    return std::ranges::find(kAccepted, type) != kAccepted.end();
}

OffsetJob* NewOffsetJob(HostCallbackProc cb) {
    void* memory = reinterpret_cast<void*>(HostAllocateBlock(cb, sizeof(OffsetJob)));
    return memory != nullptr ? new (memory) OffsetJob() : nullptr;
}

bool InitOffsetJob(OffsetJob& job, int16_t n, const OffsetSettings& settings) {
    job.settings = settings;
    job.capacity = 0;
    job.count = job.visited = 0;
    if (n <= 0)
        return false;
    job.items = new (std::nothrow) OffsetItem[static_cast<size_t>(n)];
    if (job.items == nullptr)
        return false;
    job.capacity = n;
    return true;
}

bool PushOffsetItem(OffsetJob& job, intptr_t copy, int16_t type) {
    // Counted before the tests: after 5 objects with 2 refused, visited is 5 and count is 3, which
    // is how a caller detects refusals.
    ++job.visited;
    if (copy == 0 || !IsAcceptedOffsetType(type) || job.count >= job.capacity)
        return false;
    job.items[job.count++] = {copy, type};
    return true;
}

void DeleteWorkingCopies(HostCallbackProc cb, const OffsetJob& job) {
    for (int16_t i = 0; i < job.count; ++i)
        HostDeleteObject(cb, job.items[i].handle, kDeleteInUndo);
}

void ReleaseOffsetJob(HostCallbackProc cb, OffsetJob* job) {
    if (job == nullptr)
        return;
    delete[] job->items;
    job->~OffsetJob();
    HostFreeBlock(cb, reinterpret_cast<intptr_t>(job));
}
