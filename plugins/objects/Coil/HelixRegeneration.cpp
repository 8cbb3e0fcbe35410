/*
 * Rebuilds the helix curve in the object: the parameters are read and checked, the service makes a
 * curve, the adjusted turns and pitch go back to the record, and a copy of the curve goes into the
 * object.
 */
#include "HelixRegeneration.h"

#include "HelixParameters.h"
#include "HelixService.h"
#include "HostCallback.h"
#include "HostRoutines.h"

#include <numbers>

void RegenerateHelix(intptr_t object) {
    const intptr_t path = HostGetPluginObjectPath(gHostCallback, object);
    const HelixParameters p = ReadHelixParameters(object);
    // Turns and pitch must both be positive whatever the mode, while one positive radius is
    // enough. The negated comparisons also reject NaN.
    if (!(p.turns > 0) || !(p.pitch > 0) || !(p.firstRadius > 0 || p.secondRadius > 0) || path == 0)
        return;
    HelixRequest request;
    request.path = path;
    request.firstRadius = p.firstRadius;
    request.secondRadius = p.secondRadius;
    request.angle = p.angle * std::numbers::pi / 180;
    request.pitchMode = p.pitchMode;
    request.firstFlag = p.firstFlag;
    request.turnsOnly = p.turnsOnly;
    double pitch = p.pitch, turns = p.turns;
    const intptr_t curve = HelixExtensionCall(gHostCallback, request, pitch, turns);
    if (curve == 0)
        return;
    // Turns come before pitch here but after it in the service call; both are doubles, so the
    // compiler would not notice a swap.
    WriteHelixParameters(p.pitchMode, turns, pitch, object);
    const intptr_t copy = HostDuplicateObject(gHostCallback, curve);
    if (copy != 0)
        HostAddObjectToContainer(gHostCallback, copy, object);
    HostDeleteObject(gHostCallback, curve, 0);
}
