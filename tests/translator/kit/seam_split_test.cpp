// Seam splitting: faces on closed surfaces cut so that each lies in one period of the
// parameter plane, the B-rep options kept, and the faces that need no cut left alone.

#include "CvNlibSurfaceSphereTorus.h"
#include "CvTSLibTrimmingTools.h"
#include "face_of_loops.h"
#include "kit_shapes.h"
#include "kit_test.h"
#include "kit_trim_faces.h"

#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwVertex.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

using sx::test::LoopEdge;
using sx::test::Tools;

constexpr double kSeamSplitTolerance = 1e-4;

// The object model's torus of major radius 3 and minor radius 1 about z as a kit B-spline:
// u runs round the axis from x, v round the tube from its outer equator towards z.
IwBSplineSurface* Torus(const IwContext& context) {
    CvCoordinateSystem axes;
    CvNlibTorus torus;
    CvNlibStack workspace;
    surface* record = nullptr;
    if (axes.SetSystem(point{0, 0, 0}, point{1, 0, 0}, point{0, 1, 0}) != 1000 ||
        torus.SetTorus(axes, 3.0, 1.0) != 1000 ||
        torus.MakeNurbs(workspace(), 1e-6, record) != 1000)
        return nullptr;
    return new (context) IwBSplineSurface(record);
}

IwVector3d Turned(double degrees, double radius, double z) {
    const double a = degrees * std::acos(-1.0) / 180.0;
    return {radius * std::cos(a), radius * std::sin(a), z};
}

class SeamSplitTest : public KitTest {
protected:
    ~SeamSplitTest() override { delete m_brep; }

    // The circle of radius 2 about z at height z, starting at 60 degrees.
    IwCurve* Circle(double z) {
        return sx::test::Arc(context, {0, 0, z}, {1, 0, 0}, {0, 1, 0}, 2.0, 60.0, 420.0);
    }

    // The band of the cylinder between heights -0.5 and 0.5, bounded by two circles that cross
    // the seam away from their vertices.
    IwFace* Band() {
        return sx::test::FaceOfLoops(*m_brep, sx::test::Cylinder(context),
                                     {{{Circle(-0.5), true}}, {{Circle(0.5), false}}});
    }

    // The patch of the cylinder in brep between the angles from and to (degrees, the seam at 0)
    // and heights -0.5 and 0.5.
    IwFace* Patch(IwBrep& brep, double from, double to) {
        const IwVector3d a = Turned(from, 2, -0.5), b = Turned(to, 2, -0.5);
        const IwVector3d c = Turned(to, 2, 0.5), d = Turned(from, 2, 0.5);
        return sx::test::FaceOfLoops(
            brep, sx::test::Cylinder(context),
            {{{sx::test::Arc(context, {0, 0, -0.5}, {1, 0, 0}, {0, 1, 0}, 2.0, from, to), true},
              {sx::test::Line(context, b, c), true},
              {sx::test::Arc(context, {0, 0, 0.5}, {1, 0, 0}, {0, 1, 0}, 2.0, from, to), false},
              {sx::test::Line(context, a, d), false}}});
    }
    IwFace* PatchAwayFromSeam() { return Patch(*m_brep, 30, 90); }

    // The patch of the torus within 30 degrees of the point where its two seams cross.
    IwFace* TorusPatch() {
        const double sin30 = 0.5, cos30 = std::sqrt(3.0) / 2;
        const auto tubeArc = [this](double degrees) {
            const IwVector3d radial = Turned(degrees, 1, 0);
            return sx::test::Arc(context, Turned(degrees, 3, 0), radial, {0, 0, 1}, 1.0, -30, 30);
        };
        const auto ringArc = [&](double z) {
            return sx::test::Arc(context, {0, 0, z}, {1, 0, 0}, {0, 1, 0}, 3 + cos30, -30, 30);
        };
        return sx::test::FaceOfLoops(*m_brep, Torus(context),
                                     {{{ringArc(-sin30), true},
                                       {tubeArc(30), true},
                                       {ringArc(sin30), false},
                                       {tubeArc(-30), false}}});
    }

    std::vector<IwFace*> Faces() const {
        IwTA<IwFace*> faces;
        m_brep->GetFaces(faces);
        return std::vector<IwFace*>(faces.GetData(), faces.GetData() + faces.GetSize());
    }

    // Every face's outer loop closes counterclockwise in its one period, and every edge use's
    // UV curve lies in the domain with its image on the edge.
    void ExpectFacesInOnePeriod() const {
        ASSERT_EQ(m_brep->ValidatePointers(), 1000);
        for (const IwFace* face : Faces()) {
            EXPECT_EQ(sx::test::OuterLoopRole(*face), IW_OT_SAME);
            EXPECT_EQ(Tools::AreUVCurvesPresent(face), 1);
            const IwExtent2d domain = face->GetSurface()->GetNaturalUVDomain();
            IwTA<IwEdgeuse*> uses = sx::test::OuterUses(*face);
            for (unsigned long i = 0; i < uses.GetSize(); ++i) {
                const IwEdge* edge = uses[i]->GetEdge();
                const IwCurve* uv = uses[i]->GetUVTrimCurvePointer();
                if (!edge || !uv)
                    continue;
                for (int k = 0; k <= 4; ++k) {
                    const double t = edge->GetInterval().Evaluate(k / 4.0);
                    IwVector3d at, image, onEdge;
                    ASSERT_EQ(uv->EvaluatePoint(t, at), 1000);
                    EXPECT_TRUE(IwExtent2d(IwVector2d(at.x, at.y), IwVector2d(at.x, at.y))
                                    .IsContainedBy(domain));
                    ASSERT_EQ(face->GetSurface()->EvaluatePoint({at.x, at.y}, image), 1000);
                    ASSERT_EQ(edge->GetCurve()->EvaluatePoint(t, onEdge), 1000);
                    EXPECT_LE(image.DistanceBetween(onEdge), kSeamSplitTolerance);
                }
            }
        }
    }

    IwBrep* m_brep = new (context) IwBrep(kSeamSplitTolerance);
    IwTA<IwFace*> m_newFaces;
};

TEST_F(SeamSplitTest, BandRoundACylinderIsCutAtItsSeamAndTheOptionsComeBack) {
    ASSERT_NE(Band(), nullptr);
    m_brep->SetLocalEdits(3);
    m_brep->SetMakeComposites(5);
    ASSERT_EQ(Tools::SplitAtSeams(context, kSeamSplitTolerance, m_brep, m_newFaces, 0), 1000);
    EXPECT_EQ(m_newFaces.GetSize(), 0u) << "the seam joins the two circles into one loop";
    EXPECT_EQ(Faces().size(), 1u);
    ExpectFacesInOnePeriod();
    EXPECT_EQ(m_brep->GetLocalEdits(), 3);
    EXPECT_EQ(m_brep->GetMakeComposites(), 5);
}

TEST_F(SeamSplitTest, SplitAtTheMiddleTooMakesTwoFaces) {
    ASSERT_NE(Band(), nullptr);
    ASSERT_EQ(Tools::SplitAtSeams(context, kSeamSplitTolerance, m_brep, m_newFaces, 1), 1000);
    ASSERT_EQ(m_newFaces.GetSize(), 1u);
    EXPECT_EQ(Faces().size(), 2u);
    ExpectFacesInOnePeriod();
}

TEST_F(SeamSplitTest, FailingMergeKeepsItsStatusAndTheOptions) {
    IwFace* band = Band();
    ASSERT_NE(band, nullptr);
    m_brep->SetLocalEdits(0);
    m_brep->SetMakeComposites(2);
    nmtlib::FailCall("IwBrep::MergeCurvesOnSurface", 1, 1002);
    EXPECT_EQ(Tools::SplitAtSeamsInternal(context, kSeamSplitTolerance, band, m_newFaces, 0), 1002);
    EXPECT_EQ(m_brep->GetLocalEdits(), 0);
    EXPECT_EQ(m_brep->GetMakeComposites(), 2);
}

TEST_F(SeamSplitTest, TorusPatchAcrossBothSeamsIsCutAlongUFirstThenV) {
    ASSERT_NE(TorusPatch(), nullptr);
    ASSERT_EQ(Tools::SplitAtSeams(context, kSeamSplitTolerance, m_brep, m_newFaces, 0), 1000);
    EXPECT_EQ(m_newFaces.GetSize(), 3u);
    EXPECT_EQ(Faces().size(), 4u);
    ExpectFacesInOnePeriod();
    // The u seam came first: the first edges it split are the rings at heights -0.5 and 0.5,
    // where the v seam would have split the tube arcs at height 0.
    IwTA<IwEdge*> edges;
    m_brep->GetEdges(edges);
    ASSERT_GT(edges.GetSize(), 5u);
    EXPECT_NEAR(std::abs(edges[4]->GetStartVertex()->GetPoint().z), 0.5, 1e-6);
    EXPECT_NEAR(std::abs(edges[5]->GetStartVertex()->GetPoint().z), 0.5, 1e-6);
}

// The whole torus less two holes, one within 30 degrees of the point where its seams cross and
// one within 20 degrees of the seam round the axis on the tube's inner equator. Cut open along
// that seam, the face's loops run round the tube on either side of the cut and both bound it:
// the other seam then opens it into one face in one period, with no face split off.
TEST_F(SeamSplitTest, TorusLessHolesAcrossItsSeamsStaysOneFace) {
    const auto tubeArc = [this](double degrees, double from, double to) {
        return sx::test::Arc(context, Turned(degrees, 3, 0), Turned(degrees, 1, 0), {0, 0, 1}, 1.0,
                             from, to);
    };
    const auto ringArc = [this](double tube, double half) {
        const double a = tube * std::acos(-1.0) / 180.0;
        return sx::test::Arc(context, {0, 0, std::sin(a)}, {1, 0, 0}, {0, 1, 0}, 3 + std::cos(a),
                             -half, half);
    };
    ASSERT_NE(sx::test::FaceOfLoops(*m_brep, Torus(context),
                                    {{{tubeArc(-30, -30, 30), true},
                                      {ringArc(30, 30), true},
                                      {tubeArc(30, -30, 30), false},
                                      {ringArc(-30, 30), false}},
                                     {{tubeArc(-20, 150, 210), true},
                                      {ringArc(210, 20), true},
                                      {tubeArc(20, 150, 210), false},
                                      {ringArc(150, 20), false}}}),
              nullptr);
    ASSERT_EQ(Tools::SplitAtSeams(context, kSeamSplitTolerance, m_brep, m_newFaces, 0), 1000);
    EXPECT_EQ(m_newFaces.GetSize(), 0u);
    EXPECT_EQ(Faces().size(), 1u);
    ExpectFacesInOnePeriod();
}

TEST_F(SeamSplitTest, FacesTheSeamsDoNotCrossAreLeftAsTheyAreWithoutTheirTrimCurves) {
    // The split clears the face's trim curves on a surface without seams too; only a caller that
    // vouches for them keeps them there.
    enum class Call { face, internal, internalKeeping };
    const struct {
        const char* name;
        IwFace* face;
        Call call;
        bool keepsTrimCurves;
    } faces[] = {
        {"plane", sx::test::FaceOver(*m_brep, sx::test::UnitSquare(context)), Call::face, false},
        {"plane, split alone", sx::test::FaceOver(*m_brep, sx::test::UnitSquare(context)),
         Call::internal, false},
        {"plane, curves vouched for", sx::test::FaceOver(*m_brep, sx::test::UnitSquare(context)),
         Call::internalKeeping, true},
        {"cylinder patch away from the seam", PatchAwayFromSeam(), Call::internal, false}};
    for (const auto& [name, face, call, keepsTrimCurves] : faces) {
        ASSERT_NE(face, nullptr) << name;
        ASSERT_EQ(Tools::CreateUVTrimCurves(face), 1000) << name;
        const IwCurve* firstCurve = sx::test::OuterUses(*face)[0]->GetUVTrimCurvePointer();
        IwTA<IwFace*> made;
        EXPECT_EQ(call == Call::face
                      ? Tools::SplitAtSeams(context, kSeamSplitTolerance, face, made, 0)
                      : Tools::SplitAtSeamsInternal(context, kSeamSplitTolerance, face, made, 0,
                                                    call == Call::internalKeeping),
                  1000)
            << name;
        EXPECT_EQ(made.GetSize(), 0u) << name;
        EXPECT_EQ(Tools::AreUVCurvesPresent(face), keepsTrimCurves ? 1 : 0) << name;
        if (keepsTrimCurves) {
            EXPECT_EQ(sx::test::OuterUses(*face)[0]->GetUVTrimCurvePointer(), firstCurve) << name;
        }
        EXPECT_EQ(sx::test::OuterUses(*face).GetSize(), 4u) << name;
    }
    EXPECT_EQ(Faces().size(), 4u);
    // The B-rep form clears every face it is given.
    IwTA<IwFace*> all;
    ASSERT_EQ(m_brep->GetFaces(all), 1000);
    for (unsigned long i = 0; i < all.GetSize(); ++i)
        ASSERT_EQ(Tools::CreateUVTrimCurves(all[i]), 1000);
    ASSERT_EQ(Tools::SplitAtSeams(context, kSeamSplitTolerance, m_brep, m_newFaces, 0), 1000);
    EXPECT_EQ(m_newFaces.GetSize(), 0u);
    for (unsigned long i = 0; i < all.GetSize(); ++i)
        EXPECT_EQ(sx::test::OuterUses(*all[i])[0]->GetUVTrimCurvePointer(), nullptr) << i;
}

// What a split leaves of a B-rep: its numbers of faces, edges and vertices, then each face's
// loops with their numbers of uses.
std::vector<unsigned long> Counts(const IwBrep& brep) {
    IwTA<IwFace*> faces;
    IwTA<IwEdge*> edges;
    IwTA<IwVertex*> vertices;
    EXPECT_EQ(brep.GetFaces(faces), 1000);
    EXPECT_EQ(brep.GetEdges(edges), 1000);
    EXPECT_EQ(brep.GetVertices(vertices), 1000);
    std::vector<unsigned long> counts = {faces.GetSize(), edges.GetSize(), vertices.GetSize()};
    for (unsigned long f = 0; f < faces.GetSize(); ++f) {
        IwTA<IwLoop*> loops;
        EXPECT_EQ(faces[f]->GetLoops(loops), 1000);
        for (unsigned long l = 0; l < loops.GetSize(); ++l) {
            IwTA<IwEdgeuse*> uses;
            EXPECT_EQ(loops[l]->GetUpwardLoopuse()->GetEdgeuses(uses), 1000);
            counts.push_back(uses.GetSize());
        }
    }
    return counts;
}

TEST_F(SeamSplitTest, FacesTheSplitCannotChangeKeepTheirTrimCurvesWhenAsked) {
    // Each patch is split twice, in this B-rep with its trim curves kept where the split cannot
    // change the face, and in a twin B-rep without: both splits leave the same topology. The
    // curves are the kit's drops, those moved a period along u, or (for the patch across the
    // seam, whose edges cannot be dropped as one piece) the rectangle over the middle four fifths
    // of the domain's u and half its v, closing counterclockwise.
    enum class Curves { dropped, periodOff, rectangle };
    struct Case {
        const char* name;
        double from, to;
        Curves curves;
        bool keeps;
        unsigned long faces;
    };
    const Case cases[] = {
        {"patch away from the seam", 30, 90, Curves::dropped, true, 1},
        {"patch with a side on the seam", 0, 60, Curves::dropped, true, 1},
        {"patch whose trim curves lie a period off", 30, 90, Curves::periodOff, false, 1},
        {"patch across the seam", -30, 30, Curves::rectangle, false, 2},
    };
    for (const Case& c : cases) {
        IwBrep* twins[2] = {new (context) IwBrep(kSeamSplitTolerance),
                            new (context) IwBrep(kSeamSplitTolerance)};
        const std::unique_ptr<IwBrep> kept(twins[0]), cleared(twins[1]);
        for (IwBrep* brep : twins) {
            IwFace* face = Patch(*brep, c.from, c.to);
            ASSERT_NE(face, nullptr) << c.name;
            const IwExtent2d domain = face->GetSurface()->GetNaturalUVDomain();
            IwTA<IwEdgeuse*> uses = sx::test::OuterUses(*face);
            ASSERT_EQ(uses.GetSize(), 4u) << c.name;
            if (c.curves == Curves::rectangle) {
                const IwVector2d a = domain.Evaluate(0.1, 0.25), b = domain.Evaluate(0.9, 0.25);
                const IwVector2d d = domain.Evaluate(0.1, 0.75), e = domain.Evaluate(0.9, 0.75);
                // Bottom and right run with their edges, top and left against them.
                sx::test::SetUVLine(*uses[0], a, b);
                sx::test::SetUVLine(*uses[1], b, e);
                sx::test::SetUVLine(*uses[2], d, e);
                sx::test::SetUVLine(*uses[3], a, d);
            } else {
                ASSERT_EQ(Tools::CreateUVTrimCurves(face), 1000) << c.name;
            }
            const IwVector2d period(domain.GetUInterval().GetLength(), 0);
            for (unsigned long i = 0; c.curves == Curves::periodOff && i < uses.GetSize(); ++i) {
                const auto [start, end] = sx::test::CurveEnds(*uses[i]);
                sx::test::SetUVLine(*uses[i], start + period, end + period);
            }
            const IwCurve* firstCurve = uses[0]->GetUVTrimCurvePointer();
            IwTA<IwFace*> made;
            EXPECT_EQ(Tools::SplitAtSeamsInternal(context, kSeamSplitTolerance, face, made, 0,
                                                  brep == kept.get()),
                      1000)
                << c.name;
            EXPECT_EQ(made.GetSize() + 1, c.faces) << c.name;
            if (brep == kept.get() && c.faces == 1) {
                EXPECT_EQ(Tools::AreUVCurvesPresent(face), c.keeps ? 1 : 0) << c.name;
                if (c.keeps) {
                    EXPECT_EQ(uses[0]->GetUVTrimCurvePointer(), firstCurve) << c.name;
                }
            }
        }
        EXPECT_EQ(Counts(*kept), Counts(*cleared)) << c.name;
    }
}

TEST_F(SeamSplitTest, FaceWhoseSurfaceHasNoOwnerStopsTheSplitBeforeAnyFaceChanges) {
    IwFace* band = Band();
    ASSERT_NE(band, nullptr);
    IwFace* square = sx::test::FaceOver(*m_brep, sx::test::UnitSquare(context));
    square->GetSurface()->SetOwner(nullptr);
    EXPECT_EQ(Tools::SplitAtSeams(context, kSeamSplitTolerance, m_brep, m_newFaces, 0), 1001);
    EXPECT_EQ(Tools::SplitAtPoles(context, kSeamSplitTolerance, m_brep), 1001);
    IwTA<IwLoop*> loops;
    band->GetLoops(loops);
    EXPECT_EQ(loops.GetSize(), 2u) << "the band is not split";
    square->GetSurface()->SetOwner(square);
    EXPECT_EQ(Tools::SplitAtSeams(context, kSeamSplitTolerance, static_cast<IwBrep*>(nullptr),
                                  m_newFaces, 0),
              1001);
    EXPECT_EQ(Tools::SplitAtSeamsInternal(context, kSeamSplitTolerance, nullptr, m_newFaces, 0),
              1001);
}

} // namespace
