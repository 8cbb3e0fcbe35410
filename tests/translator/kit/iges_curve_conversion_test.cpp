/*
 * Reads the IGES fixtures with an importer whose inspect callback picks out the curves and
 * converts each in three ways: to a list of B-splines, to a single B-spline and to the list of the
 * richer conversion. After each conversion the kit curves are compared with the source curve
 * within one tolerance. The callback also checks that the context's object count returns to its
 * earlier value, and the curve kinds seen are checked after the last file.
 */
#include "curve_agreement.h"
#include "kit_test.h"
#include "recording_importer.h"
#include "recording_logger.h"

#include "CvNlibIgesRead.h"
#include "CvNlibObjectToTSLib.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Serves both as the converter's 3D tolerance and as the bound of the comparison, so changing it
// loosens or tightens both together.
constexpr double kIgesCurveTolerance = 1e-3;

class IgesCurveConversionTest : public KitTest {};

// Every curve that reading the IGES fixtures hands over converts in each form, and the kit
// curves follow it; but for the fixtures of curves that jump, which no kit curve follows.
TEST_F(IgesCurveConversionTest, EveryCurveReadConvertsAndFollowsTheCurve) {
    const std::set<std::string> jumping = {"iges_free_composite_gap.igs", "iges_nurbs_jump.igs"};
    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib converter(context, logger);
    converter.Set3DTolerance(kIgesCurveTolerance);
    converter.SetUVTolerance(1e-6);
    std::set<int> kindsSeen;
    unsigned curves = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SX_FIXTURES_DIR)) {
        if (entry.path().extension() != ".igs" || jumping.count(entry.path().filename()) > 0)
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        sx::test::RecordingImporter importer;
        importer.inspect = [&](const CvNlibObject& object) {
            if (object.GetMajorType() != CvNlibMajorCurve)
                return;
            const auto& curve = static_cast<const CvNlibCurve&>(object);
            SCOPED_TRACE("kind " + std::to_string(curve.GetMinorType()));
            ++curves;
            kindsSeen.insert(curve.GetMinorType());
            // Taken before the inner block, whose end destroys owned and with it the curves of all
            // three conversions. Any kit object still alive after that makes the count below
            // differ.
            const unsigned long alive = context.GetObjectCount();
            {
                CvStdVector<IwBSplineCurve*> list;
                EXPECT_EQ(converter.ConvertCurve(3, &curve, list), 1000);
                ASSERT_EQ(list.IsOkay(), 1000);
                std::vector<std::unique_ptr<IwCurve>> owned(list.begin(), list.end());
                std::vector<const IwCurve*> view(list.begin(), list.end());
                sx::test::ExpectCurvesFollow(curve, view, kIgesCurveTolerance);

                IwBSplineCurve* single = nullptr;
                EXPECT_EQ(converter.ConvertCurve(3, &curve, single), 1000);
                // Goes into owned even when the conversion failed and single is null, which a
                // unique_ptr accepts; the comparison is then skipped.
                owned.emplace_back(single);
                if (single)
                    sx::test::ExpectCurvesFollow(curve, {single}, kIgesCurveTolerance);

                CvStdVector<IwCurve*> rich;
                EXPECT_EQ(converter.ConvertCurveRichly(3, &curve, rich), 1000);
                ASSERT_EQ(rich.IsOkay(), 1000);
                for (IwCurve* c : rich)
                    owned.emplace_back(c);
                sx::test::ExpectCurvesFollow(curve,
                                             std::vector<const IwCurve*>(rich.begin(), rich.end()),
                                             kIgesCurveTolerance);
            }
            EXPECT_EQ(context.GetObjectCount(), alive);
        };
        const CvStdString fileName(entry.path().c_str());
        EXPECT_EQ(
            CvNlibIgesRead(fileName, nullptr, nullptr, true, true, true, importer, logger, nullptr),
            1000);
    }
    EXPECT_GE(curves, 9u);
    for (const int kind : {CvNlibCurveMinorNurbs, CvNlibCurveMinorStraight, CvNlibCurveMinorCircle,
                           CvNlibCurveMinorOnSurface})
        EXPECT_TRUE(kindsSeen.count(kind)) << kind;
}

} // namespace
