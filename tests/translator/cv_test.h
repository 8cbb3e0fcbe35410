#pragma once

// Fixture of the translator tests: the translator's and the kit's allocations pass through the
// allocation-failure injector, and the kit's error-hook record starts empty.

#include "alloc_failure.h"
#include "alloc_failure_expect.h"
#include "injected_allocation_gates.h"

#include "iwos_ErrorMessage.h"

#include <gtest/gtest.h>

#include <string>

class CvTest : public ::testing::Test {
protected:
    void SetUp() override {
        nmtlib::ClearErrorReports();
    }

    void TearDown() override { nmtlib::ClearErrorReports(); }

private:
    sx::test::InjectedAllocationGates m_gates;
};

// The message a failed fatal or continuing assertion writes for file and line.
inline std::string CvFailureLine(const char* file, unsigned line) {
    return "Assertation failure in " + std::string(file) + ", line " + std::to_string(line) + "\n";
}
