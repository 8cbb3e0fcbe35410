/*
 * Recognises helix objects by comparing the name of their parameter format with the host's own
 * string for the helix kind. The type test comes first, so other objects need neither a record
 * search nor a string lookup.
 */
#include "HelixPath.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "PStringRecords.h"
#include "ParameterRecord.h"
#include "RecordFormat.h"

namespace {

constexpr int16_t kPluginObjectType = 86;
constexpr int32_t kObjectKindNames = 8008;
constexpr int32_t kHelixKindItem = 3;

} // namespace

bool IsHelixPathObject(HostCallbackProc callback, intptr_t object) {
    if (HostGetObjectType(callback, object) != kPluginObjectType)
        return false;
    PString255 kind;
    intptr_t record = 0, format = 0;
    if (FindParameterRecord(callback, object, record, format))
        RecordFormat(format).GetName(kind.GetPString());
    PString255 helix;
    HostGetIndexedString(callback, kObjectKindNames, kHelixKindItem,
                         HostAddress(*helix.GetPString()), 0);
    return kind == helix;
}
