/*
 * Checks that B-spline curve and surface blocks, and the discontinuity lists, are read from SAT
 * text and written back in the expected layout. Each test feeds literal text to a SatTextInput,
 * takes ownership of the block the reader hands back, then inspects it or writes it to a
 * SatTextOutput for an exact text comparison. Status 1000 is expected on success, 1001 for
 * malformed or incomplete blocks and 1002 for a failed allocation. Blocks in one input are read in
 * sequence, so each read has to stop exactly where the next block begins.
 */
#include "cv_test.h"
#include "cv_text_lines.h"
#include "sat_text.h"

#include "CvSatAbstractInput.h"
#include "CvSatBSplineSurface.h"
#include "CvSatDiscontinuityInfo.h"

#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <string>

namespace {

using SatBSplineTest = CvTest;
using CurvePtr = std::unique_ptr<CvSatBSplineCurve>;
using SurfacePtr = std::unique_ptr<CvSatBSplineSurface>;

// count reals 0.5, 1.5, ... as text.
std::string Reals(unsigned count) {
    std::string text;
    for (unsigned i = 0; i < count; ++i)
        text += std::to_string(i) + ".5 ";
    return text;
}

// Rows of stride written reals 0.5, 1.5, ... up to count of them, as the writer breaks them.
std::string WrittenReals(unsigned count, unsigned stride) {
    std::string text;
    for (unsigned i = 0; i < count; ++i) {
        char value[32];
        // The # flag keeps trailing zeros, so 0.5 becomes "0.5000000000000000", with sixteen
        // significant digits.
        std::snprintf(value, sizeof value, "%#.16g ", i + 0.5);
        text += value;
        // Only a full row ends in a newline, so count has to be a multiple of stride for the text
        // to end with one.
        if ((i + 1) % stride == 0)
            text += "\n";
    }
    return text;
}

// The head runs up to the last knot; reals is the number of control values that the reader must
// work out for itself, since the block does not state it.
struct CurveCase {
    const char* head;
    unsigned dimension;
    unsigned reals;
};

// The number of points is the sum of the knot multiplicities, minus the degree, plus one. Knots 0
// and 1 of multiplicity 3 at degree 3 give 6 - 3 + 1 = 4 points, so 12 values in three dimensions,
// or 16 with a weight per point. The periodic case has 3 - 1 + 1 = 3 points of two coordinates and
// a weight, so 9.
TEST_F(SatBSplineTest, TheKnotsDegreeAndFormFixTheNumberOfControlValues) {
    const CurveCase cases[] = {
        {"nubs 3 open 2 0 3 1 3 ", 3, 12},
        {"nurbs 3 open 2 0 3 1 3 ", 3, 16},
        {"nubs 3 open 2 0 3 1 3 ", 2, 8},
        {"nurbs 1 periodic 3 0 1 0.5 1 1 1 ", 2, 9},
    };
    for (const CurveCase& c : cases) {
        SatTextInput text(c.head + Reals(c.reals) + "next ");
        CvSatBSplineCurve* made = nullptr;
        ASSERT_EQ(text.input.ReadBSplineCurve(c.dimension, made), 1000) << c.head;
        CurvePtr curve(made);
        ASSERT_EQ(curve->controlValues.size(), c.reals) << c.head;
        EXPECT_EQ(curve->controlValues[c.reals - 1], c.reals - 0.5) << c.head;
        EXPECT_EQ(curve->dimension, c.dimension);
        CvStdString word;
        // Finding the marker word next proves that the reader took neither too few nor too many
        // values.
        ASSERT_EQ(text.input.ReadWord(word), 1000);
        EXPECT_EQ(CvText(word), "next") << c.head;
    }
}

TEST_F(SatBSplineTest, ACurveBlockWritesItsKnotsFiveToALineAndOnePointToALine) {
    // At degree 1 with single knots there are as many points as knots: 7 points of 2 coordinates
    // and a weight make 21 values, and 5 points of 3 coordinates make 15.
    SatTextInput text("nurbs 1 periodic 7 0 1 1 1 2 1 3 1 4 1 5 1 6 1 " + Reals(21) +
                      "nubs 1 closed 5 0 1 1 1 2 1 3 1 4 1 " + Reals(15));
    CvSatBSplineCurve* first = nullptr;
    CvSatBSplineCurve* second = nullptr;
    ASSERT_EQ(text.input.ReadBSplineCurve(2, first), 1000);
    CurvePtr seven(first);
    ASSERT_EQ(text.input.ReadBSplineCurve(3, second), 1000);
    CurvePtr five(second);
    // A periodic curve counts as closed too, while "closed" alone leaves periodic unset.
    EXPECT_TRUE(seven->closed && seven->periodic && seven->rational);
    EXPECT_TRUE(five->closed && !five->periodic && !five->rational);

    SatTextOutput output;
    // The number passed here differs from the dimension each curve was read with, yet both come
    // out in rows of three: the row length follows the block itself.
    ASSERT_EQ(output->WriteBSplineCurve(3, seven.get()), 1000);
    ASSERT_EQ(output->WriteBSplineCurve(2, five.get()), 1000);
    // A line breaks after every fifth knot and again at the end of the list. Seven knots therefore
    // take two lines, while exactly five are followed by an empty line.
    EXPECT_EQ(output.Text(),
              "nurbs 1 periodic 7 \n0 1 1 1 2 1 3 1 4 1 \n5 1 6 1 \n" + WrittenReals(21, 3) +
                  "nubs 1 closed 5 \n0 1 1 1 2 1 3 1 4 1 \n\n" + WrittenReals(15, 3));
}

TEST_F(SatBSplineTest, NullBlocksAreOneWord) {
    SatTextInput text("nullbs nullbs ");
    // Both pointers start out non-null, so the null checks below hold only if the reader assigns
    // them.
    CvSatBSplineCurve* curve = reinterpret_cast<CvSatBSplineCurve*>(&text);
    CvSatBSplineSurface* surface = reinterpret_cast<CvSatBSplineSurface*>(&text);
    ASSERT_EQ(text.input.ReadBSplineCurve(3, curve), 1000);
    ASSERT_EQ(text.input.ReadBSplineSurface(surface), 1000);
    EXPECT_EQ(curve, nullptr);
    EXPECT_EQ(surface, nullptr);
    SatTextOutput output;
    ASSERT_EQ(output->WriteBSplineCurve(3, nullptr), 1000);
    ASSERT_EQ(output->WriteBSplineSurface(nullptr), 1000);
    EXPECT_EQ(output.Text(), "nullbs nullbs ");
}

// The flag made tells whether a failed read still hands a block to the caller.
struct BadBlock {
    const char* text;
    bool made;
};

TEST_F(SatBSplineTest, MalformedCurveBlocksFailAndLeaveTheirBlockWithTheCaller) {
    // The numeric cases fail for different reasons: a negative degree, too few knots for the
    // degree (2 - 5 + 1 = -2 points), a negative multiplicity, and one real where 2 points need 6.
    // Empty text fails before there is a block to hand over.
    const BadBlock cases[] = {
        {"spline 3 open 0 ", true},
        {"nubs 3 ajar 0 ", true},
        {"nubs -3 open 0 ", true},
        {"nubs 5 open 2 0 1 1 1 ", true},
        {"nubs 1 open 2 0 1 1 -1 ", true},
        {"nubs 1 open 2 0 1 1 1 0.5 ", true},
        {"", false},
    };
    for (const BadBlock& c : cases) {
        SatTextInput text(c.text);
        CvSatBSplineCurve* made = nullptr;
        EXPECT_EQ(text.input.ReadBSplineCurve(3, made), 1001) << c.text;
        // A block may come back even with status 1001, and the caller must free it.
        CurvePtr curve(made);
        EXPECT_EQ(made != nullptr, c.made) << c.text;
    }
}

// Two single knots at degree 1 call for 2 points, which one control value cannot fill.
TEST_F(SatBSplineTest, WritingACurveShortOfControlValuesFails) {
    CvSatBSplineCurve curve;
    curve.degree = 1;
    curve.knots.push_back(CvSatKnot(0.0, 1));
    ASSERT_EQ(curve.knots.IsOkay(), 1000);
    curve.knots.push_back(CvSatKnot(1.0, 1));
    ASSERT_EQ(curve.knots.IsOkay(), 1000);
    curve.controlValues.push_back(1.0);
    ASSERT_EQ(curve.controlValues.IsOkay(), 1000);
    SatTextOutput output;
    EXPECT_EQ(output->WriteBSplineCurve(3, &curve), 1001);
    // Degree 9 makes the point count negative, 2 - 9 + 1 = -6, which must be refused and not wrap
    // round to a huge unsigned count.
    curve.degree = 9;
    EXPECT_EQ(output->WriteBSplineCurve(3, &curve), 1001);
    // Both refusals come before the first word is written, so no partial block is left in the
    // output.
    EXPECT_EQ(output.Text(), "");
}

// The summary form is a count followed by bare knot values. Each knot gets multiplicity 1 on
// reading, and no control values follow.
TEST_F(SatBSplineTest, SummaryBlocksKeepOnlyTheKnotValues) {
    SatTextInput text("3 0 0.5 1 ");
    CvSatBSplineCurve* made = nullptr;
    ASSERT_EQ(text.input.ReadBSplineCurveSummary(2, made), 1000);
    CurvePtr curve(made);
    ASSERT_EQ(curve->knots.size(), 3u);
    EXPECT_EQ(curve->knots[1].first, 0.5);
    EXPECT_EQ(curve->knots[1].second, 1u);
    EXPECT_EQ(curve->controlValues.size(), 0u);
    SatTextOutput output;
    ASSERT_EQ(output->WriteBSplineCurveSummary(2, curve.get()), 1000);
    // Whole numbers are written without a decimal point, other reals with sixteen significant
    // digits.
    EXPECT_EQ(output.Text(), "3 0 0.5000000000000000 1 ");
}

TEST_F(SatBSplineTest, SurfaceBlocksReadAndWriteTheirNet) {
    // A rational bilinear patch; the word after the degrees may be anything and is written
    // back as "both".
    const std::string net = "0 0 0 1 1 0 0 1 0 1 0 1 1 1 0 2 ";
    // Only the rational form has a word between the degrees and the closures. Two points each way
    // give 4 points, so 16 values with weights and 12 without.
    SatTextInput text("nurbs 1 1 whatever open periodic none high 2 2 0 1 1 1 0 1 1 1 " + net +
                      "nubs 1 1 open open low both 2 2 0 1 1 1 0 1 1 1 " + Reals(12));
    CvSatBSplineSurface* first = nullptr;
    CvSatBSplineSurface* second = nullptr;
    ASSERT_EQ(text.input.ReadBSplineSurface(first), 1000);
    SurfacePtr rational(first);
    ASSERT_EQ(text.input.ReadBSplineSurface(second), 1000);
    SurfacePtr plain(second);
    EXPECT_TRUE(rational->rational);
    EXPECT_FALSE(rational->uClosed);
    EXPECT_TRUE(rational->vPeriodic);
    EXPECT_EQ(CvText(rational->vSingularity), "high");
    EXPECT_EQ(rational->controlValues.size(), 16u);
    EXPECT_EQ(rational->controlValues[15], 2.0);
    EXPECT_EQ(plain->controlValues.size(), 12u);

    SatTextOutput output;
    ASSERT_EQ(output->WriteBSplineSurface(rational.get()), 1000);
    EXPECT_EQ(output.Text(), "nurbs 1 1 both open periodic none high 2 2 \n0 1 1 1 \n0 1 1 1 \n"
                             "0 0 0 1 \n1 0 0 1 \n0 1 0 1 \n1 1 0 2 \n");
}

TEST_F(SatBSplineTest, ReadBlocksHoldTheirKnotsAndValuesWithoutSpareRoom) {
    // A large model is mostly these lists: each takes its count from the block, plus the one
    // slot a vector keeps free, however many values the count asks for.
    SatTextInput text("nubs 3 open 4 0 3 0.25 1 0.75 1 1 3 " + Reals(18) +
                      "nubs 3 3 open open none none 2 2 0 3 1 3 0 3 1 3 " + Reals(48));
    CvSatBSplineCurve* madeCurve = nullptr;
    CvSatBSplineSurface* madeSurface = nullptr;
    ASSERT_EQ(text.input.ReadBSplineCurve(3, madeCurve), 1000);
    CurvePtr curve(madeCurve);
    ASSERT_EQ(text.input.ReadBSplineSurface(madeSurface), 1000);
    SurfacePtr surface(madeSurface);
    const struct {
        const char* list;
        unsigned size;
        unsigned capacity;
    } lists[] = {
        {"curve knots", curve->knots.size(), curve->knots.capacity()},
        {"curve values", curve->controlValues.size(), curve->controlValues.capacity()},
        {"surface u knots", surface->uKnots.size(), surface->uKnots.capacity()},
        {"surface v knots", surface->vKnots.size(), surface->vKnots.capacity()},
        {"surface values", surface->controlValues.size(), surface->controlValues.capacity()},
    };
    // The curve's multiplicities add up to 8, giving 8 - 3 + 1 = 6 points and 18 values. The
    // surface has 6 - 3 + 1 = 4 points each way, so 16 points and 48 values.
    const unsigned sizes[] = {4, 18, 2, 2, 48};
    for (unsigned i = 0; i < std::size(lists); ++i) {
        EXPECT_EQ(lists[i].size, sizes[i]) << lists[i].list;
        EXPECT_EQ(lists[i].capacity, sizes[i] + 1) << lists[i].list;
    }
}

TEST_F(SatBSplineTest, MalformedSurfaceBlocksFail) {
    // The first two cases have an unknown keyword and an unknown closure word. The third has a u
    // multiplicity of 2 at degree 4, which gives -1 points, and the last supplies 3 of the 12
    // values its 2 by 2 net needs.
    for (const char* bad : {"nurbz 1 1 open open none none 0 0 ", "nubs 1 1 open shut none none ",
                            "nubs 4 1 open open none none 1 1 0 2 0 2 ",
                            "nubs 1 1 open open none none 1 1 0 2 0 2 1 2 3 "}) {
        SatTextInput text(bad);
        CvSatBSplineSurface* made = nullptr;
        EXPECT_EQ(text.input.ReadBSplineSurface(made), 1001) << bad;
        delete made;
    }
}

TEST_F(SatBSplineTest, CopiesAreDeepAndFailWhole) {
    SatTextInput text("nubs 1 open 2 0 1 1 1 1 2 3 4 5 6 ");
    CvSatBSplineCurve* made = nullptr;
    ASSERT_EQ(text.input.ReadBSplineCurve(3, made), 1000);
    CurvePtr curve(made);
    CvSatBSplineCurve* copied = nullptr;
    ASSERT_EQ(curve->MakeCopy(copied), 1000);
    CurvePtr copy(copied);
    // Changing the source after the copy shows that the two do not share their control values.
    curve->controlValues[0] = 9;
    EXPECT_EQ(copy->controlValues[0], 1.0);
    EXPECT_EQ(copy->knots.size(), 2u);

    sx::test::ForEachAllocationFailure([&](unsigned) {
        CvSatBSplineCurve* failed = nullptr;
        const long status = curve->MakeCopy(failed);
        CurvePtr owned(failed);
        // A run in which no allocation failed makes a whole copy, which owned frees; only runs
        // with a failure must give 1002 and no block.
        if (sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(status, 1002);
            EXPECT_EQ(failed, nullptr);
        }
    });
}

// Each list is its count followed by that many values, and is written on a line of its own; an
// empty list is just "0".
TEST_F(SatBSplineTest, DiscontinuitiesAreThreeCountedLists) {
    SatTextInput text("2 0.25 0.75 0 1 3 ");
    CvSatDiscontinuityInfo info;
    ASSERT_EQ(info.Read(text.input), 1000);
    EXPECT_EQ(info.first.size(), 2u);
    EXPECT_EQ(info.second.size(), 0u);
    ASSERT_EQ(info.third.size(), 1u);
    EXPECT_EQ(info.third[0], 3.0);
    SatTextOutput output;
    ASSERT_EQ(info.Write(*output), 1000);
    EXPECT_EQ(output.Text(), "2 0.2500000000000000 0.7500000000000000 \n0 \n1 3 \n");
}

// Damaged blocks give a status; blocks that read write back as text that reads the same.
TEST_F(SatBSplineTest, DamagedBlocksReadSafelyAndReadBlocksWriteBackTheSame) {
    const std::string original = "nurbs 2 open 3 0 3 0.5 1 1 3 " + Reals(20) +
                                 "nubs 1 2 open closed none both 2 3 0 2 1 2 0 3 0.5 1 1 3 " +
                                 Reals(15) + " ";
    // Digits, signs and letters of the keywords make replacements that often still parse as a
    // number or word, which gets damage past the first token.
    const std::string telling = "0123456789-.e nubsrI";
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    std::mt19937 random(77);
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = original;
        for (int k = 0; k < 3; ++k) {
            // Three edits erase at most 9 characters of a much longer text, so the size is never
            // zero here.
            const std::size_t at = random() % damaged.size();
            if (random() % 2)
                damaged[at] = telling[random() % telling.size()];
            else
                damaged.erase(at, 1 + random() % 3);
        }
        SatTextInput text(damaged);
        CvSatBSplineCurve* curveMade = nullptr;
        CvSatBSplineSurface* surfaceMade = nullptr;
        const long curveStatus = text.input.ReadBSplineCurve(2, curveMade);
        CurvePtr curve(curveMade);
        // The surface is tried only after a curve that read, because it starts where the curve
        // ended.
        const long surfaceStatus =
            curveStatus == 1000 ? text.input.ReadBSplineSurface(surfaceMade) : 1001;
        SurfacePtr surface(surfaceMade);
        ASSERT_TRUE(curveStatus == 1000 || curveStatus == 1001);
        // Status 1002 is not accepted, so a damaged count must be refused as malformed and not end
        // in a failed allocation.
        ASSERT_TRUE(surfaceStatus == 1000 || surfaceStatus == 1001);
        if (surfaceStatus != 1000)
            continue;
        SatTextOutput first;
        ASSERT_EQ(first->WriteBSplineCurve(2, curve.get()), 1000);
        ASSERT_EQ(first->WriteBSplineSurface(surface.get()), 1000);
        const std::string written = first.Text();
        SatTextInput again(written);
        CvSatBSplineCurve* curveAgain = nullptr;
        CvSatBSplineSurface* surfaceAgain = nullptr;
        ASSERT_EQ(again.input.ReadBSplineCurve(2, curveAgain), 1000) << written;
        CurvePtr curveReread(curveAgain);
        ASSERT_EQ(again.input.ReadBSplineSurface(surfaceAgain), 1000) << written;
        SurfacePtr surfaceReread(surfaceAgain);
        SatTextOutput second;
        ASSERT_EQ(second->WriteBSplineCurve(2, curveReread.get()), 1000);
        ASSERT_EQ(second->WriteBSplineSurface(surfaceReread.get()), 1000);
        // The comparison is with the first written text, not the damaged input, whose spacing and
        // number format may differ from the writer's.
        ASSERT_EQ(second.Text(), written) << "from\n" << damaged;
    }
}

} // namespace
