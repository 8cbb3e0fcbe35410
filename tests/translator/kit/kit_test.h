#pragma once

// Fixture of the kit-side translator tests: a kit context for the test's objects, the
// allocations of translator and kit alike passing through the allocation-failure injector, and
// the kit's error reports, written text, injected failures and remembered work starting empty.

#include "alloc_failure.h"
#include "alloc_failure_expect.h"
#include "injected_allocation_gates.h"

#include "IwContext.h"
#include "IwFaultInjection.h"
#include "iwos_ErrorMessage.h"
#include "iwos_WriteBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Texts recorded in order: the calls a recording double saw or the messages a logger received.
using Calls = std::vector<std::string>;

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        nmtlib::ClearErrorReports();
        nmtlib::ClearWrittenText();
        nmtlib::ClearFailures();
        nmtlib::ForgetRememberedWork();
    }

    void TearDown() override { nmtlib::ClearFailures(); }

    // Whether the kit's error hook received a report with code since the test began.
    static bool Reported(long code) {
        for (const nmtlib::ErrorReport& report : nmtlib::ErrorReports()) {
            if (report.code == code)
                return true;
        }
        return false;
    }

    sx::test::InjectedAllocationGates gates;
    IwContext context{1000, 200, 200, 200};
};
