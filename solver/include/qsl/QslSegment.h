#pragma once

#include "geo/segment.h"
#include "qsl/QslPrimitive.h"

class QslColinear;

// A straight piece between a start and an end node, carried by a linear tracker; it may be
// aligned vertically or horizontally.
class QslSegment : public QslPrimitive {
public:
    QslSegment() = default;
    QslSegment(const QslSegment&) = default;
    QslSegment& operator=(const QslSegment&) = default;
    // Deletes the dimaints attached to it and leaves its nodes.
    ~QslSegment() override;

    QSLEntityType GetType() const override { return QSL_SEGMENT; }
    // The Geo segment between the current node positions.
    geobject& GetGeometry() override;
    // Movable when its own flag allows and one of its nodes is movable.
    bool IsMovable() const override;
    void SetTracker(QslTracker* tracker) override;
    void DetachTracker() override;
    g_point GetGeoCenter() override;
    QslNode* GetStart() const override { return mpStart; }
    QslNode* GetEnd() const override { return mpEnd; }
    QslNode* GetCenter() const override { return nullptr; }
    QSLEntityType GetAlignment() const override { return mAlignment; }
    // The same start and the same end; a reversed twin is another segment.
    bool SameAs(QslPrimitive* other) const override;
    QslOrientation FindOrientation() override;
    // Shorter than the model's linear play, unless a dimension joins its nodes.
    bool IsCollapsed() override;
    void ReplaceStart(QslNode* node) override { mpStart = node; }
    void ReplaceEnd(QslNode* node) override { mpEnd = node; }
    void ReplaceCenter(QslNode*) override {}
    // A new line through the segment's nodes that carries it.
    QslTracker* CreateTracker() override;

    // The handle, 0 when the nodes are the same or the model refuses the segment. Without a
    // tracker the segment gets a line of its own.
    unsigned long Create(QslModel* model, QslNode* start, QslNode* end, QslTracker* tracker);
    // Vertical (4) or horizontal (5), with the line that carries the segment; 0 drops the
    // alignment. Refused with error 7 for the alignment the segment has, 9 for a conflicting one
    // and 3 without a tracker.
    bool SetAlignment(QSLEntityType alignment);
    // Makes colinear constraints with the segments of the same alignment that meet this one at
    // its start and at its end; the constraint is shared by the two segments.
    void SetImplicitColinear();
    // Deletes those constraints on both sides.
    void RemoveImplicitColinear();
    // Clears whichever slot holds the constraint.
    void ForgetImplicitColinear(QslColinear* colinear);
    void Reverse();
    // The segment's direction, turned round when the segment reversed since its orientation was
    // recorded; the recorded orientation's direction when its nodes coincide.
    angle GetAngle();

private:
    // Shares the constraint made by the segment across the node; false when the slot is taken.
    bool SetImplicitColinear(QslNode* node, QslColinear* colinear);

    QslNode* mpStart = nullptr;
    QslNode* mpEnd = nullptr;
    QslColinear* mpStartColinear = nullptr;
    QslColinear* mpEndColinear = nullptr;
    QSLEntityType mAlignment = QSL_EMPTY;
    // Rewritten from the node positions whenever the geometry is asked for.
    segment mSegment;
};
