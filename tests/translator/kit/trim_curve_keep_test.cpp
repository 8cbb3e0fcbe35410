// Trim curves that run along their edges are kept: the agreement test itself, the clean that
// keeps such curves and drops the edges of the others anew, and a file whose loop has two curves
// that disagree, which still gives the face of its parameter-space curve.

#include "../cv_temp_file.h"
#include "generators/exchange_files.h"

#include "CvTSLibClean.h"
#include "CvTSLibIgesRead.h"
#include "kit_read.h"
#include "kit_test.h"
#include "kit_trim_faces.h"

#include "CvHeaderInfo.h"

#include "IwEdge.h"
#include "IwVertex.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using sx::test::Tools;

constexpr double kTolerance = 1e-3;

// The degree-1 curve from start to end over [t0, t1] at even speed, with a knot in the middle.
IwBSplineCurve* BrokenLine(const IwContext& context, unsigned dim, const IwVector3d& start,
                           const IwVector3d& end, double t0 = 0.0, double t1 = 1.0) {
    IwTA<IwVector3d> points;
    points.Add(start);
    points.Add((start + end) * 0.5);
    points.Add(end);
    IwTA<double> knots;
    knots.Add(t0);
    knots.Add(0.5 * (t0 + t1));
    knots.Add(t1);
    IwTA<unsigned long> multiplicities;
    multiplicities.Add(2);
    multiplicities.Add(1);
    multiplicities.Add(2);
    IwBSplineCurve* made = nullptr;
    EXPECT_EQ(IwBSplineCurve::CreateCanonical(context, dim, 1, points, knots, multiplicities,
                                              nullptr, made),
              1000);
    return made;
}

// Whether the use's UV curve runs along its edge on surface: the surface points of eleven even
// steps of the curve lie within tolerance of the edge's points at the same parameters.
bool RunsAlongItsEdge(const IwEdgeuse& use, const IwSurface& surface) {
    const IwCurve* uv = use.GetUVTrimCurvePointer();
    const IwEdge& edge = *use.GetEdge();
    if (!uv)
        return false;
    const IwExtent1d interval = edge.GetInterval();
    for (int k = 0; k <= 10; ++k) {
        const double t = interval.Evaluate(k / 10.0);
        IwVector3d p, onSurface, onEdge;
        if (uv->EvaluatePoint(t, p) != 1000 ||
            surface.EvaluatePoint(IwVector2d(p.x, p.y), onSurface) != 1000 ||
            edge.GetCurve()->EvaluatePoint(t, onEdge) != 1000 ||
            onSurface.DistanceBetween(onEdge) > kTolerance)
            return false;
    }
    return true;
}

class TrimCurveKeepTest : public KitTest {
protected:
    struct Case {
        const char* name;
        IwBSplineCurve* uv;
        bool along;
    };

    // Each case's UV curve (owned here) against curve on surface over interval.
    template <std::size_t N>
    static void Check(const Case (&cases)[N], const IwSurface& surface, const IwCurve& curve,
                      const IwExtent1d& interval) {
        for (const Case& c : cases) {
            const sx::test::Owned<IwCurve> uv(c.uv);
            ASSERT_NE(c.uv, nullptr) << c.name;
            bool along = !c.along;
            EXPECT_EQ(
                Tools::IsUVCurveAlongCurve(*c.uv, surface, curve, interval, kTolerance, along),
                1000)
                << c.name;
            EXPECT_EQ(along, c.along) << c.name;
        }
    }
};

TEST_F(TrimCurveKeepTest, UVCurveRunsAlongACurveOnlyAtTheSameParametersWithinTolerance) {
    // On S(u, v) = (u, v, 0) the curve from (0.2, 0.2) to (0.8, 0.2) over [0, 1].
    const sx::test::Owned<IwSurface> surface(sx::test::UnitSquare(context));
    const sx::test::Owned<IwCurve> curve(BrokenLine(context, 3, {0.2, 0.2, 0}, {0.8, 0.2, 0}));
    const Case cases[] = {
        {"its own image", BrokenLine(context, 2, {0.2, 0.2, 0}, {0.8, 0.2, 0}), true},
        {"half the tolerance away", BrokenLine(context, 2, {0.2, 0.2005, 0}, {0.8, 0.2005, 0}),
         true},
        {"twice the tolerance away", BrokenLine(context, 2, {0.2, 0.202, 0}, {0.8, 0.202, 0}),
         false},
        {"running the other way", BrokenLine(context, 2, {0.8, 0.2, 0}, {0.2, 0.2, 0}), false},
        {"over another interval", BrokenLine(context, 2, {0.2, 0.2, 0}, {0.8, 0.2, 0}, 0.0, 2.0),
         false},
        {"bulging between its ends",
         sx::test::Spline(context, 2, {{0.2, 0.2, 0}, {0.5, 0.25, 0}, {0.8, 0.2, 0}}), false},
        {"leaving the domain", BrokenLine(context, 2, {0.2, 0.2, 0}, {1.4, 0.2, 0}), false},
    };
    Check(cases, *surface, *curve, IwExtent1d(0, 1));
}

TEST_F(TrimCurveKeepTest, UVCurveOfManySpansRunsAlongACurveOnlyWhereEverySpanDoes) {
    // Sixteen spans along the line from (0.2, 0.2) to (0.8, 0.2) over [0, 16], as a dropped edge
    // gives them (control points at the averages of the knots, so that the curve runs at even
    // speed): one control point lifted off, or moved along the line so that the curve keeps its
    // path but not its speed, takes the curve off the line.
    const int spans = 16;
    const sx::test::Owned<IwSurface> surface(sx::test::UnitSquare(context));
    const sx::test::Owned<IwCurve> curve(
        BrokenLine(context, 3, {0.2, 0.2, 0}, {0.8, 0.2, 0}, 0.0, spans));
    const auto spline = [&](int degree, int moved, const IwVector3d& by) {
        std::vector<IwVector3d> controls;
        for (int i = 0; i < spans + degree; ++i) {
            // The average of the knots i + 1 .. i + degree of the clamped uniform knots.
            double average = 0.0;
            for (int k = i + 1; k <= i + degree; ++k)
                average += std::clamp(k - degree, 0, spans);
            const double x = 0.2 + 0.6 * average / degree / spans;
            controls.push_back(IwVector3d(x, 0.2, 0) + (i == moved ? by : IwVector3d()));
        }
        return sx::test::Spline(context, static_cast<unsigned>(degree), controls);
    };
    const Case cases[] = {
        {"straight, its own image", spline(1, -1, {}), true},
        {"straight, a corner lifted off", spline(1, 11, {0, 0.003, 0}), false},
        {"straight, a corner moved along", spline(1, 5, {0.01, 0, 0}), false},
        {"cubic, its own image", spline(3, -1, {}), true},
        {"cubic, a control point lifted off", spline(3, 9, {0, 0.004, 0}), false},
        {"cubic, a control point moved along", spline(3, 14, {0.01, 0, 0}), false},
    };
    Check(cases, *surface, *curve, IwExtent1d(0, spans));
}

TEST_F(TrimCurveKeepTest, StraightCurvesOnAnAffinePlaneAreJudgedAtTheirBreaksAsBySampling) {
    // On the unit square, straight curves are compared at the knots of both only. Each case is
    // judged so and again against the edge raised to degree 2 (the same curve, which every
    // sample is taken of): both must give the expected verdict. The polylines run over [0, 4]
    // with even spans; the edge along y = 0.2 from x = 0.2 to 0.8 unless it is bent.
    const auto polyline = [&](std::vector<IwVector3d> corners) {
        IwBSplineCurve* made = sx::test::Spline(context, 1, corners);
        EXPECT_TRUE(made && made->EditParameterization(IwExtent1d(0, 4)) == 1000);
        return made;
    };
    const std::vector<IwVector3d> line = {
        {0.2, 0.2, 0}, {0.35, 0.2, 0}, {0.5, 0.2, 0}, {0.65, 0.2, 0}, {0.8, 0.2, 0}};
    const auto moved = [&](std::size_t corner, double dy) {
        std::vector<IwVector3d> corners = line;
        corners[corner].y += dy;
        return corners;
    };
    const std::vector<IwVector3d> segment = {line.front(), line.back()};
    struct Pair {
        const char* name;
        std::vector<IwVector3d> uv;
        std::vector<IwVector3d> edge;
        bool along;
    };
    const Pair pairs[] = {
        {"its own image", line, line, true},
        {"one span along four", segment, line, true},
        {"a middle corner off within tolerance", moved(2, 0.0005), line, true},
        {"the end off", moved(4, 0.002), line, false},
        {"the start off", moved(0, -0.002), line, false},
        {"a middle corner off", moved(2, 0.002), line, false},
        {"one span along an edge bent in the middle", segment, moved(2, 0.002), false},
        {"one span along an edge bent at its first knot", segment, moved(1, -0.002), false},
    };
    const sx::test::Owned<IwSurface> surface(sx::test::UnitSquare(context));
    for (const Pair& pair : pairs) {
        const sx::test::Owned<IwCurve> uv(polyline(pair.uv));
        const sx::test::Owned<IwBSplineCurve> edge(polyline(pair.edge));
        const sx::test::Owned<IwBSplineCurve> raised(polyline(pair.edge));
        ASSERT_TRUE(uv && edge && raised) << pair.name;
        ASSERT_EQ(raised->DegreeElevate(2), 1000) << pair.name;
        for (const IwCurve* curve :
             {static_cast<const IwCurve*>(edge.get()), static_cast<const IwCurve*>(raised.get())}) {
            bool along = !pair.along;
            EXPECT_EQ(Tools::IsUVCurveAlongCurve(*uv, *surface, *curve, IwExtent1d(0, 4),
                                                 kTolerance, along),
                      1000)
                << pair.name;
            EXPECT_EQ(along, pair.along) << pair.name << ", edge of degree " << curve->GetDegree();
        }
    }
    // The straight comparison takes the plane's points in closed form: a plane that cannot be
    // evaluated does not stop it, while the sampled comparison cannot go on without them.
    const sx::test::Owned<IwCurve> uv(polyline(line));
    const sx::test::Owned<IwBSplineCurve> edge(polyline(line));
    bool along = false;
    nmtlib::FailCall("IwSurface::Evaluate", 1, 1001);
    EXPECT_EQ(Tools::IsUVCurveAlongCurve(*uv, *surface, *edge, IwExtent1d(0, 4), kTolerance, along),
              1000);
    EXPECT_TRUE(along);
    ASSERT_EQ(edge->DegreeElevate(2), 1000);
    EXPECT_EQ(Tools::IsUVCurveAlongCurve(*uv, *surface, *edge, IwExtent1d(0, 4), kTolerance, along),
              1000);
    EXPECT_FALSE(along);
}

TEST_F(TrimCurveKeepTest, CleanKeepsTheTrimCurvesThatRunAlongTheirEdgesAndDropsTheOthers) {
    const std::unique_ptr<IwBrep> brep(new (context) IwBrep(kTolerance));
    IwFace* face = sx::test::FaceWithTrimCurves(*brep, sx::test::UnitSquare(context));
    ASSERT_NE(face, nullptr);
    // Bottom (running with its edge) and top (against it) get curves of their edges with one
    // more point; the right side a curve a hundredth beside its edge.
    const IwTA<IwEdgeuse*> uses = sx::test::OuterUses(*face);
    ASSERT_EQ(uses.GetSize(), 4u);
    for (const unsigned long side : {0ul, 1ul, 2ul}) {
        IwEdgeuse& use = *uses[side];
        const auto [start, end] = sx::test::CurveEnds(use);
        const IwVector3d shift(side == 1 ? -0.01 : 0.0, 0, 0);
        const IwExtent1d interval = use.GetEdge()->GetInterval();
        ASSERT_EQ(use.SetUVTrimCurve(BrokenLine(context, 2, IwVector3d(start.x, start.y, 0) + shift,
                                                IwVector3d(end.x, end.y, 0) + shift,
                                                interval.GetMin(), interval.GetMax())),
                  1000);
    }
    IwBrep* out = nullptr;
    ASSERT_EQ(CvTSLibBrepClean(context, brep.get(), kTolerance, out), 1000);
    const std::unique_ptr<IwBrep> cleaned(out);
    IwTA<IwFace*> faces;
    ASSERT_EQ(cleaned->GetFaces(faces), 1000);
    ASSERT_EQ(faces.GetSize(), 1u);
    const IwTA<IwEdgeuse*> after = sx::test::OuterUses(*faces[0]);
    ASSERT_EQ(after.GetSize(), 4u);
    unsigned kept = 0;
    for (unsigned long i = 0; i < after.GetSize(); ++i) {
        EXPECT_TRUE(RunsAlongItsEdge(*after[i], *faces[0]->GetSurface())) << "use " << i;
        const auto* uv = dynamic_cast<const IwBSplineCurve*>(after[i]->GetUVTrimCurvePointer());
        kept += uv && uv->GetNumberControlPoints() == 3 ? 1 : 0;
    }
    EXPECT_EQ(kept, 2u) << "the bottom and top curves are kept, the one beside its edge is not";
}

TEST_F(TrimCurveKeepTest, LoopWhoseTwoCurvesDisagreeGivesTheFaceOfItsParameterCurve) {
    // A plane patch (0..10 square) trimmed by a triangle whose parameter-space curve has the
    // corners below, its model-space curve (preferred) another triangle elsewhere.
    sx::test::KitReadArrays read;
    CvHeaderInfo header;
    sx::test::RecordingLogger logger;
    ASSERT_EQ(CvTSLibIgesRead(context, sx::test::FixturePath("iges_disagreeing_loop.igs").c_str(),
                              logger, CvImportOptions(), header, &read.points, &read.curves,
                              &read.surfaces, &read.breps, &read.instances, nullptr),
              1000);
    ASSERT_EQ(read.breps.GetSize(), 1u);
    IwBrep* out = nullptr;
    ASSERT_EQ(CvTSLibBrepClean(context, read.breps[0], read.breps[0]->GetTolerance(), out), 1000);
    const std::unique_ptr<IwBrep> cleaned(out);
    const std::vector<IwVector3d> corners = {{2, 2, 0}, {8, 3, 0}, {5, 8, 0}};
    for (const IwBrep* brep : {read.breps[0], cleaned.get()}) {
        IwTA<IwVertex*> vertices;
        ASSERT_EQ(brep->GetVertices(vertices), 1000);
        ASSERT_EQ(vertices.GetSize(), corners.size());
        for (const IwVector3d& corner : corners) {
            bool found = false;
            for (unsigned long v = 0; v < vertices.GetSize(); ++v)
                found = found || vertices[v]->GetPoint().DistanceBetween(corner) <= 1e-9;
            EXPECT_TRUE(found) << corner.x << ", " << corner.y;
        }
        IwTA<IwFace*> faces;
        ASSERT_EQ(brep->GetFaces(faces), 1000);
        ASSERT_EQ(faces.GetSize(), 1u);
        const IwTA<IwEdgeuse*> uses = sx::test::OuterUses(*faces[0]);
        for (unsigned long i = 0; i < uses.GetSize(); ++i)
            EXPECT_TRUE(RunsAlongItsEdge(*uses[i], *faces[0]->GetSurface())) << "use " << i;
    }
}

TEST_F(TrimCurveKeepTest, CleanKeepsTheTrimCurvesOfFacesSplitAtTheirSeamsByTheRead) {
    // The small solid's cylinder face is split at its seam on the way in. The clean then finds
    // each piece's seam along its own edge and keeps its trim curves: no seam is imprinted again,
    // so a failing imprint does not fail the clean.
    sx::test::KitReadArrays read;
    CvHeaderInfo header;
    sx::test::RecordingLogger logger;
    const std::string path =
        CvWriteTempFile("trim_keep_kernel_solid.igs", sx::bench::GenerateIgesKernelSolid());
    ASSERT_EQ(CvTSLibIgesRead(context, path.c_str(), logger, CvImportOptions(), header,
                              &read.points, &read.curves, &read.surfaces, &read.breps,
                              &read.instances, nullptr),
              1000);
    ASSERT_EQ(read.breps.GetSize(), 1u);
    nmtlib::FailCall("IwBrep::MergeCurvesOnSurface", 1, 4242);
    IwBrep* out = nullptr;
    ASSERT_EQ(CvTSLibBrepClean(context, read.breps[0], read.breps[0]->GetTolerance(), out), 1000);
    const std::unique_ptr<IwBrep> cleaned(out);
    IwTA<IwFace*> faces;
    ASSERT_EQ(cleaned->GetFaces(faces), 1000);
    EXPECT_EQ(faces.GetSize(), 7u);
    for (unsigned long f = 0; f < faces.GetSize(); ++f) {
        const IwTA<IwEdgeuse*> uses = sx::test::OuterUses(*faces[f]);
        for (unsigned long i = 0; i < uses.GetSize(); ++i)
            EXPECT_TRUE(RunsAlongItsEdge(*uses[i], *faces[f]->GetSurface()))
                << "face " << f << " use " << i;
    }
}

} // namespace
