/*
 * Checks reading, writing and renumbering of whole SAT files held in a CvSatFile. Most tests build
 * a ReadFile from text, which reads at once and keeps the status, then look at records by index or
 * compare the text FileText writes. The header read first sets the version by which the records
 * after it are read. Records hold each other by index, so the tests that move records also check
 * that the pointers follow. Status 1000 means success, 1001 refused input or a missing index, 1002
 * a failed allocation and 1005 a negative index given to the renumberer.
 */
#include "cv_test.h"
#include "cv_text_lines.h"
#include "recording_logger.h"
#include "sat_text.h"

#include "CvSatEntityCurve.h"
#include "CvSatEntitySTAttrib.h"
#include "CvSatEntityUnknown.h"
#include "CvSatFile.h"
#include "CvSatGeomEntityBase.h"
#include "CvSatIdentifier.h"
#include "CvSatRenumberer.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using sx::test::AllocationFailure;
using sx::test::RecordingLogger;
using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using SatFileTest = CvTest;

// The file read from text: the read's status and the file.
struct ReadFile {
    // The body runs after all members are initialised, so the status of the read replaces the 0
    // that status starts with.
    explicit ReadFile(std::string text) : in(std::move(text)) { status = file.Read(in.input); }

    SatTextInput in;
    CvSatFile file;
    long status = 0;
};

// The text of the file as written at its own version.
std::string FileText(const CvSatFile& file, long expected = 1000) {
    SatTextOutput output;
    // The text is returned also when the write is expected to fail, so a caller can see how far it
    // got.
    EXPECT_EQ(file.Write(*output), expected);
    return output.Text();
}

std::string Fixture() {
    return CvReadWholeFile(SX_FIXTURES_DIR "/sat_unknown_records_v700.sat");
}

// The type names of the records in index order, with their indices.
std::string Names(const CvSatFile& file) {
    std::string names;
    // Entries are pairs of index and record, so a gap in the numbering shows in the result, as in
    // 0:geomentity 2:geomentity.
    for (const auto* entry = file.BeginData(); entry != file.EndData(); ++entry)
        names += std::to_string(entry->first) + ":" + entry->second->GetTypeName() + " ";
    return names;
}

// At version 106 the first line is the whole header. The strings must then be empty and the unit
// and tolerances take their defaults, and writing must not add the two further header lines that
// version 400 has.
TEST_F(SatFileTest, AnOldHeaderHasOneLineAndTheDefaults) {
    ReadFile read("106 0 0 0\nEnd-of-ACIS-data\n");
    ASSERT_EQ(read.status, 1000);
    const CvSatHeader& header = read.file.GetHeader();
    EXPECT_EQ(read.file.GetVersion(), 106);
    // The input takes over the version from the header, because the form of every later field
    // depends on it.
    EXPECT_EQ(read.in.input.GetVersion(), 106u);
    EXPECT_EQ(CvText(header.productId), "");
    EXPECT_EQ(CvText(header.date), "");
    EXPECT_EQ(header.millimetresPerUnit, -1.0);
    EXPECT_EQ(read.file.GetTolerance3d(), 1e-6);
    EXPECT_EQ(header.resnor, 1e-10);
    EXPECT_EQ(FileText(read.file), "106 0 0 0 \nEnd-of-ACIS-data \n");
}

// In turn: a negative version, a negative record count, a word where the third line needs a
// number, and a first line with three of its four numbers. A string is given with its length in
// front, so @1 a is the one-letter string a.
TEST_F(SatFileTest, BadHeadersAndCountsStopTheRead) {
    EXPECT_EQ(ReadFile("-1 0 0 0 \n").status, 1001);
    EXPECT_EQ(ReadFile("700 -2 0 0 \n@1 a @1 b @1 c 1 1 1 \n").status, 1001);
    EXPECT_EQ(ReadFile("700 0 0 0 \n@1 a @1 b @1 c 1 x 1 \n").status, 1001);
    EXPECT_EQ(ReadFile("700 0 0").status, 1001);
}

// Unknown records and subtypes must come through with their text. The reference { ref 0 } in
// record 6 names mysur in record 5, the first subtype in braces.
TEST_F(SatFileTest, TheFixtureReadsAndWritesBackInItsOwnForm) {
    ReadFile read(Fixture());
    ASSERT_EQ(read.status, 1000);
    EXPECT_EQ(read.file.GetNumberEntities(), 8u);
    const std::string written = FileText(read.file);
    EXPECT_EQ(written, "700 0 1 0 \n"
                       "12 Hand written 6 ACIS 7 24 Sun Dec 13 15:00:00 2026 \n"
                       "1 1.000000000000000e-06 1.000000000000000e-10 \n"
                       "-0 body $1 -1 $-1 $2 $-1 $-1 #\n"
                       "-1 my_colour-st-attrib $-1 -1 $-1 $-1 $0 1 0.5 0.25 #\n"
                       "-2 lump $-1 -1 $-1 $-1 $3 $0 #\n"
                       "-3 shell $-1 -1 $-1 $-1 $-1 $4 $-1 $2 #\n"
                       "-4 face $-1 -1 $-1 $-1 $-1 $3 $-1 $5 forward single #\n"
                       "-5 spline-surface $-1 -1 $-1 forward { mysur full nubs 1 1 open open none "
                       "none 2 2\n  0 1 1 1 0 1 1 1 0 0 0 1 0 0 0 1 0 1 1 0 0 } I I I I #\n"
                       "-6 intcurve-curve $-1 -1 $-1 forward { ref 0 } I I #\n"
                       "-7 geomentity $1 -1 $-1 #\n"
                       "End-of-ACIS-data \n");
    // Reading the written text and writing it again must change nothing: the writer's form is
    // stable after one pass.
    ReadFile again(written);
    ASSERT_EQ(again.status, 1000);
    EXPECT_EQ(FileText(again.file), written);
}

// The longest way to read my_thing-geomentity is by its known ending: the inner record takes $3, 7
// and $2 as its fields, and the rest, blanks included, is kept as unknown data. The name foo has
// no known ending, so its inner record is a plain entity.
TEST_F(SatFileTest, UnknownNamesKeepTheKnownRecordTheyEndWith) {
    ReadFile read("700 0 0 0 \n0 0 0 1 1e-6 1e-10\n"
                  "-0 my_thing-geomentity $3 7 $2 1 2 #\n"
                  "-1 foo $-1 -1 some text #\n");
    ASSERT_EQ(read.status, 1000);
    const CvSatEntityBase* first = read.file.GetEntity(0);
    ASSERT_EQ(first->GetType(), CvSatTagEntityUnknown);
    const auto* unknown = static_cast<const CvSatEntityUnknown*>(first);
    EXPECT_STREQ(unknown->GetTypeName(), "my_thing-geomentity");
    ASSERT_EQ(unknown->inner->GetType(), CvSatTagGeomEntityBase);
    EXPECT_EQ(CvText(unknown->unknownData), " 1 2 ");
    // Typed lookups see through the wrapper.
    const CvSatGeomEntityBase* geometry = CvSatGeomEntityBase::Get(read.file, 0);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->attribute, 3);
    EXPECT_EQ(geometry->extraPointer, 2);

    const CvSatEntityBase* second = read.file.GetEntity(1);
    ASSERT_EQ(second->GetType(), CvSatTagEntityUnknown);
    EXPECT_EQ(static_cast<const CvSatEntityUnknown*>(second)->inner->GetType(), CvSatTagEntityBase);
    // The typed lookup gives null when the record is of another type, and also for an absent index
    // or the null pointer -1. GetEntity, in contrast, ends the program on an absent index.
    EXPECT_EQ(CvSatGeomEntityBase::Get(read.file, 1), nullptr);
    EXPECT_NE(CvSatEntityBase::Get(read.file, 1), nullptr);
    EXPECT_EQ(CvSatEntityBase::Get(read.file, 2), nullptr);
    EXPECT_EQ(CvSatEntityBase::Get(read.file, -1), nullptr);
}

// A record without a number takes the count of records read so far, not the last number plus one:
// the third comes after -7 but gets 2. A number without a name gives a plain entity, and what
// follows the end marker is not read.
TEST_F(SatFileTest, RecordsAreNumberedByTheirSequenceOrTheirCount) {
    ReadFile read("400 0 0 0 \n0 0 0 1 1e-6 1e-10\n"
                  "geomentity $-1 #\n"
                  "-7 geomentity $-1 #\n"
                  "geomentity $-1 #\n"
                  "-4 #\n"
                  "End-of-ACIS-data\n"
                  "geomentity $-1 #\n");
    ASSERT_EQ(read.status, 1000);
    EXPECT_EQ(Names(read.file), "0:geomentity 2:geomentity 4:entity 7:geomentity ");
}

// A count above zero stops the read after that many records, here 3 of 5; a count of 0 sets no
// limit.
TEST_F(SatFileTest, TheRecordCountLimitsTheRead) {
    const std::string records = "geomentity $-1 #\ngeomentity $-1 #\ngeomentity $-1 #\n"
                                "geomentity $-1 #\ngeomentity $-1 #\n";
    EXPECT_EQ(ReadFile("400 3 0 0 \n0 0 0 1 1 1\n" + records).file.GetNumberEntities(), 3u);
    EXPECT_EQ(ReadFile("400 0 0 0 \n0 0 0 1 1 1\n" + records).file.GetNumberEntities(), 5u);
}

// A record its class cannot read stands as a plain entity record, reported with its index and
// name, and is written back as it stood; text after a readable record's fields is kept too.
TEST_F(SatFileTest, ARecordThatCannotBeReadBecomesAPlaceholderThatKeepsItsText) {
    // Records 1 and 4 have a word where the attribute pointer belongs. Record 3 stands between
    // them to show that reading goes on at the next record after a failure.
    SatTextInput in("700 0 0 0 \n0 0 0 1 1e-6 1e-10\n"
                    "-0 geomentity $-1 -1 $-1 #\n"
                    "-1 geomentity x -1 $-1 #\n"
                    "-2 geomentity $-1 -1 $-1 extra words #\n"
                    "-3 geomentity $4 -1 $-1 #\n"
                    "-4 my_thing-geomentity y -1 $-1 #\n");
    CvSatFile file;
    RecordingLogger log;
    ASSERT_EQ(file.Read(in.input, &log), 1000);
    EXPECT_THAT(log.calls,
                ElementsAre("4 SAT record 1 (geomentity) cannot be read; kept as text",
                            "4 SAT record 4 (my_thing-geomentity) cannot be read; kept as text"));
    EXPECT_EQ(Names(file),
              "0:geomentity 1:geomentity 2:geomentity 3:geomentity 4:my_thing-geomentity ");
    // The tag is that of a plain entity while the type name is still the one in the text, so code
    // that casts must go by the tag. The fields stay at -1, with nothing taken from the failed
    // read.
    EXPECT_EQ(file.GetEntity(1)->GetType(), CvSatTagEntityBase);
    EXPECT_EQ(file.GetEntity(1)->attribute, -1);
    EXPECT_EQ(file.GetEntity(1)->id, -1);
    EXPECT_EQ(file.GetEntity(3)->attribute, 4);
    EXPECT_THAT(FileText(file), HasSubstr("-1 geomentity x -1 $-1 #\n"
                                          "-2 geomentity $-1 -1 $-1 extra words #\n"));
    EXPECT_THAT(FileText(file), HasSubstr("-4 my_thing-geomentity y -1 $-1 #\n"));
}

// Every subtype defined in braces takes the next number, nested ones after the subtype that
// holds them, also in a record that cannot be read: the definitions after the point where its
// read failed are numbered as unknown subtypes of their names, so that later references keep
// their targets, and writing the file back numbers them the same way.
TEST_F(SatFileTest, SubtypesOfARecordThatCannotBeReadKeepTheirNumbers) {
    SatTextInput in(
        CvReadWholeFile(SX_FIXTURES_DIR "/sat_subtypes_after_unreadable_record_v700.sat"));
    CvSatFile file;
    RecordingLogger log;
    ASSERT_EQ(file.Read(in.input, &log), 1000);
    EXPECT_THAT(log.calls,
                ElementsAre("4 SAT record 0 (intcurve-curve) cannot be read; kept as text"));
    const CvSatEntityIntcurve* defined = CvSatEntityIntcurve::Get(file, 1);
    const CvSatEntityIntcurve* referring = CvSatEntityIntcurve::Get(file, 2);
    const CvSatEntityIntcurve* nested = CvSatEntityIntcurve::Get(file, 3);
    ASSERT_NE(defined, nullptr);
    ASSERT_NE(referring, nullptr);
    ASSERT_NE(nested, nullptr);
    // Record 1 defines number 3, so the unreadable record 0 has used up 0, 1 and 2. Without that,
    // { ref 3 } in record 2 would miss its target.
    EXPECT_EQ(defined->intcurve.subtype->GetType(), CvSatTagSubtypeExactcur);
    EXPECT_EQ(referring->intcurve.subtype, defined->intcurve.subtype);
    // Number 1 lies inside the unreadable record and was never built as its own class, so the
    // reference gets an unknown subtype that has only the name to show.
    ASSERT_EQ(nested->intcurve.subtype->GetType(), CvSatTagSubtypeUnknown);
    EXPECT_STREQ(nested->intcurve.subtype->GetTypeName(), "rotsur");

    const std::string written = FileText(file);
    EXPECT_THAT(written, HasSubstr("-2 intcurve-curve $-1 -1 $-1 forward { ref 3 } I I #"));
    EXPECT_THAT(written, HasSubstr("-3 intcurve-curve $-1 -1 $-1 reversed { ref 1 } I I #"));
    // The kept text of record 0 is numbered again on this read, so records 1 and 2 must still
    // share one subtype.
    SatTextInput again(written);
    CvSatFile reread;
    ASSERT_EQ(reread.Read(again.input), 1000);
    EXPECT_EQ(CvSatEntityIntcurve::Get(reread, 2)->intcurve.subtype,
              CvSatEntityIntcurve::Get(reread, 1)->intcurve.subtype);
}

// A file of a newer version from another sender: a fourth header line, text after the fields of
// a loop and a wire, subtypes numbered after their names, a colour record of another layout and a
// record its class cannot read. Nothing is lost: the file writes back to text that reads back to
// the same records and the same warnings; each subtype is written with the number its place
// gives it, which a later reference uses.
TEST_F(SatFileTest, AFileOfANewerVersionWritesBackWhole) {
    SatTextInput in(CvReadWholeFile(SX_FIXTURES_DIR "/sat_other_senders_v2600.sat"));
    CvSatFile file;
    RecordingLogger log;
    ASSERT_EQ(file.Read(in.input, &log), 1000);
    EXPECT_THAT(log.calls,
                ElementsAre("4 SAT record 23 (curve) cannot be read; kept as text",
                            "4 SAT record 24 (rgb_color-st-attrib) cannot be read; kept as text"));
    EXPECT_TRUE(file.GetHeader().hasTextLine);
    EXPECT_EQ(CvText(file.GetHeader().textLine), "unknown");
    EXPECT_EQ(file.GetNumberEntities(), 31u);
    // The typed lookup must not hand out a colour whose fields were never read; the record is
    // there only as a placeholder.
    EXPECT_EQ(CvSatEntityColor::Get(file, 24), nullptr);

    const std::string written = FileText(file);
    // The fragments cover the fourth header line, the tails of a loop and a wire, the numbers
    // after subtype names and the two unreadable records. In the numbering, exppc has 0 and imppc
    // 1, so { ref 0 } leads back to the exppc.
    for (const char* kept :
         {"1.000000000000000e-10 \nT @7 unknown \n-0 body ",
          "-5 loop $-1 -1 -1 $-1 $-1 $6 $4 F periphery 1 0 #\n",
          "-9 wire $-1 -1 -1 $-1 $-1 $10 $3 $-1 out F #\n", "{ exppc 0 nubs 1 open ",
          "{ imppc 1 forward { ref 0 } ", "-23 curve $-1 -1 x $-1 #\n",
          "-24 rgb_color-st-attrib $-1 -1 $25 $-1 $0 1 0 0 255 #\n"})
        EXPECT_THAT(written, HasSubstr(kept));
    // The same warnings must come again, since an unreadable record is written as it stood, and
    // the second text must equal the first.
    SatTextInput again(written);
    CvSatFile reread;
    RecordingLogger rereadLog;
    ASSERT_EQ(reread.Read(again.input, &rereadLog), 1000);
    EXPECT_EQ(rereadLog.calls, log.calls);
    EXPECT_EQ(FileText(reread), written);
}

// The fourth header line is read only where it stands; counted pcurves only from its version.
TEST_F(SatFileTest, NewerFormsAreReadOnlyWhereAndWhenTheyStand) {
    // Here the first record follows the third header line directly. The look for a line starting
    // with T must leave the record's -0 in place, or the record would lose its number.
    ReadFile plain("2600 0 0 0 \n@1 a @1 b @1 c 1 1e-6 1e-10\n-0 geomentity $-1 -1 $-1 #\n");
    ASSERT_EQ(plain.status, 1000);
    EXPECT_FALSE(plain.file.GetHeader().hasTextLine);
    EXPECT_EQ(Names(plain.file), "0:geomentity ");
    EXPECT_THAT(FileText(plain.file), Not(HasSubstr("\nT ")));
    // The text after T needs its length in front, as in T @7 unknown; a bare word stops the read.
    EXPECT_EQ(ReadFile("2600 0 0 0 \n@1 a @1 b @1 c 1 1e-6 1e-10\nT unknown\n").status, 1001);

    // The number after exppc belongs to the newer form. At 2600 it is read as such, while at 1100
    // the curve is expected in its place, so the same record ends as a placeholder.
    const std::string record = "-0 pcurve $-1 -1 -1 $-1 0 forward { exppc 1 nubs 1 open 2 0 1 1 "
                               "1 0 0 1 0 0.001 0 plane 0 0 0 0 0 1 1 0 0 forward_v I I I I } 0 "
                               "0 #\n";
    const std::string header = " 0 0 0 \n@1 a @1 b @1 c 1 1e-6 1e-10\n";
    // The temporary file lives until the end of the statement, so the record's type must be taken
    // within it and no pointer to the record kept.
    EXPECT_EQ(ReadFile("2600" + header + record).file.GetEntity(0)->GetType(),
              CvSatTagEntityPcurve);
    EXPECT_EQ(ReadFile("1100" + header + record).file.GetEntity(0)->GetType(), CvSatTagEntityBase);
}

// A field that cannot be read costs only its own record, but without a closing # the end of the
// record cannot be found, so the whole read fails.
TEST_F(SatFileTest, AFileCutShortInsideARecordFails) {
    EXPECT_EQ(ReadFile("700 0 0 0 \n0 0 0 1 1e-6 1e-10\n-0 geomentity $-1 -1").status, 1001);
}

// The file is read before the capture starts, so only the report is compared. The subtype mysur
// counts once although record 6 also refers to it.
TEST_F(SatFileTest, UnknownTypesAreCountedOnTheStandardOutput) {
    ReadFile read(Fixture());
    ASSERT_EQ(read.status, 1000);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(read.file.ReportUnknownEntityTypes(), 1000);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\nUnknown entities in file:\nmy_colour-st-attrib (1 times)\n"
              "\nUnknown subtypes in file:\nmysur (1 times)\n");

    // With nothing unknown the report is empty, without even its headings.
    ReadFile known("400 0 0 0 \n0 0 0 1 1 1\ngeomentity $-1 #\n");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(known.file.ReportUnknownEntityTypes(), 1000);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// Six geometry records 0 to 5 whose attribute pointers lead to 5, 4, ... 0.
std::string SixRecords() {
    // Each record's id is its own index, which lets a test tell after a move where the record came
    // from. Record 0, for example, is -0 geomentity $5 0 $-1 #.
    std::string text = "700 0 0 0 \n0 0 0 1 1e-6 1e-10\n";
    for (int i = 0; i < 6; ++i)
        text += "-" + std::to_string(i) + " geomentity $" + std::to_string(5 - i) + " " +
                std::to_string(i) + " $-1 #\n";
    return text;
}

TEST_F(SatFileTest, MovingRecordsUpNumbersThemFirstAndPointersFollow) {
    ReadFile read(SixRecords());
    ASSERT_EQ(read.status, 1000);
    CvStdSet<unsigned> chosen;
    // Inserting returns no status, so a failed allocation shows only in IsOkay. The indices go in
    // as 5 and 2, yet record 2 comes out first: the chosen records keep their order in the file.
    chosen.insert(5);
    ASSERT_EQ(chosen.IsOkay(), 1000);
    chosen.insert(2);
    ASSERT_EQ(chosen.IsOkay(), 1000);
    ASSERT_EQ(read.file.MoveEntitiesUp(chosen), 1000);
    // New order by the old indices: 2, 5, 0, 1, 3, 4; the id keeps the old index.
    const int oldOf[] = {2, 5, 0, 1, 3, 4};
    // The inverse of the table above: newOf[old] is where an old index has gone. New record 0 was
    // record 2, which pointed to 3; old 3 is now 4, so its attribute must read 4.
    const int newOf[] = {2, 3, 0, 4, 5, 1};
    for (int i = 0; i < 6; ++i) {
        const CvSatEntityBase* record = read.file.GetEntity(i);
        EXPECT_EQ(record->id, oldOf[i]);
        EXPECT_EQ(record->attribute, newOf[5 - oldOf[i]]);
    }
}

// The chosen indices are checked before anything moves, so a refused call leaves the pointers as
// they were.
TEST_F(SatFileTest, MovingUpAMissingRecordChangesNothing) {
    ReadFile read(SixRecords());
    CvStdSet<unsigned> chosen;
    chosen.insert(9);
    ASSERT_EQ(chosen.IsOkay(), 1000);
    EXPECT_EQ(read.file.MoveEntitiesUp(chosen), 1001);
    EXPECT_EQ(read.file.GetEntity(0)->attribute, 5);
}

TEST_F(SatFileTest, RenumberingNeedsAMappingForEveryRecordAndPointer) {
    ReadFile read("700 0 0 0 \n0 0 0 1 1e-6 1e-10\n"
                  "-0 geomentity $-1 -1 $7 #\n-1 geomentity $0 -1 $-1 #\n");
    // Record 1 has no mapping, so the call is refused before record 0 goes to 10.
    CvSatRenumberer partial;
    ASSERT_EQ(partial.EstablishMap(0, 10), 1000);
    EXPECT_EQ(read.file.RenumberData(partial), 1001);
    EXPECT_TRUE(read.file.EntityPresent(0));

    // Two records sent to the same index would lose one of them; this too is refused with both
    // still in place.
    CvSatRenumberer clash;
    ASSERT_EQ(clash.EstablishMap(0, 3), 1000);
    ASSERT_EQ(clash.EstablishMap(1, 3), 1000);
    EXPECT_EQ(read.file.RenumberData(clash), 1001);
    EXPECT_TRUE(read.file.EntityPresent(1));

    // Unlike the two refusals above, this 1001 comes after the records have moved, so a caller
    // cannot take it to mean an unchanged file. Old record 1 pointed to 0 and is now record 0
    // pointing to 1.
    CvSatRenumberer swap;
    ASSERT_EQ(swap.EstablishMap(0, 1), 1000);
    ASSERT_EQ(swap.EstablishMap(1, 0), 1000);
    // The records move and their pointers follow up to the dangling pointer $7, which stays.
    EXPECT_EQ(read.file.RenumberData(swap), 1001);
    EXPECT_EQ(read.file.GetEntity(0)->attribute, 1);
    EXPECT_EQ(CvSatGeomEntityBase::Get(read.file, 1)->extraPointer, 7);

    // Records that all keep their indices still have their pointers checked.
    CvSatRenumberer keep;
    // The file is still in its swapped state here, so the dangling pointer is found in record 1.
    ASSERT_EQ(keep.EstablishMap(0, 0), 1000);
    ASSERT_EQ(keep.EstablishMap(1, 1), 1000);
    EXPECT_EQ(read.file.RenumberData(keep), 1001);
    EXPECT_EQ(CvSatGeomEntityBase::Get(read.file, 1)->extraPointer, 7);
}

// Mappings made in index order onto themselves, then changed, replaced or made out of order,
// are each found as last made.
TEST_F(SatFileTest, TheRenumbererGivesEachIndexItsLastMapping) {
    // Index 1 is remapped from 1 to 7, 5 comes before 4, and 2 is given twice. Both 0 and 6 lead
    // to 0, which the renumberer itself accepts; it is RenumberData that refuses two records with
    // one target.
    CvSatRenumberer renumberer;
    const int made[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1, 7}, {5, 5}, {4, 4}, {2, 2}, {6, 0}};
    for (const auto& mapping : made)
        ASSERT_EQ(renumberer.EstablishMap(mapping[0], mapping[1]), 1000);
    const int expected[] = {0, 7, 2, 3, 4, 5, 0};
    for (int index = 0; index < 7; ++index) {
        int newIndex = -1;
        ASSERT_EQ(renumberer.LookupMapping(index, newIndex), 1000) << index;
        EXPECT_EQ(newIndex, expected[index]) << index;
    }
    int newIndex = -1;
    // An index that was never mapped is an error, not a mapping onto itself.
    EXPECT_EQ(renumberer.LookupMapping(7, newIndex), 1001);
    EXPECT_FALSE(renumberer.MappingPresent(7));
    EXPECT_TRUE(renumberer.MappingPresent(3));
}

TEST_F(SatFileTest, TheRenumbererRefusesNegativeIndices) {
    CvSatRenumberer renumberer;
    EXPECT_EQ(renumberer.EstablishMap(-1, 0), 1005);
    EXPECT_EQ(renumberer.EstablishMap(0, -2), 1005);
    ASSERT_EQ(renumberer.EstablishMap(3, 4), 1000);
    ASSERT_EQ(renumberer.EstablishMap(3, 5), 1000);
    // A pointer of -1 means no record and passes unchanged without a mapping.
    int pointer = -1;
    EXPECT_EQ(renumberer.Renumber(pointer), 1000);
    EXPECT_EQ(pointer, -1);
    pointer = 3;
    EXPECT_EQ(renumberer.Renumber(pointer), 1000);
    EXPECT_EQ(pointer, 5);
    // 4 was only ever a target, not a source, so there is nothing to look up; the pointer keeps
    // its value on failure.
    pointer = 4;
    EXPECT_EQ(renumberer.Renumber(pointer), 1001);
    EXPECT_EQ(pointer, 4);
}

TEST_F(SatFileTest, AddedRecordsTakeTheNextIndexAndReplaceNothing) {
    CvSatFile file;
    int index = -1;
    // The record is handed over to the file, and the index given to it comes back through the
    // second argument.
    ASSERT_EQ(file.AddEntity(new CvSatGeomEntityBase, index), 1000);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(file.AddEntity(new CvSatEntityBase, index), 1000);
    EXPECT_EQ(index, 1);
    // The version is set only after the records are added, and it alone decides the written form:
    // at 400 a record has no id after its attribute pointer, and three empty strings are written
    // as lengths of 0.
    file.GetHeader().version = 400;
    EXPECT_EQ(FileText(file), "400 0 0 0 \n0  0  0  \n-1 1.000000000000000e-06 "
                              "1.000000000000000e-10 \n-0 geomentity $-1 #\n-1 entity $-1 #\n"
                              "End-of-ACIS-data \n");
}

// Room reserved for a known count - exactly what comes, less, again for each body in turn, or
// after records added one by one - never loses or moves a record: each stays under its index.
TEST_F(SatFileTest, ReservedRoomKeepsEveryRecordUnderItsIndex) {
    struct Step {
        unsigned reserve;
        unsigned add;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The reserve is only a hint: 3 may be followed by 50 records, 100 by 30, and 0 is accepted.
    // The last case grows the file to 17 records before it asks for room for 200 more.
    const Case cases[] = {
        {"exactly the count", {{40, 40}}},
        {"fewer than come", {{3, 50}}},
        {"bodies in turn", {{20, 20}, {20, 20}, {20, 20}, {100, 30}}},
        {"after single records", {{0, 17}, {200, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvSatFile file;
        // Plain pointers for comparison; the file owns the records.
        std::vector<const CvSatEntityBase*> added;
        for (const Step& step : c.steps) {
            ASSERT_EQ(file.ReserveEntities(step.reserve), 1000);
            for (unsigned i = 0; i < step.add; ++i) {
                auto* record = new CvSatEntityBase;
                int index = -1;
                ASSERT_EQ(file.AddEntity(record, index), 1000);
                // The index must equal the number of records added before this one, hence the
                // check before the push.
                EXPECT_EQ(index, static_cast<int>(added.size()));
                added.push_back(record);
            }
        }
        ASSERT_EQ(file.GetNumberEntities(), added.size());
        // Checked again after all steps, since a record could be lost or shifted by a later
        // reserve or add.
        for (unsigned i = 0; i < added.size(); ++i)
            EXPECT_EQ(file.FindEntity(static_cast<int>(i)), added[i]) << i;
    }
}

// The first header line goes out before the version is refused, so it stands in the text although
// the status is 1001.
TEST_F(SatFileTest, ANegativeVersionIsWrittenAndRefused) {
    CvSatFile file;
    file.GetHeader().version = -3;
    EXPECT_EQ(FileText(file, 1001), "-3 0 0 0 \n");
}

// EXPECT_EXIT runs the call in a child process, as GetEntity ends the program with code 1. A
// caller unsure of an index has to ask EntityPresent first. The message is matched as spelled.
TEST_F(SatFileTest, AnAbsentRecordIsAProgrammingError) {
    CvSatFile file;
    EXPECT_FALSE(file.EntityPresent(0));
    EXPECT_EXIT(file.GetEntity(0), ExitedWithCode(1), "Assertation failure");
}

// A file is read in blocks, its tokens taken where they stand; it reads exactly as the same text
// read one character at a time: blank and kept record tails, a terminator kept after a full stop,
// line ends of two characters, and files that end inside or right after a token.
TEST_F(SatFileTest, AFileReadInBlocksReadsAsItsTextDoes) {
    const std::string header = "700 0 1 0 \r\n@1 a @1 b @1 c\r\n1 1e-6 1e-10\r\n";
    struct Case {
        const char* records;
        long status;
        const char* tails;
    };
    // Each tail is followed by a bar, so two records with only blanks before their # give two
    // bars. In the second case the # after the full stop is text, not the terminator; blanks and
    // line ends inside the tail are kept and those around it dropped. The last three end in a
    // number, after a lone $ and in a tail, each without a closing #, and must fail.
    const Case cases[] = {
        {"-0 geomentity $-1 -1 $-1 \t\r\n#\r\n-1 geomentity $-1 -1 $-1 #", 1000, "||"},
        {"-0 geomentity $-1 -1 $-1  more  words.# \r\n end #\r\n", 1000, "more  words.# \r\n end|"},
        {"-0 point $-1 -1 $-1 1 -0 2.5e3 tail#", 1000, "tail|"},
        {"-0 point $-1 -1 $-1 1 -0 2.5e3 #\r\nEnd-of-ACIS-data\r\n", 1000, "|"},
        {"-0 point $-1 -1 $-1 1 -0 25", 1001, ""},
        {"-0 geomentity $-1 -1 $", 1001, ""},
        {"-0 geomentity $-1 -1 $-1 tail", 1001, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        const std::string text = header + c.records;
        ReadFile fromText(text);
        CvSatStandardASCIIInput input;
        // The same text goes through a real file here and through the in-memory input above, and
        // both must agree on the status and on what is written back.
        ASSERT_EQ(input.Open(CvWriteTempFile("blocks.sat", text).c_str()), 1000);
        CvSatFile fromFile;
        EXPECT_EQ(fromFile.Read(input), c.status);
        EXPECT_EQ(fromText.status, c.status);
        // After a failed read there is no whole file to compare, only the status.
        if (c.status != 1000)
            continue;
        std::string tails;
        for (const auto* entry = fromFile.BeginData(); entry != fromFile.EndData(); ++entry)
            tails += CvText(entry->second->unreadTail) + "|";
        EXPECT_EQ(tails, c.tails);
        EXPECT_EQ(FileText(fromFile), FileText(fromText.file));
    }
}

// The file that was only partly read is also destroyed in each run, so its cleanup is exercised at
// every point of failure.
TEST_F(SatFileTest, EveryAllocationFailureOfAReadIsReported) {
    const std::string text = Fixture();
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned) {
        ReadFile read(text);
        if (AllocationFailure::Fired()) {
            EXPECT_EQ(read.status, 1002);
        }
    });
    EXPECT_GT(failures, 10u);
}

TEST_F(SatFileTest, SatIdentifiersAreOfTheSatTranslator) {
    CvStdVector<unsigned> owners;
    owners.push_back(4);
    ASSERT_EQ(owners.IsOkay(), 1000);
    const CvSatIdentifier id(9, owners);
    EXPECT_EQ(id.GetConcreteType(), CvTranslatorSat);
    CvAbstractIdentifier* copy = nullptr;
    // The copy is made and handed out through the abstract base, yet must keep the translator type
    // and the name. It belongs to the caller, who deletes it.
    ASSERT_EQ(id.MakeCopy(copy), 1000);
    EXPECT_EQ(copy->GetConcreteType(), CvTranslatorSat);
    EXPECT_EQ(CvText(copy->GetName()), CvText(id.GetName()));
    delete copy;
}

} // namespace
