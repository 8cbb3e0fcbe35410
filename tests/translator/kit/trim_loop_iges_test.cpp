// The trim loops of trimmed surfaces read from an IGES file, taken to kit curves and repaired
// in both spaces: each ends closed and oriented, or with a status, and none ends the process.

#include "kit_test.h"
#include "recording_importer.h"
#include "recording_logger.h"
#include "trim_loop_shapes.h"

#include "CvMessageLogger.h"
#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibIgesRead.h"
#include "CvNlibStack.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoop2d.h"
#include "CvTSLibTrimLoop3d.h"

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"

#include <string>
#include <vector>

namespace {

using namespace sx::test;

class TrimLoopIgesTest : public KitTest {
protected:
    // The loop curve as one kit B-spline of dimension dim; null when it cannot be had.
    IwBSplineCurve* KitCurve(const CvNlibCurve& loopCurve, unsigned dim) {
        CvNlibStack workspace;
        curve* record = nullptr;
        if (loopCurve.MakeSingleNurbs(workspace(), CvNlibCurveNurbsExact, 1e-6, record) != 1000)
            return nullptr;
        auto* kit = new (context) IwBSplineCurve(dim, nullptr);
        EXPECT_EQ(kit->SetFromGwNurb(dim, record), 1000);
        return kit;
    }

    // CleanUp, and for a repaired loop its closure and role: "<status> outer" or
    // "<status> inner", else the status alone.
    template <class Loop> std::string Repair(Loop& loop, double tolerance) {
        const long status = loop.CleanUp();
        if (status != 1000)
            return std::to_string(status);
        ExpectLoopClosed(loop.GetCurves(), tolerance);
        CvTTLLoopStatus role = CvTTLOuterLoop;
        EXPECT_EQ(loop.FindOrientation(role), 1000);
        return role == CvTTLOuterLoop ? "1000 outer" : "1000 inner";
    }

    // Repair of the loop made of loopCurve alone.
    template <class Loop>
    std::string RepairCurve(Loop& loop, const CvNlibCurve& loopCurve, unsigned dim,
                            double tolerance) {
        IwBSplineCurve* kit = KitCurve(loopCurve, dim);
        if (kit == nullptr)
            return "no curve";
        CvStdVector<IwBSplineCurve*> curves;
        curves.push_back(kit);
        const long status = loop.SetupTrimLoop(curves);
        return status == 1000 ? Repair(loop, tolerance) : std::to_string(status);
    }

    RecordingLogger logger;
};

TEST_F(TrimLoopIgesTest, LoopsOfTheReaderEndClosedAndOrientedInBothSpaces) {
    std::vector<std::string> outcomes;
    RecordingImporter importer;
    importer.inspect = [&](const CvNlibObject& object) {
        const auto& trimmed = static_cast<const CvNlibTrimmedSurface&>(object);
        CvNlibStack workspace;
        surface* record = nullptr;
        ASSERT_EQ(trimmed.GetSurface()->MakeNurbs(workspace(), 1e-6, record), 1000);
        CvTSLibContext trimming(context, logger, 0.001, 1e-6);
        CvTSLibSurface wrapper(trimming);
        ASSERT_EQ(wrapper.SetupSurface(new (context) IwBSplineSurface(record)), 1000);
        if (trimmed.IsOuterTrimLoopNatural()) {
            CvTSLibTrimLoop2d uvLoop(trimming, &wrapper);
            ASSERT_EQ(uvLoop.SetupNaturalOuterTrimLoop(), 1000);
            outcomes.push_back("natural uv " + Repair(uvLoop, 0.0));
            CvTSLibTrimLoop3d modelLoop(trimming, &wrapper);
            ASSERT_EQ(modelLoop.SetupNaturalOuterTrimLoop(), 1000);
            outcomes.push_back("natural model " + Repair(modelLoop, 1e-9));
        }
        for (const CvNlibTrimLoop* loop : trimmed.GetTrimLoops()) {
            if (const CvNlibCurve* uv = loop->GetParameterSpaceLoop()) {
                CvTSLibTrimLoop2d uvLoop(trimming, &wrapper);
                outcomes.push_back("uv " + RepairCurve(uvLoop, *uv, 2, 0.0));
            }
            if (const CvNlibCurve* model = loop->GetModelSpaceLoop()) {
                CvTSLibTrimLoop3d modelLoop(trimming, &wrapper);
                outcomes.push_back("model " + RepairCurve(modelLoop, *model, 3, 1e-9));
            }
        }
    };
    CvNullLogger quiet;
    const std::string path = std::string(SX_FIXTURES_DIR) + "/iges_read_trimmed.igs";
    ASSERT_EQ(CvNlibIgesRead(CvStdString(path.c_str()), nullptr, nullptr, true, true, false,
                             importer, quiet, nullptr),
              1000);
    // The bounded and the trimmed surface on their 2 by 2 squares, then the patch with its
    // natural outer loop and the hole, which runs counterclockwise as the file gives it.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"model 1000 outer", "model 1000 outer",
                                                  "natural uv 1000 outer",
                                                  "natural model 1000 outer", "model 1000 outer"}));
}

} // namespace
