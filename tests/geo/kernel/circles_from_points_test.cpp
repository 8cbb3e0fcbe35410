/*
 * Checks CircleChordAngle, which builds a circle from the two ends of a chord and a signed sweep,
 * and the input it refuses.
 */
#include "circles_from_points.h"
#include "kernel_fixture.h"

#include <cmath>
#include <numbers>

namespace {

struct ChordCase {
    double sweep;
    G_POINT centre;
    double radius;
};

class CircleChordAngleTable : public KernelTest, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(CircleChordAngleTable, PutsTheCentreBySweep) {
    const ChordCase& c = GetParam();
    CIRCLE out{};
    ASSERT_TRUE(CircleChordAngle(out, G_POINT{0, 0}, G_POINT{2, 0}, c.sweep));
    ExpectPoint(out.center, c.centre.x, c.centre.y);
    EXPECT_NEAR(out.radius, c.radius, 1e-12);
}

// Half the chord is 1, so the radius is 1 / sin(sweep / 2), √2 for a quarter turn. Three quarters
// of a turn gives the same circle as minus one quarter.
INSTANTIATE_TEST_SUITE_P(
    Table, CircleChordAngleTable,
    ::testing::Values(ChordCase{std::numbers::pi, {1, 0}, 1},
                      ChordCase{std::numbers::pi / 2, {1, 1}, std::sqrt(2.0)},
                      ChordCase{-std::numbers::pi / 2, {1, -1}, std::sqrt(2.0)},
                      ChordCase{3 * std::numbers::pi / 2, {1, -1}, std::sqrt(2.0)}));

// Refused are a sweep near zero, one beyond a full turn and ends only 0.005 apart.
TEST_F(KernelTest, CircleChordAngleRefusesDegenerateInput) {
    CIRCLE out{};
    EXPECT_FALSE(CircleChordAngle(out, G_POINT{0, 0}, G_POINT{2, 0}, 0.005));
    EXPECT_FALSE(CircleChordAngle(out, G_POINT{0, 0}, G_POINT{2, 0}, 7.0));
    EXPECT_FALSE(CircleChordAngle(out, G_POINT{1, 1}, G_POINT{1.005, 1}, std::numbers::pi));
}

} // namespace
