#include <algorithm>
#include <cstdint>
#include <utility>

#include "QslPrefetch.h"
#include "qsl/QslCondition.h"
#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslTicks.h"
#include "qsl/QslTracker.h"

namespace {

// Where a dimension stands for the search order: solved from a list of its own kind (radii and
// tangencies), ready to start from, waiting for others, or held yet unmet.
enum class Readiness { kOwnList, kReady, kWaiting, kUnmet };

Readiness ReadinessOf(const QslDimension* d) {
    if (d->GetType() == QSL_RADIUS || d->GetType() == QSL_TANGENT)
        return Readiness::kOwnList;
    const QSLStatusType status = d->CalculateStatus();
    if (status == QSL_FIXED)
        return d->IsImplemented() ? Readiness::kReady : Readiness::kUnmet;
    return status == QSL_TWO_NODES_FIXED && d->IsEnabled() ? Readiness::kReady
                                                           : Readiness::kWaiting;
}

// Asks for the first bytes of a dimension's entities, which its readiness reads.
void PrefetchEntitiesOf(const QslDimension* dimension) {
    dimension->PrefetchEntities<QslNode::kHeadBytes>();
}

} // namespace

bool QslModel::Resolve() {
    Capture([](QslCaptureVCR& writer) { return writer.getResolveLine(); });
    ClearBackupGeometry();
    ClearChangedPrimitives();
    QslNode::mbRepeatAlignment = false;
    mbFirstAttempt = true;
    mbRetried = false;
    mStartTicks = QslTickCount();
    if (mbRequireIntersectionAttributes) {
        // A line answers that it has no centre from its kind alone: the walk reads the first
        // line of each tracker only. It notes whether all trackers are lines on its way, so that
        // the status reset below may take its single walk.
        bool linearOnly = true;
        QslVisitHeadsAheadWhile(Trackers(), sizeof(void*), [&linearOnly](QslTracker* tracker) {
            linearOnly = linearOnly && tracker->GetType() == QSL_LINEAR_TRACKER;
            if (tracker->GetCenter() != nullptr)
                tracker->SetupIntersectionAttributes();
            return true;
        });
        NoteTrackerKinds(linearOnly);
        mbRequireIntersectionAttributes = false;
    }
    mError = QSL_NO_ERROR;
    if (!mbAligned)
        DoWeightedAlign();
    bool statusFresh = false;
    // The over-constraint check's walk notes the dimensions the search order starts from.
    StartingDimensions starting;
    bool startingNoted = false;
    bool preAdjustmentKept = false;
    if (mError == QSL_NO_ERROR && !mDimensions.empty()) {
        ResetSearchEffort();
        if (!mbInDrag) {
            DeleteExtraRules();
            if (IsSolvedCondition()) {
                ClearSolutions(0);
                for (QslCondition* condition : std::vector<QslCondition*>(mConditions))
                    condition->RemoveImplementationDim();
            }
        }
        if (!mbSolved) {
            DeleteShiftGroups();
            Unknowns counted;
            // From the reset to the save of the geometry before the adjustment, only the refresh
            // of the dimensions may move a node or a locus, or add a tracker: when it refreshes
            // none, the reset keeps the geometry on its walk.
            preAdjustmentKept = mbInDrag || mRefreshingDimensions == 0;
            const bool repeatable = ResetGeometryStatus(&counted, preAdjustmentKept);
            const std::uint64_t structure = mStructureVersion;
            if (!mbInDrag)
                UpdateDimensions();
            const bool unchanged = structure == mStructureVersion;
            // From here to the first restart of the search only the ordering and the snapshot
            // run, which read statuses without setting any.
            statusFresh = repeatable && unchanged && mSolutions.empty();
            startingNoted = mWeighted.empty() && mDimensions.size() > 2;
            if (mWeighted.empty() && IsOverConstrained(unchanged ? &counted : nullptr,
                                                       startingNoted ? &starting : nullptr)) {
                if (IsResolved())
                    return true;
                SetError(QSL_NO_SOLUTION);
            }
        }
    }
    if (mError == QSL_NO_ERROR) {
        if (!mbSolved && mDimensions.size() > 2 &&
            !(startingNoted ? ReorderDimensions(std::move(starting)) : ReorderDimensions())) {
            SetError(QSL_NO_SOLUTION);
            return false;
        }
        if (!preAdjustmentKept)
            SavePreAdjustmentGeometry();
        mbStatusFresh = statusFresh;
        DoResolve();
        mbStatusFresh = false;
        if (mError != QSL_NO_ERROR && !mWeighted.empty())
            RetryWithoutWeighted();
        if (mError != QSL_NO_ERROR) {
            DeleteExtraRules();
            RestorePreAlignmentGeometry();
        }
    }
    if (mError != QSL_NO_ERROR)
        return false;
    if (!mbInDrag)
        UpdateDimensions();
    if (mbChangedPrimitives)
        SetupChangedPrimitives();
    return true;
}

// Searches and applies until the stack solves the model, the conditions hold and no angle is
// left unmet, or an error ends the attempt.
void QslModel::DoResolve() {
    int start = -1;
    ClearTempSolutions();
    for (;;) {
        bool implementationAdded = false;
        bool searchComplete = false;
        if (mDimensions.empty()) {
            ResetGeometryStatus();
            mbSolved = true;
        } else {
            if (!mbSolved) {
                start = !mSolutions.empty() && start == GetNumOfSolutions() ? 0 : -1;
                mbSolved = Solve(start);
            }
            if (mbSolved) {
                searchComplete = !mbFallbackSolution;
                while (mbSolved) {
                    start = Adjust();
                    if (start == GetNumOfSolutions())
                        break;
                    RestorePreAdjustmentGeometry();
                    mbSolved = Solve(start);
                }
            } else {
                for (auto it = mDimensions.rbegin(); it != mDimensions.rend(); ++it) {
                    QslCondition* owner = (*it)->GetOwner();
                    QslDimension* implementation =
                        owner != nullptr ? owner->UpdateImplementationDim() : nullptr;
                    // A dimension listed already is no new way to a solution.
                    if (implementation != nullptr && PositionOf(implementation) < 0 &&
                        AddDimension(implementation) != 0) {
                        start = -1;
                        implementationAdded = true;
                        break;
                    }
                }
                if (!implementationAdded) {
                    SetError(QSL_NO_SOLUTION);
                    return;
                }
            }
        }
        if (mbBoundedSupport && !mConditions.empty() && mbSolved) {
            bool ok = true;
            mbSolved = ResolveConditions(&ok);
            if (!ok || (!mbSolved && !RestoreGeometry())) {
                SetError(QSL_SOLUTION_INCOMPLETE);
                return;
            }
        } else if (!mbSolved && !implementationAdded) {
            SetError(searchComplete ? QSL_SOLUTION_INCOMPLETE : QSL_NO_SOLUTION);
            return;
        }
        if (mbSolved) {
            bool retry = false;
            mbSolved = ResolveRules(&retry);
            if (!mbSolved) {
                if (!retry) {
                    DeleteExtraRules();
                    SetError(QSL_RULES_REFUSED);
                    return;
                }
                RestorePreAdjustmentGeometry();
            }
        }
        if (mbSolved) {
            const bool unmetAngle = !QslVisitHeadsAheadWhile(
                mDimensions, QslDimension::kHeadBytes, [](QslDimension* d) {
                    return !d->IsEnabled() || d->GetType() != QSL_ANGLE || d->IsImplemented();
                });
            if (unmetAngle) {
                if (mbRetried) {
                    SetError(QSL_SOLUTION_INCOMPLETE);
                } else {
                    if (mbFirstAttempt) {
                        mbFirstAttempt = false;
                        SavePreAdjustmentGeometry();
                    } else {
                        mbRetried = true;
                        RestorePreAdjustmentGeometry();
                    }
                    ClearSolutions(0);
                    ResetGeometryStatus();
                }
            }
        }
        if (mbSolved)
            return;
    }
}

// Switches the weighted dimaints off from the heaviest down, one weight at a time and at most a
// third of them per stage, and solves again after each stage.
void QslModel::RetryWithoutWeighted() {
    int cursor = static_cast<int>(mWeighted.size()) - 1;
    const int stride = std::max(static_cast<int>(mWeighted.size()) / 3, 1);
    for (;;) {
        const int low = std::max(cursor - stride, 0);
        SwitchWeighted(mWeighted[static_cast<std::size_t>(cursor)], false);
        int below = cursor - 1;
        while (below >= low && mWeighted[static_cast<std::size_t>(below)]->GetWeight() ==
                                   mWeighted[static_cast<std::size_t>(below) + 1]->GetWeight()) {
            SwitchWeighted(mWeighted[static_cast<std::size_t>(below)], false);
            --below;
        }
        cursor = below;
        DeleteExtraRules();
        RestorePreAdjustmentGeometry();
        mError = QSL_NO_ERROR;
        ResetSearchEffort();
        DoResolve();
        if (mError == QSL_NO_ERROR || cursor <= 0)
            return;
    }
}

void QslModel::Unknowns::Count(QslNode* node) {
    equations += node->GetNumOfTrackers();
    if (!node->IsMovable()) {
        equations += 2;
        immovableSeen = true;
    }
}

void QslModel::Unknowns::Count(QslTracker* tracker) {
    const int count = tracker->GetNumOfUnknowns();
    if (count == 0) {
        --equations;
        return;
    }
    unknowns += count;
    if (tracker->GetType() == QSL_CIRCULAR_TRACKER)
        --equations;
    else if (!tracker->IsMovable())
        equations += 2;
}

// Counts the equations the rules, loci and fixed nodes make against the unknowns of the nodes
// and trackers.
bool QslModel::IsOverConstrained(const Unknowns* counted, StartingDimensions* starting) {
    int equations = 0;
    int angles = 0;
    auto count = [&](QslDimension* dimension) {
        if (!dimension->IsImplementable())
            return false;
        equations += dimension->GetNumOfEquations();
        if (dimension->GetType() == QSL_ANGLE)
            ++angles;
        if (starting != nullptr && !starting->Note(dimension))
            starting = nullptr;
        return true;
    };
    // Noting the starting dimensions reads their entities as well.
    const bool implementable =
        starting != nullptr ? QslVisitLinkedAheadWhile<8>(mDimensions, QslDimension::kHeadBytes,
                                                          PrefetchEntitiesOf, count)
                            : QslVisitHeadsAheadWhile(mDimensions, QslDimension::kHeadBytes, count);
    if (!implementable)
        return true;
    Unknowns fresh;
    if (counted == nullptr) {
        QslVisitAhead(mNodes, [&fresh](QslNode* node) { fresh.Count(node); });
        QslVisitAhead(Trackers(), [&fresh](QslTracker* tracker) { fresh.Count(tracker); });
        counted = &fresh;
    }
    equations += counted->equations;
    if (!counted->immovableSeen)
        equations += 2;
    const int surplus = equations - (2 * GetNumOfNodes() + counted->unknowns);
    return surplus > 1 || (surplus == 1 && angles <= 1);
}

bool QslModel::StartingDimensions::Note(QslDimension* dimension) {
    const Readiness state = ReadinessOf(dimension);
    if (state == Readiness::kReady)
        ready.push_back(dimension);
    unmet = state == Readiness::kUnmet;
    return !unmet;
}

bool QslModel::ReorderDimensions() {
    StartingDimensions starting;
    QslVisitLinkedAheadWhile<8>(
        mDimensions, QslDimension::kHeadBytes, PrefetchEntitiesOf,
        [&starting](QslDimension* dimension) { return starting.Note(dimension); });
    return ReorderDimensions(std::move(starting));
}

// The search starts from the ready dimensions (those whose entities are held) and the angles
// chained to them. Most models have none: then the order stays as it is.
bool QslModel::ReorderDimensions(StartingDimensions starting) {
    if (starting.unmet)
        return false;
    QslVector<QslDimension*>& order = starting.ready;
    mReorderIndex = static_cast<int>(order.size()) - 1;
    if (order.empty())
        return true;
    QslVector<QslDimension*> radii;
    QslVector<QslDimension*> tangents;
    QslVector<QslDimension*> angles;
    QslVector<QslDimension*> others;
    auto isAngular = [](const QslDimension* d) {
        return d->GetType() == QSL_ANGLE || d->GetType() == QSL_PARALLEL;
    };
    for (QslDimension* dimension : mDimensions) {
        if (dimension->GetType() == QSL_RADIUS)
            radii.push_back(dimension);
        else if (dimension->GetType() == QSL_TANGENT)
            tangents.push_back(dimension);
        else if (ReadinessOf(dimension) == Readiness::kWaiting)
            (isAngular(dimension) ? angles : others).push_back(dimension);
    }
    const std::size_t ready = order.size();
    order.reserve(mDimensions.size());
    for (std::size_t i = 0; i < ready; ++i) {
        if (isAngular(order[i]))
            SetDimensionChain(order[i], order, angles);
    }
    for (const auto* rest : {&radii, &angles, &others, &tangents})
        order.insert(order.end(), rest->begin(), rest->end());
    mDimensions.swap(order);
    mbPositionsStale = true;
    mbListenersStale = true;
    return true;
}

void QslModel::SetDimensionChain(QslDimension* dimension, QslVector<QslDimension*>& order,
                                 QslVector<QslDimension*>& pool) {
    for (std::size_t i = 0; i < pool.size();) {
        QslDimension* element = pool[i];
        if (!dimension->IsAdjacent(element)) {
            ++i;
            continue;
        }
        order.push_back(element);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        SetDimensionChain(element, order, pool);
        i = 0;
    }
}

void QslModel::UpdateDimensions() {
    if (mRefreshingDimensions == 0)
        return;
    QslVisitAhead(mDimensions,
                  [](QslDimension* dimension) { dimension->Update(nullptr, nullptr); });
}
