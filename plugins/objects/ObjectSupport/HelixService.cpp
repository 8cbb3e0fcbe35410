/*
 * Packs a helix request into the host's 44-byte block, sends it, and returns the resulting curve.
 * Pitch and turns travel in a second block, because the service receives their addresses and can
 * change them in place. Both blocks live until the function returns.
 */
#include "HelixService.h"

#include "ServiceBlock.h"

namespace {

constexpr int32_t kHelixCode = 3475;
constexpr size_t kBlockSize = 44;
constexpr size_t kPathOffset = 0;
constexpr size_t kCurveOffset = 4;
constexpr size_t kFirstRadiusOffset = 8;
constexpr size_t kSecondRadiusOffset = 16;
constexpr size_t kAngleOffset = 24;
constexpr size_t kPitchAddressOffset = 32;
constexpr size_t kTurnsAddressOffset = 36;
constexpr size_t kPitchModeOffset = 40;
constexpr size_t kFirstFlagOffset = 41;
constexpr size_t kTurnsOnlyOffset = 42;

} // namespace

intptr_t HelixExtensionCall(HostCallbackProc callback, const HelixRequest& request, double& pitch,
                            double& turns) {
    // The block points at the pitch and the turns: both in host memory, whose
    // addresses fit the 32-bit fields.
    ServiceBlock values(callback, 2 * sizeof(double));
    ServiceBlock block(callback, kBlockSize);
    if (!values.Valid() || !block.Valid())
        return 0;
    // Pitch lies at 0 and turns at 8, matching the two addresses stored at 32 and 36 of the
    // request block.
    values.Put(0, pitch);
    values.Put(sizeof(double), turns);
    block.PutObject(kPathOffset, request.path);
    block.Put(kFirstRadiusOffset, request.firstRadius);
    block.Put(kSecondRadiusOffset, request.secondRadius);
    block.Put(kAngleOffset, request.angle);
    block.Put(kPitchAddressOffset, static_cast<uint32_t>(values.Address()));
    block.Put(kTurnsAddressOffset, static_cast<uint32_t>(values.Address() + sizeof(double)));
    block.Put(kPitchModeOffset, uint8_t{request.pitchMode});
    block.Put(kFirstFlagOffset, uint8_t{request.firstFlag});
    block.Put(kTurnsOnlyOffset, uint8_t{request.turnsOnly});
    block.Send(kHelixCode);
    // The curve field decides the outcome, not the result of Send. The block starts zeroed, so a
    // call that leaves the field alone yields 0.
    const intptr_t curve = block.GetObject(kCurveOffset);
    // The caller's pitch and turns are replaced only when there is a curve to match them.
    if (curve != 0) {
        pitch = values.Get<double>(0);
        turns = values.Get<double>(sizeof(double));
    }
    return curve;
}
