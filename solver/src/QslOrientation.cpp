#include "qsl/QslOrientation.h"

#include <cmath>

#include "geo/g_point.h"
#include "geo/tolerance.h"

namespace {

// The three classes of each axis and diagonal class whose directions lie more than a right angle
// away, indexed by class 1 to 8.
constexpr int kOpposites[9][3] = {{0, 0, 0}, {4, 7, 8}, {3, 6, 7}, {2, 5, 8}, {1, 5, 6},
                                  {3, 4, 7}, {2, 4, 8}, {1, 2, 5}, {1, 3, 6}};

// The reverse of each class's direction.
constexpr double kDeltas[11][2] = {{0, 0},  {0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1},
                                   {1, -1}, {1, 1},  {-1, 1}, {0, 0}, {0, 0}};

// The direction each class stands for, in degrees.
constexpr double kDegrees[11] = {0, 90, 180, 0, -90, 45, 135, 225, -45, 0, 0};

bool IsDirectional(int type) {
    return type >= 1 && type <= 8;
}

} // namespace

QslOrientation::QslOrientation(g_point& first, g_point& second) {
    Create(second.x() - first.x(), second.y() - first.y());
}

QslOrientation::QslOrientation(double dx, double dy) {
    Create(dx, dy);
}

QslOrientation::QslOrientation(angle& first, angle& second)
    : mType(first.value - second.value < 0.0 ? 9 : 10) {}

// Nearly horizontal (slope within 0.1) and steep (slope beyond 10) deltas snap to the axes.
void QslOrientation::Create(double dx, double dy) {
    const double snap = GeoSnap();
    if (std::fabs(dx) < snap) {
        if (std::fabs(dy) < snap)
            mType = 0;
        else
            mType = dy > 0 ? 1 : 4;
        return;
    }
    const double slope = dy / dx;
    const bool flat = -0.1 < slope && slope < 0.1;
    if (dx > 0) {
        if (flat)
            mType = 2;
        else if (dy > 0)
            mType = slope > 10 ? 1 : 5;
        else
            mType = slope < -10 ? 4 : 8;
        return;
    }
    if (flat)
        mType = 3;
    else if (dy > 0)
        mType = slope < -10 ? 1 : 6;
    else
        mType = slope > 10 ? 4 : 7;
}

bool QslOrientation::operator==(const QslOrientation& other) const {
    if (mType == other.mType)
        return true;
    if (!IsDirectional(mType))
        return false;
    for (int opposite : kOpposites[mType]) {
        if (other.mType == opposite)
            return false;
    }
    return true;
}

angle QslOrientation::GetAngle() const {
    return angle(kDegrees[mType]);
}

void QslOrientation::GetDeltas(double& dx, double& dy) const {
    dx = kDeltas[mType][0];
    dy = kDeltas[mType][1];
}
