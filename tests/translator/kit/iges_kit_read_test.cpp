// Reading IGES files straight into kit objects: the fixtures arrive as the object-model reader
// hands them over, converted; the summary lines; emptied arrays; the caller's file model; the
// receptacle's refusal and the read switches.
#include "answering_receptacle.h"
#include "converted_brep.h"
#include "kit_read.h"
#include "kit_test.h"
#include "recording_receptacle.h"

#include "CvHeaderInfo.h"
#include "CvIgesAITEPA.h"
#include "CvIgesFile.h"
#include "CvTSLibIgesRead.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using sx::test::FixturePath;
using sx::test::KitReadArrays;
using sx::test::RecordingLogger;
using sx::test::RecordingReceptacle;

namespace {

// The lines of the log that begin with prefix, in order.
std::vector<std::string> LinesStarting(const RecordingLogger& logger, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : logger.calls) {
        if (line.starts_with(prefix))
            lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SummaryLines(const RecordingLogger& logger) {
    // The "Created" lines come first and the "Didn't attempt" lines after them, whatever their
    // order in the log, so expected lists have to be written that way. Within each group the log's
    // order is kept.
    std::vector<std::string> lines = LinesStarting(logger, "0 Created ");
    for (const std::string& line : LinesStarting(logger, "0 Didn't attempt"))
        lines.push_back(line);
    return lines;
}

// The logger and header are shared by the reads of one test. logger.calls grows from read to read,
// so it has to be cleared before the summary of a further read is compared.
class IgesKitReadTest : public KitTest {
protected:
    // R2 of fixture into every array.
    long Read(const std::string& fixture, const CvImportOptions& options, KitReadArrays& into) {
        return CvTSLibIgesRead(context, FixturePath(fixture).c_str(), logger, options, header,
                               &into.points, &into.curves, &into.surfaces, &into.breps,
                               &into.instances, nullptr);
    }

    // With allSurfacesAsBreps off, a surface can arrive as an IwSurface instead of in a brep.
    // iges_read_surfaces.igs then gives one surface and one brep; with surfaces as breps switched
    // on it gives none and two, as the integer switches below show.
    static CvImportOptions SurfacesAsSurfaces() {
        CvImportOptions options;
        options.allSurfacesAsBreps = false;
        return options;
    }

    RecordingLogger logger;
    CvHeaderInfo header;
};

struct FixtureCase {
    const char* file;
    std::vector<std::string> summary;
};

TEST_F(IgesKitReadTest, FixturesArriveAsTheObjectModelReaderPassesThem) {
    // The summary lines run in the order points, curves, surfaces, breps, instances. They fix the
    // counts independently of the model reader, so an error common to both ways of reading still
    // shows.
    const FixtureCase cases[] = {
        {"iges_read_objects.igs",
         {"0 Created 3 IwPoints", "0 Created 1 IwCurves", "0 Created 0 IwSurfaces",
          "0 Created 0 IwBreps with 0 IwFaces", "0 Created 0 IwAssemblyInstances"}},
        {"iges_read_trimmed.igs",
         {"0 Created 0 IwPoints", "0 Created 0 IwCurves", "0 Created 0 IwSurfaces",
          "0 Created 3 IwBreps with 3 IwFaces", "0 Created 0 IwAssemblyInstances"}},
        {"iges_read_surfaces.igs",
         {"0 Created 0 IwPoints", "0 Created 0 IwCurves", "0 Created 1 IwSurfaces",
          "0 Created 1 IwBreps with 1 IwFaces", "0 Created 1 IwAssemblyInstances"}},
        {"iges_cube_solid.igs",
         {"0 Created 0 IwPoints", "0 Created 0 IwCurves", "0 Created 0 IwSurfaces",
          "0 Created 1 IwBreps with 6 IwFaces", "0 Created 0 IwAssemblyInstances"}},
        {"iges_cylinder_solid.igs",
         {"0 Created 0 IwPoints", "0 Created 0 IwCurves", "0 Created 0 IwSurfaces",
          "0 Created 1 IwBreps with 3 IwFaces", "0 Created 0 IwAssemblyInstances"}},
        // Edges with their own copies of the corners, half circles from a seam rounded off it.
        {"iges_kit_disc_own_corners.igs",
         {"0 Created 0 IwPoints", "0 Created 0 IwCurves", "0 Created 0 IwSurfaces",
          "0 Created 1 IwBreps with 3 IwFaces", "0 Created 0 IwAssemblyInstances"}},
        // Half cones of revolution stopping just short of the apex, and a disc.
        {"iges_kit_cone_short_of_apex.igs",
         {"0 Created 0 IwPoints", "0 Created 0 IwCurves", "0 Created 0 IwSurfaces",
          "0 Created 3 IwBreps with 3 IwFaces", "0 Created 0 IwAssemblyInstances"}},
        // A sphere face by its pole, its seam edge at the end of the turn.
        {"iges_kit_sphere_pole_seam.igs",
         {"0 Created 0 IwPoints", "0 Created 0 IwCurves", "0 Created 0 IwSurfaces",
          "0 Created 1 IwBreps with 1 IwFaces", "0 Created 0 IwAssemblyInstances"}},
        // Boundaries refused for want of curves; an instance read without its own attributes.
        {"iges_boundary_without_curves.igs",
         {"0 Created 0 IwPoints", "0 Created 1 IwCurves", "0 Created 0 IwSurfaces",
          "0 Created 0 IwBreps with 0 IwFaces", "0 Created 0 IwAssemblyInstances"}},
        {"iges_subfigure_own_attributes.igs",
         {"0 Created 0 IwPoints", "0 Created 0 IwCurves", "0 Created 0 IwSurfaces",
          "0 Created 0 IwBreps with 0 IwFaces", "0 Created 1 IwAssemblyInstances"}},
    };
    for (const FixtureCase& fixture : cases) {
        SCOPED_TRACE(fixture.file);
        // The same file read by the object-model route, whose points, samples and face counts
        // serve as the expected values for the kit read below.
        const sx::test::ModelObjects model = sx::test::ReadModel(fixture.file);
        KitReadArrays arrays;
        logger.calls.clear();
        ASSERT_EQ(Read(fixture.file, SurfacesAsSurfaces(), arrays), 1000);

        // Sizes are asserted before the loops index both sides with the same i. Comparing by index
        // also demands that the objects arrive in the same order.
        ASSERT_EQ(arrays.points.GetSize(), model.points.size());
        for (unsigned long i = 0; i < arrays.points.GetSize(); ++i)
            EXPECT_LE(arrays.points[i].DistanceBetween(model.points[i]), 1e-12);

        ASSERT_EQ(arrays.curves.GetSize(), model.curveSamples.size());
        // Sample points of the model's curve must lie within 1e-6 of the kit curve. Parameters are
        // not compared, so the two curves may be parametrised differently.
        for (unsigned long i = 0; i < arrays.curves.GetSize(); ++i) {
            for (const IwVector3d& p : model.curveSamples[i])
                EXPECT_LE(sx::test::DistanceToCurves(p, {arrays.curves[i]}), 1e-6);
        }

        ASSERT_EQ(arrays.surfaces.GetSize(), model.surfaceSamples.size());
        for (unsigned long i = 0; i < arrays.surfaces.GetSize(); ++i) {
            for (const IwVector3d& p : model.surfaceSamples[i])
                EXPECT_LE(sx::test::DistanceToSurface(*arrays.surfaces[i], p), 1e-6);
        }

        ASSERT_EQ(arrays.breps.GetSize(), model.faceCounts.size());
        for (unsigned long i = 0; i < arrays.breps.GetSize(); ++i) {
            EXPECT_EQ(sx::test::FaceCount(*arrays.breps[i]), model.faceCounts[i]);
            ExpectHealed(*arrays.breps[i]);
        }
        EXPECT_EQ(arrays.instances.GetSize(), model.instances);
        EXPECT_EQ(SummaryLines(logger), fixture.summary);
        // rfind from position 0 can match at the very start alone, so npos means that the line
        // does not begin with "not created".
        for (const std::string& call : logger.calls)
            EXPECT_EQ(call.rfind("not created", 0), std::string::npos) << call;
    }
}

TEST_F(IgesKitReadTest, SummaryNamesTheKindsNotAskedForAndCountsExplodedFaces) {
    CvImportOptions exploded;
    exploded.explodeSolids = true;
    struct Case {
        const char* name;
        const CvImportOptions options;
        std::vector<std::string> summary;
    };
    // Whole, the cube arrives as one brep with six faces; exploded, as six breps. The face total
    // stays 6 while the brep count changes.
    const Case cases[] = {
        {"whole", CvImportOptions(), {"0 Created 1 IwBreps with 6 IwFaces"}},
        {"exploded", exploded, {"0 Created 6 IwBreps with 6 IwFaces"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IwTA<IwBrep*> breps;
        logger.calls.clear();
        // Null for an array means that its kind is not asked for, which gives the four "Didn't
        // attempt" lines below.
        ASSERT_EQ(CvTSLibIgesRead(context, FixturePath("iges_cube_solid.igs").c_str(), logger,
                                  c.options, header, nullptr, nullptr, nullptr, &breps, nullptr,
                                  nullptr),
                  1000);
        // The plain IwTA holds bare pointers, so the breps made by the read are deleted here by
        // hand.
        for (unsigned long i = 0; i < breps.GetSize(); ++i)
            delete breps[i];
        std::vector<std::string> expected = c.summary;
        expected.insert(expected.end(), {"0 Didn't attempt to create IwPoints",
                                         "0 Didn't attempt to create IwCurves",
                                         "0 Didn't attempt to create IwSurfaces",
                                         "0 Didn't attempt to create IwAssemblyInstances"});
        EXPECT_EQ(SummaryLines(logger), expected);
    }
}

// Objects the caller already had in the arrays; they stay the caller's.
struct Earlier {
    explicit Earlier(const IwContext& context)
        : brep(new (context) IwBrep()),
          instance(new (context) IwAssemblyInstance("earlier", nullptr, IwAxis2Placement(),
                                                    IwVector3d(1, 1, 1), false)) {}

    std::unique_ptr<IwBrep> brep;
    std::unique_ptr<IwAssemblyInstance> instance;

    // Lends bare pointers while the unique_ptrs keep ownership. The read must therefore drop these
    // entries without deleting the objects, which would otherwise be deleted twice.
    void PlaceIn(KitReadArrays& arrays) const {
        arrays.points.Add(IwVector3d(9, 9, 9));
        arrays.breps.Add(brep.get());
        arrays.instances.Add(instance.get());
    }
};

TEST_F(IgesKitReadTest, ArrayFormsEmptyTheGivenArraysFirst) {
    const std::string cube = FixturePath("iges_cube_solid.igs");
    const Earlier earlier(context);
    {
        KitReadArrays arrays;
        earlier.PlaceIn(arrays);
        ASSERT_EQ(Read("iges_cube_solid.igs", CvImportOptions(), arrays), 1000);
        EXPECT_EQ(arrays.points.GetSize(), 0u);
        ASSERT_EQ(arrays.breps.GetSize(), 1u);
        // The earlier brep is still alive, so its address cannot have been reused, and a different
        // pointer proves a new object.
        EXPECT_NE(arrays.breps[0], earlier.brep.get());
        EXPECT_EQ(arrays.instances.GetSize(), 0u);
    }
    {
        KitReadArrays arrays;
        earlier.PlaceIn(arrays);
        // The form called next takes no instance array, so it would leave the earlier instance in
        // place. It is taken out because it belongs to earlier, not to arrays.
        arrays.instances.RemoveAll();
        ASSERT_EQ(CvTSLibIgesRead(context, cube.c_str(), logger, nullptr, 0, header, &arrays.points,
                                  &arrays.curves, 1, &arrays.surfaces, 1, &arrays.breps, 1, 0,
                                  nullptr),
                  1000);
        EXPECT_EQ(arrays.points.GetSize(), 0u);
        ASSERT_EQ(arrays.breps.GetSize(), 1u);
        EXPECT_NE(arrays.breps[0], earlier.brep.get());
    }
}

// The directory entries of the cube fixture.
constexpr unsigned kCubeEntities = 34;

TEST_F(IgesKitReadTest, CallersFileModelKeepsTheParsedFile) {
    // The caller supplies the file model, so the parsed directory entries can still be counted
    // after the read has returned.
    CvIgesFile file;
    CvIgesAITEPAHandler handler;
    KitReadArrays arrays;
    ASSERT_EQ(CvTSLibIgesRead(context, FixturePath("iges_cube_solid.igs").c_str(), logger,
                              CvImportOptions(), file, handler, header, &arrays.points,
                              &arrays.curves, &arrays.surfaces, &arrays.breps, nullptr),
              1000);
    EXPECT_EQ(file.CountDirectoryEntities(), kCubeEntities);
    EXPECT_EQ(arrays.breps.GetSize(), 1u);
    // This form has no instance array to pass, so the summary has one line each for points,
    // curves, surfaces and breps.
    EXPECT_EQ(SummaryLines(logger).size(), 4u) << "no instance line without an instance array";
}

// A receptacle that keeps the whole parsed file for itself.
class IgesFileKeepingReceptacle
    : public sx::test::AnsweringReceptacle<CvTSLibIgesReceptacleInterface> {
public:
    // The override is const but gives out a pointer through which the reader fills the model,
    // which is why file is mutable.
    CvIgesFile* ShouldFillThisIgesFile() const override { return &file; }
    mutable CvIgesFile file;
};

TEST_F(IgesKitReadTest, OnlyARealIgesReceptacleIsAskedForTheFileModel) {
    const std::string cube = FixturePath("iges_cube_solid.igs");
    IgesFileKeepingReceptacle keeping;
    ASSERT_EQ(cviges_ReadIges(context, cube.c_str(), 0, logger, keeping, nullptr), 1000);
    EXPECT_EQ(keeping.file.CountDirectoryEntities(), kCubeEntities);

    sx::test::ClaimingReceptacle<CvTranslatorIges> claiming;
    ASSERT_EQ(cviges_ReadIges(context, cube.c_str(), 0, logger, claiming, nullptr), 1000);
    ASSERT_EQ(claiming.breps.size(), 1u);
    EXPECT_EQ(sx::test::FaceCount(*claiming.breps[0]), 6u);
}

TEST_F(IgesKitReadTest, ReceptaclesRefusalEndsTheReadWithItsStatus) {
    RecordingReceptacle receptacle;
    // The header, the counts, then the first of the trimmed surfaces.
    receptacle.FailCall(3, 2311);
    EXPECT_EQ(cviges_ReadIges(context, FixturePath("iges_read_trimmed.igs").c_str(), 0, logger,
                              receptacle, nullptr),
              2311);
    // Calls starting with "Should" are questions put to the receptacle, not data passed to it, so
    // they are left out of the count.
    std::vector<std::string> passes;
    for (const std::string& call : receptacle.calls) {
        if (!call.starts_with("Should"))
            passes.push_back(call);
    }
    // A complete read of this fixture yields three breps. Three passes with a trimmed surface last
    // show that nothing more was passed after the refusal.
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_TRUE(passes[2].starts_with("trimmed surface ")) << passes[2];
}

TEST_F(IgesKitReadTest, FailedSummaryLineEndsTheSummary) {
    const std::string cube = FixturePath("iges_cube_solid.igs");
    KitReadArrays first;
    ASSERT_EQ(Read("iges_cube_solid.igs", CvImportOptions(), first), 1000);
    // The first read measures the log so that the second can be made to fail at a place counted
    // from the end. If it logged 40 calls, 10 of them frames, 30 could fail; the five summary
    // lines would be calls 26 to 30, and 30 - 2 = 28 is the third of them.
    const size_t total = logger.calls.size();
    // Entity frames are not counted among the calls that can fail.
    const auto frames =
        std::count_if(logger.calls.begin(), logger.calls.end(),
                      [](const auto& call) { return call.starts_with("begin ") || call == "end"; });
    logger.calls.clear();
    // The third of the five summary lines, the surface line, fails.
    logger.FailCall(static_cast<unsigned>(total - frames) - 2, 2004);
    KitReadArrays second;
    EXPECT_EQ(Read("iges_cube_solid.igs", CvImportOptions(), second), 2004);
    // The failed line itself is logged and the two after it are not, hence total - 2 entries.
    ASSERT_EQ(logger.calls.size(), total - 2);
    EXPECT_EQ(logger.calls.back(), "0 Created 0 IwSurfaces");
}

TEST_F(IgesKitReadTest, NameThatCannotBeCopiedGives1002) {
    // The three ways in that are tried here, by receptacle, by options and by integer switches,
    // must agree on 1002 for a null file name.
    RecordingReceptacle receptacle;
    EXPECT_EQ(cviges_ReadIges(context, nullptr, 0, logger, receptacle, nullptr), 1002);
    KitReadArrays arrays;
    EXPECT_EQ(CvTSLibIgesRead(context, nullptr, logger, CvImportOptions(), header, nullptr,
                              &arrays.curves, nullptr, &arrays.breps, nullptr, nullptr),
              1002);
    EXPECT_EQ(cviges_ReadIges(context, nullptr, &arrays.curves, 1, nullptr, 1, &arrays.breps, 1, 0,
                              nullptr),
              1002);
}

TEST_F(IgesKitReadTest, MissingFileEndsWithTheReadersStatusAndNoSummary) {
    KitReadArrays arrays;
    const long status = Read("no_such_file.igs", CvImportOptions(), arrays);
    // The exact status is left open. What is fixed is that it is not success, that no summary line
    // is logged and that no brep arrives.
    EXPECT_NE(status, 1000);
    EXPECT_TRUE(SummaryLines(logger).empty());
    EXPECT_EQ(arrays.breps.GetSize(), 0u);
}

TEST_F(IgesKitReadTest, IntegerSwitchesAreOnOnlyWhenOne) {
    struct Case {
        int surfacesAsBreps;
        int independentCurvesOnly;
        unsigned long surfaces, breps;
        bool curvesArrive;
    };
    // The values 2 and -1 are neither 0 nor 1 and must act as off. With surfacesAsBreps at 1 the
    // file gives no surface and two breps; with 2 or 0, one of each. Curves follow
    // independentCurvesOnly in the same way: held back at 1, let through at 0 and -1.
    const Case cases[] = {
        {1, 1, 0, 2, false},
        {2, 1, 1, 1, false},
        {0, 0, 1, 1, true},
        {1, -1, 0, 2, true},
    };
    const std::string file = FixturePath("iges_read_surfaces.igs");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.surfacesAsBreps << " " << c.independentCurvesOnly);
        KitReadArrays arrays;
        ASSERT_EQ(CvTSLibIgesRead(context, file.c_str(), logger, nullptr, 0, header, &arrays.points,
                                  &arrays.curves, c.independentCurvesOnly, &arrays.surfaces, 1,
                                  &arrays.breps, c.surfacesAsBreps, 0, nullptr),
                  1000);
        EXPECT_EQ(arrays.surfaces.GetSize(), c.surfaces);
        EXPECT_EQ(arrays.breps.GetSize(), c.breps);
        EXPECT_EQ(arrays.curves.GetSize() > 0, c.curvesArrive);
    }
}

TEST_F(IgesKitReadTest, ShortFormsReadAsTheFullForm) {
    const std::string file = FixturePath("iges_read_surfaces.igs");
    KitReadArrays full;
    ASSERT_EQ(CvTSLibIgesRead(context, file.c_str(), logger, nullptr, 0, header, nullptr,
                              &full.curves, 1, &full.surfaces, 1, &full.breps, 0, 0, nullptr),
              1000);
    // Points are not asked for, so the first "Created" line is that of the curves. It counts 0
    // because independentCurvesOnly is 1, which holds back the curves of this file.
    const std::vector<std::string> fullSummary = SummaryLines(logger);
    EXPECT_EQ(fullSummary[0], "0 Created 0 IwCurves");

    // Without this the summary of the second read would be mixed with the lines of the first.
    logger.calls.clear();
    KitReadArrays viaLogger;
    ASSERT_EQ(cviges_ReadIges(context, file.c_str(), logger, &viaLogger.curves, 1,
                              &viaLogger.surfaces, 1, &viaLogger.breps, 0, 0, nullptr),
              1000);
    EXPECT_EQ(SummaryLines(logger), fullSummary);

    // This form takes no logger, so the numbers of surfaces and breps stand in for the summary.
    KitReadArrays silent;
    ASSERT_EQ(cviges_ReadIges(context, file.c_str(), &silent.curves, 1, &silent.surfaces, 1,
                              &silent.breps, 0, 0, nullptr),
              1000);
    EXPECT_EQ(silent.surfaces.GetSize(), full.surfaces.GetSize());
    EXPECT_EQ(silent.breps.GetSize(), full.breps.GetSize());
}

} // namespace
