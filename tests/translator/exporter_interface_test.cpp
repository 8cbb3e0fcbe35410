/*
 * Shows how the base exporter breaks headers, single objects, composite bodies and whole drives
 * down into a few virtual calls. RecordingExporter overrides those calls and turns each into a
 * short text, so a test can compare the sequence, order included, with a list of expected texts.
 * The tests enter through the inherited functions or CvNlibExport and look at what arrives at the
 * overrides. Status 1000 stands for success; FailCall makes a chosen call answer something else,
 * to show where a sequence stops and what is still done after it.
 */
#include "cv_test.h"
#include "cv_text_lines.h"
#include "nlib_matrices.h"
#include "nlib_object_samples.h"
#include "progress_tracker_double.h"
#include "scripted_failure.h"
#include "shell_samples.h"

#include "CvHeaderInfo.h"
#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCurveConics.h"
#include "CvNlibExporterInterface.h"
#include "CvNlibIgesCollection.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// "%g" drops trailing zeros and rounds to six significant digits, so 13.0 gives "13" and small
// rounding noise from evaluating a curve does not reach the expected texts.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A writer that overrides only what a test looks at: the raw overloads, the B-rep writes and the
// frame of a drive, recording each call; one call can be told to fail.
class RecordingExporter : public CvNlibExporterInterface {
public:
    explicit RecordingExporter(double tolerance = 0.01) : CvNlibExporterInterface(tolerance) {}

    Calls calls;
    // The count of n starts here, not at construction: the header test arms call 2 after one call
    // has been recorded, and the second call from then on fails.
    void FailCall(unsigned n, long status) { m_failure.FailCall(n, status); }

    long Prelude(const CvStdString& fileName) override {
        return Record(std::string("prelude ") + fileName.c_str());
    }
    long Postlude() override { return Record("postlude"); }
    long SetAuthor(const CvStdString& author) override {
        return Record(std::string("author ") + author.c_str());
    }
    long SetUnits(CvUnits units) override { return Record("units " + std::to_string(units)); }
    long SetSoftwareName(const CvStdString& name) override {
        return Record(std::string("software ") + name.c_str());
    }
    using CvNlibExporterInterface::WriteCurve;
    using CvNlibExporterInterface::WritePoint;
    using CvNlibExporterInterface::WriteSurface;
    // The using declarations above keep the inherited overloads for object classes visible.
    // Without them these overrides would hide them, and WritePoint with a CvNlibPoint would not
    // compile.
    long WritePoint(const point* p) override {
        return Record("raw point (" + Number(p->x) + ", " + Number(p->y) + ", " + Number(p->z) +
                      ")");
    }
    // A curve is recorded by its two end points, evaluated at the limits of its own parameter
    // range, so the text does not depend on how the curve is parametrised.
    long WriteCurve(const curve* c) override {
        double t0 = 0;
        double t1 = 0;
        point start{};
        point end{};
        EXPECT_EQ(U_curpar(c, &t0, &t1), 0);
        EXPECT_EQ(N_curevn(c, t0, 2, &start), 0);
        EXPECT_EQ(N_curevn(c, t1, 1, &end), 0);
        return Record("raw curve (" + Number(start.x) + ", " + Number(start.y) + ", " +
                      Number(start.z) + ") to (" + Number(end.x) + ", " + Number(end.y) + ", " +
                      Number(end.z) + ")");
    }
    long WriteSurface(const surface*) override { return Record("raw surface"); }
    long WriteBrep(const CvNlibBrep* brep) override {
        return Record("brep " + std::to_string(brep->CountFaces()) +
                      (brep->IsOpenShell() ? " open" : " closed"));
    }

private:
    // The call is stored before the status is asked for, so a call told to fail is still the last
    // entry of the list.
    long Record(std::string call) {
        calls.push_back(std::move(call));
        return m_failure.Answer();
    }

    sx::test::ScriptedFailure m_failure;
};

class ExporterInterfaceTest : public CvTest {};

TEST_F(ExporterInterfaceTest, SetHeaderCallsOnlyTheSettersOfWhatTheHeaderHas) {
    RecordingExporter exporter(0.01);
    CvHeaderInfo author;
    ASSERT_EQ(author.SetAuthor("Ada"), 1000);
    // With an author alone there is no call for units or software, and the tolerance passed to the
    // constructor stays.
    EXPECT_EQ(exporter.SetHeader(author), 1000);
    EXPECT_EQ(exporter.calls, (Calls{"author Ada"}));
    EXPECT_EQ(exporter.GetTolerance3D(), 0.01);

    CvHeaderInfo full;
    ASSERT_EQ(full.SetGlobalTolerance(0.5), 1000);
    // Ten millimetres to the unit make a centimetre, which is why the units call below carries
    // CvCentimeters.
    ASSERT_EQ(full.SetGlobalUnits(CvMillimeters, 10), 1000);
    ASSERT_EQ(full.SetSoftwareName("CAD"), 1000);
    ASSERT_EQ(full.SetAuthor("Ada"), 1000);
    exporter.calls.clear();
    // Units is call 1 and software call 2, so the author is never set, yet the tolerance of the
    // header has already been taken over.
    exporter.FailCall(2, 2004);
    EXPECT_EQ(exporter.SetHeader(full), 2004);
    EXPECT_EQ(exporter.calls, (Calls{"units " + std::to_string(CvCentimeters), "software CAD"}));
    EXPECT_EQ(exporter.GetTolerance3D(), 0.5);
}

TEST_F(ExporterInterfaceTest, ObjectCurvesReachTheRawWriteAsOneNurbsAtTheModelTolerance) {
    // 0.125 differs from the default of 0.01, so finding it in used proves that the exporter's own
    // tolerance reached the conversion of the line.
    RecordingExporter exporter(0.125);
    double used = 0;
    const ToleranceRecordingStraight line(used, point{1, 2, 3});
    const CvNlibPoint p(1, 2, 3);
    EXPECT_EQ(exporter.WriteCurve(&line), 1000);
    EXPECT_EQ(exporter.WritePoint(&p), 1000);
    EXPECT_EQ(used, 0.125);
    EXPECT_EQ(exporter.calls, (Calls{"raw curve (0, 0, 0) to (1, 2, 3)", "raw point (1, 2, 3)"}));
}

TEST_F(ExporterInterfaceTest, NonManifoldBrepIsWrittenAsBrepsAndOneFaceBreps) {
    CvNlibSolidComponents store;
    // Order matters: the cube takes faces 0 to 5, which makes the two triangles faces 6 and 7 in
    // the shell below.
    AddCube(store);
    AddTwoTriangles(store);
    CvNlibBrep cube(store);
    ASSERT_EQ(cube.Create(NewShell(store, FaceRange(0, 6)), true, false), 1000);
    std::unique_ptr<CvNlibShell> triangles(NewShell(store, SensedFaces({{6, true}, {7, false}})));
    ASSERT_FALSE(triangles->IsManifold());
    CvStdVector<CvNlibBrep*> breps;
    breps.push_back(&cube);
    CvNlibShellPairs shells;
    shells.push_back(CvStdPair<CvNlibShell*, bool>(triangles.get(), true));
    // The sum is 2000 when both vectors answer 1000, so one check covers the two.
    ASSERT_EQ(breps.IsOkay() + shells.IsOkay(), 2000);
    CvNlibNMTBrep body(store);
    ASSERT_EQ(body.Create(breps, shells), 1000);

    RecordingExporter exporter;
    EXPECT_EQ(exporter.WriteNMTBrep(&body), 1000);
    // The manifold cube goes out whole; the shell that is not manifold is split into an open B-rep
    // for each of its two faces.
    EXPECT_EQ(exporter.calls, (Calls{"brep 6 closed", "brep 1 open", "brep 1 open"}));

    exporter.calls.clear();
    EXPECT_EQ(exporter.WritePolyBrep(&cube), 1000);
    EXPECT_EQ(exporter.calls, (Calls{"brep 6 closed"}));
}

TEST_F(ExporterInterfaceTest, AssemblyInstanceIsWrittenAsPlacedEntities) {
    CvNlibStack ws;
    auto* assembly = new CvNlibAssembly;
    ASSERT_EQ(assembly->AddObject(new CvNlibPoint(1, 2, 3)), 1000);
    ASSERT_EQ(assembly->AddObject(new CvNlibStraight(0, 0, 0, 1, 0, 0)), 1000);
    CvNlibAssemblyInstance instance(assembly);
    // The placement is applied to each object as it is written: the point (1, 2, 3) comes out as
    // (1, 2, 13), and the line at height 10.
    ASSERT_EQ(instance.Transform(MakeTranslation(ws(), 0, 0, 10)), 1000);

    RecordingExporter exporter;
    EXPECT_EQ(exporter.WriteAssemblyInstance(&instance), 1000);
    EXPECT_EQ(exporter.calls,
              (Calls{"raw point (1, 2, 13)", "raw curve (0, 0, 10) to (1, 0, 10)"}));

    // Collections cannot be written.
    ASSERT_EQ(assembly->AddObject(new CvNlibIgesCollection(true)), 1000);
    // The instance refers to the assembly instead of a snapshot of it, so the object added after
    // the first write is met here.
    EXPECT_EQ(exporter.WriteAssemblyInstance(&instance), 1001);
}

TEST_F(ExporterInterfaceTest, ExportDrivesTheWriterWithACountdown) {
    CvNlibPoint a(1, 0, 0);
    CvNlibPoint b(2, 0, 0);
    CvNlibStraight c(0, 0, 0, 1, 0, 0);
    CvStdVector<CvNlibPoint*> points;
    points.push_back(&a);
    points.push_back(&b);
    CvStdVector<CvNlibCurve*> curves;
    curves.push_back(&c);
    const CvStdVector<CvNlibSurface*> surfaces;
    const CvStdVector<CvNlibTrimmedSurface*> trimmed;
    const CvStdVector<CvNlibBrep*> breps;

    RecordingExporter exporter;
    sx::test::RecordingProgressTracker tracker;
    // The empty lists add nothing to the countdown: two points and one curve give "start 3" and
    // three ticks.
    EXPECT_EQ(CvNlibExport(exporter, "out.igs", points, curves, surfaces, trimmed, breps, &tracker),
              1000);
    EXPECT_EQ(exporter.calls,
              (Calls{"prelude out.igs", "raw point (1, 0, 0)", "raw point (2, 0, 0)",
                     "raw curve (0, 0, 0) to (1, 0, 0)", "postlude"}));
    EXPECT_EQ(tracker.calls, (Calls{"start 3", "tick", "tick", "tick", "end"}));

    // A failing write ends the drive with its status; the countdown still ends once.
    RecordingExporter failing;
    // The prelude is call 1, so call 3 is the second point. The curve and the postlude are then
    // skipped, and the failed write gives no tick.
    failing.FailCall(3, 2004);
    sx::test::RecordingProgressTracker second;
    EXPECT_EQ(CvNlibExport(failing, "out.igs", points, curves, surfaces, trimmed, breps, &second),
              2004);
    EXPECT_EQ(failing.calls.back(), "raw point (2, 0, 0)");
    EXPECT_EQ(second.calls, (Calls{"start 3", "tick", "end"}));

    RecordingExporter unnamed;
    // A null file name is refused before the prelude, so the writer sees no call.
    EXPECT_EQ(CvNlibExport(unnamed, nullptr, points, curves, surfaces, trimmed, breps, nullptr),
              1002);
    EXPECT_TRUE(unnamed.calls.empty());
}

TEST_F(ExporterInterfaceTest, RawExportWritesTheArraysInOrder) {
    CvNlibStack ws;
    point points[2] = {{1, 0, 0}, {2, 0, 0}};
    curve* line = nullptr;
    ASSERT_EQ(
        CvNlibStraight(0, 0, 0, 0, 1, 0).MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 0.01, line),
        1000);
    RecordingExporter exporter;
    // Each count goes with the array after it; a count of 0 lets that array be null, as for the
    // surfaces here.
    EXPECT_EQ(CvNlibExport(exporter, "raw.sat", 2, points, 1, &line, 0, nullptr), 1000);
    EXPECT_EQ(exporter.calls,
              (Calls{"prelude raw.sat", "raw point (1, 0, 0)", "raw point (2, 0, 0)",
                     "raw curve (0, 0, 0) to (0, 1, 0)", "postlude"}));

    RecordingExporter missing;
    // One curve is announced but its array is null, which is refused with 1001.
    EXPECT_EQ(CvNlibExport(missing, "raw.sat", 0, nullptr, 1, nullptr, 0, nullptr), 1001);
}

} // namespace
