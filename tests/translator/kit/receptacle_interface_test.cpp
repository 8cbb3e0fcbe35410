/*
 * Exercises the default behaviour of the receptacle interfaces by calling them directly, with no
 * translator run. A small subclass supplies the answers the interface leaves open and records the
 * entity counts that reach it. Geometry and attributes are allocated in the fixture's context and
 * handed over call by call, so the context's object count at the end shows whether everything was
 * released.
 */
#include "answering_receptacle.h"
#include "kit_shapes.h"
#include "kit_test.h"

#include "CvHeaderInfo.h"
#include "CvTSLibReceptacle.h"

#include "IwSurface.h"

#include <string>
#include <vector>

namespace {

// Records the four-count form of the entity counts.
class MinimalReceptacle : public sx::test::AnsweringReceptacle<CvTSLibReceptacleInterface> {
public:
    using CvTSLibReceptacleInterface::PassEntityCounts;
    // Overriding one overload hides the others of that name, so the using-declaration above keeps
    // the six-count call below compiling.
    long PassEntityCounts(unsigned p, unsigned c, unsigned s, unsigned b) override {
        counts = {p, c, s, b};
        return 1000;
    }

    // The interface's own body of a pure question.
    bool AskTheInterface() const { return CvTSLibReceptacleInterface::ShouldMakeCurves(); }

    std::vector<unsigned> counts;
};

class ReceptacleInterfaceTest : public KitTest {};

TEST_F(ReceptacleInterfaceTest, DefaultsAnswerAndReleaseWhatTheyAreGiven) {
    MinimalReceptacle receptacle;
    EXPECT_EQ(receptacle.GetReceptacleType(), CvTranslatorNone);
    EXPECT_TRUE(receptacle.ShouldMakeCoordinateSystems());
    EXPECT_FALSE(receptacle.ShouldAllSolidsBeExploded());
    EXPECT_TRUE(receptacle.ShouldMakeFacesOfFailedBrep());
    // The odd starting value shows that a refusal leaves the caller's factor untouched.
    double factor = 7.0;
    EXPECT_FALSE(receptacle.ShouldScale3DTolerance(factor));
    EXPECT_EQ(factor, 7.0);

    // The six-count default forwards to the four-count override: the first three counts arrive as
    // they are, the fourth as 9, not the 15 that adding 4, 5 and 6 would give.
    EXPECT_EQ(receptacle.PassEntityCounts(1, 2, 3, 4, 5, 6), 1000);
    EXPECT_EQ(receptacle.counts, (std::vector<unsigned>{1, 2, 3, 9}));

    const CvNoIdentifier& id = CvNoIdentifier::Shared();
    CvHeaderInfo header;
    EXPECT_EQ(receptacle.PassHeader(header), 1000);
    CvStdVector<IwAttribute*> attributes;
    attributes.push_back(new (context) IwLongAttribute(CvTSLibLineFontId, IW_AB_COPY, 1));
    // A null entry among the attributes must be tolerated.
    attributes.push_back(nullptr);
    attributes.IsOkay();
    EXPECT_EQ(receptacle.PassPoint(id, IwVector3d(), attributes), 1000);
    EXPECT_EQ(attributes[0], nullptr);
    // The first attribute is gone and its slot nulled, so a fresh one gives the next call
    // something to release.
    attributes.push_back(new (context) IwLongAttribute(CvTSLibLineFontId, IW_AB_COPY, 1));
    attributes.IsOkay();
    const IwVector3d o;
    EXPECT_EQ(receptacle.PassCoordinateSystem(id, o, o, o, o, attributes), 1000);
    CvStdVector<IwBSplineCurve*> curves;
    curves.push_back(sx::test::Line(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)));
    curves.IsOkay();
    EXPECT_EQ(receptacle.PassCurve(id, curves), 1000);
    EXPECT_EQ(curves[0], nullptr);
    EXPECT_EQ(receptacle.PassLine(id, sx::test::Line(context, o, IwVector3d(1, 0, 0)), o, o), 1000);
    EXPECT_EQ(receptacle.PassCircle(id, sx::test::Line(context, o, IwVector3d(1, 0, 0)), o, o, o,
                                    1.0, 1.0),
              1000);
    EXPECT_EQ(receptacle.PassTrimmedSurface(id, sx::test::Sheet(context, 0, 0, 1, 0)), 1000);
    EXPECT_EQ(receptacle.PassBrep(id, sx::test::Sheet(context, 0, 0, 1, 0)), 1000);
    // The status reported, 1001, is not echoed as the result.
    EXPECT_EQ(receptacle.PassException(id, CvEntityBrep, 1001), 1000);
    // No pointer to the curves and B-reps passed inline was kept here, so a default that failed to
    // delete one would show up in this count.
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(ReceptacleInterfaceTest, APureQuestionLeftUnansweredEndsTheProcess) {
    MinimalReceptacle receptacle;
    // The qualified call inside AskTheInterface bypasses virtual dispatch, reaching the
    // interface's body instead of the subclass's answer. EXPECT_DEATH runs it in a child process
    // and matches the message on its stderr.
    EXPECT_DEATH(receptacle.AskTheInterface(),
                 "Pure virtual function CvTSLibReceptacleInterface::ShouldMakeCurves called");
}

TEST_F(ReceptacleInterfaceTest, FormatReceptaclesSayWhoTheyAreAndAskForNoFileModel) {
    const sx::test::AnsweringReceptacle<CvTSLibIgesReceptacleInterface> iges;
    EXPECT_EQ(iges.GetReceptacleType(), CvTranslatorIges);
    EXPECT_EQ(iges.ShouldFillThisIgesFile(), nullptr);
    EXPECT_EQ(iges.ShouldFillThisAssociatedData(), nullptr);
    const sx::test::AnsweringReceptacle<CvTSLibSatReceptacleInterface> sat;
    EXPECT_EQ(sat.GetReceptacleType(), CvTranslatorSat);
    EXPECT_EQ(sat.ShouldFillThisSatFile(), nullptr);
}

} // namespace
