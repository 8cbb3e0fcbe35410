/*
 * Decides whether a circle can follow while some trackers and nodes are held, and recomputes the
 * circle when one of its points moves to a target. The two routines that build a solution
 * themselves first register what is fixed, then add one entry per listed node in list order, null
 * standing for no tracker. One node or a centre without a way to follow can void the whole answer.
 * The moving routines pick a construction by mStatus and write the circle; AlignNodes copies its
 * centre to the centre node before the trackers are adjusted.
 */
#include <algorithm>
#include <memory>

#include "geo/angle.h"
#include "geo/distance.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslDF.h"
#include "qsl/QslNode.h"
#include "qsl/QslTrackerSolution.h"

QslTrackerSolution* QslCirTracker::Solve(QslTracker* t1, QslTracker* t2, QslTracker* t3) {
    if (!mpCenter->IsMovable())
        return nullptr;
    // The base answer is dropped when a centre with two or more trackers finds none to follow.
    // With fewer trackers the centre is not asked. The smart pointer frees the dropped answer.
    std::unique_ptr<QslTrackerSolution> solution(QslTracker::Solve(t1, t2, t3));
    if (solution == nullptr || mpCenter->GetNumOfTrackers() < 2 ||
        mpCenter->Solve(this, nullptr) != nullptr)
        return solution.release();
    return nullptr;
}

// The node list stays as it is: every node on it lies on the circle.
QslTrackerSolution* QslCirTracker::Solve(QslNode* node, QslDF* first, QslDF* second) {
    QslNode::SetFixedTrackers(this, first->mpGuide, nullptr);
    if (second->mpGuide != nullptr)
        QslNode::AddFixedTracker(second->mpGuide);
    SetFixedNodes(node, first->mpNode);
    if (second->mpNode != nullptr)
        mFixedNodes.insert(second->mpNode);
    if (!mpCenter->IsMovable() ||
        (mpCenter->GetNumOfTrackers() > 1 && mpCenter->Solve(this, nullptr) == nullptr))
        return nullptr;
    auto solution =
        std::make_unique<QslTrackerSolution>(static_cast<short>(GetNumOfNodes()), nullptr, 0);
    for (QslNode* n : mNodes) {
        // A null entry keeps the solution in step with mNodes for nodes that are held or have no
        // second tracker to obey.
        if (n->GetNumOfTrackers() <= 1 || n == node || n == first->mpNode || n == second->mpNode) {
            solution->AddTracker(nullptr);
            continue;
        }
        QslTracker* follow = nullptr;
        // The held nodes are tried in order, and the first common linear tracker wins. The
        // inscribed tracker and the general search are only fallbacks.
        for (QslNode* held : {first->mpNode, second->mpNode}) {
            if (follow == nullptr && held != nullptr)
                follow = n->GetCommonLinTracker(held);
        }
        if (follow == nullptr)
            follow = n->GetInscribedTracker(this);
        if (follow == nullptr)
            follow = n->Solve(this, nullptr);
        if (follow == nullptr)
            return nullptr;
        solution->AddTracker(follow);
    }
    return solution.release();
}

QslTrackerSolution* QslCirTracker::Solve() {
    mFixedNodes.clear();
    QslNode::SetFixedTrackers(this, nullptr, nullptr);
    auto solution =
        std::make_unique<QslTrackerSolution>(static_cast<short>(GetNumOfNodes() - 1), nullptr, 8);
    int staying = 0;
    for (QslNode* node : mNodes) {
        QslTracker* follow = nullptr;
        if (node->GetNumOfTrackers() >= 2 && node->IsMovable())
            follow = node->Solve(this, nullptr);
        if (follow == nullptr && node->GetNumOfTrackers() >= 2) {
            // Two nodes with several trackers may stay without one to follow, and a third ends the
            // search. With a fixed centre even the first one does.
            if (mStatus == QSL_CENTER_FIXED || staying == 2)
                return nullptr;
            ++staying;
        }
        solution->AddTracker(follow);
    }
    return solution.release();
}

bool QslCirTracker::AlignNodes(QslDimSolution* solution) {
    // The centre's trackers are adjusted to its point, so the point must take the circle's centre
    // first.
    mpCenter->GetPoint() = GetCircle().center();
    return mpCenter->AdjustTrackers(this) && QslTracker::AlignNodes(solution);
}

bool QslCirTracker::IsOnCircle(QslNode* node) {
    return node != nullptr && node != mpCenter && node->BelongTo(this);
}

bool QslCirTracker::AdjustBetween(g_point& target, QslNode* other) {
    QslTracker* holder = CenterHolder();
    if (holder == nullptr) {
        // With no holder the two points become the ends of a diameter: (0,0) and (6,0) give centre
        // (3,0) and radius 3.
        g_point middle(target, other->GetPoint());
        return GetCircle() = middle & other->GetPoint();
    }
    line through(target, other->GetPoint());
    geolist_ref crossings = through % holder->GetGeometry();
    g_point& centre = mpCenter->GetPoint();
    if (!(centre = crossings))
        return false;
    GetCircle().set(centre, GeoDistance(centre, target));
    return true;
}

bool QslCirTracker::AdjustSized(g_point& target, QslNode* moved, QslNode* other) {
    const double radius = GetCircle().rad();
    g_point& centre = mpCenter->GetPoint();
    if (IsOnCircle(other)) {
        // A circle cannot span points farther apart than its diameter: with radius 5, points 12
        // apart give 6 > 5 and are refused.
        if (GeoDistance(target, other->GetPoint()) / 2 > radius || IsCenterHeld())
            return false;
        return GetCircle() = (target & other->GetPoint()) & centre & radius;
    }
    if (moved == mpCenter)
        return GetCircle() = target & radius;
    if (QslTracker* holder = CenterHolder()) {
        circle reach(target, radius);
        geolist_ref crossings = reach % holder->GetGeometry();
        if (!(centre = crossings))
            return false;
    } else {
        // The direction from the node to the centre must be read before the centre is overwritten;
        // the new centre lies that way from the target, one radius off.
        angle away(moved->GetPoint(), centre);
        centre = g_point(target & away & radius);
    }
    GetCircle() = centre & target;
    return true;
}

bool QslCirTracker::Adjust(g_point& target, QslNode* moved, QslNode* other) {
    if (moved == nullptr)
        return false;
    g_point& centre = mpCenter->GetPoint();
    const bool otherOn = IsOnCircle(other);
    switch (mStatus) {
    case QSL_FREE:
        if (moved == mpCenter && !otherOn) {
            GetCircle() = target;
            return true;
        }
        if (moved == mpCenter)
            return GetCircle() = target & other->GetPoint();
        if (otherOn)
            return AdjustBetween(target, other);
        return GetCircle() = centre & target;
    case QSL_PIVOTED: {
        if (moved == mpCenter)
            return GetCircle() = target & mpPivot->GetPoint();
        if (otherOn && other != mpPivot)
            return GetCircle() = (target & mpPivot->GetPoint()) & other->GetPoint();
        // The radius grows only if it must: radius 4 with target and pivot 10 apart becomes 5, the
        // smallest that reaches both.
        const double radius =
            std::max(GetCircle().rad(), GeoDistance(target, mpPivot->GetPoint()) / 2);
        return GetCircle() = (target & mpPivot->GetPoint()) & centre & radius;
    }
    case QSL_CENTER_FIXED:
        return GetCircle() = centre & target;
    case QSL_TWO_NODES_FIXED:
        return GetCircle() = (target & mpPivot->GetPoint()) & mpClamp->GetPoint();
    case QSL_RADIUS_FIXED:
        return AdjustSized(target, moved, other);
    case QSL_RADIUS_AND_NODE_FIXED: {
        const double radius = GetCircle().rad();
        if (GeoDistance(target, mpPivot->GetPoint()) > radius)
            return false;
        return GetCircle() = (target & mpPivot->GetPoint()) & centre & radius;
    }
    default:
        return false;
    }
}
