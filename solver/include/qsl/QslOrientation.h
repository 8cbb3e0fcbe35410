#pragma once

#include "geo/angle.h"

class g_point;

// A coarse direction class: the four axis directions, the four diagonal quadrants, 0 for a
// vanishing delta, and two classes that record the order of two angles. Primitives compare the
// orientation they were set up with against their current one to tell whether they turned round.
class QslOrientation {
public:
    QslOrientation() = default;
    // The direction from first to second.
    QslOrientation(g_point& first, g_point& second);
    QslOrientation(double dx, double dy);
    // 9 when the first angle is the smaller, else 10.
    QslOrientation(angle& first, angle& second);

    // Equal classes, or an axis or diagonal class and any class not opposite it.
    bool operator==(const QslOrientation& other) const;
    bool operator!=(const QslOrientation& other) const { return !(*this == other); }
    bool IsIdentical(QslOrientation other) const { return mType == other.mType; }
    // The classified direction, except 180 degrees for rightwards and 0 for leftwards.
    angle GetAngle() const;
    // The reverse of the classified direction as a unit-like delta.
    void GetDeltas(double& dx, double& dy) const;

private:
    void Create(double dx, double dy);

    int mType = 0;
};
