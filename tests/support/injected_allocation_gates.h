#pragma once

// For as long as it lives, the allocations of the translator and of the kit pass through the
// allocation-failure injector (disarmed at both ends); the gates it replaced come back after.

#include "alloc_failure.h"

#include "CvCommon.h"
#include "IwContext.h"

namespace sx::test {

class InjectedAllocationGates {
public:
    InjectedAllocationGates()
        : m_previousGate(CvSetAllocationGate(&AllocationFailure::Allow)),
          m_previousKitGate(nmtlib::SetAllocationGate(&AllocationFailure::Allow)) {
        AllocationFailure::Disarm();
    }
    InjectedAllocationGates(const InjectedAllocationGates&) = delete;
    InjectedAllocationGates& operator=(const InjectedAllocationGates&) = delete;
    ~InjectedAllocationGates() {
        AllocationFailure::Disarm();
        nmtlib::SetAllocationGate(m_previousKitGate);
        CvSetAllocationGate(m_previousGate);
    }

private:
    CvAllocationGate m_previousGate;
    nmtlib::AllocationGate m_previousKitGate;
};

} // namespace sx::test
