#pragma once

#include "qsl/QSLEntityType.h"

class QslModel;

// Root of every object a constraint model holds: it knows its model and reports its kind.
class QslObject {
public:
    virtual ~QslObject() = default;
    virtual QSLEntityType GetType() const = 0;

    QslModel* GetModel() const { return mpModel; }

protected:
    QslObject() = default;
    QslObject(const QslObject&) = default;
    QslObject& operator=(const QslObject&) = default;

    // Null until the object is created into a model.
    QslModel* mpModel = nullptr;
};
