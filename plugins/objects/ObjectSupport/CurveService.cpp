/*
 * Sends the shape in an 8-byte block, its handle at 0 and the resulting curve's at 4, and
 * duplicates the curve so the caller never holds the host's own.
 */
#include "CurveService.h"

#include "HostRoutines.h"
#include "ServiceBlock.h"

namespace {

constexpr int32_t kConvertToCurveCode = 3470;
constexpr size_t kShapeOffset = 0;
constexpr size_t kCurveOffset = 4;

} // namespace

intptr_t CopyCurveOfShape(HostCallbackProc callback, intptr_t shape) {
    ServiceBlock block(callback, 8);
    block.PutObject(kShapeOffset, shape);
    if (!block.Send(kConvertToCurveCode))
        return 0;
    const intptr_t curve = block.GetObject(kCurveOffset);
    return curve == 0 ? 0 : HostDuplicateObject(callback, curve);
}
