/*
 * Keeps a solver point together with its primitives, the trackers it belongs to and the DFs that
 * say how it may move. Adding a primitive adds its tracker, and adding or removing a tracker
 * updates the DFs and the lock counters, so mTrackers and mLocks run in step, index for index.
 * Status changes become locks and are passed on to the trackers. Position changes are reported
 * through RegisterChange. Other methods search the trackers for common, parallel, aligned or held
 * ones, and Merge folds another node into this one.
 */
#include "qsl/QslNode.h"

#include <algorithm>
#include <new>
#include <type_traits>

#include "QslLiesOn.h"
#include "QslListCopy.h"
#include "QslLocus.h"
#include "geo/circle.h"
#include "geo/distance.h"
#include "geo/tolerance.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimaint.h"
#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"
#include "qsl/QslNamesManager.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTracker.h"

// Shared by all nodes: IsHeld counts a tracker in this set as held, whatever its own status.
QslSerialSet<QslTracker> QslNode::mFixedTrackers;
bool QslNode::mbRepeatAlignment = false;

QslNode::~QslNode() {
    QslUndoList::Forget(this);
    // The rules on the node go first, while the node is whole: some of them hand the node back
    // its freedom or take it off a tracker as they go.
    KillDependants();
    // Deleting a primitive may take it off this list through RemovePrimitive. When the size has
    // not changed, the entry is dropped by hand, so the loop always moves on and does not delete
    // the same pointer twice.
    while (!mPrimitives.empty()) {
        const std::size_t before = mPrimitives.size();
        delete mPrimitives.back();
        if (mPrimitives.size() == before)
            mPrimitives.pop_back();
    }
    // Walks a copy, because a tracker that lets go of the node may change mTrackers. Trackers of
    // another model are left alone.
    for (QslTracker* tracker : QslListCopy<QslTracker>(mTrackers)) {
        if (tracker->GetModel() == mpModel)
            tracker->RemoveNode(this);
    }
    for (QslDF* df : mDFs)
        DeleteDF(df);
    mDFs.clear();
    if (mpModel != nullptr)
        mpModel->RemoveNode(this);
}

unsigned long QslNode::Create(QslModel* model, double x, double y, QslPositionCallback callback,
                              bool issueHandle) {
    GetPoint() = g_point(x, y);
    // The starting position counts as already reported, so creating a node gives no callback and
    // the first shift is measured from here.
    mRegisteredX = x;
    mRegisteredY = y;
    mpCallback = callback;
    mpModel = model;
    return model->AddNode(this, issueHandle);
}

void QslNode::SetPosition(double x, double y, bool invalidate) {
    GetPoint() = g_point(x, y);
    // Code that writes through GetPoint() bypasses this step, and such a move stays unreported
    // until RegisterChange next runs.
    RegisterChange();
    if (invalidate)
        mpModel->Invalidate(false);
}

// Moves within the tolerance build up unreported until together they leave it.
void QslNode::RegisterChange() {
    if (!GeoNE(mPosition.x(), mRegisteredX) && !GeoNE(mPosition.y(), mRegisteredY))
        return;
    // The registered position is updated last, so GetShift still gives the whole move while the
    // callback runs and while the model notes the node.
    if (mpCallback != nullptr)
        mpCallback(mpModel->GetHandle(this), mPosition.x(), mPosition.y());
    mpModel->AddChangedNode(this);
    mRegisteredX = mPosition.x();
    mRegisteredY = mPosition.y();
}

void QslNode::GetShift(double* dx, double* dy) {
    *dx = mPosition.x() - mRegisteredX;
    *dy = mPosition.y() - mRegisteredY;
}

void QslNode::AddPrimitive(QslPrimitive* primitive) {
    mPrimitives.push_back(primitive);
    // AddTracker ignores a tracker that the node already has, so two primitives on one line share
    // a single entry.
    AddTracker(primitive->GetTracker());
}

void QslNode::RemovePrimitive(QslPrimitive* primitive) {
    auto found = std::find(mPrimitives.begin(), mPrimitives.end(), primitive);
    if (found == mPrimitives.end())
        return;
    // The primitive has to leave the list first, since RemoveTracker refuses while a listed
    // primitive uses the tracker. The tracker drops the node only if no other primitive here needs
    // it.
    mPrimitives.erase(found);
    QslTracker* tracker = primitive->GetTracker();
    if (RemoveTracker(tracker))
        tracker->RemoveNode(this);
}

QslPrimitive* QslNode::GetPrimitive(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= mPrimitives.size())
        return nullptr;
    return mPrimitives[static_cast<std::size_t>(index)];
}

QslPrimitive* QslNode::GetPrimitive(QslNode* other) const {
    auto found = std::find_if(mPrimitives.begin(), mPrimitives.end(), [other](QslPrimitive* p) {
        return p->GetStart() == other || p->GetEnd() == other;
    });
    return found == mPrimitives.end() ? nullptr : *found;
}

QslPrimitive* QslNode::GetImplicitColinear(QslSegment* segment) const {
    const QSLEntityType alignment = segment->GetAlignment();
    auto found = std::find_if(mPrimitives.begin(), mPrimitives.end(), [&](QslPrimitive* p) {
        return p != segment && p->GetAlignment() == alignment;
    });
    return found == mPrimitives.end() ? nullptr : *found;
}

// Looks for a chord: a primitive at this node, not on the circle itself, whose far end belongs to
// the circle. The first match gives its tracker.
QslTracker* QslNode::GetInscribedTracker(QslCirTracker* circle) const {
    QslTracker* ring = circle;
    for (QslPrimitive* primitive : mPrimitives) {
        QslTracker* tracker = primitive->GetTracker();
        if (tracker == ring)
            continue;
        QslNode* far = primitive->GetOtherNode(const_cast<QslNode*>(this));
        if (far != nullptr && far->BelongTo(ring))
            return tracker;
    }
    return nullptr;
}

QslPrimitive* QslNode::GetCollapsed() const {
    auto found = std::find_if(mPrimitives.begin(), mPrimitives.end(),
                              [](QslPrimitive* p) { return p->IsCollapsed(); });
    return found == mPrimitives.end() ? nullptr : *found;
}

bool QslNode::AddCoincident(QslPrimitive* primitive) {
    if (std::find(mCoincidents.begin(), mCoincidents.end(), primitive) != mCoincidents.end())
        return false;
    mCoincidents.push_back(primitive);
    return true;
}

void QslNode::RemoveCoincident(QslPrimitive* primitive) {
    auto found = std::find(mCoincidents.begin(), mCoincidents.end(), primitive);
    if (found != mCoincidents.end())
        mCoincidents.erase(found);
}

void QslNode::AppendDF(QslTracker* tracker, QslTracker* guide) {
    for (std::size_t slot = 0; slot < kDFRoom; ++slot) {
        // The mask is eight bits wide. With more than eight slots the bit would be cut to 0 and
        // the slot would look free every time, so kDFRoom must not grow past eight without a wider
        // mask.
        const auto bit = static_cast<std::uint8_t>(1u << slot);
        if ((mDFRoomUsed & bit) == 0) {
            mDFs.push_back(::new (static_cast<void*>(mDFRoom[slot])) QslDF(this, tracker, guide));
            // Marked only after push_back, so a slot stays free if the list cannot grow.
            mDFRoomUsed |= bit;
            return;
        }
    }
    mDFs.push_back(new QslDF(this, tracker, guide));
}

// A DF in the room is given up without its destructor, which must therefore do nothing.
static_assert(std::is_trivially_destructible_v<QslDF>, "the DF room skips destructors");

void QslNode::DeleteDF(QslDF* df) {
    // The address tells where the DF lives: one inside the room only gives its slot back, and any
    // other came from new and is deleted.
    const auto* place = reinterpret_cast<const unsigned char*>(df);
    for (std::size_t slot = 0; slot < kDFRoom; ++slot) {
        if (place == mDFRoom[slot]) {
            mDFRoomUsed &= static_cast<std::uint8_t>(~(1u << slot));
            return;
        }
    }
    delete df;
}

// On one tracker the node slides along it (a centre cannot slide along its own circle). On more,
// a DF that moves the node freely comes first, then for every pair of trackers one DF per way
// round: slide along one while the other follows.
bool QslNode::AddTracker(QslTracker* tracker) {
    if (BelongTo(tracker))
        return false;
    if (mTrackers.empty()) {
        AppendDF(nullptr, tracker->GetCenter() == this ? nullptr : tracker);
    } else {
        if (mTrackers.size() == 1)
            mDFs.front()->mpGuide = nullptr;
        // With none of the circles centred on the node, trackers A and B give the free DF plus
        // two, and adding C brings four more, for seven in all. A tracker centred on the node is
        // not used as a guide.
        for (QslTracker* existing : mTrackers) {
            if (existing->GetCenter() != this)
                AppendDF(tracker, existing);
            if (tracker->GetCenter() != this)
                AppendDF(existing, tracker);
        }
    }
    mTrackers.push_back(tracker);
    mLocks.push_back(0);
    NoteStructureChange();
    return true;
}

bool QslNode::RemoveTracker(QslTracker* tracker) {
    if (std::any_of(mPrimitives.begin(), mPrimitives.end(),
                    [tracker](QslPrimitive* p) { return p->GetTracker() == tracker; }))
        return false;
    auto found = std::find(mTrackers.begin(), mTrackers.end(), tracker);
    if (found == mTrackers.end())
        return false;
    // Runs backwards so that erasing an entry does not shift those still to be visited. The free
    // DF has neither a tracker nor a guide while there are several trackers, so it survives.
    for (std::size_t i = mDFs.size(); i-- > 0;) {
        QslDF* df = mDFs[i];
        if (df->mpTracker == tracker || df->mpGuide == tracker) {
            DeleteDF(df);
            mDFs.erase(mDFs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The lock goes first, because its index is worked out from found, which erasing from
    // mTrackers invalidates.
    mLocks.erase(mLocks.begin() + (found - mTrackers.begin()));
    mTrackers.erase(found);
    NoteStructureChange();
    // Back on one tracker, the free DF takes that tracker as its guide again, reversing what
    // AddTracker did for the second one.
    if (mTrackers.size() == 1) {
        if (mDFs.empty())
            AppendDF(nullptr, mTrackers.front());
        else
            mDFs.front()->mpGuide = mTrackers.front();
    }
    return true;
}

bool QslNode::BelongTo(QslTracker* tracker) const {
    return std::find(mTrackers.begin(), mTrackers.end(), tracker) != mTrackers.end();
}

QslTracker* QslNode::GetOtherTracker(QslTracker* tracker) const {
    if (mTrackers.empty())
        return nullptr;
    // The first tracker is answered with the second, or with null when it is alone. Any other
    // argument, even a tracker not on this node, is answered with the first.
    if (mTrackers.front() == tracker)
        return mTrackers.size() > 1 ? mTrackers[1] : nullptr;
    return mTrackers.front();
}

QslDF* QslNode::Get1stDF(DFIterator& it) {
    it = mDFs.begin();
    return it == mDFs.end() ? nullptr : *it;
}

QslDF* QslNode::GetNextDF(DFIterator& it) {
    // The iterator points into mDFs, so adding or removing a tracker during the walk invalidates
    // it.
    if (it == mDFs.end() || ++it == mDFs.end())
        return nullptr;
    return *it;
}

QslNode::DFIterator QslNode::GetDFCounter(QslDF* df) {
    auto found = std::find(mDFs.begin(), mDFs.end(), df);
    // A DF that is not listed gives a default iterator instead of the end, which the caller has to
    // tell apart before passing it to GetNextDF.
    return found == mDFs.end() ? DFIterator{} : found;
}

bool QslNode::IsLastDF(QslDF* df) const {
    return !mDFs.empty() && mDFs.back() == df;
}

QslDF* QslNode::GetDF(QslTracker* tracker, QslTracker* guide) const {
    auto found = std::find_if(mDFs.begin(), mDFs.end(), [&](const QslDF* df) {
        // DFs without a guide are passed over, which leaves out the free DF of a node on several
        // trackers. A null guide argument accepts any guide.
        return df->mpTracker == tracker && df->mpGuide != nullptr &&
               (guide == nullptr || df->mpGuide == guide);
    });
    return found == mDFs.end() ? nullptr : *found;
}

void QslNode::SetLock(QslTracker* tracker, bool lock) {
    auto found = std::find(mTrackers.begin(), mTrackers.end(), tracker);
    if (found == mTrackers.end())
        return;
    // Locks are counted: after two locks and one release the tracker is still locked. A release at
    // 0 is ignored, so the counter does not go negative.
    short& counter = mLocks[static_cast<std::size_t>(found - mTrackers.begin())];
    if (lock)
        ++counter;
    else if (counter > 0)
        --counter;
}

short QslNode::GetLock(QslTracker* tracker) const {
    auto found = std::find(mTrackers.begin(), mTrackers.end(), tracker);
    // A tracker that the node does not have reads as locked.
    return found == mTrackers.end() ? 1 : GetLock(found);
}

short QslNode::GetLock(TrackerIterator it) const {
    return mLocks[static_cast<std::size_t>(it - mTrackers.begin())];
}

void QslNode::ResetStatus() {
    // A movable node only clears itself and leaves its trackers untold. An unmovable one starts
    // with one lock on each tracker and passes the fixed status on.
    if (mbMovable) {
        mStatus = QSL_FREE;
        std::fill(mLocks.begin(), mLocks.end(), short{0});
        return;
    }
    mStatus = QSL_FIXED;
    std::fill(mLocks.begin(), mLocks.end(), short{1});
    for (QslTracker* tracker : mTrackers)
        tracker->UpdateStatus(QSL_FIXED, this, false);
}

// A DF whose guide is held only through a parallel of the distance's own aligned tracker keeps
// its lock; the tracker is told so. Statuses and locks change no node's lists of trackers and
// DFs, so the walks read them in place.
void QslNode::UpdateStatus(QSLStatusType status, QslNode* other, QslTracker* tracker) {
    const bool fix = status == QSL_FIXED;
    if (mTrackers.size() == 1) {
        SetLock(mTrackers.front(), fix);
        mTrackers.front()->UpdateStatus(status, this, false);
        return;
    }
    for (QslTracker* each : mTrackers) {
        bool parallel = false;
        for (QslDF* df : mDFs) {
            if (df->mpTracker != each)
                continue;
            if (each == tracker && each->GetAlignment() != QSL_EMPTY && other != nullptr) {
                QslTracker* twin = other->GetParallelTracker(df->mpGuide);
                if (twin != nullptr && twin->GetNumOfNodes() > 1) {
                    parallel = true;
                    continue;
                }
            }
            // The lock goes to the guide, once for each DF that names it. On three trackers, none
            // centred here, each guide stands in two DFs and gains two locks, and a release
            // through the same path takes both away.
            SetLock(df->mpGuide, fix);
        }
        each->UpdateStatus(status, this, parallel);
    }
}

void QslNode::SetFixedTrackers(QslTracker* a, QslTracker* b, QslTracker* c) {
    // Replaces the whole set. The overload that takes a node adds to it instead.
    mFixedTrackers.clear();
    for (QslTracker* tracker : {a, b, c}) {
        if (tracker != nullptr)
            mFixedTrackers.insert(tracker);
    }
}

void QslNode::AddFixedTracker(QslTracker* tracker) {
    mFixedTrackers.insert(tracker);
}

void QslNode::SetFixedTrackers(QslNode*, QslTracker* keep) {
    // An unmovable node adds nothing. For a movable one, each of its trackers except keep joins
    // the shared set.
    if (!mbMovable)
        return;
    for (QslTracker* tracker : mTrackers) {
        if (tracker != keep)
            mFixedTrackers.insert(tracker);
    }
}

QslTracker* QslNode::GetCommonTracker(QslNode* other) const {
    auto found = std::find_if(mTrackers.begin(), mTrackers.end(),
                              [other](QslTracker* t) { return other->BelongTo(t); });
    return found == mTrackers.end() ? nullptr : *found;
}

QslTracker* QslNode::GetCommonLinTracker(QslNode* other) const {
    auto found = std::find_if(mTrackers.begin(), mTrackers.end(), [other](QslTracker* t) {
        return t->GetType() == QSL_LINEAR_TRACKER && other->BelongTo(t);
    });
    return found == mTrackers.end() ? nullptr : *found;
}

QslTracker* QslNode::GetCommonCirTracker(QslNode* other) const {
    auto found = std::find_if(mTrackers.begin(), mTrackers.end(), [other](QslTracker* t) {
        // Unlike the linear search, this one accepts a null node and then returns the first
        // circular tracker.
        return t->GetType() == QSL_CIRCULAR_TRACKER && (other == nullptr || other->BelongTo(t));
    });
    return found == mTrackers.end() ? nullptr : *found;
}

QslTracker* QslNode::GetCommonGeoLinTracker(QslNode* other) const {
    auto found = std::find_if(mTrackers.begin(), mTrackers.end(), [other](QslTracker* t) {
        // Goes by position alone: the other node need not belong to the tracker, only lie within
        // the snap distance of its geometry.
        return t->GetType() == QSL_LINEAR_TRACKER &&
               GeoDistance(other->GetPoint(), t->GetGeometry()) < GeoSnap();
    });
    return found == mTrackers.end() ? nullptr : *found;
}

QslTracker* QslNode::GetParallelTracker(QslTracker* tracker) const {
    if (tracker == nullptr || tracker->GetType() != QSL_LINEAR_TRACKER)
        return nullptr;
    auto found = std::find_if(mTrackers.begin(), mTrackers.end(), [tracker](QslTracker* t) {
        // The tracker itself is left out, as it would otherwise be found as its own parallel.
        return t != tracker && tracker->IsParallel(t, false);
    });
    return found == mTrackers.end() ? nullptr : *found;
}

QslTracker* QslNode::GetAlignedTracker(QSLEntityType type) const {
    auto found = std::find_if(mTrackers.begin(), mTrackers.end(), [type](QslTracker* t) {
        if (t->GetNumOfPrimitives() == 0)
            return false;
        if (t->GetAlignment() == type)
            return true;
        // A tracker without a declared alignment counts only if its direction is held and its
        // geometry happens to fit. A free line that merely lies that way now could still turn.
        const bool held =
            t->GetStatus() == QSL_FIXED || !t->IsMovable() || t->GetStatus() == QSL_DIRECTION_FIXED;
        return held && t->IsGeoAligned(type);
    });
    return found == mTrackers.end() ? nullptr : *found;
}

namespace {

bool IsHeld(QslTracker* tracker) {
    return tracker->GetStatus() == QSL_FIXED || QslNode::mFixedTrackers.count(tracker) != 0;
}

} // namespace

// The first held tracker besides a and b wins. Failing that, the first remaining one is returned,
// or null when onlyFixed is set.
QslTracker* QslNode::GetUnmovableTracker(QslTracker* a, QslTracker* b, bool onlyFixed) const {
    QslTracker* candidate = nullptr;
    for (QslTracker* tracker : mTrackers) {
        if (tracker == a || tracker == b)
            continue;
        if (IsHeld(tracker))
            return tracker;
        if (candidate == nullptr)
            candidate = tracker;
    }
    return onlyFixed ? nullptr : candidate;
}

QslTracker* QslNode::GetUnmovableTracker(QslDimension* d1, QslDimension* d2) {
    QslTracker* first = d1->GetTracker(this);
    QslTracker* second = d2->GetTracker(this);
    QslTracker* result = nullptr;
    for (QslTracker* tracker : mTrackers) {
        if (tracker == first || tracker == second)
            continue;
        // A held tracker replaces an earlier choice, so the last held one wins here, whereas the
        // other overload stops at the first. With none held, the first remaining tracker stays.
        if (result == nullptr || IsHeld(tracker))
            result = tracker;
    }
    return result;
}

bool QslNode::IsConsistent() {
    for (QslTracker* tracker : mTrackers) {
        // As the centre of a circle, the node must coincide with the circle's centre and not lie
        // on the curve. For other trackers the test applies only if they carry primitives.
        if (tracker->GetCenter() == this) {
            circle* ring = QslCircleOf(tracker);
            if (ring != nullptr && GetPoint() != ring->center())
                return false;
        } else if (tracker->GetNumOfPrimitives() > 0 &&
                   !QslLiesOn(GetPoint(), tracker->GetGeometry())) {
            return false;
        }
    }
    return true;
}

bool QslNode::IsCloseToPrimitives(g_point& point) const {
    // A temporary node carries the point to the trackers, so this node does not have to move for
    // the test.
    QslNode probe;
    probe.GetPoint() = point;
    return std::any_of(mTrackers.begin(), mTrackers.end(),
                       [&probe](QslTracker* t) { return t->IsCloseToPrimitives(&probe); });
}

bool QslNode::IsUnique(const QslClampList& clamps, ClampIterator upTo) const {
    // A default iterator means the whole list. Otherwise only the clamps before upTo are searched,
    // so a clamp can be checked against its predecessors.
    const ClampIterator end = upTo == ClampIterator{} ? clamps.end() : upTo;
    return std::none_of(clamps.begin(), end,
                        [this](const QslClamp& clamp) { return clamp.Node() == this; });
}

bool QslNode::Merge(QslNode*& other) {
    // Nodes that share a dimaint are not merged, as it would then hold the same node twice. On
    // refusal the other node and the caller's pointer are untouched.
    if (other == nullptr || other == this || GetCommonDimaint(other) != nullptr)
        return false;
    for (std::size_t i = other->mPrimitives.size(); i-- > 0;) {
        // Replacing entities or deleting a primitive can shorten the list by more than one entry,
        // so the index is checked again on each round.
        if (i >= other->mPrimitives.size())
            continue;
        QslPrimitive* primitive = other->mPrimitives[i];
        QslNode* far = primitive->GetOtherNode(other);
        QslPrimitive* twin = far == nullptr ? nullptr : GetPrimitive(far);
        // Both nodes may already have a primitive to the same far node, which would leave two on
        // top of each other. They count as twins only with the same centre, so two arcs between
        // the same ends but about different centres are both kept.
        if (twin != nullptr &&
            twin->GetTracker()->GetCenter() == primitive->GetTracker()->GetCenter()) {
            // Copied first, since ReplaceEntity may change the primitive's own list. The dimaints
            // must move to the twin before the primitive is deleted.
            std::vector<QslDimaint*> dimaints;
            for (int d = 0; d < primitive->GetNumOfDimaints(); ++d)
                dimaints.push_back(primitive->GetDimaint(d));
            for (QslDimaint* dimaint : dimaints)
                dimaint->ReplaceEntity(primitive, twin);
            delete primitive;
            continue;
        }
        primitive->ReplaceNode(other, this);
        AddPrimitive(primitive);
        // Erased directly and not through RemovePrimitive, which would also take the tracker off
        // the other node.
        other->mPrimitives.erase(other->mPrimitives.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A copy again, because each replacement may alter the other node's list.
    const std::vector<QslDimaint*> dimaints(other->mDimaints.begin(), other->mDimaints.end());
    for (auto it = dimaints.rbegin(); it != dimaints.rend(); ++it)
        (*it)->ReplaceEntity(other, this);
    // A tracker taken over here lists this node in the other's place.
    for (QslTracker* tracker : QslListCopy<QslTracker>(other->mTrackers)) {
        if (AddTracker(tracker))
            tracker->ReplaceNode(other, this);
    }
    // An unmovable node passes on its place: this node becomes unmovable and moves there. If both
    // are unmovable, this one stays where it is.
    if (mbMovable && !other->mbMovable) {
        mbMovable = false;
        GetPoint() = other->GetPoint();
    }
    if (mpCallback == nullptr)
        mpCallback = other->mpCallback;
    mpModel->Invalidate(true);
    // Deleted only after the handover, because the destructor kills the dependants and deletes the
    // primitives still attached. The caller's pointer is cleared through the reference.
    delete other;
    other = nullptr;
    return true;
}
