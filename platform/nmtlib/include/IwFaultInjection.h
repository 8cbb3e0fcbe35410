#pragma once

// Fault injection: a test arms the n-th call of a named kit operation (its name as written in
// code, "IwCurve::Trim") to answer a chosen status, so that the caller's handling of that
// failure can be reached. Every status-returning kit operation asks InjectedStatus first.

namespace nmtlib {

// Arms the n-th call from now (1 is the next) of operation to answer status; n = 0 disarms it.
void FailCall(const char* operation, unsigned n, long status);
// Disarms every operation.
void ClearFailures();
// Forgets the work the kit keeps to answer a question asked again without working it out (the
// drops of curves, the continuities and seeding grids of surfaces), so that the calls and
// allocations a test counts from here are those a fresh process makes. No answer changes.
void ForgetRememberedWork();

namespace detail {

// Whether some operation is armed: kept by FailCall and ClearFailures, so that an unarmed kit
// call costs one test instead of a lookup of its name.
extern bool anyCallArmed;
// InjectedStatus while some operation is armed.
long CountedStatus(const char* operation);

} // namespace detail

// Counts one call of operation: the armed status when this call is the armed one, else 1000.
inline long InjectedStatus(const char* operation) {
    return detail::anyCallArmed ? detail::CountedStatus(operation) : 1000;
}

} // namespace nmtlib
