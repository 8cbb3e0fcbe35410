/*
 * Keeps the nodes and primitives lying on one locus, and puts the nodes back on it after the locus
 * has changed. A Solve overload first chooses, for each node, another tracker it can follow, and
 * stores the choices in node order in a QslTrackerSolution. AlignNodes later reads them by the
 * same positions, so the node list must keep its order between the two steps. The status, with
 * mpPivot and mpClamp, tells which nodes the tracker already holds. Structural edits to the node
 * list report themselves through NoteStructureChange.
 */
#include "qsl/QslTracker.h"

#include <algorithm>
#include <memory>
#include <span>

#include "QslLiesOn.h"
#include "QslListCopy.h"
#include "geo/distance.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslTrackerSolution.h"

// Static, so one set serves all trackers: AlignNodes and the first Solve empty it at their start,
// and whatever an earlier run left is gone from then on.
QslSerialSet<QslNode> QslTracker::mFixedNodes;

namespace {

// Removes one entry at most; an item that is not listed changes nothing.
template <typename List, typename T> void EraseFirst(List& list, T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

// The sign is tested before the cast, since a negative short would become a huge unsigned index.
// With three entries, indexes 0 to 2 give an item, while -1 and 3 give null.
template <typename List> auto At(const List& list, short index) -> typename List::value_type {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(index)];
}

} // namespace

QslTracker::QslTracker(QslModel* model) {
    mpModel = model;
    model->AddTracker(this);
}

// The nodes are copied first, so the loop does not depend on mNodes staying unchanged while they
// let go of this tracker. The model then gets the same full list.
QslTracker::~QslTracker() {
    const std::vector<QslNode*> nodes(mNodes.begin(), mNodes.end());
    for (QslNode* node : nodes)
        node->RemoveTracker(this);
    if (mpModel != nullptr)
        mpModel->ForgetTracker(this, nodes);
}

void QslTracker::SetMovable(bool movable) {
    QslEntity::SetMovable(movable);
    if (movable)
        ResetStatus(true);
    else
        mStatus = QSL_FIXED;
}

// Drops the pivot and clamps, then starts again from fixed or free. A full reset also rebuilds the
// status from the immovable nodes, counting just those that really lie on the geometry.
void QslTracker::ResetStatus(bool full) {
    mClamps.clear();
    mpPivot = nullptr;
    mpClamp = nullptr;
    if (!mbMovable) {
        mStatus = QSL_FIXED;
        return;
    }
    mStatus = QSL_FREE;
    if (!full)
        return;
    // Nothing changes the list before the first immovable node: the copy that the updates may
    // not disturb is taken from there on, and a tracker with movable nodes only takes none.
    auto* first = std::find_if(mNodes.begin(), mNodes.end(),
                               [](const QslNode* node) { return !node->IsMovable(); });
    if (first == mNodes.end())
        return;
    for (QslNode* node : QslListCopy<QslNode>(std::span(first, mNodes.end()))) {
        // Movability is tested again because the copy runs to the end of the list and can hold
        // movable nodes after the first immovable one.
        if (!node->IsMovable() && QslLiesOn(node->GetPoint(), GetGeometry()))
            UpdateStatus(QSL_FIXED, node, false);
    }
}

g_point QslTracker::GetPointOnRay(QslNode*, g_point*) {
    return g_point();
}

// True for a tracker without nodes.
bool QslTracker::IsConsistent() {
    geobject& geometry = GetGeometry();
    return std::all_of(mNodes.begin(), mNodes.end(), [&geometry](QslNode* node) {
        return QslLiesOn(node->GetPoint(), geometry);
    });
}

void QslTracker::AddNode(QslNode* node) {
    mNodes.push_back(node);
    NoteStructureChange();
}

void QslTracker::RemoveNode(QslNode* node) {
    EraseFirst(mNodes, node);
    NoteStructureChange();
}

QslNode* QslTracker::GetNode(short index) const {
    return At(mNodes, index);
}

// A primitive already listed is refused before anything changes, so its tracker is not set again
// and the model is not asked to renew its intersection attributes.
bool QslTracker::AddPrimitive(QslPrimitive* primitive) {
    if (std::find(mPrimitives.begin(), mPrimitives.end(), primitive) != mPrimitives.end())
        return false;
    primitive->SetTracker(this);
    mPrimitives.push_back(primitive);
    mpModel->RequireIntersectionAttributes();
    return true;
}

bool QslTracker::RemovePrimitive(QslPrimitive* primitive) {
    auto found = std::find(mPrimitives.begin(), mPrimitives.end(), primitive);
    if (found == mPrimitives.end())
        return false;
    mPrimitives.erase(found);
    return true;
}

QslPrimitive* QslTracker::GetPrimitive(short index) const {
    return At(mPrimitives, index);
}

void QslTracker::RemoveColinear(QslColinear* colinear) {
    EraseFirst(mColinears, colinear);
}

void QslTracker::RemoveCoincident(QslNode* node) {
    EraseFirst(mCoincidents, node);
}

// The centre is looked at first, and replacing it leaves mNodes as it is. An oldNode that is
// neither the centre nor listed changes nothing here beyond the structure note.
void QslTracker::ReplaceNode(QslNode* oldNode, QslNode* newNode) {
    NoteStructureChange();
    if (GetCenter() == oldNode) {
        SetCenter(newNode);
        return;
    }
    auto found = std::find(mNodes.begin(), mNodes.end(), oldNode);
    if (found == mNodes.end())
        return;
    // Two nodes of one line merged: the kept node is listed once.
    if (std::find(mNodes.begin(), mNodes.end(), newNode) != mNodes.end())
        mNodes.erase(found);
    else
        *found = newNode;
}

void QslTracker::AttachNodes(QslTracker* target) {
    // Runs from the back so that an erase shifts only positions already visited. If all moves
    // succeed, nodes A, B, C reach the target as C, B, A.
    for (std::size_t i = mNodes.size(); i-- > 0;) {
        QslNode* node = mNodes[i];
        // Each list follows the node's own answer: the entry goes only if the node gave up this
        // tracker, and the target lists the node only if the node accepted it.
        if (node->RemoveTracker(this))
            mNodes.erase(mNodes.begin() + static_cast<std::ptrdiff_t>(i));
        if (node->AddTracker(target))
            target->AddNode(node);
    }
}

QslNode* QslTracker::GetCommonNode(QslTracker* other) const {
    auto found = std::find_if(mNodes.begin(), mNodes.end(),
                              [other](QslNode* node) { return node->BelongTo(other); });
    return found == mNodes.end() ? nullptr : *found;
}

// A pivoted tracker refuses only its pivot and a centre-fixed one only its centre; a fixed tracker
// refuses every node. Statuses without a case of their own refuse none.
bool QslTracker::IsFree(QslNode* node) const {
    switch (mStatus) {
    case QSL_FIXED:
        return false;
    case QSL_PIVOTED:
        return mpPivot != node;
    case QSL_CENTER_FIXED:
        return GetCenter() != node;
    default:
        return true;
    }
}

// A null first node leaves the set empty even if a second one is given.
void QslTracker::SetFixedNodes(QslNode* a, QslNode* b) {
    mFixedNodes.clear();
    if (a == nullptr)
        return;
    mFixedNodes.insert(a);
    if (b != nullptr)
        mFixedNodes.insert(b);
}

// Counts the other trackers with a centre that share a node with this one. The set keeps a circle
// met at two nodes from counting twice.
short QslTracker::GetCirContacts(QslSet<QslTracker*, QslSerialOrder>& contacts) const {
    contacts.clear();
    for (QslNode* node : mNodes) {
        for (short i = 0; i < node->GetNumOfTrackers(); ++i) {
            QslTracker* tracker = node->GetTracker(i);
            if (tracker != this && tracker->GetCenter() != nullptr)
                contacts.insert(tracker);
        }
    }
    return static_cast<short>(contacts.size());
}

QslNode* QslTracker::GetMostDistantNode(geobject& geometry) const {
    QslNode* farthest = nullptr;
    // Starting below zero lets a node at distance 0 be chosen. The strict comparison keeps the
    // first of equally distant nodes, and an empty list gives null.
    double distance = -1;
    for (QslNode* node : mNodes) {
        const double d = GeoDistance(node->GetPoint(), geometry);
        if (d > distance) {
            farthest = node;
            distance = d;
        }
    }
    return farthest;
}

bool QslTracker::IsCloseToPrimitives(QslNode* node) const {
    return std::any_of(mPrimitives.begin(), mPrimitives.end(), [node](QslPrimitive* p) {
        return QslLiesOn(node->GetPoint(), p->GetGeometry());
    });
}

// Finds the tracker chosen for a node by position: the third node of mNodes has the third entry of
// the solution. A position beyond the solution's entries gives null.
QslTracker* QslTracker::GetSubject(QslNode* node, QslTrackerSolution* solution) const {
    if (solution == nullptr)
        return nullptr;
    auto found = std::find(mNodes.begin(), mNodes.end(), node);
    if (found == mNodes.end())
        return nullptr;
    const auto index = static_cast<std::size_t>(found - mNodes.begin());
    return index < solution->mTrackers.size() ? solution->mTrackers[index] : nullptr;
}

bool QslTracker::HoldsInPlace(QslNode* node) const {
    return (mStatus == QSL_PIVOTED && node == mpPivot) ||
           (mStatus == QSL_TWO_NODES_FIXED && (node == mpPivot || node == mpClamp));
}

// Builds the follower list for a change that involves this tracker and up to three others. A
// single node that can neither follow another tracker nor be held in place makes the whole attempt
// fail with null, and the unique_ptr frees the partial solution. On success the caller owns the
// result.
QslTrackerSolution* QslTracker::Solve(QslTracker* t1, QslTracker* t2, QslTracker* t3) {
    mFixedNodes.clear();
    QslNode::SetFixedTrackers(this, t1, t2);
    if (t3 != nullptr)
        QslNode::AddFixedTracker(t3);
    auto solution = std::make_unique<QslTrackerSolution>(static_cast<short>(mNodes.size() - 1),
                                                         nullptr, t3 != nullptr ? 10 : 11);
    for (QslNode* node : mNodes) {
        if (node->GetNumOfTrackers() < 2) {
            // A node on this tracker alone needs nothing to follow, but a null entry is still
            // added to keep the positions in step with mNodes.
            solution->AddTracker(nullptr);
            continue;
        }
        // An immovable node is not solved, so it passes only if the status already holds it as
        // pivot or clamp.
        QslTracker* follow = node->IsMovable() ? node->Solve(this, nullptr) : nullptr;
        if (follow == nullptr && !HoldsInPlace(node))
            return nullptr;
        solution->AddTracker(follow);
    }
    return solution.release();
}

// Unlike the other overload, it accepts no held nodes: an immovable node with two or more trackers
// ends the attempt. The caller owns the returned solution.
QslTrackerSolution* QslTracker::Solve(QslNode* p, QslTracker* g1, QslNode* q, QslTracker* g2) {
    auto solution =
        std::make_unique<QslTrackerSolution>(static_cast<short>(mNodes.size()), nullptr, 14);
    QslNode::SetFixedTrackers(this, g1, g2);
    for (QslNode* node : mNodes) {
        if (node->GetNumOfTrackers() < 2) {
            solution->AddTracker(nullptr);
            continue;
        }
        // Steers p towards g1 and q towards g2; if both are the same node, g1 wins.
        QslTracker* preferred = node == p ? g1 : node == q ? g2 : nullptr;
        QslTracker* follow = node->IsMovable() ? node->Solve(this, preferred) : nullptr;
        if (follow == nullptr)
            return nullptr;
        solution->AddTracker(follow);
    }
    return solution.release();
}

// The order of the tests matters: UnCollapse is tried only outside a drag and only on a node that
// has a collapsed partner. True means that the attempt failed.
bool QslTracker::IsCollapsed(QslNode* node) {
    return !mpModel->IsInDrag() && node->GetCollapsed() != nullptr && !node->UnCollapse(this);
}

// The node joins the fixed set only after its other trackers, if it has more than two in all, have
// accepted the adjustment.
bool QslTracker::HoldMovedNode(QslNode* node) {
    if (node->GetNumOfTrackers() > 2 && !node->AddAdjustmentTrackers(this))
        return false;
    mFixedNodes.insert(node);
    return true;
}

bool QslTracker::AlignNodes(QslDimSolution* solution) {
    mFixedNodes.clear();
    QslNode* moved = solution->mpObjectNode;
    QslNode* otherMoved = solution->mpOtherObjectNode;
    // The moved nodes are settled before the rest are realigned, so mFixedNodes already holds them
    // by then. Without a first moved node the second is not looked at. ResetRay follows on failure
    // as well as on success.
    const bool result =
        (moved == nullptr || (!IsCollapsed(moved) && HoldMovedNode(moved) &&
                              (otherMoved == nullptr || HoldMovedNode(otherMoved)))) &&
        RealignNodes(solution);
    ResetRay();
    return result;
}

// A node of this tracker alone is put back by its ray or by projection; one the solution names
// a tracker for follows along that tracker, or hands a circle it is the centre of to the model;
// any other goes back by projection and asks its trackers to adjust. Projections are not
// reported, the adjustments are.
bool QslTracker::RealignNodes(QslDimSolution* solution) {
    QslTrackerSolution* followers = solution->mpTrackerSolution;
    // Walks a copy, so that index i keeps matching the solution's entry i even if an adjustment
    // edits mNodes.
    const QslListCopy<QslNode> nodes(mNodes);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        QslNode* node = nodes[i];
        if (node == solution->mpPivot || !node->IsMovable() || solution->IsUpdatedObjectNode(node))
            continue;
        QslTracker* follow = followers != nullptr && i < followers->mTrackers.size()
                                 ? followers->mTrackers[i]
                                 : nullptr;
        // Measured before the node is touched, as the branches below move it.
        const bool off = !QslLiesOn(node->GetPoint(), GetGeometry());
        if (node->GetNumOfTrackers() == 1) {
            if (off && mpRay != nullptr)
                node->GetPoint() = GetPointOnRay(node, nullptr);
            else if (off)
                node->GetPoint() = GetGeometry();
        } else if (follow != nullptr && follow->GetCenter() == node) {
            // The circle's centre goes back onto this geometry and the circle itself is left to
            // the model, so the collapse test below is skipped.
            mpModel->AddAdjustmentTracker(follow);
            node->GetPoint() = GetGeometry();
            continue;
        } else if (follow != nullptr) {
            // A failure here or at the collapse test stops at once; nodes moved earlier in the
            // loop stay moved.
            if (!node->Adjust(this, follow, solution))
                return false;
            if (node->GetNumOfTrackers() > 2)
                mFixedNodes.insert(node);
        } else if (off) {
            node->GetPoint() = GetGeometry();
            node->AddAdjustmentTrackers(this);
        }
        if (IsCollapsed(node))
            return false;
    }
    return true;
}
