/*
 * Checks which IGES entities the creator writes for lines, arcs, NURBS curves and composites, and
 * with what parameters, colours and links. The tests write curves into a file model in memory and
 * look at its directory and parameter records directly, with no text file in between. DE numbers
 * are odd and rise in writing order: the first entity is 1, the second 3, the seventh 13. The
 * numbers a test expects therefore depend on everything it wrote before. A status of 1000 is
 * success, and 1001 is a refused curve.
 */
#include "../platform/nlib/nurbs_builders.h"
#include "iges_creator_fixture.h"
#include "recording_logger.h"

#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibObjectAttributes.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

using nlib_test::makeCurve;
using nlib_test::weighted;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// A NURBS curve whose conversion gives the pieces it was made with, and which records the
// tolerance it was asked for.
class PiecewiseCurve : public CvNlibCURVE {
public:
    // Needs at least one piece, because the base is built on pieces[0]. The base is initialised
    // before m_pieces, so that element is read before the vector is moved from.
    PiecewiseCurve(std::vector<curve*> pieces, stacks* ws)
        : CvNlibCURVE(pieces[0], ws), m_pieces(std::move(pieces)) {}

    // Appends the same curve pointers at each call without copying them, so one object can be
    // written twice, as the last test does.
    long MakeNurbs(stacks*, CvNlibCurveNurbsMode, double tolerance,
                   CvStdVector<curve*>& out) const override {
        asked = tolerance;
        for (curve* c : m_pieces)
            out.push_back(c);
        return CvIsOkay(out);
    }

    // Mutable because MakeNurbs is const. It keeps the tolerance of the latest call only.
    mutable double asked = 0.0;

private:
    std::vector<curve*> m_pieces;
};

class IgesCreatorCurvesTest : public IgesCreatorTest {
protected:
    // A straight as a degree 1 NURBS curve. Being a curve* and not a CvNlibStraight, it is
    // expected as entity 126 even while the straight switch is on.
    curve* Line(point a, point b) {
        return makeCurve(ws(), 1, {weighted(a.x, a.y, a.z, 1), weighted(b.x, b.y, b.z, 1)},
                         {0, 0, 1, 1});
    }

    nlib_test::Workspace ws;
};

TEST_F(IgesCreatorCurvesTest, StraightLinesAreLinesWhileTheSwitchIsOn) {
    CvNlibStraight line(point{1, 2, 3}, point{4, 6, 3});
    line.AddAttribute(new CvNlibColor(0, 100, 0));
    unsigned de = 0;
    ASSERT_EQ(creator.WriteCurve(&line, false, 0, 0, de), 1000);
    // The type number comes first, then the start and the end point.
    ExpectValuesNear(Values(de), {110, 1, 2, 3, 4, 6, 3});
    EXPECT_EQ(Entry(de).colorNumber, 3);

    // The switch applies to later calls only. The entity already in the model stays a 110, and the
    // same line is added again as a 126.
    creator.SetStraightWriting(false);
    ASSERT_EQ(creator.WriteCurve(&line, false, 0, 0, de), 1000);
    EXPECT_THAT(Entities(), ElementsAre(Pair(110, 0), Pair(126, 0)));
    EXPECT_EQ(Entry(de).colorNumber, 3);
    // K is the highest control point index and M the degree, so 1 and 1 describe two points joined
    // by one straight span.
    const std::vector<double> values = Values(de);
    EXPECT_EQ(values[1], 1); // K
    EXPECT_EQ(values[2], 1); // M
}

// A circular arc entity is flat and parallel to its own XY plane, so the height of 5 has to come
// from a transformation matrix entity that the arc refers to.
TEST_F(IgesCreatorCurvesTest, ArcIsWrittenInItsOwnPlaneAndPlacedByAFrame) {
    CvNlibCircle arc;
    ASSERT_EQ(arc.SetCircle(5.0, 0.0, 0.0, 2.0, 0.0, 0.0, 2.0), 1000);
    unsigned de = 0;
    ASSERT_EQ(creator.WriteCurve(&arc, false, 0, 0, de), 1000);
    EXPECT_THAT(Entities(), ElementsAre(Pair(124, 0), Pair(100, 0)));
    // The frame is written before the arc and takes DE 1, which leaves 3 for the arc.
    EXPECT_EQ(de, 3u);
    // Three rows of three rotation terms, each row followed by its shift. The rotation is the
    // identity and the last shift is the height of 5.
    ExpectValuesNear(Values(1), {124, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 5});
    // After the type come the height within the frame, then centre, start and end as x, y pairs.
    // The cosine is spelled out because in doubles it is tiny, not exactly 0.
    ExpectValuesNear(Values(3), {100, 0, 0, 0, 2, 0, 2 * std::cos(std::numbers::pi / 2), 2});
    EXPECT_EQ(Entry(3).transformationMatrix, 1);
    EXPECT_EQ(Entry(1).transformationMatrix, 0);

    // A transform attribute places the frame, which places the arc; the circle switch off
    // gives the arc's NURBS form.
    const double turn[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    const double shift[3] = {0, 0, 1};
    arc.AddAttribute(new CvNlibTransformProperty(turn, shift));
    ASSERT_EQ(creator.WriteCurve(&arc, false, 0, 0, de), 1000);
    // The second write adds the frame as 5, the attribute's matrix as 7 and the arc as 9. The
    // links run from 9 to 5 to 7, so the frame acts first: the start (2, 0) becomes (2, 0, 5),
    // then (0, 2, 6) after the turn and the shift.
    EXPECT_EQ(de, 9u);
    EXPECT_EQ(Entry(9).transformationMatrix, 5);
    EXPECT_EQ(Entry(5).transformationMatrix, 7);
    ExpectValuesNear(Values(7), {124, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1});

    creator.SetCircleWriting(false);
    ASSERT_EQ(creator.WriteCurve(&arc, false, 0, 0, de), 1000);
    EXPECT_THAT(Entities(), ElementsAre(Pair(124, 0), Pair(100, 0), Pair(124, 0), Pair(124, 0),
                                        Pair(100, 0), Pair(124, 0), Pair(126, 0)));
    // The NURBS form holds its points in space and needs no frame, so it refers straight to the
    // attribute's matrix at 11.
    EXPECT_EQ(Entry(de).transformationMatrix, 11);
}

TEST_F(IgesCreatorCurvesTest, NurbsCurveCarriesNlibsAnswers) {
    // A closed polynomial cubic of seven control points.
    const std::vector<double> knots{0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
    std::vector<hpoint> points;
    for (int i = 0; i < 6; ++i)
        points.push_back(weighted(std::cos(i), std::sin(i), 0.1 * i, 1));
    // Repeating the first point as the last closes the curve, since the clamped knots make it
    // start and end on those points. Seven points of degree 3 need 7 + 3 + 1 = 11 knots.
    points.push_back(points[0]);
    curve* closed = makeCurve(ws(), 3, points, knots);
    ASSERT_NE(closed, nullptr);
    unsigned de = 0;
    ASSERT_EQ(creator.WriteCurve(closed, 0, 5, nullptr, de), 1000);
    // K is 6 and M is 3. Of the four flags that follow, the second says closed and the third says
    // polynomial, and both are 1 here.
    std::vector<double> expected{126, 6, 3, 0, 1, 1, 0};
    expected.insert(expected.end(), knots.begin(), knots.end());
    // Weights are listed even for a polynomial curve, one for each of the seven points.
    expected.insert(expected.end(), 7, 1.0);
    for (const hpoint& p : points)
        expected.insert(expected.end(), {p.x, p.y, p.z});
    // The parameter range 0 to 4 taken from the end knots, then a normal of zeros.
    expected.insert(expected.end(), {0, 4, 0, 0, 0});
    ExpectValuesNear(Values(de), expected);
    EXPECT_EQ(Entry(de).entityUseFlag, 5);

    // An open rational quadratic: weights from the control points, coordinates Euclidean.
    curve* rational =
        makeCurve(ws(), 2, {weighted(0, 0, 0, 1), weighted(1, 1, 0, 0.5), weighted(2, 0, 0, 1)},
                  {-1, -1, -1, 3, 3, 3});
    // The closed and polynomial flags are now both 0. The middle point must appear as 1, 1, 0 and
    // not as its homogeneous 0.5, 0.5, 0, and the range must start at the negative knot -1.
    ASSERT_EQ(creator.WriteCurve(rational), 1000);
    ExpectValuesNear(Values(3), {126, 2, 2, 0, 0, 0, 0, -1, -1, -1, 3,  3, 3, 1, 0.5,
                                 1,   0, 0, 0, 1, 1, 0, 2,  0,  0,  -1, 3, 0, 0, 0});
    ASSERT_EQ(creator.Postlude(), 1000);
    // The largest coordinate over both curves is the 2 of the last control point above, and
    // Postlude records it with a tenth added.
    EXPECT_NEAR(file.GetGlobalSection().maxCoordinate, 1.1 * 2.0, 1e-12);
}

// Gaps wider than twenty tolerances get a line, told in one warning, up to half a per cent of the
// curve's size (0.1 here); a wider gap refuses the curve, nothing written, with the reason.
TEST_F(IgesCreatorCurvesTest, CompositeGapsAreFilledAboveTwentyTolerances) {
    // This is 0.03, above the limit of 20 * 0.001 = 0.02. A third of it, 0.01, stays below the
    // limit.
    const double gap = 30 * kTolerance;
    struct Case {
        const char* name;
        double secondStart;
        point lastEnd;
        bool closed;
        // Type and form in DE order. An empty list marks the case in which the curve must be
        // refused.
        std::vector<std::pair<int, int>> entities;
        // Parameters of the bridging line. An empty list means that no line and no warning are
        // expected.
        std::vector<double> fillerValues;
    };
    const std::vector<Case> cases = {
        {"wide gap",
         10 + gap,
         {20, 0, 0},
         false,
         {{110, 0}, {110, 0}, {110, 0}, {102, 0}},
         {110, 10, 0, 0, 10 + gap, 0, 0}},
        {"narrow gap", 10 + gap / 3, {20, 0, 0}, false, {{110, 0}, {110, 0}, {102, 0}}, {}},
        {"closing gap",
         10,
         {0, gap, 0},
         true,
         {{110, 0}, {110, 0}, {110, 0}, {102, 0}},
         {110, 0, gap, 0, 0, 0, 0}},
        {"closing gap of an open curve",
         10,
         {0, gap, 0},
         false,
         {{110, 0}, {110, 0}, {102, 0}},
         {}},
        {"gap wider than the curve's bound", 10.2, {20, 0, 0}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own model and creator, so DE numbers start at 1 again and no warning
        // is carried over from another case.
        CvIgesFile model;
        CvNlibIgesCreator writer(model, kTolerance);
        ASSERT_EQ(writer.Prelude(CvStdString("c.igs")), 1000);
        CvNlibCompositeCurve composite;
        ASSERT_EQ(composite.AddCurve(new CvNlibStraight(point{0, 0, 0}, point{10, 0, 0})), 1000);
        ASSERT_EQ(composite.AddCurve(new CvNlibStraight(point{c.secondStart, 0, 0}, c.lastEnd)),
                  1000);
        composite.AddAttribute(new CvNlibColor(0, 0, 0));
        unsigned de = 0;
        sx::test::RecordingLogger warnings;
        if (c.entities.empty()) {
            EXPECT_EQ(writer.WriteCurve(&composite, c.closed, 0, 0, de), 1001);
            // A refusal must not leave behind the pieces that come before the gap.
            EXPECT_EQ(model.CountDirectoryEntities(), 0u);
            const CvStdString reason = writer.TakeFailureReason();
            ASSERT_EQ(reason.IsOkay(), 1000);
            EXPECT_STREQ(
                reason.c_str(),
                "a gap of 0.2 between the pieces of a curve is wider than the 0.10001 that "
                "may be bridged in a curve of its size");
            continue;
        }
        ASSERT_EQ(writer.WriteCurve(&composite, c.closed, 0, 0, de), 1000);
        ASSERT_EQ(writer.PassWarnings(&warnings), 1000);
        EXPECT_EQ(warnings.calls,
                  c.fillerValues.empty()
                      ? std::vector<std::string>{}
                      : std::vector<std::string>{
                            "4 A curve is written with 1 gap between its pieces bridged by "
                            "straights, the widest 0.03 across (tolerance 0.001)"});

        // Collects what was written and the DE of each line. The lines are marked as dependent on
        // the composite and have colour 0, as the colour attribute belongs to the composite alone.
        std::vector<std::pair<int, int>> written;
        std::vector<double> members;
        for (auto* pair = model.BeginDirectory(); pair != model.EndDirectory(); ++pair) {
            written.emplace_back(pair->second->entityType, pair->second->formNumber);
            if (pair->second->entityType == 110) {
                members.push_back(pair->first);
                EXPECT_EQ(pair->second->subordinateEntitySwitch, 1);
                EXPECT_EQ(pair->second->colorNumber, 0);
            }
        }
        EXPECT_EQ(written, c.entities);
        const CvFreeFormattedData& top = model.GetParameters(de);
        // Two values precede the member list, the type number and the member count. The members
        // must be listed in the order in which they were written.
        ASSERT_EQ(top.Size(), members.size() + 2);
        for (unsigned i = 0; i < members.size(); ++i)
            EXPECT_EQ(top.GetInteger(i + 2), members[i]);
        EXPECT_EQ(model.GetDirectory(de).colorNumber, 1);
        if (!c.fillerValues.empty()) {
            // A closing line is written ahead of the first piece and so has DE 1. A line between
            // the two pieces follows the first piece and has DE 3.
            const unsigned filler = c.closed ? 1 : 3;
            const CvFreeFormattedData& values = model.GetParameters(filler);
            for (unsigned i = 1; i < c.fillerValues.size(); ++i)
                EXPECT_NEAR(values.GetReal(i), c.fillerValues[i], 1e-12);
        }
    }
}

// A composite of one piece is written as a plain 126 that carries the composite's colour itself,
// although the straight switch is on and the piece is a line.
TEST_F(IgesCreatorCurvesTest, SingleMemberCompositeIsConvertedWhole) {
    CvNlibCompositeCurve composite;
    ASSERT_EQ(composite.AddCurve(new CvNlibStraight(point{0, 0, 0}, point{3, 4, 0})), 1000);
    composite.AddAttribute(new CvNlibColor(100, 100, 0));
    unsigned de = 0;
    ASSERT_EQ(creator.WriteCurve(&composite, false, 0, 0, de), 1000);
    EXPECT_THAT(Entities(), ElementsAre(Pair(126, 0)));
    EXPECT_EQ(Entry(de).colorNumber, 5);

    // With no piece there is nothing to convert, and the call reports failure.
    CvNlibCompositeCurve empty;
    EXPECT_EQ(creator.WriteCurve(&empty, false, 0, 0, de), 1001);
}

TEST_F(IgesCreatorCurvesTest, PiecesBecomeDependentCurvesUnderACompositeWithGapLines) {
    curve* a = Line({0, 0, 0}, {1, 0, 0});
    curve* b = Line({1, 0, 0}, {1, 1, 0});
    // Starts 0.002 from the end of b. That is far below the twenty tolerances which composite
    // curves are allowed, yet pieces from a conversion still get a line here.
    curve* c = Line({1, 1 + 2 * kTolerance, 0}, {0, 2, 0});
    PiecewiseCurve pieces({a, b, c}, ws());
    pieces.AddAttribute(new CvNlibColor(100, 0, 100));
    unsigned de = 0;
    ASSERT_EQ(creator.WriteCurve(&pieces, false, 0, 0, de), 1000);
    EXPECT_THAT(Entities(),
                ElementsAre(Pair(126, 0), Pair(126, 0), Pair(110, 0), Pair(126, 0), Pair(102, 0)));
    // Four members: the curves at 1, 3 and 7, with the gap line at 5 in its place between b and c.
    ExpectValuesNear(Values(de), {102, 4, 1, 3, 5, 7});
    EXPECT_EQ(Entry(de).colorNumber, 6);
    for (unsigned member : {1u, 3u, 5u, 7u}) {
        EXPECT_EQ(Entry(member).subordinateEntitySwitch, 1);
        EXPECT_EQ(Entry(member).colorNumber, 0);
    }
    ExpectValuesNear(Values(5), {110, 1, 1, 0, 1, 1 + 2 * kTolerance, 0});
    // Compared exactly, because the creator's tolerance must arrive unchanged.
    EXPECT_EQ(pieces.asked, kTolerance);

    // Parameter-space curves keep their own conversion tolerance.
    ASSERT_EQ(creator.WriteCurve(&pieces, false, 0, 5, de), 1000);
    // Use flag 5 marks a parameter-space curve. The conversion is then asked for 0.0001 instead of
    // the creator's 0.001.
    EXPECT_EQ(pieces.asked, 0.0001);
    EXPECT_EQ(Entry(de).entityUseFlag, 5);
}

} // namespace
