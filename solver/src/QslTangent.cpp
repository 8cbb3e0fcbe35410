/*
 * Gives tangent constraints their shared helpers: access to the dimension side of the same object,
 * the statuses of linked tangents, and a temporary hold on a circle's radius. HoldRadius and
 * Restore work as a pair through mSavedStatus, where kNothingSaved means there is nothing to put
 * back.
 */
#include "qsl/QslTangent.h"

#include "geo/g_point.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/segment.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimension.h"
#include "qsl/QslTracker.h"

QslDimension* QslTangent::AsDimension() const {
    return dynamic_cast<QslDimension*>(const_cast<QslTangent*>(this));
}

// Relies on the object also being a QslDimension: AsDimension gives null otherwise, and the result
// is used unchecked.
void QslTangent::SetStatus(QSLStatusType status) {
    AsDimension()->SetStatus(status, nullptr);
}

// Writes through the reference from GetStatus, so SetStatus is not run.
void QslTangent::MarkAsSolved() {
    AsDimension()->GetStatus() = QSL_FIXED;
}

void QslTangent::UpdateOtherTangent(QSLStatusType status) {
    if (mpOtherTangent1 != nullptr)
        mpOtherTangent1->SetStatus(status);
}

QslDimension* QslTangent::GetOtherTangentDim1() const {
    return mpOtherTangent1 == nullptr ? nullptr : mpOtherTangent1->AsDimension();
}

QslDimension* QslTangent::GetOtherTangentDim2() const {
    return mpOtherTangent2 == nullptr ? nullptr : mpOtherTangent2->AsDimension();
}

std::string QslTangent::SetConfiguration(bool first, QslTangentAttribute attribute) {
    switch (attribute) {
    case TangentOutside:
        return "OUTSIDE";
    case TangentInside:
        return first ? "INSIDE" : "ENVELOPS";
    case TangentEnvelops:
        return first ? "ENVELOPS" : "INSIDE";
    default:
        return "";
    }
}

bool QslTangent::IsLeftOfFoot(g_point& point, g_point& centre, line& l) {
    g_point foot(l & centre);
    segment way(centre, foot);
    return point < way;
}

void QslTangent::StatusGuard(QslDF* df) {
    if (df != nullptr && df->mpNode != nullptr && mSavedStatus != kNothingSaved)
        RestoreStatus(df->mpNode);
}

// A radius that is already fixed is left alone and nothing is saved, so Restore will not loosen
// it. A pivoted circle keeps its node fixed as well as its radius.
void QslTangent::HoldRadius(QslTracker* circle) {
    const QSLStatusType status = circle->GetStatus();
    mSavedStatus = status;
    if (status == QSL_RADIUS_FIXED || status == QSL_RADIUS_AND_NODE_FIXED) {
        mSavedStatus = kNothingSaved;
        return;
    }
    circle->SetStatus(status == QSL_PIVOTED ? QSL_RADIUS_AND_NODE_FIXED : QSL_RADIUS_FIXED);
}

void QslTangent::Restore(QslTracker* circle) {
    if (mSavedStatus != kNothingSaved)
        circle->SetStatus(static_cast<QSLStatusType>(mSavedStatus));
    mSavedStatus = kNothingSaved;
}
