/*
 * Exports curves, points and a B-rep through the overloads of the SAT writer, then reads each file
 * back into the file model to check its version, body count and records. The overloads taking
 * vectors report success as 1000, while the one taking plain arrays returns 0 for success and 1
 * for failure. The last test checks that a failed export leaves an existing target file untouched.
 */
#include "nurbs_builders.h"
#include "progress_tracker_double.h"
#include "sat_text.h"
#include "shell_samples.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCurveConics.h"
#include "CvNlibSatWrite.h"
#include "CvSatEntityBody.h"
#include "CvSatEntityCoedge.h"
#include "CvSatFile.h"
#include "CvTranslationOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The file model read back from a written file.
struct WrittenFile {
    // The reading is done in the constructor body, after the members are initialised, so status
    // holds the result of Read and not its initial 0. Tests assert it before they look at the file
    // model.
    explicit WrittenFile(const std::string& path) : in(CvReadWholeFile(path)) {
        status = file.Read(in.input);
    }
    SatTextInput in;
    CvSatFile file;
    long status = 0;

    // Names come in the order of the model's entries, which lets the tests check which records are
    // written first.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const CvSatData::Entry* e = file.BeginData(); e != file.EndData(); ++e)
            names.emplace_back(e->second->GetTypeName());
        return names;
    }
};

} // namespace

TEST(SatWrite, VectorFormsWriteBodiesAtTheOptionsVersion) {
    CvNlibStraight first(0, 0, 0, 1, 0, 0), second(0, 0, 0, 0, 0, 1);
    const auto cube = NewCubeBrep();
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    curves.push_back(&first);
    curves.push_back(&second);
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
    CvStdVector<CvNlibBrep*> breps;
    breps.push_back(cube.get());
    ASSERT_EQ(curves.IsOkay(), 1000);
    ASSERT_EQ(breps.IsOkay(), 1000);

    struct Case {
        bool setVersion;
        int version;
    };
    // The last case leaves the options untouched: its 500 is the expected default version and part
    // of the file name, not a setting.
    for (const Case k : {Case{true, 700}, Case{true, 1100}, Case{false, 500}}) {
        CvExportOptions options;
        if (k.setVersion)
            options.satVersion = k.version;
        const std::string path = CvTempPath("write_" + std::to_string(k.version) + ".sat");
        sx::test::RecordingProgressTracker tracker;
        ASSERT_EQ(CvNlibSatWrite(path.c_str(), 1e-6, options, points, curves, surfaces, trimmed,
                                 breps, &tracker),
                  1000);
        // The tracker is started with one step for each body to come: two curves and one B-rep.
        EXPECT_EQ(tracker.calls.front(), "start 3");

        WrittenFile back(path);
        ASSERT_EQ(back.status, 1000) << k.version;
        EXPECT_EQ(back.file.GetVersion(), k.version);
        EXPECT_EQ(back.file.GetHeader().bodyCount, 3);
        const std::vector<std::string> names = back.Names();
        // The three bodies must precede all other records, so that they take the indices 0 to 2.
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
                  (std::vector<std::string>{"body", "body", "body"}));
        // The B-rep's body, written last, is the third.
        EXPECT_EQ(static_cast<const CvSatEntityBody*>(back.file.GetEntity(2))->wire, -1);
        // Each loose line gives one coedge. The cube gives 24, since its six faces have four edge
        // uses each, or equally its twelve edges are each used by two faces.
        int coedges = 0;
        for (const CvSatData::Entry* e = back.file.BeginData(); e != back.file.EndData(); ++e)
            coedges += e->second->GetType() == CvSatTagEntityCoedge;
        EXPECT_EQ(coedges, 2 + 24);
    }

    // The short form: no B-reps, version 500.
    const std::string path = CvTempPath("write_short.sat");
    // Without options or B-reps, only the two lines remain to be written, hence two bodies.
    ASSERT_EQ(CvNlibSatWrite(path.c_str(), 1e-6, points, curves, surfaces, trimmed, nullptr), 1000);
    WrittenFile back(path);
    ASSERT_EQ(back.status, 1000);
    EXPECT_EQ(back.file.GetVersion(), 500);
    EXPECT_EQ(back.file.GetHeader().bodyCount, 2);
}

TEST(SatWrite, ArrayFormWritesLooseCurveRecords) {
    nlib_test::Workspace ws;
    curve* circle = nlib_test::makeCircle(ws(), 3.0);
    point p{1, 2, 3};
    const std::string path = CvTempPath("write_array.sat");
    // Each count precedes its array, and the surfaces are passed as 0 and null. Success here is 0,
    // not 1000.
    ASSERT_EQ(CvNlibSatWrite(path.c_str(), 1e-6, 1, &p, 1, &circle, 0, nullptr), 0);
    WrittenFile back(path);
    ASSERT_EQ(back.status, 1000);
    EXPECT_EQ(back.file.GetVersion(), 500);
    // The point is counted with the bodies, so that a reader gives it back; the curve is not.
    EXPECT_EQ(back.file.GetHeader().bodyCount, 1);
    EXPECT_EQ(back.Names(), (std::vector<std::string>{"point", "intcurve-curve"}));
}

TEST(SatWrite, FailuresLeaveTheTargetAlone) {
    const std::string target = CvWriteTempFile("existing.sat", "old content");
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;

    // An empty NURBS record cannot be written: the export fails before any file is made.
    nlib_test::Workspace ws;
    curve* empty = S_getcus(ws());
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(U_inicur(empty), 0);
    // The target already exists, so this also shows that the failed export does not truncate it.
    EXPECT_EQ(CvNlibSatWrite(target.c_str(), 1e-6, 0, nullptr, 1, &empty, 0, nullptr), 1);
    CvNlibCURVE wrapped(empty, ws());
    curves.push_back(&wrapped);
    ASSERT_EQ(curves.IsOkay(), 1000);
    // The same empty curve now goes through the vector form, whose failure is any status other
    // than 1000.
    EXPECT_NE(CvNlibSatWrite(target.c_str(), 1e-6, points, curves, surfaces, trimmed, nullptr),
              1000);
    EXPECT_EQ(CvReadWholeFile(target), "old content");

    // A folder that does not exist cannot take the file.
    const std::string unwritable = CvTempPath("no_such_folder/out.sat");
    // An empty curve vector is passed here because the one above still holds the unwritable curve,
    // which would make the export fail before it tried to open the file and so hide the status
    // 2004.
    EXPECT_EQ(CvNlibSatWrite(unwritable.c_str(), 1e-6, points, CvStdVector<CvNlibCurve*>(),
                             surfaces, trimmed, nullptr),
              2004);
    // The array form has nothing to export here, so its 1 can only come from the missing folder;
    // it does not pass on the more specific 2004.
    EXPECT_EQ(CvNlibSatWrite(unwritable.c_str(), 1e-6, 0, nullptr, 0, nullptr, 0, nullptr), 1);
}
