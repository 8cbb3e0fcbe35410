#pragma once

#include "geo/g_point.h"
#include "qsl/QslEntity.h"
#include "qsl/QslOrientation.h"

class QslNode;
class QslTracker;

// Base of segments, circles and arcs: a drawn element between nodes, carried by exactly one
// tracker. It owns no coordinates: its geometry comes from its nodes and its tracker.
class QslPrimitive : public QslEntity {
public:
    // Leaves its tracker (deleting a tracker it was the last primitive of) and its model.
    ~QslPrimitive() override;

    // Tells every attached dimaint of the node replacement.
    void UpdateDimaints(QslNode* oldNode, QslNode* newNode) override;
    // Fixes or frees the carrying tracker; the primitive's own flag stays.
    void SetMovable(bool movable) override;
    // Leaves the old tracker and registers the primitive's nodes with the new one.
    virtual void SetTracker(QslTracker* tracker) = 0;
    virtual void DetachTracker() = 0;
    virtual g_point GetGeoCenter() = 0;
    virtual QslNode* GetStart() const = 0;
    // Null for a circle.
    virtual QslNode* GetEnd() const = 0;
    // Null for a segment.
    virtual QslNode* GetCenter() const = 0;
    // 0, or 4 vertical and 5 horizontal for an aligned segment.
    virtual QSLEntityType GetAlignment() const { return QSL_EMPTY; }
    // The other primitive duplicates this one.
    virtual bool SameAs(QslPrimitive* other) const = 0;
    virtual QslOrientation FindOrientation() = 0;
    virtual bool IsCollapsed() = 0;
    virtual void ReplaceStart(QslNode* node) = 0;
    virtual void ReplaceEnd(QslNode* node) = 0;
    virtual void ReplaceCenter(QslNode* node) = 0;
    // A new tracker of the primitive's kind that carries it.
    virtual QslTracker* CreateTracker() = 0;

    QslTracker* GetTracker() const { return mpTracker; }
    void SetOrientation() { mOrientation = FindOrientation(); }
    QslOrientation GetOrientation() const { return mOrientation; }
    // The primitive turned round since its orientation was recorded.
    bool IsReversed() { return FindOrientation() != mOrientation; }
    void IncreaseColinearityCount() { ++mColinearityCount; }
    void DecreaseColinearityCount() { --mColinearityCount; }
    short GetColinearityCount() const { return mColinearityCount; }

    // The end for the start, the start for the end, else null.
    QslNode* GetOtherNode(QslNode* node) const;
    // This primitive's start or end that the other one starts or ends at.
    QslNode* GetCommonNode(QslPrimitive* other) const;
    // Moves the primitive from its old start node to the new one.
    void SetStart(QslNode* node);
    void SetEnd(QslNode* node);
    // Replaces the node in whichever role it plays, in the dimaints and the tracker too; the
    // nodes' own primitive lists are the caller's.
    bool ReplaceNode(QslNode* oldNode, QslNode* newNode);
    // Joins the other primitive, which shares a node with this one, into this one; the other
    // primitive and the shared node are deleted.
    void Merge(QslPrimitive* other);
    // Drags the primitive's locus through the point and puts its start (and centre) back on it.
    void SetPosition(double x, double y);

protected:
    QslPrimitive() = default;
    QslPrimitive(const QslPrimitive&) = default;
    QslPrimitive& operator=(const QslPrimitive&) = default;

    // Lists the primitive in the model and returns its handle, 0 when the model refuses it. Once
    // listed, the primitive belongs to the model, so that deleting it unlists it.
    unsigned long ListIn(QslModel* model);
    // Leaves the current tracker for the new one and registers the nodes that lie on the locus
    // (the second may be null).
    void MoveTo(QslTracker* tracker, QslNode* first, QslNode* second);
    // Lists the node on the tracker when the node newly takes the tracker.
    void Register(QslNode* node, QslTracker* tracker);
    // Takes the node off the tracker when the node gave the tracker up.
    void Unregister(QslNode* node, QslTracker* tracker);

    // The narrow fields first, in the room behind the entity's flag.
    short mColinearityCount = 0;
    QslOrientation mOrientation;
    QslTracker* mpTracker = nullptr;
};
