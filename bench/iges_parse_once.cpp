// Parses one IGES file into the file model as the first work of a fresh process and reports the
// parse's CPU seconds, from the reader's start to the file model's end, and its peak heap; exits
// with 1 when the file does not read.

#include "fresh_work.h"

#include "CvIgesFile.h"
#include "CvIgesReader.h"
#include "CvMessageLogger.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    return sx::bench::ReportWork([path = argv[1]] {
        const CvStdString name(path);
        CvIgesFile file;
        CvNullLogger logger;
        CvIgesFileReader reader(file, name, logger, nullptr);
        return reader.Read();
    });
}
