#pragma once

// Fixture of the translator tests: the translator's and the kit's allocations pass through the
// allocation-failure injector, the kit's error-hook record starts empty, and death tests run in
// a fresh process.

#include "alloc_failure.h"
#include "alloc_failure_expect.h"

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
