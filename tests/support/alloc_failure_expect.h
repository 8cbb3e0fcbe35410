#pragma once

// The test-side check of every out-of-memory path of one operation, built on the
// allocation-failure injector.

#include "alloc_failure.h"

#include <gtest/gtest.h>

// Runs attempt(n) for n = 1, 2, ... until a run completes without reaching its armed allocation.
// attempt builds its inputs, arms the n-th allocation from there on with
// sx::test::AllocationFailure::FailNth(n), and returns the status of the operation under test.
// check(n, status), run with the failure disarmed, looks at what the run left and frees whatever
// it made. Each failing run must end with 1002 and the complete one with 1000. Returns the number
// of failing runs.
template <class Attempt, class Check>
unsigned ExpectEachAllocationFailureReported(Attempt&& attempt, Check&& check) {
    unsigned n = 1;
    for (;; ++n) {
        const long status = attempt(n);
        const bool fired = sx::test::AllocationFailure::Fired();
        sx::test::AllocationFailure::Disarm();
        check(n, status);
        if (!fired) {
            EXPECT_EQ(status, 1000);
            return n - 1;
        }
        EXPECT_EQ(status, 1002) << "allocation " << n;
    }
}

// The same when attempt itself frees what it made.
template <class Attempt> unsigned ExpectEachAllocationFailureReported(Attempt&& attempt) {
    return ExpectEachAllocationFailureReported(attempt, [](unsigned, long) {});
}
