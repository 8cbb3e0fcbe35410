/*
 * Puts attribute records of SAT text through reading, writing, copying, lookup and renumbering.
 * Most tests treat single records: fields are read for a name and a version, and the written text
 * is the measure of what was kept. The last reads a whole file and reaches its records by index
 * through the typed Get functions, which give null when the record is of another family. A field
 * such as $3 is a pointer to record 3, and $-1 points nowhere.
 */
#include "cv_test.h"
#include "cv_text_lines.h"
#include "sat_records.h"

#include "CvSatEntityColorAttribs.h"
#include "CvSatEntityGSSLAttrib.h"
#include "CvSatEntitySTAttrib.h"
#include "CvSatEntityUnknown.h"
#include "CvSatFile.h"
#include "CvSatRenumberer.h"

#include <string>

using sx::test::AllocationFailure;

namespace {

using SatAttributeRecordsTest = CvTest;

TEST_F(SatAttributeRecordsTest, EveryAttributeReadsAndWritesBackAtEachVersion) {
    // At version 106 the -1 after the first pointer is missing. Strings follow their length, as in
    // 5 green, and a layer record's level count of 3 is matched by three numbers at its end.
    const SatRecordText cases[] = {
        {"attrib", 106, "$-1 $3 $-1 $0 "},
        {"attrib", 700, "$-1 -1 $3 $-1 $0 "},
        {"st-attrib", 700, "$-1 -1 $3 $2 $0 "},
        {"rgb_color-st-attrib", 700, "$-1 -1 $10 $-1 $4 0.5000000000000000 1 0 "},
        {"rgb_color-st-attrib", 106, "$-1 $10 $-1 $4 0 0 1 "},
        {"display_attribute-st-attrib", 700, "$-1 -1 $-1 $-1 $0 0 "},
        {"attrib_gssl_iges-attrib", 700, "$-1 -1 $-1 $-1 $0 "},
        {"attrib_gssl_iges_color-attrib_gssl_iges-attrib", 700,
         "$-1 -1 $-1 $-1 $0 3 50 25.50000000000000 0 5 green "},
        {"attrib_gssl_iges_layer-attrib_gssl_iges-attrib", 700, "$-1 -1 $-1 $-1 $0 3 1 4 5 6 "},
        {"attrib_gssl_iges_layer-attrib_gssl_iges-attrib", 106, "$-1 $-1 $-1 $0 0 1 "},
        {"tsl-attrib", 700, "$-1 -1 $-1 $-1 $0 "},
        {"colour-tsl-attrib", 700, "$-1 -1 $-1 $-1 $0 7 "},
        {"sg-attrib", 700, "$-1 -1 $-1 $-1 $0 "},
        {"sti_colour_lwattr-sg-attrib", 700,
         "$-1 -1 $-1 $-1 $0 0 0.5000000000000000 0.5000000000000000 1 "},
        {"sti_colour_lwattr-sg-attrib", 700, "$-1 -1 $-1 $-1 $0 1 1 2 3 4 0 0 1 "},
        {"corvane-attrib", 700, "$-1 -1 $-1 $-1 $0 "},
        {"comment-corvane-attrib", 700, "$-1 -1 $-1 $-1 $0 11 hello world "},
        {"adesk-attrib", 700, "$-1 -1 $-1 $-1 $0 "},
        {"color-adesk-attrib", 1100, "$-1 -1 $-1 $-1 $0 1 "},
    };
    for (const SatRecordText& c : cases)
        SatExpectRoundTrip(c.name, c.version, c.fields);
}

TEST_F(SatAttributeRecordsTest, BadFieldsAndLevelCountsStopTheRecord) {
    // In order: a word in place of a number, a negative count, three levels announced but two
    // given, a huge count with one level, too few numbers after the leading 1, a text shorter than
    // its length of 20, and a plain number where a pointer is due.
    const SatRecordText cases[] = {
        {"rgb_color-st-attrib", 700, "$-1 -1 $10 $-1 $4 red 1 0 #"},
        {"attrib_gssl_iges_layer-attrib_gssl_iges-attrib", 700, "$-1 -1 $-1 $-1 $0 -1 1 #"},
        {"attrib_gssl_iges_layer-attrib_gssl_iges-attrib", 700, "$-1 -1 $-1 $-1 $0 3 1 4 5 #"},
        {"attrib_gssl_iges_layer-attrib_gssl_iges-attrib", 700,
         "$-1 -1 $-1 $-1 $0 2000000000 1 4 #"},
        {"sti_colour_lwattr-sg-attrib", 700, "$-1 -1 $-1 $-1 $0 1 0 0 1 #"},
        {"comment-corvane-attrib", 700, "$-1 -1 $-1 $-1 $0 20 too short #"},
        {"attrib", 700, "$-1 -1 $3 $-1 0 #"},
    };
    for (const SatRecordText& c : cases) {
        SatReadRecord read(c.name, c.fields, c.version);
        EXPECT_EQ(read.status, 1001) << c.name << ": " << c.fields;
    }
}

TEST_F(SatAttributeRecordsTest, LayersWriteOnlyTheLevelsTheyHold) {
    CvSatEntityGSSLLayer layer;
    layer.levelCount = 2;
    // Two levels are announced but one is held, so the write stops with 1001 after the fields
    // before the levels, and the 9 is not written.
    layer.levels.push_back(9);
    ASSERT_EQ(layer.levels.IsOkay(), 1000);
    EXPECT_EQ(SatWrittenFields(layer, 700, 1001), "$-1 -1 $-1 $-1 $-1 2 1 ");
    layer.levelCount = 1;
    EXPECT_EQ(SatWrittenFields(layer, 700), "$-1 -1 $-1 $-1 $-1 1 1 9 ");
}

TEST_F(SatAttributeRecordsTest, CopiesCarryStringsAndLevelsAndFailCleanlyWithoutMemory) {
    const SatRecordText cases[] = {
        {"attrib_gssl_iges_layer-attrib_gssl_iges-attrib", 700, "$1 -1 $2 $3 $0 3 1 4 5 6 #"},
        {"comment-corvane-attrib", 700, "$-1 -1 $-1 $-1 $0 11 hello world #"},
        {"attrib_gssl_iges_color-attrib_gssl_iges-attrib", 700, "$-1 -1 $-1 $-1 $0 3 1 2 3 1 x #"},
    };
    for (const SatRecordText& c : cases) {
        SatReadRecord read(c.name, c.fields, c.version);
        ASSERT_EQ(read.status, 1000) << c.name;
        // The written text serves for comparison, so a written field lost in copying shows up
        // without naming the members of each type.
        const std::string expected = SatWrittenFields(*read.record, c.version);
        CvSatEntityBase* copy = nullptr;
        ASSERT_EQ(read.record->MakeCopy(copy), 1000);
        EXPECT_EQ(SatWrittenFields(*copy, c.version), expected);
        delete copy;

        const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned) {
            CvSatEntityBase* failed = nullptr;
            const long status = read.record->MakeCopy(failed);
            // Fired tells whether the failure struck during this copy; if it did, the caller must
            // get 1002 and a null pointer, with no half-made record to free.
            if (AllocationFailure::Fired()) {
                EXPECT_EQ(status, 1002) << c.name;
                EXPECT_EQ(failed, nullptr);
            }
            delete failed;
        });
        EXPECT_GE(failures, 2u) << c.name;
    }
}

TEST_F(SatAttributeRecordsTest, AttributesAreFoundThroughTheirFamiliesAndUnknownNames) {
    // Records 1, 2 and 3 form a chain of attributes on record 0; the two pointers before the owner
    // are next and previous.
    SatTextInput in("700 0 0 0 \n0 0 0 1 1e-6 1e-10\n"
                    "-0 geomentity $1 -1 $-1 #\n"
                    "-1 rgb_color-st-attrib $-1 -1 $2 $-1 $0 1 0 0 #\n"
                    "-2 foo-attrib $-1 -1 $3 $1 $0 some 1.5 words #\n"
                    "-3 st-attrib $-1 -1 $-1 $2 $0 #\n");
    CvSatFile file;
    ASSERT_EQ(file.Read(in.input), 1000);
    const CvSatEntityColor* colour = CvSatEntityColor::Get(file, 1);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->red, 1.0);
    EXPECT_TRUE(colour->CanSafelyCastToType(CvSatTagEntitySTAttribBase));
    EXPECT_TRUE(colour->CanSafelyCastToType(CvSatTagEntityAttribBase));
    EXPECT_TRUE(colour->CanSafelyCastToType(CvSatTagEntityBase));
    EXPECT_FALSE(colour->CanSafelyCastToType(CvSatTagGeomEntityBase));

    // The name foo-attrib is stored as unknown, yet it still counts as an attribute, so Get offers
    // a base attribute with the chain pointers. The narrower st family refuses it.
    ASSERT_EQ(file.GetEntity(2)->GetType(), CvSatTagEntityUnknown);
    const CvSatEntityAttribBase* unknown = CvSatEntityAttribBase::Get(file, 2);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetType(), CvSatTagEntityAttribBase);
    EXPECT_EQ(unknown->nextAttribute, 3);
    EXPECT_EQ(unknown->previousAttribute, 1);
    EXPECT_EQ(CvSatEntitySTAttribBase::Get(file, 2), nullptr);
    EXPECT_NE(CvSatEntitySTAttribBase::Get(file, 3), nullptr);
    EXPECT_EQ(CvSatEntityColor::Get(file, 3), nullptr);
    EXPECT_EQ(CvSatEntityAttribBase::Get(file, 0), nullptr);

    // The chain survives renumbering, the unknown attribute's pointers included.
    CvSatRenumberer renumberer;
    // Reverses the numbering, so 0 trades with 3 and 1 with 2.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(renumberer.EstablishMap(i, 3 - i), 1000);
    ASSERT_EQ(file.RenumberData(renumberer), 1000);
    // The unknown attribute was record 2 and is now 1; its next pointer 3 became 0, its previous 1
    // became 2 and its owner 0 became 3.
    EXPECT_EQ(CvSatEntityAttribBase::Get(file, 1)->nextAttribute, 0);
    EXPECT_EQ(CvSatEntityAttribBase::Get(file, 1)->previousAttribute, 2);
    EXPECT_EQ(CvSatEntityAttribBase::Get(file, 1)->owner, 3);
    EXPECT_EQ(CvSatEntityColor::Get(file, 2)->nextAttribute, 1);
}

} // namespace
