#pragma once

#include "qsl/QslCondition.h"
#include "qsl/QslConstraint.h"

class QslNode;
class QslPrimitive;

// Keeps a node on a segment, circle or arc that does not end at it: the node joins the
// primitive's tracker. On a segment or an arc it is also a condition, implemented when needed by
// a zero distance from the node to an end of the primitive.
class QslCoincident : public QslConstraint, public QslCondition {
public:
    QslCoincident() = default;
    QslCoincident(const QslCoincident&) = default;
    QslCoincident& operator=(const QslCoincident&) = default;
    // Takes the node off the primitive's tracker and leaves the model's conditions.
    ~QslCoincident() override;

    QSLEntityType GetType() const override { return QSL_COINCIDENT; }
    bool IsImplemented() const override { return true; }
    // Moves to a node or primitive that replaces its own.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;

    // Disabled, or the node on the primitive; else a free node on exactly one other tracker is
    // put on the nearest crossing of the two and fixed.
    bool IsConditionImplemented() override;
    // A zero distance from the node to the primitive's nearer end.
    QslDimension* CreateImplementationDim(bool* addToModel) override;
    // Once: the zero distance to the farther end instead.
    QslDimension* UpdateImplementationDim() override;
    void RemoveImplementationDim() override;

    // Node and primitive in either order; the handle, or 0 with error 8 when the node is on the
    // primitive's tracker already.
    unsigned long Create(QslModel* model, QslEntity* a, QslEntity* b);

private:
    // A zero distance from the node to the anchor; null when it cannot be made.
    QslDimension* TieToAnchor();
    void Forget(QslNode* node, QslPrimitive* primitive);
    void Join();

    QslNode* mpNode = nullptr;
    QslPrimitive* mpPrimitive = nullptr;
    QslNode* mpAnchor = nullptr;
};
