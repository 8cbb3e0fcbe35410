#pragma once

#include "geo/arc.h"
#include "qsl/QslCircle.h"

class QslCirTracker;

// A circle piece running counter-clockwise from a start to an end node about a centre node.
class QslArc : public QslCircle {
public:
    QslArc() = default;
    QslArc(QslArc& other) = default;
    QslArc& operator=(const QslArc&) = default;
    // Leaves its end and centre nodes; the circle part does the rest.
    ~QslArc() override;

    QSLEntityType GetType() const override { return QSL_ARC; }
    // The Geo arc through the current node positions.
    geobject& GetGeometry() override;
    void SetTracker(QslTracker* tracker) override;
    void DetachTracker() override;
    // The point halfway along the arc.
    g_point GetGeoCenter() override;
    QslNode* GetEnd() const override { return mpEnd; }
    // The direction from the centre to the arc's midpoint.
    QslOrientation FindOrientation() override;
    // Collapsed as a circle, or a sweep below the model's angular play.
    bool IsCollapsed() override;
    void ReplaceEnd(QslNode* node) override { mpEnd = node; }

    // The handle, 0 when two of the nodes are the same or the model refuses the arc. Without a
    // tracker the arc gets a circle of its own.
    unsigned long Create(QslModel* model, QslNode* center, QslNode* start, QslNode* end,
                         QslCirTracker* tracker);

private:
    QslNode* mpEnd = nullptr;
    // Rewritten from the node positions whenever the geometry is asked for.
    arc mArc;
};
