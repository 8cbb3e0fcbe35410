/*
 * Builds small solids in memory, writes them with SxWriteFile, sends the files through ConvertFile
 * between IGES and SAT, and reads them back to compare counts, units and positions.
 * WriteInchAssembly supplies the IGES input of the first test, while the second writes its SAT
 * file straight from a model. The conversions form a chain in which one output is the next input,
 * so a failed step ends the test at once. The status calls here must return 1000.
 */
#include "converted_files.h"
#include "cv_temp_file.h"
#include "nlib_matrices.h"
#include "recording_logger.h"
#include "shell_samples.h"

#include "SxConversion.h"
#include "SxConvertLog.h"
#include "SxConvertModel.h"

#include "CvHeaderInfo.h"
#include "CvIdentifier.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionBrep.h"
#include "CvUnits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool InInches(const ConvertedFile& file) {
    const CvHeaderInfo& header = file.model.GetHeader();
    if (!header.IsGlobalUnitsPresent())
        return false;
    // Both start at values that fail the test below, so a call that left them unset could not pass
    // as inches.
    CvUnits units = CvMillimeters;
    double scale = 0.0;
    header.GetGlobalUnits(units, scale);
    return units == CvInches && scale == 1.0;
}

// The smallest x of each B-rep's box, in order.
std::vector<double> BodyPositions(const ConvertedFile& file) {
    std::vector<double> positions;
    for (const CvNlibBrep* brep : file.Breps()) {
        minmaxbox box{};
        // The ASSERT macros need a function returning void, so the helpers that return a value use
        // EXPECT and carry on after a failure.
        EXPECT_EQ(brep->GetMinMaxBox(box), 1000);
        positions.push_back(box.xmin);
    }
    // Sorted so that callers can compare by index whatever order the file lists its bodies in.
    std::sort(positions.begin(), positions.end());
    return positions;
}

// An IGES file of one assembly, a unit cube, placed at x = 0 and x = 5, in inches.
std::string WriteInchAssembly() {
    CvNlibSolidComponents store;
    AddCube(store);
    auto* cube = new CvNlibBrep(store);
    EXPECT_EQ(cube->Create(NewShell(store, FaceRange(0, 6)), true, false), 1000);
    auto* assembly = new CvNlibAssembly;
    EXPECT_EQ(assembly->AddObject(cube), 1000);
    CvNlibAssemblyInstance first(assembly);
    // Both instances share one assembly and only this one is moved, so the single cube stands for
    // two bodies of six faces each.
    CvNlibAssemblyInstance second(assembly);
    CvNlibStack ws;
    EXPECT_EQ(second.Transform(MakeTranslation(ws(), 5, 0, 0)), 1000);

    SxConvertModel model;
    CvHeaderInfo header;
    EXPECT_EQ(header.SetGlobalUnits(CvInches, 1.0), 1000);
    const CvNoIdentifier id;
    EXPECT_EQ(model.PassHeader(header), 1000);
    EXPECT_EQ(model.PassTolerance(1e-4), 1000);
    EXPECT_EQ(model.PassAssemblyInstance(id, &first), 1000);
    EXPECT_EQ(model.PassAssemblyInstance(id, &second), 1000);
    const std::string path = CvTempPath("assembly_in.igs");
    SxObjectCounts written;
    SxObjectCounts lost;
    CvNullLogger logger;
    EXPECT_EQ(SxWriteFile(model, path, CvExportOptions(), logger, nullptr, written, lost), 1000);
    // Counts placements, not distinct assemblies: the shared one counts twice.
    EXPECT_EQ(written.assemblyInstances, 2u);
    return path;
}

TEST(SxConversionAssembly, InstancesStayInIgesAndArrivePlacedThroughSat) {
    const std::string original = WriteInchAssembly();
    const std::string copy = CvTempPath("assembly_copy.igs");
    const std::string placed = CvTempPath("assembly_placed.sat");
    const std::string back = CvTempPath("assembly_back.igs");
    SxConvertResult result;
    ASSERT_EQ(ConvertFile(original, copy, result), 1000);
    ASSERT_EQ(ConvertFile(original, placed, result), 1000);
    ASSERT_EQ(ConvertFile(placed, back, result), 1000);

    for (const std::string& path : {original, copy}) {
        const ConvertedFile file(path);
        ASSERT_EQ(file.status, 1000) << path;
        EXPECT_EQ(file.counts.assemblyInstances, 2u) << path;
        // The cubes are reached only through the instances, so they do not count as B-reps of
        // their own.
        EXPECT_EQ(file.counts.breps, 0u) << path;
        // The faces of the B-reps inside the instances are counted with them.
        EXPECT_EQ(file.counts.assemblyFaces, 12u) << path;
        EXPECT_EQ(file.counts.Describe(), "2 assembly instances (12 faces)") << path;
        EXPECT_TRUE(InInches(file)) << path;
    }
    // SAT has no assemblies: the bodies come placed where the instances put them.
    for (const std::string& path : {placed, back}) {
        const ConvertedFile file(path);
        ASSERT_EQ(file.status, 1000) << path;
        // Holds for the IGES made from the SAT too: its bodies stay separate B-reps and are not
        // gathered into instances again.
        EXPECT_EQ(file.counts.assemblyInstances, 0u) << path;
        EXPECT_EQ(file.counts.breps, 2u) << path;
        // The 12 faces counted under assemblyFaces above now belong to the bodies: 2 x 6.
        EXPECT_EQ(file.counts.brepFaces, 12u) << path;
        EXPECT_TRUE(InInches(file)) << path;
        const std::vector<double> positions = BodyPositions(file);
        // Stops before the indexing below if a body is absent.
        ASSERT_EQ(positions.size(), 2u);
        // A B-rep's box has a small margin round its faces.
        EXPECT_NEAR(positions[0], 0.0, 0.01);
        EXPECT_NEAR(positions[1], 5.0, 0.01);
    }
}

TEST(SxConversionAssembly, InstanceOfNonManifoldSheetArrivesWholeInSat) {
    // A cube and an open sheet of three triangles meeting on one edge, kept as three one-face
    // shells the way a non-manifold shell is read, placed by one instance.
    CvNlibSolidComponents cubeStore;
    AddCube(cubeStore);
    auto* cube = new CvNlibBrep(cubeStore);
    ASSERT_EQ(cube->Create(NewShell(cubeStore, FaceRange(0, 6)), true, false), 1000);
    CvNlibSolidComponents sheetStore;
    AddTwoTriangles(sheetStore);
    // Becomes face 2 of the store, after the two triangles, and meets them on the edge from (1, 0,
    // 0) to (0, 1, 0).
    AddPolygonFace(sheetStore,
                   {CvMakePoint(1, 0, 0), CvMakePoint(0, 1, 0), CvMakePoint(0.5, 0.5, 1)});
    CvStdVector<CvNlibShell*> shells;
    for (unsigned face = 0; face < 3; ++face)
        shells.push_back(NewShell(sheetStore, FaceRange(face, 1)));
    ASSERT_EQ(shells.IsOkay(), 1000);
    auto* sheet = new CvNlibBrep(sheetStore);
    // One B-rep takes all three shells, so the sheet counts as one body.
    ASSERT_EQ(sheet->CreateOpenShell(shells, false), 1000);
    auto* assembly = new CvNlibAssembly;
    ASSERT_EQ(assembly->AddObject(cube), 1000);
    ASSERT_EQ(assembly->AddObject(sheet), 1000);
    CvNlibAssemblyInstance instance(assembly);

    SxConvertModel model;
    const CvNoIdentifier id;
    ASSERT_EQ(model.PassTolerance(1e-4), 1000);
    ASSERT_EQ(model.PassAssemblyInstance(id, &instance), 1000);
    const std::string placed = CvTempPath("sheet_placed.sat");
    SxObjectCounts written;
    SxObjectCounts lost;
    sx::test::RecordingLogger logger;
    ASSERT_EQ(SxWriteFile(model, placed, CvExportOptions(), logger, nullptr, written, lost), 1000);
    // Counts what the model handed over: one instance, though the SAT file reads back as two
    // bodies.
    EXPECT_EQ(written.assemblyInstances, 1u);
    EXPECT_TRUE(lost.IsEmpty());
    // A face dropped with only a warning would show up here.
    EXPECT_TRUE(logger.calls.empty());

    const std::string back = CvTempPath("sheet_back.igs");
    SxConvertResult result;
    ASSERT_EQ(ConvertFile(placed, back, result), 1000);
    for (const std::string& path : {placed, back}) {
        const ConvertedFile file(path);
        ASSERT_EQ(file.status, 1000) << path;
        EXPECT_EQ(file.counts.breps, 2u) << path;
        // Six faces of the cube and three of the sheet.
        EXPECT_EQ(file.counts.brepFaces, 9u) << path;
    }
}

} // namespace
