#include "alloc_failure.h"
#include "injected_allocation_gates.h"
#include "nurbs_builders.h"
#include "recording_logger.h"
#include "sat_text.h"
#include "shell_samples.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibSatCreator.h"
#include "CvSatBSplineCurve.h"
#include "CvSatBSplineSurface.h"
#include "CvSatEntityBody.h"
#include "CvSatEntityCoedge.h"
#include "CvSatEntityColorAttribs.h"
#include "CvSatEntityCurve.h"
#include "CvSatEntityEdge.h"
#include "CvSatEntityFace.h"
#include "CvSatEntityGSSLAttrib.h"
#include "CvSatEntityLoop.h"
#include "CvSatEntityLump.h"
#include "CvSatEntityPcurve.h"
#include "CvSatEntityPoint.h"
#include "CvSatEntitySTAttrib.h"
#include "CvSatEntityShell.h"
#include "CvSatEntitySurface.h"
#include "CvSatEntityVertex.h"
#include "CvSatFile.h"
#include "CvSatSubtypeIntcur.h"
#include "CvSatSubtypeParcur.h"
#include "CvSatSubtypeSplsur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using nlib_test::makeCurve;
using nlib_test::makeSphere;
using nlib_test::makeSurface;
using nlib_test::weighted;
using nlib_test::Workspace;

namespace {

// The type names of the records in index order.
std::vector<std::string> RecordNames(const CvSatFile& file) {
    std::vector<std::string> names;
    for (const CvSatData::Entry* e = file.BeginData(); e != file.EndData(); ++e)
        names.emplace_back(e->second->GetTypeName());
    return names;
}

// The records of class Record, in index order.
template <class Record> std::vector<const Record*> Records(const CvSatFile& file) {
    std::vector<const Record*> records;
    for (const CvSatData::Entry* e = file.BeginData(); e != file.EndData(); ++e) {
        if (e->second->GetType() == Record::kTypeTag)
            records.push_back(static_cast<const Record*>(e->second));
    }
    return records;
}

template <class Record> const Record& RecordAt(const CvSatFile& file, int index) {
    EXPECT_TRUE(file.EntityPresent(index)) << index;
    EXPECT_EQ(file.GetEntity(index)->GetType(), Record::kTypeTag) << index;
    return *static_cast<const Record*>(file.GetEntity(index));
}

// A creator on an empty file after its prelude.
struct Creator {
    explicit Creator(unsigned version = 700, double tolerance = 1e-6)
        : creator(file, tolerance, version) {
        EXPECT_EQ(creator.Prelude(CvStdString("out.sat")), 1000);
    }
    CvSatFile file;
    CvNlibSatCreator creator;
};

const CvSatBSplineCurve& CurveApproximation(const CvSatFile& file, int index) {
    const auto& record = RecordAt<CvSatEntityIntcurve>(file, index);
    return *static_cast<const CvSatSubtypeExactcur*>(record.intcurve.subtype)->fullApprox;
}

std::time_t FixedClock() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 13;
    t.tm_hour = 23;
    t.tm_min = 52;
    t.tm_sec = 16;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

} // namespace

TEST(SatCreatorHeader, PreludeSettersAndPostlude) {
    Creator c(1100);
    const CvSatHeader& h = c.file.GetHeader();
    EXPECT_EQ(h.version, 1100);
    EXPECT_EQ(h.bodyCount, 0);
    EXPECT_STREQ(h.productId.c_str(), "Corvane Translators");
    EXPECT_STREQ(h.acisVersion.c_str(), "Corvane SAT v1.0.6");
    EXPECT_EQ(h.millimetresPerUnit, -1.0);
    EXPECT_EQ(h.resabs, 1e-6);
    EXPECT_EQ(h.resnor, 1e-10);

    const std::pair<CvUnits, double> units[] = {
        {CvInches, 25.4}, {CvMeters, 1000.0}, {CvMillimeters, 1.0}, {CvNoUnits, -1.0}};
    for (const auto& [unit, factor] : units) {
        EXPECT_EQ(c.creator.SetUnits(unit), 1000);
        EXPECT_DOUBLE_EQ(h.millimetresPerUnit, factor) << unit;
    }
    EXPECT_EQ(c.creator.SetAuthor(CvStdString("someone")), 1000);
    EXPECT_EQ(c.creator.SetSoftwareName(CvStdString("Sender")), 1000);
    EXPECT_STREQ(h.productId.c_str(), "Sender");

    // A free point first, then two wire bodies: all three are counted, so that a reader gives
    // each back, and move to the front.
    const point p{1, 2, 3};
    EXPECT_EQ(c.creator.WritePoint(&p), 1000);
    const CvNlibStraight first(0, 0, 0, 1, 0, 0), second(0, 0, 0, 0, 1, 0);
    EXPECT_EQ(c.creator.WriteCurve(&first), 1000);
    EXPECT_EQ(c.creator.WriteCurve(&second), 1000);
    const CvSatWallClock previous = CvSetSatWallClock(FixedClock);
    EXPECT_EQ(c.creator.Postlude(), 1000);
    CvSetSatWallClock(previous);
    EXPECT_EQ(h.bodyCount, 3);
    EXPECT_EQ(h.recordCount, 0);
    EXPECT_STREQ(h.date.c_str(), "Sun Dec 13 23:52:16 2026");
    const std::vector<std::string> names = RecordNames(c.file);
    EXPECT_EQ(names[0], "point");
    EXPECT_EQ(names[1], "body");
    EXPECT_EQ(names[2], "body");
    // Every pointer followed the move: each body's lump points back at it.
    for (int b = 1; b < 3; ++b)
        EXPECT_EQ(RecordAt<CvSatEntityLump>(c.file, RecordAt<CvSatEntityBody>(c.file, b).lump).body,
                  b);
}

TEST(SatCreatorAttributes, ChainOfWrittenKindsWithEscapedComment) {
    Creator c;
    CvNlibPoint p(1, 2, 3);
    p.AddAttribute(new CvNlibColor(100, 50, 0));
    auto* name = new CvNlibNameProperty;
    ASSERT_EQ(name->SetName(CvStdString("dropped")), 1000);
    p.AddAttribute(name);
    auto* comment = new CvNlibCommentProperty;
    ASSERT_EQ(comment->SetComment(CvStdString("a{b}#~$@")), 1000);
    p.AddAttribute(comment);
    auto* level = new CvNlibLevel;
    ASSERT_EQ(level->AddLevel(4), 1000);
    ASSERT_EQ(level->AddLevel(9), 1000);
    p.AddAttribute(level);
    p.AddAttribute(new CvNlibBlankedProperty);
    ASSERT_EQ(c.creator.WritePoint(&p), 1000);

    EXPECT_EQ(RecordNames(c.file),
              (std::vector<std::string>{"point", "rgb_color-st-attrib", "comment-corvane-attrib",
                                        "attrib_gssl_iges_layer-attrib_gssl_iges-attrib",
                                        "display_attribute-st-attrib"}));
    EXPECT_EQ(RecordAt<CvSatEntityPoint>(c.file, 0).attribute, 1);
    for (int i = 1; i <= 4; ++i) {
        const auto& a = *static_cast<const CvSatEntityAttribBase*>(c.file.GetEntity(i));
        EXPECT_EQ(a.owner, 0);
        EXPECT_EQ(a.attribute, -1);
        EXPECT_EQ(a.previousAttribute, i == 1 ? -1 : i - 1);
        EXPECT_EQ(a.nextAttribute, i == 4 ? -1 : i + 1);
    }
    const auto& color = RecordAt<CvSatEntityColor>(c.file, 1);
    EXPECT_DOUBLE_EQ(color.red, 1.0);
    EXPECT_DOUBLE_EQ(color.green, 0.5);
    EXPECT_DOUBLE_EQ(color.blue, 0.0);
    EXPECT_STREQ(RecordAt<CvSatEntityCVComment>(c.file, 2).comment.c_str(), "a~2b~1~4~0~3~5");
    const auto& layer = RecordAt<CvSatEntityGSSLLayer>(c.file, 3);
    EXPECT_EQ(layer.levelCount, 2);
    EXPECT_EQ(layer.levelFlag, 1);
    EXPECT_EQ(layer.levels[1], 9);
    EXPECT_EQ(RecordAt<CvSatEntityDisplayAttrib>(c.file, 4).visibility, 0);
}

TEST(SatCreatorGeometry, CurveKnotsGroupedWithEndsDropped) {
    struct Case {
        short degree;
        std::vector<double> knots;
        std::vector<CvSatKnot> expected;
    };
    const Case cases[] = {
        {3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 3}, {1, 3}}},
        {2, {0, 0, 0, 0.5, 1, 1, 1}, {{0, 2}, {0.5, 1}, {1, 2}}},
    };
    for (const Case& k : cases) {
        Workspace ws;
        std::vector<hpoint> points;
        for (std::size_t i = 0; i + k.degree + 1 < k.knots.size(); ++i)
            points.push_back(weighted(double(i), double(i * i), 1.0, 1.0));
        curve* nurbs = makeCurve(ws(), k.degree, points, k.knots);
        ASSERT_NE(nurbs, nullptr);
        Creator c;
        ASSERT_EQ(c.creator.WriteCurve(nurbs), 1000);
        const CvSatBSplineCurve& b = CurveApproximation(c.file, 0);
        EXPECT_EQ(b.degree, k.degree);
        EXPECT_FALSE(b.rational);
        ASSERT_EQ(b.knots.size(), k.expected.size());
        for (unsigned i = 0; i < b.knots.size(); ++i) {
            EXPECT_EQ(b.knots[i].first, k.expected[i].first);
            EXPECT_EQ(b.knots[i].second, k.expected[i].second);
        }
        EXPECT_EQ(b.controlValues.size(), 3 * points.size());
        const auto* exact = static_cast<const CvSatSubtypeExactcur*>(
            RecordAt<CvSatEntityIntcurve>(c.file, 0).intcurve.subtype);
        EXPECT_EQ(exact->exactRange.start.Get(), 0.0);
        EXPECT_EQ(exact->exactRange.end.Get(), 1.0);
        EXPECT_STREQ(exact->approxLevel.c_str(), "full");
    }

    // A rational closed curve: four values per point, written "closed".
    Workspace ws;
    Creator c;
    ASSERT_EQ(c.creator.WriteCurve(nlib_test::makeCircle(ws(), 2.0)), 1000);
    const CvSatBSplineCurve& circle = CurveApproximation(c.file, 0);
    EXPECT_TRUE(circle.rational);
    EXPECT_TRUE(circle.closed);
    EXPECT_EQ(circle.controlValues.size(), 4u * 9u);
}

TEST(SatCreatorGeometry, SurfaceClosureAndSingularities) {
    Workspace ws;
    Creator c(700, 1e-6);
    ASSERT_EQ(c.creator.WriteSurface(makeSphere(ws(), 2.0)), 1000);
    // A bilinear patch whose boundary at the lower v collapses.
    const surface* cone = makeSurface(ws(), 1, 1,
                                      {{weighted(0, 0, 1, 1), weighted(-1, 0, 0, 1)},
                                       {weighted(0, 0, 1, 1), weighted(1, 0, 0, 1)}},
                                      {0, 0, 1, 1}, {0, 0, 1, 1});
    ASSERT_EQ(c.creator.WriteSurface(cone), 1000);

    const auto splines = Records<CvSatEntitySpline>(c.file);
    ASSERT_EQ(splines.size(), 2u);
    const auto* sphere = static_cast<const CvSatSubtypeExactsur*>(splines[0]->spline.subtype);
    const CvSatBSplineSurface& s = *sphere->fullApprox;
    EXPECT_TRUE(s.uClosed && s.uPeriodic);
    EXPECT_FALSE(s.vClosed || s.vPeriodic);
    EXPECT_STREQ(s.uSingularity.c_str(), "none");
    EXPECT_STREQ(s.vSingularity.c_str(), "both");
    EXPECT_TRUE(s.rational);
    EXPECT_EQ(s.controlValues.size(), 9u * 5u * 4u);
    EXPECT_EQ(sphere->exactURange.start.Get(), 1.0);
    EXPECT_EQ(sphere->exactURange.end.Get(), 0.0);
    const auto* patch = static_cast<const CvSatSubtypeExactsur*>(splines[1]->spline.subtype);
    EXPECT_STREQ(patch->fullApprox->vSingularity.c_str(), "low");
    EXPECT_STREQ(patch->fullApprox->uSingularity.c_str(), "none");
    // Control values run along u fastest: the second point is net[1][0].
    EXPECT_EQ(patch->fullApprox->controlValues[3], 0.0);
    EXPECT_EQ(patch->fullApprox->controlValues[6], -1.0);
}

TEST(SatCreatorTopology, ClosedCubeSharesEdgesBetweenPartneredCoedges) {
    Creator c(700);
    const auto cube = NewCubeBrep();
    ASSERT_EQ(c.creator.WriteBrep(cube.get()), 1000);
    const CvSatFile& f = c.file;
    EXPECT_EQ(Records<CvSatEntityFace>(f).size(), 6u);
    EXPECT_EQ(Records<CvSatEntityEdge>(f).size(), 12u);
    EXPECT_EQ(Records<CvSatEntityVertex>(f).size(), 8u);
    EXPECT_EQ(Records<CvSatEntityPoint>(f).size(), 8u);
    EXPECT_EQ(Records<CvSatEntityCoedge>(f).size(), 24u);
    // The cube's uses carry no parameter-space curves: no pcurve records.
    EXPECT_EQ(Records<CvSatEntityPcurve>(f).size(), 0u);
    const std::vector<std::string> names = RecordNames(f);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7),
              (std::vector<std::string>{"body", "lump", "shell", "face", "spline-surface", "loop",
                                        "coedge"}));
    for (const CvSatEntityCoedge* coedge : Records<CvSatEntityCoedge>(f)) {
        ASSERT_NE(coedge->partner, -1);
        const auto& partner = RecordAt<CvSatEntityCoedge>(f, coedge->partner);
        EXPECT_EQ(partner.edge, coedge->edge);
        EXPECT_NE(partner.reversed, coedge->reversed);
        EXPECT_EQ(coedge->pcurve, -1);
    }
    for (const CvSatEntityEdge* edge : Records<CvSatEntityEdge>(f)) {
        const auto* curve = static_cast<const CvSatSubtypeIntcur*>(
            RecordAt<CvSatEntityIntcurve>(f, edge->curve).intcurve.subtype);
        EXPECT_NE(curve->surface1.get(), nullptr);
        EXPECT_NE(curve->surface2.get(), nullptr);
        EXPECT_EQ(edge->startParameter, 0.0);
        EXPECT_STREQ(edge->text.c_str(), "unknown");
    }

    // The whole file writes and reads back as the same records.
    SatTextOutput out(700);
    ASSERT_EQ(c.creator.Postlude(), 1000);
    ASSERT_EQ(f.Write(*out), 1000);
    SatTextInput in(out.Text());
    CvSatFile back;
    ASSERT_EQ(back.Read(in.input), 1000);
    EXPECT_EQ(RecordNames(back), RecordNames(f));
    EXPECT_EQ(back.GetHeader().bodyCount, 1);
}

TEST(SatCreatorTopology, ReversedShellFlipsFacesAndCoedgeOrder) {
    Creator forward(700), reversed(700);
    const auto a = NewCubeBrep(true);
    const auto b = NewCubeBrep(false);
    ASSERT_EQ(forward.creator.WriteBrep(a.get()), 1000);
    ASSERT_EQ(reversed.creator.WriteBrep(b.get()), 1000);
    const auto fa = Records<CvSatEntityFace>(forward.file);
    const auto fb = Records<CvSatEntityFace>(reversed.file);
    ASSERT_EQ(fa.size(), fb.size());
    for (std::size_t i = 0; i < fa.size(); ++i)
        EXPECT_NE(fa[i]->reversed, fb[i]->reversed);
    // The first coedge of the first loop: its edge is the first edge of the forward loop and
    // the last edge of the reversed one.
    const auto& la = RecordAt<CvSatEntityLoop>(forward.file, fa[0]->loop);
    const auto& lb = RecordAt<CvSatEntityLoop>(reversed.file, fb[0]->loop);
    const auto& ca = RecordAt<CvSatEntityCoedge>(forward.file, la.coedge);
    const auto& cb = RecordAt<CvSatEntityCoedge>(reversed.file, lb.coedge);
    EXPECT_NE(ca.reversed, cb.reversed);
    const auto& endA = RecordAt<CvSatEntityEdge>(forward.file, ca.edge);
    const auto& endB = RecordAt<CvSatEntityEdge>(reversed.file, cb.edge);
    const auto& pa = RecordAt<CvSatEntityPoint>(
        forward.file, RecordAt<CvSatEntityVertex>(forward.file, endA.startVertex).point);
    const auto& pb = RecordAt<CvSatEntityPoint>(
        reversed.file, RecordAt<CvSatEntityVertex>(reversed.file, endB.startVertex).point);
    // Face 0 runs (0,0,0) (0,1,0) (1,1,0) (1,0,0): forward starts at the origin, reversed at the
    // last edge, from (1,0,0).
    EXPECT_EQ(pa.position.x, 0.0);
    EXPECT_EQ(pb.position.x, 1.0);
    EXPECT_EQ(pb.position.y, 0.0);
}

TEST(SatCreatorTopology, OpenShellsBecomeLumpsAndBrepsShareNothing) {
    CvNlibSolidComponents store;
    AddTwoTriangles(store);
    AddTwoTriangles(store, 5);
    CvStdVector<CvNlibShell*> shells;
    shells.push_back(NewShell(store, FaceRange(0, 2)));
    shells.push_back(NewShell(store, FaceRange(2, 2)));
    ASSERT_EQ(shells.IsOkay(), 1000);
    CvNlibBrep open(store);
    ASSERT_EQ(open.CreateOpenShell(shells, false), 1000);

    Creator c(700);
    ASSERT_EQ(c.creator.WriteBrep(&open), 1000);
    const auto lumps = Records<CvSatEntityLump>(c.file);
    ASSERT_EQ(lumps.size(), 2u);
    EXPECT_EQ(RecordAt<CvSatEntityBody>(c.file, 0).lump, 1);
    EXPECT_NE(lumps[0]->nextLump, -1);
    EXPECT_EQ(lumps[1]->nextLump, -1);
    EXPECT_EQ(Records<CvSatEntityEdge>(c.file).size(), 10u);

    ASSERT_EQ(c.creator.WriteBrep(&open), 1000);
    EXPECT_EQ(Records<CvSatEntityEdge>(c.file).size(), 20u);
    EXPECT_EQ(Records<CvSatEntityVertex>(c.file).size(), 16u);
}

// The parameter-space images of an edge: a straight line, two halves with a jump between them
// (as a loop that crosses a surface's seam has), and a curve with no NURBS form (the line trimmed
// from its start back to it).
enum class Image { Straight, Jumping, Unconvertible };

// The parameter-space image of the straight edge from a to b.
CvNlibCurve* ParameterImage(const point& a, const point& b, Image image) {
    if (image == Image::Straight)
        return new CvNlibStraight(a.x, a.y, 0, b.x, b.y, 0);
    if (image == Image::Unconvertible) {
        const CvNlibStraight line(a.x, a.y, 0, b.x, b.y, 0);
        auto* trimmed = new CvNlib3DTrimmedCurve;
        EXPECT_EQ(trimmed->SetBaseCurve(&line, CvMakePoint(a.x, a.y, 0), CvMakePoint(a.x, a.y, 0)),
                  1000);
        return trimmed;
    }
    const double mx = 0.5 * (a.x + b.x), my = 0.5 * (a.y + b.y);
    auto* halves = new CvNlibCompositeCurve;
    EXPECT_EQ(halves->AddCurve(new CvNlibStraight(a.x, a.y, 0, mx, my, 0)), 1000);
    EXPECT_EQ(halves->AddCurve(new CvNlibStraight(mx + 3, my, 0, b.x + 3, b.y, 0)), 1000);
    return halves;
}

TEST(SatCreatorTopology, ParameterCurvesBecomeExplicitPcurves) {
    // One square face whose uses carry the parameter-space images of their edges.
    const Corners square = {CvMakePoint(0, 0, 0), CvMakePoint(1, 0, 0), CvMakePoint(1, 1, 0),
                            CvMakePoint(0, 1, 0)};
    struct Case {
        unsigned curvesPerUse;
        Image image;
        long status;
        unsigned pcurves;
        // The one warning of the B-rep, if any.
        std::string warning;
    };
    // Several curves on a use cannot be told apart; an image that jumps or cannot be converted
    // leaves its coedge without a pcurve, the face is still written, and the B-rep's one warning
    // counts those coedges by why.
    const std::string lost = "4 A B-rep is written with 4 coedges without their parameter-space "
                             "curves: ";
    const std::string finding = "; a reader finds each from its edge on the surface";
    for (const Case& test :
         {Case{1, Image::Straight, 1000, 4, ""}, Case{2, Image::Straight, 1001, 0, ""},
          Case{1, Image::Jumping, 1000, 0,
               lost +
                   "4 jump across a surface's seam or at a pole, 0 could not be converted, 0 end "
                   "off their coedges' vertices" +
                   finding},
          Case{1, Image::Unconvertible, 1000, 0,
               lost +
                   "0 jump across a surface's seam or at a pole, 4 could not be converted, 0 end "
                   "off their coedges' vertices" +
                   finding}}) {
        SCOPED_TRACE(test.warning);
        CvNlibSolidComponents store;
        std::vector<unsigned> vertices;
        for (const point& p : square) {
            unsigned v = 0;
            ASSERT_EQ(store.AddVertex(p, v), 1000);
            vertices.push_back(v);
        }
        unsigned loop = 0;
        ASSERT_EQ(store.AddLoop(loop), 1000);
        for (unsigned i = 0; i < 4; ++i) {
            const point& a = square[i];
            const point& b = square[(i + 1) % 4];
            unsigned edge = 0;
            ASSERT_EQ(store.AddStraightEdge(vertices[i], vertices[(i + 1) % 4], 1e-6, edge), 1000);
            CvStdVector<CvNlibCurve*> uv;
            for (unsigned k = 0; k < test.curvesPerUse; ++k)
                uv.push_back(ParameterImage(a, b, test.image));
            ASSERT_EQ(uv.IsOkay(), 1000);
            ASSERT_EQ(store.AddLoopEdge(loop, true, edge, true, uv, true), 1000);
        }
        CvStdVector<unsigned> loops;
        loops.push_back(loop);
        ASSERT_EQ(loops.IsOkay(), 1000);
        unsigned face = 0;
        ASSERT_EQ(store.AddNewFace(PlaneThrough(square), true, true, loops, 1e-6, nullptr, face),
                  1000);
        CvNlibBrep brep(store);
        ASSERT_EQ(brep.AddOpenFace(face, false), 1000);

        Creator c(700);
        ASSERT_EQ(c.creator.WriteBrep(&brep), test.status) << test.curvesPerUse;
        const CvStdString reason = c.creator.TakeFailureReason();
        ASSERT_EQ(reason.IsOkay(), 1000);
        EXPECT_STREQ(reason.c_str(),
                     test.status == 1000 ? "" : "an edge use has several parameter-space curves");
        sx::test::RecordingLogger logger;
        EXPECT_EQ(c.creator.PassWarnings(&logger), 1000);
        EXPECT_EQ(logger.calls, test.warning.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{test.warning});
        // Passed on once only.
        EXPECT_EQ(c.creator.PassWarnings(&logger), 1000);
        EXPECT_EQ(logger.calls.size(), test.warning.empty() ? 0u : 1u);
        if (test.status != 1000)
            continue;
        EXPECT_EQ(Records<CvSatEntityCoedge>(c.file).size(), 4u);
        const auto pcurves = Records<CvSatEntityPcurve>(c.file);
        ASSERT_EQ(pcurves.size(), test.pcurves);
        if (test.pcurves == 0) {
            // The next B-rep gives a warning of its own.
            ASSERT_EQ(c.creator.WriteBrep(&brep), 1000);
            EXPECT_EQ(c.creator.PassWarnings(&logger), 1000);
            EXPECT_EQ(logger.calls, std::vector<std::string>(2, test.warning));
            continue;
        }
        const auto* exp = static_cast<const CvSatSubtypeExpParcur*>(pcurves[0]->definition.subtype);
        ASSERT_TRUE(exp && exp->curve && exp->surface);
        EXPECT_EQ(exp->curve->controlValues.size(), 2u * 2u);
        // The face runs against its use: the pcurve's surface is the face's, reversed.
        EXPECT_TRUE(static_cast<const CvSatSurfaceSpline*>(exp->surface)->reversed);
        EXPECT_TRUE(Records<CvSatEntityFace>(c.file)[0]->reversed);
    }
}

// A trimmed surface on the plane of a 10 by 10 square bounded by the square's sides in model
// space, its right side cut short by gap at both ends, as senders leave gaps where approximated
// curves meet exact lines.
std::unique_ptr<CvNlibTrimmedSurface> SquareWithGaps(double gap) {
    const Corners square = {CvMakePoint(0, 0, 0), CvMakePoint(10, 0, 0), CvMakePoint(10, 10, 0),
                            CvMakePoint(0, 10, 0)};
    auto* sides = new CvNlibCompositeCurve;
    EXPECT_EQ(sides->AddCurve(new CvNlibStraight(0, 0, 0, 10, 0, 0)), 1000);
    EXPECT_EQ(sides->AddCurve(new CvNlibStraight(10, gap, 0, 10, 10 - gap, 0)), 1000);
    EXPECT_EQ(sides->AddCurve(new CvNlibStraight(10, 10, 0, 0, 10, 0)), 1000);
    EXPECT_EQ(sides->AddCurve(new CvNlibStraight(0, 10, 0, 0, 0, 0)), 1000);
    auto trimmed = std::make_unique<CvNlibTrimmedSurface>(PlaneThrough(square), true);
    EXPECT_EQ(trimmed->AddOuterTrimLoop(new CvNlibTrimLoop(sides, nullptr, 0, true), true), 1000);
    return trimmed;
}

TEST(SatCreatorTrimmedSurface, LoopGapsAreBridgedWithinTheFilesBoundAndTold) {
    // A straight bridges a gap up to ten of the file's resolutions, or half a per cent of the
    // loop's size (0.0707 for the square's diagonal), whichever is more; the surface is written
    // with one warning that counts the gaps and names the widest. A wider gap is refused, and the
    // reason names it.
    struct Case {
        double tolerance;
        double gap;
        long status;
        std::string message;
    };
    const std::string bridged = "4 A trimmed surface is written with 2 gaps between the curves "
                                "of its trim loops bridged by straights, the widest ";
    const std::string refused = "a gap of ";
    for (const Case& test : {
             Case{1e-6, 5e-7, 1000, ""},
             Case{1e-6, 0.065, 1000, bridged + "0.065 across (tolerance 1e-06)"},
             Case{1e-6, 0.075, 1001,
                  refused + "0.075 between the curves of a trim loop is wider than the 0.07"},
             Case{0.01, 0.095, 1000, bridged + "0.095 across (tolerance 0.01)"},
             Case{0.01, 0.105, 1001,
                  refused + "0.105 between the curves of a trim loop is wider than the 0.1 "},
         }) {
        SCOPED_TRACE(test.message);
        Creator c(700, test.tolerance);
        const auto trimmed = SquareWithGaps(test.gap);
        ASSERT_EQ(c.creator.WriteTrimmedSurface(trimmed.get()), test.status);
        const CvStdString reason = c.creator.TakeFailureReason();
        ASSERT_EQ(reason.IsOkay(), 1000);
        sx::test::RecordingLogger logger;
        EXPECT_EQ(c.creator.PassWarnings(&logger), 1000);
        if (test.status != 1000) {
            EXPECT_EQ(std::string(reason.c_str()).rfind(test.message, 0), 0u) << reason.c_str();
            EXPECT_TRUE(Records<CvSatEntityFace>(c.file).empty());
            continue;
        }
        EXPECT_STREQ(reason.c_str(), "");
        EXPECT_EQ(logger.calls, test.message.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{test.message});
        EXPECT_EQ(Records<CvSatEntityFace>(c.file).size(), 1u);
    }
}

TEST(SatCreatorTopology, EdgeOfMoreThanTwoFacesRingsItsCoedges) {
    // Three triangles of an open sheet meet on the edge from (1, 0, 0) to (0, 1, 0), each in a
    // shell of its own, as a non-manifold shell is kept when read.
    CvNlibSolidComponents store;
    AddTwoTriangles(store);
    AddPolygonFace(store, {CvMakePoint(1, 0, 0), CvMakePoint(0, 1, 0), CvMakePoint(0.5, 0.5, 1)});
    CvStdVector<CvNlibShell*> shells;
    for (unsigned face = 0; face < 3; ++face)
        shells.push_back(NewShell(store, FaceRange(face, 1)));
    ASSERT_EQ(shells.IsOkay(), 1000);
    CvNlibBrep sheet(store);
    ASSERT_EQ(sheet.CreateOpenShell(shells, false), 1000);

    Creator c(700);
    ASSERT_EQ(c.creator.WriteBrep(&sheet), 1000);
    const CvSatFile& f = c.file;
    EXPECT_EQ(Records<CvSatEntityFace>(f).size(), 3u);
    EXPECT_EQ(Records<CvSatEntityEdge>(f).size(), 7u);
    // Following the partners from any coedge stays on its edge and comes back to it, past every
    // other coedge of the edge: three on the shared edge, the six others alone on theirs.
    std::vector<unsigned> ringSizes;
    for (const CvSatData::Entry* e = f.BeginData(); e != f.EndData(); ++e) {
        if (e->second->GetType() != CvSatEntityCoedge::kTypeTag)
            continue;
        const auto* start = static_cast<const CvSatEntityCoedge*>(e->second);
        const int self = static_cast<int>(e->first);
        unsigned size = 1;
        int at = start->partner;
        for (; at != -1 && at != self && size < 10; ++size) {
            EXPECT_EQ(RecordAt<CvSatEntityCoedge>(f, at).edge, start->edge);
            at = RecordAt<CvSatEntityCoedge>(f, at).partner;
        }
        EXPECT_TRUE(at == -1 ? size == 1 : at == self);
        ringSizes.push_back(size);
    }
    EXPECT_EQ(std::count(ringSizes.begin(), ringSizes.end(), 3u), 3);
    EXPECT_EQ(std::count(ringSizes.begin(), ringSizes.end(), 1u), 6);
}

TEST(SatCreatorTopology, WireBodyRecordSequenceByVersion) {
    const std::vector<std::string> wire = {"wire",  "coedge", "edge",  "vertex",
                                           "point", "vertex", "point", "intcurve-curve"};
    for (const unsigned version : {106u, 107u}) {
        Creator c(version);
        CvNlibStraight line(0, 0, 0, 1, 1, 1);
        line.AddAttribute(new CvNlibColor(0, 0, 100));
        ASSERT_EQ(c.creator.WriteCurve(&line), 1000);
        std::vector<std::string> expected = {"body", "rgb_color-st-attrib"};
        if (version >= 107)
            expected.insert(expected.end(),
                            {"lump", "rgb_color-st-attrib", "shell", "rgb_color-st-attrib"});
        expected.insert(expected.end(), wire.begin(), wire.end());
        expected.push_back("rgb_color-st-attrib");
        EXPECT_EQ(RecordNames(c.file), expected) << version;
        const CvSatEntityCoedge* coedge = Records<CvSatEntityCoedge>(c.file)[0];
        EXPECT_EQ(coedge->pcurve, -1);
        EXPECT_EQ(coedge->partner, -1);
    }

    // A closed curve gets two vertices at the same place.
    Workspace ws;
    Creator c;
    CvNlibCURVE circle(nlib_test::makeCircle(ws(), 1.0), ws());
    ASSERT_EQ(c.creator.WriteCurve(&circle), 1000);
    EXPECT_EQ(Records<CvSatEntityVertex>(c.file).size(), 2u);
}

TEST(SatCreatorAllocation, EveryFailedAllocationInBodiesAndWiresIsReported) {
    // The cube makes more records and subtypes than the file's tables first hold, so both grow
    // on the way: a failure anywhere, a table's growth or an edge's text included, is reported
    // and leaves what was made with the file, which frees it (the leak check sees to that). A
    // trimmed surface first builds the store of its one face, which may fail as well.
    const sx::test::InjectedAllocationGates gates;
    const auto cube = NewCubeBrep();
    const auto square = SquareWithGaps(0.0);
    CvNlibStraight line(0, 0, 0, 1, 1, 1);
    struct Case {
        const char* what;
        std::function<long(CvNlibSatCreator&)> write;
    };
    const Case cases[] = {
        {"cube", [&](CvNlibSatCreator& creator) { return creator.WriteBrep(cube.get()); }},
        {"line", [&](CvNlibSatCreator& creator) { return creator.WriteCurve(&line); }},
        {"trimmed surface",
         [&](CvNlibSatCreator& creator) { return creator.WriteTrimmedSurface(square.get()); }},
    };
    for (const Case& test : cases) {
        const unsigned runs = sx::test::ForEachAllocationFailure([&](unsigned n) {
            sx::test::AllocationFailure::Disarm();
            Creator c;
            sx::test::AllocationFailure::FailNth(n);
            const long status = test.write(c.creator);
            if (sx::test::AllocationFailure::Fired())
                EXPECT_EQ(status, 1002) << test.what << " run " << n;
            else
                EXPECT_EQ(status, 1000) << test.what;
        });
        EXPECT_GT(runs, 20u) << test.what;
    }
}
