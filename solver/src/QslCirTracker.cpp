/*
 * Keeps a circle's geometry in step with its centre node and the nodes on it, and tracks how much
 * freedom a solving step has left. Nodes and dimensions that get fixed arrive through UpdateStatus
 * as clamps, which move mStatus from QSL_FREE towards QSL_FIXED, and Release takes them back.
 * Solve asks whether the circle and its nodes can follow a dimension's move and returns a plan,
 * Adjust carries out the refit, and Align reshapes the circle at once around a node just placed.
 * mpPivot and mpClamp name the first and second held nodes on the circle, which the partly fixed
 * statuses need for rebuilding it.
 */
#include "qsl/QslCirTracker.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geo/geolist.h"

#include "QslLiesOn.h"
#include "QslListCopy.h"
#include "geo/distance.h"
#include "geo/tolerance.h"
#include "qsl/QslCircle.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslTrackerSolution.h"

QslCirTracker::QslCirTracker(QslModel* model, QslCircle* primitive)
    : QslTracker(model), mpCenter(primitive->GetCenter()) {
    if (mpCenter == nullptr)
        return;
    mAttributes.reserve(3);
    GetCircle().set(mpCenter->GetPoint(),
                    GeoDistance(mpCenter->GetPoint(), primitive->GetStart()->GetPoint()));
    AddPrimitive(primitive);
}

// No primitive is attached here, so the given radius lives in the geometry alone; GetRadius
// returns 0 until a node is on the circle.
QslCirTracker::QslCirTracker(QslModel* model, QslNode* center, double radius)
    : QslTracker(model), mpCenter(center) {
    if (mpCenter == nullptr)
        return;
    mAttributes.reserve(3);
    GetCircle().set(mpCenter->GetPoint(), radius);
}

QslCirTracker::~QslCirTracker() {
    QslUndoList::Forget(this);
    if (mpModel != nullptr)
        mpModel->RemoveTracker(this);
}

// Measured to the first node instead of read from the geometry, so it tells where the nodes are,
// even while GetCircle() has been refitted and they have not followed yet.
double QslCirTracker::GetRadius() const {
    if (mpCenter == nullptr || mNodes.empty())
        return 0;
    return GeoDistance(mpCenter->GetPoint(), mNodes.front()->GetPoint());
}

void QslCirTracker::Update() {
    if (mpCenter != nullptr)
        GetCircle().set(mpCenter->GetPoint(), GetRadius());
}

bool QslCirTracker::IsConsistent() {
    if (!QslTracker::IsConsistent())
        return false;
    // A refit that leaves the centre node behind counts as inconsistent until the node has
    // followed.
    return mpCenter == nullptr || mpCenter->GetPoint() == GetCircle().center();
}

void QslCirTracker::SetPosition(double x, double y) {
    g_point through(x, y);
    g_point centre = mpCenter != nullptr ? mpCenter->GetPoint() : GetCircle().center();
    for (QslPrimitive* primitive : mPrimitives) {
        auto* radius = static_cast<QslDimension*>(primitive->GetDimaint(QSL_RADIUS, nullptr));
        if (radius == nullptr)
            continue;
        // A radius dimension keeps its value, so the centre slides along the direction from the
        // given point to it. With the point at (0,0), the centre at (10,0) and a radius of 4, the
        // centre moves to (4,0). Without such a dimension the centre stays and the radius changes.
        angle toCentre(through, centre);
        centre = through & toCentre & radius->GetValue(nullptr);
        if (mpCenter != nullptr)
            mpCenter->GetPoint() = centre;
        break;
    }
    GetCircle().set(centre, GeoDistance(centre, through));
}

QslPrimitive* QslCirTracker::GetPrimitive(QslNode* start, QslNode* end) {
    auto found = std::find_if(mPrimitives.begin(), mPrimitives.end(), [=](QslPrimitive* p) {
        // The ends must match in order: a primitive running from A to B is not found when asked
        // for B to A.
        return p->GetStart() == start && p->GetEnd() == end;
    });
    return found == mPrimitives.end() ? nullptr : *found;
}

bool QslCirTracker::IsGeoColinear(QslTracker* other, double tolerance, angle) {
    auto* ring = dynamic_cast<QslCirTracker*>(other);
    // The centre must be the same node: two circles whose separate centre nodes merely coincide
    // are not taken as one. A negative tolerance asks for the general snap distance.
    if (ring == nullptr || ring->mpCenter != mpCenter)
        return false;
    if (tolerance < 0)
        tolerance = GeoSnap();
    return std::fabs(GetRadius() - ring->GetRadius()) < tolerance;
}

void QslCirTracker::ResetStatus(bool full) {
    QslTracker::ResetStatus(full);
    // An immovable centre is clamped as though the step had fixed it, so a circle left free by the
    // reset starts as QSL_CENTER_FIXED.
    if (full && mStatus != QSL_FIXED && mpCenter != nullptr && !mpCenter->IsMovable())
        UpdateStatus(QSL_FIXED, mpCenter, false);
}

QslTracker* QslCirTracker::CenterHolder() const {
    return mpCenter == nullptr
               ? nullptr
               : mpCenter->GetUnmovableTracker(const_cast<QslCirTracker*>(this), nullptr, true);
}

void QslCirTracker::UpdateStatus(QSLStatusType status, QslNode* node, bool) {
    if (status != QSL_FIXED) {
        Release([node](const QslClamp& clamp) { return clamp.Node() == node; });
        return;
    }
    // The check reads mClamps and so must come before the new clamp is added. A node that is
    // already held gets another clamp but does not advance the status.
    if (node->IsUnique(mClamps, QslNode::ClampIterator{}))
        Advance(node);
    AddClamp(QslClamp(node, false));
}

void QslCirTracker::Advance(QslNode* node) {
    const bool centre = node == mpCenter;
    // Held nodes take away freedom one at a time. With a centre that is not held, nodes A, B and C
    // in turn give QSL_PIVOTED with pivot A, QSL_TWO_NODES_FIXED with clamp B, then QSL_FIXED.
    switch (mStatus) {
    case QSL_FREE:
        if (centre) {
            mStatus = QSL_CENTER_FIXED;
        } else {
            mStatus = QSL_PIVOTED;
            mpPivot = node;
        }
        break;
    case QSL_PIVOTED:
        if (centre) {
            mStatus = QSL_FIXED;
        } else {
            // The centre of a circle through two nodes lies on their perpendicular bisector. If
            // the centre is also held elsewhere, nothing is left to choose and the circle counts
            // as fixed.
            mStatus = IsCenterHeld() ? QSL_FIXED : QSL_TWO_NODES_FIXED;
            mpClamp = node;
        }
        break;
    case QSL_CENTER_FIXED:
    case QSL_TWO_NODES_FIXED:
        mStatus = QSL_FIXED;
        break;
    case QSL_RADIUS_FIXED:
        if (centre) {
            mStatus = QSL_FIXED;
        } else {
            mStatus = IsCenterHeld() ? QSL_FIXED : QSL_RADIUS_AND_NODE_FIXED;
            mpPivot = node;
        }
        break;
    case QSL_RADIUS_AND_NODE_FIXED:
        mStatus = QSL_FIXED;
        mpClamp = node;
        break;
    default:
        break;
    }
}

void QslCirTracker::UpdateStatus(QSLStatusType status, QslDimension* dimension, bool flag) {
    if (status != QSL_FIXED) {
        Release([dimension](const QslClamp& clamp) { return clamp.Dimension() == dimension; });
        return;
    }
    switch (mStatus) {
    case QSL_FREE:
        mStatus = QSL_RADIUS_FIXED;
        break;
    case QSL_PIVOTED:
        mStatus = QSL_RADIUS_AND_NODE_FIXED;
        break;
    case QSL_CENTER_FIXED:
    case QSL_TWO_NODES_FIXED:
        mStatus = QSL_FIXED;
        break;
    // A further dimension on a radius already held leaves the status alone, but its clamp is still
    // recorded below so that its release can be matched.
    default:
        break;
    }
    AddClamp(QslClamp(dimension, flag));
}

template <typename Match> void QslCirTracker::Release(Match match) {
    if (!PopClamp(match))
        return;
    // The empty case must not reach the recount, which reads "no nodes" as a radius held by a
    // dimension and would report QSL_RADIUS_FIXED for a free circle.
    if (!mClamps.empty()) {
        UpdateStatus();
        return;
    }
    mStatus = QSL_FREE;
    mpPivot = nullptr;
    mpClamp = nullptr;
}

// A node clamped twice counts once; three distinct nodes leave the status as it is.
void QslCirTracker::UpdateStatus() {
    // Everything is rebuilt in clamp order, so clamps may be released in another order than they
    // came. With clamps A, B and a dimension the circle is fixed; releasing the dimension gives
    // QSL_TWO_NODES_FIXED, and releasing A after that gives QSL_PIVOTED with B promoted to pivot,
    // provided the centre is not held.
    mpPivot = nullptr;
    mpClamp = nullptr;
    int nodes = 0;
    int dimensions = 0;
    bool centre = false;
    for (auto it = mClamps.begin(); it != mClamps.end(); ++it) {
        if (it->Node() == nullptr) {
            ++dimensions;
            continue;
        }
        if (!it->Node()->IsUnique(mClamps, it))
            continue;
        ++nodes;
        if (it->Node() == mpCenter)
            centre = true;
        else if (mpPivot == nullptr)
            mpPivot = it->Node();
        else if (mpClamp == nullptr)
            mpClamp = it->Node();
    }
    if (nodes == 0)
        mStatus = QSL_RADIUS_FIXED;
    else if (nodes == 1 && dimensions > 0)
        mStatus = centre || IsCenterHeld() ? QSL_FIXED : QSL_RADIUS_AND_NODE_FIXED;
    else if (nodes == 1)
        mStatus = centre ? QSL_CENTER_FIXED : QSL_PIVOTED;
    else if (nodes == 2)
        mStatus = dimensions > 0 || centre || IsCenterHeld() ? QSL_FIXED : QSL_TWO_NODES_FIXED;
}

bool QslCirTracker::Devour(QslTracker* other) {
    auto* ring = dynamic_cast<QslCirTracker*>(other);
    if (ring == nullptr || ring == this) {
        mpModel->SetError(QSL_TRACKERS_NOT_MERGED);
        return false;
    }
    // Counting down keeps the remaining indices valid while RemovePrimitive shrinks the list.
    for (std::size_t i = ring->mPrimitives.size(); i-- > 0;) {
        QslPrimitive* primitive = ring->mPrimitives[i];
        ring->RemovePrimitive(primitive);
        AddPrimitive(primitive);
    }
    for (QslColinear* colinear : ring->mColinears)
        AddColinear(colinear);
    for (QslNode* node : ring->mCoincidents) {
        if (node->AddTracker(this))
            AddNode(node);
    }
    ring->AttachNodes(this);
    if (mbMovable && !ring->mbMovable)
        mbMovable = false;
    // Whatever has to survive must have moved over by now. After a true result the caller's
    // pointer to the other tracker is dead; after false it is untouched.
    delete ring;
    return true;
}

void QslCirTracker::SetupIntersectionAttributes() {
    // Row i belongs to mNodes[i] and column j to that node's tracker j, which is how GetAttribute
    // finds an entry. The table therefore has to be rebuilt when nodes or their trackers change.
    mAttributes.clear();
    if (mNodes.size() < 2)
        return;
    for (QslNode* node : mNodes) {
        const short trackers = node->GetNumOfTrackers();
        if (trackers < 2) {
            mAttributes.push_back({QSL_NEAREST});
            continue;
        }
        QslVector<QslIntersectionAttribute> row;
        row.reserve(static_cast<std::size_t>(trackers));
        for (short i = 0; i < trackers; ++i)
            row.push_back(node->CalculateIntersectionAttribute(this, i));
        mAttributes.push_back(std::move(row));
    }
}

QslIntersectionAttribute QslCirTracker::GetAttribute(QslNode* node, QslTracker* other) const {
    if (other->GetRay() != nullptr)
        return other->GetNorthEast(node) ? QSL_UPPER : QSL_LOWER;
    for (std::size_t i = 0; i < mNodes.size() && i < mAttributes.size(); ++i) {
        if (mNodes[i] != node)
            continue;
        for (short j = 0; j < node->GetNumOfTrackers(); ++j) {
            if (node->GetTracker(j) != other)
                continue;
            // A tracker the node gained after the table was built may have no column yet; it falls
            // back to QSL_NEAREST.
            if (static_cast<std::size_t>(j) < mAttributes[i].size())
                return mAttributes[i][static_cast<std::size_t>(j)];
            break;
        }
    }
    return QSL_NEAREST;
}

namespace {

bool IsAt(QslNode* node, QslNode* other) {
    return GeoDistance(node->GetPoint(), other->GetPoint()) < GeoSnap();
}

// Fixed for the choice of anchors: placed in this step, or immovable.
bool IsAnchor(QslNode* node) {
    return node->GetStatus() == QSL_FIXED || !node->IsMovable();
}

// Whether the candidate is the better anchor than the one held: an immovable one, or one on more
// trackers, replaces a movable one.
bool Replaces(QslNode* held, QslNode* candidate) {
    return held->IsMovable() &&
           (!candidate->IsMovable() || held->GetNumOfTrackers() < candidate->GetNumOfTrackers());
}

} // namespace

// The centre stays where it is and the distance to the node becomes the radius.
void QslCirTracker::Through(QslNode* node) {
    GetCircle() = mpCenter->GetPoint() & node->GetPoint();
}

// The node (on the circle, or the centre) has just been placed: the circle is reshaped as far as
// its status allows so that the node lies where it is.
bool QslCirTracker::Align(QslNode* node) {
    // An immovable circle is not reshaped; the result just says whether the node already fits it.
    if (!mbMovable)
        return node == mpCenter ? node->GetPoint() == GetCircle().center()
                                : QslLiesOn(node->GetPoint(), GetCircle());
    // Unlike UpdateStatus, the cases below set mStatus directly and record no clamp, so a recount
    // from mClamps does not know of a node placed this way.
    switch (mStatus) {
    case QSL_FREE:
        mpClamp = nullptr;
        if (node == mpCenter) {
            GetCircle() = node->GetPoint();
            mpPivot = nullptr;
            mStatus = QSL_CENTER_FIXED;
        } else {
            mpPivot = node;
            Through(node);
            mStatus = mpCenter->IsMovable() ? QSL_PIVOTED : QSL_FIXED;
        }
        return true;
    case QSL_PIVOTED:
        if (node == mpCenter) {
            GetCircle() = node->GetPoint() & mpPivot->GetPoint();
            mStatus = QSL_FIXED;
        } else if (!IsAt(node, mpPivot)) {
            mpClamp = node;
            // A circle through two nodes cannot have a radius below half their distance. With
            // radius 3 and nodes 10 apart it grows to 5; with nodes 4 apart it stays 3.
            const double radius =
                std::max(GetCircle().rad(), GeoDistance(node->GetPoint(), mpPivot->GetPoint()) / 2);
            GetCircle() = (mpPivot->GetPoint() & node->GetPoint()) & mpCenter->GetPoint() & radius;
            mpCenter->GetPoint() = GetCircle().center();
            mStatus = QSL_TWO_NODES_FIXED;
        }
        return true;
    case QSL_CENTER_FIXED:
        mpPivot = node;
        Through(node);
        mStatus = QSL_FIXED;
        return true;
    case QSL_TWO_NODES_FIXED:
        if (node == mpCenter) {
            if (node->GetPoint() != GetCircle().center()) {
                GetCircle() = node->GetPoint() & mpPivot->GetPoint();
                // The new centre and the pivot already determine the circle, so the second held
                // node has to come to it, and the alignment fails if that node cannot.
                if (!mpClamp->Align(this))
                    return false;
            }
        } else if (!IsAt(node, mpPivot) && !IsAt(node, mpClamp)) {
            // Three distinct nodes determine the circle, and the centre node is moved to where
            // they put it. A node lying on the pivot or the clamp adds no third point, so the
            // shape is left alone.
            GetCircle() = (mpPivot->GetPoint() & mpClamp->GetPoint()) & node->GetPoint();
            mpCenter->GetPoint() = GetCircle().center();
        }
        mStatus = QSL_FIXED;
        return true;
    default:
        return Refit(node);
    }
}

// A held circle: re-fitted through the node and up to two anchors (nodes already placed or
// immovable), the centre following when it may; restored when a node that stays is left off it.
bool QslCirTracker::Refit(QslNode* node) {
    QslNode* first = nullptr;
    QslNode* second = nullptr;
    for (QslNode* other : mNodes) {
        if (other == node || !IsAnchor(other))
            continue;
        if (first == nullptr || Replaces(first, other))
            first = other;
        else if (second == nullptr || Replaces(second, other))
            second = other;
        else if (!other->IsMovable())
            return false;
    }
    const circle before = GetCircle();
    // With an immovable centre the radius is the one thing that can change, and it would take an
    // immovable anchor off the circle, so such an anchor ends the attempt.
    if (!mpCenter->IsMovable()) {
        if (first == nullptr || !first->IsMovable() || (second != nullptr && !second->IsMovable()))
            return false;
        Through(node);
    } else if (mpCenter->GetStatus() == QSL_FIXED || second == nullptr) {
        if (first == nullptr) {
            Through(node);
        } else {
            const double radius = GetCircle().rad();
            // The old radius is tried first, with the centre's position as a guide. It cannot work
            // when the two nodes are further apart than the diameter, such as 10 apart with radius
            // 3; "FIT" then builds the circle without a given radius.
            if (!(GetCircle() =
                      (first->GetPoint() & node->GetPoint()) & mpCenter->GetPoint() & radius))
                GetCircle() = (first->GetPoint() & node->GetPoint()) & "FIT";
            // If the centre node cannot follow, the circle returns to it and passes through the
            // placed node alone; the loop below then decides whether the anchor can come along.
            if (!mpCenter->Align(this))
                Through(node);
        }
    } else {
        GetCircle() = (first->GetPoint() & second->GetPoint()) & node->GetPoint();
    }
    // The loop runs over a copy because aligning a node may change mNodes. A movable node that has
    // not been placed in this step may be off the circle here without failing the refit.
    for (QslNode* other : QslListCopy<QslNode>(mNodes)) {
        if (other == node || QslLiesOn(other->GetPoint(), GetCircle()))
            continue;
        if (!other->IsMovable() || (other->GetStatus() == QSL_FIXED && !other->Align(this))) {
            GetCircle() = before;
            return false;
        }
    }
    return true;
}

// Three nodes that cannot follow may stay only when they are the two held for the step.
bool QslCirTracker::IsAdjustable(QslNode* node) {
    if (mStatus == QSL_FIXED || !mbMovable)
        return false;
    if (mNodes.size() <= 1)
        return true;
    // The mark holds just while the other nodes are questioned, so the loop leaves by break and
    // not by return: the erase below has to be reached.
    QslNode::AddFixedTracker(this);
    const bool centreBlocked = node != mpCenter && !mpCenter->IsAdjustable(this);
    bool adjustable = true;
    // The count begins with the given node. Two further nodes that cannot follow raise it to 3,
    // enough to determine a circle; one more is refused unless the step's two held nodes are on
    // this circle. If the centre cannot follow either, the first such node is already too many.
    int count = 1;
    for (QslNode* other : mNodes) {
        if (other == node || other->GetNumOfTrackers() == 1 || other->IsAdjustable(this))
            continue;
        if (centreBlocked || (count == 3 && !HoldsFixedNodes())) {
            adjustable = false;
            break;
        }
        ++count;
    }
    QslNode::mFixedTrackers.erase(this);
    return adjustable;
}

// Solve fills mFixedNodes with the moved node and the dimension's other node; with fewer than two
// entries the answer is false.
bool QslCirTracker::HoldsFixedNodes() const {
    if (QslTracker::mFixedNodes.size() < 2)
        return false;
    auto it = QslTracker::mFixedNodes.begin();
    QslNode* first = *it++;
    QslNode* second = *it;
    return first->BelongTo(const_cast<QslCirTracker*>(this)) &&
           second->BelongTo(const_cast<QslCirTracker*>(this));
}

bool QslCirTracker::Adjust(QslNode* node) {
    if (!mbMovable || mStatus == QSL_FIXED)
        return QslLiesOn(node->GetPoint(), GetCircle());
    const bool off = node == mpCenter ? node->GetPoint() != GetCircle().center()
                                      : !QslLiesOn(node->GetPoint(), GetCircle());
    // Nothing is reshaped here: the circle is queued with the model, so true means that it may
    // still follow, not that the node already lies on it.
    if (off)
        mpModel->AddAdjustmentTracker(this);
    return true;
}

// Re-fits the circle after an applied solution: a radius fixed by a dimension is kept, a free one
// is chosen; the centre and the nodes off the circle then follow.
bool QslCirTracker::Adjust() {
    // A circle already marked as fixed is not fitted a second time, which would undo what other
    // trackers were aligned to; it just reports whether it still fits.
    if (!mbMovable || QslNode::mFixedTrackers.count(this) != 0)
        return IsConsistent();
    const bool radiusFixed = mStatus == QSL_RADIUS_FIXED || mStatus == QSL_RADIUS_AND_NODE_FIXED;
    // A radius of 0 leaves the choice to Update, while a positive one has to be kept.
    if (!Update(radiusFixed ? GetCircle().rad() : 0))
        return false;
    if (!mpCenter->AdjustTrackers(this))
        return false;
    for (QslNode* node : QslListCopy<QslNode>(mNodes)) {
        if (!QslLiesOn(node->GetPoint(), GetCircle()) && !node->Adjust(this))
            return false;
    }
    // Nodes that followed may have moved the centre again through their other trackers, so it is
    // compared once more before the circle is marked as done.
    if (mpCenter->GetPoint() != GetCircle().center())
        return false;
    QslNode::AddFixedTracker(this);
    return true;
}

// Whether the status leaves the circle no way to follow the DF's node when the dimension's other
// node is the given one.
bool QslCirTracker::RefusesToFollow(QslNode* moved, QslNode* other) {
    const bool otherOn = other != nullptr && other->BelongTo(this);
    switch (mStatus) {
    case QSL_RADIUS_FIXED:
        // A dimension between the centre and a node on the circle would have to change the radius,
        // which is held.
        return other == mpCenter || (moved == mpCenter && otherOn);
    case QSL_CENTER_FIXED:
        return other != mpCenter && otherOn;
    case QSL_RADIUS_AND_NODE_FIXED:
        return otherOn || other == mpCenter;
    case QSL_TWO_NODES_FIXED:
        // The pivot and the clamp are held already, but another node on the circle would be a
        // third one and leave no freedom to follow.
        return otherOn && other != mpPivot && other != mpClamp;
    default:
        return false;
    }
}

// A dimension moves the DF's node along its guide and this circle must follow: every node on it
// is re-placed on a tracker of its own, and the centre must be able to go along; else the circle
// re-solves itself (kind 8) while its radius is free.
QslTrackerSolution* QslCirTracker::Solve(QslDimension* dimension, QslDF* df, bool) {
    QslNode* moved = df->mpNode;
    QslNode* other = dimension->GetOtherNode(moved);
    QslTracker* guide = df->mpGuide;
    if (RefusesToFollow(moved, other))
        return nullptr;
    // Both sets are filled before the nodes are asked, since checks made on the way, such as
    // HoldsFixedNodes, read them.
    QslNode::SetFixedTrackers(this, guide, nullptr);
    QslTracker::SetFixedNodes(moved, other);
    auto solution =
        std::make_unique<QslTrackerSolution>(static_cast<short>(mNodes.size()), moved, 0);
    // Entries are added in the order of mNodes, with null for a node that needs no tracker to
    // follow, so that they stay matched by position. One node without a way to follow discards the
    // whole plan.
    for (QslNode* node : mNodes) {
        if (node->GetNumOfTrackers() <= 1 || HoldsInPlace(node)) {
            solution->AddTracker(nullptr);
            continue;
        }
        QslTracker* follow = node->Solve(this, guide, moved, other, false);
        if (follow == nullptr)
            return nullptr;
        solution->AddTracker(follow);
    }
    if (mpCenter->GetNumOfTrackers() <= 1 ||
        mpCenter->Solve(this, guide, moved, other, false) != nullptr)
        return solution.release();
    // The centre cannot go along. That is final if the centre itself is the node being moved, or
    // if the radius is held and cannot make up for it.
    if (moved == mpCenter || mStatus == QSL_RADIUS_FIXED || mStatus == QSL_RADIUS_AND_NODE_FIXED)
        return nullptr;
    solution->mKind = 8;
    return solution.release();
}
