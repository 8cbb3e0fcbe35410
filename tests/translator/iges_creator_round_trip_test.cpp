/*
 * Writes curves, points and surfaces with the creator, turns the model into IGES text, reads that
 * text into a second model and compares the resulting objects with the originals. Each test first
 * writes everything and keeps the DE numbers it gets, then calls ReadBack once, then fetches
 * objects by those same numbers. The originals have to stay alive until the comparisons are done.
 * Comparisons are of geometry and attributes, since an object may come back as another class than
 * the one written.
 */
#include "../platform/nlib/nurbs_builders.h"
#include "cv_temp_file.h"
#include "geometry_comparison.h"
#include "iges_creator_fixture.h"
#include "recording_logger.h"

#include "CvIgesReader.h"
#include "CvIgesWriter.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibIgesProcessorContext.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceSphereTorus.h"

#include <cmath>
#include <numbers>
#include <sstream>

using nlib_test::makeCurve;
using nlib_test::weighted;
using sx::test::RecordingLogger;

namespace {

// Knots, weights and Euclidean control points of an NLib curve.
struct NurbsData {
    // Copies of the curve's values, so two curves can be compared after both have been read out.
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<point> points;
};

// Reads the curve's arrays through NLib and divides each point by its weight. A homogeneous (1, 2,
// 0) with weight 2 becomes (0.5, 1, 0).
NurbsData Data(curve* c) {
    long n = 0;
    long m = 0;
    hpoint* points = nullptr;
    double* knots = nullptr;
    short degree = 0;
    EXPECT_EQ(U_curbre(c, &n, &points, &degree, &m, &knots), 0);
    NurbsData data;
    // NLib reports the highest index and not the count, so there are m + 1 knots and, in the loop
    // below, n + 1 points.
    data.knots.assign(knots, knots + m + 1);
    for (long i = 0; i <= n; ++i) {
        data.weights.push_back(points[i].w);
        data.points.push_back(
            point{points[i].x / points[i].w, points[i].y / points[i].w, points[i].z / points[i].w});
    }
    return data;
}

class IgesCreatorRoundTripTest : public IgesCreatorTest {
protected:
    // Writes the file model as text, reads the text back and processes every entity.
    void ReadBack() {
        // Completes the model and has to come before the text is written, as it sets global values
        // such as the largest coordinate.
        ASSERT_EQ(creator.Postlude(), 1000);
        std::ostringstream text;
        {
            // The inner block destroys the writer before the text is taken from the stream.
            CvIgesFileWriter writer(file, text, logger);
            ASSERT_EQ(writer.Write(), 1000);
        }
        const std::string path = CvWriteTempFile("created.igs", text.str());
        const CvStdString name(path.c_str());
        // Fills a model of its own, so nothing can be found later that did not pass through the
        // text.
        CvIgesFileReader reader(read, name, logger, nullptr);
        ASSERT_EQ(reader.Read(), 1000);
        // Turns the entities of the second model into NLib objects, which Object then looks up.
        context = std::make_unique<CvNlibIges>(read, workspace(), nullptr, logger, false, nullptr);
        ASSERT_EQ(context->ProcessAll(), 1000);
    }

    // Works only after ReadBack, which creates the context. The result is null if the object is of
    // another type than T, so callers check it before use. The test does not delete it.
    template <class T> T* Object(unsigned de) {
        CvNlibObject* object = nullptr;
        EXPECT_EQ(context->GetObjectNoProcess(de, object), 1000);
        return dynamic_cast<T*>(object);
    }

    RecordingLogger logger;
    CvIgesFile read;
    CvNlibStack workspace;
    // Declared after the logger, the model and the workspace it is given, so it is destroyed
    // before them.
    std::unique_ptr<CvNlibIges> context;
    nlib_test::Workspace ws;
};

// Covers one line with four attributes, a tilted arc, a rational cubic and a composite with a gap,
// all in one file, so that links between entities are tested along with their values.
TEST_F(IgesCreatorRoundTripTest, CurvesAndAttributesReadBackEqual) {
    // A line with display attributes and properties.
    CvNlibStraight line(point{1, 2, 3}, point{4, 6, 3});
    line.AddAttribute(new CvNlibColor(100, 0, 0));
    auto* name = new CvNlibNameProperty;
    ASSERT_EQ(name->SetName(CvStdString("edge")), 1000);
    line.AddAttribute(name);
    auto* level = new CvNlibLevel;
    ASSERT_EQ(level->SetLevel(7), 1000);
    line.AddAttribute(level);
    auto* label = new CvNlibLabel;
    ASSERT_EQ(label->SetLabel(CvStdString("RIM"), 3), 1000);
    line.AddAttribute(label);
    unsigned lineDE = 0;
    ASSERT_EQ(creator.WriteCurve(&line, false, 0, 0, lineDE), 1000);

    // An arc in a tilted plane, with a colour of its own definition.
    CvCoordinateSystem tilted;
    // An origin and two perpendicular unit vectors. The plane is parallel to no coordinate plane,
    // so the arc can come back right only if its frame is written and applied.
    ASSERT_EQ(tilted.SetSystem(point{1, -2, 4}, point{0, 0.6, 0.8}, point{1, 0, 0}), 1000);
    CvNlibCircle arc;
    // Radius 2.5, from parameter 0.25 to 2.0. Neither end lies on an axis of the frame, so a
    // swapped or mirrored axis would show in the end points.
    ASSERT_EQ(arc.SetCircle(tilted, 2.5, 0.25, 2.0), 1000);
    arc.AddAttribute(new CvNlibColor(50, 25, 75));
    unsigned arcDE = 0;
    ASSERT_EQ(creator.WriteCurve(&arc, false, 0, 0, arcDE), 1000);

    // A rational cubic with interior knots.
    curve* cubic = makeCurve(ws(), 3,
                             {weighted(0, 0, 0, 1), weighted(1, 2, 0, 2), weighted(2, -1, 1, 0.5),
                              weighted(4, 3, 0, 1.5), weighted(5, 0, 2, 1), weighted(7, 1, 0, 1)},
                             {0, 0, 0, 0, 0.3, 0.7, 2, 2, 2, 2});
    // Six points of degree 3 need ten knots. The weights differ and the interior knots are
    // unevenly spaced, so values that are dropped or normalised show up in the comparison.
    ASSERT_NE(cubic, nullptr);
    unsigned cubicDE = 0;
    ASSERT_EQ(creator.WriteCurve(cubic, 0, 0, nullptr, cubicDE), 1000);

    // A composite whose gap is filled by a line (half a per cent of its size may be).
    CvNlibCompositeCurve composite;
    ASSERT_EQ(composite.AddCurve(new CvNlibStraight(point{0, 0, 0}, point{10, 0, 0})), 1000);
    // Starts 0.04 from the end of the first line. That is above 20 * 0.001 = 0.02 and below half a
    // per cent of 10, which is 0.05, so the gap is bridged and not refused.
    ASSERT_EQ(composite.AddCurve(new CvNlibStraight(point{10, 0.04, 0}, point{0, 10, 0})), 1000);
    unsigned compositeDE = 0;
    ASSERT_EQ(creator.WriteCurve(&composite, false, 0, 0, compositeDE), 1000);

    ReadBack();

    auto* readLine = Object<CvNlibStraight>(lineDE);
    ASSERT_NE(readLine, nullptr);
    point start{};
    point end{};
    ASSERT_EQ(readLine->GetEndPoints(start, end), 1000);
    ExpectNear(start, point{1, 2, 3});
    ExpectNear(end, point{4, 6, 3});
    // Head of the attribute list. Each search below starts from it, so the order in which
    // attributes come back does not matter.
    const CvNlibAttribute* attributes = readLine->GetFirstAttribute();
    const auto* colour = FindAttribute<CvNlibColor>(attributes);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetRed(), 100);
    EXPECT_EQ(colour->GetGreen(), 0);
    const auto* readName = FindAttribute<CvNlibNameProperty>(attributes);
    ASSERT_NE(readName, nullptr);
    EXPECT_STREQ(readName->GetName().c_str(), "edge");
    const auto* readLevel = FindAttribute<CvNlibLevel>(attributes);
    ASSERT_NE(readLevel, nullptr);
    ASSERT_EQ(readLevel->GetLevels().size(), 1u);
    EXPECT_EQ(readLevel->GetLevels()[0], 7u);
    const auto* readLabel = FindAttribute<CvNlibLabel>(attributes);
    ASSERT_NE(readLabel, nullptr);
    // The label comes back right-aligned in the eight columns of its directory field, so RIM has
    // five blanks in front.
    EXPECT_STREQ(readLabel->GetLabel().c_str(), "     RIM");
    EXPECT_EQ(readLabel->GetSubscript(), 3);

    auto* readArc = Object<CvNlibCircle>(arcDE);
    ASSERT_NE(readArc, nullptr);
    EXPECT_NEAR(readArc->GetRadius(), 2.5, 1e-12);
    ExpectNear(readArc->GetCenter(), point{1, -2, 4});
    point arcStart{};
    point arcEnd{};
    point written{};
    ASSERT_EQ(readArc->GetEndPoints(arcStart, arcEnd), 1000);
    // Compares points and not parameters, since the arc that was read may have a parametrisation
    // of its own. The original is evaluated at its two limits, 0.25 and 2.0.
    ASSERT_EQ(arc.Evaluate(0.25, written), 1000);
    ExpectNear(arcStart, written);
    ASSERT_EQ(arc.Evaluate(2.0, written), 1000);
    ExpectNear(arcEnd, written);
    const auto* arcColour = FindAttribute<CvNlibColor>(readArc->GetFirstAttribute());
    ASSERT_NE(arcColour, nullptr);
    EXPECT_EQ(arcColour->GetBlue(), 75);

    auto* readCubic = Object<CvNlibCURVE>(cubicDE);
    ASSERT_NE(readCubic, nullptr);
    curve* again = nullptr;
    // Asks for the exact NURBS form, so any difference found comes from writing and reading and
    // not from an approximation.
    ASSERT_EQ(readCubic->MakeSingleNurbs(ws(), CvNlibCurveNurbsExact, 1e-9, again), 1000);
    const NurbsData expected = Data(cubic);
    const NurbsData actual = Data(again);
    // Knots must match to the last bit, so the text has to carry enough digits for each of them.
    // Weights and points are allowed a small error.
    EXPECT_EQ(actual.knots, expected.knots);
    ASSERT_EQ(actual.weights.size(), expected.weights.size());
    for (std::size_t i = 0; i < expected.weights.size(); ++i) {
        EXPECT_NEAR(actual.weights[i], expected.weights[i], 1e-12);
        ExpectNear(actual.points[i], expected.points[i]);
    }

    auto* readComposite = Object<CvNlibCompositeCurve>(compositeDE);
    ASSERT_NE(readComposite, nullptr);
    // Two lines were added, and the bridge between them comes back as an ordinary third member.
    ASSERT_EQ(readComposite->End() - readComposite->Begin(), 3);
    // Piece i runs from joint i to joint i + 1. The middle piece, from (10, 0, 0) to (10, 0.04,
    // 0), is the bridge.
    const point joints[] = {{0, 0, 0}, {10, 0, 0}, {10, 0.04, 0}, {0, 10, 0}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(readComposite->Begin()[i]->GetEndPoints(start, end), 1000);
        ExpectNear(start, joints[i]);
        ExpectNear(end, joints[i + 1]);
    }
}

TEST_F(IgesCreatorRoundTripTest, PointsAndQuarterArcReadBack) {
    const point p{3, -7, 2};
    auto* grey = new CvNlibColor(50, 50, 50);
    unsigned pointDE = 0;
    ASSERT_EQ(creator.WritePoint(&p, 0, 0, grey, pointDE), 1000);
    // The colour remains the test's to delete. It goes before ReadBack, so WritePoint has to be
    // finished with it when it returns.
    delete grey;
    CvNlibCircle quarter;
    ASSERT_EQ(quarter.SetCircle(5.0, 0.0, 0.0, 2.0, 0.0, 0.0, 2.0), 1000);
    unsigned arcDE = 0;
    ASSERT_EQ(creator.WriteCurve(&quarter, false, 0, 0, arcDE), 1000);

    ReadBack();
    // The largest coordinate is taken by size without its sign: -7 counts as 7, and a tenth more
    // gives 7.7. The arc reaches only 5.
    EXPECT_NEAR(read.GetGlobalSection().maxCoordinate, 7.7, 1e-9);
    auto* readPoint = Object<CvNlibPoint>(pointDE);
    ASSERT_NE(readPoint, nullptr);
    ExpectNear(readPoint->GetPoint(), p);
    const auto* colour = FindAttribute<CvNlibColor>(readPoint->GetFirstAttribute());
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetRed(), 50);
    auto* readArc = Object<CvNlibCircle>(arcDE);
    ASSERT_NE(readArc, nullptr);
    point start{};
    point end{};
    ASSERT_EQ(readArc->GetEndPoints(start, end), 1000);
    // The height of 5 is not part of the arc entity's flat points and comes back through its
    // frame.
    ExpectNear(start, point{2, 0, 5});
    ExpectNear(end, point{2 * std::cos(std::numbers::pi / 2), 2, 5});
}

// Writes five analytic surfaces twice, as NURBS outside a shell and in their own forms inside one,
// together with a free-form surface, an offset surface and two trimmed surfaces.
TEST_F(IgesCreatorRoundTripTest, EverySurfaceKindReadsBackEqual) {
    CvCoordinateSystem raised;
    // Moved away from the origin and turned by a quarter about Z, so a surface that loses its
    // placement does not match.
    ASSERT_EQ(raised.SetSystem(point{1, 2, 3}, point{0, 1, 0}, point{-1, 0, 0}), 1000);
    CvNlibSURFACE wavy(nlib_test::makeWavySurface(ws()), ws());
    CvNlibPlane plane;
    ASSERT_EQ(plane.SetPlane(raised, 0, 4, 0, 3, 1), 1000);
    CvNlibCylinder cylinder;
    ASSERT_EQ(cylinder.SetCylinder(raised, 3, 3, 5, 1), 1000);
    CvNlibCone cone;
    ASSERT_EQ(cone.SetCone(raised, 1, std::numbers::pi / 6, -1, 1, 1), 1000);
    CvNlibSphere sphere;
    ASSERT_EQ(sphere.SetSphere(raised, 4), 1000);
    CvNlibTorus torus;
    ASSERT_EQ(torus.SetTorus(raised, 2, 1), 1000);
    CvNlibOffsetSurface offset;
    // Built on the plane above, which is also written by itself, so the base that is read back can
    // be compared with it.
    ASSERT_EQ(offset.Create(&plane, 0.25), 1000);
    const CvNlibSurface* analytic[] = {&plane, &cylinder, &cone, &sphere, &torus};

    // An offset surface, every surface as a NURBS surface and the analytic ones also in their
    // own forms as inside a shell.
    std::vector<std::pair<const CvNlibSurface*, unsigned>> written;
    unsigned offsetDE = 0;
    ASSERT_EQ(creator.WriteSurface(&offset, 0, 0, offsetDE), 1000);
    // The offset surface is left out of this list because it is checked separately, by its
    // distance and its base.
    const std::vector<const CvNlibSurface*> all = {&wavy,       analytic[0], analytic[1],
                                                   analytic[2], analytic[3], analytic[4]};
    for (const CvNlibSurface* s : all) {
        unsigned de = 0;
        ASSERT_EQ(creator.WriteSurface(s, 0, 0, de), 1000);
        written.emplace_back(s, de);
    }
    {
        // The creator treats surfaces as part of a shell for as long as this object lives. The
        // block ends it before the trimmed surfaces are written.
        CvNlibIgesCreator::ShellScope shell(creator);
        for (const CvNlibSurface* s : analytic) {
            unsigned de = 0;
            ASSERT_EQ(creator.WriteSurface(s, 0, 0, de), 1000);
            // The analytic forms have type numbers from 190 up, while a NURBS surface is 128. The
            // free-form surface has no analytic form and is left out of this loop.
            EXPECT_GE(Entry(de).entityType, 190);
            written.emplace_back(s, de);
        }
    }
    // Trimmed surfaces both ways.
    std::vector<std::pair<std::unique_ptr<CvNlibTrimmedSurface>, unsigned>> trimmed;
    for (bool oriented : {true, false}) {
        // Each trimmed surface gets a plane and a loop of its own on the heap. They are handed
        // over and not deleted here.
        auto* base = new CvNlibPlane;
        ASSERT_EQ(base->SetPlane(raised, 0, 4, 0, 3, 1), 1000);
        auto t = std::make_unique<CvNlibTrimmedSurface>(base, true);
        auto* loop = new CvNlibCompositeCurve;
        // Measured along the axes of the raised system, the corners are (0, 0), (3, 0) and (3, 1),
        // so the triangle lies within the plane's ranges. The index modulo 3 leads the last side
        // back to the first corner.
        const point corners[] = {{1, 2, 3}, {1, 5, 3}, {0, 5, 3}};
        for (unsigned i = 0; i < 3; ++i)
            ASSERT_EQ(loop->AddCurve(new CvNlibStraight(corners[i], corners[(i + 1) % 3])), 1000);
        ASSERT_EQ(t->AddOuterTrimLoop(new CvNlibTrimLoop(loop, nullptr, 2, true), true), 1000);
        if (oriented)
            t->MarkTrimLoopsCorrectlyOriented();
        unsigned de = 0;
        ASSERT_EQ(creator.WriteTrimmedSurface(t.get(), 0, 0, de), 1000);
        // Loops marked as correctly oriented give a bounded surface, 143. Without the mark the
        // same geometry is written as a trimmed surface, 144.
        EXPECT_EQ(Entry(de).entityType, oriented ? 143 : 144);
        // Keeps the original alive for the comparison after ReadBack.
        trimmed.emplace_back(std::move(t), de);
    }

    ReadBack();
    for (const auto& [surface, de] : written) {
        SCOPED_TRACE(de);
        // Asks for the base type, because a cylinder written as NURBS need not come back as a
        // cylinder. Only the shape is compared.
        const auto* back = Object<CvNlibSurface>(de);
        ASSERT_NE(back, nullptr);
        ExpectSameSurface(*surface, *back);
    }
    const auto* backOffset = Object<CvNlibOffsetSurface>(offsetDE);
    ASSERT_NE(backOffset, nullptr);
    // An exact comparison is possible because 0.25 has an exact binary form and a short decimal
    // one.
    EXPECT_EQ(backOffset->GetOffsetDistance(), 0.25);
    ExpectSameSurface(plane, *backOffset->GetBaseSurface());
    for (const auto& [surface, de] : trimmed) {
        SCOPED_TRACE(de);
        const auto* back = Object<CvNlibTrimmedSurface>(de);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetTrimLoops().size(), 1u);
        ExpectSameSurface(*surface->GetSurface(), *back->GetSurface());
        point s{}, e{}, bs{}, be{};
        ASSERT_EQ(surface->GetTrimLoops()[0]->GetModelSpaceLoop()->GetEndPoints(s, e), 1000);
        ASSERT_EQ(back->GetTrimLoops()[0]->GetModelSpaceLoop()->GetEndPoints(bs, be), 1000);
        // The loop is closed, so its start is also where it ends, and one point places both.
        ExpectNear(s, bs, 1e-9);
    }
}

} // namespace
