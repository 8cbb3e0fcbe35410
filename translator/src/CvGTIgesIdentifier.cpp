/*
 * Makes a default-constructed identifier behind the abstract interface; id is assigned only after
 * the new object tests okay, and from then on the caller holds it.
 */
#include "CvGTIgesIdentifier.h"

#include "iwos_ErrorMessage.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvIges";

} // namespace

long CvGTIgesIdentifier::MakeSameType(CvAbstractIdentifier*& id) const {
    CvGTIgesIdentifier* made = new CvGTIgesIdentifier;
    if (!made) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = made->IsOkay();
    if (status != 1000) {
        delete made;
        return status;
    }
    id = made;
    return 1000;
}
