#include "qsl/QslModel.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "qsl/QslCirTracker.h"
#include "qsl/QslCondition.h"
#include "qsl/QslConstraint.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslDimension.h"
#include "qsl/QslEqualDimCondition.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslTracker.h"

namespace {

// Erases the entry of an object listed once, searching from the back: objects leave their lists
// mostly in the reverse order of their arrival. False when it is absent.
template <typename List, typename U> bool EraseListed(List& list, U* item) {
    auto found = std::find(list.rbegin(), list.rend(), item);
    if (found == list.rend())
        return false;
    list.erase(std::next(found).base());
    return true;
}

// Erases the first occurrence of item; false when it is absent.
template <typename List, typename U> bool EraseFirst(List& list, U* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// Takes the model's entities off a set of the solving step, which outlives the model.
template <typename Entity> void ForgetModelIn(QslSerialSet<Entity>& set, const QslModel* model) {
    std::vector<Entity*> own;
    for (Entity* entity : set) {
        if (entity->GetModel() == model)
            own.push_back(entity);
    }
    for (Entity* entity : own)
        set.erase(entity);
}

// Deletes the entries of list from the back. An object's destructor normally takes it off the
// list; one that did not is dropped here, so the loop ends.
template <typename List> void DeleteFromBack(List& list) {
    while (!list.empty()) {
        const std::size_t before = list.size();
        delete list.back();
        if (list.size() == before)
            list.pop_back();
    }
}

} // namespace

QslModel::QslModel() {
    mCapture.SetModel(this);
    mPlayer.SetModel(this);
}

// While every object lies in a pool, the model's own pool releases its objects at once: their
// destructors would only take them off one another's lists and free pool memory. The handles
// are let go as Clear lets them go, so that numbering restarts as it would.
QslModel::~QslModel() {
    if (QslPool::HeapHoldsBlocks()) {
        Clear();
        return;
    }
    mNamesManager.init();
    ForgetModelIn(QslNode::mFixedTrackers, this);
    ForgetModelIn(QslTracker::mFixedNodes, this);
}

void QslModel::Clear() {
    // Everything listed goes: the handles and indexes need no removal one by one.
    mNamesManager.init();
    mPrimitiveIndex.Clear();
    mDimensionIndex.Clear();
    ClearTempSolutions();
    DeleteShiftGroups();
    DeleteDimensions();
    DeleteExtraRules();
    mAlignmentOrder.clear();
    mFetchedDims.clear();
    mSavedFetchedDims.clear();
    for (auto& [position, single] : mDoubleSolutions)
        DeleteSolution(single);
    mDoubleSolutions.clear();
    RemoveAlignmentTrackers();
    DeleteFromBack(mConstraints);
    DeleteFromBack(mPrimitives);
    DeleteFromBack(mNodes);
    while (!mConditions.empty()) {
        QslCondition* condition = mConditions.back();
        mConditions.pop_back();
        std::erase(mEqualChains, condition);
        delete condition;
    }
    mNodeCursor = mPrimitiveCursor = mConstraintCursor = mDimensionCursor = kNotStarted;
    mbRequireIntersectionAttributes = false;
    mbAligned = false;
    mbSolved = true;
    ClearBackupGeometry();
    ResetSearchEffort();
    mReorderIndex = -1;
}

void QslModel::RemoveNode(QslNode* node) {
    if (!EraseListed(mNodes, node))
        return;
    NoteStructureChange();
    mAlignmentOrder.clear();
    mNamesManager.RemoveAddress(node);
    DiscardSolutionsAndWeighting();
}

void QslModel::RemovePrimitive(QslPrimitive* primitive) {
    if (!EraseListed(mPrimitives, primitive))
        return;
    mPrimitiveIndex.Remove(primitive);
    mNamesManager.RemoveAddress(primitive);
    DiscardSolutionsAndWeighting();
}

bool QslModel::ResolveRules(bool*) {
    return true;
}

void QslModel::SetDrag(bool drag) {
    if (drag)
        mpDragNode = nullptr;
    else
        RemoveAlignmentTrackers();
    mbSimpleShift = false;
    mbInDrag = drag;
}

void QslModel::SetSmartDragging(bool smart) {
    mbSmartDragging = smart;
    if (!smart)
        RemoveAlignmentTrackers();
}

unsigned long QslModel::AddNode(QslNode* node, bool issueHandle) {
    mNodes.push_back(node);
    NoteStructureChange();
    if (!issueHandle)
        return 1;
    const unsigned long handle = mNamesManager.CreateObject(node);
    Capture([&](QslCaptureVCR& writer) {
        return writer.getNodeLine(handle, static_cast<float>(node->x()),
                                  static_cast<float>(node->y()));
    });
    return handle;
}

unsigned long QslModel::AddPrimitive(QslPrimitive* primitive) {
    bool duplicate = false;
    mPrimitiveIndex.ForEachJoining(
        primitive->GetStart(), primitive->GetEnd(),
        [&](QslPrimitive* existing) { duplicate = duplicate || existing->SameAs(primitive); });
    if (duplicate) {
        SetError(QSL_DUPLICATE_PRIMITIVE);
        return 0;
    }
    DiscardSolutionsAndWeighting();
    mPrimitives.push_back(primitive);
    mPrimitiveIndex.Add(primitive);
    Invalidate(true);
    return mNamesManager.CreateObject(primitive);
}

unsigned long QslModel::AddConstraint(QslConstraint* constraint) {
    mConstraints.push_back(constraint);
    Invalidate(true);
    DiscardSolutionsAndWeighting();
    return mNamesManager.CreateObject(constraint);
}

unsigned long QslModel::AddDimension(QslDimension* dimension) {
    if (mDimensions.empty()) {
        mDimensions.push_back(dimension);
    } else {
        bool duplicate = false;
        if (dimension->GetType() == QSL_RADIUS) {
            // Radii on different primitives of one circle are the same dimension.
            duplicate = std::any_of(mDimensions.begin(), mDimensions.end(), [&](QslDimension* d) {
                return d != nullptr && dimension->SameAs(d);
            });
        } else {
            mDimensionIndex.ForEachJoining(dimension->GetStart(), dimension->GetEnd(),
                                           [&](QslDimension* existing) {
                                               duplicate = duplicate || dimension->SameAs(existing);
                                           });
        }
        if (duplicate) {
            SetError(QSL_DUPLICATE_DIMENSION);
            return 0;
        }
        DiscardSolutionsAndWeighting();
        auto isType = [](QSLEntityType type) {
            return [type](const QslDimension* d) { return d->GetType() == type; };
        };
        auto position = mDimensions.end();
        switch (dimension->GetType()) {
        case QSL_RADIUS:
            position = mDimensions.begin();
            break;
        case QSL_TANGENT:
            break;
        case QSL_ANGLE:
        case QSL_NORMAL:
        case QSL_PARALLEL:
            position = std::find_if_not(mDimensions.begin(), mDimensions.end(), isType(QSL_RADIUS));
            break;
        default:
            position =
                std::find_if_not(mDimensions.rbegin(), mDimensions.rend(), isType(QSL_TANGENT))
                    .base();
            break;
        }
        if (position != mDimensions.end())
            mbPositionsStale = true;
        else if (!mbPositionsStale)
            mDimensionPositions.InsertOrAssign(dimension, static_cast<int>(mDimensions.size()));
        mDimensions.insert(position, dimension);
    }
    if (mDimensions.size() == 1)
        mbPositionsStale = true;
    mbListenersStale = mbListenersStale || dimension->HearsOfTrackers();
    mbExtraRulesListed = mbExtraRulesListed || dimension->IsExtraRule();
    mRefreshingDimensions += dimension->RefreshesInPlace() ? 1 : 0;
    mDimensionIndex.Add(dimension);
    if (dimension->GetWeight() != 0)
        AddWeighted(dimension);
    mReorderIndex = -1;
    mbSolved = false;
    return mNamesManager.CreateObject(dimension);
}

void QslModel::AddTracker(QslTracker* tracker) {
    tracker->mModelPlace = mTrackers.size();
    mTrackers.push_back(tracker);
    NoteStructureChange();
}

void QslModel::RemoveTracker(QslTracker* tracker) {
    std::erase(mAdjustmentTrackers, tracker);
    const std::size_t place = tracker->mModelPlace;
    if (place >= mTrackers.size() || mTrackers[place] != tracker)
        return;
    mTrackers[place] = nullptr;
    ++mTrackerHoles;
    NoteStructureChange();
    DiscardSolutionsAndWeighting();
}

const QslVector<QslTracker*>& QslModel::Trackers() {
    if (mTrackerHoles == 0)
        return mTrackers;
    std::erase(mTrackers, nullptr);
    for (std::size_t place = 0; place < mTrackers.size(); ++place)
        mTrackers[place]->mModelPlace = place;
    mTrackerHoles = 0;
    return mTrackers;
}

// Every dimaint that may hold the tracker hears of it once, in the order of the lists: the
// dimensions, the extra rules, then the dimaints of the tracker's nodes. Only the dimaints that
// take a new locus in place of a lost one have anything to do, so the others are passed over,
// and those among the dimensions are kept listed until the dimensions change.
void QslModel::ForgetTracker(QslTracker* tracker, const std::vector<QslNode*>& nodes) {
    if (mbListenersStale) {
        mTrackerListeners.clear();
        for (QslDimension* dimension : mDimensions) {
            if (dimension != nullptr && dimension->HearsOfTrackers())
                mTrackerListeners.push_back(dimension);
        }
        mbListenersStale = false;
    }
    std::vector<QslDimaint*> listed(mTrackerListeners.begin(), mTrackerListeners.end());
    auto listen = [&listed](QslDimaint* dimaint) {
        if (dimaint != nullptr && dimaint->HearsOfTrackers())
            listed.push_back(dimaint);
    };
    for (QslDimension* rule : mExtraRules)
        listen(rule);
    for (QslNode* node : nodes) {
        for (int i = 0; i < node->GetNumOfDimaints(); ++i)
            listen(node->GetDimaint(i));
    }
    std::vector<QslDimaint*> sorted(listed);
    std::sort(sorted.begin(), sorted.end(), std::less<>());
    std::vector<bool> heard(sorted.size(), false);
    std::vector<QslDimaint*> users;
    users.reserve(listed.size());
    for (QslDimaint* dimaint : listed) {
        const auto at = static_cast<std::size_t>(
            std::lower_bound(sorted.begin(), sorted.end(), dimaint, std::less<>()) -
            sorted.begin());
        if (heard[at])
            continue;
        heard[at] = true;
        users.push_back(dimaint);
    }
    for (QslDimaint* user : users)
        user->ForgetTracker(tracker);
}

void QslModel::AddCondition(QslCondition* condition) {
    mConditions.push_back(condition);
    if (auto* chain = dynamic_cast<QslEqualDimCondition*>(condition))
        mEqualChains.push_back(chain);
}

bool QslModel::RemoveCondition(QslCondition* condition) {
    std::erase(mEqualChains, condition);
    return EraseFirst(mConditions, condition);
}

bool QslModel::RemoveConstraint(QslConstraint* constraint) {
    if (!EraseListed(mConstraints, constraint))
        return false;
    mNamesManager.RemoveAddress(constraint);
    DiscardSolutionsAndWeighting();
    return true;
}

// While all dimensions are being deleted, a leaving dimension's entry is emptied in place, so
// that the positions of the others stay as they are and the deletion stays linear.
void QslModel::RemoveDimension(QslDimension* dimension) {
    // Listing a dimension binds it to a handle, so one never bound (a condition's implementation
    // solved in place) is not looked for among the dimensions.
    const int position = QslNamesManager::WasBound(dimension) ? PositionOf(dimension) : -1;
    if (position < 0) {
        if (dimension->IsExtraRule())
            RemoveExtraRule(dimension);
        return;
    }
    DiscardSolutionsAndWeighting();
    const auto entry = mDimensions.begin() + position;
    if (mbDeletingDimensions) {
        *entry = nullptr;
        mDimensionPositions.Erase(dimension);
    } else {
        mDimensions.erase(entry);
        mbPositionsStale = true;
    }
    mbListenersStale = mbListenersStale || dimension->HearsOfTrackers();
    mRefreshingDimensions -= dimension->RefreshesInPlace() ? 1 : 0;
    mDimensionIndex.Remove(dimension);
    mNamesManager.RemoveAddress(dimension);
    if (dimension->GetWeight() != 0)
        EraseFirst(mWeighted, dimension);
}

void QslModel::RemoveExtraRule(QslDimension* dimension) {
    EraseFirst(mExtraRules, dimension);
}

void QslModel::DeleteDimensions() {
    if (mDimensions.empty())
        return;
    DiscardSolutionsAndWeighting();
    RefreshPositions();
    mDimensionIndex.Clear();
    mbDeletingDimensions = true;
    for (std::size_t i = 0; i < mDimensions.size(); ++i) {
        if (QslDimension* dimension = mDimensions[i]) {
            delete dimension;
            mDimensions[i] = nullptr;
        }
    }
    mbDeletingDimensions = false;
    mDimensions.clear();
    mRefreshingDimensions = 0;
    mDimensionPositions.Clear();
    mbListenersStale = true;
    mbPositionsStale = true;
}

void QslModel::DeleteExtraRules() {
    DeleteFromBack(mExtraRules);
    if (!mbExtraRulesListed)
        return;
    const std::vector<QslDimension*> dimensions(mDimensions.begin(), mDimensions.end());
    for (auto it = dimensions.rbegin(); it != dimensions.rend(); ++it) {
        if ((*it)->IsExtraRule())
            delete *it;
    }
    mbExtraRulesListed = false;
}

bool QslModel::AddAdjustmentTracker(QslTracker* tracker) {
    mAdjustmentTrackers.push_back(tracker);
    return true;
}

void QslModel::ClearFixed() {
    QslNode::SetFixedTrackers(nullptr, nullptr, nullptr);
    QslTracker::SetFixedNodes(nullptr, nullptr);
}

void QslModel::Invalidate(bool solutionToo) {
    mbAligned = false;
    if (solutionToo)
        mbSolved = false;
}

void QslModel::AddWeighted(QslDimaint* dimaint) {
    if (dynamic_cast<QslConstraint*>(dimaint) != nullptr)
        mWeightedConstraints.push_back(dimaint);
    const int weight = dimaint->GetWeight();
    auto heavier = std::find_if(mWeighted.begin(), mWeighted.end(),
                                [weight](const QslDimaint* d) { return d->GetWeight() > weight; });
    mWeighted.insert(heavier, dimaint);
}

// Runs from the dimaint's destructor, where its class can no longer be told, so both lists are
// searched.
void QslModel::RemoveWeighted(QslDimaint* dimaint) {
    EraseFirst(mWeighted, dimaint);
    EraseFirst(mWeightedConstraints, dimaint);
}

// A dimension held by a condition (a member of an equal-dimension chain, a bounded dimension)
// is switched on and off by that condition; switching it on here would break the condition.
void QslModel::ResetWeighted() {
    std::vector<QslDimaint*> own;
    for (QslDimaint* dimaint : mWeighted) {
        auto* dimension = dynamic_cast<QslDimension*>(dimaint);
        if (dimension == nullptr || dimension->GetCondition() == nullptr)
            own.push_back(dimaint);
    }
    if (own.empty() || own.back()->IsEnabled())
        return;
    for (QslDimaint* dimaint : own)
        SwitchWeighted(dimaint, true);
}

void QslModel::DiscardSolutionsAndWeighting() {
    ClearSolutions(0);
    if (!mbSwitchingWeighted)
        ResetWeighted();
}

void QslModel::SwitchWeighted(QslDimaint* dimaint, bool enabled) {
    const bool outer = !mbSwitchingWeighted;
    mbSwitchingWeighted = true;
    dimaint->SetEnabled(enabled);
    mbSwitchingWeighted = !outer;
}

void QslModel::RemoveSolution() {
    ClearSolutions(0);
}

void QslModel::ForgetSolutionsOf(const QslDimension* dimension) {
    const int position = QslNamesManager::WasBound(dimension) ? PositionOf(dimension) : -1;
    if (position < 0)
        return;
    auto names = [position](const QslVector<QslDimSolution*>& solutions) {
        return std::any_of(solutions.begin(), solutions.end(), [position](const QslDimSolution* s) {
            return s->GetDimensionIndex() == position;
        });
    };
    if (names(mTempSolutions))
        ClearTempSolutions();
    if (names(mSolutions))
        ClearSolutions(0);
}

unsigned long QslModel::GetHandle(QslObject* object) const {
    return mNamesManager.GetObjectHandle(object);
}

std::string QslModel::GetEntityName(unsigned long handle) const {
    return mNamesManager.GetName(handle);
}

void QslModel::SetError(QSLErrorType error) {
    if (mError == QSL_NO_ERROR)
        mError = error;
}

bool QslModel::AcceptFinite(std::initializer_list<double> values) {
    for (double value : values) {
        if (!std::isfinite(value)) {
            SetError(QSL_BAD_ARGUMENT);
            return false;
        }
    }
    return true;
}

const char* QslModel::GetQSLVersion() {
    return "1.5/2001";
}
