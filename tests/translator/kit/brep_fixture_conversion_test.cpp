// The B-reps the readers make of the solid fixtures, converted into kit B-reps: their faces
// (a seam split adds some), solids and voids, healed; the open-shell fallbacks of broken
// fixtures come out as sheets; the solids' polygons face out of their material.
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

#include "IwPolygonOutputCallback.h"
#include "IwTess.h"

#include <memory>
#include <numbers>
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

    // The kit B-rep converted from the one B-rep the reader makes of the fixture; null, the
    // failure reported, when there is none.
    std::unique_ptr<IwBrep> Convert(const std::string& file) {
        CvStdVector<CvNlibBrep*> breps = Read(file);
        const CvPointerVectorGuard<CvNlibBrep> guard(breps);
        EXPECT_EQ(breps.size(), 1u);
        IwBrep* out = nullptr;
        if (breps.size() == 1) {
            EXPECT_EQ(toKit.ConvertBrep(breps[0], out), 1000);
        }
        return std::unique_ptr<IwBrep>(out);
    }

    CvNlibStack workspace;
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
};

TEST_F(BrepFixtureConversionTest, ReadersSolidsAndSheetsConvertHealed) {
    const Fixture fixtures[] = {
        {"iges_cube_solid.igs", 6, {1, 1}},
        {"iges_cube_pcurves.igs", 6, {1, 1}},
        {"iges_cylinder_solid.igs", 3, {1, 1}},
        {"sat_cube_v700.sat", 6, {1, 1}},
        {"sat_cube_void_v700.sat", 12, {1, 2, 1}},
        {"sat_cube_missing_edge_v700.sat", 5, {1}},
        {"iges_cube_open_outer.igs", 5, {1}},
        // Two reversed sphere faces, dimples in the cube, whose loops go round the sphere's pole
        // and across its seam as written; the reader turns each sphere off its loop.
        {"sat_dimpled_cube_v700.sat", 8, {1, 1}},
        // A disc whose edges keep their own copies of the corners they share, its side on a
        // surface of revolution whose half-circle edges start on the seam, rounded off it.
        {"iges_kit_disc_own_corners.igs", 3, {1, 1}},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.file);
        const std::unique_ptr<IwBrep> brep = Convert(fixture.file);
        ASSERT_TRUE(brep);
        const BrepCounts counts = Count(*brep);
        EXPECT_EQ(counts.faces, fixture.faces);
        EXPECT_EQ(counts.shells, fixture.shells);
        ExpectHealed(*brep);
    }
}

// Adds up the volume the polygons enclose, each triangle with its cone from a point: positive
// for a triangle that runs counterclockwise seen from beyond it. Counts the triangles whose
// given normals point the other way.
class VolumeOutput : public IwPolygonOutputCallback {
public:
    explicit VolumeOutput(const IwVector3d& apex) : m_apex(apex) {}

    long OutputPolygon(const IwFace&, const IwTA<IwVector3d>& points,
                       const IwTA<IwVector3d>& normals, const IwTA<IwVector2d>&) override {
        const IwVector3d a = points[0] - m_apex;
        const IwVector3d b = points[1] - m_apex;
        const IwVector3d c = points[2] - m_apex;
        volume += a.Dot(b.Cross(c)) / 6;
        const IwVector3d winding = (b - a).Cross(c - a);
        for (unsigned long i = 0; i < normals.GetSize(); ++i)
            disagreeing += normals[i].Dot(winding) <= 0;
        return IW_SUCCESS;
    }
    long CompletedPolygonOutput() override { return IW_SUCCESS; }

    double volume = 0;
    unsigned disagreeing = 0;

private:
    IwVector3d m_apex;
};

TEST_F(BrepFixtureConversionTest, ReadersSolidsTessellateFacingOutOfTheirMaterial) {
    struct Solid {
        const char* file;
        // A point inside the outer shell off every face, and the material's volume.
        IwVector3d inside;
        double volume;
        // How far the polygons may be from the volume, relative to it (curved faces).
        double relative = 1e-9;
    };
    const Solid solids[] = {
        {"iges_cube_solid.igs", IwVector3d(0.5, 0.5, 0.5), 1.0},
        {"sat_cube_v700.sat", IwVector3d(5, 5, 5), 1000.0},
        // The cube [0, 10]^3 less its cavity [3, 7]^3: the void's polygons face into the cavity.
        {"sat_cube_void_v700.sat", IwVector3d(5, 5, 5), 1000.0 - 64.0},
        // The cube less two sphere caps of radius 5 and height 1, each 14 pi / 3: a cap faced
        // the wrong way would add its volume.
        {"sat_dimpled_cube_v700.sat", IwVector3d(5, 5, 5), 1000.0 - 28.0 * std::numbers::pi / 3.0,
         1e-3},
        // A disc of radius 1.5 and height 1 about (-40, -70).
        {"iges_kit_disc_own_corners.igs", IwVector3d(-40, -70, 20.5), 2.25 * std::numbers::pi,
         1e-2},
    };
    for (const Solid& solid : solids) {
        SCOPED_TRACE(solid.file);
        const std::unique_ptr<IwBrep> brep = Convert(solid.file);
        ASSERT_TRUE(brep);
        const IwCurveTessDriver curves(0, 0.01, 20, 0, 0, 0);
        const IwSurfaceTessDriver surfaces(0.01, 20, 0, 0, 0.001, 0);
        IwTess tess(context, curves, surfaces);
        ASSERT_EQ(tess.Phase1SetupBrep(brep.get()), IW_SUCCESS);
        VolumeOutput output(solid.inside);
        IwTA<IwFace*> faces;
        ASSERT_EQ(brep->GetFaces(faces), IW_SUCCESS);
        for (unsigned long f = 0; f < faces.GetSize(); ++f) {
            ASSERT_EQ(tess.Phase2CreateFacePolygons(faces[f]), IW_SUCCESS);
            ASSERT_EQ(tess.OutputFacePolygons(faces[f], output), IW_SUCCESS);
            ASSERT_EQ(tess.Phase3DeleteFacePolygons(faces[f]), IW_SUCCESS);
        }
        EXPECT_NEAR(output.volume, solid.volume, solid.relative * solid.volume);
        EXPECT_EQ(output.disagreeing, 0u);
    }
}

} // namespace
