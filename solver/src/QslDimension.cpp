/*
 * Holds the value and the relations of a dimension, tests them against the measured geometry and
 * tells which dimensions touch each other. A dimension is a reference that only measures, an
 * equality, one or two bounds, or a member of a chain of equal dimensions. Both SetValue methods
 * move it between these states and keep mpCondition in step: a plain condition belongs to the
 * dimension and is deleted with it, while a chain is shared and must only be left. While
 * mpEqualDim is set, mpCondition is that chain. The rest maintains the DF list and prefetches
 * dimensions and nodes for passes over many of them.
 */
#include "qsl/QslDimension.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <utility>

#include "QslPrefetch.h"
#include "geo/tolerance.h"
#include "qsl/QslCondition.h"
#include "qsl/QslDF.h"
#include "qsl/QslEqualDimCondition.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNNDistance.h"
#include "qsl/QslNode.h"

const char* const QslDimension::DimensionTypeSigns[8] = {"//", "==", "=",  ">",
                                                         ">=", "<",  "<=", "~"};

namespace {

// The stop sentinel lives as long as the library, models it still holds while it unloads
// included: it has no destructor to run, and, not being taken from the heap, it leaves the pools
// the sole holders of the solver's objects.
QslDF stopDF(nullptr, nullptr, nullptr);
static_assert(std::is_trivially_destructible_v<QslDF>);

bool IsLowerBound(QSLDimensionType type) {
    return type == QSL_GREATER || type == QSL_GREATER_OR_EQUAL;
}

} // namespace

QslDF* QslDimension::mpStopDF = &stopDF;

QslDimension::~QslDimension() {
    if (mpModel == nullptr)
        return;
    if (mpOwner != nullptr)
        mpOwner->ForgetDimension(this);
    // The chain is shared with other dimensions, so mpCondition is cleared before DropCondition
    // runs, which would otherwise delete the chain under them.
    if (QslEqualDimCondition* chain = GetEqualDimensionChain()) {
        if (mpCondition == chain)
            mpCondition = nullptr;
        chain->RemoveDimension(this, true);
        mpEqualDim = nullptr;
    }
    DropCondition();
}

// Rewrites the DF list in place: the owner adds its DFs in order, and entries that come out the
// same stay untouched, so the solutions are forgotten only when something really differs. With
// three old entries and two matching calls of Add, the destructor cuts off the third, and that cut
// is the only change.
QslDimension::DFLayout::DFLayout(QslDimension* owner, QslVector<QslDF>& dfs, std::size_t count)
    : mpOwner(owner), mDFs(dfs), mCount(count) {}

QslDimension::DFLayout::~DFLayout() {
    if (mPlace == mDFs.size())
        return;
    Change();
    mDFs.erase(mDFs.begin() + static_cast<std::ptrdiff_t>(mPlace), mDFs.end());
}

void QslDimension::DFLayout::Add(QslNode* node, QslTracker* tracker, QslTracker* guide) {
    if (mPlace < mDFs.size()) {
        const QslDF& kept = mDFs[mPlace];
        if (kept.mpNode != node || kept.mpTracker != tracker || kept.mpGuide != guide) {
            // Making room may move the list.
            Change();
            mDFs[mPlace] = QslDF(node, tracker, guide);
        }
    } else {
        Change();
        mDFs.emplace_back(node, tracker, guide);
    }
    ++mPlace;
}

void QslDimension::DFLayout::Change() {
    // Runs once per layout, before the first write. The solutions are forgotten while the old
    // entries still stand, and the room reserved for mCount entries keeps later calls of Add from
    // moving the list again.
    if (mbChanged)
        return;
    mbChanged = true;
    if (mpOwner->mpModel != nullptr)
        mpOwner->mpModel->ForgetSolutionsOf(mpOwner);
    mDFs.reserve(mCount);
}

QslEqualDimCondition* QslDimension::GetEqualDimensionChain() const {
    // A dimension set equal to another holds the chain in mpCondition, which makes the cast valid.
    // One without mpEqualDim may still belong to a chain, for instance because others were set
    // equal to it, so the model is asked.
    if (mpEqualDim != nullptr)
        return static_cast<QslEqualDimCondition*>(mpCondition);
    return mpModel == nullptr ? nullptr : mpModel->GetEqualDimensionChain(this);
}

void QslDimension::SetExtraRule() {
    mbExtraRule = true;
    if (mpModel != nullptr)
        mpModel->NoteExtraRule();
}

// Leaves value and types as they were; both callers set them afterwards. The pointers are cleared
// before the chain is told, so the dimension no longer refers to a chain it has left.
bool QslDimension::LeaveChain() {
    QslEqualDimCondition* chain = GetEqualDimensionChain();
    if (chain == nullptr)
        return false;
    if (mpCondition == chain)
        mpCondition = nullptr;
    mpEqualDim = nullptr;
    chain->RemoveDimension(this, false);
    return true;
}

bool QslDimension::SetValue(QslDimension* other) {
    if (other == nullptr || other == this)
        return false;
    if (mpEqualDim == other)
        return true;
    // The old tie goes first: a chain is left, a plain condition is deleted. Otherwise the
    // assignment to mpCondition below would lose the plain condition while the model still listed
    // it.
    if (mpEqualDim != nullptr)
        LeaveChain();
    else
        DropCondition();
    QslEqualDimCondition* mine = GetEqualDimensionChain();
    QslEqualDimCondition* theirs = other->GetEqualDimensionChain();
    if (mine != nullptr && theirs != nullptr && mine != theirs) {
        // Two separate chains become one: this dimension's chain takes over the other, which then
        // leaves the model before it is deleted.
        mine->Merge(theirs);
        if (mpModel != nullptr)
            mpModel->RemoveCondition(theirs);
        delete theirs;
    }
    QslEqualDimCondition* chain = mine != nullptr ? mine : theirs;
    if (chain == nullptr) {
        chain = new QslEqualDimCondition;
        if (mpModel != nullptr)
            mpModel->AddCondition(chain);
    }
    mpCondition = chain;
    mpEqualDim = other;
    chain->AddDimension(this);
    mbEnabled = false;
    mPrimaryType = QSL_EQUIVALENT;
    mSecondaryType = QSL_REFERENCE;
    return true;
}

void QslDimension::DropCondition() {
    if (mpCondition == nullptr)
        return;
    // The model lets go of the condition before it is deleted, so that it never lists a dead one.
    if (mpModel != nullptr)
        mpModel->RemoveCondition(mpCondition);
    delete mpCondition;
    mpCondition = nullptr;
}

bool QslDimension::SameAs(QslDimension* other) const {
    if (other == nullptr || other->GetType() != GetType())
        return false;
    // The ends may be given in either order.
    QslEntity* start = other->GetStart();
    QslEntity* end = other->GetEnd();
    return (start == GetStart() && end == GetEnd()) || (start == GetEnd() && end == GetStart());
}

double QslDimension::GetValue(QslDF*) const {
    return mPrimaryType == QSL_REFERENCE ? GetImplementedValue() : mValue;
}

// A bound on a bound: a new second relation, or a new value of the first while a second one
// exists, must keep the two consistent (a lower bound not above the other value, an upper one
// not below it).
bool QslDimension::SetValue(double value, QSLDimensionType type) {
    // Infinite and NaN values are turned away before anything changes; NaN would pass the bound
    // checks below, as every comparison with it is false.
    if (!std::isfinite(value))
        return false;
    // A member leaves its chain as a reference; the new relation then starts afresh.
    if (type != QSL_EQUIVALENT) {
        if (LeaveChain()) {
            mbEnabled = false;
            mPrimaryType = mSecondaryType = QSL_REFERENCE;
        }
    } else if (mpEqualDim == nullptr && mpCondition != nullptr &&
               GetEqualDimensionChain() == nullptr)
        DropCondition();
    if (type == QSL_REFERENCE) {
        mbEnabled = false;
        mPrimaryType = mSecondaryType = QSL_REFERENCE;
        return true;
    }
    // The value starts a first relation or replaces all there is, so no second bound needs
    // checking. A bound following a reference or an equality also lands here.
    if (mPrimaryType == QSL_REFERENCE || mPrimaryType == QSL_EQUAL || type == QSL_EQUAL ||
        type == QSL_EQUIVALENT) {
        mValue = mPrimaryValue = value;
        mbEnabled = type == QSL_EQUAL || type == QSL_EQUIVALENT;
        // With the type unchanged, the condition already fits and only the value was new.
        if (type == mPrimaryType)
            return true;
        if (type != QSL_EQUIVALENT) {
            if (type == QSL_EQUAL)
                DropCondition();
            else if (mpCondition != nullptr)
                mpCondition->RemoveImplementationDim();
            else if (mpModel != nullptr)
                mpModel->AddCondition(mpCondition = new QslCondition(this));
        }
        mPrimaryType = type;
        mSecondaryType = QSL_REFERENCE;
        return true;
    }
    if (type == mPrimaryType) {
        // With a primary >= 5 and a secondary <= 10, a new >= 12 is refused because 12 > 10, and
        // the old bound stays.
        if (mSecondaryType != QSL_REFERENCE &&
            (IsLowerBound(type) ? value > mSecondaryValue : value < mSecondaryValue))
            return false;
        mValue = mPrimaryValue = value;
        return true;
    }
    // With a primary >= 5, a new <= 3 is refused because 3 < 5, while <= 10 becomes the secondary
    // relation.
    if (IsLowerBound(type) ? value > mValue : value < mValue)
        return false;
    mSecondaryType = type;
    mSecondaryValue = value;
    return true;
}

// A strict bound must be cleared by more than the snap, while a non-strict one may be missed by
// less than it. With a bound of 10 and a snap of 0.01, a measured 10.005 fails > but passes >=.
// Types that are not bounds yield false, so a plain reference never counts as implemented.
bool QslDimension::CheckBracket(double measured, QSLDimensionType type) const {
    const double bound = type == mPrimaryType ? mPrimaryValue : mSecondaryValue;
    const double snap = GeoSnap();
    switch (type) {
    case QSL_GREATER:
        return measured > bound + snap;
    case QSL_GREATER_OR_EQUAL:
        return measured > bound - snap;
    case QSL_LESS:
        return measured < bound - snap;
    case QSL_LESS_OR_EQUAL:
        return measured < bound + snap;
    default:
        return false;
    }
}

bool QslDimension::IsConditionImplemented() const {
    if (mPrimaryType == QSL_EQUIVALENT && mpEqualDim != nullptr)
        return mpCondition->IsConditionImplemented();
    // IsImplemented settles these two types itself and sends the others back here, so the two
    // methods do not call each other without end.
    if (mPrimaryType == QSL_EQUAL || mPrimaryType == QSL_EQUIVALENT)
        return IsImplemented();
    const double measured = GetImplementedValue();
    if (!CheckBracket(measured, mPrimaryType))
        return false;
    return mSecondaryType == QSL_REFERENCE || CheckBracket(measured, mSecondaryType);
}

bool QslDimension::IsAdjacent(QslDimension* other) const {
    if (other == this)
        return false;
    const QslEntity* mine[] = {GetStart(), GetEnd()};
    const QslEntity* theirs[] = {other->GetStart(), other->GetEnd()};
    for (const QslEntity* a : mine) {
        for (const QslEntity* b : theirs) {
            if (a != nullptr && a == b)
                return true;
        }
    }
    return false;
}

namespace {

// The two trackers a dimension relates, by its other-tracker lookups; null where it has none.
std::array<QslTracker*, 2> TrackersOf(const QslDimension* dimension) {
    QslTracker* first = dimension->GetOtherTracker(nullptr);
    return {first, first != nullptr ? dimension->GetOtherTracker(first) : nullptr};
}

// Up to count nodes of a dimension, each the other node of the one before (the first the other
// node of none); null where the chain ends.
template <std::size_t count> std::array<QslNode*, count> NodesOf(const QslDimension* dimension) {
    // The braces set all places to null, so those after an early end of the chain stay null.
    std::array<QslNode*, count> nodes{};
    QslNode* previous = nullptr;
    for (QslNode*& node : nodes) {
        node = previous = dimension->GetOtherNode(previous);
        if (previous == nullptr)
            break;
    }
    return nodes;
}

template <typename T, std::size_t m, std::size_t n>
bool ShareOne(const std::array<T*, m>& a, const std::array<T*, n>& b) {
    // Null is skipped, so two dimensions that both lack a tracker or node do not count as sharing
    // one.
    for (T* x : a) {
        if (x != nullptr && std::find(b.begin(), b.end(), x) != b.end())
            return true;
    }
    return false;
}

} // namespace

bool QslDimension::IsAdjacentAA(QslDimension* first, QslDimension* second) {
    return ShareOne(TrackersOf(first), TrackersOf(second));
}

bool QslDimension::IsAdjacentAN(QslDimension* first, QslDimension* second) {
    const std::array<QslTracker*, 1> tracker = {second->GetTracker(nullptr)};
    return ShareOne(TrackersOf(first), tracker) || ShareOne(NodesOf<3>(first), NodesOf<2>(second));
}

// Nodes on two parallel lines are also adjacent through a line that joins a node of each and
// stands at right angles on both: the distances then measure along one direction.
bool QslDimension::IsAdjacentNN(QslDimension* first, QslDimension* second) {
    const std::array<QslNode*, 2> a = NodesOf<2>(first);
    const std::array<QslNode*, 2> b = NodesOf<2>(second);
    if (ShareOne(a, b))
        return true;
    QslTracker* mine = first->GetTracker(nullptr);
    QslTracker* theirs = second->GetTracker(nullptr);
    if (mine == nullptr || theirs == nullptr || !mine->IsParallel(theirs, true))
        return false;
    // The search stops at the first pair of nodes with a common line, and that line alone is
    // tested for the right angles. Without one, across stays null, the cast yields null and the
    // result is false.
    QslTracker* across = nullptr;
    for (auto [p, q] : {std::pair{a[0], b[0]}, std::pair{a[0], b[1]}, std::pair{a[1], b[1]},
                        std::pair{a[1], b[0]}}) {
        if (p != nullptr && q != nullptr && (across = p->GetCommonLinTracker(q)) != nullptr)
            break;
    }
    auto* line = dynamic_cast<QslLinTracker*>(across);
    return line != nullptr && line->IsPerpendicular(mine) && line->IsPerpendicular(theirs);
}

bool QslDimension::IsImplemented() const {
    if (mPrimaryType == QSL_EQUAL || mPrimaryType == QSL_EQUIVALENT)
        return GeoEQ(GetImplementedValue(), GetValue(nullptr));
    return IsConditionImplemented();
}

bool QslDimension::IsExact() const {
    if (mPrimaryType != QSL_EQUAL)
        return true;
    const double value = GetValue(nullptr);
    // The margin grows with the value: it is kExactTolerance at 0 and a hundred times that at 99.
    return std::fabs(GetImplementedValue() - value) <= kExactTolerance * (1 + std::fabs(value));
}

// Picks the value to solve for when bounds are treated as an equality; the bounds themselves stay
// as they are. With >= 5 and <= 10, a measured 12 breaks only the secondary bound and gives the
// middle, 7.5, while a measured 3 breaks only the primary and gives 5. If both hold, mValue is
// kept.
void QslDimension::SwitchToEqualence() {
    const double measured = GetImplementedValue();
    const bool secondaryMet =
        mSecondaryType == QSL_REFERENCE || CheckBracket(measured, mSecondaryType);
    // Used only when the secondary bound is not met, so a missing one, which counts as met, never
    // enters the result.
    const double middle = (mPrimaryValue + mSecondaryValue) / 2;
    if (CheckBracket(measured, mPrimaryType)) {
        if (!secondaryMet)
            mValue = middle;
    } else if (!secondaryMet) {
        mValue = middle;
    } else if (mPrimaryType == QSL_GREATER) {
        // One snap would land on the limit that CheckBracket excludes for a strict bound; two
        // snaps lie clearly beyond it.
        mValue = mPrimaryValue + 2 * GeoSnap();
    } else if (mPrimaryType == QSL_LESS) {
        mValue = mPrimaryValue - 2 * GeoSnap();
    } else if (mPrimaryType == QSL_GREATER_OR_EQUAL || mPrimaryType == QSL_LESS_OR_EQUAL) {
        mValue = mPrimaryValue;
    }
    mbEnabled = true;
}

const std::size_t QslDimension::kPrefetchBytes = sizeof(QslNNDistance);

// The body stands in this source file, so a size used from another one needs an explicit
// instantiation as below, or the program does not link.
template <std::size_t kBytes> void QslDimension::PrefetchEntities() const {
    for (const QslEntity* entity : {mpStart, mpEnd}) {
        if (entity != nullptr)
            QslPrefetchBytes(entity, kBytes);
    }
}

// The heads of the nodes for the passes over all dimensions, and the nodes whole for the search.
template void QslDimension::PrefetchEntities<QslNode::kHeadBytes>() const;
template void QslDimension::PrefetchEntities<sizeof(QslNode)>() const;

// Works on three dimensions at different stages: the object of the latest, the nodes of the later
// one, the loci of the next. Each stage reads pointers out of what the stage before it fetches, so
// a loop should pass a dimension first as latest, then as later, then as next. Null skips a stage,
// as near the end of a list.
void QslDimension::PrefetchStages(const QslDimension* next, const QslDimension* later,
                                  const QslDimension* latest) {
    if (next != nullptr) {
        for (const QslEntity* entity : {next->mpStart, next->mpEnd}) {
            if (entity != nullptr && entity->GetType() == QSL_NODE)
                static_cast<const QslNode*>(entity)->PrefetchLoci(false);
        }
    }
    if (later != nullptr)
        later->PrefetchEntities<sizeof(QslNode)>();
    if (latest != nullptr)
        QslPrefetchBytes(latest, kPrefetchBytes);
}
