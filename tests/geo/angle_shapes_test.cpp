/*
 * Checks the angle taken from a polygon vertex, and what the general shape operations answer for
 * an angle.
 */
#include "list_fixture.h"
#include "shape_expect.h"

#include <cmath>
#include <numbers>

namespace {

using AngleShapes = ListTest;

// The right triangle (0,0), (4,0), (0,3), and an L whose vertex (1,1) turns inwards.
TEST_F(AngleShapes, InteriorAngleAtAPolygonVertex) {
    polygon triangle = PolygonOf({{0, 0}, {4, 0}, {0, 3}, {0, 0}});
    poly_member corner = triangle[0];
    poly_member sharp = triangle[1];
    EXPECT_NEAR(angle(corner).rad(), std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(angle(sharp).rad(), std::atan2(3.0, 4.0), 1e-9);

    // The triangle runs counterclockwise and this outline clockwise; the interior angle must not
    // depend on that.
    polygon l_shape = PolygonOf({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}});
    poly_member reflex = l_shape[3];
    angle a;
    a = reflex;
    EXPECT_NEAR(a.rad(), 3 * std::numbers::pi / 2, 1e-9);

    // A member of no polygon has no vertex angle.
    poly_member none;
    // The reflex value goes in first, so the zero below has to come from assigning none.
    a = reflex;
    a = none;
    EXPECT_EQ(a.rad(), 0.0);
    EXPECT_EQ(angle(none).rad(), 0.0);
}

TEST_F(AngleShapes, AnAngleHasAZeroFrameAndNoCrossingsOrPieces) {
    angle a(30.0);
    segment f = a.frame();
    ExpectEnds(f, 0, 0, 0, 0);
    ExpectFlags(f, 1, 1);

    circle c(1.0);
    for (const geolist_ref& r : {a % c, a << c, a >> c}) {
        // No crossings means an empty list, not a null body.
        EXPECT_NE(r.body, nullptr);
        EXPECT_EQ(r.count(), 0);
    }
}

} // namespace
