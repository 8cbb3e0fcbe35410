#pragma once

#include "qsl/QslConstraint.h"

class QslNode;

// Fixes a node by making it immovable while the constraint is enabled.
class QslUnmovable : public QslConstraint {
public:
    QslUnmovable() = default;
    QslUnmovable(const QslUnmovable&) = default;
    QslUnmovable& operator=(const QslUnmovable&) = default;
    // Frees the node again.
    ~QslUnmovable() override;

    QSLEntityType GetType() const override { return QSL_UNMOVABLE; }
    bool IsImplemented() const override { return true; }
    // Follows the node that a merge puts in place of its own.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;
    void SetEnabled(bool enabled) override;

    // The handle; 0 with error 7 for no node or one that is immovable already.
    unsigned long Create(QslModel* model, QslNode* node);

private:
    QslNode* mpNode = nullptr;
};
