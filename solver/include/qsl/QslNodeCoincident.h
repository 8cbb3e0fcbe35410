#pragma once

#include "qsl/QslNNDistance.h"

// Two nodes kept at one place: an enabled node-node distance of 0 that takes no other value.
class QslNodeCoincident : public QslNNDistance {
public:
    // Leaves the model before the distance part goes.
    ~QslNodeCoincident() override;

    QSLEntityType GetType() const override { return QSL_COINCIDENT; }
    // Listed in the model and enabled as "=" 0; the handle, or 0 as the distance refuses.
    unsigned long Create(QslModel* model, QslNode* a, QslNode* b);
    using QslDimension::SetValue;
    bool SetValue(double, QSLDimensionType) override { return false; }
    double GetValue(QslDF*) const override { return 0.0; }
    // As the distance; when it finds nothing, a solution that only an already met coincidence
    // lets pass.
    QslDimSolution* Solve(QslDF* df) override;
};
