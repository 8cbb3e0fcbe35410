#pragma once

// The heap in use by the benchmark process and its peak: the program stands in for the C
// library's allocation functions and counts every block it hands out and takes back.

namespace sx::bench {

// Starts a new peak at what is in use now; that amount, in bytes.
long long ResetPeakHeap();
// The most bytes in use at once since the last reset.
long long PeakHeap();
// The blocks handed out since the program started.
long long HeapBlocks();

} // namespace sx::bench
