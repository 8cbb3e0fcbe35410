// A long chain of slots, whose far end lies thousands of units from the origin: its positions
// carry rounding that no move can take off, and the resolve must still end at once.
#include "generators/qsl_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct At {
    double x;
    double y;
};

// The nodes in the order the chain made them: per slot the two centres, the two nodes on the
// circles, then the upper and the lower segment's ends.
constexpr std::size_t kNodesPerSlot = 8;
// A tangency holds to within the solver's snap distance.
constexpr double kSnap = 0.01;

std::vector<At> Positions(unsigned long model) {
    std::vector<At> nodes;
    qslRewind(model);
    double x = 0;
    double y = 0;
    while (qslGetNextNode(model, x, y) != 0)
        nodes.push_back({x, y});
    return nodes;
}

// From p to the nearest point of the segment ab.
double SegmentDistance(const At& p, const At& a, const At& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The angle in degrees, in [0, 180), between the lines of two segments.
double LineAngle(const At& a, const At& b, const At& c, const At& d) {
    double turn =
        (std::atan2(d.y - c.y, d.x - c.x) - std::atan2(b.y - a.y, b.x - a.x)) * 180 / M_PI;
    turn = std::fmod(turn, 180.0);
    return turn < 0 ? turn + 180 : turn;
}

} // namespace

TEST(SlotChain, AChainReachingPast4096UnitsResolvesAndTurnsItsLastSlot) {
    std::vector<unsigned long> angles;
    const unsigned long model = sx::bench::MakeSlotChain(300, angles);
    EXPECT_EQ(qslGetLastError(model), QSL_NO_ERROR);
    sx::bench::SetValue(model, angles.back(), angles.size() % 2 == 1 ? 121 : 241);
    qslResolve(model);
    EXPECT_EQ(qslGetLastError(model), QSL_NO_ERROR);
    qslDeleteModel(model);
}

// Turning one slot by a degree moves that slot alone: every segment still touches both circles
// of its slot (within the snap), the neighbours keep their 60 degrees between the upper lines, and
// the turned pair meets at 59 or 61. The second turn resolves the chain again, so that the
// tangencies that held through distances to a segment's end last time give those distances up and
// take new ones.
TEST(SlotChain, TurningOneSlotKeepsEveryTangencyAndTheOtherAngles) {
    constexpr int kSlots = 9;
    std::vector<unsigned long> angles;
    const unsigned long model = sx::bench::MakeSlotChain(kSlots, angles);
    ASSERT_EQ(qslGetLastError(model), QSL_NO_ERROR);
    const int dimensions = qslGetNumOfDimensions(model);
    for (int round = 0; round < 2; ++round) {
        const std::size_t turned = angles.size() - 1 - static_cast<std::size_t>(round);
        const double value = qslGetDimensionValue(model, angles[turned]);
        sx::bench::SetValue(model, angles[turned], value + 1);
        qslResolve(model);
        ASSERT_EQ(qslGetLastError(model), QSL_NO_ERROR) << "round " << round;
        EXPECT_EQ(qslGetNumOfDimensions(model), dimensions) << "round " << round;
        const std::vector<At> nodes = Positions(model);
        ASSERT_EQ(nodes.size(), kNodesPerSlot * kSlots);
        for (std::size_t slot = 0; slot < kSlots; ++slot) {
            const At* n = &nodes[slot * kNodesPerSlot];
            for (int end = 0; end < 2; ++end) {
                const At& centre = n[end];
                const double radius = std::hypot(n[2 + end].x - centre.x, n[2 + end].y - centre.y);
                EXPECT_NEAR(SegmentDistance(centre, n[4], n[5]), radius, kSnap) << "slot " << slot;
                EXPECT_NEAR(SegmentDistance(centre, n[6], n[7]), radius, kSnap) << "slot " << slot;
            }
        }
        for (std::size_t pair = 0; pair + 1 < kSlots; ++pair) {
            const At* a = &nodes[pair * kNodesPerSlot + 4];
            const At* b = &nodes[(pair + 1) * kNodesPerSlot + 4];
            const double between = LineAngle(a[0], a[1], b[0], b[1]);
            const double opened = std::min(between, 180 - between);
            const double turn = pair + 1 + static_cast<std::size_t>(round) >= angles.size() ? 1 : 0;
            EXPECT_NEAR(std::fabs(opened - 60), turn, 1e-6)
                << "round " << round << ", pair " << pair;
        }
    }
    qslDeleteModel(model);
}
