/*
 * Makes a new CvSatIdentifier for a caller that knows only the abstract type; id changes only on
 * success.
 */
#include "CvSatIdentifier.h"

#include "iwos_ErrorMessage.h"

long CvSatIdentifier::MakeSameType(CvAbstractIdentifier*& id) const {
    CvSatIdentifier* made = new CvSatIdentifier;
    if (!made) {
        iwos_ErrorMessage(1002, ".\\src\\CvSat", __LINE__, nullptr);
        return 1002;
    }
    id = made;
    return 1000;
}
