#pragma once

#include "qsl/QslPool.h"

class QslDimension;
class QslNode;
class QslTracker;
class QslTrackerSolution;

// One way in which a node can move: the node slides along the guide (along nothing when the guide
// is null) while the tracker, when set, is re-solved to keep passing through it. The dimensions
// enumerate these when they look for a way to satisfy themselves.
class QslDF : public QslPooled {
public:
    QslDF(QslNode* node, QslTracker* tracker, QslTracker* guide)
        : mpNode(node), mpTracker(tracker), mpGuide(guide) {}

    // The node is movable and not locked on its guide, and the tracker, if any, may follow.
    bool IsFree() const;
    // The tracker is this DF's tracker or guide, and the node is not the guide's centre.
    bool Uses(QslTracker* tracker) const;
    // When the tracker is a line and the dimension names another node for this DF's node, the
    // entry of the solution for that other node's place on the line; otherwise null.
    QslTracker* GetSubject(QslDimension* dimension, QslTrackerSolution* solution) const;

    // Null in the double-node DF of the node-node distances.
    QslNode* mpNode;
    QslTracker* mpTracker;
    QslTracker* mpGuide;
};
