/*
 * Links a constraint to between one and three entities and, on request, to the model. The first
 * entity must not be null; the second and third may be.
 */
#include "qsl/QslConstraint.h"

#include "qsl/QslEntity.h"
#include "qsl/QslModel.h"

QslConstraint::~QslConstraint() {
    if (mpModel != nullptr)
        mpModel->RemoveConstraint(this);
}

void QslConstraint::GetEntities(QslEntity*& e1, QslEntity*& e2, QslEntity*& e3) {
    e1 = mpEntity1;
    e2 = mpEntity2;
    e3 = mpEntity3;
}

void QslConstraint::ReplaceEntity(QslEntity* oldEntity, QslEntity* newEntity) {
    QslEntity** slot = nullptr;
    for (QslEntity** candidate : {&mpEntity1, &mpEntity2, &mpEntity3}) {
        if (*candidate == oldEntity) {
            slot = candidate;
            break;
        }
    }
    // An entity this constraint does not hold changes nothing, and the base class is not told
    // either.
    if (slot == nullptr)
        return;
    *slot = newEntity;
    QslDimaint::ReplaceEntity(oldEntity, newEntity);
}

unsigned long QslConstraint::Create(QslModel* model, QslEntity* e1, QslEntity* e2, QslEntity* e3,
                                    bool registered) {
    mpModel = model;
    e1->AddDimaint(this);
    mpEntity1 = e1;
    if (e2 != nullptr) {
        e2->AddDimaint(this);
        mpEntity2 = e2;
    }
    if (e3 != nullptr) {
        e3->AddDimaint(this);
        mpEntity3 = e3;
    }
    // Without registration the result is a plain 1: it signals success to callers testing for
    // zero, but is no handle from the model.
    if (!registered)
        return 1;
    return model->AddConstraint(this);
}
