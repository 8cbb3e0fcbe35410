/*
 * Base behaviour of a condition that a dimension can enforce. By default that dimension is the
 * owner, switched to equality and only borrowed; derived classes may create their own instead.
 */
#include "qsl/QslCondition.h"

#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"

QslCondition::~QslCondition() {
    QslCondition::RemoveImplementationDim();
}

void QslCondition::RemoveImplementationDim() {
    if (mpImplementationDim == nullptr)
        return;
    // A borrowed owner outlives the condition, so it is just disabled; any other implementation
    // dimension belongs to the condition and is deleted.
    if (mpImplementationDim == mpOwner)
        mpOwner->SetEnabled(false);
    else
        delete mpImplementationDim;
    mpImplementationDim = nullptr;
}

bool QslCondition::IsConditionImplemented() {
    return mpOwner != nullptr && mpOwner->IsConditionImplemented();
}

QslDimension* QslCondition::CreateImplementationDim(bool* addToModel) {
    if (mpOwner != nullptr)
        mpOwner->SwitchToEqualence();
    mpImplementationDim = mpOwner;
    *addToModel = false;
    return mpImplementationDim;
}

QslDimension* QslCondition::UpdateImplementationDim() {
    return nullptr;
}

void QslCondition::AddImplementationToDimensions(QslModel* model) {
    mpImplementationDim->SetStatus(QSL_FREE, nullptr);
    model->RemoveExtraRule(mpImplementationDim);
    model->AddDimension(mpImplementationDim);
}
