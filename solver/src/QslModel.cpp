#include "qsl/QslModel.h"

#include <algorithm>

#include "qsl/QslCondition.h"
#include "qsl/QslConstraint.h"
#include "qsl/QslDimension.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslTracker.h"

namespace {

// Erases the first occurrence of item; false when it is absent.
template <typename T, typename U> bool EraseFirst(std::vector<T*>& list, U* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// Deletes the entries of list one at a time, taking each from the front or the back. An object's
// destructor normally takes it off the list; one that did not is dropped here, so the loop ends.
template <typename T> void DeleteAll(std::vector<T*>& list, bool fromFront) {
    while (!list.empty()) {
        const std::size_t before = list.size();
        T* victim = fromFront ? list.front() : list.back();
        delete victim;
        if (list.size() == before)
            list.erase(fromFront ? list.begin() : list.end() - 1);
    }
}

} // namespace

QslModel::QslModel() = default;

QslModel::~QslModel() {
    Clear();
}

void QslModel::Clear() {
    DeleteDimensions();
    DeleteExtraRules();
    DeleteAll(mConstraints, false);
    DeleteAll(mPrimitives, false);
    DeleteAll(mNodes, false);
    while (!mConditions.empty()) {
        QslCondition* condition = mConditions.back();
        mConditions.pop_back();
        delete condition;
    }
    mNodeCursor = mPrimitiveCursor = mConstraintCursor = mDimensionCursor = kNotStarted;
    mbRequireIntersectionAttributes = false;
    mbAligned = false;
    mbSolved = true;
    mNamesManager.init();
    mNumOfReorderings = 0;
    mReorderIndex = -1;
}

void QslModel::RemoveNode(QslNode* node) {
    auto found = std::find(mNodes.rbegin(), mNodes.rend(), node);
    if (found == mNodes.rend())
        return;
    mNodes.erase(std::next(found).base());
    mNamesManager.RemoveAddress(node);
    DiscardSolutionsAndWeighting();
}

void QslModel::RemovePrimitive(QslPrimitive* primitive) {
    if (!EraseFirst(mPrimitives, primitive))
        return;
    mNamesManager.RemoveAddress(primitive);
    DiscardSolutionsAndWeighting();
}

// The drag direction is the one of the first report; later reports only renew the shift.
void QslModel::AddChangedNode(QslNode* node) {
    if (!mbInDrag)
        return;
    const bool first = mpDragNode == nullptr;
    if (first)
        mpDragNode = node;
    if (node != mpDragNode)
        return;
    node->GetShift(&mDragShiftX, &mDragShiftY);
    if (!first)
        return;
    g_point origin;
    g_point shift(mDragShiftX, mDragShiftY);
    mDragAngle = angle(origin, shift);
}

bool QslModel::ResolveRules(bool*) {
    return true;
}

void QslModel::SetDrag(bool drag) {
    if (drag)
        mpDragNode = nullptr;
    mbSimpleShift = false;
    mbInDrag = drag;
}

void QslModel::SetSmartDragging(bool smart) {
    mbSmartDragging = smart;
}

unsigned long QslModel::AddNode(QslNode* node, bool issueHandle) {
    mNodes.push_back(node);
    if (!issueHandle)
        return 1;
    return mNamesManager.CreateObject(node);
}

unsigned long QslModel::AddPrimitive(QslPrimitive* primitive) {
    for (QslPrimitive* existing : mPrimitives) {
        if (existing->SameAs(primitive)) {
            SetError(QSL_DUPLICATE_PRIMITIVE);
            return 0;
        }
    }
    DiscardSolutionsAndWeighting();
    mPrimitives.push_back(primitive);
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
        for (QslDimension* existing : mDimensions) {
            if (dimension->SameAs(existing)) {
                SetError(QSL_DUPLICATE_DIMENSION);
                return 0;
            }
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
        mDimensions.insert(position, dimension);
    }
    if (dimension->GetWeight() != 0)
        AddWeighted(dimension);
    mReorderIndex = -1;
    mbSolved = false;
    return mNamesManager.CreateObject(dimension);
}

void QslModel::AddTracker(QslTracker* tracker) {
    mTrackers.push_back(tracker);
}

void QslModel::RemoveTracker(QslTracker* tracker) {
    std::erase(mAdjustmentTrackers, tracker);
    if (EraseFirst(mTrackers, tracker))
        DiscardSolutionsAndWeighting();
}

void QslModel::AddCondition(QslCondition* condition) {
    mConditions.push_back(condition);
}

bool QslModel::RemoveCondition(QslCondition* condition) {
    return EraseFirst(mConditions, condition);
}

bool QslModel::RemoveConstraint(QslConstraint* constraint) {
    if (!EraseFirst(mConstraints, constraint))
        return false;
    mNamesManager.RemoveAddress(constraint);
    DiscardSolutionsAndWeighting();
    return true;
}

void QslModel::RemoveDimension(QslDimension* dimension) {
    if (EraseFirst(mDimensions, dimension)) {
        mNamesManager.RemoveAddress(dimension);
        if (dimension->GetWeight() != 0)
            EraseFirst(mWeighted, dimension);
        DiscardSolutionsAndWeighting();
    } else if (dimension->IsExtraRule()) {
        RemoveExtraRule(dimension);
    }
}

void QslModel::RemoveExtraRule(QslDimension* dimension) {
    EraseFirst(mExtraRules, dimension);
}

void QslModel::DeleteDimensions() {
    if (mDimensions.empty())
        return;
    DiscardSolutionsAndWeighting();
    DeleteAll(mDimensions, true);
}

void QslModel::DeleteExtraRules() {
    DeleteAll(mExtraRules, false);
    const std::vector<QslDimension*> dimensions = mDimensions;
    for (auto it = dimensions.rbegin(); it != dimensions.rend(); ++it) {
        if ((*it)->IsExtraRule())
            delete *it;
    }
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

void QslModel::ResetWeighted() {
    if (mWeighted.empty() || mWeighted.back()->IsEnabled())
        return;
    for (QslDimaint* dimaint : mWeighted)
        dimaint->SetEnabled(true);
}

void QslModel::DiscardSolutionsAndWeighting() {
    ResetWeighted();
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

const char* QslModel::GetQSLVersion() {
    return "1.5/2001";
}
