/*
 * Ties the distance between two nodes to a line that carries both, and keeps that line, the start
 * and end order and the stored direction in step as the model changes. Creation registers the
 * distance if asked, finds or makes the line, adds the distance to both nodes and records the
 * direction. Update and ForgetTracker later choose another line when a node is exchanged or the
 * line goes away. A line made here is held in both mpTracker and mpOwnTracker, a shared one in
 * mpTracker alone, and that difference decides what gets deleted.
 */
#include "qsl/QslNNDistance.h"

#include <utility>

#include "geo/distance.h"
#include "qsl/QslCondition.h"
#include "qsl/QslDF.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslSegment.h"

QslNNDistance::~QslNNDistance() {
    if (mpModel != nullptr)
        mpModel->RemoveDimension(this);
    delete mpDoubleNodeDF;
    DeleteOwnTracker();
}

QslNode* QslNNDistance::Start() const {
    return static_cast<QslNode*>(mpStart);
}

QslNode* QslNNDistance::End() const {
    return static_cast<QslNode*>(mpEnd);
}

void QslNNDistance::DeleteOwnTracker() {
    // Both members are null before the delete runs, so a ForgetTracker call for the dying line
    // would match neither. A shared line stays in mpTracker untouched.
    if (mpTracker == mpOwnTracker)
        mpTracker = nullptr;
    delete std::exchange(mpOwnTracker, nullptr);
}

unsigned long QslNNDistance::Create(QslModel* model, QslNode* a, QslNode* b, bool add) {
    if (a == b) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    // The node on fewer trackers becomes the start, and a tie keeps a first. With a on 3 trackers
    // and b on 1, b is the start.
    const bool swap = b->GetNumOfTrackers() < a->GetNumOfTrackers();
    mpStart = swap ? b : a;
    mpEnd = swap ? a : b;
    unsigned long handle = 1;
    if (add && (handle = model->AddDimension(this)) == 0) {
        model->SetError(QSL_DUPLICATE_DIMENSION);
        return 0;
    }
    mpModel = model;
    SetTracker(a, b);
    a->AddDimaint(this);
    b->AddDimaint(this);
    CalculateOrientation();
    // These two follow the argument order, not the start and end order, so after a swap mFirstDF
    // names the end node.
    mFirstDF = QslDF(a, nullptr, nullptr);
    mSecondDF = QslDF(b, nullptr, nullptr);
    mpFirstDF = &mFirstDF;
    mpSecondDF = &mSecondDF;
    return handle;
}

bool QslNNDistance::Create(QslModel* model, QslSegment* segment) {
    if (Create(model, segment->GetStart(), segment->GetEnd(), false) == 0)
        return false;
    // The segment's deltas replace those just computed from the node positions.
    segment->GetOrientation().GetDeltas(mDX, mDY);
    mpSegment = segment;
    return true;
}

void QslNNDistance::SetTracker(QslNode* a, QslNode* b) {
    if ((mpTracker = a->GetCommonLinTracker(b)) != nullptr)
        return;
    // Coincident nodes skip the geometric search, since any line through one passes through the
    // other as well.
    if (a->GetPoint() != b->GetPoint()) {
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            if ((mpTracker = from->GetCommonGeoLinTracker(to)) != nullptr) {
                mpTracker->AddNode(to);
                to->AddTracker(mpTracker);
                return;
            }
        }
    }
    mpTracker = mpOwnTracker = new QslLinTracker(mpModel, a, b);
    mpOwnTracker->ResetStatus(true);
}

// A distance that is a part of another rule (a symmetry's) is given its new line by that rule.
void QslNNDistance::ForgetTracker(QslTracker* tracker) {
    // Cleared without a delete, because the caller is already disposing of the line.
    if (tracker == mpOwnTracker)
        mpOwnTracker = nullptr;
    if (tracker != mpTracker)
        return;
    if (auto* owner = dynamic_cast<QslDimaint*>(mpOwner))
        owner->ForgetTracker(tracker);
    // The owner may have set another line by now; a new one is sought only if the old one is still
    // in place.
    if (tracker == mpTracker)
        SetTracker(Start(), End());
}

void QslNNDistance::Update(QslEntity* oldEntity, QslEntity* newEntity) {
    auto* node = dynamic_cast<QslNode*>(newEntity);
    if (node == nullptr)
        return;
    if (mpStart == oldEntity)
        mpStart = node;
    else if (mpEnd == oldEntity)
        mpEnd = node;
    for (QslDF* df : {mpFirstDF, mpSecondDF, mpDoubleNodeDF}) {
        if (df != nullptr && df->mpNode == oldEntity)
            df->mpNode = node;
    }
    QslTracker* shared = Start()->GetCommonLinTracker(End());
    if (shared != nullptr && shared != mpTracker) {
        DeleteOwnTracker();
        mpTracker = shared;
    }
    // Restores the order set at creation; swapping the ends flips the sign of the deltas, hence
    // the recalculation.
    if (End()->GetNumOfTrackers() < Start()->GetNumOfTrackers()) {
        std::swap(mpStart, mpEnd);
        CalculateOrientation();
    }
    mbImplementable = Start()->IsMovable() || End()->IsMovable();
}

void QslNNDistance::SetStatus(QSLStatusType status, QslDF*) {
    mStatus = status;
    if (!mbEnabled)
        return;
    Start()->UpdateStatus(status, End(), mpTracker);
    End()->UpdateStatus(status, Start(), mpTracker);
}

QSLStatusType QslNNDistance::CalculateStatus() const {
    return Start()->IsMovable() || End()->IsMovable() ? QSL_FREE : QSL_FIXED;
}

double QslNNDistance::GetImplementedValue() const {
    const double distance = GeoDistance(Start()->GetPoint(), End()->GetPoint());
    return mpSegment != nullptr && mpSegment->IsReversed() ? -distance : distance;
}

QslNode* QslNNDistance::GetOtherNode(QslNode* node) const {
    return node == mpStart ? End() : Start();
}

// The deltas are stored as start minus end. With the start at x = 5 and the end at x = 2, mDX is
// 3: asked from the start the answer is 3, from the end -3.
void QslNNDistance::GetOrientation(double& dx, double& dy, QslEntity* from) const {
    const double sign = from == mpStart ? 1 : -1;
    dx = sign * mDX;
    dy = sign * mDY;
}

void QslNNDistance::SetOrientation(double dx, double dy, QslEntity* from) {
    const double sign = from == mpStart ? 1 : -1;
    mDX = sign * dx;
    mDY = sign * dy;
}

void QslNNDistance::CalculateOrientation() {
    mDX = Start()->x() - End()->x();
    mDY = Start()->y() - End()->y();
}
