/*
 * Replays the kept solutions in order to move the geometry onto the dimensions' values. The main
 * loop hands each record that is not disabled to a single step. There the solution usually adjusts
 * its dimension, or a pair of them, and an alignment then carries the nodes along, adjusts the
 * trackers left behind and tests the result. The steps share the list of adjustment trackers and
 * the set of fixed trackers, both cleared before each step. The first failing step ends the run
 * and its index is returned; a return equal to the number of solutions means success.
 */
#include "qsl/QslCondition.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslTangent.h"
#include "qsl/QslTracker.h"

// Each step reads its record, the record's dimension and the dimension's entities, every one far
// from the last step's in a large model: they are asked for in stages some steps ahead.
int QslModel::Adjust() {
    ResetGeometryStatus();
    for (int at = 0; at < GetNumOfSolutions(); ++at) {
        auto coming = [this, at](std::size_t steps) {
            const std::size_t ahead = static_cast<std::size_t>(at) + steps;
            return ahead < mSolutions.size() ? DimensionOf(mSolutions[ahead]) : nullptr;
        };
        const std::size_t record = static_cast<std::size_t>(at) + QslDimension::kFurthestComing + 2;
        if (record < mSolutions.size())
            __builtin_prefetch(mSolutions[record]);
        QslDimension::PrefetchComing(coming);
        if (mSolutions[static_cast<std::size_t>(at)]->mOpCode == QSL_OP_DISABLED)
            continue;
        if (!Solve1Step(at))
            return at;
    }
    return GetNumOfSolutions();
}

// The index is a reference because a double record uses up two entries: called with 3, it solves
// records 3 and 4 and leaves 4, so the caller's increment goes on to 5. A failing pair leaves the
// index at 3, which the caller then returns.
bool QslModel::Solve1Step(int& at) {
    QslDimSolution* solution = mSolutions[static_cast<std::size_t>(at)];
    QslDimension* dimension = DimensionOf(solution);
    ClearFixed();
    mAdjustmentTrackers.clear();
    bool applied = true;
    switch (solution->mOpCode) {
    // A placeholder moves nothing: it passes if its dimension already holds or if the condition
    // that owns it does.
    case QSL_OP_PLACEHOLDER: {
        QslCondition* owner = dimension->GetOwner();
        applied =
            dimension->IsImplemented() || (owner != nullptr && owner->IsConditionImplemented());
        if (applied)
            dimension->SetStatus(QSL_FIXED, solution->GetDF());
        break;
    }
    case QSL_OP_DOUBLE: {
        if (at + 1 >= GetNumOfSolutions()) {
            applied = false;
            break;
        }
        QslDimSolution* second = mSolutions[static_cast<std::size_t>(at) + 1];
        QslDimension* other = DimensionOf(second);
        if (dimension->IsImplemented() && other->IsImplemented()) {
            dimension->SetStatus(QSL_FIXED, nullptr);
            other->SetStatus(QSL_FIXED, nullptr);
        } else {
            applied = solution->Adjust(second, dimension, other) && Align(solution, second);
        }
        if (applied)
            ++at;
        break;
    }
    default:
        if (!dimension->IsImplemented()) {
            applied = solution->Adjust(dimension) && Align(solution, dimension);
        } else if (dimension->IsExact() || !solution->Adjust(dimension) ||
                   !Align(solution, dimension)) {
            // Met within the snap tolerance: the solution still carries the nodes onto the
            // value, and where it cannot the dimension passes as met.
            dimension->SetStatus(QSL_FIXED, nullptr);
        }
        break;
    }
    // The observer hears of failed steps too; after a pair it gets the first record, although the
    // index has moved on.
    if (mpObserver != nullptr)
        mpObserver->Applied(*solution, applied);
    return applied;
}

// Lets the trackers carry their nodes to what the solution moved, adjusts the trackers the move
// left behind, and accepts the solution when the dimension is met.
bool QslModel::Align(QslDimSolution* solution, QslDimension* dimension) {
    if (dimension == nullptr)
        dimension = DimensionOf(solution);
    QslDF* df = solution->GetDF();
    // With no tracker in the degree of freedom, the dimension is accepted at once, without being
    // measured again.
    if (df->mpTracker == nullptr) {
        dimension->SetStatus(QSL_FIXED, df);
        return true;
    }
    bool ok = solution->Align(dimension);
    if (!ok)
        return false;
    // Tangencies solved together keep their partners in place while the trackers adjust.
    QslTangent* partners[2] = {nullptr, nullptr};
    if (solution->mOpCode == QSL_OP_DOUBLE_TANGENT || solution->mOpCode == QSL_OP_TRIPLE_TANGENT) {
        if (auto* tangent = dynamic_cast<QslTangent*>(dimension)) {
            partners[0] = dynamic_cast<QslTangent*>(tangent->GetOtherTangentDim1());
            partners[1] = dynamic_cast<QslTangent*>(tangent->GetOtherTangentDim2());
        }
    }
    if (!mAdjustmentTrackers.empty()) {
        QslNode::SetFixedTrackers(df->mpGuide, df->mpTracker, nullptr);
        for (QslTangent* partner : partners) {
            if (partner == nullptr)
                continue;
            // A partner tangency joins two primitives; when the first runs on the tracker being
            // solved, the second's tracker is the one to pin, since the solved one is pinned
            // already.
            QslTracker* first = partner->GetPrimitive1()->GetTracker();
            QslNode::AddFixedTracker(first == df->mpTracker ? partner->GetPrimitive2()->GetTracker()
                                                            : first);
        }
        // The size is read anew on each pass, so trackers added to the list while one adjusts are
        // handled as well.
        for (std::size_t i = 0; ok && i < mAdjustmentTrackers.size(); ++i)
            ok = mAdjustmentTrackers[i]->Adjust();
    }
    ClearFixed();
    for (QslTangent* partner : partners) {
        if (partner != nullptr)
            partner->SetStatus(QSL_FIXED);
    }
    // Adjusting the trackers may have undone the value, hence the new test. With mbRetried set,
    // the angles of earlier records are checked too, unless this dimension is itself an angle.
    if (!ok || !dimension->IsImplemented() ||
        (mbRetried && dimension->GetType() != QSL_ANGLE && !VerifyAngles(solution)))
        return false;
    dimension->SetStatus(QSL_FIXED, df);
    return true;
}

// A pair is judged only after both solutions have moved their nodes, as carrying the second may
// disturb the first.
bool QslModel::Align(QslDimSolution* first, QslDimSolution* second) {
    QslTracker* tracker = first->GetDF()->mpTracker;
    if (tracker != nullptr && !tracker->AlignNodes(first))
        return false;
    QslTracker* other = second->GetDF()->mpTracker;
    if (second->mpTrackerSolution != nullptr && other != nullptr && !other->AlignNodes(second))
        return false;
    for (std::size_t i = 0; i < mAdjustmentTrackers.size(); ++i) {
        if (!mAdjustmentTrackers[i]->Adjust())
            return false;
    }
    ClearFixed();
    QslDimension* firstDimension = DimensionOf(first);
    QslDimension* secondDimension = DimensionOf(second);
    if (!firstDimension->IsImplemented() || !secondDimension->IsImplemented())
        return false;
    firstDimension->SetStatus(QSL_FIXED, nullptr);
    secondDimension->SetStatus(QSL_FIXED, nullptr);
    return true;
}

// Only records before this one are checked: angles further on have not been reached yet and may
// still be unmet. Disabled dimensions do not count.
bool QslModel::VerifyAngles(QslDimSolution* solution) {
    for (QslDimSolution* below : mSolutions) {
        if (below == solution)
            break;
        QslDimension* dimension = DimensionOf(below);
        if (dimension->IsEnabled() && dimension->GetType() == QSL_ANGLE &&
            !dimension->IsImplemented())
            return false;
    }
    return true;
}
