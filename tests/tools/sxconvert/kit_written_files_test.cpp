// What the kit road writes, kept exactly: each fixture and each generated layout converted through
// the kit to SAT and to IGES gives the same file as before, byte for byte apart from what changes
// from run to run (the SAT header's date line, the IGES start and global sections with their
// dates and the output's name, and the terminate line that counts them). A change to reading,
// cleaning or writing that moves any vertex, curve or record shows here; one meant to change the
// output updates the table with the figures the failure prints.

#include "converter_run.h"
#include "cv_temp_file.h"
#include "generators/exchange_files.h"

#include "SxConvertLog.h"
#include "SxKitConversion.h"

#include "CvMessageLogger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

using sx::test::kFixtures;

// FNV-1a over text.
std::uint64_t Fingerprint(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The lines of a written file that stay the same from run to run.
std::string StableLines(const std::string& text, bool iges) {
    std::istringstream lines(text);
    std::string kept;
    unsigned number = 0;
    for (std::string line; std::getline(lines, line); ++number) {
        const bool varies =
            iges ? line.size() < 73 || (line[72] != 'D' && line[72] != 'P') : number == 1;
        if (!varies)
            kept += line + '\n';
    }
    return kept;
}

struct Written {
    std::size_t bytes = 0;
    std::uint64_t fingerprint = 0;

    bool operator==(const Written&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Written& written) {
    return out << "{" << written.bytes << ", 0x" << std::hex << written.fingerprint << std::dec
               << "ull}";
}

// Converts input through the kit into a file of the given extension; what it wrote.
Written ThroughTheKit(const std::string& input, const std::string& extension) {
    SxConvertRequest request;
    request.input = input;
    request.output = CvTempPath("kit_written" + extension);
    CvNullLogger logger;
    SxConvertLog log(logger, nullptr);
    std::ostringstream summary;
    SxConvertResult result;
    EXPECT_EQ(SxConvertViaKit(request, log, nullptr, summary, result), 1000) << input;
    const std::string stable = StableLines(CvReadWholeFile(request.output), extension == ".igs");
    return {stable.size(), Fingerprint(stable)};
}

TEST(SxConvertKitWrittenFiles, AreTheSameAsBefore) {
    const std::string kernelFaces =
        CvWriteTempFile("kit_kernel_faces.igs", sx::bench::GenerateIgesKernelFaces(2, 20261216));
    const std::string kernelSolid =
        CvWriteTempFile("kit_kernel_solid.igs", sx::bench::GenerateIgesKernelSolid());
    const std::string body = CvWriteTempFile("kit_body.igs", sx::bench::GenerateIgesBody(24));
    struct Case {
        std::string input;
        Written sat;
        Written iges;
    };
    const Case cases[] = {
        {kFixtures + "iges_cube_solid.igs",
         {13016, 0xc0afc72d70ea67edull},
         {10449, 0x1977dead12dd5db7ull}},
        {kFixtures + "iges_cylinder_solid.igs",
         {10773, 0x2a2fb4a22861dc27ull},
         {6561, 0x5613befac21d4e86ull}},
        {kFixtures + "iges_trimmed_cone.igs",
         {14068, 0x73981e3db93c66d5ull},
         {12879, 0x1b4555cf98622d3eull}},
        {kFixtures + "iges_read_trimmed.igs",
         {11451, 0x6d9491064f0763c0ull},
         {11826, 0xf6524f4438296419ull}},
        {kFixtures + "iges_kit_whole_sphere.igs",
         {2967, 0x35cc8ac14b5da903ull},
         {4941, 0x582f68f511d3029bull}},
        {kFixtures + "iges_kit_cone_short_of_apex.igs",
         {18730, 0xde0e816ab3051b4aull},
         {18144, 0x64e1e8c7afc364a5ull}},
        {kFixtures + "iges_kit_sphere_pole_seam.igs",
         {38693, 0xc3a74ccdcc951355ull},
         {18306, 0x90c6f671d0ed5994ull}},
        {kFixtures + "sat_cube_v700.sat",
         {12998, 0x7615d8cca1779459ull},
         {11421, 0xf5bb2d41484e970full}},
        {kFixtures + "sat_dimpled_cube_v700.sat",
         {91923, 0xd266f6f98cbbd18bull},
         {19602, 0xaf9a276ea618b1c8ull}},
        {kFixtures + "sat_subtypes_v700.sat",
         {605, 0xdc9613f9a48dc8b7ull},
         {324, 0x967982d83f724db9ull}},
        {kernelFaces, {26635, 0xb5a06f284a488feeull}, {37746, 0xbae4afd4ed62ca13ull}},
        {kernelSolid, {32419, 0xc0ba0a4e34897b45ull}, {14337, 0xa20554963b8bed1bull}},
        {body, {51562, 0x59c71972e17fd1c7ull}, {39042, 0xa551d9f1f5708149ull}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThroughTheKit(c.input, ".sat"), c.sat) << c.input << " to SAT";
        EXPECT_EQ(ThroughTheKit(c.input, ".igs"), c.iges) << c.input << " to IGES";
    }
}

} // namespace
