/*
 * Shifts DOM codes 1 to 30 to -30 to -59, and XML codes 0 to 999 to -1000 to -1999.
 */
#include "XmlErrors.h"

namespace MarkupBridge {

int16_t DomErrorCode(int code) {
    if (code < 1 || code > 30)
        return kFailed;
    return static_cast<int16_t>(-29 - code);
}

int16_t XmlErrorCode(int code) {
    if (code < 0 || code >= 1000)
        return kFailed;
    return static_cast<int16_t>(-1000 - code);
}

} // namespace MarkupBridge
