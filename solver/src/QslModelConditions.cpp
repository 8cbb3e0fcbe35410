#include <algorithm>

#include "qsl/QslCondition.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"

bool QslModel::IsSolvedCondition() const {
    return std::any_of(mConditions.begin(), mConditions.end(),
                       [](const QslCondition* c) { return c->GetImplementationDim() != nullptr; });
}

// Tries the implementation's solutions one after the other from the geometry as it is; the first
// one after which the condition holds is kept in solution.
bool QslModel::SolveOnTheSpot(QslCondition* condition, QslDimension* implementation,
                              QslDimSolution*& kept) {
    QslDF* df = nullptr;
    while (QslDimSolution* solution = implementation->Solve(df)) {
        mAdjustmentTrackers.clear();
        ClearFixed();
        // A failed attempt takes back what it moved, and only that.
        mStepUndo.Begin();
        if (solution->Adjust(implementation) && Align(solution, implementation) &&
            condition->IsConditionImplemented()) {
            mStepUndo.Stop();
            kept = solution;
            return true;
        }
        mStepUndo.Undo();
        df = solution->GetDF();
        delete solution;
    }
    return false;
}

// The implementation needs a search: it and the other conditions' implementations without a
// handle join the dimensions.
void QslModel::AdoptImplementations(QslCondition* condition, QslDimension* implementation) {
    ClearSolutions(0);
    if (GetHandle(implementation) == 0)
        condition->AddImplementationToDimensions(this);
    for (QslCondition* other : std::vector<QslCondition*>(mConditions)) {
        QslDimension* dimension = other->GetImplementationDim();
        if (other == condition || dimension == nullptr || GetHandle(dimension) != 0)
            continue;
        dimension->SetStatus(QSL_FREE, nullptr);
        AddDimension(dimension);
    }
}

// Passes over the conditions until none that held was broken by one solved on the spot. Each
// pass may break what the one before mended, so the passes are bounded: after twice as many as
// there are conditions the pass gives up (ok false).
bool QslModel::ResolveConditions(bool* ok) {
    const std::size_t passLimit = 2 * mConditions.size();
    for (std::size_t pass = 0;; ++pass) {
        if (pass > 0 && pass >= passLimit) {
            *ok = false;
            return false;
        }
        ResetSearchEffort();
        bool metSeen = false;
        bool changed = false;
        if (!mSolutions.empty() && mTempSolutions.empty() && !IsSolvedCondition()) {
            SetTempSolutionsStore();
            mSavedFetchedDims = mFetchedDims;
        }
        for (std::size_t i = 0; i < mConditions.size(); ++i) {
            QslCondition* condition = mConditions[i];
            if (condition->IsConditionImplemented()) {
                metSeen = true;
                continue;
            }
            QslDimension* implementation = nullptr;
            bool needsSearch = false;
            if (condition->GetImplementationDim() != nullptr) {
                ClearSolutions(0);
                implementation = condition->UpdateImplementationDim();
                if (implementation == nullptr) {
                    *ok = false;
                    return false;
                }
                needsSearch = true;
            } else {
                implementation = condition->CreateImplementationDim(&needsSearch);
            }
            QslDimSolution* solution = nullptr;
            if (implementation == nullptr || needsSearch ||
                !SolveOnTheSpot(condition, implementation, solution)) {
                if (implementation == nullptr) {
                    *ok = false;
                    return false;
                }
                AdoptImplementations(condition, implementation);
                return false;
            }
            if (mbInDrag && implementation->IsExtraRule() && GetHandle(implementation) == 0) {
                solution->SetDimensionIndex(GetNumOfDimensions());
                PushSolution(solution);
                mDimensions.push_back(implementation);
                mbExtraRulesListed = true;
                mbPositionsStale = true;
                mbListenersStale = mbListenersStale || implementation->HearsOfTrackers();
                mRefreshingDimensions += implementation->RefreshesInPlace() ? 1 : 0;
                mDimensionIndex.Add(implementation);
                mNamesManager.CreateObject(implementation);
                RemoveExtraRule(implementation);
            } else {
                delete solution;
            }
            changed = true;
        }
        if (!(metSeen && changed))
            return true;
    }
}
