// End to end: every surface the IGES reader hands over for the surfaces fixture, the bases of its
// trimmed surfaces included, converts into the kit as a surface and as a one-face B-rep, and the
// kit surface agrees with the object model.
#include "kit_test.h"
#include "recording_logger.h"
#include "surface_agreement.h"

#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibIgesRead.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibStack.h"

#include "IwBrep.h"

#include <memory>
#include <string>

namespace {

const std::string kSurfaces = std::string(SX_FIXTURES_DIR) + "/iges_read_surfaces.igs";

// The distance from model of a point, through the nearest point the model finds; null for a
// surface compared parameter by parameter.
sx::test::Distance DistanceFrom(const CvNlibSurface& model) {
    if (model.NurbsParameterizationCorrect())
        return nullptr;
    EXPECT_TRUE(model.CanDropPoint()) << model.GetMinorType();
    return [&model](const IwVector3d& p) {
        const point asked{p.x, p.y, p.z};
        double u = 0;
        double v = 0;
        point foot{};
        if (model.DropPoint(asked, u, v) != 1000 || model.Evaluate(u, v, foot) != 1000)
            return 1e30;
        return p.DistanceBetween(IwVector3d(foot.x, foot.y, foot.z));
    };
}

class SurfaceIgesConversionTest : public KitTest {
protected:
    void TearDown() override {
        for (CvNlibPoint* p : points)
            delete p;
        for (CvNlibCurve* c : curves)
            delete c;
        for (CvNlibSurface* s : surfaces)
            delete s;
        for (CvNlibTrimmedSurface* t : trimmed)
            delete t;
        KitTest::TearDown();
    }

    CvNlibStack workspace;
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
};

TEST_F(SurfaceIgesConversionTest, EverySurfaceReadConvertsAndAgrees) {
    double tolerance = 0.0;
    ASSERT_EQ(CvNlibIgesRead(kSurfaces.c_str(), workspace(), false, tolerance, points, curves,
                             surfaces, trimmed, nullptr),
              1000);
    toKit.Set3DTolerance(tolerance);
    std::vector<const CvNlibSurface*> read(surfaces.begin(), surfaces.end());
    for (const CvNlibTrimmedSurface* t : trimmed)
        read.push_back(t->GetSurface());
    ASSERT_EQ(read.size(), 2u) << "the sphere and the trimmed plane's base";
    for (const CvNlibSurface* surface : read) {
        SCOPED_TRACE(surface->GetMinorType());
        for (const bool keep : {true, false}) {
            IwSurface* out = nullptr;
            ASSERT_EQ(toKit.ConvertSurface(surface, keep, out), 1000);
            const std::unique_ptr<IwSurface> kit(out);
            EXPECT_LE(sx::test::Deviation(*kit, *surface, DistanceFrom(*surface)),
                      keep ? 1e-9 : 0.01 * toKit.Get3dTolerance());
        }
        IwBrep* brep = nullptr;
        ASSERT_EQ(toKit.ConvertSurface(surface, brep), 1000);
        const std::unique_ptr<IwBrep> owned(brep);
        IwTA<IwFace*> faces;
        ASSERT_EQ(brep->GetFaces(faces), IW_SUCCESS);
        EXPECT_EQ(faces.GetSize(), 1u);
    }
}

} // namespace
