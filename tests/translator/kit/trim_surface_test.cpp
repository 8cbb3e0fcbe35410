// Trimming a surface with model-space or parameter-space loops: the faces made, the healing
// passes, the refusals that delete what was taken over, and the tidying of kit edge curves.

#include "CvTSLibTrimmingTools.h"
#include "kit_test.h"
#include "kit_trim_faces.h"

#include "IwBSplineCurve.h"
#include "IwEdge.h"
#include "IwEllipse.h"
#include "IwLine.h"
#include "IwLoop.h"
#include "IwRegion.h"

#include <initializer_list>
#include <numbers>
#include <vector>

namespace {

using sx::test::Owned;
constexpr double kTrimSurfaceTolerance = 1e-3;

template <class T> IwTA<T> Array(std::initializer_list<T> values) {
    IwTA<T> array;
    for (const T& value : values)
        array.Add(value);
    return array;
}

// Loops handed to a trimming call: curves the call takes over, one orientation per curve.
template <class Curve> struct TrimLoops {
    void Add(std::vector<Curve*> loop) {
        for (Curve* curve : loop) {
            curves.Add(curve);
            orientations.Add(IW_OT_SAME);
        }
        counts.Add(loop.size());
    }
    // Whether the call took every curve over (into a face or deleted), leaving no entry.
    bool AllHandedOver() const {
        for (unsigned long i = 0; i < curves.GetSize(); ++i)
            if (curves[i] != nullptr)
                return false;
        return true;
    }

    IwTA<unsigned long> counts;
    IwTA<Curve*> curves;
    IwTA<IwOrTy> orientations;
    IwTA<IwVector3d> noPoints;
};

class TrimSurfaceTest : public KitTest {
protected:
    // Lines round the corners in order, each over [0, 1], in dimension dim.
    std::vector<IwCurve*> Polygon(const std::vector<IwVector3d>& corners, unsigned dim = 3) {
        std::vector<IwCurve*> lines;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const IwVector3d& from = corners[i];
            const IwVector3d& to = corners[(i + 1) % corners.size()];
            lines.push_back(new (context) IwLine(from, to - from, IwExtent1d(0, 1), 1.0, dim));
        }
        return lines;
    }

    // The UV lines of Polygon as B-splines, as the parameter-space form takes them.
    std::vector<IwBSplineCurve*> UVPolygon(const std::vector<IwVector3d>& corners) {
        std::vector<IwBSplineCurve*> lines;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            IwBSplineCurve* line = nullptr;
            EXPECT_EQ(IwBSplineCurve::CreateLineSegment(context, 2, corners[i],
                                                        corners[(i + 1) % corners.size()], line),
                      1000);
            lines.push_back(line);
        }
        return lines;
    }

    // The circle of radius 2 about z at height z, counterclockwise seen from above.
    IwCurve* Circle(double z) {
        return new (context)
            IwEllipse(IwVector3d(0, 0, z), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                      IwExtent1d(0, 2 * std::numbers::pi), 2.0, 2.0, 3);
    }

    static IwTA<IwFace*> Faces(const IwBrep& brep) {
        IwTA<IwFace*> faces;
        EXPECT_EQ(brep.GetFaces(faces), 1000);
        return faces;
    }

    static const std::vector<IwVector3d> kRectangle;
};

const std::vector<IwVector3d> TrimSurfaceTest::kRectangle = {
    IwVector3d(0.2, 0.3, 0), IwVector3d(0.8, 0.3, 0), IwVector3d(0.8, 0.7, 0),
    IwVector3d(0.2, 0.7, 0)};

TEST_F(TrimSurfaceTest, PlaneTrimmedByModelSpaceRectangleGivesOneCheckedFace) {
    for (const int repair : {0, 1}) {
        SCOPED_TRACE(repair);
        IwBSplineSurface* plane = sx::test::UnitSquare(context);
        TrimLoops<IwCurve> loops;
        loops.Add(Polygon(kRectangle));
        IwBrep* made = nullptr;
        EXPECT_EQ(CvTSLibTrimmingTools::TrimSurfaceWithModelSpaceCurves(
                      context, kTrimSurfaceTolerance, loops.counts, loops.curves,
                      loops.orientations, loops.noPoints, plane, plane->GetNaturalUVDomain(),
                      IW_OT_SAME, 1, repair, 0, made),
                  1000);
        Owned<IwBrep> brep(made);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(loops.AllHandedOver());
        EXPECT_DOUBLE_EQ(made->GetTolerance(), kTrimSurfaceTolerance);
        const IwTA<IwFace*> faces = Faces(*made);
        ASSERT_EQ(faces.GetSize(), 1u);
        EXPECT_EQ(CvTSLibTrimmingTools::CheckFace(*faces[0], kTrimSurfaceTolerance), 1000);
        EXPECT_EQ(made->ValidatePointers(), 1000);
    }
}

// The face check of the first pass is made to fail: the faces are cleaned up again at ten times
// the tolerance and the second check passes.
TEST_F(TrimSurfaceTest, FailedCheckIsHealedByTheNextPass) {
    IwBSplineSurface* plane = sx::test::UnitSquare(context);
    TrimLoops<IwCurve> loops;
    loops.Add(Polygon(kRectangle));
    nmtlib::FailCall("IwCompositeCurve::ComputeProjectedLoopOrientation", 1, 1001);
    IwBrep* made = nullptr;
    EXPECT_EQ(CvTSLibTrimmingTools::TrimSurfaceWithModelSpaceCurves(
                  context, kTrimSurfaceTolerance, loops.counts, loops.curves, loops.orientations,
                  loops.noPoints, plane, plane->GetNaturalUVDomain(), IW_OT_SAME, 1, 1, 0, made),
              1000);
    Owned<IwBrep> brep(made);
    ASSERT_EQ(Faces(*made).GetSize(), 1u);
}

TEST_F(TrimSurfaceTest, CylinderBandIsSplitAtItsSeamIntoCheckedFaces) {
    IwBSplineSurface* cylinder = sx::test::Cylinder(context);
    ASSERT_NE(cylinder, nullptr);
    TrimLoops<IwCurve> loops;
    loops.Add({Circle(-0.5)});
    loops.Add({Circle(0.5)});
    // The upper circle runs clockwise seen from above, as the band's boundary does.
    loops.orientations[1] = IW_OT_OPPOSITE;
    IwBrep* made = nullptr;
    EXPECT_EQ(CvTSLibTrimmingTools::TrimSurfaceWithModelSpaceCurves(
                  context, kTrimSurfaceTolerance, loops.counts, loops.curves, loops.orientations,
                  loops.noPoints, cylinder, cylinder->GetNaturalUVDomain(), IW_OT_SAME, 1, 1, 1,
                  made),
              1000);
    Owned<IwBrep> brep(made);
    ASSERT_NE(made, nullptr);
    const IwTA<IwFace*> faces = Faces(*made);
    ASSERT_GE(faces.GetSize(), 1u);
    // Cut along the seam, the band is bounded by one loop: both circles and the seam twice.
    IwTA<IwLoop*> bounds;
    ASSERT_EQ(faces[0]->GetLoops(bounds), 1000);
    EXPECT_EQ(bounds.GetSize(), 1u);
    for (unsigned long i = 0; i < faces.GetSize(); ++i)
        EXPECT_EQ(CvTSLibTrimmingTools::CheckFace(*faces[i], kTrimSurfaceTolerance), 1000) << i;
}

// With the seam split asked for, the clean-up leaves a face on a surface without seams to
// itself: it keeps the trim curves it has, whichever repairs follow.
TEST_F(TrimSurfaceTest, CleanUpKeepsTheTrimCurvesOfAFaceWithoutSeams) {
    for (const int repair : {0, 1}) {
        SCOPED_TRACE(repair);
        Owned<IwBrep> brep(new (context) IwBrep(kTrimSurfaceTolerance));
        IwFace* face = sx::test::FaceWithTrimCurves(*brep, sx::test::UnitSquare(context));
        ASSERT_NE(face, nullptr);
        const IwTA<IwEdgeuse*> uses = sx::test::OuterUses(*face);
        std::vector<const IwCurve*> curves;
        for (unsigned long i = 0; i < uses.GetSize(); ++i)
            curves.push_back(uses[i]->GetUVTrimCurvePointer());
        IwTA<IwFace*> faces = Array<IwFace*>({face});
        EXPECT_EQ(CvTSLibTrimmingTools::CleanUpModelTrim(context, brep.get(), kTrimSurfaceTolerance,
                                                         0, repair, 1, faces),
                  1000);
        EXPECT_EQ(faces.GetSize(), 1u);
        for (unsigned long i = 0; i < uses.GetSize(); ++i)
            EXPECT_EQ(uses[i]->GetUVTrimCurvePointer(), curves[i]) << i;
    }
}

// Refusals before any face is made delete the curves and the surface; the sanitizers see a
// leak or a second deletion otherwise.
TEST_F(TrimSurfaceTest, RefusedTrimmingDeletesWhatItTookOver) {
    {
        SCOPED_TRACE("folded surface without repair");
        IwBSplineSurface* folded = sx::test::BSplineSurface(
            context, 1, 1, 3, 2,
            {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 1}, {2, 1, 1}});
        ASSERT_NE(folded, nullptr);
        TrimLoops<IwCurve> loops;
        loops.Add(Polygon({IwVector3d(0.2, 0.2, 0), IwVector3d(0.8, 0.2, 0),
                           IwVector3d(0.8, 0.8, 0), IwVector3d(0.2, 0.8, 0)}));
        IwBrep* made = nullptr;
        EXPECT_EQ(CvTSLibTrimmingTools::TrimSurfaceWithModelSpaceCurves(
                      context, kTrimSurfaceTolerance, loops.counts, loops.curves,
                      loops.orientations, loops.noPoints, folded, folded->GetNaturalUVDomain(),
                      IW_OT_SAME, 1, 0, 0, made),
                  1001);
        Owned<IwBrep> brep(made);
        EXPECT_TRUE(loops.AllHandedOver());
        EXPECT_EQ(Faces(*made).GetSize(), 0u);
    }
    {
        SCOPED_TRACE("parameter-space loop of degenerate curves");
        IwBSplineSurface* plane = sx::test::UnitSquare(context);
        TrimLoops<IwBSplineCurve> loops;
        loops.Add(UVPolygon({IwVector3d(0.2, 0.2, 0), IwVector3d(0.8, 0.2, 0),
                             IwVector3d(0.8, 0.8, 0), IwVector3d(0.2, 0.8, 0)}));
        loops.Add(UVPolygon({IwVector3d(0.5, 0.5, 0), IwVector3d(0.5, 0.5 + 1e-5, 0),
                             IwVector3d(0.5 + 1e-5, 0.5, 0)}));
        IwBrep* made = nullptr;
        EXPECT_EQ(CvTSLibTrimmingTools::TrimSurfaceWithParameterSpaceCurves(
                      context, kTrimSurfaceTolerance, loops.counts, loops.curves,
                      loops.orientations, loops.noPoints, plane, plane->GetNaturalUVDomain(),
                      IW_OT_SAME, 1, 1, made),
                  1001);
        Owned<IwBrep> brep(made);
        EXPECT_TRUE(loops.AllHandedOver());
    }
    {
        SCOPED_TRACE("region without a B-rep");
        IwBSplineSurface* plane = sx::test::UnitSquare(context);
        TrimLoops<IwCurve> loops;
        loops.Add(Polygon(kRectangle));
        EXPECT_EQ(CvTSLibTrimmingTools::TrimSurfaceWithModelSpaceCurves(
                      context, nullptr, kTrimSurfaceTolerance, loops.counts, loops.curves,
                      loops.orientations, loops.noPoints, plane, plane->GetNaturalUVDomain(),
                      IW_OT_SAME, 1, 1, 0),
                  1006);
        EXPECT_TRUE(loops.AllHandedOver());
    }
}

TEST_F(TrimSurfaceTest, ParameterSpaceRectangleGivesOneCheckedFace) {
    IwBSplineSurface* plane = sx::test::UnitSquare(context);
    TrimLoops<IwBSplineCurve> loops;
    loops.Add(UVPolygon(kRectangle));
    IwBrep* made = nullptr;
    EXPECT_EQ(CvTSLibTrimmingTools::TrimSurfaceWithParameterSpaceCurves(
                  context, kTrimSurfaceTolerance, loops.counts, loops.curves, loops.orientations,
                  loops.noPoints, plane, plane->GetNaturalUVDomain(), IW_OT_SAME, 1, 0, made),
              1000);
    Owned<IwBrep> brep(made);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(loops.AllHandedOver());
    const IwTA<IwFace*> faces = Faces(*made);
    ASSERT_EQ(faces.GetSize(), 1u);
    EXPECT_EQ(CvTSLibTrimmingTools::CheckFace(*faces[0], kTrimSurfaceTolerance), 1000);
}

// An edge curve whose first knot span is a sliver at the edge's start: the curve is cut at the
// span's end and keeps its natural interval.
TEST_F(TrimSurfaceTest, ShortFirstKnotSpanIsCutFromEdgeCurve) {
    IwBSplineSurface* plane = sx::test::UnitSquare(context);
    const IwVector3d a(0.2, 0.3, 0);
    const IwVector3d sliverEnd(0.2 + 3e-8, 0.3, 0);
    const IwVector3d b(0.8, 0.3, 0);
    IwBSplineCurve* first = nullptr;
    ASSERT_EQ(IwBSplineCurve::CreateCanonical(context, 3, 1, Array({a, sliverEnd, b}),
                                              Array({0.0, 5e-8, 1.0}),
                                              Array<unsigned long>({2, 1, 2}), nullptr, first),
              1000);
    std::vector<IwCurve*> lines = Polygon(kRectangle);
    delete lines[0];
    lines[0] = first;
    TrimLoops<IwCurve> loops;
    loops.Add(lines);
    Owned<IwBrep> brep(new (context) IwBrep(kTrimSurfaceTolerance));
    IwFace* face = nullptr;
    ASSERT_EQ(brep->MakeFaceWithCurves(brep->GetInfiniteRegion(), loops.counts, &loops.curves,
                                       nullptr, loops.orientations, loops.noPoints, plane,
                                       plane->GetNaturalUVDomain(), IW_OT_SAME, face),
              1000);
    ASSERT_EQ(CvTSLibTrimmingTools::CleanGeneratedEdgeCurves(face), 1000);
    IwTA<double> knots;
    ASSERT_EQ(first->GetKnots(knots, nullptr), 1000);
    ASSERT_EQ(knots.GetSize(), 2u);
    EXPECT_DOUBLE_EQ(knots[0], 0.0);
    EXPECT_DOUBLE_EQ(knots[1], 1.0);
    IwVector3d start;
    IwVector3d end;
    double t0 = 0.0;
    double t1 = 0.0;
    ASSERT_EQ(first->GetEnds(start, t0, end, t1), 1000);
    EXPECT_LE(start.DistanceBetween(sliverEnd), 1e-12);
    EXPECT_LE(end.DistanceBetween(b), 1e-12);
}

} // namespace
