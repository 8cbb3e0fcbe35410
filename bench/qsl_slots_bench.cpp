// The constraint solver through its C API on a chain of N slots: each slot is two circles of
// fixed radii a fixed distance apart, joined by two segments tangent to both, and neighbouring
// slots hold an angle between their upper segments. The slots lie in a zig-zag (the angles
// measure 120 and 240 degrees in turn); the first slot's circles are fixed, and before every
// resolve the angles open or close by 5 degrees, so that every slot turns.
#include "qsl/qsl.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kLength = 12;
constexpr double kRadius = 2;
constexpr double kTilt = 30;

unsigned long Node(unsigned long model, double x, double y) {
    return qslAddNode(model, x, y, nullptr);
}

void Value(unsigned long model, unsigned long dimension, double value) {
    qslSetDimensionValue(model, dimension, value, QSL_EQUAL);
}

struct Slot {
    unsigned long upper;
    unsigned long first;
    unsigned long second;
};

// A slot from (x, y) in the direction of the angle (degrees): the circles' centres, their nodes
// on the circles, and the two segments offset by the radius on either side.
Slot AddSlot(unsigned long model, double x, double y, double degrees) {
    const double a = degrees * M_PI / 180;
    const double ux = std::cos(a);
    const double uy = std::sin(a);
    const double nx = -uy * kRadius;
    const double ny = ux * kRadius;
    const double ex = x + kLength * ux;
    const double ey = y + kLength * uy;
    const unsigned long c1 = Node(model, x, y);
    const unsigned long c2 = Node(model, ex, ey);
    const unsigned long first = qslAddCircle(model, c1, Node(model, x - kRadius * ux, y - kRadius * uy));
    const unsigned long second =
        qslAddCircle(model, c2, Node(model, ex + kRadius * ux, ey + kRadius * uy));
    const unsigned long upper =
        qslAddSegment(model, Node(model, x + nx, y + ny), Node(model, ex + nx, ey + ny));
    const unsigned long lower =
        qslAddSegment(model, Node(model, x - nx, y - ny), Node(model, ex - nx, ey - ny));
    Value(model, qslAddRadial(model, first, 0), kRadius);
    Value(model, qslAddRadial(model, second, 0), kRadius);
    Value(model, qslAddDistance(model, c1, c2, QSL_DISTANCE, 0), kLength);
    for (unsigned long circle : {first, second}) {
        for (unsigned long segment : {upper, lower})
            qslAddConstraint(model, circle, segment, 0, QSL_TANGENT, 0);
    }
    return {upper, c1, c2};
}

void BM_ResolveSlots(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const unsigned long model = qslCreateModel();
    std::vector<Slot> slots;
    std::vector<unsigned long> angles;
    slots.reserve(static_cast<std::size_t>(count));
    double x = 0;
    double y = 0;
    for (int i = 0; i < count; ++i) {
        const double tilt = i % 2 == 0 ? kTilt : -kTilt;
        slots.push_back(AddSlot(model, x, y, tilt));
        x += (kLength + 3 * kRadius) * std::cos(tilt * M_PI / 180);
        y += (kLength + 3 * kRadius) * std::sin(tilt * M_PI / 180);
        if (i > 0) {
            angles.push_back(
                qslAddAngular(model, slots[static_cast<std::size_t>(i) - 1].upper, slots.back().upper,
                              0, 0, 0));
        }
    }
    qslAddConstraint(model, slots.front().first, 0, 0, QSL_UNMOVABLE, 0);
    qslAddConstraint(model, slots.front().second, 0, 0, QSL_UNMOVABLE, 0);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double delta = round++ % 2 == 0 ? 5.0 : -5.0;
        for (std::size_t i = 0; i < angles.size(); ++i)
            Value(model, angles[i], i % 2 == 0 ? 120 + delta : 240 - delta);
        state.ResumeTiming();
        benchmark::DoNotOptimize(qslResolve(model));
    }
    state.counters["resolved"] = qslIsResolved(model) ? 1 : 0;
    qslDeleteModel(model);
}

} // namespace

BENCHMARK(BM_ResolveSlots)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
