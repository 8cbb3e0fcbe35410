#pragma once

#include "qsl/QslPool.h"

class QslDimension;
class QslModel;

// A condition that the resolve satisfies through an auxiliary implementation dimension; a second
// base of the constraints and distances that carry one. The model's condition pass asks whether
// it holds, creates or updates the implementation, solves it and adds it to the dimensions.
class QslCondition : public QslPooled {
public:
    explicit QslCondition(QslDimension* owner = nullptr) : mpOwner(owner) {}
    QslCondition(const QslCondition&) = default;
    QslCondition& operator=(const QslCondition&) = default;
    virtual ~QslCondition();

    // Deletes the implementation, or only disables it when it is the owner.
    virtual void RemoveImplementationDim();
    virtual bool IsConditionImplemented();
    // Makes the owner the implementation; the flag says whether it must be added to the model.
    virtual QslDimension* CreateImplementationDim(bool* addToModel);
    virtual QslDimension* UpdateImplementationDim();
    // Needs an implementation dimension.
    virtual void AddImplementationToDimensions(QslModel* model);
    // A dimension this condition owns is being deleted: the implementation is gone.
    virtual void ForgetDimension(QslDimension*) { mpImplementationDim = nullptr; }

    void SetImplementationDim(QslDimension* dimension) { mpImplementationDim = dimension; }
    QslDimension* GetImplementationDim() const { return mpImplementationDim; }
    // The dimension that carries the condition, null for constraints.
    QslDimension* GetOwner() const { return mpOwner; }

protected:
    QslDimension* mpImplementationDim = nullptr;
    QslDimension* mpOwner = nullptr;
};
