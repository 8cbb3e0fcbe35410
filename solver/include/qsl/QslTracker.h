#pragma once

#include "qsl/QslEntity.h"

class QslNode;

// Base of the loci along which nodes move: linear trackers (lines) and circular ones (circles).
class QslTracker : public QslEntity {
public:
    // The centre node of a circular tracker; null for a linear one.
    virtual QslNode* GetCenter() const = 0;

protected:
    QslTracker() = default;
};
