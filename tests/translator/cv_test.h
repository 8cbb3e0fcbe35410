#pragma once

// Fixture of the translator tests: the translator's and the kit's allocations pass through the
// allocation-failure injector, the kit's error-hook record starts empty, and death tests run in
// a fresh process.

#include "alloc_failure.h"

#include "CvCommon.h"
#include "IwContext.h"
#include "iwos_ErrorMessage.h"

#include <gtest/gtest.h>

#include <string>

class CvTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        m_previousGate = CvSetAllocationGate(&sx::test::AllocationFailure::Allow);
        m_previousKitGate = nmtlib::SetAllocationGate(&sx::test::AllocationFailure::Allow);
        sx::test::AllocationFailure::Disarm();
        nmtlib::ClearErrorReports();
    }

    void TearDown() override {
        sx::test::AllocationFailure::Disarm();
        CvSetAllocationGate(m_previousGate);
        nmtlib::SetAllocationGate(m_previousKitGate);
        nmtlib::ClearErrorReports();
    }

private:
    CvAllocationGate m_previousGate = nullptr;
    nmtlib::AllocationGate m_previousKitGate = nullptr;
};

// The message a failed fatal or continuing assertion writes for file and line.
inline std::string CvFailureLine(const char* file, unsigned line) {
    return "Assertation failure in " + std::string(file) + ", line " + std::to_string(line) + "\n";
}

// Runs attempt(n) for n = 1, 2, ... until a run completes without reaching its armed allocation.
// attempt builds its inputs, arms the n-th allocation from there on with
// sx::test::AllocationFailure::FailNth(n), and returns the status of the operation under test,
// freeing whatever it made. Each failing run must end with 1002 and the complete one with 1000.
// Returns the number of failing runs.
template <class Attempt> unsigned ExpectEachAllocationFailureReported(Attempt&& attempt) {
    unsigned n = 1;
    for (;; ++n) {
        const long status = attempt(n);
        const bool fired = sx::test::AllocationFailure::Fired();
        sx::test::AllocationFailure::Disarm();
        if (!fired) {
            EXPECT_EQ(status, 1000);
            return n - 1;
        }
        EXPECT_EQ(status, 1002) << "allocation " << n;
    }
}
