/*
 * Makes curve conversions fail and checks two things each time: the status that comes back, and
 * that the context's object count returns to what it was before the call. Failures come from
 * allocations, from a curve that refuses its NURBS form and from chosen kit calls. ConvertAndDrop
 * deletes whatever the converter handed out, so an object still counted afterwards is one the
 * converter made and lost.
 */
#include "curve_samples.h"
#include "kit_test.h"
#include "recording_logger.h"

#include "CvNlibObjectAttributes.h"
#include "CvNlibObjectToTSLib.h"

#include <memory>
#include <string>
#include <vector>

using sx::test::P;
using sx::test::RefusedNurbsCurve;

namespace {

constexpr double kFailingCurveTolerance = 1e-3;

class CurveConversionFailureTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        converter.Set3DTolerance(kFailingCurveTolerance);
        converter.SetUVTolerance(1e-6);
    }

    // Converts curve in the list form (rich or not) or the single form, and deletes whatever
    // was made.
    long ConvertAndDrop(int form, const CvNlibCurve* curve) {
        long status = 1000;
        if (form == 0) {
            CvStdVector<IwBSplineCurve*> list;
            status = converter.ConvertCurve(3, curve, list);
            // A list that is not okay cannot be walked. One that is okay is emptied whatever the
            // status, since a failed conversion may still have put curves in it.
            if (list.IsOkay() == 1000)
                for (IwBSplineCurve* c : list)
                    delete c;
        } else if (form == 1) {
            // Starts null so that the delete below is harmless when the conversion fails before
            // making a curve.
            IwBSplineCurve* single = nullptr;
            status = converter.ConvertCurve(3, curve, single);
            delete single;
        } else {
            CvStdVector<IwCurve*> list;
            status = converter.ConvertCurveRichly(3, curve, list);
            if (list.IsOkay() == 1000)
                for (IwCurve* c : list)
                    delete c;
        }
        return status;
    }

    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib converter{context, logger};
};

TEST_F(CurveConversionFailureTest, EachFailedAllocationGives1002AndLeavesNothingBehind) {
    const sx::test::CurveKinds kinds(context);
    // Taken after the sample curves are built, so that kit objects they hold in the context count
    // as part of the baseline.
    const unsigned long alive = context.GetObjectCount();
    for (const auto& kind : kinds.All()) {
        for (int form = 0; form < 3; ++form) {
            SCOPED_TRACE(kind.name + " in form " + std::to_string(form));
            const unsigned failures = ExpectEachAllocationFailureReported(
                [&](unsigned n) {
                    // Armed right before the conversion, so that n counts the conversion's
                    // allocations and not those of the test around it.
                    sx::test::AllocationFailure::FailNth(n);
                    return ConvertAndDrop(form, kind.curve.get());
                },
                [&](unsigned, long) { EXPECT_EQ(context.GetObjectCount(), alive); });
            // Without a single reported failure the checks above would have passed without testing
            // anything.
            EXPECT_GT(failures, 0u);
        }
    }
}

TEST_F(CurveConversionFailureTest, ARefusedNurbsFormGives1001InEveryForm) {
    const RefusedNurbsCurve refused;
    const unsigned long alive = context.GetObjectCount();
    for (int form = 0; form < 3; ++form) {
        EXPECT_EQ(ConvertAndDrop(form, &refused), 1001) << form;
        EXPECT_EQ(context.GetObjectCount(), alive);
    }
}

TEST_F(CurveConversionFailureTest, KitFailuresArePassedOnAndReleaseWhatWasMade) {
    const sx::test::CurveKinds kinds(context);
    const CvNlibCurve* helix = kinds.All()[9].curve.get();
    const CvNlibCurve* trimmed = kinds.All()[10].curve.get();
    CvNlibCircle full;
    ASSERT_EQ(full.SetCircle(P(0), P(1, 0, 0), P(0, 1, 0), 2.0, 0.0, 2 * M_PI), 1000);
    point from{};
    point to{};
    // The circle's parameter runs from 0 to 2 pi, about 6.283. Going from 5.5 to 0.8 therefore
    // crosses the seam and needs two pieces, about 0.783 and 0.8 long, which are then joined; the
    // Trim 2 and JoinWith cases below depend on that.
    ASSERT_EQ(full.Evaluate(5.5, from), 1000);
    ASSERT_EQ(full.Evaluate(0.8, to), 1000);
    CvNlib3DTrimmedCurve acrossSeam;
    ASSERT_EQ(acrossSeam.SetBaseCurve(&full, from, to), 1000);
    CvNlibStraight coloured(P(0), P(1, 1));
    coloured.AddAttribute(new CvNlibColor(1, 2, 3));
    struct Case {
        const char* operation;
        unsigned call;
        const CvNlibCurve* curve;
        int form;
    };
    // The number says which call of the operation fails, counted from the start of the conversion.
    // The attribute cases run through all three forms, as each has to release its curve when the
    // attribute cannot be added.
    const Case cases[] = {
        {"IwCurve::ApproximateCurve", 1, helix, 0},
        {"IwCurve::DropPoint", 2, trimmed, 0},
        {"IwCurve::Trim", 1, trimmed, 0},
        {"IwCurve::Copy", 2, &acrossSeam, 0},
        {"IwCurve::Trim", 2, &acrossSeam, 0},
        {"IwBSplineCurve::JoinWith", 1, &acrossSeam, 0},
        {"IwAObject::AddAttribute", 1, &coloured, 0},
        {"IwAObject::AddAttribute", 1, &coloured, 1},
        {"IwAObject::AddAttribute", 1, &coloured, 2},
    };
    const unsigned long alive = context.GetObjectCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.call));
        // Drops a failure left armed by the previous case, so that only this case's call can fail.
        nmtlib::ClearFailures();
        nmtlib::FailCall(c.operation, c.call, 4242);
        // The kit's status comes back unchanged, not turned into one of the converter's own codes
        // such as 1001 or 1002.
        EXPECT_EQ(ConvertAndDrop(c.form, c.curve), 4242);
        EXPECT_EQ(context.GetObjectCount(), alive);
    }
}

} // namespace
