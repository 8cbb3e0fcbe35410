// Writing kit objects as IGES and SAT files: what is written reads back with its counts and its
// geometry, the model tolerance reaches the file, and a write that fails leaves no file behind
// and an existing one as it was.

#include "../cv_temp_file.h"
#include "../read_objects.h"
#include "converted_brep.h"
#include "curve_agreement.h"
#include "kit_shapes.h"
#include "kit_solids.h"
#include "kit_surfaces.h"
#include "kit_test.h"
#include "kit_trim_faces.h"
#include "progress_tracker_double.h"
#include "recording_logger.h"
#include "surface_agreement.h"

#include "CvHeaderInfo.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibIgesRead.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibSat.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"
#include "CvTSLibClean.h"
#include "CvTSLibIgesRead.h"
#include "CvTSLibIgesWrite.h"
#include "CvTSLibSatRead.h"
#include "CvTSLibSatWrite.h"
#include "CvTSLibTrimmingTools.h"
#include "CvTranslationOptions.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwLine.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Chooses the reader or writer throughout these tests. The suffix match is case-sensitive, and a
// path without it is handled as IGES, so a test needs no separate format flag.
bool IsSatPath(const std::string& path) {
    return path.ends_with(".sat");
}

// What the object-model reader of the file's kind gives back, deleted with it.
struct ReadBack : CvReadObjects {
    // Keeps the reader's status instead of asserting it, because a gtest ASSERT cannot return from
    // a constructor. A test therefore has to assert status before it indexes the arrays inherited
    // from CvReadObjects. The default values of status and tolerance are set before this body
    // runs, so what the reader writes is not overwritten.
    ReadBack(const std::string& path, stacks* workspace) {
        status = IsSatPath(path)
                     ? CvNlibSatRead(path.c_str(), workspace, CvImportOptions(), tolerance, points,
                                     curves, surfaces, trimmed, breps, nullptr)
                     : CvNlibIgesRead(path.c_str(), workspace, false, tolerance, points, curves,
                                      surfaces, trimmed, breps, nullptr);
    }

    long status = 0;
    double tolerance = 0.0;
};

// Holds one model as the separate arrays that the writers take, together with helpers that write
// it and compare what is read back. The helpers count on the numbers and the order set up here:
// the sheets, the surfaces and the box give five B-reps in SAT, with the box last.
class KitWriteTest : public KitTest {
protected:
    // Two points, three curves, two surfaces, two sheets as trimmed surfaces and a box.
    void SetUp() override {
        // Runs first so that error reports and injected failures left from an earlier test are
        // gone before the kit objects are built.
        KitTest::SetUp();
        points.Add(IwVector3d(1, 2, 3));
        points.Add(IwVector3d(-4, 5.5, 0.25));
        Keep(curves, sx::test::Line(context, IwVector3d(0, 0, 0), IwVector3d(3, 4, 5)));
        Keep(curves, sx::test::Arc(context, IwVector3d(1, 1, 0), IwVector3d(1, 0, 0),
                                   IwVector3d(0, 1, 0), 2.0, 0.0, 135.0));
        Keep(curves,
             sx::test::Spline(context, 3, {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 1}, {6, 1, 2}}));
        Keep(surfaces, sx::test::TiltedPlane(context));
        Keep(surfaces, sx::test::Trough(context));
        Keep(trimmed, sx::test::Sheet(context, 0, 0, 2, 1));
        Keep(trimmed, sx::test::Sheet(context, 5, 5, 1, -2));
        sx::test::KitSolidWriter writer(context);
        writer.Solid(IwVector3d(0, 0, 0), IwVector3d(2, 3, 4));
        Keep(breps, writer.Build());
    }

    // T is deduced from the array alone: type_identity_t keeps the object out of deduction, so the
    // IwBSplineSurface that Trough returns converts to the IwSurface of the array. Without it the
    // two arguments would give conflicting types. The array gets a plain pointer while owned holds
    // the object. A null object records a fatal failure but leaves only Keep, not its caller.
    template <class T> void Keep(IwTA<T*>& array, std::type_identity_t<T>* object) {
        ASSERT_NE(object, nullptr);
        owned.emplace_back(object);
        array.Add(object);
    }

    // Returns the writer's status unchecked, so that tests of failing writes can compare it with
    // the code they expect.
    long WriteIges(const std::string& path, const CvExportOptions& options = CvExportOptions()) {
        return CvTSLibIgesWrite(path.c_str(), logger, options, CvHeaderInfo(), &points, &curves,
                                &surfaces, &trimmed, &breps, nullptr, nullptr);
    }

    // The surfaces are a parameter, unlike the other arrays, so that a test can pass null, an
    // empty array, one with a null entry or surfaces of two contexts while the rest of the model
    // stays the same.
    long WriteSat(const std::string& path, IwTA<IwSurface*>* withSurfaces,
                  CvProgressTrackerInterface* tracker = nullptr) {
        CvHeaderInfo header;
        return CvTSLibSatWrite(path.c_str(), logger, CvExportOptions(), header, &points, &curves,
                               withSurfaces, &trimmed, &breps, nullptr, tracker);
    }

    // The solid read back, in the kit: every face passes the face checks.
    void ExpectBoxSolid(const CvNlibBrep& solid, double tolerance) {
        // Converts the object-model solid back into the kit, since CheckFaces works on kit faces.
        // The tolerance is set before the conversion, and callers pass the one read from the file.
        // A failed ASSERT here ends the helper only; the calling test goes on.
        CvNlibObjectToTSLib toKit(context, logger);
        ASSERT_EQ(toKit.Set3DTolerance(tolerance), 1000);
        IwBrep* made = nullptr;
        ASSERT_EQ(toKit.ConvertBrep(&solid, made), 1000);
        const sx::test::Owned<IwBrep> kit(made);
        IwTA<IwFace*> faces;
        ASSERT_EQ(kit->GetFaces(faces), IW_SUCCESS);
        EXPECT_EQ(faces.GetSize(), 6u);
        EXPECT_EQ(CvTSLibTrimmingTools::CheckFaces(faces, tolerance), 1000);
    }

    // The points and curves read back, and the surfaces in the order written.
    void ExpectPointsCurvesAndSurfacesKept(const ReadBack& read,
                                           const std::vector<const CvNlibSurface*>& readSurfaces) {
        // The count is asserted before the loop because the loop runs over the fixture's points
        // and indexes the read ones; a shorter result would be read past its end. The curves and
        // surfaces below are guarded in the same way.
        ASSERT_EQ(read.points.size(), 2u);
        for (unsigned long i = 0; i < points.GetSize(); ++i) {
            const point& p = read.points[i]->GetPoint();
            EXPECT_LE(points[i].DistanceBetween(IwVector3d(p.x, p.y, p.z)), 1e-9) << i;
        }
        ASSERT_EQ(read.curves.size(), 3u);
        for (unsigned long i = 0; i < curves.GetSize(); ++i) {
            SCOPED_TRACE(i);
            sx::test::ExpectCurvesFollow(*read.curves[i], {curves[i]}, 1e-9);
        }
        ASSERT_EQ(readSurfaces.size(), 2u);
        // Compares by position, so the caller must pass the surfaces in the order written. They
        // come as a separate argument because SAT returns them as faces of B-reps and not in
        // read.surfaces.
        for (unsigned long i = 0; i < surfaces.GetSize(); ++i)
            EXPECT_LE(sx::test::Deviation(*surfaces[i], *readSurfaces[i], {}), 1e-9) << i;
    }

    CvNlibStack workspace;
    sx::test::RecordingLogger logger;
    // Declared ahead of the arrays, so on destruction the arrays of plain pointers go first and
    // the objects after them. The context sits in the base class and so outlives them all.
    std::vector<sx::test::Owned<IwObject>> owned;
    IwTA<IwVector3d> points;
    IwTA<IwCurve*> curves;
    IwTA<IwSurface*> surfaces;
    // The sheets are B-reps in the kit too, but they go to the writers through the trimmed surface
    // argument, apart from the solids in breps.
    IwTA<IwBrep*> trimmed;
    IwTA<IwBrep*> breps;
};

TEST_F(KitWriteTest, IgesKeepsCountsGeometryAndTheSolid) {
    const std::string path = CvTempPath("kit_write_round_trip.igs");
    ASSERT_EQ(WriteIges(path), 1000);
    const ReadBack read(path, workspace());
    ASSERT_EQ(read.status, 1000);
    // The braces build a vector from an iterator range, giving the surfaces in file order as const
    // pointers.
    ExpectPointsCurvesAndSurfacesKept(read, {read.surfaces.begin(), read.surfaces.end()});
    EXPECT_EQ(read.trimmed.size(), 2u);
    ASSERT_EQ(read.breps.size(), 1u);
    ExpectBoxSolid(*read.breps[0], read.tolerance);
}

TEST_F(KitWriteTest, SatKeepsCountsGeometryAndTheSolid) {
    const std::string path = CvTempPath("kit_write_round_trip.sat");
    ASSERT_EQ(WriteSat(path, &surfaces), 1000);
    const ReadBack read(path, workspace());
    ASSERT_EQ(read.status, 1000);
    // The faces of the trimmed surfaces, then the surfaces, come back as one-face B-reps before
    // the solid.
    ASSERT_EQ(read.breps.size(), 5u);
    std::vector<const CvNlibSurface*> faceSurfaces;
    // Indices 0 and 1 are the sheets, 2 and 3 the fixture's surfaces. The face count is asserted
    // before GetFace(0) is used, and it also shows that the solid has not moved forward in the
    // order.
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(read.breps[i]->CountFaces(), 1u) << i;
        faceSurfaces.push_back(read.breps[i]->GetComponents().GetFace(0)->m_surface);
    }
    // Drops the two sheets' surfaces, leaving the tilted plane and then the trough, the order
    // ExpectPointsCurvesAndSurfacesKept compares against.
    faceSurfaces.erase(faceSurfaces.begin(), faceSurfaces.begin() + 2);
    ExpectPointsCurvesAndSurfacesKept(read, faceSurfaces);
    EXPECT_EQ(read.surfaces.size(), 0u);
    EXPECT_EQ(read.trimmed.size(), 0u);
    ExpectBoxSolid(*read.breps[4], read.tolerance);
}

// The largest distance between two kit surfaces at the same parameters over the first's domain.
double ParameterDeviation(const IwSurface& a, const IwSurface& b) {
    // Samples both surfaces at the same parameters, so b has to keep a's parametrization as well
    // as its shape: the same surface with another knot range or with u and v exchanged would show
    // a deviation. Only a's domain is asked for.
    const IwExtent2d domain = a.GetNaturalUVDomain();
    double worst = 0.0;
    for (int i = 0; i <= 6; ++i) {
        for (int j = 0; j <= 6; ++j) {
            // Seven fractions each way, from 0 to 1, give 49 points including the borders and the
            // middle. For the trough i = j = 3 gives (0.5, 0.5), the point (2, -0.5, 1) at the
            // bottom of its parabola.
            const IwVector2d uv = domain.Evaluate(i / 6.0, j / 6.0);
            IwVector3d pa, pb;
            EXPECT_EQ(a.EvaluatePoint(uv, pa), IW_SUCCESS);
            EXPECT_EQ(b.EvaluatePoint(uv, pb), IW_SUCCESS);
            worst = std::max(worst, pa.DistanceBetween(pb));
        }
    }
    return worst;
}

TEST_F(KitWriteTest, KitReadsGiveBackWhatWasWritten) {
    for (const char* extension : {".igs", ".sat"}) {
        SCOPED_TRACE(extension);
        const std::string path = CvTempPath(std::string("kit_read_back") + extension);
        ASSERT_EQ(IsSatPath(path) ? WriteSat(path, &surfaces) : WriteIges(path), 1000);
        CvHeaderInfo header;
        CvImportOptions options;
        // With this off, the IGES read is expected to leave the two plain surfaces in
        // readSurfaces. The SAT read is expected to give B-reps only, under the same setting.
        options.allSurfacesAsBreps = false;
        // There is no array for trimmed surfaces here: the kit's readers deliver the sheets in
        // readBreps along with the solid.
        IwTA<IwVector3d> readPoints;
        IwTA<IwCurve*> readCurves;
        IwTA<IwSurface*> readSurfaces;
        IwTA<IwBrep*> readBreps;
        const long status =
            IsSatPath(path)
                ? CvTSLibSatRead(context, path.c_str(), logger, options, header, &readPoints,
                                 &readCurves, &readSurfaces, &readBreps, nullptr, nullptr)
                : CvTSLibIgesRead(context, path.c_str(), logger, options, header, &readPoints,
                                  &readCurves, &readSurfaces, &readBreps, nullptr, nullptr);
        // Ownership is taken before the status is asserted, so objects delivered by a read that
        // then reports failure are still released when the ASSERT leaves the test.
        for (unsigned long i = 0; i < readCurves.GetSize(); ++i)
            owned.emplace_back(readCurves[i]);
        for (unsigned long i = 0; i < readSurfaces.GetSize(); ++i)
            owned.emplace_back(readSurfaces[i]);
        for (unsigned long i = 0; i < readBreps.GetSize(); ++i)
            owned.emplace_back(readBreps[i]);
        ASSERT_EQ(status, 1000);

        ASSERT_EQ(readPoints.GetSize(), 2u);
        for (unsigned long i = 0; i < points.GetSize(); ++i)
            EXPECT_LE(points[i].DistanceBetween(readPoints[i]), 1e-9) << i;
        ASSERT_EQ(readCurves.GetSize(), 3u);
        for (unsigned long i = 0; i < curves.GetSize(); ++i) {
            // Checks both ends in running order, so a curve that came back reversed fails: the
            // line from (0, 0, 0) to (3, 4, 5) would be off by about 7.07 at each end. The shape
            // between the ends is not compared here.
            for (bool atStart : {true, false})
                EXPECT_LE(sx::test::EndOf(*curves[i], atStart)
                              .DistanceBetween(sx::test::EndOf(*readCurves[i], atStart)),
                          1e-9)
                    << i;
        }
        // IGES gives the surfaces back as surfaces, then the trimmed surfaces and the solid as
        // B-reps; SAT gives everything back as B-reps: the trimmed surfaces' faces, the
        // surfaces' faces, the solid.
        std::vector<const IwSurface*> surfacesBack;
        if (IsSatPath(path)) {
            ASSERT_EQ(readSurfaces.GetSize(), 0u);
            ASSERT_EQ(readBreps.GetSize(), 5u);
            // Skips the two sheets at 0 and 1 and stops before the solid at 4.
            for (unsigned long i = 2; i < 4; ++i) {
                IwTA<IwFace*> faces;
                ASSERT_EQ(readBreps[i]->GetFaces(faces), IW_SUCCESS);
                ASSERT_EQ(faces.GetSize(), 1u);
                // The pointer stays usable after faces goes out of scope, because the B-rep that
                // has the face is held in owned.
                surfacesBack.push_back(faces[0]->GetSurface());
            }
        } else {
            ASSERT_EQ(readSurfaces.GetSize(), 2u);
            ASSERT_EQ(readBreps.GetSize(), 3u);
            // Copies the two pointers through an address range over the array's elements, which
            // relies on the size asserted just above.
            surfacesBack.assign(&readSurfaces[0], &readSurfaces[0] + 2);
        }
        for (unsigned long i = 0; i < surfaces.GetSize(); ++i)
            EXPECT_LE(ParameterDeviation(*surfaces[i], *surfacesBack[i]), 1e-9) << i;
        // Covers all B-reps but the last, which is the solid: four in SAT, two in IGES. Writing i
        // + 1 on the left avoids the unsigned wrap that GetSize() - 1 would give for an empty
        // array.
        for (unsigned long i = 0; i + 1 < readBreps.GetSize(); ++i)
            EXPECT_EQ(sx::test::FaceCount(*readBreps[i]), 1u) << i;
        IwTA<IwFace*> solidFaces;
        ASSERT_EQ(readBreps[readBreps.GetSize() - 1]->GetFaces(solidFaces), IW_SUCCESS);
        EXPECT_EQ(solidFaces.GetSize(), 6u);
        EXPECT_EQ(CvTSLibTrimmingTools::CheckFaces(solidFaces, 0.001), 1000);
    }
}

TEST_F(KitWriteTest, AssemblyInstancesAreWrittenPlaced) {
    sx::test::KitSolidWriter writer(context);
    writer.Solid(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
    auto* assembly = new (context) IwAssembly("part");
    ASSERT_EQ(assembly->PostInsert(writer.Build()), IW_SUCCESS);
    IwAxis2Placement placement;
    // The axes are the x and y directions themselves, so the placement only moves: the unit cube
    // goes from [0, 1] to [10, 11] in x, with its middle at 10.5, and stays at 0.5 in y. An
    // instance written without its placement would have its middle at x = 0.5.
    placement.SetCanonical(IwVector3d(10, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
    IwTA<IwAssemblyInstance*> instances;
    for (const char* name : {"left", "right"}) {
        // Both instances refer to the same assembly and the same placement, so the file must hold
        // the one cube twice, in the same position.
        auto* instance =
            new (context) IwAssemblyInstance(name, assembly, placement, IwVector3d(1, 1, 1), false);
        owned.emplace_back(instance);
        instances.Add(instance);
    }
    for (const char* extension : {".igs", ".sat"}) {
        SCOPED_TRACE(extension);
        const std::string path = CvTempPath(std::string("instances") + extension);
        CvHeaderInfo header;
        // Only the instances are passed and the other arrays are null, so the B-reps read back can
        // come from nowhere but the assembly.
        const long status =
            IsSatPath(path)
                ? CvTSLibSatWrite(path.c_str(), logger, CvExportOptions(), header, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, &instances, nullptr)
                : CvTSLibIgesWrite(path.c_str(), logger, CvExportOptions(), header, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, &instances, nullptr);
        ASSERT_EQ(status, 1000);
        const ReadBack read(path, workspace());
        ASSERT_EQ(read.status, 1000);
        ASSERT_EQ(read.breps.size(), 2u);
        for (const CvNlibBrep* brep : read.breps) {
            minmaxbox box{};
            ASSERT_EQ(brep->GetMinMaxBox(box), 1000);
            // The box of a B-rep is widened by its tolerance on every side: its middle stays.
            EXPECT_NEAR((box.xmin + box.xmax) / 2, 10.5, 1e-9);
            EXPECT_NEAR((box.ymin + box.ymax) / 2, 0.5, 1e-9);
        }
    }
}

// The names in the scratch folder, to see that a failed write leaves nothing behind.
std::vector<std::string> ScratchNames() {
    // CvTempPath("x") serves only to find the folder. Directory iteration has no defined order, so
    // the names are sorted to let two listings be compared with ==.
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(CvTempPath("x")).parent_path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The records of a kind in a SAT text: lines that start with the kind, its index written or not.
std::size_t CountRecords(const std::string& text, const std::string& kind) {
    // Walks the text line by line and removes a leading index first, so that "-3 face $1" and
    // "face $1" both count for the kind "face ". Callers end the kind with a space, which keeps it
    // from matching a longer record name that begins alike.
    std::size_t count = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // The last line may have no newline. It is then taken to the end of the text, and start =
        // end + 1 passes the size and ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.starts_with("-")) {
            const std::size_t space = line.find(' ');
            // A line that begins with "-" but has no space holds no record name and becomes empty,
            // so it does not count.
            line = space == std::string::npos ? std::string() : line.substr(space + 1);
        }
        count += line.starts_with(kind) ? 1 : 0;
        start = end + 1;
    }
    return count;
}

TEST_F(KitWriteTest, FailedWriteLeavesNoFileAndAnExistingTargetAsItWas) {
    const auto line =
        new (context) IwLine(IwVector3d(0, 0, 0), IwVector3d(1, 1, 0), IwExtent1d(0, 1), 1.0, 3);
    Keep(curves, line);
    for (const char* extension : {".igs", ".sat"}) {
        SCOPED_TRACE(extension);
        const auto write = [&](const std::string& path) {
            return IsSatPath(path) ? WriteSat(path, &surfaces) : WriteIges(path);
        };
        // The folder in this path does not exist, so the output cannot be created there. The check
        // after the write also shows that the writer did not make the folder and file itself.
        const std::string missing = CvTempPath("no_such_folder") + "/out" + extension;
        EXPECT_EQ(write(missing), 2004);
        EXPECT_FALSE(std::filesystem::exists(missing));

        const std::string existing = CvWriteTempFile(std::string("kept") + extension, "kept\n");
        // Listed after the existing file is made and before the write, so the list includes that
        // file. A leftover working file or a lost target would both change it.
        const std::vector<std::string> before = ScratchNames();
        // Armed anew for each format and only after the write to the missing folder, so that the
        // failure meets the write over the existing file. The code 1007 must come through as the
        // writer's own status.
        nmtlib::FailCall("IwCurve::Evaluate", 1, 1007);
        EXPECT_EQ(write(existing), 1007);
        EXPECT_EQ(CvReadWholeFile(existing), "kept\n");
        EXPECT_EQ(ScratchNames(), before);
    }
}

// A cube the SAT reader could only deliver as its faces: in the kit they close upon themselves,
// their two sides two shells of the infinite region each beyond the other, a cycle that neither
// the cleaning nor a write may follow for ever. Each ends with its status and the write leaves
// no file.
TEST_F(KitWriteTest, BrepWhoseRegionsFormACycleEndsCleanAndWriteWithAStatus) {
    CvHeaderInfo header;
    ASSERT_EQ(CvTSLibSatRead(context, SX_FIXTURES_DIR "/sat_cube_exploded_v700.sat", logger,
                             CvImportOptions(), header, nullptr, nullptr, nullptr, &breps, nullptr,
                             nullptr),
              1000);
    ASSERT_EQ(breps.GetSize(), 2u);
    owned.emplace_back(breps[1]);
    IwBrep* cleaned = nullptr;
    // The cleaning has to end with the code that the writes below give too, and without handing
    // out a B-rep.
    EXPECT_EQ(CvTSLibBrepClean(context, breps[1], breps[1]->GetTolerance(), cleaned), 2325);
    EXPECT_EQ(cleaned, nullptr);
    for (const char* extension : {".igs", ".sat"}) {
        SCOPED_TRACE(extension);
        const std::string path = CvTempPath(std::string("region_cycle") + extension);
        // Removes what an earlier run may have left under this name, since otherwise the check
        // that no file exists could fail for a reason unrelated to this write.
        std::filesystem::remove(path);
        // The fixture's sound objects are written in the same call, yet the whole write fails:
        // here one bad B-rep is not left out in silence.
        EXPECT_EQ(IsSatPath(path) ? WriteSat(path, &surfaces) : WriteIges(path), 2325);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_TRUE(Reported(2325));
}

// Trimmed surfaces on offset surfaces at a resolution of a billionth: the SAT creator refuses
// the offset cylinder's face (its NURBS form would take more memory than the writer allows)
// while writing its body. The write goes on without it, and nothing of that body stays in the
// file.
TEST_F(KitWriteTest, SatLeavesOutWholeABrepItsCreatorRefuses) {
    std::string text = CvReadWholeFile(SX_FIXTURES_DIR "/iges_kit_offset_trims.igs");
    const std::string resolution = "120000,0.001,500.";
    const std::size_t at = text.find(resolution);
    // Makes sure the text to be replaced is there; with npos the replace would throw instead of
    // reporting a plain test failure.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, resolution.size(), "120000,1.E-9,500.");
    const std::string input = CvWriteTempFile("fine_offset_trims.igs", text);
    CvHeaderInfo header;
    ASSERT_EQ(CvTSLibIgesRead(context, input.c_str(), logger, CvImportOptions(), header, nullptr,
                              nullptr, nullptr, &breps, nullptr, nullptr),
              1000);
    ASSERT_EQ(breps.GetSize(), 2u);
    for (unsigned long i = 0; i < breps.GetSize(); ++i)
        owned.emplace_back(breps[i]);

    const std::string path = CvTempPath("fine_offset_trims.sat");
    // Returns 1000 although one B-rep is refused: leaving it out does not make the write fail.
    EXPECT_EQ(CvTSLibSatWrite(path.c_str(), logger, CvExportOptions(), header, nullptr, nullptr,
                              nullptr, nullptr, &breps, nullptr, nullptr),
              1000);
    const std::string written = CvReadWholeFile(path);
    // A count of one for each kind means only the accepted B-rep has records. Had the refused one
    // left its body or loop behind, that kind would count two, even if a reader might pass over
    // the remains.
    for (const char* record : {"body ", "face ", "loop ", "spline-surface "})
        EXPECT_EQ(CountRecords(written, record), 1u) << record;
    const ReadBack read(path, workspace());
    EXPECT_EQ(read.status, 1000);
    ASSERT_EQ(read.breps.size(), 1u);
    EXPECT_EQ(read.breps[0]->CountFaces(), 1);
}

TEST_F(KitWriteTest, NoFileNameOrANullSurfaceIsRefused) {
    CvHeaderInfo header;
    EXPECT_EQ(CvTSLibIgesWrite(nullptr, logger, CvExportOptions(), header, &points, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr),
              1001);
    EXPECT_EQ(CvTSLibSatWrite(nullptr, logger, CvExportOptions(), header, &points, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr),
              1001);
    const std::string path = CvTempPath("null_surface.sat");
    IwTA<IwSurface*> withNull;
    // The valid surface comes first, so the refusal must also cover a null that is not at the
    // front of the array.
    withNull.Add(surfaces[0]);
    withNull.Add(nullptr);
    EXPECT_EQ(WriteSat(path, &withNull), 1001);
    EXPECT_TRUE(Reported(1001));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(KitWriteTest, TheModelToleranceReachesTheFile) {
    // An empty option leaves the export options at their default, so that the tolerance has to
    // come from the B-reps. brepTolerance is given to the sheets only; the box is kept at zero.
    struct Case {
        const char* name;
        std::optional<double> option;
        double brepTolerance;
        double expected;
    };
    // The first case gives both sources and expects the option's 0.01 to win over the larger 0.5.
    // The second expects 0.002, the largest among the sheets at 0.002 and the box at 0. In the
    // third nothing is above zero and the writer falls back to 0.00001.
    const Case cases[] = {
        {"option", 0.01, 0.5, 0.01},
        {"largest B-rep tolerance", {}, 0.002, 0.002},
        {"all B-reps at zero", {}, 0.0, 0.00001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sheets are shared by all the cases, so their tolerance is set again each time and
        // the value of the case before does not carry over.
        for (unsigned long i = 0; i < trimmed.GetSize(); ++i)
            ASSERT_EQ(trimmed[i]->SetTolerance(c.brepTolerance), IW_SUCCESS);
        ASSERT_EQ(breps[0]->SetTolerance(0.0), IW_SUCCESS);
        CvExportOptions options;
        if (c.option)
            options.tolerance = *c.option;
        const std::string path = CvTempPath("tolerance.igs");
        ASSERT_EQ(WriteIges(path, options), 1000);
        const ReadBack read(path, workspace());
        ASSERT_EQ(read.status, 1000);
        EXPECT_DOUBLE_EQ(read.tolerance, c.expected);
    }
}

// Reads the object counts of two contexts when the export starts its countdown, while the
// surfaces' B-reps exist.
class ContextCountingTracker : public sx::test::RecordingProgressTracker {
public:
    // Keeps references only, so both contexts must outlive the tracker.
    ContextCountingTracker(const IwContext& first, const IwContext& second)
        : m_first(first), m_second(second) {}

    // Takes the counts in the middle of the export, when its temporary objects still exist; after
    // the write they could no longer be seen. The call is passed on so that the base class still
    // records it.
    long StartCountdown(unsigned count) override {
        firstCount = m_first.GetObjectCount();
        secondCount = m_second.GetObjectCount();
        return RecordingProgressTracker::StartCountdown(count);
    }

    // Stays zero if the countdown never starts, and the test's lower bound on this count then
    // fails.
    unsigned long firstCount = 0;
    unsigned long secondCount = 0;

private:
    const IwContext& m_first;
    const IwContext& m_second;
};

TEST_F(KitWriteTest, SatSurfacesOfOtherContextsAreCopiedIntoTheFirstSurfacesContext) {
    const IwContext other(1000, 200, 200, 200);
    // Declared after its context, so it is destroyed before it.
    const sx::test::Owned<IwSurface> foreign(sx::test::Trough(other));
    IwTA<IwSurface*> mixed;
    // The order matters: the surface of the fixture's context comes first, and that context is the
    // one expected to receive the copies.
    mixed.Add(surfaces[0]);
    mixed.Add(foreign.get());
    // Counted once all the surfaces exist, so that later differences come from the write alone.
    const unsigned long firstBefore = context.GetObjectCount();
    const unsigned long otherBefore = other.GetObjectCount();
    ContextCountingTracker tracker(context, other);
    const std::string path = CvTempPath("mixed_contexts.sat");
    ASSERT_EQ(WriteSat(path, &mixed, &tracker), 1000);
    // Asks for at least three more objects in the first context during the export, while the other
    // context's count must not change, so nothing was built there.
    EXPECT_GT(tracker.firstCount, firstBefore + 2);
    EXPECT_EQ(tracker.secondCount, otherBefore);
    // Back at the starting count, which shows that the copies and B-reps made for the export were
    // released again.
    EXPECT_EQ(context.GetObjectCount(), firstBefore);
    const ReadBack read(path, workspace());
    ASSERT_EQ(read.status, 1000);
    // Two sheets, two surfaces and the box. The foreign trough was second among the surfaces and
    // so is at index 3.
    ASSERT_EQ(read.breps.size(), 5u);
    EXPECT_LE(
        sx::test::Deviation(*foreign, *read.breps[3]->GetComponents().GetFace(0)->m_surface, {}),
        1e-9);
}

TEST_F(KitWriteTest, SatWithoutSurfacesWritesTheCallersBreps) {
    IwTA<IwSurface*> empty;
    // The cast gives both list elements the same pointer type; a bare nullptr beside &empty would
    // leave the type of the list undeducible.
    for (IwTA<IwSurface*>* none : {static_cast<IwTA<IwSurface*>*>(nullptr), &empty}) {
        SCOPED_TRACE(none ? "empty" : "null");
        const std::string path = CvTempPath("no_surfaces.sat");
        ASSERT_EQ(WriteSat(path, none), 1000);
        const ReadBack read(path, workspace());
        ASSERT_EQ(read.status, 1000);
        // Only the two sheets and the box remain, so the box moves from index 4 to index 2.
        ASSERT_EQ(read.breps.size(), 3u);
        EXPECT_EQ(read.breps[2]->CountFaces(), 6u);
    }
}

TEST_F(KitWriteTest, SatFaceBrepThatCannotBeAllocatedGives1002AndNoFile) {
    // The path, the array and the header are made before the failure is armed, so that their own
    // allocations cannot use it up.
    const std::string path = CvTempPath("no_memory.sat");
    IwTA<IwSurface*> one;
    one.Add(surfaces[0]);
    CvHeaderInfo header;
    // The B-rep of the surface is the write's first allocation.
    sx::test::AllocationFailure::FailNth(1);
    // Calls the writer directly and not through WriteSat, which would add the fixture's points,
    // curves and B-reps to the single surface wanted here.
    EXPECT_EQ(CvTSLibSatWrite(path.c_str(), logger, CvExportOptions(), header, nullptr, nullptr,
                              &one, nullptr, nullptr, nullptr, nullptr),
              1002);
    // Shows that the injected failure was really met, so the 1002 above cannot stem from another
    // cause.
    EXPECT_TRUE(sx::test::AllocationFailure::Fired());
    // Exactly one report: the failure must not be reported again on its way up to the caller. It
    // is asserted because the next checks read element 0.
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
    EXPECT_EQ(nmtlib::ErrorReports()[0].file, ".\\src\\CvTSLibSat");
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
