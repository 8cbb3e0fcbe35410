// Blends as kit fillets: the fillet between perpendicular planes on the quarter cylinder of the
// ball tangent to both and coloured blue, either sign of offsets, supports whose offsets never
// meet, the face nearest the current vertices, and failures that leave nothing behind.
#include "kit_test.h"
#include "recording_logger.h"

#include "CvNlibObjectToTSLib.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceWrappers.h"

#include "IwBrep.h"
#include "IwFace.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "IwVector3dAttribute.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kBlend3dTolerance = 1e-5;

class BlendConversionTest : public KitTest {
protected:
    // The base fixture is set up first, then the converter gets the tolerance these tests count
    // on.
    void SetUp() override {
        KitTest::SetUp();
        toKit.Set3DTolerance(kBlend3dTolerance);
    }

    // The floor y = 0 and the wall x = 0 over [0, 10] along z, each plane's normal towards the
    // other's side when facing is true.
    void Corner(double offset, bool facing) {
        // With s = -1 the first direction of both planes is reversed and its range becomes -10 to
        // 0 in place of 0 to 10. The plane then covers the same area, while its normal points the
        // other way.
        const double s = facing ? 1 : -1;
        floor.SetPlane(point{0, 0, 0}, point{0, 0, s}, point{1, 0, 0}, -10 * (s < 0), 10 * (s > 0),
                       0, 10);
        wall.SetPlane(point{0, 0, 0}, point{0, s, 0}, point{0, 0, 1}, -10 * (s < 0), 10 * (s > 0),
                      0, 10);
        // A fatal failure here ends only this helper, and the calling test carries on.
        ASSERT_EQ(blend.Create(&floor, nullptr, &wall, nullptr, offset, offset), 1000);
    }

    // Returns a copy of the pointer array. The faces go away with the brep, so the array must not
    // be used after the brep is deleted.
    static IwTA<IwFace*> Faces(const IwBrep& brep) {
        IwTA<IwFace*> faces;
        EXPECT_EQ(brep.GetFaces(faces), IW_SUCCESS);
        return faces;
    }

    CvNlibPlane floor;
    CvNlibPlane wall;
    CvNlibBlendSurface blend;
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
};

TEST_F(BlendConversionTest, PerpendicularPlanesGiveABlueQuarterCylinderTangentToBoth) {
    for (const bool facing : {true, false}) {
        SCOPED_TRACE(facing ? "offsets along the normals" : "offsets against the normals");
        // Sign and normal change together: 2 along the normals and -2 against them put the centre
        // of the ball on the same line, x = 2, y = 2.
        Corner(facing ? 2 : -2, facing);
        IwBrep* fillet = nullptr;
        ASSERT_EQ(toKit.ConvertSurface(&blend, fillet), 1000);
        const auto* colour = static_cast<const IwVector3dAttribute*>(fillet->FindAttribute(100));
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(colour->GetValue(), IwVector3d(0, 0, 1));
        const IwTA<IwFace*> faces = Faces(*fillet);
        ASSERT_EQ(faces.GetSize(), 1u);
        const IwSurface& surface = *faces[0]->GetSurface();
        const IwExtent2d domain = surface.GetNaturalUVDomain();
        // Samples a grid of nine by nine points. They must lie at distance 2 from the axis x = 2,
        // y = 2, and neither coordinate may exceed 2, which leaves just the quarter facing the
        // corner, from (2, 0) on the floor to (0, 2) on the wall.
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                IwVector3d p;
                ASSERT_EQ(surface.EvaluatePoint(domain.Evaluate(i / 8.0, j / 8.0), p), IW_SUCCESS);
                EXPECT_NEAR(std::hypot(p.x - 2, p.y - 2), 2, 1e-6);
                EXPECT_LE(std::max(p.x, p.y), 2 + 1e-9);
            }
        // Tangency at the two long edges: at 0 the normal runs along y like the floor's, at 1
        // along x like the wall's. The absolute value leaves open which way the normal points.
        for (const double across : {0.0, 1.0}) {
            IwVector3d normal;
            ASSERT_EQ(surface.EvaluateNormal(domain.Evaluate(0.5, across), 0, 0, normal),
                      IW_SUCCESS);
            EXPECT_NEAR(std::abs(across == 0 ? normal.y : normal.x), 1, 1e-6);
        }
        EXPECT_EQ(fillet->ValidatePointers(), IW_SUCCESS);
        delete fillet;
        // Once the brep is deleted the context must be empty, so helper surfaces made on the way
        // have to be gone too.
        EXPECT_EQ(context.GetObjectCount(), 0u);
    }
}

TEST_F(BlendConversionTest, GeneralConversionsReachTheFilletAlsoBehindAnInversion) {
    Corner(2, true);
    // Seen through the base class, so the call takes the general conversion, which has to find out
    // for itself that it holds a blend.
    const CvNlibSurface* general = &blend;
    IwBrep* fillet = nullptr;
    ASSERT_EQ(toKit.ConvertSurface(general, fillet), 1000);
    EXPECT_NE(fillet->FindAttribute(100), nullptr);
    EXPECT_EQ(Faces(*fillet).GetSize(), 1u);
    delete fillet;

    CvStdAutoPtr<CvNlibSurface> inverted;
    ASSERT_EQ(CvNlibInvertedSurface::MakeInvertedSurface(&blend, inverted), 1000);
    IwSurface* plainMade = nullptr;
    IwSurface* swappedMade = nullptr;
    ASSERT_EQ(toKit.ConvertSurface(general, plainMade), 1000);
    ASSERT_EQ(toKit.ConvertSurface(inverted.get(), swappedMade), 1000);
    const std::unique_ptr<IwSurface> plain(plainMade);
    const std::unique_ptr<IwSurface> swapped(swappedMade);
    const IwExtent2d domain = plain->GetNaturalUVDomain();
    // The pairs include unequal values such as 0.3 and 0.7, so a surface whose parameters were not
    // exchanged would give a different point.
    for (const double a : {0.0, 0.3, 1.0})
        for (const double b : {0.0, 0.7, 1.0}) {
            const IwVector2d uv = domain.Evaluate(a, b);
            IwVector3d before;
            IwVector3d after;
            ASSERT_EQ(plain->EvaluatePoint(uv, before), IW_SUCCESS);
            // The inversion exchanges the two parameters, so the same point is found at (v, u).
            ASSERT_EQ(swapped->EvaluatePoint(IwVector2d(uv.y, uv.x), after), IW_SUCCESS);
            EXPECT_LE(before.DistanceBetween(after), 1e-12);
        }

    // A failing exchange leaves nothing behind.
    nmtlib::FailCall("IwSurface::SwapUV", 1, 1234);
    IwSurface* refused = nullptr;
    EXPECT_EQ(toKit.ConvertSurface(inverted.get(), refused), 1234);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(context.GetObjectCount(), 2u) << "the two surfaces above";
}

TEST_F(BlendConversionTest, SupportsWhoseOffsetsNeverMeetGiveNoFillet) {
    floor.SetPlane(point{0, 0, 0}, point{1, 0, 0}, point{0, 1, 0}, 0, 10, 0, 10);
    // The floor at z = 0 faces up and the wall at z = 10 faces down. Offsets of 2 give the planes
    // z = 2 and z = 8, which are parallel, so there is no line for the centre of the ball to
    // follow.
    wall.SetPlane(point{0, 0, 10}, point{0, 1, 0}, point{1, 0, 0}, 0, 10, 0, 10);
    ASSERT_EQ(blend.Create(&floor, nullptr, &wall, nullptr, 2, 2), 1000);
    IwBrep* fillet = nullptr;
    EXPECT_EQ(toKit.ConvertSurface(&blend, fillet), 1001);
    EXPECT_EQ(fillet, nullptr);
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(BlendConversionTest, TheFaceNearestTheCurrentVerticesIsChosen) {
    // A ball rolling between a cylinder and a plane through its axis touches on both sides of
    // the plane: two fillet faces, one at y > 0, one at y < 0.
    CvNlibCylinder cylinder;
    cylinder.SetCylinder(point{0, 0, 0}, point{1, 0, 0}, point{0, 1, 0}, point{0, 0, 1}, 2.0, 3.0,
                         1.0);
    wall.SetPlane(point{0, 0, 0}, point{0, 1, 0}, point{0, 0, 1}, -10, 10, -1, 4);
    ASSERT_EQ(blend.Create(&cylinder, nullptr, &wall, nullptr, 0.5, 0.5), 1000);
    IwBrep* fillet = nullptr;
    ASSERT_EQ(toKit.ConvertSurface(&blend, fillet), 1000);
    // Without current vertices the brep keeps both faces; only the conversion to a single surface
    // has to choose.
    EXPECT_EQ(Faces(*fillet).GetSize(), 2u);
    delete fillet;
    for (const double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        // Where that side's ball touches the plane.
        toKit.GetCurrentVerticesReference().clear();
        // The ball of radius 0.5 rolls outside a cylinder of radius 2, so its centre is 2.5 from
        // the axis and 0.5 from the plane x = 0. That gives y = sqrt(6.25 - 0.25), about 2.449,
        // taken with the sign of the side.
        toKit.GetCurrentVerticesReference().push_back(
            IwVector3d(0, side * std::sqrt(2.5 * 2.5 - 0.25), 1.5));
        ASSERT_EQ(toKit.GetCurrentVerticesReference().IsOkay(), 1000);
        IwSurface* chosen = nullptr;
        ASSERT_EQ(toKit.ConvertSurface(&blend, chosen), 1000);
        IwVector3d middle;
        ASSERT_EQ(chosen->EvaluatePoint(chosen->GetNaturalUVDomain().Evaluate(0.5, 0.5), middle),
                  IW_SUCCESS);
        // The middle of the chosen face has to lie on the same side of y = 0 as the vertex given
        // above.
        EXPECT_GT(middle.y * side, 0);
        delete chosen;
    }
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(BlendConversionTest, FailuresLeaveNothingBehind) {
    Corner(2, true);
    // Four kit operations that the conversion goes through. Their status must come out unchanged,
    // with no brep and no object left in the context.
    for (const char* operation :
         {"IwSurface::GlobalSurfaceIntersect", "IwFilletExecutive::LoadFilletSolver",
          "IwFilletExecutive::DoSurfaceFilleting", "IwAObject::AddAttribute"}) {
        SCOPED_TRACE(operation);
        nmtlib::FailCall(operation, 1, 1234);
        IwBrep* fillet = nullptr;
        EXPECT_EQ(toKit.ConvertSurface(&blend, fillet), 1234);
        EXPECT_EQ(fillet, nullptr);
        EXPECT_EQ(context.GetObjectCount(), 0u);
        // Clears the injected failure, so the next operation is tested alone.
        nmtlib::ClearFailures();
    }
    // Every allocation of the support conversions, then a stride through the fillet's (each
    // run traces the spine again, so failing every one in turn takes minutes).
    for (unsigned n = 1;; n += n < 12 ? 1 : 41) {
        SCOPED_TRACE(n);
        IwBrep* fillet = nullptr;
        sx::test::AllocationFailure::FailNth(n);
        const long status = toKit.ConvertSurface(&blend, fillet);
        // Read before disarming, and disarmed before the checks, so that a countdown still running
        // cannot strike an allocation made by the test itself.
        const bool fired = sx::test::AllocationFailure::Fired();
        sx::test::AllocationFailure::Disarm();
        // A run may succeed although an allocation failed, so both statuses are accepted; what
        // counts is that the brep exists exactly when the status is 1000.
        EXPECT_TRUE(status == 1000 || status == 1002) << status;
        EXPECT_EQ(status == 1000, fillet != nullptr);
        delete fillet;
        EXPECT_EQ(context.GetObjectCount(), 0u);
        if (!fired)
            break;
    }
}

} // namespace
