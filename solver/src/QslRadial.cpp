/*
 * Implements a radius dimension on one circle, working through the circular tracker that carries
 * the circle's radius. Create binds the two with a single DF, Solve asks the tracker for a way to
 * change the radius, and Adjust writes the wanted value into it. Readers fetch the tracker from
 * the circle again, while Solve and SetStatus use the one stored in the DF.
 */
#include "qsl/QslRadial.h"

#include <memory>

#include "qsl/QslCirTracker.h"
#include "qsl/QslCircle.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslModel.h"
#include "qsl/QslTrackerSolution.h"

namespace {

QslCirTracker* CircularTrackerOf(QslEntity* entity) {
    auto* circle = dynamic_cast<QslCircle*>(entity);
    return circle == nullptr ? nullptr : dynamic_cast<QslCirTracker*>(circle->GetTracker());
}

} // namespace

QslRadial::~QslRadial() {
    if (mpModel != nullptr)
        mpModel->RemoveDimension(this);
    delete mpDF;
}

unsigned long QslRadial::Create(QslModel* model, QslCircle* circle, bool add) {
    QslCirTracker* tracker = dynamic_cast<QslCirTracker*>(circle->GetTracker());
    if (tracker == nullptr) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpStart = circle;
    // With add false the dimension stays out of the model's list and 1 merely reports success;
    // QslCCSymmetry creates its two radials that way.
    unsigned long handle = 1;
    if (add && (handle = model->AddDimension(this)) == 0) {
        model->SetError(QSL_DIMENSION_NOT_ADDED);
        return 0;
    }
    mpModel = model;
    circle->AddDimaint(this);
    mpDF = new QslDF(nullptr, tracker, nullptr);
    return handle;
}

// Two radials match when their circles share one tracker, even if the circles are different
// objects.
bool QslRadial::SameAs(QslDimension* other) const {
    if (other == nullptr || other->GetType() != QSL_RADIUS)
        return false;
    QslCirTracker* mine = CircularTrackerOf(mpStart);
    return mine != nullptr && mine == CircularTrackerOf(other->GetStart());
}

void QslRadial::SetStatus(QSLStatusType status, QslDF*) {
    mStatus = status;
    if (mbEnabled && mpDF != nullptr)
        mpDF->mpTracker->UpdateStatus(status, this, true);
}

double QslRadial::GetImplementedValue() const {
    QslCirTracker* tracker = CircularTrackerOf(mpStart);
    return tracker == nullptr ? 0 : tracker->GetRadius();
}

QslDimSolution* QslRadial::Solve(QslDF* df) {
    // There is a single DF, so a non-null df means that its one solution has been offered already.
    if (df != nullptr || mpDF == nullptr)
        return nullptr;
    auto* tracker = static_cast<QslCirTracker*>(mpDF->mpTracker);
    const QSLStatusType status = tracker->GetStatus();
    // In these states the radius cannot change, so there is nothing to solve.
    if (status == QSL_FIXED || status == QSL_RADIUS_FIXED || status == QSL_RADIUS_AND_NODE_FIXED)
        return nullptr;
    QslTrackerSolution* solution = tracker->Solve();
    return solution == nullptr ? nullptr : new QslDimSolution(mpDF, solution, QSL_OP_RADIAL);
}

bool QslRadial::Adjust(QslDimSolution* solution) {
    auto* tracker = dynamic_cast<QslCirTracker*>(solution->GetDF()->mpTracker);
    if (tracker == nullptr)
        return false;
    // With the centre fixed only the radius is free, so it is set directly; otherwise the
    // tracker's Update decides whether the value can be met.
    if (tracker->GetStatus() == QSL_CENTER_FIXED) {
        tracker->SetRadius(mValue);
        return true;
    }
    return tracker->Update(mValue);
}
