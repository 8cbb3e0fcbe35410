#include "CvSatAbstractInput.h"

CvSatAbstractInput::~CvSatAbstractInput() = default;

long CvSatAbstractInput::ReadInt(unsigned& value) {
    int signedValue = 0;
    const long status = ReadInt(signedValue);
    if (status != 1000)
        return status;
    if (signedValue < 0)
        return 1001;
    value = static_cast<unsigned>(signedValue);
    return 1000;
}
