/*
 * Reports the circular tracker's radius as the value, or 0.0 without a tracker.
 */
#include "qsl/QslNNTangentDistance.h"

#include "qsl/QslCirTracker.h"

double QslNNTangentDistance::GetValue(QslDF*) const {
    return mpCirTracker == nullptr ? 0.0 : mpCirTracker->GetRadius();
}
