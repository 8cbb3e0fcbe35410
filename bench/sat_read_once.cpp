// Reads one SAT file into the file model as the first work of a fresh process, so that the time
// includes the first touch of every page the read takes from the system. Prints the CPU seconds
// (user and system) of the read, from opening the input to the file model's end, and the peak
// heap in bytes; exits with 1 when the file does not read.

#include "peak_heap.h"

#include "CvSatFile.h"
#include "CvSatStandardASCIIInput.h"
#include "CvStdString.h"

#include <cstdio>
#include <ctime>

namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const double start = CpuSeconds();
    const long long before = sx::bench::ResetPeakHeap();
    long status = 0;
    {
        CvSatStandardASCIIInput input;
        CvSatFile file;
        status = input.Open(CvStdString(argv[1]));
        if (status == 1000)
            status = file.Read(input);
    }
    const double seconds = CpuSeconds() - start;
    std::printf("%.9f %lld\n", seconds, sx::bench::PeakHeap() - before);
    return status == 1000 ? 0 : 1;
}
