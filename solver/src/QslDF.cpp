#include "qsl/QslDF.h"

#include "qsl/QslNode.h"
#include "qsl/QslTracker.h"

bool QslDF::IsFree() const {
    if (!mpNode->IsMovable() || mpNode->GetLock(mpGuide) != 0)
        return false;
    return mpTracker == nullptr || (mpTracker->IsMovable() && mpTracker->GetStatus() != QSL_FIXED);
}

bool QslDF::Uses(QslTracker* tracker) const {
    if (tracker != mpTracker && tracker != mpGuide)
        return false;
    return mpGuide == nullptr || mpGuide->GetCenter() != mpNode;
}
