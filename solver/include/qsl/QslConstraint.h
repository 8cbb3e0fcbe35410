#pragma once

#include "qsl/QslDimaint.h"

// Base of the geometric constraints: a rule over up to three entities, enabled from the start.
class QslConstraint : public QslDimaint {
public:
    // Leaves the model's constraint list.
    ~QslConstraint() override;

    void GetEntities(QslEntity*& e1, QslEntity*& e2, QslEntity*& e3) override;
    // Only for one of the three entities; any other entity changes nothing.
    void ReplaceEntity(QslEntity* oldEntity, QslEntity* newEntity) override;

protected:
    QslConstraint() { mbEnabled = true; }
    QslConstraint(const QslConstraint&) = default;
    QslConstraint& operator=(const QslConstraint&) = default;

    // Attaches the entities (the first must be set) and lists the constraint in the model, which
    // issues its handle. Unregistered, it returns 1 and belongs to whoever made it.
    unsigned long Create(QslModel* model, QslEntity* e1, QslEntity* e2, QslEntity* e3,
                         bool registered);

    QslEntity* mpEntity1 = nullptr;
    QslEntity* mpEntity2 = nullptr;
    QslEntity* mpEntity3 = nullptr;
};
