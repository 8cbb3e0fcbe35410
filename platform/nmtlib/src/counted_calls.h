#pragma once

// Whether a test is counting the kit's calls or allocations: work that would skip some of them
// (answering from memory) must not, so that the armed call or allocation is reached as before.

namespace nmtlib {

// Whether some operation is armed to fail (FailCall).
bool AnyCallArmed();
// Whether an allocation gate is set (SetAllocationGate).
bool AllocationsGated();

} // namespace nmtlib
