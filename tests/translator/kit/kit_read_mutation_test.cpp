// Damaged files read into kit arrays: every mutant of the fixtures (a line cut, a byte changed,
// a count or pointer replaced) ends the read with a status, and whatever reached the arrays is
// sound kit topology. Crashes, overruns and leaks show under the sanitizers.
#include "kit_read.h"
#include "kit_test.h"

#include "CvHeaderInfo.h"
#include "CvTSLibIgesRead.h"
#include "CvTSLibSatRead.h"

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using sx::test::KitReadArrays;

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One seeded change of text: a whole line removed, one byte replaced, or one run of digits (an
// entity count, a directory or record pointer, a parameter) replaced by an extreme value.
std::string Mutate(std::string text, std::mt19937& random) {
    const auto pick = [&random](size_t n) {
        return std::uniform_int_distribution<size_t>(0, n - 1)(random);
    };
    switch (pick(3)) {
    case 0: {
        std::vector<size_t> starts{0};
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == '\n')
                starts.push_back(i + 1);
        }
        const size_t start = starts[pick(starts.size())];
        const size_t end = text.find('\n', start);
        text.erase(start, end == std::string::npos ? std::string::npos : end - start + 1);
        break;
    }
    case 1: {
        static const std::string bytes = "0123456789-+.,;$# @xEDPS\x7f";
        text[pick(text.size())] = bytes[pick(bytes.size())];
        break;
    }
    default: {
        std::vector<std::pair<size_t, size_t>> runs;
        for (size_t i = 0; i < text.size();) {
            const size_t end = text.find_first_not_of("0123456789", i);
            const size_t stop = end == std::string::npos ? text.size() : end;
            if (stop > i)
                runs.emplace_back(i, stop - i);
            i = stop + 1;
        }
        static const char* const values[] = {"0", "-1", "99999", "2147483648", "7"};
        const auto [start, length] = runs[pick(runs.size())];
        text.replace(start, length, values[pick(std::size(values))]);
        break;
    }
    }
    return text;
}

void ExpectSound(const KitReadArrays& arrays) {
    for (unsigned long i = 0; i < arrays.breps.GetSize(); ++i)
        EXPECT_EQ(arrays.breps[i]->ValidatePointers(), IW_SUCCESS);
}

class KitReadMutationTest : public KitTest {};

TEST_F(KitReadMutationTest, DamagedFilesEndWithAStatus) {
    // Fewer mutants of the files whose solids take long to convert and heal.
    const struct {
        const char* fixture;
        int mutants;
    } cases[] = {
        {"iges_read_objects.igs", 12}, {"iges_read_surfaces.igs", 2},
        {"iges_cube_solid.igs", 2},    {"iges_cylinder_solid.igs", 1},
        {"sat_cube_v700.sat", 2},      {"sat_cube_open_v700.sat", 1},
        {"sat_cube_void_v700.sat", 1},
    };
    std::mt19937 random(20261214);
    for (const auto& [fixture, mutants] : cases) {
        const std::string original = Contents(sx::test::FixturePath(fixture));
        ASSERT_FALSE(original.empty()) << fixture;
        const bool sat = std::string(fixture).ends_with(".sat");
        const std::string path = testing::TempDir() + "kit_read_mutant" + (sat ? ".sat" : ".igs");
        for (int m = 0; m < mutants; ++m) {
            SCOPED_TRACE(testing::Message() << fixture << " mutant " << m);
            std::ofstream(path, std::ios::binary) << Mutate(original, random);
            sx::test::RecordingLogger logger;
            CvHeaderInfo header;
            KitReadArrays arrays;
            const long status =
                sat ? CvTSLibSatRead(context, path.c_str(), logger, CvImportOptions(), header,
                                     &arrays.points, &arrays.curves, &arrays.surfaces,
                                     &arrays.breps, &arrays.instances, nullptr)
                    : CvTSLibIgesRead(context, path.c_str(), logger, CvImportOptions(), header,
                                      &arrays.points, &arrays.curves, &arrays.surfaces,
                                      &arrays.breps, &arrays.instances, nullptr);
            EXPECT_GE(status, 1000);
            ExpectSound(arrays);
        }
    }
}

} // namespace
