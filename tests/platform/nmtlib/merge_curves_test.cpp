// Curves imprinted on faces: seams joining the loops of a band, lines splitting faces, and
// faces cut along the creases of their surfaces.
#include "face_fixture.h"

#include "IwBSplineCurve.h"
#include "IwCurveClass.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwEllipse.h"
#include "IwLine.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "face_of_loops.h"

#include <memory>
#include <numbers>

namespace {

class MergeCurvesTest : public FaceOnSurfaceTest {
protected:
    ~MergeCurvesTest() override {
        for (unsigned long i = 0; i < m_curves.GetSize(); ++i)
            delete m_curves[i];
    }

    // The circle of radius 2 at height z, starting at angle start.
    IwCurve* Circle(double z, double start) {
        return new (m_context)
            IwEllipse(IwVector3d(0, 0, z), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                      IwExtent1d(start, start + 2 * std::numbers::pi), 2, 2, 3);
    }

    // The band of the cylinder of radius 2 between heights 0.5 and 2.5, bounded by circles
    // that start away from the seam.
    IwFace* Band() {
        IwSurface* cylinder = new (m_context) kittest::CopyableSurface(kittest::Cylinder(2, 3));
        return sx::test::FaceOfLoops(*m_brep, cylinder,
                                     {{{Circle(0.5, 1.0), true}}, {{Circle(2.5, 2.0), false}}});
    }

    // The iso-line at u = value of face's surface, kept for the test to delete.
    IwCurve* IsoLine(const IwFace& face, double value) {
        IwBSplineCurve* line = nullptr;
        EXPECT_EQ(
            face.GetSurface()->CreateIsoParametricCurve(m_context, IW_SP_U, value, 1e-7, line),
            IW_SUCCESS);
        m_curves.Add(line);
        return line;
    }

    long Merge(IwFace& face, int allowUntouched) {
        return m_brep->MergeCurvesOnSurface(face.GetSurface(), 1e-6, m_curves, m_newFaces,
                                            m_newEdges, allowUntouched);
    }

    static unsigned long CountOf(const IwBrep& brep) {
        IwTA<IwFace*> faces;
        brep.GetFaces(faces);
        return faces.GetSize();
    }

    // Every face gets trim curves whose first loop closes counterclockwise in UV, one loop
    // each.
    void ExpectFacesCloseInUV() {
        ASSERT_EQ(m_brep->ValidatePointers(), IW_SUCCESS);
        IwTA<IwFace*> faces;
        m_brep->GetFaces(faces);
        for (unsigned long f = 0; f < faces.GetSize(); ++f) {
            unsigned long made = 0, kept = 0, vertexUses = 0;
            double deviation = 0, gap = 0, distance = 0;
            ASSERT_EQ(faces[f]->CreateTrimCurves(0, nullptr, nullptr, made, kept, vertexUses,
                                                 deviation, gap, distance),
                      IW_SUCCESS);
            EXPECT_LE(gap, 1e-5);
            IwTA<IwLoop*> loops;
            faces[f]->GetLoops(loops);
            ASSERT_EQ(loops.GetSize(), 1u);
            IwOrTy orientation = IW_OT_UNSET;
            ASSERT_EQ(faces[f]->ComputeLoopOrientation(*loops[0], orientation, nullptr, 1),
                      IW_SUCCESS);
            EXPECT_EQ(orientation, IW_OT_SAME) << "face " << f;
        }
    }

    IwTA<IwCurve*> m_curves;
    IwTA<IwFace*> m_newFaces;
    IwTA<IwEdge*> m_newEdges;
};

TEST_F(MergeCurvesTest, SeamAcrossABandJoinsItsTwoLoopsIntoOneThatClosesInUV) {
    IwFace* band = Band();
    ASSERT_NE(band, nullptr);
    IsoLine(*band, 0.0);
    ASSERT_EQ(Merge(*band, 0), IW_SUCCESS);
    EXPECT_EQ(m_newFaces.GetSize(), 0u);
    // Both circles cut at the seam, and the seam piece between them.
    EXPECT_EQ(m_newEdges.GetSize(), 3u);
    IwTA<IwLoopuse*> loopuses;
    band->GetUpwardLoopuses(loopuses);
    ASSERT_EQ(loopuses.GetSize(), 1u);
    EXPECT_EQ(loopuses[0]->GetNumChildren(), 6u);
    ExpectFacesCloseInUV();
}

// The caller's classification of the first curve stands for classifying it again only where it
// repeats it: made of the face's vertices and edges as the face gives them, at the merge's
// tolerance. An armed failure of the edge search shows whether the curve was classified again.
TEST_F(MergeCurvesTest, ClassificationMadeBeforeStandsOnlyWhereItRepeats) {
    IwFace* band = Band();
    ASSERT_NE(band, nullptr);
    const IwCurve& seam = *IsoLine(*band, 0.0);
    IwTA<IwVertex*> vertices;
    IwTA<IwEdge*> edges;
    ASSERT_EQ(band->GetVertices(vertices), IW_SUCCESS);
    ASSERT_EQ(band->GetEdges(edges), IW_SUCCESS);
    ASSERT_EQ(edges.GetSize(), 2u);
    const auto classify = [&](const IwTA<IwEdge*>& against, double tolerance) {
        auto classes =
            std::make_unique<IwCurveClass>(seam, seam.GetNaturalInterval(), tolerance, 20);
        EXPECT_EQ(classes->IntersectVertices(vertices, band->GetSurface(), 1), IW_SUCCESS);
        EXPECT_EQ(classes->IntersectEdges(against, 1), IW_SUCCESS);
        return classes;
    };
    IwTA<IwEdge*> swapped;
    swapped.Add(edges[1]);
    swapped.Add(edges[0]);
    const auto other = classify(swapped, 1e-6);
    const auto looser = classify(edges, 1e-5);
    const auto same = classify(edges, 1e-6);
    EXPECT_FALSE(
        other->Repeats(seam, seam.GetNaturalInterval(), 1e-6, band->GetSurface(), vertices, edges));
    EXPECT_FALSE(looser->Repeats(seam, seam.GetNaturalInterval(), 1e-6, band->GetSurface(),
                                 vertices, edges));
    EXPECT_TRUE(
        same->Repeats(seam, seam.GetNaturalInterval(), 1e-6, band->GetSurface(), vertices, edges));
    for (const IwCurveClass* classes : {other.get(), looser.get()}) {
        nmtlib::FailCall("IwCurveClass::IntersectEdges", 1, 4242);
        EXPECT_EQ(m_brep->MergeCurvesOnSurface(band->GetSurface(), 1e-6, m_curves, m_newFaces,
                                               m_newEdges, 0, classes),
                  4242);
    }
    nmtlib::FailCall("IwCurveClass::IntersectEdges", 1, 4242);
    ASSERT_EQ(m_brep->MergeCurvesOnSurface(band->GetSurface(), 1e-6, m_curves, m_newFaces,
                                           m_newEdges, 0, same.get()),
              IW_SUCCESS);
    nmtlib::ClearFailures();
    // As the merge without it makes it: both circles cut at the seam, and the piece between.
    EXPECT_EQ(m_newFaces.GetSize(), 0u);
    EXPECT_EQ(m_newEdges.GetSize(), 3u);
    ExpectFacesCloseInUV();
}

TEST_F(MergeCurvesTest, SeamAlongTheFacesOwnEdgeImprintsNothingAndDropsNoEdge) {
    // The face over the whole cylinder uses its seam edge on both sides: the seam runs along it
    // from end to end, so no piece asks where it lies and the face, without trim curves, is never
    // traced.
    IwFace* whole = FaceOver(kittest::Cylinder(2, 3), true);
    ASSERT_NE(whole, nullptr);
    IwTA<IwLoopuse*> loopuses;
    ASSERT_EQ(whole->GetUpwardLoopuses(loopuses), IW_SUCCESS);
    IwTA<IwEdgeuse*> uses;
    ASSERT_EQ(loopuses[0]->GetEdgeuses(uses), IW_SUCCESS);
    for (unsigned long i = 0; i < uses.GetSize(); ++i)
        ASSERT_EQ(uses[i]->SetUVTrimCurve(nullptr), IW_SUCCESS);
    IsoLine(*whole, 0.0);
    nmtlib::FailCall("IwSurface::DropCurve", 1, 4242);
    ASSERT_EQ(Merge(*whole, 0), IW_SUCCESS);
    EXPECT_EQ(m_newEdges.GetSize(), 0u);
    EXPECT_EQ(m_newFaces.GetSize(), 0u);
    EXPECT_EQ(CountOf(*m_brep), 1u);
}

TEST_F(MergeCurvesTest, LineCuttingALoopInTwoSplitsTheFace) {
    IwFace* band = Band();
    ASSERT_NE(band, nullptr);
    IsoLine(*band, 0.0);
    IsoLine(*band, std::numbers::pi);
    ASSERT_EQ(Merge(*band, 0), IW_SUCCESS);
    ASSERT_EQ(m_newFaces.GetSize(), 1u);
    EXPECT_EQ(CountOf(*m_brep), 2u);
    EXPECT_NE(m_newFaces[0]->GetSurface(), band->GetSurface()) << "a copy of its own";
    ExpectFacesCloseInUV();
}

TEST_F(MergeCurvesTest, CurveMeetingNoBoundaryIsRefusedOrLeftOut) {
    IwFace* square = FaceOver(kittest::UnitSquare());
    m_curves.Add(new (m_context)
                     IwLine(IwVector3d(2, 0, 0), IwVector3d(0, 1, 0), IwExtent1d(0, 1), 1.0, 3));
    EXPECT_EQ(Merge(*square, 0), IW_ERR_GENERAL);
    EXPECT_EQ(Merge(*square, 1), IW_SUCCESS);
    EXPECT_EQ(m_newEdges.GetSize(), 0u);
    EXPECT_EQ(CountOf(*m_brep), 1u);
}

TEST_F(MergeCurvesTest, LineAcrossASquareSplitsEdgesAndFace) {
    IwFace* square = FaceOver(kittest::UnitSquare(), true);
    m_curves.Add(new (m_context) IwLine(IwVector3d(0.25, -1, 0), IwVector3d(0, 3, 0),
                                        IwExtent1d(0, 1), 1.0, 3));
    ASSERT_EQ(Merge(*square, 0), IW_SUCCESS);
    EXPECT_EQ(m_newFaces.GetSize(), 1u);
    EXPECT_EQ(m_newEdges.GetSize(), 3u) << "two edges cut, one piece inside";
    ExpectFacesCloseInUV();
}

TEST_F(MergeCurvesTest, FaceIsCutAlongTheCreasesOfAtMostTheContinuityAsked) {
    struct Case {
        IwContinuityType continuity;
        unsigned long pieces;
    };
    for (const Case& c : {Case{IW_CONT_BROKEN, 0}, Case{IW_CONT_C0, 1}, Case{IW_CONT_C2, 1}}) {
        IwFace* roof = FaceOver(kittest::Roof(), true);
        IwTA<IwFace*> pieces;
        ASSERT_EQ(m_brep->SubdivideFaceAtDiscontinuities(roof, pieces, c.continuity), IW_SUCCESS);
        EXPECT_EQ(pieces.GetSize(), c.pieces) << c.continuity;
    }
    ExpectFacesCloseInUV();
    IwFace* bare = nullptr;
    IwTA<IwFace*> pieces;
    EXPECT_EQ(m_brep->SubdivideFaceAtDiscontinuities(bare, pieces, IW_CONT_C0), IW_ERR_GENERAL);
}

} // namespace
