#pragma once

#include "qsl/QslObject.h"

class QslEntity;

// Base of dimensions and constraints: a rule over entities with a weight and an enabled flag.
class QslDimaint : public QslObject {
public:
    // Takes a weighted dimaint off its model's weighted lists.
    ~QslDimaint() override;

    // The dimaint's first, second and third entity, null where it has none.
    virtual void GetEntities(QslEntity*& e1, QslEntity*& e2, QslEntity*& e3) = 0;
    virtual bool IsImplemented() const = 0;
    virtual void SetEnabled(bool enabled) { mbEnabled = enabled; }

    bool IsEnabled() const { return mbEnabled; }
    // 0 means unweighted; a weighted dimaint may be switched off when the model has no solution.
    int GetWeight() const { return mWeight; }

protected:
    QslDimaint() = default;

    int mWeight = 0;
    bool mbEnabled = false;
};
