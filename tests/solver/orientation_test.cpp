/*
 * Pins down how QslOrientation sorts a delta into nine classes, numbered 0 to 8, and what it
 * derives from the class: equality, reversed deltas and an angle. OfClass supplies a reference
 * object for a class number, so the later tests rest on the classification checked first.
 * IsIdentical asks for the same class, while == is looser and depends on operand order once class
 * 0 is involved.
 */
#include <gtest/gtest.h>

#include "geo/angle.h"
#include "geo/g_point.h"
#include "qsl/QslOrientation.h"

namespace {

// One delta of each class, by class number.
QslOrientation OfClass(int type) {
    static const double deltas[9][2] = {{0, 0}, {0, 1},  {1, 0},   {-1, 0}, {0, -1},
                                        {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    return QslOrientation(deltas[type][0], deltas[type][1]);
}

struct Classified {
    double dx;
    double dy;
    int type;
};

TEST(QslOrientationTest, DeltasFallIntoTheirClassesAtTheStrictBoundaries) {
    // A component of 0.005 counts as zero, one of 0.01 does not: (0.005, 0.02) is class 1 although
    // its ratio of 4 would otherwise be diagonal. Beyond that the ratio decides. With dx 1, dy
    // from 0.1 to 10 is diagonal, 0.0999 is horizontal and 10.001 vertical.
    const Classified cases[] = {
        {0, 0, 0},      {0.005, 0, 0},  {0.005, -0.009, 0}, {0.005, 0.02, 1}, {0.005, -0.02, 4},
        {0.01, 0, 2},   {1, 0, 2},      {-1, 0, 3},         {1, 0.1, 5},      {1, 0.0999, 2},
        {1, 10, 5},     {1, 10.001, 1}, {1, -10, 8},        {-1, 10, 6},      {-1, 10.5, 1},
        {-1, -10.5, 4}, {2, -0.1, 2},   {-2, 0.1, 3},       {-1, -1, 7},      {-3, 2, 6},
    };
    for (const Classified& c : cases) {
        // Trying all nine classes also catches a delta that matches a second class.
        for (int type = 0; type <= 8; ++type) {
            EXPECT_EQ(QslOrientation(c.dx, c.dy).IsIdentical(OfClass(type)), type == c.type)
                << "(" << c.dx << ", " << c.dy << ") against class " << type;
        }
    }
}

TEST(QslOrientationTest, PointsClassifyTheDeltaFromTheFirstToTheSecond) {
    g_point a(2, 3);
    g_point b(2, 5);
    EXPECT_TRUE(QslOrientation(a, b).IsIdentical(OfClass(1)));
    EXPECT_TRUE(QslOrientation(b, a).IsIdentical(OfClass(4)));
    EXPECT_TRUE(QslOrientation().IsIdentical(OfClass(0)));
}

TEST(QslOrientationTest, DeltasGiveTheReverseOfTheClassifiedDirection) {
    const double expected[9][2] = {{0, 0},   {0, -1}, {-1, 0}, {1, 0}, {0, 1},
                                   {-1, -1}, {1, -1}, {1, 1},  {-1, 1}};
    for (int type = 0; type <= 8; ++type) {
        // Nonzero starting values show that class 0 writes its zeros instead of leaving the
        // arguments alone.
        double dx = 5;
        double dy = 5;
        OfClass(type).GetDeltas(dx, dy);
        EXPECT_EQ(dx, expected[type][0]) << type;
        EXPECT_EQ(dy, expected[type][1]) << type;
    }
}

TEST(QslOrientationTest, OnlyOppositeClassesDiffer) {
    // Row a holds the classes whose deltas have a negative dot product with that of a. For 5, (1,
    // 1), these are (-1, 0), (0, -1) and (-1, -1); the perpendicular 6 and 8 still compare equal.
    const int opposites[9][3] = {{0, 0, 0}, {4, 7, 8}, {3, 6, 7}, {2, 5, 8}, {1, 5, 6},
                                 {3, 4, 7}, {2, 4, 8}, {1, 2, 5}, {1, 3, 6}};
    // Starts at 1 because class 0 on the left equals only itself, which row 0 does not express.
    for (int a = 1; a <= 8; ++a) {
        for (int b = 0; b <= 8; ++b) {
            const bool opposite =
                b == opposites[a][0] || b == opposites[a][1] || b == opposites[a][2];
            EXPECT_EQ(OfClass(a) == OfClass(b), !opposite) << a << " vs " << b;
            EXPECT_EQ(OfClass(a) != OfClass(b), opposite) << a << " vs " << b;
            EXPECT_EQ(OfClass(a).IsIdentical(OfClass(b)), a == b) << a << " vs " << b;
        }
    }
}

TEST(QslOrientationTest, AnglesAreTheClassDirectionsWithTheHorizontalsSwapped) {
    // Class 2, (1, 0), gives 180 and class 3 gives 0, yet the diagonals are not mirrored: (1, 1)
    // stays at 45.
    const double degrees[9] = {0, 90, 180, 0, -90, 45, 135, 225, -45};
    for (int type = 0; type <= 8; ++type) {
        angle expected(degrees[type]);
        EXPECT_TRUE(OfClass(type).GetAngle() == expected) << type;
    }
}

TEST(QslOrientationTest, TwoAnglesRecordWhetherTheFirstIsSmaller) {
    angle small(30.0);
    angle large(45.0);
    const QslOrientation ascending(small, large);
    const QslOrientation descending(large, small);
    const QslOrientation equal(small, small);
    EXPECT_FALSE(ascending.IsIdentical(descending));
    // Equal angles are recorded like a larger first angle, since the comparison is strict.
    EXPECT_TRUE(descending.IsIdentical(equal));
    EXPECT_FALSE(ascending == OfClass(0));
    double dx = 1;
    double dy = 1;
    ascending.GetDeltas(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(double(descending.GetAngle()), 0);
}

TEST(QslOrientationTest, TheVanishingClassEqualsOnlyItself) {
    EXPECT_TRUE(OfClass(1) == OfClass(0));
    EXPECT_FALSE(OfClass(0) == OfClass(1));
    EXPECT_TRUE(OfClass(0) != OfClass(1));
    EXPECT_TRUE(OfClass(0) == OfClass(0));
}

} // namespace
