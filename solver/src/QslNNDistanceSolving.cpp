/*
 * Searches for ways to meet the distance by moving a node or a line, and carries two of them out
 * itself. Solve walks the DFs of the start node and then the end node; when they run out it tries
 * a pair solution together with a dimension solved earlier, and last a rigid shift of a group.
 * Handing Solve the DF of the previous answer resumes the search after it. mDFCursor keeps the
 * place in that walk, and mpShiftGroup carries the chosen group from Solve to Adjust.
 */
#include <cmath>

#include "QslLocus.h"
#include "geo/angle.h"
#include "geo/circle.h"
#include "geo/distance.h"
#include "geo/solvers.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNNDistance.h"
#include "qsl/QslNode.h"
#include "qsl/QslShiftGroup.h"
#include "qsl/QslTrackerSolution.h"

QslDF* QslNNDistance::Get1stDF() {
    if (Start()->IsMovable())
        return Start()->Get1stDF(mDFCursor);
    if (End()->IsMovable())
        return End()->Get1stDF(mDFCursor);
    return nullptr;
}

// The cursor is placed on the given DF first, so that the enumeration continues from it even
// when the search asked this distance for other DFs in between.
QslDF* QslNNDistance::GetNextDF(QslDF* df) {
    QslNode* node = df->mpNode;
    if (node == Start() || node == End())
        mDFCursor = node->GetDFCounter(df);
    // A DF of the end node can only be followed by another of the end node. An empty cursor ends
    // the walk here, while for the start node it leads on to the end node's first DF.
    if (node != Start())
        return mDFCursor == QslNode::DFIterator{} ? nullptr : End()->GetNextDF(mDFCursor);
    if (mDFCursor != QslNode::DFIterator{}) {
        if (QslDF* next = Start()->GetNextDF(mDFCursor))
            return next;
    }
    return End()->IsMovable() ? End()->Get1stDF(mDFCursor) : nullptr;
}

// Puts the walk back at the DF of an earlier solution; without a DF or node the cursor becomes
// empty.
void QslNNDistance::RestoreDFState(QslDimSolution* solution) {
    QslDF* df = solution->GetDF();
    mDFCursor = df != nullptr && df->mpNode != nullptr ? df->mpNode->GetDFCounter(df)
                                                       : QslNode::DFIterator{};
}

QslDF* QslNNDistance::GetDoubleNodeDF() {
    // Made once and reused, so a later double solution overwrites the tracker and guide set by an
    // earlier one.
    if (mpDoubleNodeDF == nullptr)
        mpDoubleNodeDF = new QslDF(nullptr, nullptr, nullptr);
    return mpDoubleNodeDF;
}

void QslNNDistance::SetFixedTrackers(QslNode* node, QslTracker* keep) {
    QslNode* other = node == End() ? Start() : End();
    other->SetFixedTrackers(node, keep);
}

// First the degrees of freedom that move another line through a node, then (own pass) those
// that move the distance's line itself, then double solutions, then a rigid shift.
QslDimSolution* QslNNDistance::Solve(QslDF* df) {
    if (df == GetStopDF())
        return CreateGroupShiftSolution(nullptr);
    // mpFirstDF and mpSecondDF mark group shifts already offered. After the first only the second
    // node is left to try, and after the second the search is over.
    if (df != nullptr && df == mpFirstDF)
        return CreateGroupShiftSolution(df);
    if (df != nullptr && df == mpSecondDF)
        return nullptr;
    bool own = false;
    QslDF* p = nullptr;
    if (df != nullptr) {
        // The pass is recovered from the DF itself: one on the distance's own line came from the
        // second pass, any other from the first. If the first pass has no more DFs, the walk
        // starts again for the second.
        own = df->mpTracker == mpTracker;
        p = GetNextDF(df);
        if (p == nullptr && !own) {
            own = true;
            p = Get1stDF();
        }
    } else {
        p = Get1stDF();
    }
    for (;;) {
        for (; p != nullptr; p = GetNextDF(p)) {
            if (!p->IsFree())
                continue;
            if (p->mpTracker != nullptr) {
                if (p->Uses(mpTracker) && (p->mpTracker == mpTracker) == own) {
                    if (QslTrackerSolution* ts = p->mpTracker->Solve(this, p, false))
                        return new QslDimSolution(p, ts, static_cast<OpCode>(ts->mKind));
                }
            } else if (!own && p->mpGuide == mpTracker) {
                // A DF with no tracker but guided by the distance's line lets the node slide along
                // it, so no tracker solution is needed.
                return new QslDimSolution(p, nullptr, QSL_OP_SLIDE);
            }
            // Fixed marks are cleared after each failed attempt, so they do not carry over to the
            // next candidate.
            mpModel->ClearFixed();
        }
        if (own || !mbUseOwnTracker)
            break;
        own = true;
        p = Get1stDF();
    }
    QslDimSolution* first = nullptr;
    QslDimSolution* second = nullptr;
    QslDimension* lock = nullptr;
    // A double solution reopens an earlier dimension, so there must be at least one solution in
    // the model. The model receives both halves and the lock, while the caller gets only the
    // second half.
    if (mpModel->GetNumOfSolutions() > 0 && CreateDoubleSolution(first, second, lock)) {
        mpModel->SetDoubleSolution(first, second, lock);
        return second;
    }
    return CreateGroupShiftSolution(nullptr);
}

bool QslNNDistance::CreateDoubleSolution(QslDimSolution*& first, QslDimSolution*& second,
                                         QslDimension*& lock) {
    QslNode* from = Start();
    lock = mpModel->GetLockDim(from);
    if (lock == nullptr) {
        from = End();
        lock = mpModel->GetLockDim(from);
        if (lock == nullptr)
            return false;
    }
    // The lock is freed just for the attempts and fixed again below whether or not one succeeds.
    // They run in order and stop at the first success, so first and second come from a single
    // attempt.
    lock->SetStatus(QSL_FREE, nullptr);
    QslTracker* lockTracker = lock->GetTracker(nullptr);
    // The node solution needs two different lines, at least one of them with an empty alignment. A
    // horizontal and a vertical line together do not qualify.
    const bool nodeSolution =
        lockTracker != mpTracker && lockTracker != nullptr &&
        (lockTracker->GetAlignment() == QSL_EMPTY || mpTracker->GetAlignment() == QSL_EMPTY);
    const bool made = (from == Start() && CreateDoubleNodeSolution(lock, first, second)) ||
                      CreateInscribedSolution(from, lock, first, second) ||
                      (nodeSolution && from->CreateDoubleSolution(lock, first, this, second));
    lock->SetStatus(QSL_FIXED, nullptr);
    return made;
}

bool QslNNDistance::CreateDoubleNodeSolution(QslDimension* lock, QslDimSolution*& first,
                                             QslDimSolution*& second) {
    if (GetValue(nullptr) <= 0 || lock->GetValue(nullptr) <= 0)
        return false;
    // The two dimensions may list the same pair of nodes in opposite order.
    const bool sameNodes = (lock->GetStart() == mpStart && lock->GetEnd() == mpEnd) ||
                           (lock->GetStart() == mpEnd && lock->GetEnd() == mpStart);
    if (!sameNodes)
        return false;
    QslTracker* startGuide = Start()->GetUnmovableTracker(this, lock);
    QslTracker* endGuide = End()->GetUnmovableTracker(this, lock);
    QslTrackerSolution* ts = mpTracker->Solve(Start(), startGuide, End(), endGuide);
    if (ts == nullptr)
        return false;
    QslDF* lockDF = lock->GetDoubleNodeDF();
    QslDF* ownDF = GetDoubleNodeDF();
    if (lockDF == nullptr) {
        // No solution object holds ts yet, so it has to be released here.
        delete ts;
        return false;
    }
    lockDF->mpTracker = mpTracker;
    lockDF->mpGuide = startGuide;
    ownDF->mpTracker = nullptr;
    ownDF->mpGuide = endGuide;
    // One tracker solution places the line for both nodes; it is attached to the first half and
    // the second carries none.
    first = new QslDimSolution(lockDF, ts, QSL_OP_DOUBLE);
    second = new QslDimSolution(ownDF, nullptr, QSL_OP_DOUBLE);
    return true;
}

bool QslNNDistance::CreateInscribedSolution(QslNode* node, QslDimension* lock,
                                            QslDimSolution*& first, QslDimSolution*& second) {
    QslNode* other = GetOtherNode(node);
    QslNode* lockOther = lock->GetOtherNode(node);
    if (other == nullptr || lockOther == nullptr)
        return false;
    auto* circle = dynamic_cast<QslCirTracker*>(node->GetCommonCirTracker(other));
    // All three nodes must lie on the same circle: the shared node, this distance's other node and
    // the lock's other node.
    if (circle == nullptr || node->GetCommonCirTracker(lockOther) != circle)
        return false;
    // The circle must still be free, or pivoted about the shared node itself.
    const bool open = circle->GetStatus() == QSL_FREE ||
                      (circle->GetStatus() == QSL_PIVOTED && circle->GetPivot() == node);
    if (!open)
        return false;
    QslDF* own = other->GetDF(circle, mpTracker);
    QslDF* theirs = lockOther->GetDF(circle, lock->GetTracker(nullptr));
    if (own == nullptr || theirs == nullptr || !own->IsFree() || !theirs->IsFree())
        return false;
    QslTrackerSolution* ts = circle->Solve(node, own, theirs);
    if (ts == nullptr)
        return false;
    first = new QslDimSolution(theirs, ts, QSL_OP_DOUBLE);
    second = new QslDimSolution(own, nullptr, QSL_OP_DOUBLE);
    return true;
}

// A null df tries both nodes in turn, mpFirstDF only the second, and mpSecondDF none. The returned
// DF also tells the next Solve call where to resume.
QslDimSolution* QslNNDistance::CreateGroupShiftSolution(QslDF* df) {
    if (df != nullptr && df == mpSecondDF)
        return nullptr;
    for (QslDF* candidate : {mpFirstDF, mpSecondDF}) {
        if (df != nullptr && df == mpFirstDF && candidate == mpFirstDF)
            continue;
        QslNode* node = candidate->mpNode;
        if (!node->IsMovable())
            continue;
        mpShiftGroup = mpModel->SetupShiftGroup(node, GetOtherNode(node), mpTracker, this);
        if (mpShiftGroup != nullptr)
            return new QslDimSolution(candidate, nullptr, QSL_OP_SHIFT_GROUP);
    }
    return nullptr;
}

bool QslNNDistance::Adjust(QslDimSolution* solution) {
    switch (solution->mOpCode) {
    case QSL_OP_RADIAL:
        return SlideWithCircle(solution);
    case QSL_OP_SHIFT_GROUP:
        return ShiftGroup(solution);
    default:
        return false;
    }
}

bool QslNNDistance::SlideWithCircle(QslDimSolution* solution) {
    QslDF* df = solution->GetDF();
    QslNode* node = df->mpNode;
    QslCirTracker* circular = QslCircularOf(df->mpTracker);
    QslLinTracker* guide = QslLinearOf(df->mpGuide);
    if (node == nullptr || circular == nullptr || guide == nullptr ||
        circular->GetCenter() == nullptr)
        return false;
    g_point reference = GetOtherNode(node)->GetPoint();
    // With a value of zero or less the node lands on the other node's point and no candidates are
    // computed.
    g_point chosen = reference;
    const double value = GetValue(nullptr);
    if (value > 0) {
        g_point candidates[2];
        if (Slide(reference, guide->GetLine(), value, candidates) < 1)
            return false;
        g_point references[2] = {reference, reference};
        double ox = 0;
        double oy = 0;
        GetOrientation(ox, oy, node);
        const int choice = solution->SolutionChoice(candidates, references, ox, oy, node, 2);
        chosen = candidates[choice == 1 ? 1 : 0];
    }
    // The radius is set so that the circle passes through the chosen point: with the centre at (0,
    // 0) and the point at (4, 0) it becomes 4. The centre itself stays where it is.
    static_cast<circle&>(circular->GetGeometry()).rad() =
        GeoDistance(chosen, circular->GetCenter()->GetPoint());
    node->SetPosition(chosen.x(), chosen.y(), false);
    node->SetStatus(QSL_FIXED);
    solution->mpObjectNode = node;
    return true;
}

bool QslNNDistance::ShiftGroup(QslDimSolution* solution) {
    QslNode* node = solution->GetDF()->mpNode;
    // The group must have been set up by an earlier Solve call.
    if (mpShiftGroup == nullptr || node == nullptr)
        return false;
    g_point origin = GetOtherNode(node)->GetPoint();
    g_point& position = node->GetPoint();
    // The direction from the other node is kept and only the length changes. With the origin at
    // (0, 0), the node at (3, 0) and a value of 5, the target is (5, 0) and the whole group shifts
    // by (2, 0).
    const double direction = angle(origin, position).value;
    const double value = GetValue(nullptr);
    const double targetX = origin.x() + value * std::cos(direction);
    const double targetY = origin.y() + value * std::sin(direction);
    mpShiftGroup->Shift(targetX - position.x(), targetY - position.y());
    return true;
}
