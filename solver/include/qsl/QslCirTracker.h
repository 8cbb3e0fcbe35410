#pragma once

#include "qsl/QslTracker.h"

// The circle that carries circles and arcs and the nodes on them.
class QslCirTracker : public QslTracker {
public:
    QSLEntityType GetType() const override { return QSL_CIRCULAR_TRACKER; }
    virtual double GetRadius() const = 0;

protected:
    explicit QslCirTracker(QslModel* model) : QslTracker(model) {}
};
