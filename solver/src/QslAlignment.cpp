/*
 * Holds a segment vertical or horizontal through an alignment set on the segment itself, which may
 * refuse it, and tests the segment's ends against it. Disabling the constraint takes the alignment
 * off the segment and enabling sets it again. The destructor takes it off only while the
 * constraint is enabled.
 */
#include "qsl/QslAlignment.h"

#include <cmath>

#include "geo/tolerance.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslSegment.h"

namespace {

void Withdraw(QslSegment* segment) {
    segment->RemoveImplicitColinear();
    segment->SetAlignment(QSL_EMPTY);
}

} // namespace

QslAlignment::~QslAlignment() {
    if (mpSegment != nullptr && mbEnabled)
        Withdraw(mpSegment);
}

unsigned long QslAlignment::Create(QslModel* model, QSLEntityType type, QslSegment* segment,
                                   bool implicitColinear) {
    // Asked before mpSegment is set, since the destructor withdraws the alignment of whatever
    // segment is held.
    if (!segment->SetAlignment(type)) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpSegment = segment;
    mType = type;
    if (implicitColinear)
        segment->SetImplicitColinear();
    return QslConstraint::Create(model, segment, nullptr, nullptr, true);
}

bool QslAlignment::IsImplemented() const {
    if (mpSegment == nullptr)
        return false;
    QslNode* start = mpSegment->GetStart();
    QslNode* end = mpSegment->GetEnd();
    // The ends of a vertical segment share their x, those of a horizontal one their y, within
    // GeoSnap.
    if (mType == QSL_VERTICAL)
        return std::fabs(end->x() - start->x()) < GeoSnap();
    if (mType == QSL_HORIZONTAL)
        return std::fabs(end->y() - start->y()) < GeoSnap();
    return false;
}

void QslAlignment::Update(QslEntity* oldEntity, QslEntity* newEntity) {
    auto* segment = dynamic_cast<QslSegment*>(newEntity);
    if (oldEntity != mpSegment || segment == nullptr)
        return;
    Withdraw(mpSegment);
    mpSegment = segment;
}

void QslAlignment::SetEnabled(bool enabled) {
    if (mpSegment == nullptr || enabled == mbEnabled)
        return;
    mbEnabled = enabled;
    if (!enabled) {
        Withdraw(mpSegment);
        return;
    }
    mpSegment->SetAlignment(mType);
    mpSegment->SetImplicitColinear();
}
