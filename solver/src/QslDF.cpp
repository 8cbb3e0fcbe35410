/*
 * Answers whether a node and its tracker can still move, whether a tracker is involved, and which
 * subject tracker serves a dimension.
 */
#include "qsl/QslDF.h"

#include "qsl/QslDimension.h"
#include "qsl/QslNode.h"
#include "qsl/QslTracker.h"

bool QslDF::IsFree() const {
    if (!mpNode->IsMovable() || mpNode->GetLock(mpGuide) != 0)
        return false;
    return mpTracker == nullptr || (mpTracker->IsMovable() && mpTracker->GetStatus() != QSL_FIXED);
}

bool QslDF::Uses(QslTracker* tracker) const {
    if (tracker != mpTracker && tracker != mpGuide)
        return false;
    // A guide centred on the node makes the answer false for both trackers.
    return mpGuide == nullptr || mpGuide->GetCenter() != mpNode;
}

QslTracker* QslDF::GetSubject(QslDimension* dimension, QslTrackerSolution* solution) const {
    if (mpTracker == nullptr || mpTracker->GetType() != QSL_LINEAR_TRACKER)
        return nullptr;
    QslNode* other = dimension->GetOtherNode(mpNode);
    return other != nullptr ? mpTracker->GetSubject(other, solution) : nullptr;
}
