// Reads one SAT file into the file model as the first work of a fresh process and reports the
// read's CPU seconds, from opening the input to the file model's end, and its peak heap; exits
// with 1 when the file does not read.

#include "fresh_process.h"

#include "CvSatFile.h"
#include "CvSatStandardASCIIInput.h"
#include "CvStdString.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    return sx::bench::ReportWork([path = argv[1]] {
        CvSatStandardASCIIInput input;
        CvSatFile file;
        long status = input.Open(CvStdString(path));
        if (status == 1000)
            status = file.Read(input);
        return status;
    });
}
