#pragma once

class QslNode;
class QslTracker;

// One way in which a node can move: the node slides along the guide (along nothing when the guide
// is null) while the tracker, when set, is re-solved to keep passing through it. The dimensions
// enumerate these when they look for a way to satisfy themselves.
class QslDF {
public:
    QslDF(QslNode* node, QslTracker* tracker, QslTracker* guide)
        : mpNode(node), mpTracker(tracker), mpGuide(guide) {}

    // The node is movable and not locked on its guide, and the tracker, if any, may follow.
    bool IsFree() const;
    // The tracker is this DF's tracker or guide, and the node is not the guide's centre.
    bool Uses(QslTracker* tracker) const;

    // Null in the double-node DF of the node-node distances.
    QslNode* mpNode;
    QslTracker* mpTracker;
    QslTracker* mpGuide;
};
