// The B-reps the readers make of the solid fixtures, converted into kit B-reps: their faces
// (a seam split adds some), solids and voids, healed; the open-shell fallbacks of broken
// fixtures come out as sheets.
#include "converted_brep.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibIgesRead.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibSat.h"
#include "CvNlibStack.h"
#include "CvPointerVectorGuard.h"
#include "CvTranslationOptions.h"

#include <memory>
#include <string>
#include <vector>

namespace {

struct Fixture {
    const char* file;
    unsigned long faces;
    // The face-use shells of each region, the infinite region first.
    std::vector<unsigned long> shells;
};

class BrepFixtureConversionTest : public KitTest {
protected:
    // The B-reps the reader of the fixture's kind makes of it, with the file's tolerance set on
    // the converter.
    CvStdVector<CvNlibBrep*> Read(const std::string& file) {
        const std::string path = std::string(SX_FIXTURES_DIR) + "/" + file;
        CvStdVector<CvNlibPoint*> points;
        CvStdVector<CvNlibCurve*> curves;
        CvStdVector<CvNlibSurface*> surfaces;
        CvStdVector<CvNlibTrimmedSurface*> trimmed;
        CvPointerVectorGuard<CvNlibPoint> pointGuard(points);
        CvPointerVectorGuard<CvNlibCurve> curveGuard(curves);
        CvPointerVectorGuard<CvNlibSurface> surfaceGuard(surfaces);
        CvPointerVectorGuard<CvNlibTrimmedSurface> trimmedGuard(trimmed);
        CvStdVector<CvNlibBrep*> breps;
        double tolerance = 0;
        const long status =
            file.ends_with(".sat")
                ? CvNlibSatRead(path.c_str(), workspace(), CvImportOptions(), tolerance, points,
                                curves, surfaces, trimmed, breps, nullptr)
                : CvNlibIgesRead(path.c_str(), workspace(), false, tolerance, points, curves,
                                 surfaces, trimmed, breps, nullptr);
        EXPECT_EQ(status, 1000);
        toKit.Set3DTolerance(tolerance);
        return breps;
    }

    CvNlibStack workspace;
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
};

TEST_F(BrepFixtureConversionTest, ReadersSolidsAndSheetsConvertHealed) {
    const Fixture fixtures[] = {
        {"iges_cube_solid.igs", 6, {1, 1}},        {"iges_cube_pcurves.igs", 6, {1, 1}},
        {"iges_cylinder_solid.igs", 3, {1, 1}},    {"sat_cube_v700.sat", 6, {1, 1}},
        {"sat_cube_void_v700.sat", 12, {1, 2, 1}}, {"sat_cube_missing_edge_v700.sat", 5, {1}},
        {"iges_cube_open_outer.igs", 5, {1}},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.file);
        CvStdVector<CvNlibBrep*> breps = Read(fixture.file);
        const CvPointerVectorGuard<CvNlibBrep> guard(breps);
        ASSERT_EQ(breps.size(), 1u);
        IwBrep* out = nullptr;
        ASSERT_EQ(toKit.ConvertBrep(breps[0], out), 1000);
        const std::unique_ptr<IwBrep> brep(out);
        const BrepCounts counts = Count(*brep);
        EXPECT_EQ(counts.faces, fixture.faces);
        EXPECT_EQ(counts.shells, fixture.shells);
        ExpectHealed(*brep);
    }
}

} // namespace
