// The constraint solver through its C API on a chain of N slots: each slot is two circles joined
// by two segments tangent to both, and neighbouring slots hold an angle between their upper
// segments (the slots lie in a zig-zag, so the angles measure 120 and 240 degrees in turn, their
// apexes where the lines cross). The first slot's centres are fixed; the resolve timed is the one
// after the last angle opened by a degree, which turns the last slot while every other dimension
// of the chain is checked and kept. "resolved" is the share of rounds that ended without error.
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
    // One node after the other, in the order of the arguments they are used as.
    const unsigned long c1 = Node(model, x, y);
    const unsigned long c2 = Node(model, ex, ey);
    const unsigned long r1 = Node(model, x - kRadius * ux, y - kRadius * uy);
    const unsigned long r2 = Node(model, ex + kRadius * ux, ey + kRadius * uy);
    const unsigned long first = qslAddCircle(model, c1, r1);
    const unsigned long second = qslAddCircle(model, c2, r2);
    const unsigned long u1 = Node(model, x + nx, y + ny);
    const unsigned long u2 = Node(model, ex + nx, ey + ny);
    const unsigned long l1 = Node(model, x - nx, y - ny);
    const unsigned long l2 = Node(model, ex - nx, ey - ny);
    const unsigned long upper = qslAddSegment(model, u1, u2);
    const unsigned long lower = qslAddSegment(model, l1, l2);
    for (unsigned long circle : {first, second}) {
        for (unsigned long segment : {upper, lower})
            qslAddConstraint(model, circle, segment, 0, QSL_TANGENT, 0);
    }
    return {upper, c1, c2};
}

// The chain with its angles as drawn and the first slot's centres fixed, resolved once.
unsigned long MakeChain(int count, std::vector<unsigned long>& angles) {
    const unsigned long model = qslCreateModel();
    std::vector<Slot> slots;
    slots.reserve(static_cast<std::size_t>(count));
    double x = 0;
    double y = 0;
    for (int i = 0; i < count; ++i) {
        const double tilt = i % 2 == 0 ? kTilt : -kTilt;
        slots.push_back(AddSlot(model, x, y, tilt));
        x += (kLength + 3 * kRadius) * std::cos(tilt * M_PI / 180);
        y += (kLength + 3 * kRadius) * std::sin(tilt * M_PI / 180);
        if (i > 0) {
            const unsigned long angle = qslAddAngular(
                model, slots[static_cast<std::size_t>(i) - 1].upper, slots.back().upper, 0, 0, 0);
            Value(model, angle, i % 2 == 1 ? 120 : 240);
            angles.push_back(angle);
        }
    }
    qslAddConstraint(model, slots.front().first, 0, 0, QSL_UNMOVABLE, 0);
    qslAddConstraint(model, slots.front().second, 0, 0, QSL_UNMOVABLE, 0);
    qslResolve(model);
    return model;
}

// Each round builds the chain afresh (untimed) and times the resolve that turns the last slot by
// a degree.
void BM_ResolveSlots(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int resolved = 0;
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<unsigned long> angles;
        const unsigned long model = MakeChain(count, angles);
        Value(model, angles.back(), angles.size() % 2 == 1 ? 121 : 241);
        state.ResumeTiming();
        benchmark::DoNotOptimize(qslResolve(model));
        state.PauseTiming();
        resolved += qslGetLastError(model) == QSL_NO_ERROR ? 1 : 0;
        ++rounds;
        qslDeleteModel(model);
        state.ResumeTiming();
    }
    state.counters["resolved"] = rounds == 0 ? 0 : static_cast<double>(resolved) / rounds;
}

} // namespace

BENCHMARK(BM_ResolveSlots)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
