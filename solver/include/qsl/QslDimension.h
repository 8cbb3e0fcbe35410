#pragma once

#include "qsl/QSLStatusType.h"
#include "qsl/QslDimaint.h"

class QslCondition;
class QslDF;
class QslEntity;
class QslNode;
class QslTracker;

// Base of the dimensional rules: a value kept between two measured entities (one for a radius).
class QslDimension : public QslDimaint {
public:
    void GetEntities(QslEntity*& e1, QslEntity*& e2, QslEntity*& e3) override {
        e1 = GetStart();
        e2 = GetEnd();
        e3 = nullptr;
    }
    // The same kind between the same two entities, in either order.
    virtual bool SameAs(QslDimension* other) const;
    virtual QslEntity* GetStart() const { return mpStart; }
    virtual QslEntity* GetEnd() const { return mpEnd; }
    // The tracker the dimension uses for the node; null unless a kind says otherwise.
    virtual QslTracker* GetTracker(QslNode*) const { return nullptr; }
    // The status of the dimension's sides, with the degree of freedom that fixed them.
    virtual void SetStatus(QSLStatusType status, QslDF* df) = 0;
    // Whether the dimension's value or bracket holds in the current geometry.
    virtual bool IsConditionImplemented() const = 0;
    // Turns a bracket into an equality with a value that meets it.
    virtual void SwitchToEqualence() = 0;

    // The condition this dimension implements; null for the dimensions a host asked for.
    QslCondition* GetOwner() const { return mpOwner; }
    // An auxiliary dimension that the model deletes in its extra-rule clean-up.
    bool IsExtraRule() const { return mbExtraRule; }
    void SetExtraRule() { mbExtraRule = true; }

protected:
    QslDimension() = default;

    QslEntity* mpStart = nullptr;
    QslEntity* mpEnd = nullptr;
    QslCondition* mpOwner = nullptr;
    bool mbExtraRule = false;
};
