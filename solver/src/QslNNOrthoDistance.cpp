/*
 * Holds a horizontal or vertical distance between two nodes through two parallel lines, one per
 * node, running across the measured direction. Create finds or makes these lines and builds DFs
 * that pair one as the moving line with the other as its guide; Update brings them back in step
 * when a node's aligned line changes. Solve relies on the base class search first and then on a
 * pair solution with another such distance, and Adjust rebuilds the moving line from its guide and
 * the value.
 */
#include "qsl/QslNNOrthoDistance.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "geo/geolist.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslTrackerSolution.h"

namespace {

bool IsOrthoDistance(const QslDimension* dimension) {
    return dimension->GetType() == QSL_VERTICAL_DISTANCE ||
           dimension->GetType() == QSL_HORIZONATL_DISTANCE;
}

} // namespace

QslNNOrthoDistance::~QslNNOrthoDistance() {
    delete mpDoubleNodeDF;
    // The dimension leaves the model before the lines it owns are deleted, so the model does not
    // list it with its lines gone.
    if (mpModel != nullptr)
        mpModel->RemoveDimension(this);
    delete mpOwnTracker1;
    delete mpOwnTracker2;
}

QSLEntityType QslNNOrthoDistance::GetType() const {
    // mAlignment is the direction of the lines, not of the measurement: vertical lines stand for a
    // horizontal distance, measured in x.
    return mAlignment == QSL_VERTICAL ? QSL_HORIZONATL_DISTANCE : QSL_VERTICAL_DISTANCE;
}

QslNode* QslNNOrthoDistance::StartNode() const {
    return static_cast<QslNode*>(mpStart);
}

QslNode* QslNNOrthoDistance::EndNode() const {
    return static_cast<QslNode*>(mpEnd);
}

QslTracker* QslNNOrthoDistance::AlignedLine(QslNode* node, QslLinTracker*& own) {
    // An existing line of the node is preferred and own is left alone; own is set only when a line
    // is made here, which marks it for deletion by this object.
    if (QslTracker* aligned = node->GetAlignedTracker(mAlignment))
        return aligned;
    own = new QslLinTracker(mpModel, node, mAlignment);
    return own;
}

unsigned long QslNNOrthoDistance::Create(QslModel* model, QslNode* a, QslNode* b,
                                         QSLEntityType type) {
    if (a == b) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpStart = a;
    mpEnd = b;
    if (type != QSL_VERTICAL_DISTANCE && type != QSL_HORIZONATL_DISTANCE) {
        model->SetError(QSL_UNKNOWN_OBJECT);
        return 0;
    }
    mAlignment = type == QSL_VERTICAL_DISTANCE ? QSL_HORIZONTAL : QSL_VERTICAL;
    // Nodes that share a line of this alignment are refused, because the measured difference
    // between them would always be zero. Two nodes on one horizontal line, for example, have no
    // vertical distance.
    for (short i = 0; i < a->GetNumOfTrackers(); ++i) {
        QslTracker* shared = a->GetTracker(i);
        if (shared->GetAlignment() == mAlignment && b->BelongTo(shared) &&
            dynamic_cast<QslLinTracker*>(shared) != nullptr) {
            model->SetError(QSL_UNKNOWN_OBJECT);
            return 0;
        }
    }
    const unsigned long handle = model->AddDimension(this);
    if (handle == 0) {
        model->SetError(QSL_UNKNOWN_OBJECT);
        return 0;
    }
    // Set only after registration succeeds, so the destructor does not remove a refused dimension,
    // but before AlignedLine, which passes it to new lines.
    mpModel = model;
    QslTracker* t1 = AlignedLine(a, mpOwnTracker1);
    QslTracker* t2 = AlignedLine(b, mpOwnTracker2);
    if (t1 == t2)
        return 0;
    // The odd pair moves the start node's line against the end node's, the even pair does the
    // reverse. Adjust depends on this to find the node belonging to a DF.
    mpDF1 = new QslDF(nullptr, t1, t2);
    mpDF2 = new QslDF(nullptr, t2, t1);
    mpDF3 = new QslDF(nullptr, t1, t2);
    mpDF4 = new QslDF(nullptr, t2, t1);
    a->AddDimaint(this);
    b->AddDimaint(this);
    CalculateOrientation();
    return handle;
}

double QslNNOrthoDistance::GetImplementedValue() const {
    if (mAlignment == QSL_VERTICAL)
        return std::fabs(StartNode()->x() - EndNode()->x());
    return std::fabs(StartNode()->y() - EndNode()->y());
}

void QslNNOrthoDistance::CalculateOrientation() {
    // Records which side the end node is on, since the implemented value is unsigned. From x = 2
    // to x = 7 the value is 5 and the flag true; equal coordinates give false.
    if (mAlignment == QSL_VERTICAL)
        mbOrientation = EndNode()->x() > StartNode()->x();
    else
        mbOrientation = EndNode()->y() > StartNode()->y();
}

bool QslNNOrthoDistance::SameAs(QslDimension* other) const {
    auto* ortho = dynamic_cast<QslNNOrthoDistance*>(other);
    // The alignment is compared too, so a horizontal and a vertical distance on the same nodes
    // count as different.
    return QslDimension::SameAs(other) && ortho != nullptr && ortho->mAlignment == mAlignment;
}

QslTracker* QslNNOrthoDistance::GetTracker(QslNode* node) const {
    // Any node other than the start is taken for the end, without a check.
    return node == mpStart ? Tracker1() : Tracker2();
}

QslNode* QslNNOrthoDistance::GetOtherNode(QslNode* node) const {
    return node == mpStart ? EndNode() : StartNode();
}

QslDF* QslNNOrthoDistance::GetDoubleNodeDF() {
    if (mpDoubleNodeDF == nullptr)
        mpDoubleNodeDF = new QslDF(nullptr, nullptr, nullptr);
    return mpDoubleNodeDF;
}

void QslNNOrthoDistance::Update(QslEntity*, QslEntity*) {
    bool changed = false;
    // own holds the address of the member, so replacing a line in the loop changes mpOwnTracker1
    // or mpOwnTracker2 itself.
    for (auto [node, df, own] : {std::tuple{StartNode(), mpDF1, &mpOwnTracker1},
                                 std::tuple{EndNode(), mpDF2, &mpOwnTracker2}}) {
        QslTracker* aligned = node->GetAlignedTracker(mAlignment);
        QslTracker* recorded = df->mpTracker;
        if (aligned == recorded)
            continue;
        changed = true;
        // The node has gained an aligned line, so the one made here is no longer needed. In the
        // next case the node is put back on the recorded line, and in the last, with neither line
        // left, a new one is made.
        if (aligned != nullptr && *own != nullptr) {
            delete std::exchange(*own, nullptr);
            df->mpTracker = aligned;
        } else if (aligned != nullptr || *own != nullptr) {
            if (node->AddTracker(recorded))
                recorded->AddNode(node);
        } else {
            *own = new QslLinTracker(mpModel, node, mAlignment);
            df->mpTracker = *own;
        }
    }
    if (!changed)
        return;
    RepointDFs(mpDF1->mpTracker, mpDF2->mpTracker);
}

bool QslNNOrthoDistance::CreateDoubleNodeSolution(QslDimension* lock, QslDimSolution*& first,
                                                  QslDimSolution*& second) {
    const bool sameNodes = (lock->GetStart() == mpStart && lock->GetEnd() == mpEnd) ||
                           (lock->GetStart() == mpEnd && lock->GetEnd() == mpStart);
    if (GetValue(nullptr) <= 0 || lock->GetValue(nullptr) <= 0 || !sameNodes)
        return false;
    QslTracker* t1 = StartNode()->GetUnmovableTracker(this, lock);
    QslTracker* t2 = EndNode()->GetUnmovableTracker(this, lock);
    // Each node needs an unmovable tracker, as its position is found where that meets its aligned
    // line.
    if (t1 == nullptr || t2 == nullptr)
        return false;
    QslTrackerSolution* ts1 = Tracker1()->Solve(StartNode(), t1, nullptr, nullptr);
    QslTrackerSolution* ts2 = Tracker2()->Solve(EndNode(), t2, nullptr, nullptr);
    if (ts1 == nullptr || ts2 == nullptr) {
        // One of the two may have succeeded, and nothing else holds it yet; deleting the null one
        // has no effect.
        delete ts1;
        delete ts2;
        return false;
    }
    QslDF* lockDF = lock->GetDoubleNodeDF();
    lockDF->mpTracker = Tracker1();
    lockDF->mpGuide = t1;
    // Each half carries its own tracker solution, because two lines have to be placed: the lock's
    // half takes the start node's line and this distance's half the end node's.
    first = new QslDimSolution(lockDF, ts1, QSL_OP_DOUBLE);
    QslDF* ownDF = GetDoubleNodeDF();
    ownDF->mpTracker = Tracker2();
    ownDF->mpGuide = t2;
    second = new QslDimSolution(ownDF, ts2, QSL_OP_DOUBLE);
    return true;
}

QslDimSolution* QslNNOrthoDistance::Solve(QslDF* df) {
    if (QslDimSolution* solution = QslSSDistance::Solve(df))
        return solution;
    if (mpModel->GetNumOfSolutions() == 0)
        return nullptr;
    // Only the start node is searched for a lock, and it must be a horizontal or vertical distance
    // too.
    QslDimension* lock = mpModel->GetLockDim(mpStart);
    if (lock == nullptr || !IsOrthoDistance(lock))
        return nullptr;
    // The lock counts as free during the attempt and is fixed again before the result is looked
    // at, so a failure leaves it fixed as well.
    lock->SetStatus(QSL_FREE, nullptr);
    QslDimSolution* first = nullptr;
    QslDimSolution* second = nullptr;
    const bool made = CreateDoubleNodeSolution(lock, first, second);
    lock->SetStatus(QSL_FIXED, nullptr);
    if (!made)
        return nullptr;
    mpModel->SetDoubleSolution(first, second, lock);
    return second;
}

bool QslNNOrthoDistance::Adjust(QslDimSolution* solution) {
    g_point base;
    if (solution->mOpCode == QSL_OP_SEGMENT_DISTANCE && !PresetBase(solution, base))
        return false;
    QslDF* df = solution->GetDF();
    QslNode* node = df == mpDF1 || df == mpDF3 ? StartNode() : EndNode();
    auto* moving = dynamic_cast<line*>(&df->mpTracker->GetGeometry());
    auto* guide = dynamic_cast<line*>(&df->mpGuide->GetGeometry());
    // Both geometries must be lines. The moving one is then overwritten in place from the node's
    // present point, the guide and the value; the node's position is not changed here.
    if (moving == nullptr || guide == nullptr)
        return false;
    *moving = line(node->GetPoint() & *guide & GetValue(nullptr));
    return true;
}
