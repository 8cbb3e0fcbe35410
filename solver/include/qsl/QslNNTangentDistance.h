#pragma once

#include "qsl/QslNNDistance.h"

class QslCirTracker;

// A node-node distance whose value is the radius of a circle: the distance from a circle's
// centre to the point where a segment touches it.
class QslNNTangentDistance : public QslNNDistance {
public:
    void SetCirTracker(QslCirTracker* tracker) { mpCirTracker = tracker; }
    // The circle's radius; 0 without a circle.
    double GetValue(QslDF*) const override;

private:
    QslCirTracker* mpCirTracker = nullptr;
};
