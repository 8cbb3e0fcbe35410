/*
 * Regenerates a sweep by handing each profile shape, with the path and the scaling, to a host
 * service. RegenerateSweep gathers the inputs and passes a callback to RegenerateProfileSolids;
 * the callback goes through SweepShape, which limits the factor and replaces a helix path by a
 * temporary curve, to SweepExtensionCall. The scaling is shared by all shapes of one regeneration.
 */
#include "SweepRegeneration.h"

#include "HelixPath.h"
#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "ObjectEvents.h"
#include "ParameterRecord.h"
#include "ProfileSolids.h"
#include "ServiceBlock.h"
#include "Transform3D.h"

#include <array>

namespace {

constexpr int32_t kSweepCode = 3474;
// Three object entries 4 bytes apart, the mode at 12 and an 8-byte factor at 14, which ends
// exactly at 22.
constexpr size_t kBlockSize = 22;
constexpr size_t kPathOffset = 0;
constexpr size_t kShapeOffset = 4;
constexpr size_t kResultOffset = 8;
constexpr size_t kModeOffset = 12;
constexpr size_t kFactorOffset = 14;

constexpr double kMaxExponentialFactor = 10;
constexpr int16_t kPluginObjectType = 86;
constexpr int16_t kCurveType = 111;

// Shapes that must sweep.
constexpr std::array<int16_t, 9> kSweepableTypes = {2, 3, 4, 5, 6, 13, 21, 25, kCurveType};

// The curve of a helix object, copied and moved to where the helix stands;
// 0 for any other plug-in object.
intptr_t HelixCurveCopy(intptr_t helix) {
    if (!IsHelixPathObject(gHostCallback, helix))
        return 0;
    const intptr_t curve = HostFindNextObjectOfType(
        gHostCallback, HostGetFirstMember(gHostCallback, helix), kCurveType);
    // The copy is what gets moved, so the curve inside the helix stays where it is.
    const intptr_t copy = curve == 0 ? 0 : HostDuplicateObject(gHostCallback, curve);
    if (copy == 0)
        return 0;
    Transform3D placement;
    HostGetObjectMatrix(gHostCallback, helix, HostAddress(placement));
    HostMoveObject3D(gHostCallback, copy, placement.offset.x, placement.offset.y,
                     placement.offset.z);
    return copy;
}

intptr_t SweepShape(intptr_t object, intptr_t path, intptr_t shape, SweepScaling& scaling) {
    // Only exponential scaling is limited: a factor of 25 becomes 10 and is written to the record.
    // As scaling is a reference to the caller's value, later shapes see 10 and do not write again.
    if (scaling.exponential && scaling.factor > kMaxExponentialFactor) {
        scaling.factor = kMaxExponentialFactor;
        WriteSweepParameters(object, scaling);
    }
    if (HostGetObjectType(gHostCallback, path) != kPluginObjectType)
        return SweepExtensionCall(path, shape, scaling);
    // The copy of a helix's curve is made for this call only.
    const intptr_t curve = HelixCurveCopy(path);
    const intptr_t result = SweepExtensionCall(curve, shape, scaling);
    // The copy must live until the service has returned, so it is deleted after the result is
    // taken.
    if (curve != 0)
        HostDeleteObject(gHostCallback, curve, 0);
    return result;
}

} // namespace

SweepScaling ReadSweepParameters(intptr_t object) {
    SweepScaling scaling;
    intptr_t record = 0, format = 0;
    // A record whose factor cannot be read gives 0, not the default of 1 that remains when there
    // is no record.
    if (FindParameterRecord(gHostCallback, object, record, format))
        ReadSweepFields(record, scaling);
    return scaling;
}

void WriteSweepParameters(intptr_t object, const SweepScaling& scaling) {
    intptr_t record = 0, format = 0;
    if (FindParameterRecord(gHostCallback, object, record, format))
        WriteSweepFields(record, scaling);
}

intptr_t SweepExtensionCall(intptr_t path, intptr_t shape, const SweepScaling& scaling) {
    ServiceBlock block(gHostCallback, kBlockSize);
    block.PutObject(kPathOffset, path);
    block.PutObject(kShapeOffset, shape);
    block.Put(kModeOffset, uint8_t{scaling.exponential});
    block.Put(kFactorOffset, scaling.factor);
    // The result entry is read only after a successful send; a failed one gives 0.
    return block.Send(kSweepCode) ? block.GetObject(kResultOffset) : 0;
}

int32_t RegenerateSweep(intptr_t object) {
    const intptr_t path = HostGetPluginObjectPath(gHostCallback, object);
    const intptr_t profile = HostGetPluginObjectProfile(gHostCallback, object);
    SweepScaling scaling = ReadSweepParameters(object);
    if (path == 0 || profile == 0)
        return kObjectEventFailed;
    ProfileSolidMaker maker;
    // Scaling is captured by reference so that a limited factor carries over to the next shape. It
    // must therefore stay alive for as long as the maker is used.
    maker.make = [object, path, &scaling](intptr_t shape) {
        return SweepShape(object, path, shape, scaling);
    };
    maker.requiredTypes = kSweepableTypes;
    maker.deleteFlag = 1;
    return RegenerateProfileSolids(object, profile, maker);
}
