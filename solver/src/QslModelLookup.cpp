/*
 * Answers questions about the model: where a dimension stands in the solving order, which one
 * joins two entities, what is still unmet and how far the drawing reaches. Positions come from a
 * map that is rebuilt on demand: a change of order, as in ReorderDimensions, sets
 * mbPositionsStale, and RefreshPositions clears it. IsResolved combines GetUnresolved, which
 * covers dimensions, constraints and conditions, with GetInconsistent, which covers nodes. Resolve
 * and DoResolve rely on these answers to decide whether to go on.
 */
#include <algorithm>
#include <iterator>

#include "qsl/QslCirTracker.h"
#include "qsl/QslCondition.h"
#include "qsl/QslConstraint.h"
#include "qsl/QslDimension.h"
#include "qsl/QslEqualDimCondition.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslSymmetry.h"

namespace {

// The order of the two entities does not matter: a dimension from a to b also joins b and a.
bool Joins(const QslDimension* dimension, const QslEntity* a, const QslEntity* b) {
    const QslEntity* start = dimension->GetStart();
    const QslEntity* end = dimension->GetEnd();
    return (start == a && end == b) || (start == b && end == a);
}

} // namespace

void QslModel::RefreshPositions() const {
    if (!mbPositionsStale)
        return;
    mDimensionPositions.Clear();
    for (std::size_t i = 0; i < mDimensions.size(); ++i)
        mDimensionPositions.Insert(mDimensions[i], static_cast<int>(i));
    mbPositionsStale = false;
}

// Between changes of the order the positions come from the map; right after one, a removal finds
// its dimension by a scan instead of rebuilding the map for every removal of a sequence.
int QslModel::PositionOf(const QslDimension* dimension) const {
    if (mbPositionsStale) {
        // The scan runs from the back, so recently appended dimensions are found soonest. The base
        // of a reverse iterator lies one past its element, hence the minus one: a match at index 3
        // has its base at 4, and 4 - 1 gives 3.
        auto found = std::find(mDimensions.rbegin(), mDimensions.rend(), dimension);
        return found == mDimensions.rend()
                   ? -1
                   : static_cast<int>(std::distance(mDimensions.begin(), found.base()) - 1);
    }
    const int* found = mDimensionPositions.Find(dimension);
    return found == nullptr ? -1 : *found;
}

QslDimension* QslModel::GetDimension(int index) const {
    return GetDimension(index, nullptr);
}

QslDimension* QslModel::GetDimension(int index, std::vector<QslObject*>* entities) const {
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    // Owned dimensions count here, though GetNextDimension skips them.
    if (index < 0 || static_cast<std::size_t>(index) >= mDimensions.size())
        return nullptr;
    QslDimension* dimension = mDimensions[static_cast<std::size_t>(index)];
    if (entities != nullptr) {
        entities->push_back(dimension->GetStart());
        entities->push_back(dimension->GetEnd());
    }
    return dimension;
}

// The first in solving order of the listed dimensions that join the two entities.
QslDimension* QslModel::GetDimension(QslEntity* a, QslEntity* b, bool extraRulesToo) const {
    // With the map fresh, each PositionOf below is a lookup rather than a scan of the whole list.
    RefreshPositions();
    QslDimension* found = nullptr;
    int first = 0;
    mDimensionIndex.ForEachJoining(a, b, [&](QslDimension* candidate) {
        const int position = PositionOf(candidate);
        // The index may visit candidates in whatever order it likes, as the lowest position wins:
        // with 7, 2 and 5, first goes to 7, then 2, and 5 is refused. A candidate that is not in
        // mDimensions has position -1 and is ignored.
        if (position >= 0 && Joins(candidate, a, b) && (found == nullptr || position < first)) {
            found = candidate;
            first = position;
        }
    });
    // Extra rules are only a fallback, so a listed dimension wins over an extra rule joining the
    // same pair.
    if (found == nullptr && extraRulesToo) {
        auto extra = std::find_if(mExtraRules.begin(), mExtraRules.end(),
                                  [a, b](const QslDimension* d) { return Joins(d, a, b); });
        found = extra == mExtraRules.end() ? nullptr : *extra;
    }
    return found;
}

// An unlisted dimension answers 0, the same as the first one, so this cannot serve as a test of
// membership; PositionOf tells the two apart with -1.
int QslModel::GetIndex(QslDimension* dimension) const {
    RefreshPositions();
    return std::max(PositionOf(dimension), 0);
}

bool QslModel::IsNodeSymmetrySet(QslNode* a, QslNode* b, QslEntity* element) const {
    return std::any_of(mConstraints.begin(), mConstraints.end(), [&](QslConstraint* constraint) {
        auto* symmetry = dynamic_cast<QslSymmetry*>(constraint);
        return symmetry != nullptr && symmetry->IsNodeSymmetrySet(a, b, element);
    });
}

// Disabled dimensions are not expected to hold, and owned ones are left to the condition pass of
// GetUnresolved.
QslDimension* QslModel::GetUnresolvedDimension() const {
    auto found = std::find_if(mDimensions.begin(), mDimensions.end(), [](const QslDimension* d) {
        return d->IsEnabled() && d->GetOwner() == nullptr && !d->IsImplemented();
    });
    return found == mDimensions.end() ? nullptr : *found;
}

// An unimplemented condition is reported as the dimension that carries it, or else as the
// constraint or distance that is the condition itself.
QslDimaint* QslModel::GetUnresolved() const {
    if (QslDimension* dimension = GetUnresolvedDimension())
        return dimension;
    for (QslConstraint* constraint : mConstraints) {
        if (!constraint->IsImplemented())
            return constraint;
    }
    // Conditions count only with bounded support, the same switch that makes DoResolve call
    // ResolveConditions.
    if (!mbBoundedSupport)
        return nullptr;
    for (QslCondition* condition : mConditions) {
        if (condition->IsConditionImplemented())
            continue;
        if (QslDimension* owner = condition->GetOwner())
            return owner;
        if (auto* carrier = dynamic_cast<QslDimaint*>(condition))
            return carrier;
        // A chain without an owner is reported through its first dimension. If its list is empty
        // there is nothing to return, and the search moves on to the next condition.
        if (auto* chain = dynamic_cast<QslEqualDimCondition*>(condition);
            chain != nullptr && !chain->GetDimensions().empty())
            return *chain->GetDimensions().begin();
    }
    return nullptr;
}

QslEqualDimCondition* QslModel::GetEqualDimensionChain(const QslDimension* dimension) const {
    for (QslEqualDimCondition* chain : mEqualChains) {
        if (chain->Contains(const_cast<QslDimension*>(dimension)))
            return chain;
    }
    return nullptr;
}

QslNode* QslModel::GetInconsistent() const {
    auto found = std::find_if(mNodes.begin(), mNodes.end(),
                              [](QslNode* node) { return !node->IsConsistent(); });
    return found == mNodes.end() ? nullptr : *found;
}

// Resolve also asks this of an over-constrained model: if everything already holds, it succeeds
// without a search.
bool QslModel::IsResolved() const {
    return GetUnresolved() == nullptr && GetInconsistent() == nullptr;
}

// The limits start inside out, so the first point replaces all four. A model with no nodes and no
// circular trackers keeps them, leaving the minimum above the maximum.
void QslModel::GetExtents(double* minX, double* minY, double* maxX, double* maxY) const {
    *minX = *minY = 2147483647.0;
    *maxX = *maxY = -2147483648.0;
    auto widen = [&](double x0, double y0, double x1, double y1) {
        *minX = std::min(*minX, x0);
        *minY = std::min(*minY, y0);
        *maxX = std::max(*maxX, x1);
        *maxY = std::max(*maxY, y1);
    };
    for (QslNode* node : mNodes)
        widen(node->x(), node->y(), node->x(), node->y());
    // Circular trackers add the box of their full circle: centre (10, 5) and radius 3 widen x to
    // 7..13 and y to 2..8. Other trackers, or those without a centre, add nothing beyond the
    // nodes.
    for (QslTracker* tracker : mTrackers) {
        auto* circular = dynamic_cast<QslCirTracker*>(tracker);
        QslNode* centre = circular == nullptr ? nullptr : circular->GetCenter();
        if (centre == nullptr)
            continue;
        const double r = circular->GetRadius();
        widen(centre->x() - r, centre->y() - r, centre->x() + r, centre->y() + r);
    }
}
