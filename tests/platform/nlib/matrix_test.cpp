// Matrices: initialising headers, storage in work areas, products and the
// floating-point operation check.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

using namespace nlib_test;

namespace {

// The sizes are highest indices, so 3 stands for four rows. A failed ASSERT here leaves only this
// helper, and the calling test runs on.
void expectIdentity(const rmatrix& m) {
    ASSERT_EQ(m.maxRow, 3);
    ASSERT_EQ(m.maxCol, 3);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m.row[i][j], i == j ? 1.0 : 0.0);
}

} // namespace

TEST(Matrix, InitialisingAFreshHeaderLeavesItEmpty) {
    rmatrix m;
    // The fill gives every field of the header a non-zero garbage value, so initialisation has to
    // cope with pointers and sizes that mean nothing.
    std::memset(&m, 0xA5, sizeof m);
    ASSERT_EQ(M_inirma(&m), 0);
    EXPECT_EQ(M_isrman(&m), 1);
    double* someRow[1] = {nullptr};
    // The pointer starts out non-null, so the null found after the call shows that the failing
    // routine cleared it.
    double** rows = someRow;
    EXPECT_NE(M_rmarmp(&m, &rows), 0);
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(M_isrman(nullptr), 1);
}

TEST(Matrix, AllocatedStorageSurvivesInitialisationAsTheIdentity) {
    Workspace ws;
    rmatrix* m = S_getrma(3, 3, 0, 4, ws());
    ASSERT_NE(m, nullptr);
    // An entry off the diagonal is changed first. Without it the identity check could pass on
    // values left from the allocation.
    m->row[0][3] = 5.0;
    ASSERT_EQ(M_inirma(m), 0);
    EXPECT_EQ(M_isrman(m), 0);
    expectIdentity(*m);
    double** rows = nullptr;
    ASSERT_EQ(M_rmarmp(m, &rows), 0);
    // The rows must be the very same storage, not a new block with equal contents.
    EXPECT_EQ(rows, m->row);
}

TEST(Matrix, StorageOfAClosedWorkAreaIsNotReused) {
    rmatrix m;
    {
        // The work area closes at the end of this block while the header m lives on, still holding
        // the row pointer it got here.
        Workspace ws;
        ASSERT_EQ(M_inirma(&m), 0);
        ASSERT_EQ(M_getrma(&m, 3, 3, 0, 4, ws()), 0);
        expectIdentity(m);
    }
    // The header looks allocated but its storage went with the work area. Initialisation has to
    // notice this and leave the matrix empty instead of writing an identity through the old
    // pointer.
    ASSERT_EQ(M_inirma(&m), 0);
    EXPECT_EQ(M_isrman(&m), 1);
    // A bytewise copy does not own its original's storage either.
    Workspace ws;
    rmatrix original;
    M_inirma(&original);
    ASSERT_EQ(M_getrma(&original, 3, 3, 0, 4, ws()), 0);
    // Both headers now hold the same row pointer. If initialising the copy kept it, two matrices
    // would share one block.
    rmatrix copy = original;
    ASSERT_EQ(M_inirma(&copy), 0);
    EXPECT_EQ(M_isrman(&copy), 1);
}

TEST(Matrix, AllocationRefusesBadIndicesAndKinds) {
    Workspace ws;
    rmatrix m;
    M_inirma(&m);
    // Compared with the accepted call (3, 3, 0, 4), the first two calls change only the third
    // index or the kind, and the next one only the row index, which is reported as a size error
    // instead.
    EXPECT_EQ(M_getrma(&m, 3, 3, 1, 4, ws()), NLIB_BAD_ARGUMENT);
    EXPECT_EQ(M_getrma(&m, 3, 3, 0, 7, ws()), NLIB_BAD_ARGUMENT);
    EXPECT_EQ(M_getrma(&m, 2, 3, 0, 4, ws()), NLIB_BAD_SIZE);
    EXPECT_EQ(M_getrma(&m, -1, 3, 0, 0, ws()), NLIB_BAD_SIZE);
    EXPECT_EQ(M_getrma(nullptr, 3, 3, 0, 4, ws()), NLIB_BAD_ARGUMENT);
    // None of the refused calls may leave the header half filled.
    EXPECT_EQ(M_isrman(&m), 1);
    EXPECT_EQ(S_getrma(3, 3, 0, 5, ws()), nullptr);
    ASSERT_EQ(M_getrma(&m, 1, 2, 0, 0, ws()), 0);
    // Indices 1 and 2 are the highest ones, so this is the last entry of a matrix with two rows
    // and three columns.
    EXPECT_EQ(m.row[1][2], 0.0);
}

TEST(Matrix, ProductAppliesTheSecondFactorFirst) {
    Workspace ws;
    rmatrix translation;
    rmatrix rotation;
    rmatrix product;
    M_inirma(&translation);
    M_inirma(&rotation);
    M_inirma(&product);
    const point zero{0, 0, 0};
    const point shift{1, 0, 0};
    ASSERT_EQ(G_tratrl(&zero, &shift, &translation, ws()), 0);
    // A quarter turn about z.
    const point x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, minusX{-1, 0, 0};
    // The frame x, y, z is carried to y, minus x, z, which turns x onto y.
    ASSERT_EQ(G_traort(&zero, &x, &y, &z, &zero, &y, &minusX, &z, &rotation, ws()), 0);
    // The origin goes to (1, 0, 0) by the translation, and the turn then takes it to (0, 1, 0). In
    // the opposite order it would end at (1, 0, 0).
    ASSERT_EQ(M_rmamul(&rotation, &translation, &product, ws()), 0);
    point p{};
    ASSERT_EQ(A_trapoi(&zero, &product, &p), 0);
    EXPECT_NEAR(distance(p, point{0, 1, 0}), 0.0, 1e-15) << "translated, then turned";
    // The product may be one of its factors.
    ASSERT_EQ(M_rmamul(&translation, &rotation, &rotation, ws()), 0);
    // The turn leaves the origin where it is, and the shift then moves it to (1, 0, 0).
    ASSERT_EQ(A_trapoi(&zero, &rotation, &p), 0);
    EXPECT_NEAR(distance(p, point{1, 0, 0}), 0.0, 1e-15) << "turned, then translated";
}

TEST(Matrix, EmptyFactorsActAsTheIdentity) {
    Workspace ws;
    rmatrix empty;
    rmatrix m;
    rmatrix product;
    M_inirma(&empty);
    M_inirma(&m);
    M_inirma(&product);
    const point a{0, 0, 0};
    const point b{1, 2, 3};
    ASSERT_EQ(G_tratrl(&a, &b, &m, ws()), 0);
    ASSERT_EQ(M_rmamul(&empty, &m, &product, ws()), 0);
    // The shift stands in the last column, so row 2 holds the z part, 3 - 0.
    EXPECT_EQ(product.row[2][3], 3.0);
    ASSERT_EQ(M_rmamul(&m, &empty, &product, ws()), 0);
    EXPECT_EQ(product.row[1][3], 2.0);
    ASSERT_EQ(M_rmamul(&empty, &empty, &product, ws()), 0);
    // The product held a full matrix from the calls before, and it must come back empty and not
    // keep those values.
    EXPECT_EQ(M_isrman(&product), 1);
    rmatrix wide;
    M_inirma(&wide);
    ASSERT_EQ(M_getrma(&wide, 1, 2, 0, 0, ws()), 0);
    // Four columns on the left cannot meet two rows on the right.
    EXPECT_EQ(M_rmamul(&m, &wide, &product, ws()), NLIB_BAD_SIZE);
    EXPECT_EQ(M_rmamul(&m, &m, nullptr, ws()), NLIB_BAD_ARGUMENT);
}

TEST(Matrix, FloatingPointOperationCheck) {
    // The codes 1 to 4 are sum, difference, product and quotient, and 5 is refused. For example 1
    // / 1e-320 would be about 1e320, beyond DBL_MAX at about 1.8e308, so a tiny divisor fails just
    // as zero does.
    struct Case {
        double a;
        double b;
        short op;
        bool fine;
    } cases[] = {
        {1.0, 1e-6, 4, true},         {1.0, 0.0, 4, false},     {1.0, 1e-320, 4, false},
        {DBL_MAX, DBL_MAX, 1, false}, {DBL_MAX, 2.0, 3, false}, {-DBL_MAX, DBL_MAX, 2, false},
        {3.0, 4.0, 3, true},          {NAN, 1.0, 1, false},     {1.0, 1.0, 5, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(M_chkfop(k.a, k.b, k.op) == 0, k.fine) << k.a << " " << k.op << " " << k.b;
}
