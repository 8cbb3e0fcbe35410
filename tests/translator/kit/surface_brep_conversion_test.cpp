// Object-model surfaces as one-sheet kit B-reps: one face over the surface's natural domain
// (trimmed within its natural outer loop, or made over the domain when that fails) carrying the
// surface's attributes, the refusals, and failures that leave nothing behind.
#include "kit_surfaces.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvNlibObjectAttributes.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibSurfaceAnalytic.h"

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwExtent.h"
#include "IwFace.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kSurfaceBrep3dTolerance = 0.001;
constexpr unsigned long kSurfaceBrepColour = 100;

class SurfaceBrepConversionTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        toKit.Set3DTolerance(kSurfaceBrep3dTolerance);
        cylinder.SetCylinder(point{0, 0, 0}, point{1, 0, 0}, point{0, 1, 0}, point{0, 0, 1}, 2.0,
                             3.0, 1.0);
        cylinder.AddAttribute(new CvNlibColor(10, 20, 30));
    }

    // The faces of brep.
    static IwTA<IwFace*> Faces(const IwBrep& brep) {
        IwTA<IwFace*> faces;
        EXPECT_EQ(brep.GetFaces(faces), IW_SUCCESS);
        return faces;
    }

    // The box of the edges round face.
    static IwExtent3d EdgeBox(const IwFace& face) {
        IwTA<IwEdge*> edges;
        EXPECT_EQ(face.GetEdges(edges), IW_SUCCESS);
        IwExtent3d box;
        for (unsigned i = 0; i < edges.GetSize(); ++i) {
            IwExtent3d edgeBox;
            EXPECT_EQ(edges[i]->GetCurve()->CalculateBoundingBox(edges[i]->GetInterval(), edgeBox),
                      IW_SUCCESS);
            box = box.Union(edgeBox);
        }
        return box;
    }

    CvNlibStack workspace;
    CvNlibCylinder cylinder;
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
};

TEST_F(SurfaceBrepConversionTest, ASurfaceBecomesOneFaceCarryingItsAttributes) {
    IwBrep* out = nullptr;
    ASSERT_EQ(toKit.ConvertSurface(&cylinder, out), 1000);
    const std::unique_ptr<IwBrep> brep(out);
    EXPECT_EQ(brep->GetTolerance(), kSurfaceBrep3dTolerance);
    EXPECT_NE(brep->FindAttribute(kSurfaceBrepColour), nullptr);
    const IwTA<IwFace*> faces = Faces(*brep);
    ASSERT_EQ(faces.GetSize(), 1u);
    const IwSurface* surface = faces[0]->GetSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetType(), IW_BSPLINE_SURFACE_TYPE);
    const IwExtent2d domain = faces[0]->GetUVDomain();
    const IwExtent2d natural = surface->GetNaturalUVDomain();
    EXPECT_EQ(domain.GetMin(), natural.GetMin());
    EXPECT_EQ(domain.GetMax(), natural.GetMax());
    IwTA<IwEdge*> edges;
    ASSERT_EQ(brep->GetEdges(edges), IW_SUCCESS);
    EXPECT_EQ(edges.GetSize(), 4u) << "two circles and the seam, trimmed along both its sides";
}

TEST_F(SurfaceBrepConversionTest, TheFaceSplitsAtTangentBreaks) {
    // Degree 1 both ways over nets of 3 x 2 and 3 x 3 points: a roof with its ridge at u = 1, and
    // a tent creased along u = 1 and v = 1.
    const struct {
        const char* name;
        int nu, nv;
        std::vector<IwVector3d> net;
        unsigned faces;
    } cases[] = {
        {"roof", 3, 2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}, {2, 0, 0}, {2, 1, 0}}, 2},
        {"tent",
         3,
         3,
         {{0, 0, 0},
          {0, 1, 0.5},
          {0, 2, 0},
          {1, 0, 0.5},
          {1, 1, 1},
          {1, 2, 0.5},
          {2, 0, 0},
          {2, 1, 0.5},
          {2, 2, 0}},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CvNlibSURFACE creased(sx::test::BSplineRecord(workspace(), 1, 1, c.nu, c.nv, c.net),
                              workspace());
        IwBrep* out = nullptr;
        ASSERT_EQ(toKit.ConvertSurface(&creased, out), 1000);
        const std::unique_ptr<IwBrep> brep(out);
        const IwTA<IwFace*> faces = Faces(*brep);
        ASSERT_EQ(faces.GetSize(), c.faces);
        for (unsigned i = 0; i < faces.GetSize(); ++i) {
            // No crease is left inside a face: its edges keep to one side of each crease.
            const IwExtent3d box = EdgeBox(*faces[i]);
            const double eps = 1e-9;
            EXPECT_TRUE((box.GetMax().x <= 1 + eps || box.GetMin().x >= 1 - eps) &&
                        (c.nv == 2 || box.GetMax().y <= 1 + eps || box.GetMin().y >= 1 - eps))
                << i;
        }
    }
}

TEST_F(SurfaceBrepConversionTest, AZeroToleranceIsAFailedAssertion) {
    CvNlibObjectToTSLib unset(context, logger);
    IwBrep* out = nullptr;
    EXPECT_EQ(unset.ConvertSurface(&cylinder, out), 1005);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(Reported(1005));
}

TEST_F(SurfaceBrepConversionTest, ASurfaceWhosePiecesDoNotMeetIsRefused) {
    // Degree 1 along u with a knot of full multiplicity: the second piece starts apart.
    const double uKnots[] = {0, 0, 1, 1, 2, 2};
    const double vKnots[] = {0, 0, 1, 1};
    point rows[4][2] = {{{0, 0, 0}, {0, 1, 0}},
                        {{1, 0, 0}, {1, 1, 0}},
                        {{1, 0, 1}, {1, 1, 1}},
                        {{2, 0, 1}, {2, 1, 1}}};
    double weights[4][2] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    point* pointRows[4] = {rows[0], rows[1], rows[2], rows[3]};
    double* weightRows[4] = {weights[0], weights[1], weights[2], weights[3]};
    const double uRange[2] = {0, 2};
    const double vRange[2] = {0, 1};
    surface* record = nullptr;
    ASSERT_EQ(MakeRawSurface(workspace(), record), 1000);
    ASSERT_EQ(N_igs128(3, 1, 1, 1, uKnots, vKnots, weightRows, pointRows, uRange, vRange, record,
                       workspace()),
              0);
    CvNlibSURFACE broken(record, workspace());
    IwBrep* out = nullptr;
    EXPECT_EQ(toKit.ConvertSurface(&broken, out), 1001);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(SurfaceBrepConversionTest, AFaceTheKitCannotMakeIsReported) {
    const struct {
        long injected, expected;
        std::string text;
    } cases[] = {{1001, 2202, "Could not make IwFace(s)"}, {1002, 1002, "(none)"}};
    for (const auto& c : cases) {
        nmtlib::ClearErrorReports();
        // Both ways of trimming the face fail their pointer checks, so the face over the natural
        // domain is tried.
        nmtlib::FailCall("IwBrep::ValidatePointers", 2, 1001);
        nmtlib::FailCall("IwBrep::CreateFaceFromSurface", 1, c.injected);
        IwBrep* out = nullptr;
        EXPECT_EQ(toKit.ConvertSurface(&cylinder, out), c.expected);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(context.GetObjectCount(), 0u);
        ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
        EXPECT_EQ(nmtlib::ErrorReports()[0].code, c.expected);
        EXPECT_EQ(nmtlib::ErrorReports()[0].text.value_or("(none)"), c.text);
    }
}

TEST_F(SurfaceBrepConversionTest, RunningOutOfMemoryLeavesNothingBehind) {
    // A B-rep that finds no memory for its infinite region makes it again when the face is
    // built, so a few failures are absorbed by the kit and the conversion succeeds. The
    // conversion's own objects run out of memory in turn; the kit's trimming inside it has its
    // own tests.
    const nmtlib::AllocationGate kitGate = nmtlib::SetAllocationGate(nullptr);
    for (unsigned n = 1;; ++n) {
        SCOPED_TRACE(n);
        IwBrep* out = nullptr;
        sx::test::AllocationFailure::FailNth(n);
        const long status = toKit.ConvertSurface(&cylinder, out);
        const bool fired = sx::test::AllocationFailure::Fired();
        sx::test::AllocationFailure::Disarm();
        EXPECT_TRUE(status == 1000 || status == 1002) << status;
        EXPECT_EQ(status == 1000, out != nullptr);
        delete out;
        EXPECT_EQ(context.GetObjectCount(), 0u);
        if (!fired) {
            EXPECT_EQ(status, 1000);
            break;
        }
    }
    nmtlib::SetAllocationGate(kitGate);
}

} // namespace
