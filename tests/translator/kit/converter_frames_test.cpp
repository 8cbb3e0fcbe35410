/*
 * Checks the state the two converters hold between conversions, without converting any geometry.
 * For the converter into the kit that is its context, logger, tolerances and vertex list; for the
 * one back it is the workspace stack, the tolerance and two switches. Each test builds its own
 * converters, so no setting passes from one test to another.
 */
#include "kit_test.h"
#include "recording_logger.h"

#include "CvNlibObjectToTSLib.h"
#include "CvNlibStack.h"
#include "CvTSLibToNlibObject.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class ConverterFramesTest : public KitTest {
protected:
    sx::test::RecordingLogger logger;
};

TEST_F(ConverterFramesTest, ToleranceSettersKeepTheirRulesAndSayWhatTheyChose) {
    struct Case {
        double given;
        double kept;
        const char* message;
    };
    // Zero gives the default 0.001, 1e-9 is raised to 1e-6 and 0.05 stays as given; the message
    // names the tolerance kept, not the one passed in.
    for (const Case& c : {Case{0.0, 0.001, "0 Using 3D tolerance 0.001"},
                          Case{1e-9, 1e-6, "0 Using 3D tolerance 1e-06"},
                          Case{0.05, 0.05, "0 Using 3D tolerance 0.05"}}) {
        CvNlibObjectToTSLib converter(context, logger);
        // Cleared so that the match below sees just what the setter logs.
        logger.calls.clear();
        EXPECT_EQ(converter.Set3DTolerance(c.given), 1000);
        EXPECT_EQ(converter.Get3dTolerance(), c.kept);
        EXPECT_THAT(logger.calls, ElementsAre(c.message));
    }
    CvNlibObjectToTSLib converter(context, logger);
    logger.calls.clear();
    // Unlike the 3D tolerance, a UV tolerance of zero stays zero.
    EXPECT_EQ(converter.SetUVTolerance(0.0), 1000);
    EXPECT_EQ(converter.GetUVTolerance(), 0.0);
    EXPECT_THAT(logger.calls, ElementsAre("0 Using UV tolerance 0"));

    // A failing logger makes the setter return the logger's own status.
    logger.FailCall(1, 2010);
    EXPECT_EQ(converter.Set3DTolerance(0.1), 2010);
}

TEST_F(ConverterFramesTest, AConverterStartsEmptyAndCopiesWhole) {
    CvNlibObjectToTSLib converter(context, logger);
    EXPECT_EQ(&converter.GetContext(), &context);
    EXPECT_EQ(&converter.GetLogger(), &logger);
    EXPECT_EQ(converter.Get3dTolerance(), 0.0);
    EXPECT_EQ(converter.GetUVTolerance(), 0.0);
    EXPECT_EQ(converter.GetCurrentVerticesReference().size(), 0u);

    converter.Set3DTolerance(0.01);
    converter.SetUVTolerance(1e-6);
    converter.GetCurrentVerticesReference().push_back(IwVector3d(1, 2, 3));
    ASSERT_EQ(converter.GetCurrentVerticesReference().IsOkay(), 1000);
    CvNlibObjectToTSLib copy(converter);
    // Emptying the original's list after copying shows that the copy holds vertices of its own.
    converter.GetCurrentVerticesReference().clear();
    CvStdVector<IwVector3d>& vertices = copy.GetCurrentVerticesReference();
    ASSERT_EQ(vertices.IsOkay(), 1000);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_EQ(vertices[0], IwVector3d(1, 2, 3));
    EXPECT_EQ(copy.Get3dTolerance(), 0.01);
    EXPECT_EQ(copy.GetUVTolerance(), 1e-6);
}

TEST_F(ConverterFramesTest, TheBackConverterKeepsItsStackToleranceAndSwitches) {
    CvNlibStack workspace;
    CvTSLibToNlibObject converter(workspace(), 0.02);
    EXPECT_EQ(converter.GetStack(), workspace());
    EXPECT_EQ(converter.GetTolerance(), 0.02);
    EXPECT_FALSE(converter.RequiresSyncedUVCurves());
    EXPECT_FALSE(converter.OutputsAnalyticSurfaces());
    // Both switches start off, and turning this one on leaves the other alone.
    converter.SetRequiresSyncedUVCurves();
    EXPECT_TRUE(converter.RequiresSyncedUVCurves());
    EXPECT_FALSE(converter.OutputsAnalyticSurfaces());
    converter.SetOutputAnalyticSurfaces();
    EXPECT_TRUE(converter.OutputsAnalyticSurfaces());
}

} // namespace
