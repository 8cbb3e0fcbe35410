/*
 * Writes a small model to an IGES file by path and compares the text with that of an export into a
 * CvIgesFile followed by CvIgesFileWriter, then reads the file back into objects. The second test
 * makes the write fail in the export, in the file writer and at the target's folder, and checks
 * that the old file and the folder listing stay as they were. Each test works in its own scratch
 * folder, so a leftover temporary file would show up in the listing.
 */
#include "cv_temp_file.h"
#include "recording_logger.h"

#include "CvIgesFile.h"
#include "CvIgesWriter.h"
#include "CvNlibCurveConics.h"
#include "CvNlibExporterInterface.h"
#include "CvNlibIgesCreator.h"
#include "CvNlibIgesRead.h"
#include "CvNlibIgesWrite.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

namespace {

// The entries of a folder, by name.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared
    // with fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}

// The file's text with every time stamp (YYYYMMDD.HHMMSS) masked, so that two writes a second
// apart compare equal.
std::string WithoutTimeStamps(const std::string& text) {
    static const std::regex stamp("[0-9]{8}\\.[0-9]{6}");
    return std::regex_replace(text, stamp, "YYYYMMDD.HHMMSS");
}

// Objects to write: one point and one straight line.
struct SmallModel {
    // The vectors hold addresses of this object's own members, so a copy of the model would still
    // point into the original.
    SmallModel() {
        points.push_back(&point);
        EXPECT_EQ(points.IsOkay(), 1000);
        curves.push_back(&line);
        EXPECT_EQ(curves.IsOkay(), 1000);
    }
    CvNlibPoint point{1.0, 2.0, 3.0};
    CvNlibStraight line{CvMakePoint(0, 0, 0), CvMakePoint(4, 5, 6)};
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
};

} // namespace

TEST(IgesWrite, WritesTheSameBytesAsTheWriterInPlaceAndReadsBack) {
    SmallModel model;
    const std::string folder = CvTempPath("iges_write_bytes");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/model.igs";
    ASSERT_EQ(CvNlibIgesWrite(path.c_str(), 0.001, model.points, model.curves, model.surfaces,
                              model.trimmed, nullptr),
              1000);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"model.igs"});

    // The same model, path and tolerance go through the export a second time, so whatever it
    // derives from them agrees with the first file.
    CvIgesFile file;
    CvNlibIgesCreator creator(file, 0.001);
    ASSERT_EQ(CvNlibExport(creator, path.c_str(), model.points, model.curves, model.surfaces,
                           model.trimmed, CvStdVector<CvNlibBrep*>(), nullptr),
              1000);
    sx::test::RecordingLogger logger;
    std::ostringstream inPlace;
    ASSERT_EQ(CvIgesFileWriter(file, inPlace, logger).Write(), 1000);
    EXPECT_EQ(WithoutTimeStamps(CvReadWholeFile(path)), WithoutTimeStamps(inPlace.str()));

    CvNlibStack workspace;
    double tolerance = 0;
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
    ASSERT_EQ(CvNlibIgesRead(path.c_str(), workspace(), false, tolerance, points, curves, surfaces,
                             trimmed, nullptr),
              1000);
    // The variable started at 0, so 0.001 can only have come from the file.
    EXPECT_DOUBLE_EQ(tolerance, 0.001);
    ASSERT_EQ(points.size(), 1u);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(points[0]->GetPoint().z, 3.0);
    point start{}, end{};
    ASSERT_EQ(curves[0]->GetEndPoints(start, end), 1000);
    EXPECT_EQ(end.y, 5.0);
    // The objects read belong to the caller, so the test deletes them itself.
    delete points[0];
    delete curves[0];

    // The plain form writes raw arrays: 0 for success.
    point raw[2] = {CvMakePoint(1, 1, 1), CvMakePoint(2, 2, 2)};
    const std::string rawPath = folder + "/raw.igs";
    // The null arrays are acceptable because their counts are 0; a null array with a count of 1
    // makes the export fail.
    EXPECT_EQ(CvNlibIgesWrite(rawPath.c_str(), 0.01, 2, raw, 0, nullptr, 0, nullptr), 0);
    EXPECT_NE(CvReadWholeFile(rawPath).find("116,"), std::string::npos);
}

TEST(IgesWrite, FailuresLeaveTheTargetAloneAndNoTemporaryFile) {
    SmallModel model;
    const std::string folder = CvTempPath("iges_write_failures");
    std::filesystem::create_directories(folder);
    const std::string target = folder + "/existing.igs";
    // The relative name resolves under the same scratch root as CvTempPath, so this creates the
    // file that target names.
    CvWriteTempFile("iges_write_failures/existing.igs", "old content");

    // A curve array that is missing fails the export: status, 1 from the plain form.
    EXPECT_EQ(CvNlibIgesWriteRaw(target.c_str(), 0.001, 0, nullptr, 1, nullptr, 0, nullptr), 1001);
    EXPECT_EQ(CvNlibIgesWrite(target.c_str(), 0.001, 0, nullptr, 1, nullptr, 0, nullptr), 1);
    EXPECT_EQ(CvReadWholeFile(target), "old content");

    // A subscript too wide for its columns makes the file writer fail after the export
    // succeeded.
    CvNlibPoint labelled(1, 0, 0);
    auto* label = new CvNlibLabel;
    // The label itself accepts the value. It fails later, because a directory field has eight
    // columns and 123456789 has nine digits.
    ASSERT_EQ(label->SetLabel(CvStdString("P"), 123456789), 1000);
    labelled.AddAttribute(label);
    model.points.push_back(&labelled);
    EXPECT_NE(CvNlibIgesWrite(target.c_str(), 0.001, model.points, model.curves, model.surfaces,
                              model.trimmed, nullptr),
              1000);
    // The failed write got past the export, so unchanged content shows that the target is not
    // replaced before the new file is complete.
    EXPECT_EQ(CvReadWholeFile(target), "old content");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"existing.igs"});

    // A folder that does not exist cannot take the file; a null name is refused.
    model.points.pop_back();
    const std::string unwritable = folder + "/no_such_folder/out.igs";
    EXPECT_EQ(CvNlibIgesWrite(unwritable.c_str(), 0.001, model.points, model.curves, model.surfaces,
                              model.trimmed, nullptr),
              2004);
    // The plain form reports 1 where the vector form gives the status 2004.
    EXPECT_EQ(CvNlibIgesWrite(unwritable.c_str(), 0.001, 0, nullptr, 0, nullptr, 0, nullptr), 1);
    EXPECT_EQ(CvNlibIgesWrite(nullptr, 0.001, 0, nullptr, 0, nullptr, 0, nullptr), 1);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"existing.igs"});
}
