/*
 * Checks that CvDetermineFileType chooses a translator code from what follows the last point of a
 * name, whatever its case. An unknown extension still succeeds and gives CvTranslatorNone, while a
 * name without a point or a string in the error state gives a failing status and leaves the
 * caller's code as it was.
 */
#include "cv_test.h"

#include "CvStdString.h"
#include "CvTranslatorCode.h"

namespace {

using FileTypeTest = CvTest;

TEST_F(FileTypeTest, ExtensionsMapToTheirFormatsInAnyCase) {
    struct Case {
        const char* name;
        CvTranslatorCode code;
    };
    const Case cases[] = {
        {"part.igs", CvTranslatorIges},
        {"PART.IGS", CvTranslatorIges},
        {"part.iges", CvTranslatorIges},
        {"archive.tar.iges", CvTranslatorIges},
        {"a.vda", CvTranslatorVdafs},
        {"a.vds", CvTranslatorVdafs},
        {"a.VdaFs", CvTranslatorVdafs},
        {"a.stp", CvTranslatorStep},
        {"a.ste", CvTranslatorStep},
        {"a.Step", CvTranslatorStep},
        {"a.sat", CvTranslatorSat},
        {"a.iw", CvTranslatorKit},
        {".iwb", CvTranslatorKit},
        {"a.iwp", CvTranslatorIwp},
        {"a.3DM", CvTranslator3dm},
        {"a.dlv", CvTranslatorModel},
        {"a.model", CvTranslatorModel},
        {"a.exp", CvTranslatorModel},
        {"a.prt", CvTranslatorPrt},
        {"a.txt", CvTranslatorNone},
        {"a.igs2", CvTranslatorNone},
        {"a.ig", CvTranslatorNone},
        {"ends in a point.", CvTranslatorNone},
        // The whole name is searched: a folder's point counts when the file has none.
        {"/home/x.igs/part", CvTranslatorNone},
        {"/home/x.y/part.sat", CvTranslatorSat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value differs from CvTranslatorNone, so the cases that expect None show that
        // the function really writes it.
        CvTranslatorCode code = CvTranslatorPrt;
        EXPECT_EQ(CvDetermineFileType(CvStdString(c.name), code), 1000);
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(FileTypeTest, NameWithoutAPointLeavesTheCode) {
    CvTranslatorCode code = CvTranslatorSat;
    EXPECT_EQ(CvDetermineFileType(CvStdString("README"), code), 1001);
    EXPECT_EQ(CvDetermineFileType(CvStdString(""), code), 1001);
    EXPECT_EQ(code, CvTranslatorSat);
}

TEST_F(FileTypeTest, FailedStringsReportOutOfMemory) {
    CvTranslatorCode code = CvTranslatorSat;
    EXPECT_EQ(CvDetermineFileType(CvStdString(nullptr), code), 1002);
    const CvStdString name("part.igs");
    ASSERT_EQ(name.IsOkay(), 1000);
    // The name is built and checked before the failure is armed, so the allocation that fails is
    // one made inside CvDetermineFileType and not the name's own.
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(CvDetermineFileType(name, code), 1002);
    EXPECT_EQ(code, CvTranslatorSat);
}

} // namespace
