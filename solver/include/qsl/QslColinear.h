#pragma once

#include "qsl/QslCondition.h"
#include "qsl/QslConstraint.h"

class QslPrimitive;

// Two segments on one line, or two arcs on one circle: the constraint merges their trackers, and
// for arcs about different centre nodes keeps the centres together with a zero distance, held as
// the condition's implementation so that it is let go of whichever goes first.
class QslColinear : public QslConstraint, public QslCondition {
public:
    QslColinear() = default;
    QslColinear(const QslColinear&) = default;
    QslColinear& operator=(const QslColinear&) = default;
    // Gives the primitives trackers of their own again where no other colinear constraint joins
    // them.
    ~QslColinear() override;

    QSLEntityType GetType() const override { return QSL_COLINEAR; }
    // Both primitives lie on one tracker.
    bool IsImplemented() const override;
    // Moves to a primitive that replaces one of its own and joins the trackers again.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;

    // The handle; 0 with error 3 for one primitive, different kinds, circles or trackers that do
    // not merge.
    unsigned long Create(QslModel* model, QslPrimitive* first, QslPrimitive* second);

private:
    // Puts both primitives on one tracker: the one that carries more keeps them.
    bool Attach();
    // Splits the shared tracker so that the primitives keep only the joins other constraints make.
    void Detach();

    QslPrimitive* mpPrimitive1 = nullptr;
    QslPrimitive* mpPrimitive2 = nullptr;
};
