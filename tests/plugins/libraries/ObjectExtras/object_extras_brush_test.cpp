// Brush feedback of script tools (ObjectExtras function 12): the brush block
// in the user data slot, and the circles each kind draws on hand-computed
// clicks, paths and polygons.
#include "ObjectExtrasFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace simhost;

namespace {

struct Circle {
    double x, y, r;
};

class ObjectExtrasBrushTest : public ObjectExtrasFixture {
protected:
    // Function 12 with the operation; the answer of slot 1 and the result.
    struct Answer {
        int32_t value;
        bool result;
    };

    Answer Brush(int32_t operation) {
        const LibraryCallBlock block = Run(kBrushFeedback, {operation});
        return {SlotLong(block.slots[1]), BooleanResult(block)};
    }

    void SetUpBrush(int32_t kind, double size, double spacing) {
        LibraryCallBlock block = Block({-2, 0, kind});
        SetSlotReal(block.slots[3], size);
        SetSlotReal(block.slots[4], spacing);
        CallOn(kBrushFeedback, block);
        EXPECT_TRUE(BooleanResult(block));
    }

    void Gesture(std::vector<XY> clicks, XY cursor) {
        host->Tool().clicks.clear();
        for (const XY& p : clicks)
            host->Tool().clicks.push_back({p.x, p.y, 0});
        host->Tool().cursor = {cursor.x, cursor.y, 0};
    }

    // The circles drawn by event 103, in order, and how often the host's
    // default feedback was drawn.
    std::vector<Circle> Draw(int* defaults = nullptr) {
        host->Tool().feedback.clear();
        EXPECT_TRUE(Brush(103).result);
        std::vector<Circle> circles;
        int count = 0;
        for (const Feedback& f : host->Tool().feedback) {
            if (f.kind == FeedbackKind::Default) {
                ++count;
                continue;
            }
            EXPECT_EQ(f.kind, FeedbackKind::Oval);
            circles.push_back(
                {(f.from.x + f.to.x) / 2, (f.from.y + f.to.y) / 2, (f.to.x - f.from.x) / 2});
            EXPECT_NEAR(f.from.y - f.to.y, f.to.x - f.from.x, 1e-12);
        }
        if (defaults != nullptr)
            *defaults = count;
        return circles;
    }

    static void ExpectCentres(const std::vector<Circle>& circles, std::vector<XY> centres) {
        ASSERT_EQ(circles.size(), centres.size());
        for (size_t i = 0; i < centres.size(); ++i) {
            EXPECT_NEAR(circles[i].x, centres[i].x, 1e-9) << i;
            EXPECT_NEAR(circles[i].y, centres[i].y, 1e-9) << i;
        }
    }

    const unsigned char* BrushBlock() {
        return reinterpret_cast<const unsigned char*>(module->UserData());
    }
};

// Set-up makes the brush in the same call and scales size and spacing by
// preference 150; release frees the block and clears the slot.
TEST_F(ObjectExtrasBrushTest, SetUpScalesAndReleaseFrees) {
    host->Prefs().SetPreferenceValue(150, 10.0);
    const size_t blocks = host->Memory().BlockCount();
    SetUpBrush(3, 2, 5);
    ASSERT_NE(module->UserData(), 0);
    EXPECT_TRUE(host->Memory().Holds(module->UserData(), 20));
    double size, spacing;
    int32_t kind;
    std::memcpy(&size, BrushBlock(), 8);
    std::memcpy(&spacing, BrushBlock() + 8, 8);
    std::memcpy(&kind, BrushBlock() + 16, 4);
    EXPECT_EQ(size, 20);
    EXPECT_EQ(spacing, 50);
    EXPECT_EQ(kind, 3);
    const intptr_t address = module->UserData();
    SetUpBrush(6, 1, 1);
    EXPECT_EQ(module->UserData(), address);
    std::memcpy(&kind, BrushBlock() + 16, 4);
    EXPECT_EQ(kind, 6);

    EXPECT_TRUE(Brush(-1).result);
    EXPECT_EQ(module->UserData(), 0);
    EXPECT_EQ(host->Memory().BlockCount(), blocks);
    EXPECT_TRUE(Brush(-1).result);
}

// The answers of function 12 by operation, with and without a brush.
TEST_F(ObjectExtrasBrushTest, OperationsAnswerAsTheToolEvents) {
    host->Routines().Set<644>([] { return intptr_t{44}; });
    host->Routines().Set<649>([] { return intptr_t{49}; });
    for (const int32_t operation : {0, -3, 5, 103, 105})
        EXPECT_EQ(Brush(operation).result, operation <= 0) << operation;
    struct Case {
        int32_t kind, operation;
        int32_t value;
        bool result;
    };
    const Case cases[] = {
        {1, 5, 103, true},  {6, 5, 147, true},  {4, 5, 103, true},  {1, 105, 44, true},
        {6, 105, 44, true}, {3, 105, 49, true}, {5, 105, 49, true}, {3, 104, 0, false},
        {3, 101, 0, false}, {3, 0, 0, true},    {3, -7, 0, true},   {3, 100, 0, true},
        {3, 106, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.operation);
        SetUpBrush(c.kind, 1, 1);
        const Answer answer = Brush(c.operation);
        EXPECT_EQ(answer.value, c.value);
        EXPECT_EQ(answer.result, c.result);
    }
}

// One circle at the cursor; circles at the clicks too, but not a second one
// at a click under the cursor.
TEST_F(ObjectExtrasBrushTest, CursorAndClickCircles) {
    SetUpBrush(1, 0.5, 1);
    Gesture({{1, 1}}, {3, 2});
    int defaults = 0;
    const std::vector<Circle> cursor = Draw(&defaults);
    ExpectCentres(cursor, {{3, 2}});
    EXPECT_EQ(cursor[0].r, 0.5);
    EXPECT_EQ(defaults, 0);

    SetUpBrush(2, 0.5, 1);
    Gesture({{1, 1}, {3, 2}, {5, 0}}, {3, 2});
    ExpectCentres(Draw(&defaults), {{3, 2}, {1, 1}, {5, 0}});
    EXPECT_EQ(defaults, 1);
}

// Circles along the path keep the spacing across its corners: the distance
// left over from one segment is carried into the next.
TEST_F(ObjectExtrasBrushTest, PathCirclesCarryTheDistanceAcrossCorners) {
    SetUpBrush(3, 1, 4);
    Gesture({}, {2, 2});
    ExpectCentres(Draw(), {{2, 2}});
    Gesture({{0, 0}}, {10, 0});
    ExpectCentres(Draw(), {{0, 0}, {4, 0}, {8, 0}});
    Gesture({{0, 0}, {10, 0}}, {10, 5});
    ExpectCentres(Draw(), {{0, 0}, {4, 0}, {8, 0}, {10, 2}});
    // Segments of 3, 3 and 7: 1 is carried into the second segment, 2 into
    // the third.
    Gesture({{0, 0}, {3, 0}, {3, 3}}, {3, 10});
    ExpectCentres(Draw(), {{0, 0}, {3, 1}, {3, 5}, {3, 9}});

    SetUpBrush(3, 1, 0);
    Gesture({{0, 0}, {10, 0}}, {10, 5});
    int defaults = 0;
    EXPECT_TRUE(Draw(&defaults).empty());
    EXPECT_EQ(defaults, 1);
}

// The clicks and the cursor as a polygon filled on the square lattice (rows
// spacing apart from top + spacing/2, columns from left + spacing/2) and on
// the hexagonal one (rows 0.866 spacing apart, odd rows from left, even rows
// shifted by half a spacing); rows run alternately left to right and back,
// and a lattice point on an edge is drawn.
TEST_F(ObjectExtrasBrushTest, FillsTrianglesOnBothLattices) {
    SetUpBrush(4, 0.25, 1);
    Gesture({{0, 0}, {4, 0}}, {0, 4});
    int defaults = 0;
    ExpectCentres(Draw(&defaults), {{0.5, 3.5},
                                    {1.5, 2.5},
                                    {0.5, 2.5},
                                    {0.5, 1.5},
                                    {1.5, 1.5},
                                    {2.5, 1.5},
                                    {3.5, 0.5},
                                    {2.5, 0.5},
                                    {1.5, 0.5},
                                    {0.5, 0.5}});
    EXPECT_EQ(defaults, 1);

    SetUpBrush(5, 0.25, 1);
    const double y1 = 4.5 - 0.866, y2 = 4.5 - 2 * 0.866, y3 = 4.5 - 3 * 0.866, y4 = 4.5 - 4 * 0.866,
                 y5 = 4.5 - 5 * 0.866;
    ExpectCentres(Draw(), {{0, y1},
                           {0.5, y2},
                           {0, y3},
                           {1, y3},
                           {2, y3},
                           {2.5, y4},
                           {1.5, y4},
                           {0.5, y4},
                           {0, y5},
                           {1, y5},
                           {2, y5},
                           {3, y5}});
}

// A concave polygon keeps its notch empty; the points on the notch's edges
// are drawn.
TEST_F(ObjectExtrasBrushTest, FillsAConcavePolygon) {
    SetUpBrush(4, 0.25, 1);
    Gesture({{0, 0}, {4, 0}, {4, 4}, {2, 2}}, {0, 4});
    ExpectCentres(Draw(), {{0.5, 3.5},
                           {3.5, 3.5},
                           {3.5, 2.5},
                           {2.5, 2.5},
                           {1.5, 2.5},
                           {0.5, 2.5},
                           {0.5, 1.5},
                           {1.5, 1.5},
                           {2.5, 1.5},
                           {3.5, 1.5},
                           {3.5, 0.5},
                           {2.5, 0.5},
                           {1.5, 0.5},
                           {0.5, 0.5}});
}

// A spacing too fine for the polygon stops after a bounded number of
// lattice points instead of keeping the host waiting.
TEST_F(ObjectExtrasBrushTest, AVeryFineSpacingEnds) {
    SetUpBrush(4, 1e-9, 1e-9);
    Gesture({{0, 0}, {1, 0}}, {0, 1});
    int defaults = 0;
    const std::vector<Circle> circles = Draw(&defaults);
    EXPECT_EQ(defaults, 1);
    EXPECT_LE(circles.size(), 1'000'000u);
}

} // namespace
