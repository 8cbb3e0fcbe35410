// Kit faces back into trimmed surfaces: which loops they keep in the parameter plane, and which
// way those loops run.

#include "kit_solids.h"
#include "kit_test.h"
#include "kit_trim_faces.h"

#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibStack.h"
#include "CvStdAutoPtr.h"
#include "CvTSLibToNlibObject.h"

#include "IwPlane.h"

#include <vector>

namespace {

using sx::test::Owned;

// Twice the signed area the composite curve's members enclose, sampled along each member.
double TwiceSignedArea(const CvNlibCurve* loop) {
    // Uses the shoelace sum over sampled points: positive for a counterclockwise loop, negative
    // for a clockwise one. Only x and y are read, so a model-space loop is measured as seen along
    // z. Straight members are measured exactly, curved ones by their chords.
    std::vector<point> points;
    // The cast is unchecked: callers must pass a composite curve.
    const auto* composite = static_cast<const CvNlibCompositeCurve*>(loop);
    for (CvNlibCurve* const* member = composite->Begin(); member != composite->End(); ++member) {
        double t0 = 0.0, t1 = 0.0;
        EXPECT_EQ((*member)->GetParameterRange(t0, t1), 1000);
        // Stops one step short of the member's end, because the next member starts there and adds
        // that point itself.
        for (int i = 0; i < 16; ++i) {
            point p{};
            EXPECT_EQ((*member)->Evaluate(t0 + (t1 - t0) * i / 16.0, p), 1000);
            points.push_back(p);
        }
    }
    double area = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const point& a = points[i];
        // The remainder leads from the last point back to the first and so closes the polygon.
        const point& b = points[(i + 1) % points.size()];
        // For the corners of the unit square taken counterclockwise the four terms are 0, 1, 1 and
        // 0, which add up to 2, twice its area.
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

class FaceBackConversionTest : public KitTest {
protected:
    const CvNlibTrimmedSurface* Convert(const IwFace* face) {
        CvNlibObject* out = nullptr;
        // The status is kept in the fixture so that a test can print it when no surface comes
        // back.
        status = converter.ConvertIwFace(face, out);
        // The fixture owns the converted object, so the pointer returned below is good only until
        // the next call of Convert or the end of the test.
        result.reset(out);
        // Null is let through for the caller to assert on; anything else must be a trimmed surface
        // before it is cast to one.
        EXPECT_TRUE(!out || out->GetMajorType() == CvNlibMajorTrimmedSurface);
        return static_cast<const CvNlibTrimmedSurface*>(out);
    }

    // Declared before the converter, which is built from it.
    CvNlibStack workspace;
    CvTSLibToNlibObject converter{workspace(), 0.001};
    CvStdAutoPtr<CvNlibObject> result;
    long status = 0;
};

TEST_F(FaceBackConversionTest, FaceOnANurbsSurfaceKeepsItsParameterSpaceLoop) {
    Owned<IwBrep> brep(new (context) IwBrep(0.001));
    // The face is reached through the B-rep, which has to stay alive while the face is converted.
    const IwFace* face = sx::test::FaceWithTrimCurves(*brep, sx::test::UnitSquare(context));
    const CvNlibTrimmedSurface* trimmed = Convert(face);
    ASSERT_NE(trimmed, nullptr) << status;
    ASSERT_EQ(trimmed->GetTrimLoops().size(), 1u);
    const CvNlibTrimLoop* loop = trimmed->GetTrimLoops()[0];
    ASSERT_NE(loop->GetModelSpaceLoop(), nullptr);
    ASSERT_NE(loop->GetParameterSpaceLoop(), nullptr);
    EXPECT_NEAR(TwiceSignedArea(loop->GetParameterSpaceLoop()), 2.0, 1e-6)
        << "once counterclockwise round the unit square";
    EXPECT_NEAR(TwiceSignedArea(loop->GetModelSpaceLoop()), 2.0, 1e-6);
    EXPECT_TRUE(trimmed->AreTrimLoopsCorrectlyOriented());
}

TEST_F(FaceBackConversionTest, FaceOnAnAnalyticPlaneHasModelSpaceLoopsOnly) {
    // Has to come before Convert, which uses the converter as it is set at that moment.
    converter.SetOutputAnalyticSurfaces();
    Owned<IwBrep> brep(new (context) IwBrep(0.001));
    auto* plane =
        new (context) IwPlane(IwVector3d(0, 0, 2), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                              IwVector2d(1, 1), IwExtent2d(IwVector2d(0, 0), IwVector2d(3, 2)));
    const IwFace* face = sx::test::FaceWithTrimCurves(*brep, plane);
    const CvNlibTrimmedSurface* trimmed = Convert(face);
    ASSERT_NE(trimmed, nullptr) << status;
    // The plane's parameters are not those of its NURBS form, and the loop is accordingly expected
    // to have no curve in the parameter plane.
    EXPECT_FALSE(trimmed->GetSurface()->NurbsParameterizationCorrect());
    ASSERT_EQ(trimmed->GetTrimLoops().size(), 1u);
    EXPECT_EQ(trimmed->GetTrimLoops()[0]->GetParameterSpaceLoop(), nullptr);
    // The plane measures 3 by 2, so twice its area is 12. Its height z = 2 does not enter the sum.
    EXPECT_NEAR(TwiceSignedArea(trimmed->GetTrimLoops()[0]->GetModelSpaceLoop()), 12.0, 1e-6);
}

// A loop use's orientation tells the loop's role; the upward uses already run the way the
// face's loops do, so a hole stays clockwise.
TEST_F(FaceBackConversionTest, HoleKeepsRunningClockwise) {
    sx::test::KitSolidWriter writer(context);
    using Piece = topotest::RecordWriter::Piece;
    // Gives the four sides as start and end pairs, each starting where the one before ends. Both
    // directions begin at the low corner a: counterclockwise goes on to b, clockwise to d.
    const auto square = [](double low, double high, bool counterclockwise) {
        const IwVector2d a(low, low), b(high, low), c(high, high), d(low, high);
        return counterclockwise ? std::vector<Piece>{{a, b}, {b, c}, {c, d}, {d, a}}
                                : std::vector<Piece>{{a, d}, {d, c}, {c, b}, {b, a}};
    };
    // The outer square is listed first and the hole second; the checks below rely on the converted
    // loops keeping that order.
    const unsigned long face = writer.Records().FaceWithLoops(
        new (context)
            topotest::Plane(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0)),
        IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)),
        {square(0.0, 1.0, true), square(0.25, 0.75, false)}, true);
    writer.Sheet({face});
    Owned<IwBrep> brep(writer.Build());
    ASSERT_NE(brep, nullptr);
    IwTA<IwFace*> faces;
    brep->GetFaces(faces);
    const CvNlibTrimmedSurface* trimmed = Convert(faces[0]);
    ASSERT_NE(trimmed, nullptr) << status;
    ASSERT_EQ(trimmed->GetTrimLoops().size(), 2u);
    EXPECT_NEAR(TwiceSignedArea(trimmed->GetTrimLoops()[0]->GetParameterSpaceLoop()), 2.0, 1e-6);
    // The hole is 0.5 wide, so its area is 0.25 and twice that is 0.5; the minus sign shows that
    // it still runs clockwise. A reversed hole would give +0.5.
    EXPECT_NEAR(TwiceSignedArea(trimmed->GetTrimLoops()[1]->GetParameterSpaceLoop()), -0.5, 1e-6);
    EXPECT_NEAR(TwiceSignedArea(trimmed->GetTrimLoops()[1]->GetModelSpaceLoop()), -0.5, 1e-6);
}

} // namespace
