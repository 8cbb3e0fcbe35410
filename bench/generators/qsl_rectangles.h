#pragma once

// Constraint models built through the solver's C API: N distorted rectangles (horizontal and
// vertical sides, a width and a height, one fixed corner each), N apart along the x axis.

#include <vector>

#include "qsl/qsl.h"

namespace sx::bench {

constexpr double kRectangleWidth = 10;
constexpr double kRectangleHeight = 7;
constexpr double kRectangleSpacing = 40;

// A model and the free corner of each rectangle (the one a drag step moves).
struct QslRectangles {
    unsigned long model = 0;
    std::vector<unsigned long> corners;
};

inline unsigned long QslSide(unsigned long model, unsigned long a, unsigned long b,
                             QSLEntityType direction) {
    const unsigned long segment = qslAddSegment(model, a, b);
    qslAddConstraint(model, segment, 0, 0, direction, 0);
    return segment;
}

inline QslRectangles MakeQslRectangles(int count) {
    QslRectangles built{qslCreateModel(), {}};
    const unsigned long m = built.model;
    built.corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double x = kRectangleSpacing * i;
        const unsigned long a = qslAddNode(m, x, 0, nullptr);
        const unsigned long b = qslAddNode(m, x + 11.0, 1.5, nullptr);
        const unsigned long c = qslAddNode(m, x + 9.5, 8.7, nullptr);
        const unsigned long d = qslAddNode(m, x + 1.2, 6.9, nullptr);
        const unsigned long bottom = QslSide(m, a, b, QSL_HORIZONTAL);
        const unsigned long right = QslSide(m, b, c, QSL_VERTICAL);
        QslSide(m, c, d, QSL_HORIZONTAL);
        QslSide(m, d, a, QSL_VERTICAL);
        qslAddConstraint(m, a, 0, 0, QSL_UNMOVABLE, 0);
        qslSetDimensionValue(m, qslAddDistance(m, bottom, 0, QSL_DISTANCE, 0), kRectangleWidth,
                             QSL_EQUAL);
        qslSetDimensionValue(m, qslAddDistance(m, right, 0, QSL_DISTANCE, 0), kRectangleHeight,
                             QSL_EQUAL);
        built.corners.push_back(c);
    }
    return built;
}

} // namespace sx::bench
