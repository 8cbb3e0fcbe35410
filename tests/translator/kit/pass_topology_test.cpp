/*
 * Checks how topology carried in B-reps is handed to a receptacle. A carrier's kind marker chooses
 * the pass, and points, coordinate systems, curves and surfaces are unpacked from it first; loose
 * curves go through PassCurve, which looks for lines and arcs. Passing a carrier or curve gives it
 * away, so the tests do not delete it afterwards, whether the pass succeeds or fails. The
 * recording receptacle keeps what it receives, so its lists must be cleared, or the receptacle
 * destroyed, before the context's object count can fall to zero.
 */
#include "answering_receptacle.h"
#include "kit_shapes.h"
#include "kit_test.h"
#include "recording_logger.h"
#include "recording_receptacle.h"

#include "CvTSLibPassTopology.h"

#include "IwEdge.h"
#include "IwShell.h"
#include "IwVertex.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using sx::test::Carrier;
using sx::test::RecordingLogger;
using sx::test::RecordingReceptacle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class PassTopologyTest : public KitTest {
protected:
    // A carrier of kind with content fitting the kind: shell vertices, wire edges or faces.
    IwBrep* Filled(long kind, unsigned de, unsigned faces = 1) {
        // Kinds 1 to 3 ignore the faces argument; every other kind, 0 included, gets that many
        // one-face sheets. The four vertices of kind 2 are an origin at (1, 1, 1) with one
        // neighbour 2 away along x and two others 1 away along y and z.
        IwBrep* carrier = Carrier(context, kind, de);
        if (kind == 1)
            AddVertices(*carrier, {IwVector3d(1, 2, 3)});
        else if (kind == 2)
            AddVertices(*carrier, {IwVector3d(1, 1, 1), IwVector3d(3, 1, 1), IwVector3d(1, 2, 1),
                                   IwVector3d(1, 1, 2)});
        else if (kind == 3)
            AddWires(*carrier, 2);
        else
            for (unsigned i = 0; i < faces; ++i)
                Merge(*carrier, sx::test::Sheet(context, 2.0 * i, 0, 1, 0));
        return carrier;
    }

    // Each point becomes a shell vertex of its own, with no edges between them.
    void AddVertices(IwBrep& brep, const std::vector<IwVector3d>& points) {
        for (const IwVector3d& p : points) {
            IwShell* shell = nullptr;
            IwVertex* vertex = nullptr;
            ASSERT_EQ(brep.MakeShellVertex(nullptr, p, shell, vertex), 1000);
        }
    }

    // The lines run end to end along x: a count of 2 gives 0 to 1 and 1 to 2, as two wire edges.
    void AddWires(IwBrep& brep, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            IwBSplineCurve* curve =
                sx::test::Line(context, IwVector3d(i, 0, 0), IwVector3d(i + 1.0, 0, 0));
            IwEdge* edge = nullptr;
            ASSERT_EQ(brep.CreateWireEdgeFromCurve(curve, curve->GetNaturalInterval(), edge), 1000);
        }
    }

    // Uses up other: its contents move into brep and the emptied B-rep is deleted, so the caller
    // must not touch it again.
    void Merge(IwBrep& brep, IwBrep* other) {
        ASSERT_EQ(brep.MergeBrep(other, 0), 1000);
        delete other;
    }

    RecordingReceptacle receptacle;
};

TEST_F(PassTopologyTest, EachKindReachesThePassItsMarkerNames) {
    struct Case {
        const char* what;
        long kind;
        unsigned faces;
        bool surfacesAsBreps;
        const char* call;
    };
    // The marker alone does not settle the pass. Kind 4 goes out as a surface only when it holds a
    // single face and the receptacle does not want surfaces as B-reps; otherwise it takes the
    // B-rep pass, like kinds 0, 7, 8 and 9.
    const std::vector<Case> cases = {
        {"no marker", 0, 1, false, "brep 17 1"},
        {"point", 1, 0, false, "point 17 (1, 2, 3) 2 attributes"},
        {"coordinate system", 2, 0, false, "coordinate system 17 2 attributes"},
        {"curve", 3, 0, false, "curves 17 2"},
        {"surface", 4, 1, false, "surface 17"},
        {"surface wanted as a B-rep", 4, 1, true, "brep 17 1"},
        {"surface with two faces", 4, 2, false, "brep 17 2"},
        {"trimmed surface", 6, 1, false, "trimmed surface 17 1"},
        {"shell", 7, 1, false, "brep 17 1"},
        {"B-rep", 8, 2, false, "brep 17 2"},
        {"non-manifold B-rep", 9, 1, false, "brep 17 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A receptacle for each case, destroyed at the end of the round with what it was given, so
        // that the object count after the loop can be zero.
        RecordingReceptacle into;
        into.surfacesAsBreps = c.surfacesAsBreps;
        EXPECT_EQ(PassTopologyObject(into, Filled(c.kind, 17, c.faces)), 1000);
        ASSERT_FALSE(into.calls.empty());
        // Questions put to the receptacle are recorded as calls too, so the pass itself is looked
        // for in the last one.
        EXPECT_EQ(into.calls.back(), c.call);
    }
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(PassTopologyTest, UnpackedContentsCarryTheCarriersAttributes) {
    EXPECT_EQ(PassTopologyObject(receptacle, Filled(1, 5)), 1000);
    // A point has no topology left to hold attributes, so the carrier's are passed beside it, kind
    // first and identifier second.
    ASSERT_EQ(receptacle.attributes.size(), 2u);
    EXPECT_EQ(receptacle.attributes[0]->GetAttributeID(), CvTSLibObjectKindId);
    EXPECT_EQ(receptacle.attributes[1]->GetAttributeID(), CvTSLibIdentifierId);

    EXPECT_EQ(PassTopologyObject(receptacle, Filled(2, 6)), 1000);
    ASSERT_EQ(receptacle.systems.size(), 1u);
    const sx::test::PassedSystem& system = receptacle.systems[0];
    EXPECT_EQ(system.origin, IwVector3d(1, 1, 1));
    // The x neighbour is 2 away from the origin, yet the axis comes out with length 1.
    EXPECT_EQ(system.xAxis, IwVector3d(1, 0, 0));
    EXPECT_EQ(system.yAxis, IwVector3d(0, 1, 0));
    EXPECT_EQ(system.zAxis, IwVector3d(0, 0, 1));

    EXPECT_EQ(PassTopologyObject(receptacle, Filled(3, 7)), 1000);
    ASSERT_EQ(receptacle.curves.size(), 2u);
    // One carrier gave two curves, and both must have the identifier and the kind, not just the
    // first.
    for (const auto& curve : receptacle.curves) {
        EXPECT_NE(curve->FindAttribute(CvTSLibIdentifierId), nullptr);
        EXPECT_NE(curve->FindAttribute(CvTSLibObjectKindId), nullptr);
    }

    EXPECT_EQ(PassTopologyObject(receptacle, Filled(4, 8)), 1000);
    ASSERT_EQ(receptacle.surfaces.size(), 1u);
    EXPECT_NE(receptacle.surfaces[0]->FindAttribute(CvTSLibIdentifierId), nullptr);
}

TEST_F(PassTopologyTest, ACarrierWithoutIdentifierIsNamedAsSuch) {
    // An identifier of 0 makes a carrier without one, and the receptacle gets the substitute text
    // where the number would stand.
    EXPECT_EQ(PassTopologyObject(receptacle, Filled(8, 0)), 1000);
    EXPECT_THAT(receptacle.calls, ElementsAre("brep No name available 1"));
}

TEST_F(PassTopologyTest, BadCarriersGiveAStatusAndAreReleased) {
    // A point carrier with no vertex in it; the next has three vertices where a coordinate system
    // takes four.
    EXPECT_EQ(PassTopologyObject(receptacle, Carrier(context, 1, 3)), 1001);
    IwBrep* threeVertices = Carrier(context, 2, 3);
    AddVertices(*threeVertices, {IwVector3d(0, 0, 0), IwVector3d(2, 0, 0), IwVector3d(0, 1, 0)});
    EXPECT_EQ(PassTopologyObject(receptacle, threeVertices), 1001);
    EXPECT_EQ(PassTopologyObject(receptacle, nullptr), 1001);
    EXPECT_THAT(receptacle.calls, IsEmpty());
    // Refused carriers are released by the call too, although the receptacle never saw them.
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(PassTopologyTest, TheDefaultPassesReleaseWhatTheyAreGiven) {
    sx::test::AnsweringReceptacle<CvTSLibReceptacleInterface> defaults;
    // One kind for each different pass; 7, 8 and 9 are left out because they share the B-rep pass
    // with 0.
    for (long kind : {0L, 1L, 2L, 3L, 4L, 6L}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(PassTopologyObject(defaults, Filled(kind, 9)), 1000);
        EXPECT_EQ(context.GetObjectCount(), 0u);
    }
}

TEST_F(PassTopologyTest, AFailedPassIsReturnedAndTheRestAreReleased) {
    CvStdVector<IwTopology*> carriers;
    for (long kind : {1L, 8L, 3L, 6L})
        carriers.push_back(Filled(kind, 2));
    ASSERT_EQ(carriers.IsOkay(), 1000);
    // The second call is the B-rep's pass. The curve and trimmed surface carriers after it are not
    // passed on, but must be released all the same.
    receptacle.FailCall(2, 2010);
    EXPECT_EQ(PassTopologyObjects(receptacle, carriers), 2010);
    EXPECT_THAT(receptacle.calls, ElementsAre("point 2 (1, 2, 3) 2 attributes", "brep 2 1"));
    // The receptacle still holds the B-rep whose pass failed and the point's attributes, which
    // would otherwise be counted as left over.
    receptacle.breps.clear();
    receptacle.attributes.clear();
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(PassTopologyTest, FourVerticesDecodeToOneSystemInAnyOrder) {
    const IwVector3d origin(1, -2, 0.5);
    const double c = std::cos(0.3);
    const double s = std::sin(0.3);
    const IwVector3d x(c, s, 0);
    const IwVector3d y(-s, c, 0);
    const IwVector3d z(0, 0, 1);
    // The x neighbour lies twice as far out as the other two, which marks the x axis; y and z are
    // then told apart by the system being right-handed.
    std::vector<IwVector3d> points = {origin, origin + x * 2.0, origin + y, origin + z};
    // Starts in ascending order, as next_permutation needs to run through all 24 orders before it
    // returns false.
    std::vector<unsigned> order = {0, 1, 2, 3};
    do {
        IwBrep* carrier = Carrier(context, 0, 0);
        std::vector<IwVector3d> ordered;
        for (unsigned i : order)
            ordered.push_back(points[i]);
        AddVertices(*carrier, ordered);
        IwTA<IwVertex*> vertices;
        carrier->GetShellVertices(vertices);
        IwVector3d o;
        IwVector3d dx;
        IwVector3d dy;
        IwVector3d dz;
        ASSERT_EQ(ConvertVerticesToSystem(vertices, o, dx, dy, dz), 1000);
        EXPECT_LT(o.DistanceBetween(origin), 1e-12);
        EXPECT_LT(dx.DistanceBetween(x), 1e-12);
        EXPECT_LT(dy.DistanceBetween(y), 1e-12);
        EXPECT_LT(dz.DistanceBetween(z), 1e-12);
        // The vertices belong to the carrier, so it has to outlive the conversion that reads them.
        delete carrier;
    } while (std::next_permutation(order.begin(), order.end()));

    IwBrep* five = Carrier(context, 0, 0);
    points.push_back(origin - z);
    AddVertices(*five, points);
    IwTA<IwVertex*> vertices;
    five->GetShellVertices(vertices);
    IwVector3d o;
    // Five vertices are one too many. The same variable serves for all four results, as only the
    // status matters here.
    EXPECT_EQ(ConvertVerticesToSystem(vertices, o, o, o, o), 1001);
    vertices.RemoveAt(4);
    // Four entries again, but one vertex is now listed twice, so the count is right and the
    // positions are not.
    vertices[1] = vertices[2];
    EXPECT_EQ(ConvertVerticesToSystem(vertices, o, o, o, o), 1001);
    delete five;
}

class PassCurveTest : public KitTest {
protected:
    long Pass(std::vector<IwBSplineCurve*> pieces) {
        CvStdVector<IwBSplineCurve*> curves;
        for (IwBSplineCurve* piece : pieces)
            curves.push_back(piece);
        curves.IsOkay();
        // The tolerance of 1e-6 is what the lifted arcs below are measured against, and the shared
        // no-identifier object is why calls read "No name available".
        return PassCurve(context, receptacle, logger, 1e-6, CvNoIdentifier::Shared(), curves);
    }

    RecordingReceptacle receptacle;
    RecordingLogger logger;
};

TEST_F(PassCurveTest, OnlyTrueLinesAndArcsPassAsSuch) {
    const IwVector3d centre(1, 2, 3);
    const IwVector3d x(0, 1, 0);
    const IwVector3d y(0, 0, 1);
    // An arc of 300 degrees whose end alone (past a knot just before it) is lifted off the
    // arc's plane by lift.
    auto lifted = [&](double lift) {
        IwBSplineCurve* arc = sx::test::Arc(context, centre, x, y, 2.0, 0, 300);
        const IwExtent1d interval = arc->GetNaturalInterval();
        IwTA<double> knot;
        // The knot at 0.999 of the interval confines the edit to the last thousandth, so the rest
        // of the arc stays a true circle.
        knot.Add(interval.Evaluate(0.999));
        arc->InsertKnots(knot);
        IwVector3d start;
        IwVector3d end;
        double t0 = 0;
        double t1 = 0;
        arc->GetEnds(start, t0, end, t1);
        // The arc's normal is x cross y = (1, 0, 0), so a shift along x is straight off its plane.
        // At 1e-4 it is a hundred times the tolerance, while a lift of 0 shows that the extra knot
        // alone does not hide the arc.
        arc->EditEndPoint(false, end + IwVector3d(lift, 0, 0));
        return arc;
    };
    struct Case {
        const char* what;
        IwBSplineCurve* curve;
        const char* call;
        double sweep;
    };
    const std::vector<Case> cases = {
        {"line", sx::test::Line(context, IwVector3d(0, 0, 0), IwVector3d(3, 4, 0)), "line", 0},
        {"quarter arc", sx::test::Arc(context, centre, x, y, 2.0, 0, 90), "circle",
         std::numbers::pi / 2},
        {"half circle", sx::test::Arc(context, centre, x, y, 2.0, 30, 210), "circle",
         std::numbers::pi},
        {"full circle", sx::test::Arc(context, centre, x, y, 2.0, 0, 360), "circle",
         2 * std::numbers::pi},
        {"arc with a knot near its end", lifted(0.0), "circle", 5 * std::numbers::pi / 3},
        {"end above the plane", lifted(1e-4), "curves", 0},
        {"end below the plane", lifted(-1e-4), "curves", 0},
        {"free curve",
         sx::test::Spline(
             context, 3,
             {IwVector3d(0, 0, 0), IwVector3d(1, 2, 0), IwVector3d(2, -1, 1), IwVector3d(3, 0, 0)}),
         "curves", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.curve, nullptr);
        // The receptacle's curves are not cleared along with these, so the curve given away by
        // Pass can still be evaluated further down.
        receptacle.calls.clear();
        receptacle.circles.clear();
        logger.calls.clear();
        receptacle.extendedCurves = true;
        EXPECT_EQ(Pass({c.curve}), 1000);
        const std::string call = receptacle.calls.back();
        EXPECT_EQ(call.substr(0, call.find(' ')), c.call);
        if (std::string(c.call) == "circle") {
            ASSERT_EQ(receptacle.circles.size(), 1u);
            const sx::test::PassedCircle& arc = receptacle.circles[0];
            EXPECT_NEAR(arc.sweep, c.sweep, 1e-9);
            EXPECT_NEAR(arc.radius, 2.0, 1e-9);
            EXPECT_LT(arc.centre.DistanceBetween(centre), 1e-9);
            IwVector3d start;
            c.curve->EvaluatePoint(c.curve->GetNaturalInterval().GetMin(), start);
            // The x axis points to where the arc starts, not along the x it was built with: the
            // arc from 30 to 210 degrees has its x axis at 30 degrees and a sweep of pi.
            EXPECT_LT((centre + arc.xAxis * 2.0).DistanceBetween(start), 1e-9);
            // The y axis follows from the normal (1, 0, 0) and the x axis, which fixes the
            // direction the sweep runs in.
            EXPECT_LT(arc.yAxis.DistanceBetween(IwVector3d(1, 0, 0).Cross(arc.xAxis)), 1e-9);
            EXPECT_THAT(logger.calls, ElementsAre("0 Curve passed as circular arc"));
        }
    }
    // The line ends were gathered over the whole loop, so a single entry means that no other case
    // passed as a line.
    ASSERT_EQ(receptacle.lineEnds.size(), 1u);
    EXPECT_EQ(receptacle.lineEnds[0].second, IwVector3d(3, 4, 0));

    // A receptacle that does not want extended curves gets even a straight line as a plain curve.
    receptacle.extendedCurves = false;
    receptacle.calls.clear();
    EXPECT_EQ(Pass({sx::test::Line(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0))}), 1000);
    EXPECT_THAT(receptacle.calls,
                ElementsAre("ShouldPassExtendedCurves", "curves No name available 1"));
}

TEST_F(PassCurveTest, SeveralCurvesPassTogether) {
    receptacle.extendedCurves = true;
    EXPECT_EQ(Pass({sx::test::Line(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)),
                    sx::test::Line(context, IwVector3d(1, 0, 0), IwVector3d(1, 1, 0))}),
              1000);
    // The question about extended curves is missing here: with more than one curve it is not
    // asked, although each piece is a line.
    EXPECT_THAT(receptacle.calls, ElementsAre("curves No name available 2"));
    EXPECT_THAT(logger.calls, ElementsAre("0 Curve passed as 2 segments"));
}

TEST_F(PassCurveTest, FailuresBeforeTheReceptacleReleaseTheCurves) {
    receptacle.extendedCurves = true;
    // The message is logged before the curve is passed, so a failing logger keeps it from the
    // receptacle altogether.
    logger.FailCall(1, 2010);
    EXPECT_EQ(Pass({sx::test::Line(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0))}), 2010);
    EXPECT_TRUE(receptacle.curves.empty());
    receptacle.FailCall(1, 2011);
    EXPECT_EQ(Pass({sx::test::Arc(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0),
                                  IwVector3d(0, 1, 0), 1.0, 0, 90)}),
              2011);
    // Here the receptacle already had the curve when it failed, so the curve is the receptacle's
    // to release.
    EXPECT_EQ(receptacle.curves.size(), 1u);
    receptacle.curves.clear();
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

} // namespace
