#pragma once

class QslDimension;

// A condition that the resolve satisfies through an auxiliary implementation dimension; a second
// base of the constraints and distances that carry one.
class QslCondition {
public:
    explicit QslCondition(QslDimension* owner = nullptr) : mpOwner(owner) {}
    virtual ~QslCondition() = default;

    virtual bool IsConditionImplemented() = 0;

    // The dimension that carries the condition, null for constraints.
    QslDimension* GetOwner() const { return mpOwner; }

protected:
    QslDimension* mpImplementationDim = nullptr;
    QslDimension* mpOwner = nullptr;
};
