#pragma once

#include "qsl/QslObject.h"

// Base of the geometric objects of a model: nodes, primitives and trackers.
class QslEntity : public QslObject {
protected:
    QslEntity() = default;
};
