// A curve's pieces against a face's vertices and edges.
#include "bspline_test.h"
#include "face_fixture.h"

#include "IwCurveClass.h"
#include "IwEdge.h"
#include "IwLine.h"
#include "src/topology_editor.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

class CurveClassTest : public FaceOnSurfaceTest {
protected:
    // The pieces of the line from a to b against the unit square's vertices and edges.
    std::vector<IwCurveInterval> Classify(const IwVector3d& a, const IwVector3d& b) {
        return Classify(IwLine(a, b - a, IwExtent1d(0, 1), 1.0, 3));
    }

    // The pieces of curve against the unit square's vertices and edges.
    std::vector<IwCurveInterval> Classify(const IwCurve& curve) {
        IwCurveClass classes(curve, curve.GetNaturalInterval(), 1e-6, 20);
        IwTA<IwVertex*> vertices;
        m_square->GetVertices(vertices);
        EXPECT_EQ(classes.IntersectVertices(vertices, m_square->GetSurface(), 1), IW_SUCCESS);
        EXPECT_EQ(classes.IntersectEdges(m_edges, 1), IW_SUCCESS);
        const IwTA<IwCurveInterval>& intervals = classes.GetIntervals();
        return std::vector<IwCurveInterval>(intervals.GetData(),
                                            intervals.GetData() + intervals.GetSize());
    }

    IwFace* m_square = FaceOver(kittest::UnitSquare());
    IwTA<IwEdge*> m_edges = [this] {
        IwTA<IwEdge*> edges;
        m_square->GetEdges(edges);
        return edges;
    }();
};

TEST_F(CurveClassTest, PiecesEndOnVerticesAndInsideEdgesOrFree) {
    struct Case {
        const char* name;
        IwVector3d a;
        IwVector3d b;
        std::vector<long> codes; // the ends in order: start, then each piece's end
    };
    const Case cases[] = {
        {"through two corners",
         {-0.5, -0.5, 0},
         {1.5, 1.5, 0},
         {IW_PC_FREE, IW_PC_ON_VERTEX, IW_PC_ON_VERTEX, IW_PC_FREE}},
        {"across two edges",
         {0.25, -1, 0},
         {0.25, 2, 0},
         {IW_PC_FREE, IW_PC_ON_EDGE, IW_PC_ON_EDGE, IW_PC_FREE}},
        {"from inside to an edge", {0.5, 0.5, 0}, {0.5, 1, 0}, {IW_PC_FREE, IW_PC_ON_EDGE}},
        {"beside the square", {2, 0, 0}, {2, 1, 0}, {IW_PC_FREE, IW_PC_FREE}}};
    for (const Case& c : cases) {
        const std::vector<IwCurveInterval> pieces = Classify(c.a, c.b);
        ASSERT_EQ(pieces.size() + 1, c.codes.size()) << c.name;
        EXPECT_EQ(pieces[0].start.code, c.codes[0]) << c.name;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].end.code, c.codes[i + 1]) << c.name << " " << i;
            EXPECT_EQ(pieces[i].along, nullptr) << c.name;
        }
    }
    // The crossing at (0.25, 0) names the bottom edge and its parameter there.
    const std::vector<IwCurveInterval> across = Classify({0.25, -1, 0}, {0.25, 2, 0});
    EXPECT_EQ(across[0].end.edge, m_edges[0]);
    EXPECT_NEAR(across[0].end.edgeParameter, 0.25, 1e-9);
    EXPECT_NEAR(across[0].interval.GetMax(), 1.0 / 3.0, 1e-9);
}

// B-spline curves against the square's B-spline edges are met span by span; each crossing
// is an end, nearly parallel crossings close together and touches within tolerance too.
TEST_F(CurveClassTest, CurvedSplinesAreCutWhereTheyMeetStraightSplineEdges) {
    struct Case {
        const char* name;
        std::vector<IwVector3d> control; // of a quadratic
        std::vector<long> codes;
        std::vector<double> edgeParameters; // along the bottom edge, at each edge meeting
    };
    const double first = 0.5 - std::sqrt(0.125);
    const double second = 0.5 + std::sqrt(0.125);
    const Case cases[] = {
        // Nearly straight and nearly along the bottom edge: it dips under it twice.
        {"crossing the bottom edge twice",
         {{0.1, -0.005, 0}, {0.5, 0.015, 0}, {0.9, -0.005, 0}},
         {IW_PC_FREE, IW_PC_ON_EDGE, IW_PC_ON_EDGE, IW_PC_FREE},
         {0.1 + 0.8 * first, 0.1 + 0.8 * second}},
        {"touching the bottom edge within tolerance",
         {{0.2, -0.5, 0}, {0.5, 0.5 - 2e-7, 0}, {0.8, -0.5, 0}},
         {IW_PC_FREE, IW_PC_ON_EDGE, IW_PC_FREE},
         {0.5}},
        {"bowing past the bottom edge",
         {{0.2, -0.5, 0}, {0.5, 0.4, 0}, {0.8, -0.5, 0}},
         {IW_PC_FREE, IW_PC_FREE},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bsplinetest::CurvePtr curve = bsplinetest::ClampedUniform(m_context, 3, 2, c.control);
        const std::vector<IwCurveInterval> pieces = Classify(*curve);
        ASSERT_EQ(pieces.size() + 1, c.codes.size());
        EXPECT_EQ(pieces[0].start.code, c.codes[0]);
        std::size_t meeting = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].end.code, c.codes[i + 1]) << i;
            if (pieces[i].end.code != IW_PC_ON_EDGE)
                continue;
            ASSERT_LT(meeting, c.edgeParameters.size());
            EXPECT_EQ(pieces[i].end.edge, m_edges[0]);
            EXPECT_NEAR(pieces[i].end.edgeParameter, c.edgeParameters[meeting++], 1e-6);
        }
    }
}

TEST_F(CurveClassTest, PieceRunningAlongAnEdgeNamesIt) {
    const std::vector<IwCurveInterval> pieces = Classify({-1, 0, 0}, {2, 0, 0});
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].start.code, IW_PC_ON_VERTEX);
    EXPECT_EQ(pieces[1].end.code, IW_PC_ON_VERTEX);
    EXPECT_EQ(pieces[1].along, m_edges[0]);
    EXPECT_EQ(pieces[0].along, nullptr);
}

// An edge whose interval starts a rounding hair before a knot of its curve, as an iso-line cut
// where it crosses a face's edge leaves it, is met where a curve crosses it and named where one
// runs along it: the hair between its start and the knot is no span of its own, which NLib
// could not cut out, and both once failed.
TEST_F(CurveClassTest, EdgeStartingAHairBeforeAKnotIsMetAndRunAlong) {
    IwVertex* start = nullptr;
    IwVertex* end = nullptr;
    IwEdge* edge = nullptr;
    ASSERT_EQ(IwTopologyEditor::AddVertex(*m_brep, IwVector3d(0.5, 2, 0), start), IW_SUCCESS);
    ASSERT_EQ(IwTopologyEditor::AddVertex(*m_brep, IwVector3d(1, 2, 0), end), IW_SUCCESS);
    ASSERT_EQ(IwTopologyEditor::AddEdge(*m_brep, start, end, edge), IW_SUCCESS);
    // Degree 1 through x = 0, 0.5 and 1 at y = 2: a knot at 0.5, where x is 0.5.
    bsplinetest::CurvePtr line =
        bsplinetest::ClampedUniform(m_context, 3, 1, {{0, 2, 0}, {0.5, 2, 0}, {1, 2, 0}});
    const double hair = 0.5 - 4 * std::numeric_limits<double>::epsilon();
    IwTopologyEditor::SetCurve(*edge, line.release(), IwExtent1d(hair, 1));
    IwTA<IwEdge*> edges;
    edges.Add(edge);
    const auto classify = [&](const std::vector<IwVector3d>& control) {
        const bsplinetest::CurvePtr curve = bsplinetest::ClampedUniform(m_context, 3, 1, control);
        IwCurveClass classes(*curve, curve->GetNaturalInterval(), 1e-6, 20);
        EXPECT_EQ(classes.IntersectEdges(edges, 1), IW_SUCCESS);
        const IwTA<IwCurveInterval>& pieces = classes.GetIntervals();
        return std::vector<IwCurveInterval>(pieces.GetData(), pieces.GetData() + pieces.GetSize());
    };
    const std::vector<IwCurveInterval> crossing = classify({{0.75, 1, 0}, {0.75, 3, 0}});
    ASSERT_EQ(crossing.size(), 2u);
    EXPECT_EQ(crossing[0].end.code, IW_PC_ON_EDGE);
    EXPECT_EQ(crossing[0].end.edge, edge);
    EXPECT_NEAR(crossing[0].end.edgeParameter, 0.75, 1e-9);
    const std::vector<IwCurveInterval> along = classify({{0.6, 2, 0}, {0.9, 2, 0}});
    ASSERT_EQ(along.size(), 1u);
    EXPECT_EQ(along[0].along, edge);
}

// An edge whose curve has spans far from the classified curve and one that crosses it: the far
// spans are passed over by the box of the control points that govern them, and the crossing is
// still met, in the span whose own points reach the curve (the points of the span before it lie
// far off).
TEST_F(CurveClassTest, EdgeOfManySpansIsMetInTheSpanThatCrossesTheCurve) {
    IwVertex* start = nullptr;
    IwVertex* end = nullptr;
    IwEdge* edge = nullptr;
    ASSERT_EQ(IwTopologyEditor::AddVertex(*m_brep, IwVector3d(3, 0, 0), start), IW_SUCCESS);
    ASSERT_EQ(IwTopologyEditor::AddVertex(*m_brep, IwVector3d(0, 1, 0), end), IW_SUCCESS);
    ASSERT_EQ(IwTopologyEditor::AddEdge(*m_brep, start, end, edge), IW_SUCCESS);
    // Four quadratic spans; the third, governed by the third to fifth points, runs from x = 2.5
    // to x = 0.5 and alone crosses x = 0.75.
    bsplinetest::CurvePtr wandering = bsplinetest::ClampedUniform(
        m_context, 3, 2, {{3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {2, 2.5, 0}, {-1, 2.5, 0}, {0, 1, 0}});
    const IwExtent1d interval = wandering->GetNaturalInterval();
    IwTopologyEditor::SetCurve(*edge, wandering.release(), interval);
    IwTA<IwEdge*> edges;
    edges.Add(edge);
    const bsplinetest::CurvePtr line =
        bsplinetest::ClampedUniform(m_context, 3, 1, {{0.75, -1, 0}, {0.75, 3, 0}});
    IwCurveClass classes(*line, line->GetNaturalInterval(), 1e-6, 20);
    ASSERT_EQ(classes.IntersectEdges(edges, 1), IW_SUCCESS);
    const IwTA<IwCurveInterval>& pieces = classes.GetIntervals();
    ASSERT_EQ(pieces.GetSize(), 2u);
    EXPECT_EQ(pieces[0].end.code, IW_PC_ON_EDGE);
    EXPECT_EQ(pieces[0].end.edge, edge);
    EXPECT_NEAR(pieces[0].end.point.x, 0.75, 1e-6);
    const double t = pieces[0].end.edgeParameter;
    EXPECT_GT(t, interval.Evaluate(0.5));
    EXPECT_LT(t, interval.Evaluate(0.75));
}

TEST_F(CurveClassTest, OnlyTheCuttingFormWithASurfaceIsOffered) {
    const IwLine line(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwExtent1d(0, 1), 1.0, 3);
    IwCurveClass classes(line, line.GetNaturalInterval(), 1e-6, 20);
    IwTA<IwVertex*> vertices;
    EXPECT_EQ(classes.IntersectVertices(vertices, nullptr, 1), IW_ERR_GENERAL);
    EXPECT_EQ(classes.IntersectVertices(vertices, m_square->GetSurface(), 0), IW_ERR_GENERAL);
    EXPECT_EQ(classes.IntersectEdges(m_edges, 0), IW_ERR_GENERAL);
    EXPECT_EQ(classes.GetIntervals().GetSize(), 1u);
}

} // namespace
