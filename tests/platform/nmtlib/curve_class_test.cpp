// A curve's pieces against a face's vertices and edges.
#include "bspline_test.h"
#include "face_fixture.h"

#include "IwCurveClass.h"
#include "IwEdge.h"
#include "IwLine.h"

#include <cmath>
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
