#include <algorithm>

#include "QslPrefetch.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslConstraint.h"
#include "qsl/QslDimension.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslSymmetry.h"

void QslModel::Snapshot::Begin(std::size_t nodeCount, std::size_t trackerCount) {
    nodes.clear();
    lines.clear();
    circles.clear();
    nodes.reserve(nodeCount);
    lines.reserve(trackerCount);
}

void QslModel::Snapshot::Reverse() {
    std::reverse(nodes.begin(), nodes.end());
    std::reverse(lines.begin(), lines.end());
    std::reverse(circles.begin(), circles.end());
}

void QslModel::Snapshot::Keep(QslNode* node) {
    nodes.push_back(node->GetPoint().rec);
}

void QslModel::Snapshot::Keep(QslTracker* tracker) {
    if (tracker->GetType() == QSL_CIRCULAR_TRACKER)
        circles.push_back(static_cast<QslCirTracker*>(tracker)->GetCircle().rec);
    else if (tracker->GetType() == QSL_LINEAR_TRACKER)
        lines.push_back(static_cast<QslLinTracker*>(tracker)->GetLine().rec);
}

void QslModel::Save(Snapshot& snapshot) {
    const auto& trackers = Trackers();
    snapshot.Begin(mNodes.size(), trackers.size());
    QslVisitAhead(mNodes, [&snapshot](QslNode* node) { snapshot.Keep(node); });
    QslVisitAhead(trackers, [&snapshot](QslTracker* tracker) { snapshot.Keep(tracker); });
}

// Positions and loci go back without any report or invalidation, the circles and the lines each
// in the model's order. A snapshot shorter than the model's lists leaves the later nodes and
// trackers as they are.
void QslModel::Restore(const Snapshot& snapshot) {
    const std::size_t nodes = std::min(snapshot.nodes.size(), mNodes.size());
    for (std::size_t i = 0; i < nodes; ++i)
        mNodes[i]->GetPoint().rec = snapshot.nodes[i];
    std::size_t circles = 0;
    std::size_t lines = 0;
    for (QslTracker* tracker : Trackers()) {
        if (tracker->GetType() == QSL_CIRCULAR_TRACKER && circles < snapshot.circles.size())
            static_cast<QslCirTracker*>(tracker)->GetCircle().rec = snapshot.circles[circles++];
        else if (tracker->GetType() == QSL_LINEAR_TRACKER && lines < snapshot.lines.size())
            static_cast<QslLinTracker*>(tracker)->GetLine().rec = snapshot.lines[lines++];
    }
}

void QslModel::SavePreAdjustmentGeometry() {
    Save(mPreAdjust);
}

void QslModel::RestorePreAlignmentGeometry() {
    if (mPreAlign.nodes.empty())
        return;
    Restore(mPreAlign);
    for (QslNode* node : mNodes)
        node->SetStatus(QSL_FREE);
    for (QslTracker* tracker : Trackers())
        tracker->SetStatus(QSL_FREE);
    mbAligned = false;
}

void QslModel::RestorePreAdjustmentGeometry() {
    if (!mPreAdjust.nodes.empty())
        Restore(mPreAdjust);
}

void QslModel::ClearBackupGeometry() {
    for (Snapshot* snapshot : {&mPreAdjust, &mPreAlign})
        snapshot->Begin(0, 0);
}

bool QslModel::RestoreGeometry() {
    RestorePreAlignmentGeometry();
    if (!mbInDrag)
        QslNode::mbRepeatAlignment = true;
    if (!Align(false))
        return false;
    SavePreAdjustmentGeometry();
    for (QslDimension* dimension : mDimensions)
        dimension->CalculateOrientation();
    // The distances of a symmetric pair measured with both nodes on one side of the centre would
    // seek them there again: the pair's nodes are sought on opposite sides.
    for (QslDimension* dimension : mDimensions) {
        if (auto* symmetry = dynamic_cast<QslNNSymmetry*>(dimension->GetOwner()))
            symmetry->UpdateConfiguration();
    }
    return true;
}

// A circle's reset asks whether its centre is held, that is for the status of another tracker,
// which the pass may not have reset yet; a line's reset reads its own nodes and geometry only,
// and the node pass then runs on statuses that the tracker pass alone set.
// The unknowns are counted, and the geometry kept, while each object is at hand: the count reads
// what the reset leaves as it was (the numbers of trackers, the alignments and the
// movabilities), and the reset moves nothing. The walks go from the last object to the first, so
// the snapshot is kept backwards and turned round at the end.
bool QslModel::ResetGeometryStatus(Unknowns* count, bool keepPreAdjustment) {
    ClearFixed();
    Snapshot* before = keepPreAdjustment ? &mPreAdjust : nullptr;
    if (before != nullptr)
        before->Begin(mNodes.size(), Trackers().size());
    bool repeatable = true;
    if (mLinearOnlyVersion == mStructureVersion) {
        ResetLinearGeometryStatus(count, before);
    } else {
        QslVisitAheadBackwards(Trackers(), [&repeatable, count, before](QslTracker* tracker) {
            repeatable = repeatable && tracker->GetType() == QSL_LINEAR_TRACKER;
            tracker->ResetStatus(true);
            if (count != nullptr)
                count->Count(tracker);
            if (before != nullptr)
                before->Keep(tracker);
        });
        NoteTrackerKinds(repeatable);
        QslVisitAheadBackwards(mNodes, [count, before](QslNode* node) {
            node->ResetStatus();
            if (count != nullptr)
                count->Count(node);
            if (before != nullptr)
                before->Keep(node);
        });
    }
    if (before != nullptr)
        before->Reverse();
    return repeatable;
}

// Without circles, a tracker's reset sets the tracker alone, and a node's reset sets the node and
// tells its trackers of a fixed node: a node's reset may follow as soon as every tracker it lists
// has been reset, so that each tracker sees the same calls in the same order as in the two
// separate passes. The nodes are still reset from the last to the first, each right after the
// trackers of its part of the model, while they are at hand.
void QslModel::ResetLinearGeometryStatus(Unknowns* count, Snapshot* before) {
    // The trackers' resets read the nodes the node walk comes to next: the nodes some parts of
    // the model ahead of it are asked for.
    constexpr std::size_t kNodesAhead = 12;
    const auto& trackers = Trackers();
    std::size_t pending = mNodes.size();
    auto resetNode = [this, count, before, &pending] {
        QslNode* node = mNodes[--pending];
        if (pending >= kNodesAhead)
            mNodes[pending - kNodesAhead]->PrefetchStatus();
        node->ResetStatus();
        if (count != nullptr)
            count->Count(node);
        if (before != nullptr)
            before->Keep(node);
    };
    // The trackers from the place on have been reset.
    auto trackersReset = [](const QslNode* node, std::size_t place) {
        if (node->IsMovable())
            return true;
        for (short i = 0; i < node->GetNumOfTrackers(); ++i) {
            if (node->GetTracker(i)->mModelPlace < place)
                return false;
        }
        return true;
    };
    std::size_t place = trackers.size();
    QslVisitAheadBackwards(trackers, [&](QslTracker* tracker) {
        tracker->ResetStatus(true);
        if (count != nullptr)
            count->Count(tracker);
        if (before != nullptr)
            before->Keep(tracker);
        --place;
        while (pending > 0 && trackersReset(mNodes[pending - 1], place))
            resetNode();
    });
    while (pending > 0)
        resetNode();
}

void QslModel::NoteTrackerKinds(bool linearOnly) {
    mLinearOnlyVersion = linearOnly ? mStructureVersion : UINT64_MAX;
}

// The nodes are aligned in the model's order; when one fails, once more from the saved
// positions, the nodes on most trackers first. The geometry is kept in the walks that free the
// statuses, which move nothing.
bool QslModel::Align(bool keepPreAlignment) {
    const auto& trackers = Trackers();
    Snapshot* before = keepPreAlignment ? &mPreAlign : nullptr;
    if (before != nullptr)
        before->Begin(mNodes.size(), trackers.size());
    QslVisitAhead(mNodes, [before](QslNode* node) {
        if (before != nullptr)
            before->Keep(node);
        node->SetStatus(QSL_FREE);
    });
    bool linearOnly = true;
    QslVisitAhead(trackers, [before, &linearOnly](QslTracker* tracker) {
        if (before != nullptr)
            before->Keep(tracker);
        linearOnly = linearOnly && tracker->GetType() == QSL_LINEAR_TRACKER;
        tracker->ResetStatus(false);
    });
    NoteTrackerKinds(linearOnly);
    if (QslVisitLinkedAheadWhile<8>(
            mNodes, sizeof(QslNode), [](const QslNode* node) { node->PrefetchLoci(true); },
            [](QslNode* node) { return node->Align(nullptr); }))
        return true;
    RestorePreAlignmentGeometry();
    if (mAlignmentOrder.size() != mNodes.size()) {
        mAlignmentOrder.clear();
        for (QslNode* node : mNodes)
            mAlignmentOrder.emplace(node->GetNumOfTrackers(), node);
    }
    for (auto it = mAlignmentOrder.rbegin(); it != mAlignmentOrder.rend(); ++it) {
        if (!it->second->Align(nullptr))
            return false;
    }
    return true;
}

void QslModel::DoWeightedAlign() {
    mbAligned = Align(true);
    if (!mbAligned && !mWeightedConstraints.empty()) {
        RestorePreAlignmentGeometry();
        for (QslDimaint* constraint : mWeightedConstraints)
            SwitchWeighted(constraint, false);
        mbAligned = Align(false);
    }
    if (!mbAligned) {
        SetError(QSL_NO_SOLUTION);
        return;
    }
    // The reset gives every node the status set here.
    if (!StatusResetFollows())
        QslVisitAhead(mNodes, [](QslNode* node) {
            node->SetStatus(node->IsMovable() ? QSL_FREE : QSL_FIXED);
        });
}

// Without conditions, the resolve goes from the alignment to the reset through steps that touch
// no status: forgetting the search effort, deleting the extra rules (none are listed) and the
// shift groups.
bool QslModel::StatusResetFollows() const {
    return mError == QSL_NO_ERROR && !mbSolved && !mDimensions.empty() && mConditions.empty() &&
           mExtraRules.empty();
}
