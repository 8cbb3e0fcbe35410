/*
 * Copies the look of one object to another through paired host getters and setters. Plain values
 * go first, then the class, and the by-class flags last, driven by a table of test and setter
 * pairs. Flags are only ever switched on, so the target keeps those it already had.
 */
#include "GraphicAttributes.h"

#include "HostAddress.h"
#include "HostRoutines.h"

#include <array>

namespace {

constexpr int16_t kLineType = 2;
constexpr int16_t kArcType = 6;

void CopyEndMarkers(HostCallbackProc callback, intptr_t source, intptr_t target) {
    int16_t markers[3] = {};
    uint8_t flags[2] = {};
    HostGetEndMarkers(callback, source, HostAddress(markers[0]), HostAddress(markers[1]),
                      HostAddress(markers[2]), HostAddress(flags[0]), HostAddress(flags[1]));
    HostSetEndMarkers(callback, target, markers[0], markers[1], markers[2], flags[0], flags[1]);
}

struct ByClassFlag {
    decltype(HostIsFillByClass2) is;
    decltype(HostSetFillByClass2) set;
};

// In the order the host expects them set.
const std::array<ByClassFlag, 6> kByClassFlags = {{
    {HostIsFillByClass2, HostSetFillByClass2},
    {HostIsFillByClass1, HostSetFillByClass1},
    {HostIsPenByClass2, HostSetPenByClass2},
    {HostIsPenByClass1, HostSetPenByClass1},
    {HostIsLineWeightByClass, HostSetLineWeightByClass},
    {HostIsAttrByClass1, HostSetAttrByClass1},
}};

} // namespace

void CopyGraphicAttributes(HostCallbackProc callback, intptr_t source, intptr_t target) {
    if (source == 0 || target == 0)
        return;
    HostSetPenPattern(callback, target, HostGetPenPattern(callback, source));
    HostSetFillPattern(callback, target, HostGetFillPattern(callback, source));
    HostSetLineWeight(callback, target, HostGetLineWeight(callback, source));
    // The colours are set only when the host could read them; otherwise the initial 0 would
    // overwrite those of the target.
    uint32_t colors = 0;
    if (HostGetObjectColors(callback, source, HostAddress(colors)))
        HostSetObjectColors(callback, target, colors);
    const int16_t type = HostGetObjectType(callback, source);
    // The source's type alone decides; the target's type is not looked at.
    if (type == kLineType || type == kArcType)
        CopyEndMarkers(callback, source, target);
    HostSetObjectClass(callback, target, HostGetObjectClass(callback, source));
    // Adding a pair to the table is enough to have another flag copied, but its place in the table
    // is the order of setting.
    for (const ByClassFlag& flag : kByClassFlags) {
        if (flag.is(callback, source))
            flag.set(callback, target);
    }
}
