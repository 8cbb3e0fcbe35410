/*
 * Checks chains of curves and offset curves: how members are turned to run on from each other, how
 * gaps are filled, and whether the NURBS form passes through the expected points. A chain is
 * filled with AddCurve, which takes over the curve, or AddCopyOfCurve, which does not;
 * FixupOrientations and FillInGaps then change it in place. Members reads the end points back for
 * comparison. The NURBS curves are made with a CvNlibStack and not freed by the tests, which read
 * them while that stack is in scope.
 */
#include "counted_attribute.h"
#include "cv_test.h"
#include "nlib_curve_samples.h"
#include "nlib_matrices.h"
#include "nlib_systems.h"
#include "test_point.h"

#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using NlibCompositeTest = CvTest;

// The caller owns the result; the tests pass it straight to AddCurve or keep it in a unique_ptr.
CvNlibStraight* NewStraight(const point& a, const point& b) {
    return new CvNlibStraight(a, b);
}

// The parameter is the angle in radians, so the point at t is (radius cos t, radius sin t) and the
// range is as long as the angle. An arc from 2 to 5 has a parameter length of 3, which the range
// checks below count on.
CvNlibCircle* NewArcAboutOrigin(double radius, double start, double end) {
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    auto* c = new CvNlibCircle;
    c->SetCircle(global, radius, start, end);
    return c;
}

// Copies the end points out in chain order. The list does not follow later changes, so it has to
// be fetched again after a step that may turn or insert members.
std::vector<std::pair<point, point>> Members(const CvNlibCompositeCurve& chain) {
    std::vector<std::pair<point, point>> ends;
    for (CvNlibCurve* const* m = chain.Begin(); m != chain.End(); ++m) {
        point s{}, e{};
        EXPECT_EQ((*m)->GetEndPoints(s, e), 1000);
        ends.push_back({s, e});
    }
    return ends;
}

void ExpectMember(const std::pair<point, point>& member, const point& s, const point& e) {
    ExpectPointNear(member.first, s);
    ExpectPointNear(member.second, e);
}

TEST_F(NlibCompositeTest, FixupReversesOnlyTheMembersThatRunTheWrongWay) {
    CvNlibCompositeCurve chain;
    ASSERT_EQ(chain.AddCurve(NewStraight(P(0), P(1))), 1000);
    ASSERT_EQ(chain.AddCurve(NewStraight(P(2), P(1))), 1000);
    ASSERT_EQ(chain.AddCurve(NewStraight(P(2), P(3))), 1000);
    ASSERT_EQ(chain.FixupOrientations(), 1000);
    // The flag goes up because a member had to be turned. The triangle below is connected as given
    // and leaves it down.
    EXPECT_TRUE(chain.IsOrientationSuspect());
    const auto ends = Members(chain);
    ExpectMember(ends[0], P(0), P(1));
    ExpectMember(ends[1], P(1), P(2));
    ExpectMember(ends[2], P(2), P(3));
    point s{}, e{};
    ASSERT_EQ(chain.GetEndPoints(s, e), 1000);
    ExpectPointNear(s, P(0));
    ExpectPointNear(e, P(3));

    CvNlibCompositeCurve connected;
    connected.AddCurve(NewStraight(P(0), P(1)));
    connected.AddCurve(NewStraight(P(1), P(1, 1)));
    connected.AddCurve(NewStraight(P(1, 1), P(0)));
    ASSERT_EQ(connected.FixupOrientations(), 1000);
    EXPECT_FALSE(connected.IsOrientationSuspect());
    ExpectMember(Members(connected)[1], P(1), P(1, 1));
}

TEST_F(NlibCompositeTest, FixupTurnsAWrongFirstMemberAndWorksFromBothEnds) {
    // A closed square given with the first and the last two sides reversed.
    CvNlibCompositeCurve square;
    // The first side cannot be taken as given: it ends at (0, 0), while the second side touches it
    // at (1, 0). Once it is turned the chain runs on to (1, 1), where the third side, given from
    // (0, 1) to (1, 1), must be turned as well.
    square.AddCurve(NewStraight(P(1, 0), P(0, 0)));
    square.AddCurve(NewStraight(P(1, 0), P(1, 1)));
    square.AddCurve(NewStraight(P(0, 1), P(1, 1)));
    square.AddCurve(NewStraight(P(0, 0), P(0, 1)));
    ASSERT_EQ(square.FixupOrientations(), 1000);
    const auto ends = Members(square);
    ExpectMember(ends[0], P(0, 0), P(1, 0));
    ExpectMember(ends[1], P(1, 0), P(1, 1));
    ExpectMember(ends[2], P(1, 1), P(0, 1));
    ExpectMember(ends[3], P(0, 1), P(0, 0));
}

// A loop in the parameters of a surface across the place where a cylinder closes (u the angle in
// degrees, 0 and 360 one line): two sides end 1e-5 short of 360, the next two start 1e-5 past 0.
// On the cylinder each side's end meets the next side's start across the seam, and no side is
// turned round, though the far end of the side after the seam lies nearer to where the loop
// stands; a side drawn backwards next to the seam is turned round. On a plane, which does not
// close, those ends meet nowhere and the nearer end wins, as in any other chain.
TEST_F(NlibCompositeTest, ChainOnAClosedSurfaceMeetsItselfAcrossTheSeam) {
    CvNlibCylinder cylinder;
    ASSERT_EQ(cylinder.SetCylinder(StandardGlobalSystem(), 5, 2, 1), 1000);
    CvNlibPlane plane;
    // The plane spans 0 to 360 by -2 to 2 and so contains the same loop; what differs between the
    // surfaces is whether they close, not the parameters given.
    ASSERT_EQ(plane.SetPlane(StandardGlobalSystem(), 0, 360, -2, 2, 1), 1000);
    const double e = 1e-5;
    // Each pair is the start and end of a side in its right direction. The seam is crossed between
    // sides 0 and 1 and between sides 3 and 4, where u jumps by 360 - 2e-5.
    const point loop[6][2] = {{P(340, -1), P(360 - e, -1)}, {P(e, -1), P(20, -1)},
                              {P(20, -1), P(20, 1)},        {P(20, 1), P(e, 1)},
                              {P(360 - e, 1), P(340, 1)},   {P(340, 1), P(340, -1)}};
    struct Case {
        const char* name;
        const CvNlibSurface* surface;
        int drawnBackwards; // the side given reversed, -1 for none
        int turned;         // the side that comes out reversed, -1 for none
    };
    // On the plane the chain stands at u = 360 - 1e-5 after side 0, and side 1 has its ends at u =
    // 1e-5 and u = 20. The end at 20 is nearer, so side 1 comes out reversed. Side 4 keeps its
    // direction: its end (340, 1) is exactly where side 5 starts.
    for (const Case& c : {Case{"cylinder", &cylinder, -1, -1}, Case{"cylinder", &cylinder, 1, -1},
                          Case{"plane", &plane, -1, 1}}) {
        SCOPED_TRACE(std::string(c.name) + (c.drawnBackwards < 0 ? "" : ", a side backwards"));
        CvNlibCompositeCurve chain;
        for (int i = 0; i < 6; ++i) {
            const bool backwards = i == c.drawnBackwards;
            // The bool serves as an index: a side drawn backwards gives end 1 first and end 0
            // second, any other side end 0 first. The comparison below picks the expected ends in
            // the same way.
            ASSERT_EQ(chain.AddCurve(NewStraight(loop[i][backwards], loop[i][!backwards])), 1000);
        }
        ASSERT_EQ(chain.FixupOrientations(c.surface), 1000);
        // For the side drawn backwards on the cylinder the flag is up although the ends come out
        // as in the table, because the side was turned to get there.
        EXPECT_EQ(chain.IsOrientationSuspect(), c.drawnBackwards >= 0 || c.turned >= 0);
        const auto ends = Members(chain);
        for (int i = 0; i < 6; ++i) {
            const bool turned = i == c.turned;
            ExpectMember(ends[i], loop[i][turned], loop[i][!turned]);
        }
    }
}

TEST_F(NlibCompositeTest, GapsAreFoundAndFilledBeforeTheMembersTheyLeadTo) {
    CvNlibCompositeCurve chain;
    chain.AddCurve(NewStraight(P(0), P(1)));
    chain.AddCurve(NewStraight(P(1.5), P(2)));
    CvStdMap<unsigned, CvNlibCurve*> open;
    // The gap from 1 to 1.5 is wider than the tolerance of 0.1. The key is the index of the member
    // the filler leads to, here 1. With the second argument false, the way back from the end at 2
    // to the start at 0 is not reported.
    ASSERT_EQ(chain.GapFillers(0.1, false, open), 1000);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.begin()->first, 1u);
    point s{}, e{};
    open.begin()->second->GetEndPoints(s, e);
    ExpectPointNear(s, P(1));
    ExpectPointNear(e, P(1.5));
    // The fillers belong to the caller, who must delete them; the chain itself is left as it was.
    delete open.begin()->second;

    CvStdMap<unsigned, CvNlibCurve*> closed;
    ASSERT_EQ(chain.GapFillers(0.1, true, closed), 1000);
    ASSERT_EQ(closed.size(), 2u);
    // The closing gap leads to the first member, hence key 0.
    EXPECT_EQ(closed.begin()->first, 0u);
    closed.begin()->second->GetEndPoints(s, e);
    ExpectPointNear(s, P(2));
    ExpectPointNear(e, P(0));
    for (const auto& entry : closed)
        delete entry.second;
    EXPECT_EQ(Members(chain).size(), 2u);

    // Unlike GapFillers, this puts the fillers into the chain. The closing one goes in front, so
    // the chain now starts at 2, and the original members move from indexes 0 and 1 to 1 and 3.
    ASSERT_EQ(chain.FillInGaps(0.1, true), 1000);
    const auto ends = Members(chain);
    ASSERT_EQ(ends.size(), 4u);
    ExpectMember(ends[0], P(2), P(0));
    ExpectMember(ends[1], P(0), P(1));
    ExpectMember(ends[2], P(1), P(1.5));
    ExpectMember(ends[3], P(1.5), P(2));
}

TEST_F(NlibCompositeTest, ShouldReverseBeforeAddingFollowsTheChainsEnd) {
    CvNlibCompositeCurve chain;
    bool asGiven = false;
    // The flag runs opposite to the method's name: true means that the curve can be added in the
    // direction given, false that it should be reversed first. An empty chain takes either
    // direction, so the answer is true.
    ASSERT_EQ(chain.ShouldReverseBeforeAdding(P(5), P(6), asGiven), 1000);
    EXPECT_TRUE(asGiven);

    chain.AddCurve(NewStraight(P(0), P(1)));
    ASSERT_EQ(chain.ShouldReverseBeforeAdding(P(2), P(1), asGiven), 1000);
    EXPECT_FALSE(asGiven);
    ASSERT_EQ(chain.ShouldReverseBeforeAdding(P(1), P(2), asGiven), 1000);
    EXPECT_TRUE(asGiven);
    // A curve that meets the single member's start turns the member round.
    ASSERT_EQ(chain.ShouldReverseBeforeAdding(P(0), P(-1), asGiven), 1000);
    EXPECT_TRUE(asGiven);
    // The question itself has changed the chain: the member that ran from 0 to 1 now runs from 1
    // to 0, so that the new curve can follow at 0. End points read before the call may be out of
    // date after it.
    ExpectMember(Members(chain)[0], P(1), P(0));

    chain.AddCurve(NewStraight(P(0), P(0, 1)));
    // Neither end meets the chain's end at (0, 1), so the nearer one decides. (0, 1.5) is 0.5 away
    // and (5, 0) about 5.1, so the curve should start from its second point.
    ASSERT_EQ(chain.ShouldReverseBeforeAdding(P(5), P(0, 1.5), asGiven), 1000);
    EXPECT_FALSE(asGiven);
}

TEST_F(NlibCompositeTest, RangesCopiesAndTypeStrings) {
    CvNlibCompositeCurve chain;
    ASSERT_EQ(chain.AddCurve(NewStraight(P(0), P(1))), 1000);
    CvNlibCircle* arc = NewArcAboutOrigin(1, 2, 5);
    // The chain holds a copy, so the arc stays with the test and can be deleted while the chain is
    // still in use.
    ASSERT_EQ(chain.AddCopyOfCurve(arc), 1000);
    delete arc;
    EXPECT_EQ(chain.AddCurve(nullptr), 1001);
    double s = 0, e = 0;
    ASSERT_EQ(chain.GetParameterRange(s, e), 1000);
    EXPECT_EQ(s, 0.0);
    // The straight contributes 1 and the arc 5 - 2 = 3. The chain counts from 0, whatever the
    // arc's own start.
    EXPECT_EQ(e, 4.0);
    CvStdString text;
    ASSERT_EQ(chain.GetTypeString(text), 1000);
    EXPECT_STREQ(text.c_str(), "composite curve (straight, circle)");

    int deletions = 0;
    chain.AddAttribute(new CountedAttribute(deletions, 3));
    CvNlibCurve* reversed = nullptr;
    ASSERT_EQ(chain.MakeReversedCopy(reversed), 1000);
    std::unique_ptr<CvNlibCurve> owned(reversed);
    ASSERT_EQ(reversed->GetTypeString(text), 1000);
    EXPECT_STREQ(text.c_str(), "composite curve (circle, straight)");
    // Reversing swaps the order of the members as well as the ends, and the copy brings the
    // attribute along.
    EXPECT_EQ(ChainValues(reversed->GetFirstAttribute()), std::vector<int>{3});
    point a{}, b{}, c{}, d{};
    chain.GetEndPoints(a, b);
    reversed->GetEndPoints(c, d);
    ExpectPointNear(a, d);
    ExpectPointNear(b, c);

    minmaxbox box{};
    ASSERT_EQ(chain.GetMinMaxBox(box), 1000);
    // The arc's box comes from its control points, which lie outside the circle.
    EXPECT_LE(box.xmin, -1.001);
    // The straight reaches x = 1, so the box is 0.001 wider than the curve on this side.
    EXPECT_NEAR(box.xmax, 1.001, 1e-12);
}

TEST_F(NlibCompositeTest, EmptyCompositeHasNoEndsBoxOrNurbs) {
    CvNlibCompositeCurve empty;
    point s{}, e{};
    minmaxbox box{};
    EXPECT_EQ(empty.GetEndPoints(s, e), 1005);
    EXPECT_EQ(empty.GetMinMaxBox(box), 1005);
    CvNlibStack ws;
    curve* c = nullptr;
    EXPECT_EQ(empty.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, c), 1001);
    EXPECT_TRUE(empty.NurbsParameterizationCorrect());
    // Three of the calls above fail but two reports are on record, so a failing status does not
    // always come with a report.
    EXPECT_EQ(nmtlib::ErrorReports().size(), 2u);
}

TEST_F(NlibCompositeTest, JoinedNurbsMatchesTheMembersThroughTheCorrection) {
    CvNlibCompositeCurve chain;
    chain.AddCurve(NewStraight(P(3, -1), P(std::cos(2.0), std::sin(2.0))));
    chain.AddCurve(NewArcAboutOrigin(1, 2, 5));
    chain.AddCurve(NewStraight(P(std::cos(5.0), std::sin(5.0)), P(2, 2, 2)));
    // An arc in rational NURBS form does not run evenly with the angle. The same parameter
    // therefore gives different points on the chain and on the joined curve, and has to be
    // converted first.
    EXPECT_FALSE(chain.NurbsParameterizationCorrect());
    ASSERT_TRUE(chain.CanCorrectForNurbsParameterization());
    CvNlibStack ws;
    curve* joined = nullptr;
    ASSERT_EQ(chain.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, joined), 1000);
    double a = 0, b = 0;
    U_curpar(joined, &a, &b);
    EXPECT_EQ(a, 0.0);
    // The members' parameter lengths add up: 1 + 3 + 1.
    EXPECT_DOUBLE_EQ(b, 5.0);
    struct Sample {
        double t;
        const CvNlibCurve* member;
        double memberT;
    };
    CvNlibCurve* const* m = chain.Begin();
    // A chain parameter becomes a member's own by subtracting the lengths before it and adding the
    // member's start. 2.3 lies in the arc: 2.3 - 1 + 2 = 3.3. 4.5 lies in the last straight: 4.5 -
    // 4 = 0.5. The joint at 1.0 is read as the start of the arc.
    const Sample samples[] = {
        {0.5, m[0], 0.5}, {1.0, m[1], 2.0}, {2.3, m[1], 3.3}, {3.9, m[1], 4.9}, {4.5, m[2], 0.5}};
    for (const Sample& sample : samples) {
        double nurbsT = 0;
        ASSERT_EQ(chain.CorrectForNurbsParameterization(sample.t, nurbsT), 1000);
        point expected{};
        sample.member->Evaluate(sample.memberT, expected);
        ExpectPointNear(AtNurbs(joined, nurbsT), expected, 1e-9);
    }
    double nurbsT = 0;
    // Parameters outside 0 to 5 come back unchanged and with success, not clamped to the range.
    ASSERT_EQ(chain.CorrectForNurbsParameterization(-1, nurbsT), 1000);
    EXPECT_EQ(nurbsT, -1);
    ASSERT_EQ(chain.CorrectForNurbsParameterization(7, nurbsT), 1000);
    EXPECT_EQ(nurbsT, 7);

    CvStdVector<curve*> pieces;
    ASSERT_EQ(chain.MakeNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, pieces), 1000);
    // One NURBS curve for each member, where MakeSingleNurbs joins them into one.
    EXPECT_EQ(pieces.size(), 3u);
}

TEST_F(NlibCompositeTest, OffsetAtALinearlyVaryingDistance) {
    // An arc of radius 5 over [0, 2]; the offset towards the centre grows from 1 at 0 to 3 at 2.
    std::unique_ptr<CvNlibCircle> base(NewArcAboutOrigin(5, 0, 2));
    CvNlibOffsetCurve offset;
    ASSERT_EQ(
        offset.Create(base.get(), CvNlibOffsetLinear, nullptr, 0, false, 1, 0, 3, 2, 0, 0, 1, 0, 2),
        1000);
    CvNlibStack ws;
    curve* c = nullptr;
    ASSERT_EQ(offset.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-6, c), 1000);
    for (double t : {0.0, 0.5, 1.0, 1.7, 2.0}) {
        // The distance is 1 + (3 - 1) / 2 * t = 1 + t, so the radius shrinks from 4 at t = 0 to 2
        // at t = 2.
        const double r = 5 - (1 + t);
        ExpectPointNear(AtNurbs(c, t), P(r * std::cos(t), r * std::sin(t)), 1e-5);
    }
    // The same offset that has just been converted is refused when a non-rational curve is asked
    // for.
    EXPECT_EQ(offset.MakeSingleNurbs(ws(), CvNlibCurveNurbsNonRational, 1e-6, c), 1001);
    CvStdString text;
    ASSERT_EQ(offset.GetTypeString(text), 1000);
    EXPECT_STREQ(text.c_str(), "offset circle");
}

TEST_F(NlibCompositeTest, ConstantAndFunctionOffsets) {
    std::unique_ptr<CvNlibCircle> base(NewArcAboutOrigin(5, 0, 1));
    CvNlibOffsetCurve constant;
    ASSERT_EQ(constant.Create(base.get(), CvNlibOffsetConstant, nullptr, 0, false, 1, 0, 0, 0, 0, 0,
                              1, 0, 1),
              1000);
    CvNlibStack ws;
    curve* c = nullptr;
    ASSERT_EQ(constant.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-7, c), 1000);
    for (int i = 0; i <= 20; ++i)
        EXPECT_NEAR(Distance(AtNurbs(c, i / 20.0), P(0)), 4.0, 1e-7);

    // The distance is the y of the function line from (0, 1) to (1, 2): 1 + t.
    std::unique_ptr<CvNlibStraight> law(NewStraight(P(0, 1), P(1, 2)));
    CvNlibOffsetCurve byFunction;
    // Coordinate 2 selects the y of the function curve. The -1, where the other offsets pass 1,
    // sends the offset away from the centre, so the radius is 5 + (1 + t) = 6 + t and not 4 - t.
    ASSERT_EQ(byFunction.Create(base.get(), CvNlibOffsetFunction, law.get(), 2, false, 0, 0, 0, 0,
                                0, 0, -1, 0, 1),
              1000);
    ASSERT_EQ(byFunction.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-7, c), 1000);
    for (double t : {0.0, 0.4, 1.0})
        ExpectPointNear(AtNurbs(c, t), P((6 + t) * std::cos(t), (6 + t) * std::sin(t)), 1e-6);

    CvNlibOffsetCurve badCoordinate;
    // Create accepts coordinate 4 and the error shows up only in the conversion, so a successful
    // Create does not prove the offset usable.
    ASSERT_EQ(badCoordinate.Create(base.get(), CvNlibOffsetFunction, law.get(), 4, false, 0, 0, 0,
                                   0, 0, 0, 1, 0, 1),
              1000);
    EXPECT_EQ(badCoordinate.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-7, c), 1001);

    CvNlibOffsetCurve wrong;
    // The kind and the function curve have to agree: a constant offset refuses a function, and a
    // function offset refuses to do without one.
    EXPECT_EQ(wrong.Create(base.get(), CvNlibOffsetConstant, law.get(), 0, false, 1, 0, 0, 0, 0, 0,
                           1, 0, 1),
              1001);
    EXPECT_EQ(wrong.Create(base.get(), CvNlibOffsetFunction, nullptr, 0, false, 1, 0, 0, 0, 0, 0, 1,
                           0, 1),
              1001);
    CvNlibOffsetCurve uncreated;
    EXPECT_EQ(uncreated.MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-7, c), 1001);
}

TEST_F(NlibCompositeTest, OffsetCopiesCarryOrientationAndTransformation) {
    std::unique_ptr<CvNlibCircle> base(NewArcAboutOrigin(5, 0, 1));
    CvNlibOffsetCurve offset;
    ASSERT_EQ(offset.Create(base.get(), CvNlibOffsetConstant, nullptr, 0, false, 1, 0, 0, 0, 0, 0,
                            1, 0, 1),
              1000);
    CvNlibStack ws;
    // Moved before the copy is made, so the copy has to carry the shift in z as well as the
    // reversal.
    ASSERT_EQ(offset.Transform(MakeTranslation(ws(), 0, 0, 2)), 1000);
    CvNlibCurve* reversed = nullptr;
    ASSERT_EQ(offset.MakeReversedCopy(reversed), 1000);
    std::unique_ptr<CvNlibCurve> owned(reversed);
    point s{}, e{};
    ASSERT_EQ(reversed->GetEndPoints(s, e), 1000);
    // The offset arc has radius 5 - 1 = 4 and ran from angle 0 to 1. Reversed, it starts at angle
    // 1 and ends at angle 0, both at z = 2.
    ExpectPointNear(s, P(4 * std::cos(1.0), 4 * std::sin(1.0), 2), 1e-6);
    ExpectPointNear(e, P(4, 0, 2), 1e-6);
    double a = 0, b = 0;
    ASSERT_EQ(reversed->GetParameterRange(a, b), 1000);
    EXPECT_EQ(b, 1.0);
}

} // namespace
