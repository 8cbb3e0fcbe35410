#include "qsl/QslDimension.h"

bool QslDimension::SameAs(QslDimension* other) const {
    if (other == nullptr || other->GetType() != GetType())
        return false;
    QslEntity* start = other->GetStart();
    QslEntity* end = other->GetEnd();
    return (start == GetStart() && end == GetEnd()) || (start == GetEnd() && end == GetStart());
}
