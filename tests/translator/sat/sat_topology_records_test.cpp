/*
 * Exercises the topology records of a SAT file mostly through text: fields are read at a given
 * version, then checked as members or written back and compared. The version decides which fields
 * a record has and whether a flag is a number or a word, so many cases sit on both sides of a
 * version where the layout changes. Later tests build a whole file model to check typed lookups,
 * and cover pointer renumbering and copying. Status 1000 means success, 1001 a refused token,
 * version or pointer, and 1002 a failed allocation.
 */
#include "cv_test.h"
#include "cv_text_lines.h"
#include "sat_records.h"

#include "CvSatEntityBody.h"
#include "CvSatEntityCoedge.h"
#include "CvSatEntityEdge.h"
#include "CvSatEntityFace.h"
#include "CvSatEntityShell.h"
#include "CvSatEntityTransform.h"
#include "CvSatFile.h"
#include "CvSatRenumberer.h"

#include <gmock/gmock.h>

#include <string>

using sx::test::AllocationFailure;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using SatTopologyRecordsTest = CvTest;

// The fields given here are what the writer must produce, so flags are spelled as words and reals
// in the writer's own form. Neighbouring versions pin down a change: a face gains its sidedness
// word between 104 and 105, a wire its extra pointer and side between 106 and 107, and a loop its
// kind between 999 and 1000. A new version-dependent field needs a case on each side of its
// threshold.
TEST_F(SatTopologyRecordsTest, EveryRecordReadsAndWritesBackAtEachVersion) {
    const SatRecordText cases[] = {
        {"transform", 106, "$-1 1 0 0 0 1 0 0 0 1 5 6 7 2 rotate no_reflect no_shear "},
        {"transform", 1100,
         "$3 -1 0 1 0 -1 0 0 0 0 1 0 0 0 0.5000000000000000 no_rotate reflect "
         "shear "},
        {"body", 101, "$-1 $2 $-1 $3 "},
        {"body", 700, "$1 -1 $-1 $2 $-1 $-1 "},
        {"body", 800, "$1 -1 $-1 $2 $-1 $-1 T 0 0 0 1 1 1.500000000000000 "},
        {"body", 1100, "$1 -1 4 $6 $2 $-1 $-1 F "},
        {"body", 2999, "$1 -1 -1 $-1 $2 $-1 $3 F "},
        {"body", 3000, "$1 -1 -1 $-1 7 $2 $-1 $3 F "},
        {"lump", 106, "$-1 $-1 $3 $0 "},
        {"lump", 800, "$-1 -1 $-1 $-1 $3 $0 F "},
        {"wire", 106, "$-1 $-1 $3 $0 "},
        {"wire", 107, "$-1 $-1 $3 $0 $-1 out "},
        {"shell", 106, "$-1 $-1 $-1 $4 $2 "},
        {"shell", 107, "$-1 $-1 $-1 $4 $7 $2 "},
        {"face", 104, "$-1 $-1 $3 $2 $-1 $5 reversed "},
        {"face", 105, "$-1 $-1 $3 $2 $-1 $5 forward single "},
        {"face", 105, "$-1 $-1 $3 $2 $-1 $5 forward double in "},
        {"face", 1000, "$-1 -1 $-1 $-1 $3 $2 $-1 $5 forward double out T 0 0 0 1 1 1 T 0 1 0 2 "},
        {"face", 1000, "$-1 -1 $-1 $-1 $3 $2 $-1 $5 forward single F F "},
        {"loop", 999, "$-1 -1 $-1 $-1 $6 $4 F "},
        {"loop", 1000, "$-1 -1 $-1 $-1 $6 $4 F periphery "},
        {"coedge", 201, "$-1 $7 $7 $-1 $8 1 $3 $-1 "},
        {"coedge", 202, "$-1 $7 $7 $-1 $8 reversed $3 $-1 "},
        {"tcoedge-coedge", 800, "$-1 -1 $-1 $7 $7 $-1 $8 forward $3 $9 0 2.500000000000000 F "},
        {"edge", 100, "$-1 $1 0 $2 1.500000000000000 $3 $4 forward "},
        {"edge", 101, "$-1 $1 $2 $3 $4 forward "},
        {"edge", 400, "$-1 $1 $2 $3 $4 reversed "},
        {"edge", 401, "$-1 $1 0 $2 1 $3 $4 forward 7 unknown "},
        {"edge", 800, "$-1 -1 $-1 $1 0 $2 1 $3 $4 forward @7 unknown T 0 0 0 1 1 1 "},
        {"tedge-edge", 800, "$-1 -1 $-1 $1 0 $2 1 $3 $4 forward 7 unknown F 0.001000000000000000 "},
        {"vertex", 700, "$-1 -1 $-1 $8 $9 "},
        {"vertex", 1100, "$-1 -1 -1 $-1 $8 $9 "},
    };
    for (const SatRecordText& c : cases)
        SatExpectRoundTrip(c.name, c.version, c.fields);
}

// A wrong token must stop the record instead of being skipped or given a default. The same coedge
// fields that pass at version 202 are refused at 201, because the sense there must be an integer
// and "reversed" is a word.
TEST_F(SatTopologyRecordsTest, WrongTokensAndRefusedVersionsStopTheRecord) {
    const struct {
        const char* name;
        unsigned version;
        const char* fields;
    } cases[] = {
        {"face", 105, "$-1 $-1 $3 $2 $-1 $5 forward double maybe #"},
        {"face", 1000, "$-1 -1 $-1 $-1 $3 $2 $-1 $5 forward single F X #"},
        {"coedge", 202, "$-1 $7 $7 $-1 $8 sideways $3 $-1 #"},
        {"coedge", 201, "$-1 $7 $7 $-1 $8 reversed $3 $-1 #"},
        {"transform", 700, "$-1 -1 1 0 0 0 1 0 0 0 1 5 6 7 2 rotated no_reflect no_shear #"},
        {"edge", 401, "$-1 -1 $-1 $1 0 $2 1 $3 $4 forward 7"},
        {"wire", 107, "$-1 $-1 $3 $0 7 out #"},
    };
    for (const auto& c : cases) {
        SatReadRecord read(c.name, c.fields, c.version);
        EXPECT_EQ(read.status, 1001) << c.name << ": " << c.fields;
    }
}

TEST_F(SatTopologyRecordsTest, BodiesUpToVersion100AreRefusedAfterTheirAttribute) {
    SatReadRecord read("body", "$5 $2 $-1 $3 #", 100);
    EXPECT_EQ(read.status, 1001);
    EXPECT_EQ(read.record->attribute, 5);
    // Reading on from the same input shows where the record stopped: the next token is still $2,
    // so nothing after the attribute $5 was consumed.
    int next = 0;
    EXPECT_EQ(read.in.input.ReadPointer(next), 1000);
    EXPECT_EQ(next, 2);
    // Writing at version 100 stops at the same place, so only the attribute reaches the output.
    EXPECT_EQ(SatWrittenFields(*read.record, 100, 1001), "$5 ");
}

TEST_F(SatTopologyRecordsTest, BodiesFromVersion3000CarryAnIntegerBeforeTheirLump) {
    CvSatEntityBody body;
    // The 0 between $-1 and $2 is the integer that version 3000 adds. If it were not consumed
    // there, the lump pointer would be read from the wrong token.
    SatTextInput text("$1 -1 -1 $-1 0 $2 $-1 $3 F #", 3000);
    ASSERT_EQ(body.Read(text.input), 1000);
    EXPECT_EQ(body.extraInt, 0);
    EXPECT_EQ(body.lump, 2);
    EXPECT_EQ(body.wire, -1);
    EXPECT_EQ(body.transform, 3);
    // Finding the terminator straight away proves that the body consumed exactly its own fields,
    // with none left over.
    EXPECT_EQ(text.input.ReadTerminator(), 1000);
}

TEST_F(SatTopologyRecordsTest, OlderVersionsReadTheMeaningOfAbsentFields) {
    CvSatEntityFace face;
    // The flags start out true so that the test can tell a reset from a member that was merely
    // left alone. Version 104 has neither a sidedness nor a containment field, and reading it must
    // set both to false.
    face.doubleSided = true;
    face.inside = true;
    SatTextInput old("$-1 $-1 $3 $2 $-1 $5 reversed #", 104);
    ASSERT_EQ(face.Read(old.input), 1000);
    EXPECT_TRUE(face.reversed);
    EXPECT_FALSE(face.doubleSided);
    EXPECT_FALSE(face.inside);

    // Set again because the read above cleared it. A single-sided face has no containment field
    // even at version 105, so the read itself has to clear the flag.
    face.inside = true;
    SatTextInput single("$-1 $-1 $3 $2 $-1 $5 forward 0 #", 105);
    ASSERT_EQ(face.Read(single.input), 1000);
    EXPECT_FALSE(face.doubleSided);
    EXPECT_FALSE(face.inside);

    // Numbers are accepted where words are expected: 1 1 reads as double and in, and the record is
    // written back with the words.
    SatTextInput inside("$-1 $-1 $3 $2 $-1 $5 forward 1 1 #", 105);
    ASSERT_EQ(face.Read(inside.input), 1000);
    EXPECT_TRUE(face.doubleSided);
    EXPECT_TRUE(face.inside);
    EXPECT_EQ(SatWrittenFields(face, 105), "$-1 $-1 $3 $2 $-1 $5 forward double in ");

    CvSatEntityShell shell;
    // The wire pointer exists only from version 107, so reading a 106 shell must replace this 5
    // with -1, the null pointer. The last two tokens are then the face and the lump, $4 and $2.
    shell.wire = 5;
    SatTextInput shellText("$-1 $-1 $-1 $4 $2 #", 106);
    ASSERT_EQ(shell.Read(shellText.input), 1000);
    EXPECT_EQ(shell.wire, -1);
    EXPECT_EQ(shell.lump, 2);
}

TEST_F(SatTopologyRecordsTest, TheCoedgeSenseIsAnIntegerUpToVersion201) {
    CvSatEntityCoedge coedge;
    coedge.reversed = true;
    // The integer sense and the reversed flag are separate members, given different values here to
    // show which one each version writes: 3 at version 201, "reversed" at 202. Setting one does
    // not update the other.
    coedge.legacySense = 3;
    EXPECT_EQ(SatWrittenFields(coedge, 201), "$-1 $-1 $-1 $-1 $-1 3 $-1 $-1 ");
    EXPECT_EQ(SatWrittenFields(coedge, 202), "$-1 $-1 $-1 $-1 $-1 reversed $-1 $-1 ");
}

TEST_F(SatTopologyRecordsTest, TransformFlagsReadAsNumbersAndWriteAsWords) {
    SatReadRecord read("transform", "$-1 -1 1 0 0 0 1 0 0 0 1 5 6 7 2 0 0 1 #", 700);
    ASSERT_EQ(read.status, 1000);
    const auto& transform = static_cast<const CvSatEntityTransform&>(*read.record);
    // After the two leading fields come nine matrix numbers in rows, then the translation 5 6 7,
    // the scale 2 and the three flags. The y of the second row is therefore the fifth matrix
    // number.
    EXPECT_EQ(transform.transf.matrix.vector2.y, 1.0);
    EXPECT_EQ(transform.transf.translation.z, 7.0);
    EXPECT_EQ(transform.transf.scale, 2.0);
    EXPECT_FALSE(transform.transf.rotate);
    EXPECT_FALSE(transform.transf.reflect);
    EXPECT_TRUE(transform.transf.shear);
    EXPECT_EQ(SatWrittenFields(transform, 700),
              "$-1 -1 1 0 0 0 1 0 0 0 1 5 6 7 2 no_rotate no_reflect shear ");
}

TEST_F(SatTopologyRecordsTest, TypedLookupsFollowTheClassTree) {
    SatTextInput in("700 0 0 0 \n0 0 0 1 1e-6 1e-10\n"
                    "-0 edge $-1 -1 $-1 $-1 0 $-1 1 $-1 $-1 forward 7 unknown #\n"
                    "-1 tedge-edge $-1 -1 $-1 $-1 0 $-1 1 $-1 $-1 forward 7 unknown 0.5 #\n"
                    "-2 my-tcoedge-coedge $-1 -1 $-1 $-1 $-1 $-1 $-1 forward $-1 $-1 0 1 #\n"
                    "-3 transform $-1 -1 1 0 0 0 1 0 0 0 1 0 0 0 1 rotate reflect shear #\n");
    CvSatFile file;
    ASSERT_EQ(file.Read(in.input), 1000);
    // A lookup succeeds for the record's own class and for the classes it derives from, but not
    // for a more derived one: record 1 is found both as an edge and as a tolerant edge, record 0
    // only as an edge.
    EXPECT_NE(CvSatEntityEdge::Get(file, 0), nullptr);
    EXPECT_EQ(CvSatEntityTEdge::Get(file, 0), nullptr);
    ASSERT_NE(CvSatEntityEdge::Get(file, 1), nullptr);
    EXPECT_EQ(CvSatEntityTEdge::Get(file, 1)->tolerance, 0.5);
    // The unfamiliar "my-" prefix does not hide the known rest of the type name, so the record is
    // still read as a tolerant coedge, with its range 0 to 1.
    ASSERT_NE(CvSatEntityCoedge::Get(file, 2), nullptr);
    EXPECT_EQ(CvSatEntityTCoedge::Get(file, 2)->rangeEnd, 1.0);
    EXPECT_EQ(CvSatGeomEntityBase::Get(file, 3), nullptr);
    ASSERT_NE(CvSatEntityTransform::Get(file, 3), nullptr);
    EXPECT_TRUE(CvSatEntityTransform::Get(file, 3)->transf.reflect);
    // The records end at index 3, so an index past them gives null rather than an error.
    EXPECT_EQ(CvSatEntityEdge::Get(file, 4), nullptr);
}

TEST_F(SatTopologyRecordsTest, RenumberingMapsEveryPointerAndStopsAtAnUnmappedOne) {
    CvSatRenumberer renumberer;
    // Maps 0 to 7 onto 10 to 17, so a renumbered pointer is recognisable as its old value plus
    // ten.
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(renumberer.EstablishMap(i, 10 + i), 1000);
    CvSatEntityFace face;
    face.attribute = 0;
    face.extraPointer = 1;
    face.nextFace = 2;
    face.loop = 3;
    face.shell = 4;
    face.subshell = -1;
    face.surface = 7;
    ASSERT_EQ(face.RenumberSatPointers(renumberer), 1000);
    EXPECT_EQ(face.attribute, 10);
    EXPECT_EQ(face.extraPointer, 11);
    EXPECT_EQ(face.nextFace, 12);
    EXPECT_EQ(face.loop, 13);
    EXPECT_EQ(face.shell, 14);
    // The null pointer -1 has no entry in the map and must pass through unchanged without counting
    // as a failure.
    EXPECT_EQ(face.subshell, -1);
    EXPECT_EQ(face.surface, 17);

    CvSatEntityTCoedge coedge;
    coedge.owner = 5;
    coedge.pcurve = 99;
    // Renumbering is not undone on failure: the owner has already become 15 when the unmapped 99
    // stops it. A record that returned 1001 holds a mixture of old and new indices.
    EXPECT_EQ(coedge.RenumberSatPointers(renumberer), 1001);
    EXPECT_EQ(coedge.owner, 15);
    EXPECT_EQ(coedge.pcurve, 99);
}

TEST_F(SatTopologyRecordsTest, CopiesCarryEveryFieldAndFailCleanlyWithoutMemory) {
    SatReadRecord read("tedge-edge",
                       "$-1 -1 $-1 $1 0 $2 1 $3 $4 reversed @7 unknown T 1 2 3 4 5 6 0.5 #", 800);
    ASSERT_EQ(read.status, 1000);
    // Copies are compared through their written text, which covers the inherited fields as well as
    // the tolerance 0.5 at the end.
    const std::string expected = SatWrittenFields(*read.record, 800);
    CvSatEntityBase* copy = nullptr;
    ASSERT_EQ(read.record->MakeCopy(copy), 1000);
    EXPECT_EQ(copy->GetType(), CvSatTagEntityTEdge);
    EXPECT_EQ(SatWrittenFields(*copy, 800), expected);
    delete copy;

    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned) {
        CvSatEntityBase* failed = nullptr;
        const long status = read.record->MakeCopy(failed);
        // The failure conditions apply only when an allocation really failed during this call;
        // otherwise the copy succeeds and is released below.
        if (AllocationFailure::Fired()) {
            EXPECT_EQ(status, 1002);
            EXPECT_EQ(failed, nullptr);
        }
        delete failed;
    });
    // Guards against an empty check: at least one allocation must have been made to fail.
    EXPECT_GE(failures, 1u);
}

// A file of known records only (its subtypes need not be known): every record is read by its
// own class, and the file writes back the same text after one reading.
TEST_F(SatTopologyRecordsTest, TheRecordsFixtureIsReadByKnownClassesAndWritesBackTheSame) {
    SatTextInput in(CvReadWholeFile(SX_FIXTURES_DIR "/sat_records_v1100.sat"));
    CvSatFile file;
    ASSERT_EQ(file.Read(in.input), 1000);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(file.ReportUnknownEntityTypes(), 1000);
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), Not(HasSubstr("entities")));
    // A record whose type is not recognised would be held as the plain base entity, so that tag
    // must not appear.
    for (const auto* entry = file.BeginData(); entry != file.EndData(); ++entry)
        EXPECT_NE(entry->second->GetType(), CvSatTagEntityBase) << entry->first;

    SatTextOutput first;
    ASSERT_EQ(file.Write(*first), 1000);
    // The comparison is between the first and second writing, not with the fixture's own text.
    const std::string written = first.Text();
    SatTextInput again(written);
    CvSatFile reread;
    ASSERT_EQ(reread.Read(again.input), 1000);
    SatTextOutput second;
    ASSERT_EQ(reread.Write(*second), 1000);
    EXPECT_EQ(second.Text(), written);
}

} // namespace
