// The readers' solids taken to the kit and back, written and read again: shells, voids and the
// kit B-rep's elements survive the whole road.

#include "../cv_temp_file.h"
#include "converted_brep.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibIgesRead.h"
#include "CvNlibIgesWrite.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibSat.h"
#include "CvNlibSatWrite.h"
#include "CvNlibStack.h"
#include "CvPointerVectorGuard.h"
#include "CvStdAutoPtr.h"
#include "CvTSLibToNlibObject.h"
#include "CvTranslationOptions.h"

#include <memory>
#include <string>

namespace {

// The extension alone, matched case-sensitively, picks the reader, the writer and the conversion
// setting below, so a path must keep its suffix through the whole trip.
bool IsSat(const std::string& path) {
    return path.ends_with(".sat");
}

// Read, ToKit and Write are the legs of the trip. Their EXPECT checks record a failure without
// stopping, so the test body must test each returned handle for null before using it.
class KitRoundTripTest : public KitTest {
protected:
    // The one B-rep the reader of the file's kind makes of it; its tolerance in tolerance.
    std::unique_ptr<CvNlibBrep> Read(const std::string& path, double& tolerance) {
        CvStdVector<CvNlibPoint*> points;
        CvStdVector<CvNlibCurve*> curves;
        CvStdVector<CvNlibSurface*> surfaces;
        CvStdVector<CvNlibTrimmedSurface*> trimmed;
        CvStdVector<CvNlibBrep*> breps;
        // Declared after the vectors, the guards are destroyed before them, while the pointers
        // they release can still be reached.
        CvPointerVectorGuard<CvNlibPoint> pointGuard(points);
        CvPointerVectorGuard<CvNlibCurve> curveGuard(curves);
        CvPointerVectorGuard<CvNlibSurface> surfaceGuard(surfaces);
        CvPointerVectorGuard<CvNlibTrimmedSurface> trimmedGuard(trimmed);
        CvPointerVectorGuard<CvNlibBrep> brepGuard(breps);
        const long status =
            IsSat(path) ? CvNlibSatRead(path.c_str(), workspace(), CvImportOptions(), tolerance,
                                        points, curves, surfaces, trimmed, breps, nullptr)
                        : CvNlibIgesRead(path.c_str(), workspace(), false, tolerance, points,
                                         curves, surfaces, trimmed, breps, nullptr);
        EXPECT_EQ(status, 1000) << path;
        // Any count but one, including none after a failed read, gives null; the guards are still
        // armed then and release what was read.
        if (breps.size() != 1)
            return nullptr;
        // Only the B-rep guard is disarmed, since the returned handle takes over that object; left
        // armed, it would delete the B-rep a second time. Loose points, curves and surfaces still
        // go with their guards.
        brepGuard.Disarm();
        return std::unique_ptr<CvNlibBrep>(breps[0]);
    }

    std::unique_ptr<IwBrep> ToKit(const CvNlibBrep& brep, double tolerance) {
        CvNlibObjectToTSLib toKit(context, logger);
        toKit.Set3DTolerance(tolerance);
        // Starting from null means a conversion that fails without setting it yields an empty
        // handle.
        IwBrep* out = nullptr;
        EXPECT_EQ(toKit.ConvertBrep(&brep, out), 1000);
        return std::unique_ptr<IwBrep>(out);
    }

    // The B-rep is only borrowed: the vector gets no guard here, and the caller's handle still
    // owns it.
    long Write(const std::string& path, double tolerance, CvNlibBrep* brep) {
        const CvStdVector<CvNlibPoint*> points;
        const CvStdVector<CvNlibCurve*> curves;
        const CvStdVector<CvNlibSurface*> surfaces;
        const CvStdVector<CvNlibTrimmedSurface*> trimmed;
        CvStdVector<CvNlibBrep*> breps;
        breps.push_back(brep);
        EXPECT_EQ(breps.IsOkay(), 1000);
        return IsSat(path) ? CvNlibSatWrite(path.c_str(), tolerance, CvExportOptions(), points,
                                            curves, surfaces, trimmed, breps, nullptr)
                           : CvNlibIgesWrite(path.c_str(), tolerance, points, curves, surfaces,
                                             trimmed, breps, nullptr);
    }

    // Shared by both reads and the conversion back; as a fixture member it outlives every B-rep
    // local to the test body.
    CvNlibStack workspace;
    sx::test::RecordingLogger logger;
};

TEST_F(KitRoundTripTest, ReadersSolidsKeepShellsVoidsAndKitElements) {
    for (const char* file :
         {"iges_cube_solid.igs", "iges_cylinder_solid.igs", "sat_cube_void_v700.sat"}) {
        SCOPED_TRACE(file);
        double tolerance = 0.0;
        const auto read = Read(std::string(SX_FIXTURES_DIR) + "/" + file, tolerance);
        ASSERT_NE(read, nullptr);
        const auto kit = ToKit(*read, tolerance);
        ASSERT_NE(kit, nullptr);
        // The baseline comes from the first kit B-rep, so the final comparison is kit against kit.
        const BrepCounts counts = Count(*kit);

        CvTSLibToNlibObject back(workspace(), tolerance);
        // The file is written in the format it was read from, so the source name already tells
        // whether SAT output follows.
        if (IsSat(file))
            back.SetRequiresSyncedUVCurves();
        CvNlibAbstractSolid* converted = nullptr;
        ASSERT_EQ(back.ConvertIwBrep(kit.get(), converted), 1000);
        const CvStdAutoPtr<CvNlibAbstractSolid> solid(converted);
        // The cast below is valid only for this major type.
        ASSERT_EQ(solid->GetMajorType(), CvNlibMajorBrep);
        auto* brep = static_cast<CvNlibBrep*>(solid.get());
        EXPECT_EQ(brep->GetClosedShells().size(), read->GetClosedShells().size());

        // The prefix leaves the suffix alone: iges_cube_solid.igs becomes
        // round_trip_iges_cube_solid.igs and goes to the IGES writer and reader.
        const std::string written = CvTempPath(std::string("round_trip_") + file);
        ASSERT_EQ(Write(written, tolerance, brep), 1000);
        double again = 0.0;
        const auto reread = Read(written, again);
        ASSERT_NE(reread, nullptr);
        // Fatal, because the loop below indexes both shell lists with the same s.
        ASSERT_EQ(reread->GetClosedShells().size(), read->GetClosedShells().size());
        // Starts past the first shell, so a solid with one closed shell skips the loop, and one
        // with two compares only s = 1.
        for (std::size_t s = 1; s < reread->GetClosedShells().size(); ++s)
            EXPECT_EQ(reread->GetClosedShells()[s].first->CountFaces(),
                      read->GetClosedShells()[s].first->CountFaces())
                << "void " << s;
        // Uses the tolerance the second read reported, not the first one.
        const auto kitAgain = ToKit(*reread, again);
        ASSERT_NE(kitAgain, nullptr);
        const BrepCounts countsAgain = Count(*kitAgain);
        EXPECT_EQ(countsAgain.faces, counts.faces);
        EXPECT_EQ(countsAgain.edges, counts.edges);
        EXPECT_EQ(countsAgain.vertices, counts.vertices);
        EXPECT_EQ(countsAgain.shells, counts.shells);
    }
}

} // namespace
