#pragma once

// A constraint model built through the solver's C API: a chain of N slots. Each slot is two
// circles joined by two segments tangent to both, and neighbouring slots hold an angle between
// their upper segments (the slots lie in a zig-zag, so the angles measure 120 and 240 degrees in
// turn, their apexes where the lines cross). The first slot's centres are fixed.

#include <cmath>
#include <vector>

#include "qsl/qsl.h"

namespace sx::bench {

constexpr double kSlotLength = 12;
constexpr double kSlotRadius = 2;
constexpr double kSlotTilt = 30;

inline unsigned long SlotNode(unsigned long model, double x, double y) {
    return qslAddNode(model, x, y, nullptr);
}

inline void SetValue(unsigned long model, unsigned long dimension, double value) {
    qslSetDimensionValue(model, dimension, value, QSL_EQUAL);
}

struct Slot {
    unsigned long upper;
    unsigned long first;
    unsigned long second;
};

// A slot from (x, y) in the direction of the angle (degrees): the circles' centres, their nodes
// on the circles, and the two segments offset by the radius on either side.
inline Slot AddSlot(unsigned long model, double x, double y, double degrees) {
    const double a = degrees * M_PI / 180;
    const double ux = std::cos(a);
    const double uy = std::sin(a);
    const double nx = -uy * kSlotRadius;
    const double ny = ux * kSlotRadius;
    const double ex = x + kSlotLength * ux;
    const double ey = y + kSlotLength * uy;
    // One node after the other, in the order of the arguments they are used as.
    const unsigned long c1 = SlotNode(model, x, y);
    const unsigned long c2 = SlotNode(model, ex, ey);
    const unsigned long r1 = SlotNode(model, x - kSlotRadius * ux, y - kSlotRadius * uy);
    const unsigned long r2 = SlotNode(model, ex + kSlotRadius * ux, ey + kSlotRadius * uy);
    const unsigned long first = qslAddCircle(model, c1, r1);
    const unsigned long second = qslAddCircle(model, c2, r2);
    const unsigned long u1 = SlotNode(model, x + nx, y + ny);
    const unsigned long u2 = SlotNode(model, ex + nx, ey + ny);
    const unsigned long l1 = SlotNode(model, x - nx, y - ny);
    const unsigned long l2 = SlotNode(model, ex - nx, ey - ny);
    const unsigned long upper = qslAddSegment(model, u1, u2);
    const unsigned long lower = qslAddSegment(model, l1, l2);
    for (unsigned long circle : {first, second}) {
        for (unsigned long segment : {upper, lower})
            qslAddConstraint(model, circle, segment, 0, QSL_TANGENT, 0);
    }
    return {upper, c1, c2};
}

// The chain with its angles as drawn and the first slot's centres fixed, resolved once.
inline unsigned long MakeSlotChain(int count, std::vector<unsigned long>& angles) {
    const unsigned long model = qslCreateModel();
    std::vector<Slot> slots;
    slots.reserve(static_cast<std::size_t>(count));
    double x = 0;
    double y = 0;
    for (int i = 0; i < count; ++i) {
        const double tilt = i % 2 == 0 ? kSlotTilt : -kSlotTilt;
        slots.push_back(AddSlot(model, x, y, tilt));
        x += (kSlotLength + 3 * kSlotRadius) * std::cos(tilt * M_PI / 180);
        y += (kSlotLength + 3 * kSlotRadius) * std::sin(tilt * M_PI / 180);
        if (i > 0) {
            const unsigned long angle = qslAddAngular(
                model, slots[static_cast<std::size_t>(i) - 1].upper, slots.back().upper, 0, 0, 0);
            SetValue(model, angle, i % 2 == 1 ? 120 : 240);
            angles.push_back(angle);
        }
    }
    qslAddConstraint(model, slots.front().first, 0, 0, QSL_UNMOVABLE, 0);
    qslAddConstraint(model, slots.front().second, 0, 0, QSL_UNMOVABLE, 0);
    qslResolve(model);
    return model;
}

} // namespace sx::bench
