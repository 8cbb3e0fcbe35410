#pragma once

#include "geo/g_point.h"
#include "qsl/QslEntity.h"

// A point of the model: the only entity whose position the host sees.
class QslNode : public QslEntity {
public:
    QSLEntityType GetType() const override { return QSL_NODE; }
    // Whether the node lies where its trackers say.
    virtual bool IsConsistent() = 0;
    geobject& GetGeometry() override { return mPosition; }

    g_point& GetPoint() { return mPosition; }
    double& x() { return mPosition.x(); }
    double& y() { return mPosition.y(); }

protected:
    QslNode() = default;

    g_point mPosition;
};
