/*
 * Checks how boxes are built from points, merged, scaled by their diagonal and carried through a
 * matrix. Boxes are written as low and high x, then y, then z, and each call changes its box in
 * place. Within a test the same box is often passed on, so a later expectation depends on the
 * steps before it.
 */
#include "cv_test.h"
#include "nlib_matrices.h"

#include "CvBoxFunctions.h"
#include "CvPointFunctions.h"

#include <cmath>

namespace {

using BoxFunctionsTest = CvTest;

TEST_F(BoxFunctionsTest, BoxesFormAndGrow) {
    minmaxbox box{};
    SetBoxToPoint(CvMakePoint(1, -2, 3), box);
    ExpectBox(box, {1, 1, -2, -2, 3, 3});
    AddPointToBox(CvMakePoint(0, 5, 3), box);
    ExpectBox(box, {0, 1, -2, 5, 3, 3});
    AddPointToBox(CvMakePoint(0.5, 0, 4), box);
    ExpectBox(box, {0, 1, -2, 5, 3, 4});
    AccumlateBoxes(box, {-1, 0.5, -3, 0, 3.5, 9});
    ExpectBox(box, {-1, 1, -3, 5, 3, 9});
    // This box lies inside the current one, so merging it must change nothing.
    AccumlateBoxes(box, {0, 0, 0, 0, 4, 4});
    ExpectBox(box, {-1, 1, -3, 5, 3, 9});
}

TEST_F(BoxFunctionsTest, ExpandBoxByAShareOfTheDiagonal) {
    struct Case {
        const char* name;
        minmaxbox box;
        double percent;
        minmaxbox expected;
    };
    // The sides 6 and 8 give a diagonal of 10, so 10% moves every face out by 1. At -5% the faces
    // move in by 0.5, which turns the flat z range 0 to 0 into 0.5 to -0.5.
    const Case cases[] = {
        {"diagonal 10 by 10%", {0, 6, 0, 8, 0, 0}, 10, {-1, 7, -1, 9, -1, 1}},
        {"shrinking", {0, 6, 0, 8, 0, 0}, -5, {0.5, 5.5, 0.5, 7.5, 0.5, -0.5}},
        {"a point", {2, 2, 3, 3, 4, 4}, 10, {2, 2, 3, 3, 4, 4}},
        {"inverted", {1, 0, 0, 1, 0, 1}, 10, {1, 0, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        minmaxbox box = c.box;
        ExpandBox(box, c.percent);
        ExpectBox(box, c.expected, 1e-12);
    }
}

TEST_F(BoxFunctionsTest, TransformBoxBoundsTheMovedCorners) {
    CvNlibStack ws;
    minmaxbox box{0, 2, 0, 1, 0, 1};
    // The corners go to (10 - y, x, z): the turn is about the origin and the shift by 10 follows.
    EXPECT_EQ(TransformBox(box, MakeTurnAboutZ(ws(), 90, 10, 0, 0)), 1000);
    ExpectBox(box, {9, 10, 0, 2, 0, 1}, 1e-12);

    // A turn by 45 degrees widens the box to the turned square's corners.
    box = {-1, 1, -1, 1, 0, 0};
    EXPECT_EQ(TransformBox(box, MakeTurnAboutZ(ws(), 45)), 1000);
    const double r = std::sqrt(2.0);
    ExpectBox(box, {-r, r, -r, r, 0, 0}, 1e-12);

    // A zeroed matrix structure counts as success and leaves the box from the previous step.
    rmatrix empty{};
    EXPECT_EQ(TransformBox(box, &empty), 1000);
    ExpectBox(box, {-r, r, -r, r, 0, 0}, 1e-12);
}

TEST_F(BoxFunctionsTest, TransformBoxWithoutImagesLeavesTheBox) {
    CvNlibStack ws;
    // The corner at x = 1 has homogeneous coordinate 0 under this matrix.
    const MatrixRows projective = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1, 0, 0, 1}};
    minmaxbox box{0, 1, 0, 1, 0, 1};
    EXPECT_EQ(TransformBox(box, MakeMatrix(ws(), projective)), 1001);
    ExpectBox(box, {0, 1, 0, 1, 0, 1});
}

} // namespace
