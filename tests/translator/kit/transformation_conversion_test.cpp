// Object-model transformation matrices as kit placements with their mirroring and scale.
#include "kit_test.h"

#include "CvNlibObjectToTSLib.h"

#include "IwAxis2Placement.h"

#include <array>
#include <cmath>
#include <string>

namespace {

using Matrix = std::array<std::array<double, 4>, 4>;

// Runs object-model matrices through the conversion to a kit placement, a mirroring flag and a
// scale, and checks both the accepted and the refused ones. Matrices are stored by rows, with the
// axes in the first three columns and the origin in the fourth. A table drives the main test: each
// matrix is wrapped in a header, converted into outputs holding known values, and then compared. A
// refused matrix has to leave the placement's origin and the scale as they were.
constexpr Matrix kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// A matrix header over rows, as NLib hands it.
struct Rows {
    // The header points into this object and on into m, so m has to outlive it, and a copy of a
    // Rows would still point at the first one's row pointers.
    explicit Rows(Matrix& m) {
        for (int i = 0; i < 4; ++i)
            pointers[i] = m[i].data();
        // The header holds the highest indices, not the counts, so 3 and 3 describe four rows of
        // four.
        header = rmatrix{3, 3, pointers.data()};
    }
    std::array<double*, 4> pointers{};
    rmatrix header{};
};

void ExpectVectorNear(const IwVector3d& got, const IwVector3d& want, const std::string& what) {
    EXPECT_LE(got.DistanceBetween(want), 1e-12)
        << what << ": (" << got.x << ", " << got.y << ", " << got.z << ") against (" << want.x
        << ", " << want.y << ", " << want.z << ")";
}

class TransformationConversionTest : public KitTest {};

TEST_F(TransformationConversionTest, EveryBranch) {
    const double c = std::cos(0.6);
    const double s = std::sin(0.6);
    // Failures give only a name, a matrix and the status.
    struct Case {
        const char* name;
        Matrix m;
        long status;
        IwVector3d origin{}, x{}, y{}, scale{};
        bool mirrored = false;
    };
    // A conversion succeeds only for perpendicular axes of one common length. In the case divided
    // by 2, the first column (0, 3, 0) gives the x axis (0, 1, 0), and its length 3 over the
    // divisor 2 gives the scale 1.5. In the reflected case the third column is opposite to x cross
    // y, which sets the flag while the scale stays positive.
    const Case cases[] = {
        {"identity", kIdentity, 1000, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, false},
        {"turned and moved",
         {{{c, -s, 0, 1}, {s, c, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}}},
         1000,
         {1, 2, 3},
         {c, s, 0},
         {-s, c, 0},
         {1, 1, 1},
         false},
        {"scaled by 2",
         {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}},
         1000,
         {0, 0, 0},
         {1, 0, 0},
         {0, 1, 0},
         {2, 2, 2},
         false},
        {"scaled by 3, divided by 2",
         {{{0, 0, 3, 5}, {3, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 0, 2}}},
         1000,
         {5, 0, 0},
         {0, 1, 0},
         {0, 0, 1},
         {1.5, 1.5, 1.5},
         false},
        {"reflected in z",
         {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}},
         1000,
         {0, 0, 0},
         {1, 0, 0},
         {0, 1, 0},
         {1, 1, 1},
         true},
        {"perspective", {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0.5, 0, 1}}}, 1001},
        {"scaled unevenly", {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}}, 1001},
        {"sheared", {{{1, 0, 0.5, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}, 1001},
        {"first two columns parallel",
         {{{1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
         1001},
        {"first column null", {{{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}, 1001},
        {"no divisor", {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}}}, 1001},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // The header needs writable row pointers and the table is const, so each case works on its
        // own copy.
        Matrix m = t.m;
        Rows rows(m);
        IwAxis2Placement placement;
        // Values a failure must leave alone.
        ASSERT_EQ(
            placement.SetCanonical(IwVector3d(9, 9, 9), IwVector3d(0, 0, 1), IwVector3d(1, 0, 0)),
            IW_SUCCESS);
        // Starting from the opposite of the expected flag means a conversion that never writes it
        // fails the check.
        bool mirrored = !t.mirrored;
        IwVector3d scale(7, 7, 7);
        ASSERT_EQ(
            CvNlibObjectToTSLib::ConvertTransformation(rows.header, placement, mirrored, scale),
            t.status);
        if (t.status != 1000) {
            ExpectVectorNear(placement.GetOrigin(), IwVector3d(9, 9, 9), "origin");
            ExpectVectorNear(scale, IwVector3d(7, 7, 7), "scale");
            // Refused cases list no expected axes or scale, so the comparisons below do not apply
            // to them.
            continue;
        }
        ExpectVectorNear(placement.GetOrigin(), t.origin, "origin");
        ExpectVectorNear(placement.GetXAxis(), t.x, "x axis");
        ExpectVectorNear(placement.GetYAxis(), t.y, "y axis");
        ExpectVectorNear(scale, t.scale, "scale");
        EXPECT_EQ(mirrored, t.mirrored);
    }
}

TEST_F(TransformationConversionTest, NoMatrixGivesTheDefaultPlacement) {
    // Highest indices of -1 mean no rows at all. This counts as the identity, not as an error.
    const rmatrix empty{-1, -1, nullptr};
    IwAxis2Placement placement;
    ASSERT_EQ(placement.SetCanonical(IwVector3d(9, 9, 9), IwVector3d(0, 0, 1), IwVector3d(1, 0, 0)),
              IW_SUCCESS);
    bool mirrored = true;
    IwVector3d scale(7, 7, 7);
    ASSERT_EQ(CvNlibObjectToTSLib::ConvertTransformation(empty, placement, mirrored, scale), 1000);
    // Unlike a refused matrix, an empty one overwrites all the old outputs: the origin leaves (9,
    // 9, 9), the flag is cleared and the scale goes from 7 to 1.
    ExpectVectorNear(placement.GetOrigin(), IwVector3d(0, 0, 0), "origin");
    ExpectVectorNear(placement.GetZAxis(), IwVector3d(0, 0, 1), "z axis");
    EXPECT_FALSE(mirrored);
    ExpectVectorNear(scale, IwVector3d(1, 1, 1), "scale");
}

} // namespace
