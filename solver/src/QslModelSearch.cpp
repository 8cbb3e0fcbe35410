/*
 * Searches for an order and a way to solve all dimensions, holding one solution per dimension on a
 * stack. Solve gets a solution from SolveAt, pushes it and goes on to a free dimension; when stuck
 * it tries another dimension, steps back, adds an implementation or returns to a saved stack. The
 * stack, its key and the set of free dimensions must agree, so changes go through PushSolution and
 * PopSolution or are followed by a rebuild. For each depth, mFetchedDims remembers which
 * dimensions were tried there. SolutionCutoff bounds the whole search by a count of turns and, in
 * a drag, by time.
 */
#include <algorithm>
#include <cstdint>
#include <utility>

#include "qsl/QslCondition.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslDimension.h"
#include "qsl/QslEntity.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslTangent.h"
#include "qsl/QslTicks.h"
#include "qsl/QslTrackerSolution.h"

namespace {

// Each step depends on the hash so far, so the same values mixed in another order give another
// result. Unsigned overflow wraps by definition.
std::uint64_t Mix(std::uint64_t h, std::uint64_t value) {
    h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdULL;
    return h ^ (h >> 33);
}

// Hashes the address, not the object, so keys can only be compared within one run and while the
// objects stay where they are.
std::uint64_t Mix(std::uint64_t h, const void* pointer) {
    return Mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer)));
}

// What a solution does: its dimension, its kind of move, the degree of freedom and pivot it
// moves, and how the trackers follow.
std::uint64_t SolutionKey(const QslDimSolution* solution) {
    // The dimension index is part of the key, so it has to be set on the solution before this is
    // called.
    std::uint64_t h = Mix(0, static_cast<std::uint64_t>(solution->GetDimensionIndex()));
    h = Mix(h, static_cast<std::uint64_t>(solution->mOpCode));
    h = Mix(h, solution->mpPivot);
    // The members are mixed in rather than the address of the QslDF, so two objects that describe
    // the same freedom give the same key.
    if (const QslDF* df = solution->GetDF(); df != nullptr) {
        h = Mix(h, df->mpNode);
        h = Mix(h, df->mpTracker);
        h = Mix(h, df->mpGuide);
    }
    if (const QslTrackerSolution* follow = solution->mpTrackerSolution; follow != nullptr) {
        h = Mix(h, static_cast<std::uint64_t>(follow->mKind));
        h = Mix(h, follow->mpSubject);
        for (const QslTracker* tracker : follow->mTrackers)
            h = Mix(h, tracker);
    }
    return h;
}

} // namespace

// The index is not checked: the solution must already carry one that lies within mDimensions.
QslDimension* QslModel::DimensionOf(const QslDimSolution* solution) const {
    return mDimensions[static_cast<std::size_t>(solution->GetDimensionIndex())];
}

void QslModel::PushSolution(QslDimSolution* solution) {
    mSolutions.push_back(solution);
    // The key is stored in the solution so that PopSolution subtracts exactly what was added, even
    // if the solution has changed since. mStackKey is thus the sum of the stored keys on the
    // stack, modulo 2^64.
    solution->mStackKey = SolutionKey(solution);
    mStackKey += solution->mStackKey;
    mFreeDimensions.Erase(solution->GetDimensionIndex());
    if (mpObserver != nullptr)
        mpObserver->Pushed(*solution);
}

// The stack must not be empty. The caller becomes the owner of the solution and has to delete it.
QslDimSolution* QslModel::PopSolution() {
    QslDimSolution* solution = mSolutions.back();
    mSolutions.pop_back();
    mStackKey -= solution->mStackKey;
    mFreeDimensions.Insert(solution->GetDimensionIndex());
    if (mpObserver != nullptr)
        mpObserver->Popped(*solution);
    return solution;
}

void QslModel::DeleteSolution(QslDimSolution* solution) {
    delete solution;
}

// Fills the place of a dimension that needs no move, so that the stack can still reach full
// length. It has no dimension index yet; Solve sets one before pushing it.
QslDimSolution* QslModel::Placeholder(OpCode code) const {
    return new QslDimSolution(QslDimension::mpStopDF, nullptr, code);
}

// Looks cyclically, leaving out the given position. With 5 dimensions and after = 2, the order is
// 3, 4, 0, 1. With after = -1 the first range covers the whole list and the second is empty. The
// set tells which dimensions have no solution on the stack; the status test also drops those that
// are not free for another reason. The result is negative when none is left.
int QslModel::NextFreeDimension(int after) const {
    auto isReady = [this, after](int position) {
        return position != after &&
               mDimensions[static_cast<std::size_t>(position)]->GetStatus() == QSL_FREE;
    };
    const int found = mFreeDimensions.FindIf(after + 1, GetNumOfDimensions(), isReady);
    return found >= 0 ? found : mFreeDimensions.FindIf(0, after + 1, isReady);
}

// Builds the set anew from the stack, for use after the stack or the number of dimensions has
// changed in other ways than by a push or pop.
void QslModel::FreeUnsolvedDimensions() {
    mFreeDimensions.Fill(GetNumOfDimensions());
    for (QslDimSolution* solution : mSolutions)
        mFreeDimensions.Erase(solution->GetDimensionIndex());
}

int QslModel::FirstFreeDimension() const {
    return NextFreeDimension(-1);
}

void QslModel::SetupJournal() {
    // Levels are indexed by stack size, from 0 to one less than the number of dimensions. A full
    // stack needs no level, because Solve returns as soon as it is reached.
    mFetchedDims.assign(mDimensions.size(), SearchLevel());
}

void QslModel::ResetSearchEffort() {
    mNumOfReorderings = 0;
    mReachedStacks.Clear();
}

// Solutions add up, so that stacks holding the same solutions in another order share a key.
std::uint64_t QslModel::StackKey(const QslDimSolution* next) const {
    // For example, C on top of A and B gives a + b + c, the same key as B on top of C and A. The
    // candidate is not pushed for this.
    return mStackKey + SolutionKey(next);
}

// Only the key is exchanged here; the caller swaps the stack entry itself. The new solution needs
// its dimension index first, and the free set stays right because both solutions belong to the
// same dimension.
void QslModel::ReplaceStackKey(QslDimSolution* replaced, QslDimSolution* solution) {
    mStackKey -= replaced->mStackKey;
    solution->mStackKey = SolutionKey(solution);
    mStackKey += solution->mStackKey;
}

void QslModel::RecomputeStackKey() {
    mStackKey = 0;
    for (QslDimSolution* solution : mSolutions) {
        solution->mStackKey = SolutionKey(solution);
        mStackKey += solution->mStackKey;
    }
}

// Expects an empty stack: the search begins again at dimension 0, which is therefore marked as
// tried at depth 0.
void QslModel::Restart(int& dimension, QslDF*& df, int& tildes) {
    mReachedStacks.Clear();
    // The flag spares one full reset of the statuses. It is cleared as it is read, so the next
    // restart does the full reset.
    if (std::exchange(mbStatusFresh, false))
        ClearFixed();
    else
        ResetGeometryStatus();
    tildes = 0;
    dimension = 0;
    df = nullptr;
    SetupJournal();
    mFetchedDims[0].tried.Insert(0);
}

// Marks the dimensions of the kept solutions as fixed again after a reset and counts the
// equivalent ones anew. Restoring the degree of freedom state as well is meant for a stack brought
// back from the saved copy.
int QslModel::ReapplyStatuses(bool restoreDFs) {
    int tildes = 0;
    for (QslDimSolution* solution : mSolutions) {
        QslDimension* dimension = DimensionOf(solution);
        dimension->SetStatus(QSL_FIXED, nullptr);
        if (restoreDFs)
            dimension->RestoreDFState(solution);
        if (dimension->GetPrimaryType() == QSL_EQUIVALENT)
            ++tildes;
    }
    return tildes;
}

// A null df asks for the first solution, another one for the solution after it. The caller owns
// the result; null means that this position has nothing to offer and the search must back up.
QslDimSolution* QslModel::SolveAt(int position, QslDF* df, int tildes) {
    QslDimension* dimension = mDimensions[static_cast<std::size_t>(position)];
    if (!dimension->IsEnabled())
        return Placeholder(QSL_OP_DISABLED);
    // Coming back to a dimension with no further degree of freedom offers nothing new: letting it
    // through again would give the stack that just failed to apply, over and over.
    if (df == QslDimension::mpStopDF)
        return nullptr;
    QslDimSolution* solution = dimension->Solve(df);
    // A stack reached before in another order leads where it led then: the dimension goes on to
    // its next degree of freedom instead of searching that part again.
    while (solution != nullptr) {
        solution->SetDimensionIndex(position);
        QslDF* reached = solution->GetDF();
        // The key is entered together with the depth the stack would have. A solution without a
        // further degree of freedom is kept even if its stack is known, since there is nothing to
        // go on to.
        if (mReachedStacks.Insert(StackKey(solution), mSolutions.size() + 1) ||
            reached == nullptr || reached == QslDimension::mpStopDF)
            break;
        delete solution;
        solution = dimension->Solve(reached);
    }
    // A coincidence is not accepted as the very first solution, when the stack holds nothing
    // before it. The dimension then goes on to the placeholder rules below.
    if (solution != nullptr && solution->mOpCode == QSL_OP_COINCIDE && mSolutions.empty()) {
        delete solution;
        solution = nullptr;
    }
    if (solution != nullptr)
        return solution;
    // Only an unowned dimension of primary type QSL_EQUAL, with at most one equivalent on the
    // stack, can make the search back up from here. Everything else gets a placeholder and lets
    // the search go on.
    if (dimension->GetPrimaryType() != QSL_EQUAL || tildes > 1 || dimension->GetOwner() != nullptr)
        return Placeholder(QSL_OP_PLACEHOLDER);
    auto carriesOtherAngle = [dimension](QslEntity* entity) {
        return entity != nullptr && entity->GetDimaint(QSL_ANGLE, dimension) != nullptr;
    };
    const bool fallback =
        dimension->IsImplemented() || !mAlignmentTrackers.empty() ||
        (dimension->GetType() == QSL_ANGLE && carriesOtherAngle(dimension->GetEnd()) &&
         carriesOtherAngle(dimension->GetStart()));
    if (!fallback)
        return nullptr;
    // Records that the stack got past this dimension without a real solution. A fresh start of
    // Solve clears the flag.
    mbFallbackSolution = true;
    return Placeholder(QSL_OP_PLACEHOLDER);
}

// A from outside the stack starts afresh; one within it keeps the solutions below from and looks
// for another way from there on. Returns true once every dimension has a solution, false when the
// search is cut off or has run out of choices.
bool QslModel::Solve(int from) {
    const int count = GetNumOfDimensions();
    if (static_cast<std::size_t>(count) > mFetchedDims.size())
        SetupJournal();
    int tildes = 0;
    int position = 0;
    QslDF* df = nullptr;
    if (from < 0 || from >= GetNumOfSolutions()) {
        mbFallbackSolution = false;
        mClusterIndex = mBackupClusterIndex = 0;
        mbBackupRestored = mbRedundantCluster = false;
        mBackupClusters.clear();
        ClearSolutions(0);
        if (mSolutions.capacity() != static_cast<std::size_t>(count))
            mSolutions.reserve(static_cast<std::size_t>(count) + 4);
        mReachedStacks.Reserve(static_cast<std::size_t>(count));
        Restart(position, df, tildes);
    } else {
        QslDimSolution* solution = mSolutions[static_cast<std::size_t>(from)];
        // The double at from gives way to its stored single solution, and the search reopens at
        // the entry above it. With from = 2, entry 2 stays as a single one and entries from 3 on
        // are dropped. RestoreToSingle may delete the old entry, so the stack is read again
        // instead of using the earlier pointer.
        if (solution->mOpCode == QSL_OP_DOUBLE && from + 1 < GetNumOfSolutions()) {
            RestoreToSingle(from);
            ++from;
            position = mSolutions[static_cast<std::size_t>(from)]->GetDimensionIndex();
            df = mDimensions[static_cast<std::size_t>(position)]->GetStopDF();
        } else {
            // Position and degree of freedom are read before ClearSolutions deletes the solution.
            // Placeholders and coincidences have no next degree of freedom, so the stop value
            // makes SolveAt give up an enabled dimension at once.
            position = solution->GetDimensionIndex();
            const int code = solution->mOpCode;
            df = code == QSL_OP_PLACEHOLDER || code == QSL_OP_COINCIDE ? QslDimension::mpStopDF
                                                                       : solution->GetDF();
        }
        // Deeper levels describe choices made on top of solutions that are about to go. The level
        // at from itself stays, as what was tried at that depth still holds.
        for (std::size_t depth = static_cast<std::size_t>(from) + 1; depth < mFetchedDims.size();
             ++depth)
            mFetchedDims[depth] = SearchLevel();
        ClearSolutions(from);
        ResetGeometryStatus();
        // Has to follow the reset, so that the dimensions of the kept solutions end up fixed.
        tildes = ReapplyStatuses(false);
        // Going back to a solution that could not be applied turns the search like any other
        // step back: it counts towards the cut-off, so that a model whose stacks keep failing to
        // apply cannot search on without end.
        ++mNumOfReorderings;
        if (SolutionCutoff())
            return false;
    }
    FreeUnsolvedDimensions();

    for (;;) {
        ClearFixed();
        QslDimSolution* solution = SolveAt(position, df, tildes);
        if (solution != nullptr) {
            QslDimension* dimension = mDimensions[static_cast<std::size_t>(position)];
            // Placeholders come without an index, and PushSolution needs it for the key and the
            // free set.
            solution->SetDimensionIndex(position);
            PushSolution(solution);
            if (dimension->GetPrimaryType() == QSL_EQUIVALENT)
                ++tildes;
            if (dimension->IsEnabled())
                dimension->SetStatus(QSL_FIXED, nullptr);
            const int depth = GetNumOfSolutions();
            if (depth == count)
                return true;
            // While the stack has followed list order, the search goes on behind the current
            // position. Otherwise, unless mReorderIndex is -1, it returns to the first free
            // dimension: position 4 pushed as the third solution gives 4 != 2, so a dimension
            // skipped earlier, such as 1, comes next.
            const int next = position == depth - 1 || mReorderIndex == -1
                                 ? NextFreeDimension(position)
                                 : FirstFreeDimension();
            // A negative result means that dimensions are still unsolved but none has the free
            // status. The search then backs up with the new solution still on the stack.
            if (next >= 0) {
                position = next;
                // The search mostly goes on in list order: the dimensions after the next one
                // and their entities are asked for ahead of their steps.
                auto coming = [this, position](std::size_t steps) {
                    const std::size_t at = static_cast<std::size_t>(position) + steps;
                    return at < mDimensions.size() ? mDimensions[at] : nullptr;
                };
                QslDimension::PrefetchComing(coming);
                mFetchedDims[static_cast<std::size_t>(depth)].tried.Insert(position);
                df = nullptr;
                continue;
            }
        }
        // Back up until some depth offers another degree of freedom or another dimension.
        bool resumed = false;
        while (!resumed) {
            if (SolutionCutoff())
                return false;
            if (!mSolutions.empty()) {
                SearchLevel& level = mFetchedDims[mSolutions.size()];
                // StepBack sets fetch when it lets a dimension try its next degree of freedom.
                // Once that fails, one other dimension is tried at this depth before the solution
                // below is given up.
                if (level.fetch && FetchOtherDim(position, df)) {
                    level.fetch = false;
                    resumed = true;
                } else if (StepBack(position, df, tildes)) {
                    resumed = true;
                }
                if (resumed)
                    break;
            }
            // Reached when the solution below was dropped for good, or when the stack was empty
            // already: the place it left is offered to another dimension.
            if (FetchOtherDim(position, df))
                break;
            if (!mSolutions.empty())
                continue;
            // The stack is empty and every dimension was tried at depth 0, so only a changed model
            // can help.
            if (AddImplementationAfterExhaustion()) {
                Restart(position, df, tildes);
                ++mNumOfReorderings;
                // The free set is filled after the implementation has joined, so that it covers
                // the new number of dimensions.
                mFreeDimensions.Fill(GetNumOfDimensions());
                break;
            }
            if (!ReturnToSavedStack(position, df, tildes))
                return false;
            break;
        }
    }
}

// The conditions are asked from the last to the first: the condition pass implements them in
// list order, so the last one asked is the latest implemented and the first to take another
// value, while the ones before it keep the values they hold with. When an earlier condition
// takes another value, the later ones give up theirs and the condition pass starts them over.
bool QslModel::AddImplementationAfterExhaustion() {
    // A copy is walked, so the loop holds whatever the calls below do to mConditions.
    const std::vector<QslCondition*> conditions(mConditions);
    for (auto it = conditions.rbegin(); it != conditions.rend(); ++it) {
        QslCondition* condition = *it;
        QslDimension* implementation = condition->UpdateImplementationDim();
        // Only a condition that is itself a dimension is asked for a new implementation, and only
        // when updating the one it has gave nothing.
        if (implementation == nullptr && dynamic_cast<QslDimension*>(condition) != nullptr) {
            bool addToModel = false;
            implementation = condition->CreateImplementationDim(&addToModel);
        }
        if (implementation == nullptr)
            continue;
        // Runs over the conditions already asked, which stand later in the list. If the middle one
        // of three takes another value, only the last gives up its own.
        for (auto later = conditions.rbegin(); later != it; ++later)
            (*later)->RemoveImplementationDim();
        // An implementation with a handle is already in the model, so only the solutions go. A new
        // one has to be added first, and the count of turns starts again from zero, because the
        // search now works on a different set of dimensions.
        if (GetHandle(implementation) != 0) {
            ClearSolutions(0);
        } else {
            condition->AddImplementationToDimensions(this);
            ResetSearchEffort();
        }
        return true;
    }
    return false;
}

bool QslModel::ReturnToSavedStack(int& position, QslDF*& df, int& tildes) {
    if (mTempSolutions.empty())
        return false;
    DeleteExtraRules();
    for (QslCondition* condition : std::vector<QslCondition*>(mConditions))
        condition->RemoveImplementationDim();
    ClearSolutions(0);
    // The stack was just emptied, so the swap moves the saved solutions over with their ownership
    // and leaves the store empty. A saved stack can therefore be returned to only once.
    mSolutions.swap(mTempSolutions);
    // Counted after the extra rules and implementations are removed, since the check below needs
    // the number of dimensions that remain.
    const int count = GetNumOfDimensions();
    if (std::any_of(mSolutions.begin(), mSolutions.end(),
                    [count](const QslDimSolution* s) { return s->GetDimensionIndex() >= count; })) {
        // The saved stack names dimensions that are gone: it cannot be returned to.
        for (QslDimSolution* solution : mSolutions)
            delete solution;
        mSolutions.clear();
        RecomputeStackKey();
        return false;
    }
    // Takes solutions off the top until one can offer another degree of freedom; that one gives
    // the position and df to resume from. Entries are popped directly here, so the key and the
    // free set are out of step until they are rebuilt below.
    for (;;) {
        if (mSolutions.empty()) {
            RecomputeStackKey();
            return false;
        }
        QslDimSolution* top = mSolutions.back();
        QslDimension* dimension = DimensionOf(top);
        const int code = top->mOpCode;
        mSolutions.pop_back();
        const bool passedOver = !dimension->IsEnabled() || code == QSL_OP_PLACEHOLDER ||
                                code == QSL_OP_DISABLED || code == QSL_OP_DOUBLE;
        if (!passedOver) {
            df = top->GetDF();
            dimension->RestoreDFState(top);
            position = top->GetDimensionIndex();
        }
        delete top;
        if (!passedOver)
            break;
    }
    RecomputeStackKey();
    ResetGeometryStatus();
    tildes = ReapplyStatuses(true);
    FreeUnsolvedDimensions();
    // The saved levels fit only if there is one for each present dimension. Otherwise they say
    // nothing about this stack, and both are started over.
    if (mSavedFetchedDims.size() == static_cast<std::size_t>(count)) {
        mFetchedDims = mSavedFetchedDims;
    } else {
        ClearSolutions(0);
        SetupJournal();
        mFetchedDims[0].tried.Insert(0);
    }
    ++mNumOfReorderings;
    return true;
}

// Scans the free dimensions cyclically from the one after the position up to the one before it;
// the tried ones and those of another status are passed over.
bool QslModel::FetchOtherDim(int& position, QslDF*& df) {
    const int depth = GetNumOfSolutions();
    SearchLevel& level = mFetchedDims[static_cast<std::size_t>(depth)];
    // At most this many dimensions can be chosen at a given depth. With 5 dimensions and 2
    // solutions, 3 tried ones mean that nothing is left, and the scan is saved.
    if (static_cast<int>(level.tried.Size()) >= GetNumOfDimensions() - depth)
        return false;
    auto untried = [&](int candidate) {
        return candidate != position && !level.tried.Contains(candidate) &&
               mDimensions[static_cast<std::size_t>(candidate)]->GetStatus() == QSL_FREE;
    };
    int found = mFreeDimensions.FindIf(position + 1, GetNumOfDimensions(), untried);
    if (found < 0)
        found = mFreeDimensions.FindIf(0, position + 1, untried);
    if (found < 0)
        return false;
    position = found;
    // Marked before it is solved, so the same dimension is not offered again at this depth. The
    // null df makes it begin with its first degree of freedom.
    level.tried.Insert(position);
    df = nullptr;
    ++mNumOfReorderings;
    return true;
}

// Takes the top solution off a stack that must not be empty. True means that its dimension goes on
// from df; false means that the solution is dropped and the caller has to find another dimension
// for its place.
bool QslModel::StepBack(int& position, QslDF*& df, int& tildes) {
    mFetchedDims[mSolutions.size()] = SearchLevel();
    QslDimSolution* top = mSolutions.back();
    position = top->GetDimensionIndex();
    QslDimension* dimension = mDimensions[static_cast<std::size_t>(position)];
    dimension->SetStatus(QSL_FREE, nullptr);
    // The entry below belongs to the double and has to become single again. This comes before the
    // pop because its place is counted with the top still there.
    if (top->mOpCode == QSL_OP_DOUBLE && mSolutions.size() > 1)
        RestoreToSingle(GetNumOfSolutions() - 2);
    PopSolution();
    const int code = top->mOpCode;
    // Only these kinds have a next degree of freedom to try. A following move counts only if the
    // tracker it moves is the dimension's own.
    const bool nextDF =
        code == QSL_OP_TURN || code == QSL_OP_RETRYABLE ||
        (code == QSL_OP_FOLLOW && top->GetDF()->mpTracker == dimension->GetTracker(nullptr));
    if (nextDF) {
        df = top->GetDF();
        delete top;
        mFetchedDims[mSolutions.size()].fetch = true;
        ++mNumOfReorderings;
        return true;
    }
    if (dimension->GetPrimaryType() == QSL_EQUIVALENT)
        --tildes;
    delete top;
    return false;
}

bool QslModel::SolutionCutoff() {
    // During a drag the time limit applies as well, whatever the number of turns.
    if (mbInDrag && QslTickCount() - mStartTicks > mDragTimeLimit) {
        SetError(QSL_CUT_OFF);
        return true;
    }
    const int count = std::max(GetNumOfDimensions(), 1);
    // The limit is per dimension and the division drops the rest: with 10 dimensions and a limit
    // of 5, 59 turns still pass (5) and 60 are cut off (6). The count is at least 1, which keeps
    // an empty model from dividing by zero.
    if (mNumOfReorderings / count > mMaxReorderings) {
        SetError(QSL_CUT_OFF);
        return true;
    }
    return false;
}

void QslModel::ClearSolutions(int from) {
    // Goes from the top down, because PopSolution takes the last entry and a double has to restore
    // the entry below it while that is still on the stack. A negative from clears everything.
    for (int i = GetNumOfSolutions() - 1; i >= std::max(from, 0); --i) {
        QslDimSolution* solution = mSolutions[static_cast<std::size_t>(i)];
        if (solution->mOpCode == QSL_OP_DOUBLE && i > 0)
            RestoreToSingle(i - 1);
        QslDF* df = solution->GetDF();
        // A coincidence leaves the node's status alone; other solutions free the node they moved.
        if (solution->mOpCode != QSL_OP_COINCIDE && df != nullptr && df->mpNode != nullptr)
            df->mpNode->SetStatus(QSL_FREE);
        DimensionOf(solution)->SetStatus(QSL_FREE, nullptr);
        PopSolution();
        delete solution;
    }
    mbSolved = false;
}

// Puts the single solution stored for this dimension back into the same place and deletes the one
// standing there. Without a stored one the entry stays as it is.
void QslModel::RestoreToSingle(int at) {
    QslDimSolution*& entry = mSolutions[static_cast<std::size_t>(at)];
    auto single = mDoubleSolutions.find(entry->GetDimensionIndex());
    if (single == mDoubleSolutions.end())
        return;
    // Must come before the delete, since it reads the key of the old entry.
    ReplaceStackKey(entry, single->second);
    delete entry;
    entry = single->second;
    mDoubleSolutions.erase(single);
}

// Replaces the top by the first half of a double and keeps the old top for RestoreToSingle. The
// second half is not pushed here.
void QslModel::SetDoubleSolution(QslDimSolution* first, QslDimSolution* second, QslDimension*) {
    QslDimSolution*& top = mSolutions.back();
    const int position = top->GetDimensionIndex();
    first->SetDimensionIndex(position);
    auto [slot, added] = mDoubleSolutions.try_emplace(position, top);
    // A single solution stored earlier for the same dimension is out of date and is deleted, so
    // the map owns one per dimension.
    if (!added) {
        delete slot->second;
        slot->second = top;
    }
    ReplaceStackKey(top, first);
    top = first;
    // Each half names the place of the other. With 3 solutions on the stack, first stands at index
    // 2 and gets 3, where second will stand if it is pushed next; second gets 2.
    first->mClusterIndex = GetNumOfSolutions();
    second->mClusterIndex = GetNumOfSolutions() - 1;
}

// Stores copies, because the search deletes its own solutions as it goes on. An earlier store is
// freed first.
void QslModel::SetTempSolutionsStore() {
    ClearTempSolutions();
    mTempSolutions.reserve(mSolutions.size());
    for (QslDimSolution* solution : mSolutions)
        mTempSolutions.push_back(new QslDimSolution(solution));
}

void QslModel::ClearTempSolutions() {
    for (QslDimSolution* solution : mTempSolutions)
        delete solution;
    mTempSolutions.clear();
}

// Steps through the solved tangents: start with a negative cursor and pass it back unchanged. A
// tangent found at index 2 makes the next call begin at 3. Null ends the walk.
QslTangent* QslModel::GetSolvedTangent(int& cursor) const {
    if (mSolutions.empty())
        return nullptr;
    const int count = GetNumOfSolutions();
    for (cursor = cursor < 0 ? 0 : cursor + 1; cursor < count; ++cursor) {
        QslDimension* dimension = DimensionOf(mSolutions[static_cast<std::size_t>(cursor)]);
        if (dimension->GetType() == QSL_TANGENT)
            return dynamic_cast<QslTangent*>(dimension);
    }
    return nullptr;
}

// Looks only at the solution on top of the stack and returns its dimension if the entity is one of
// its two ends. A double on top, or an empty stack, gives null.
QslDimension* QslModel::GetLockDim(QslEntity* entity) const {
    if (mSolutions.empty())
        return nullptr;
    const QslDimSolution* top = mSolutions.back();
    if (top->mOpCode == QSL_OP_DOUBLE)
        return nullptr;
    QslDimension* dimension = DimensionOf(top);
    return dimension->GetStart() == entity || dimension->GetEnd() == entity ? dimension : nullptr;
}
