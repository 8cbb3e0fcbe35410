/*
 * Feeds randomly damaged SAT text to the readers and checks that they answer with a status, and
 * that whatever they accept is stable once written. Whole fixture files go through CvSatFile, and
 * a string of nested subtypes goes through ReadSubtype with a subtype table. In both, the first
 * writing is the reference: it is read again into fresh objects, and the second writing must equal
 * it.
 */
#include "cv_test.h"
#include "sat_mutation.h"
#include "sat_text.h"

#include "CvSatFile.h"
#include "CvSatSubtypeData.h"

#include <string>

namespace {

using SatMutationTest = CvTest;

// A fixture and how many damaged copies of it to read.
struct MutatedFixture {
    const char* name;
    // Also sets how many copies must stay readable, since the test asks for more than rounds / 15.
    int rounds;
};

class SatFileMutationTest : public CvTest, public ::testing::WithParamInterface<MutatedFixture> {};

// Whatever a damaged file holds, reading it gives a status; what is read writes out as text
// that reads back and writes out the same.
TEST_P(SatFileMutationTest, DamagedFilesReadSafelyAndWhatIsReadWritesBackTheSame) {
    const std::string original =
        CvReadWholeFile(std::string(SX_FIXTURES_DIR "/") + GetParam().name);
    // The fixed seed makes a failure repeatable, but one generator runs through all rounds, so a
    // round's damage depends on the draws of those before it.
    std::mt19937 random(20261213);
    int readable = 0;
    for (int round = 0; round < GetParam().rounds; ++round) {
        const std::string text = Mutate(original, random);
        SatTextInput in(text);
        CvSatFile file;
        const long status = file.Read(in.input);
        ASSERT_TRUE(status == 1000 || status == 1001) << status << " for\n" << text;
        if (status != 1000)
            continue;
        ++readable;
        SatTextOutput first;
        const long written = file.Write(*first);
        const std::string firstText = first.Text();
        // A model that reads may still refuse to write. Such a round counts as readable but has no
        // text to compare.
        if (written != 1000)
            continue;
        SatTextInput again(firstText);
        CvSatFile reread;
        ASSERT_EQ(reread.Read(again.input), 1000) << "written from\n" << text;
        SatTextOutput second;
        ASSERT_EQ(reread.Write(*second), 1000);
        ASSERT_EQ(second.Text(), firstText) << "written from\n" << text;
    }
    // Keeps the test from passing on rejected input alone: 1500 rounds need at least 101 readable
    // copies, 300 need at least 21.
    EXPECT_GT(readable, GetParam().rounds / 15);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SatFileMutationTest,
                         ::testing::Values(MutatedFixture{"sat_unknown_records_v700.sat", 1500},
                                           MutatedFixture{"sat_records_v1100.sat", 1500},
                                           // The subtype corpus files are larger: fewer rounds
                                           // each keep the time in bounds.
                                           MutatedFixture{"sat_subtypes_v106.sat", 300},
                                           MutatedFixture{"sat_subtypes_v400.sat", 300},
                                           MutatedFixture{"sat_subtypes_v700.sat", 300},
                                           MutatedFixture{"sat_subtypes_v1100.sat", 300}));

// Damaged subtype text gives a status; subtypes read before the damage write back the same.
TEST_F(SatMutationTest, DamagedSubtypesReadSafely) {
    // The first subtype nests two more, which gives the later refs 0, 1 and 2 three definitions to
    // name. Damage to a brace or number can therefore upset refs further on.
    const std::string original = "{ myintcur 1 2 { inner 3 { deeper } } 4 } { ref 0 } { ref 2 } "
                                 "{ other { ref 1 } } ";
    std::mt19937 random(1213);
    for (int round = 0; round < 1500; ++round) {
        const std::string text = Mutate(original, random);
        // Declared before the input that uses it, so it is destroyed after it.
        CvSatSubtypeData table;
        SatTextInput in(text);
        in.input.SetSubtypeTable(&table);
        std::vector<CvSatSubtype*> read;
        long status = 1000;
        ::testing::internal::CaptureStdout();
        while (status == 1000) {
            CvSatSubtype* subtype = nullptr;
            status = in.input.ReadSubtype(subtype);
            if (status == 1000)
                read.push_back(subtype);
        }
        ::testing::internal::GetCapturedStdout();
        // Even undamaged text ends this way, because the loop reads until a call fails and running
        // out of text is a failure too.
        ASSERT_EQ(status, 1001) << text;
        SatTextOutput output;
        for (const CvSatSubtype* subtype : read)
            ASSERT_EQ(output->WriteSubtype(subtype), 1000);
        const std::string written = output.Text();

        // A fresh table makes the refs resolve against the written text alone.
        CvSatSubtypeData againTable;
        SatTextInput again(written);
        again.input.SetSubtypeTable(&againTable);
        SatTextOutput rewritten;
        for (std::size_t i = 0; i < read.size(); ++i) {
            CvSatSubtype* subtype = nullptr;
            ASSERT_EQ(again.input.ReadSubtype(subtype), 1000) << written;
            ASSERT_EQ(rewritten->WriteSubtype(subtype), 1000);
        }
        ASSERT_EQ(rewritten.Text(), written) << "from\n" << text;
    }
}

} // namespace
