#pragma once

// Fixture of the kit tests: kit allocations pass through the allocation-failure injector, and
// fault injection, the kit's remembered work, the error-hook record and the text output start
// empty.

#include "alloc_failure.h"

#include "IwContext.h"
#include "IwFaultInjection.h"
#include "iwos_ErrorMessage.h"
#include "iwos_WriteBuffer.h"

#include <gtest/gtest.h>

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousGate = nmtlib::SetAllocationGate(&sx::test::AllocationFailure::Allow);
        sx::test::AllocationFailure::Disarm();
        nmtlib::ClearFailures();
        nmtlib::ForgetRememberedWork();
        nmtlib::ClearErrorReports();
        nmtlib::ClearWrittenText();
    }

    void TearDown() override {
        sx::test::AllocationFailure::Disarm();
        nmtlib::SetAllocationGate(m_previousGate);
        nmtlib::ClearFailures();
    }

    IwContext m_context{1000, 200, 200, 200};

private:
    nmtlib::AllocationGate m_previousGate = nullptr;
};
