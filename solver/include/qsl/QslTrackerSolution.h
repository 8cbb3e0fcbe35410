#pragma once

#include <vector>

#include "qsl/QslPool.h"

class QslNode;
class QslTracker;

// How a tracker follows a degree of freedom: per node of the solving tracker, in its node order,
// the tracker that node is to be re-placed on (null where the node stays or slides along), with
// the case that produced it (0 an ordinary follow, 1 a line turning about its pivot, 8 a circle's
// own re-solve, ...).
class QslTrackerSolution : public QslPooled {
public:
    QslTrackerSolution(short count, QslNode* subject, int kind) : mKind(kind), mpSubject(subject) {
        if (count >= 0)
            mTrackers.reserve(static_cast<std::size_t>(count));
    }

    void AddTracker(QslTracker* tracker) { mTrackers.push_back(tracker); }

    int mKind;
    // The node the solution was computed for; null when the tracker solved for no DF.
    QslNode* mpSubject;
    QslVector<QslTracker*> mTrackers;
};
