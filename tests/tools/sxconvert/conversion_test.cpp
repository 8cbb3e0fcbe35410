#include "brep_topology.h"
#include "converted_files.h"
#include "converter_run.h"
#include "cv_temp_file.h"
#include "progress_tracker_double.h"
#include "recording_logger.h"
#include "trim_loop_samples.h"

#include "SxConversion.h"
#include "SxConvertLog.h"

#include "CvIdentifier.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveConics.h"
#include "SxConvertModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using sx::test::kFixtures;

// The one B-rep of a file.
BrepTopology OnlyBrep(const std::string& path) {
    const ConvertedFile file(path);
    EXPECT_EQ(file.status, 1000) << path;
    const auto breps = file.Breps();
    EXPECT_EQ(breps.size(), 1u) << path;
    return breps.empty() ? BrepTopology{} : TopologyOf(*breps[0]);
}

TEST(SxConversion, SolidsKeepTheirTopologyThereAndBack) {
    struct Road {
        const char* fixture;
        const char* through;
    };
    for (const Road road :
         {Road{"iges_cube_solid.igs", ".sat"}, Road{"sat_cube_v700.sat", ".igs"},
          Road{"iges_cube_solid.igs", ".igs"}, Road{"sat_cube_v700.sat", ".sat"}}) {
        SCOPED_TRACE(std::string(road.fixture) + " through " + road.through);
        const std::string original = kFixtures + road.fixture;
        const std::string stem = CvTempPath(std::string("road_") + road.fixture);
        const std::string there = stem + road.through;
        const std::string back =
            stem + "_back" + std::filesystem::path(original).extension().string();
        SxConvertResult result;
        ASSERT_EQ(ConvertFile(original, there, result), 1000);
        EXPECT_EQ(result.read.breps, 1u);
        EXPECT_EQ(result.written.breps, 1u);
        EXPECT_EQ(result.written.brepFaces, 6u);
        ASSERT_EQ(ConvertFile(there, back, result), 1000);

        const BrepTopology expected = OnlyBrep(original);
        EXPECT_EQ(expected, (BrepTopology{true, 1, 6, 12, 8}));
        EXPECT_EQ(OnlyBrep(there), expected);
        EXPECT_EQ(OnlyBrep(back), expected);
    }
}

// An IGES file of two trimmed faces, one with a hole, and two free curves.
std::string WriteFacesAndCurves() {
    CvNlibTrimmedSurface holed(PlaneOverRectangle(), true);
    EXPECT_EQ(holed.AddOuterTrimLoop(new CvNlibTrimLoop(Square(0.5, 3.5, 0.5, 1.5, 1),
                                                        Square(0.5, 3.5, 0.5, 1.5),
                                                        CvNlibTrimLoopPreferenceEither, true),
                                     true),
              1000);
    EXPECT_EQ(
        holed.AddTrimLoop(new CvNlibTrimLoop(Square(1, 2, 0.75, 1.25, 1), Square(1, 2, 0.75, 1.25),
                                             CvNlibTrimLoopPreferenceEither, true),
                          true),
        1000);
    CvNlibTrimmedSurface plain(PlaneOverRectangle(), true);
    EXPECT_EQ(plain.AddOuterTrimLoop(new CvNlibTrimLoop(Square(0, 1, 0, 1, 1), Square(0, 1, 0, 1),
                                                        CvNlibTrimLoopPreferenceEither, true),
                                     true),
              1000);
    CvNlibStraight line(0, 0, 5, 3, 0, 5);
    CvNlibStraight other(0, 0, 6, 0, 3, 6);
    SxConvertModel model;
    const CvNoIdentifier id;
    EXPECT_EQ(model.PassTolerance(1e-6), 1000);
    EXPECT_EQ(model.PassTrimmedSurface(id, &holed), 1000);
    EXPECT_EQ(model.PassTrimmedSurface(id, &plain), 1000);
    EXPECT_EQ(model.PassCurve(id, &line), 1000);
    EXPECT_EQ(model.PassCurve(id, &other), 1000);
    const std::string path = CvTempPath("faces.igs");
    SxObjectCounts written;
    SxObjectCounts lost;
    CvNullLogger logger;
    EXPECT_EQ(SxWriteFile(model, path, CvExportOptions(), logger, nullptr, written, lost), 1000);
    return path;
}

TEST(SxConversion, TrimmedFacesAndFreeCurvesSurviveSatAndBack) {
    const std::string original = WriteFacesAndCurves();
    const std::string there = CvTempPath("faces.sat");
    const std::string back = CvTempPath("faces_back.igs");
    SxConvertResult result;
    ASSERT_EQ(ConvertFile(original, there, result), 1000);
    ASSERT_EQ(ConvertFile(there, back, result), 1000);

    const ConvertedFile read(original);
    ASSERT_EQ(read.status, 1000);
    EXPECT_EQ(read.counts.trimmedSurfaces, 2u);
    EXPECT_EQ(read.counts.curves, 2u);
    // SAT keeps a face only in a body: each trimmed surface comes back as a one-face B-rep.
    for (const std::string& path : {there, back}) {
        const ConvertedFile file(path);
        ASSERT_EQ(file.status, 1000) << path;
        EXPECT_EQ(file.counts.breps, 2u) << path;
        EXPECT_EQ(file.counts.brepFaces, 2u) << path;
        EXPECT_EQ(file.counts.curves, 2u) << path;
    }
}

TEST(SxConversion, RequestsThatCannotWorkAreRefused) {
    SxConvertRequest request;
    request.input = kFixtures + "sat_cube_v700.sat";
    request.output = CvTempPath("cube.step");
    EXPECT_NE(SxRequestProblem(request).find("cannot tell the format"), std::string::npos);
    request.output = kFixtures + "../fixtures/sat_cube_v700.sat";
    EXPECT_NE(SxRequestProblem(request).find("is the input"), std::string::npos);
    sx::test::RecordingLogger logger;
    SxConvertLog log(logger, nullptr);
    SxConvertResult result;
    EXPECT_EQ(SxConvert(request, log, nullptr, result), 1001);
    request.output = CvTempPath("cube.SAT");
    EXPECT_EQ(SxRequestProblem(request), "");
}

TEST(SxConversion, FailedOrStoppedConversionsLeaveNoOutput) {
    const std::string garbage = CvWriteTempFile("garbage.igs", "this is not an IGES file\n");
    const std::string truncatedSat = CvWriteTempFile(
        "truncated.sat", CvReadWholeFile(kFixtures + "sat_cube_v700.sat").substr(0, 300));
    // A reader that takes what it could read of an IGES file ending early still fails the
    // conversion with the status of the missing section.
    const std::string truncatedIges = CvWriteTempFile(
        "truncated.igs", CvReadWholeFile(kFixtures + "iges_cube_solid.igs").substr(0, 2000));
    const std::string existing = CvWriteTempFile("existing.sat", "old content");
    SxConvertResult result;
    struct Case {
        std::string input;
        long status;
    };
    for (const Case& k : {Case{garbage, 2003}, Case{truncatedSat, 0}, Case{truncatedIges, 2012}}) {
        const std::string output = CvTempPath("failed.sat");
        const long status = ConvertFile(k.input, output, result);
        if (k.status != 0) {
            EXPECT_EQ(status, k.status) << k.input;
        } else {
            EXPECT_NE(status, 1000) << k.input;
        }
        EXPECT_FALSE(std::filesystem::exists(output)) << k.input;
    }
    EXPECT_EQ(
        ConvertFile(kFixtures + "iges_cube_solid.igs", CvTempPath("no_folder/out.sat"), result),
        2004);

    // A tracker that answers the first tick of the writing with a stop.
    sx::test::RecordingProgressTracker tracker;
    ASSERT_EQ(
        ConvertFile(kFixtures + "sat_cube_v700.sat", CvTempPath("counted.sat"), result, &tracker),
        1000);
    const auto firstWritingTick =
        std::find(tracker.calls.rbegin(), tracker.calls.rend(), "start 1").base();
    ASSERT_NE(firstWritingTick, tracker.calls.begin());
    sx::test::RecordingProgressTracker stopping;
    stopping.FailCall(static_cast<unsigned>(firstWritingTick - tracker.calls.begin()) + 1, 1001);
    EXPECT_EQ(ConvertFile(kFixtures + "sat_cube_v700.sat", existing, result, &stopping), 1001);
    EXPECT_EQ(CvReadWholeFile(existing), "old content");
}

} // namespace
