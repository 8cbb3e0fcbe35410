#pragma once

#include "qsl/QslEntity.h"

class QslNode;
class QslTracker;

// Base of segments, circles and arcs: a shape between nodes, carried by a tracker.
class QslPrimitive : public QslEntity {
public:
    virtual QslNode* GetStart() const = 0;
    // Null for a circle.
    virtual QslNode* GetEnd() const = 0;
    // Null for a segment.
    virtual QslNode* GetCenter() const = 0;
    // The other primitive duplicates this one.
    virtual bool SameAs(QslPrimitive* other) const = 0;

    QslTracker* GetTracker() const { return mpTracker; }

protected:
    QslPrimitive() = default;

    // The locus that carries the primitive; null before creation and during a tracker change.
    QslTracker* mpTracker = nullptr;
};
