/*
 * Tests helpers that reset, compose and apply transformation matrices. Matrices come from a
 * workspace that each test opens first, and results are judged by elements or by where points and
 * vectors land. An empty rmatrix counts as the identity when it is applied, but as a target it
 * needs a workspace to be filled. Refusals must leave their arguments as they were.
 */
#include "cv_test.h"
#include "nlib_matrices.h"

#include "CvMatrixFunctions.h"
#include "CvPointFunctions.h"

#include "nlib/testing.h"

#include <cmath>

namespace {

using MatrixFunctionsTest = CvTest;

// maxRow and maxCol are the highest indices, not counts, so 3 means a 4 by 4 matrix.
void ExpectElements(const rmatrix& m, const MatrixRows& rows) {
    ASSERT_EQ(m.maxRow, 3);
    ASSERT_EQ(m.maxCol, 3);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(m.row[i][j], rows[i][j], 1e-15) << i << ", " << j;
}

TEST_F(MatrixFunctionsTest, IdentityMatrixOfASquareMatrix) {
    CvNlibStack ws;
    // No element already has its identity value, so one that IdentityMatrix skipped would show.
    const MatrixRows full = {{2, 3, 4, 5}, {6, 7, 8, 9}, {1, 2, 3, 4}, {5, 6, 7, 8}};
    rmatrix* m = MakeMatrix(ws(), full);
    IdentityMatrix(*m);
    const MatrixRows identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    ExpectElements(*m, identity);
}

TEST_F(MatrixFunctionsTest, IdentityMatrixRefusesANonSquareMatrix) {
    EXPECT_EXIT(
        {
            CvNlibStack ws;
            rmatrix m{};
            M_getrma(&m, 2, 3, 0, 0, ws());
            IdentityMatrix(m);
        },
        testing::ExitedWithCode(1), "Assertation failure in .\\\\src\\\\CvMatrixFunctions");
}

TEST_F(MatrixFunctionsTest, TransformTransformAppliesTheTargetFirst) {
    CvNlibStack ws;
    // The origin moves to (1, 0, 0) and is then turned to (0, 1, 0). In the opposite order it
    // would end at (1, 0, 0), so the points tell the two orders apart.
    rmatrix* target = MakeTranslation(ws(), 1, 0, 0);
    ASSERT_EQ(TransformTransform(*target, MakeTurnAboutZ(ws(), 90)), 1000);
    ExpectPointNear(Image(target, CvMakePoint(0, 0, 0)), CvMakePoint(0, 1, 0));
    ExpectPointNear(Image(target, CvMakePoint(1, 0, 0)), CvMakePoint(0, 2, 0));

    // An empty matrix changes nothing.
    rmatrix empty{};
    ASSERT_EQ(TransformTransform(*target, &empty), 1000);
    ExpectPointNear(Image(target, CvMakePoint(0, 0, 0)), CvMakePoint(0, 1, 0));
}

TEST_F(MatrixFunctionsTest, TransformTransformOfAnEmptyTarget) {
    CvNlibStack ws;
    rmatrix* turn = MakeTurnAboutZ(ws(), 90, 0, 0, 2);
    rmatrix target{};
    // Capturing and dropping stderr keeps the expected error text out of the test output; the
    // report itself is read from ErrorReports.
    testing::internal::CaptureStderr();
    // Without a workspace there is nowhere to allocate the elements of an empty target, so the
    // call answers 1005 and the target stays empty.
    EXPECT_EQ(TransformTransform(target, turn), 1005);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].file, ".\\src\\CvMatrixFunctions");
    EXPECT_EQ(M_isrman(&target), 1);

    // With a workspace an empty target becomes a copy of the matrix.
    ASSERT_EQ(TransformTransform(target, turn, ws()), 1000);
    ExpectPointNear(Image(&target, CvMakePoint(1, 0, 0)), CvMakePoint(0, 1, 2), 1e-15);
    // Changing the source afterwards shows that the target owns its elements: if they were shared,
    // the x coordinate of the image would become 9.
    turn->row[0][3] = 9;
    ExpectPointNear(Image(&target, CvMakePoint(1, 0, 0)), CvMakePoint(0, 1, 2), 1e-15);
    // Once it holds a matrix the same call composes.
    ASSERT_EQ(TransformTransform(target, MakeTranslation(ws(), 0, 0, 1), ws()), 1000);
    ExpectPointNear(Image(&target, CvMakePoint(1, 0, 0)), CvMakePoint(0, 1, 3), 1e-15);

    rmatrix fromEmpty{};
    rmatrix empty{};
    // Empty composed with empty still fills the target, with a real 4 by 4 identity.
    ASSERT_EQ(TransformTransform(fromEmpty, &empty, ws()), 1000);
    const MatrixRows identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    ExpectElements(fromEmpty, identity);

    rmatrix starved{};
    // The next workspace allocation fails, and the target must remain empty. The call with 0
    // afterwards switches the failure off.
    nlib_test_fail_allocation(1);
    EXPECT_EQ(TransformTransform(starved, turn, ws()), 1001);
    nlib_test_fail_allocation(0);
    EXPECT_EQ(M_isrman(&starved), 1);
}

TEST_F(MatrixFunctionsTest, TransformVectorUsesTheLinearPartAndTheDivisor) {
    CvNlibStack ws;
    // The linear part turns (2, 4, 3) into (-4, 2, 6), and the divisor 2 in the corner gives (-2,
    // 1, 3). The last column 7, 8, 9 must have no effect, since a vector has no position.
    const MatrixRows halving = {{0, -1, 0, 7}, {1, 0, 0, 8}, {0, 0, 2, 9}, {0, 0, 0, 2}};
    rmatrix* m = MakeMatrix(ws(), halving);
    point v = CvMakeVector(2, 4, 3);
    EXPECT_EQ(TransformVector(m, v), 1000);
    ExpectPointNear(v, CvMakeVector(-2, 1, 3));

    // The form with a length returns a unit vector: (6, 0, 0) maps to (0, 3, 0), so length is 3
    // and v becomes (0, 1, 0).
    v = CvMakeVector(6, 0, 0);
    double length = 0;
    EXPECT_EQ(TransformVector(m, v, length), 1000);
    EXPECT_DOUBLE_EQ(length, 3.0);
    ExpectPointNear(v, CvMakeVector(0, 1, 0));

    rmatrix empty{};
    // With an empty matrix the vector is still split into length and direction: (0, 3, 4) gives 5
    // and (0, 0.6, 0.8).
    v = CvMakeVector(0, 3, 4);
    EXPECT_EQ(TransformVector(&empty, v, length), 1000);
    EXPECT_DOUBLE_EQ(length, 5.0);
    ExpectPointNear(v, CvMakeVector(0, 0.6, 0.8));
}

TEST_F(MatrixFunctionsTest, TransformVectorRefusesMatricesWithoutADivisor) {
    CvNlibStack ws;
    const MatrixRows noDivisor = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};
    // Highest index 2 makes this a 3 by 3 matrix, which has no corner element to divide by; the
    // other case has one that is zero.
    rmatrix small{};
    M_getrma(&small, 2, 2, 0, 0, ws());
    rmatrix* cases[] = {MakeMatrix(ws(), noDivisor), &small};
    for (rmatrix* m : cases) {
        point v = CvMakeVector(1, 2, 3);
        double length = -1;
        EXPECT_EQ(TransformVector(m, v, length), 1001);
        // The tolerance of 0 demands that a refused vector is untouched, not merely close, and
        // length must keep its -1.
        ExpectPointNear(v, CvMakeVector(1, 2, 3), 0);
        EXPECT_EQ(length, -1);
    }
}

} // namespace
