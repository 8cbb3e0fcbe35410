// The crossing of two lines that the node positioning computes in place must be, bit for bit,
// the point the geometry library's crossing operator gives, and must be missing exactly when the
// library finds no crossing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "QslLineCrossing.h"
#include "geo/g_point.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/tolerance.h"

namespace {

std::uint64_t Bits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Compares the two computations for one pair of lines; the point starts where a node would be.
void ExpectSameCrossing(LINE first, LINE second) {
    line a(first);
    line b(second);
    geolist_ref crossings = a % b;
    const G_POINT start{3.25, -7.5};
    g_point expected(start.x, start.y);
    const bool libraryCrosses = crossings.count() == 1 && (expected = crossings);
    G_POINT actual = start;
    const bool crosses = QslCrossLines(first, second, actual);
    SCOPED_TRACE(testing::Message() << "lines (" << first.ltan << ", " << first.laxe << ") and ("
                                    << second.ltan << ", " << second.laxe << ")");
    ASSERT_LE(crossings.count(), 1);
    ASSERT_EQ(crosses, libraryCrosses);
    EXPECT_EQ(Bits(actual.x), Bits(crosses ? expected.rec.x : start.x));
    EXPECT_EQ(Bits(actual.y), Bits(crosses ? expected.rec.y : start.y));
}

TEST(LineCrossing, MatchesTheLibraryOnTheCasesOfItsBranches) {
    const double dif = GeoDif();
    const struct {
        LINE first;
        LINE second;
    } cases[] = {
        {{0.0, 1.0}, {100001.0, 3.0}},        // horizontal, vertical
        {{100001.0, 3.0}, {0.0, 1.0}},        // vertical, horizontal
        {{100001.0, 3.0}, {100001.0, 4.0}},   // two verticals
        {{250000.0, 2.0}, {0.5, -1.0}},       // steeper than vertical counts as vertical
        {{0.5, -1.0}, {100001.0, 2.0}},       // a slanted line across a vertical
        {{0.5, -1.0}, {-2.0, 4.0}},           // two slanted lines
        {{0.5, -1.0}, {0.5, 4.0}},            // parallel
        {{0.5, -1.0}, {0.5, -1.0}},           // one line twice
        {{0.5, -1.0}, {0.5 + dif, 4.0}},      // slopes GeoDif apart: parallel still
        {{0.5, -1.0}, {0.5 + 3 * dif, 4.0}},  // just past GeoDif: a far crossing
        {{100000.99, 1.0}, {100001.0, 2.0}},  // nearly vertical beside a vertical
        {{1e-300, 1e300}, {-1e-300, -1e300}}, // parallel by the tolerance, huge intercepts
    };
    for (const auto& c : cases)
        ExpectSameCrossing(c.first, c.second);
}

// Slopes from every range the solver's trackers take: flat, moderate, steep, vertical and the
// ones near GeoDif apart, with intercepts small and large.
TEST(LineCrossing, MatchesTheLibraryOnRandomLines) {
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> kind(0, 5);
    auto slope = [&]() {
        switch (kind(random)) {
        case 0:
            return 0.0;
        case 1:
            return 100001.0;
        case 2:
            return unit(random) * 1e-6;
        case 3:
            return unit(random) * 1e5;
        default:
            return unit(random) * 10.0;
        }
    };
    auto intercept = [&]() { return unit(random) * (kind(random) < 3 ? 50.0 : 1e6); };
    for (int i = 0; i < 200000; ++i) {
        LINE first{slope(), intercept()};
        LINE second{slope(), intercept()};
        if (kind(random) == 0)
            second.ltan = first.ltan + unit(random) * 3 * GeoDif();
        ExpectSameCrossing(first, second);
        if (HasFailure())
            return;
    }
}

} // namespace
