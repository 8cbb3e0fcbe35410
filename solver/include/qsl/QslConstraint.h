#pragma once

#include "qsl/QslDimaint.h"

// Base of the geometric constraints: a rule over up to three entities, enabled from the start.
class QslConstraint : public QslDimaint {
public:
    void GetEntities(QslEntity*& e1, QslEntity*& e2, QslEntity*& e3) override {
        e1 = mpEntity1;
        e2 = mpEntity2;
        e3 = mpEntity3;
    }

protected:
    QslConstraint() { mbEnabled = true; }

    QslEntity* mpEntity1 = nullptr;
    QslEntity* mpEntity2 = nullptr;
    QslEntity* mpEntity3 = nullptr;
};
