#include <cmath>

#include "QslLocus.h"
#include "geo/distance.h"
#include "geo/geolist.h"
#include "geo/solvers.h"
#include "qsl/QslCCTangent.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslDimension.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslNode.h"
#include "qsl/QslTrackerSolution.h"

namespace {

constexpr int MaxCandidates = 4;

// Places p on the first guide and q on the second, (dx, dy) apart up to the signs.
bool SolveOnGuides(QslTracker* first, QslTracker* second, g_point& p, g_point& q, double dx,
                   double dy) {
    line* l1 = QslLineOf(first);
    line* l2 = QslLineOf(second);
    circle* c1 = QslCircleOf(first);
    circle* c2 = QslCircleOf(second);
    if (l1 != nullptr && l2 != nullptr)
        return AdjustDoubleSolve(*l1, *l2, p, q, dx, dy);
    if (c1 != nullptr && l2 != nullptr)
        return AdjustDoubleSolve(*c1, *l2, p, q, dx, dy);
    if (c1 != nullptr && c2 != nullptr)
        return AdjustDoubleSolve(*c1, *c2, p, q, dx, dy);
    if (l1 != nullptr && c2 != nullptr)
        return AdjustDoubleSolve(*c2, *l1, q, p, dx, dy);
    return false;
}

// The offsets of a pair kept by a distance and a horizontal or vertical distance, or by a
// horizontal and a vertical distance; false for other kinds and for an offset longer than the
// distance.
bool PairOffsets(QslDimension* d1, double v1, QslDimension* d2, double v2, double& dx, double& dy) {
    const QSLEntityType t1 = d1->GetType();
    const QSLEntityType t2 = d2->GetType();
    if (t2 == QSL_DISTANCE) {
        if (t1 != QSL_HORIZONATL_DISTANCE && t1 != QSL_VERTICAL_DISTANCE)
            return false;
        const double rest = v2 * v2 - v1 * v1;
        if (rest < 0)
            return false;
        dx = t1 == QSL_HORIZONATL_DISTANCE ? v1 : std::sqrt(rest);
        dy = t1 == QSL_HORIZONATL_DISTANCE ? std::sqrt(rest) : v1;
        return true;
    }
    if (t2 == QSL_HORIZONATL_DISTANCE) {
        dx = v2;
        dy = v1;
        return true;
    }
    if (t1 != QSL_HORIZONATL_DISTANCE)
        return false;
    dx = v1;
    dy = v2;
    return true;
}

// Of the ends of each region, the pair that lies farthest apart.
void FarthestEnds(g_point (&first)[2], g_point (&second)[2], g_point& p, g_point& q) {
    double best = -1;
    for (g_point& a : first) {
        for (g_point& b : second) {
            const double d = GeoDistance(a, b);
            if (d > best) {
                best = d;
                p = a;
                q = b;
            }
        }
    }
}

// The end of the region farther from the line.
g_point& FartherEnd(g_point (&ends)[2], line& from) {
    return GeoDistance(ends[1], from) > GeoDistance(ends[0], from) ? ends[1] : ends[0];
}

// The points about which two lines turn to become parallel, taken from their safe regions, else
// from their nodes most distant from each other; false when a needed node is missing.
bool TurningPoints(QslLinTracker* first, QslLinTracker* second, g_point& p, g_point& q) {
    g_point firstEnds[2];
    g_point secondEnds[2];
    const bool firstRegion = first->GetSafeRegion(firstEnds[0], firstEnds[1]);
    const bool secondRegion = second->GetSafeRegion(secondEnds[0], secondEnds[1]);
    if (firstRegion && secondRegion) {
        FarthestEnds(firstEnds, secondEnds, p, q);
        return true;
    }
    if (firstRegion || secondRegion) {
        QslLinTracker* other = firstRegion ? second : first;
        g_point end = FartherEnd(firstRegion ? firstEnds : secondEnds, other->GetLine());
        if (other->GetNumOfNodes() == 0)
            return false;
        (firstRegion ? p : q) = end;
        (firstRegion ? q : p) = other->GetMostDistantNode(end)->GetPoint();
        return true;
    }
    if (first->GetNumOfNodes() == 0 || second->GetNumOfNodes() == 0)
        return false;
    p = first->GetMostDistantNode(second->GetLine())->GetPoint();
    q = second->GetMostDistantNode(first->GetLine())->GetPoint();
    return true;
}

// The candidate whose direction from the pivot comes closest to (o1, o2); false without one.
bool ClosestFromPivot(g_point* candidates, int count, g_point& pivot, double o1, double o2,
                      g_point& target) {
    if (count == 0)
        return false;
    g_point references[MaxCandidates];
    for (int i = 0; i < count; ++i)
        references[i] = pivot;
    target = candidates[FindClosestAngleSelfAffect(candidates, references, o1, o2, count)];
    return true;
}

} // namespace

bool QslDimSolution::Adjust(QslDimSolution* second, QslDimension* d1, QslDimension* d2) {
    mpObjectNode = nullptr;
    mpOtherObjectNode = nullptr;
    second->mpObjectNode = nullptr;
    second->mpOtherObjectNode = nullptr;
    if (mpTrackerSolution != nullptr && mpTrackerSolution->mKind == 14)
        return ApplyPairOnGuides(second, d1, d2);
    if (d1->GetType() == QSL_PARALLEL)
        return ApplyParallelPair(second, d2);
    QslTracker* tracker = mpDF->mpTracker;
    if (tracker != nullptr && tracker == second->mpDF->mpTracker && tracker->GetCenter() != nullptr)
        return ApplyPairOnCircle(second, d1, d2);
    if (mpTrackerSolution == nullptr || second->mpTrackerSolution == nullptr)
        return false;
    if (mpTrackerSolution->mKind == second->mpTrackerSolution->mKind)
        return ApplyTurnTurn(second, d1, d2);
    return ApplyTurnMove(second, d1, d2);
}

// A node pair on two guides, offset as the two dimensions say.
bool QslDimSolution::ApplyPairOnGuides(QslDimSolution* second, QslDimension* d1, QslDimension* d2) {
    auto* a = dynamic_cast<QslNode*>(d2->GetStart());
    auto* b = dynamic_cast<QslNode*>(d2->GetEnd());
    double dx = 0;
    double dy = 0;
    if (a == nullptr || b == nullptr ||
        !PairOffsets(d1, d1->GetValue(mpDF), d2, d2->GetValue(second->mpDF), dx, dy))
        return false;
    g_point p = a->GetPoint();
    g_point q = b->GetPoint();
    QslTracker* g1 = mpDF->mpGuide;
    QslTracker* g2 = second->mpDF->mpGuide;
    if (g1 != nullptr && g2 != nullptr) {
        if (!SolveOnGuides(g1, g2, p, q, dx, dy))
            return false;
    } else {
        q = g_point(p.x() + dx, p.y() + dy);
    }
    line* firstLine = QslLineOf(mpDF->mpTracker);
    if (firstLine == nullptr)
        return false;
    if (d2->GetType() == QSL_DISTANCE) {
        *firstLine = line(p, q);
    } else {
        line* secondLine = QslLineOf(second->mpDF->mpTracker);
        if (secondLine == nullptr)
            return false;
        *firstLine = p;
        *secondLine = q;
    }
    MoveNode(a, p);
    MoveNode(b, q);
    return true;
}

// Two lines made parallel at d2's distance, each turning about a point of its own.
bool QslDimSolution::ApplyParallelPair(QslDimSolution* second, QslDimension* d2) {
    QslLinTracker* first = QslLinearOf(mpDF->mpTracker);
    QslLinTracker* guide = QslLinearOf(mpDF->mpGuide);
    line* secondLine = QslLineOf(second->mpDF->mpTracker);
    if (first == nullptr || guide == nullptr || secondLine == nullptr)
        return false;
    const double value = d2->GetValue(second->mpDF);
    QslNode* subject = mpTrackerSolution == nullptr ? nullptr : mpTrackerSolution->mpSubject;
    QslNode* secondSubject =
        second->mpTrackerSolution == nullptr ? nullptr : second->mpTrackerSolution->mpSubject;
    g_point p;
    g_point q;
    if (subject != nullptr) {
        p = subject->GetPoint();
        q = secondSubject != nullptr ? secondSubject->GetPoint() : guide->GetPivot(p, value);
    } else if (secondSubject != nullptr) {
        q = secondSubject->GetPoint();
        p = first->GetPivot(q, value);
    } else if (!TurningPoints(first, guide, p, q)) {
        return false;
    }
    return AdjustDoubleRotateParallel(p, first->GetLine(), q, *secondLine, value);
}

// Both nodes on one circle: each moves towards or away from d1's other node to its dimension's
// distance, and the circle passes through that node and both.
bool QslDimSolution::ApplyPairOnCircle(QslDimSolution* second, QslDimension* d1, QslDimension* d2) {
    QslNode* n1 = mpDF->mpNode;
    QslNode* n2 = second->mpDF->mpNode;
    QslNode* other = d1->GetOtherNode(n1);
    circle* ring = QslCircleOf(mpDF->mpTracker);
    if (n1 == nullptr || n2 == nullptr || other == nullptr || ring == nullptr)
        return false;
    g_point p1;
    g_point p2;
    if (!(p1 = other->GetPoint() & n1->GetPoint() & d1->GetValue(mpDF)) ||
        !(p2 = other->GetPoint() & n2->GetPoint() & d2->GetValue(second->mpDF)))
        return false;
    if (!(*ring = other->GetPoint() & p1 & p2))
        return false;
    MoveNode(n1, p1);
    MoveNode(n2, p2);
    return true;
}

// Both lines turn about their pivots until they meet at a point the dimensions' distances away.
bool QslDimSolution::ApplyTurnTurn(QslDimSolution* second, QslDimension* d1, QslDimension* d2) {
    const double v1 = d1->GetValue(mpDF);
    const double v2 = d2->GetValue(second->mpDF);
    QslNode* node = mpDF->mpNode;
    line* firstLine = QslLineOf(mpDF->mpTracker);
    line* secondLine = QslLineOf(second->mpDF->mpTracker);
    if (!(v1 > 0 && v2 > 0) || node == nullptr || mpPivot == nullptr ||
        second->mpPivot == nullptr || firstLine == nullptr || secondLine == nullptr)
        return false;
    double o1 = 0;
    double o2 = 0;
    d1->GetOrientation(o1, o2, node);
    const bool firstIsD1 = d1->GetTracker(nullptr) == mpDF->mpTracker;
    g_point& pivot = mpPivot->GetPoint();
    g_point candidates[MaxCandidates];
    const int count = AdjustDoubleRotateRotate(
        pivot, second->mpPivot->GetPoint(), firstIsD1 ? v1 : v2, firstIsD1 ? v2 : v1, candidates);
    g_point target;
    if (!ClosestFromPivot(candidates, count, pivot, o1, o2, target))
        return false;
    *firstLine = line(pivot, target);
    *secondLine = line(second->mpPivot->GetPoint(), target);
    node->SetPosition(target.x(), target.y(), false);
    HoldTangentRadii(second, d1, d2);
    return true;
}

// One half turns about its pivot while the other's line shifts parallel; they meet where both
// distances hold.
bool QslDimSolution::ApplyTurnMove(QslDimSolution* second, QslDimension* d1, QslDimension* d2) {
    QslDimSolution* turning = mpTrackerSolution->mKind == 1 ? this : second;
    QslDimSolution* moving = turning == this ? second : this;
    const bool movingIsD1 = moving->mpDF->mpTracker == d1->GetTracker(nullptr);
    QslDimension* da = movingIsD1 ? d1 : d2;
    QslDimension* db = movingIsD1 ? d2 : d1;
    const double va = da->GetValue(movingIsD1 ? mpDF : second->mpDF);
    const double vb = db->GetValue(movingIsD1 ? second->mpDF : mpDF);
    QslNode* node = mpDF->mpNode;
    QslNode* turned = turning->mpDF->mpNode;
    line* movingLine = QslLineOf(moving->mpDF->mpTracker);
    line* turningLine = QslLineOf(turning->mpDF->mpTracker);
    line* subjectLine = QslLineOf(moving->mpDF->GetSubject(da, moving->mpTrackerSolution));
    if (!(vb > 0) || node == nullptr || turned == nullptr || turning->mpPivot == nullptr ||
        movingLine == nullptr || turningLine == nullptr || subjectLine == nullptr)
        return false;
    double o1 = 0;
    double o2 = 0;
    db->GetOrientation(o1, o2, node);
    g_point& pivot = turning->mpPivot->GetPoint();
    g_point candidates[MaxCandidates];
    const int count = AdjustDoubleRotateMove(*movingLine, *subjectLine, pivot, vb, va, candidates);
    g_point target;
    if (!ClosestFromPivot(candidates, count, pivot, o1, o2, target))
        return false;
    *turningLine = line(target, pivot);
    *movingLine = target;
    turned->SetPosition(target.x(), target.y(), false);
    HoldTangentRadii(second, d1, d2);
    return true;
}

// A circle-circle tangency among the pair keeps the moved circle at its radius.
void QslDimSolution::HoldTangentRadii(QslDimSolution* second, QslDimension* d1, QslDimension* d2) {
    if (auto* tangent = dynamic_cast<QslCCTangent*>(d1))
        tangent->SetVirtualSized(this);
    if (auto* tangent = dynamic_cast<QslCCTangent*>(d2))
        tangent->SetVirtualSized(second);
}
