#pragma once

#include "qsl/QslPool.h"
#include "qsl/QslSerialOrder.h"

class QslDimaint;
class QslEntity;
class QslNode;
class QslTracker;

// The nodes and trackers that move rigidly with a node when a node-node distance is met by
// shifting them as one block. Grown from the node through its trackers and the other ends of its
// dimaints; the excluded node, tracker or dimaint stops the growth.
class QslShiftGroup : public QslPooled {
public:
    QslShiftGroup(QslNode* node, QslNode* excludedNode, QslTracker* excludedTracker,
                  QslDimaint* excludedDimaint)
        : mpNode(node), mpExcludedNode(excludedNode), mpExcludedTracker(excludedTracker),
          mpExcludedDimaint(excludedDimaint) {}

    // Whether both groups were set up for the same node and exclusions.
    bool SameKeys(const QslShiftGroup& other) const;
    // False when the group reaches the excluded node or tracker, or something that cannot move.
    bool Build();
    bool AddNode(QslNode* node);
    bool AddTracker(QslTracker* tracker);
    // Moves every node of the group, reporting it, and lets the trackers follow.
    void Shift(double dx, double dy);

    const QslSet<QslNode*, QslSerialOrder>& GetNodes() const { return mNodes; }
    const QslSet<QslTracker*, QslSerialOrder>& GetTrackers() const { return mTrackers; }

private:
    // Grows the group to the other end of the dimaint, when it is a node or a primitive.
    bool AddOtherEnd(QslDimaint* dimaint, QslEntity* from);

    QslNode* mpNode;
    QslNode* mpExcludedNode;
    QslTracker* mpExcludedTracker;
    QslDimaint* mpExcludedDimaint;
    QslSet<QslTracker*, QslSerialOrder> mTrackers;
    QslSet<QslNode*, QslSerialOrder> mNodes;
};
