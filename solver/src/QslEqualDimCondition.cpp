/*
 * Holds a group of dimensions that must share one value and drives them to it during a solver
 * step. Members enter through AddDimension or Merge and are linked by their equal-dimension
 * pointers; RemoveDimension relinks those that pointed at the leaving one and deletes the whole
 * condition when fewer than two remain. For a step, CreateImplementationDim sets a first common
 * value and returns one member to stand for the group, UpdateImplementationDim offers further
 * values until it returns null, and RemoveImplementationDim ends the attempt.
 */
#include "qsl/QslEqualDimCondition.h"

#include <numeric>

#include "geo/tolerance.h"
#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"
#include "qsl/QslSymmetry.h"

QslEqualDimCondition::~QslEqualDimCondition() {
    mpImplementationDim = nullptr;
    mpDriver = nullptr;
    // The members are taken out before they are reset, so a call that comes back into this
    // condition meanwhile finds an empty set. The clear is needed because a moved-from set has no
    // guaranteed content.
    const QslSet<QslDimension*, QslSerialOrder> members = std::move(mDimensions);
    mDimensions.clear();
    for (QslDimension* member : members) {
        if (member->GetCondition() == this)
            member->SetCondition(nullptr);
        member->SetEqualDim(nullptr);
        member->SetValue(0.0, QSL_REFERENCE);
    }
}

void QslEqualDimCondition::AddDimension(QslDimension* dimension) {
    mDimensions.insert(dimension);
    // The dimension it is equal to joins as well; the set ignores one that is already there.
    // Condition pointers are left to the caller.
    if (QslDimension* equal = dimension->GetEqualDim())
        mDimensions.insert(equal);
}

void QslEqualDimCondition::Merge(QslEqualDimCondition* other) {
    for (QslDimension* member : other->mDimensions) {
        mDimensions.insert(member);
        if (member->GetCondition() == other)
            member->SetCondition(this);
    }
    // Emptied so that the other condition's destructor has no members left to reset.
    other->mDimensions.clear();
}

void QslEqualDimCondition::RemoveDimension(QslDimension* dimension, bool deleting) {
    if (!Contains(dimension))
        return;
    // Fetched first, because dissolving the condition at the end still needs the model once the
    // dimension has left.
    QslModel* model = dimension->GetModel();
    mDimensions.erase(dimension);
    if (deleting) {
        if (mpImplementationDim == dimension)
            mpImplementationDim = nullptr;
        if (mpDriver == dimension)
            mpDriver = nullptr;
        Repoint(dimension, dimension->GetEqualDim());
        if (mRemoving == 0)
            DissolveWhenSmall(model);
        return;
    }
    // A follower leaves as a reference first, which takes its own followers along, then is made
    // equal to the leaving dimension again: all of them meet in one new chain.
    std::vector<QslDimension*> followers;
    for (QslDimension* member : mDimensions) {
        if (member->GetEqualDim() == dimension)
            followers.push_back(member);
    }
    // While the count is above zero, a nested RemoveDimension cannot dissolve the condition, which
    // would delete this object in the middle of the loop.
    ++mRemoving;
    for (QslDimension* follower : followers) {
        // An earlier turn of the loop may already have taken this follower out.
        if (!Contains(follower))
            continue;
        follower->SetValue(0.0, QSL_REFERENCE);
        follower->SetValue(dimension);
    }
    --mRemoving;
    if (mRemoving == 0)
        DissolveWhenSmall(model);
}

// To the destroyed dimension's own equal dimension when it is another member, else to the first
// other member; with no member left to point to, the follower leaves as a reference.
void QslEqualDimCondition::Repoint(QslDimension* destroyed, QslDimension* replacement) {
    // Walks a copy, since a member without a target is erased from the set on the way.
    for (QslDimension* member :
         std::vector<QslDimension*>(mDimensions.begin(), mDimensions.end())) {
        if (member->GetEqualDim() != destroyed)
            continue;
        QslDimension* target =
            replacement != member && Contains(replacement) ? replacement : nullptr;
        for (auto it = mDimensions.begin(); target == nullptr && it != mDimensions.end(); ++it) {
            if (*it != member)
                target = *it;
        }
        if (target != nullptr) {
            member->SetEqualDim(target);
            continue;
        }
        mDimensions.erase(member);
        member->SetCondition(nullptr);
        member->SetEqualDim(nullptr);
        member->SetValue(0.0, QSL_REFERENCE);
    }
}

void QslEqualDimCondition::DissolveWhenSmall(QslModel* model) {
    if (mDimensions.size() >= 2)
        return;
    if (model != nullptr)
        model->RemoveCondition(this);
    // Nothing of this object may be touched after this call, so callers make it their last step.
    delete this;
}

bool QslEqualDimCondition::IsConditionImplemented() {
    if (mDimensions.empty())
        return true;
    const double first = (*mDimensions.begin())->GetImplementedValue();
    for (QslDimension* member : mDimensions) {
        if (GeoNE(member->GetImplementedValue(), first))
            return false;
        // A node symmetry's distances are equal as well with both nodes on one spot.
        if (auto* symmetry = dynamic_cast<QslNNSymmetry*>(member->GetOwner());
            symmetry != nullptr && !symmetry->IsAcrossCentre())
            return false;
    }
    return true;
}

void QslEqualDimCondition::SetAll(double value) {
    for (QslDimension* member : mDimensions)
        member->SetValue(value, QSL_EQUIVALENT);
}

QslDimension* QslEqualDimCondition::CreateImplementationDim(bool* more) {
    mpDriver = nullptr;
    // A driver exists only when exactly one member is enabled. Two enabled members may disagree,
    // so the attempt ends with null.
    for (QslDimension* member : mDimensions) {
        if (!member->IsEnabled())
            continue;
        if (mpDriver != nullptr) {
            mpDriver = nullptr;
            return nullptr;
        }
        mpDriver = member;
    }
    if (mDimensions.empty())
        return nullptr;
    mpImplementationDim = *mDimensions.begin();
    if (auto* symmetry = dynamic_cast<QslNNSymmetry*>(mpImplementationDim->GetOwner()))
        symmetry->UpdateConfiguration();
    mValues.clear();
    if (mpDriver != nullptr) {
        const double value = mpDriver->GetImplementedValue();
        for (QslDimension* member : mDimensions) {
            if (member != mpDriver)
                member->SetValue(value, QSL_EQUIVALENT);
        }
        *more = mDimensions.size() > 2;
        return mpImplementationDim;
    }
    mTryIndex = 0;
    *more = true;
    for (QslDimension* member : mDimensions)
        mValues.push_back(member->GetImplementedValue());
    // Without a driver the mean comes first and the members' own values follow one by one: 10, 20
    // and 60 give 30, then 10, 20 and 60.
    SetAll(std::accumulate(mValues.begin(), mValues.end(), 0.0) /
           static_cast<double>(mValues.size()));
    return mpImplementationDim;
}

QslDimension* QslEqualDimCondition::UpdateImplementationDim() {
    // Null ends the trials: a driver allows just its own value, and otherwise the list of measured
    // values is used up.
    if (mpImplementationDim == nullptr || mpDriver != nullptr ||
        static_cast<std::size_t>(mTryIndex) >= mValues.size())
        return nullptr;
    SetAll(mValues[static_cast<std::size_t>(mTryIndex++)]);
    return mpImplementationDim;
}

void QslEqualDimCondition::RemoveImplementationDim() {
    for (QslDimension* member : mDimensions) {
        // The driver was enabled before the attempt and stays so.
        if (member != mpDriver)
            member->SetEnabled(false);
    }
    mpImplementationDim = nullptr;
    mpDriver = nullptr;
}

void QslEqualDimCondition::AddImplementationToDimensions(QslModel* model) {
    for (QslDimension* member : mDimensions) {
        if (model->GetHandle(member) != 0)
            continue;
        member->SetStatus(QSL_FREE, nullptr);
        model->AddDimension(member);
    }
}
