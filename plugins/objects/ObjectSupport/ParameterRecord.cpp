/*
 * Walks the record objects attached to an object until one has a parameter format. Records without
 * a definition are passed over. When none fits, the outputs stay untouched, so callers set them
 * beforehand.
 */
#include "ParameterRecord.h"

#include "HostRoutines.h"
#include "NamedRecordFormat.h"
#include "RecordMemory.h"

bool FindParameterRecord(HostCallbackProc callback, intptr_t object, intptr_t& record,
                         intptr_t& format) {
    for (intptr_t candidate = HostFindAuxObjectOfType(callback, object, kRecordType);
         candidate != 0; candidate = HostFindNextObjectOfType(
                             callback, HostGetNextObject(callback, candidate), kRecordType)) {
        const intptr_t candidateFormat = HostGetObjectDefinition(callback, candidate);
        if (candidateFormat != 0 && NamedRecordFormat(candidateFormat).IsParameterFormat()) {
            record = candidate;
            format = candidateFormat;
            return true;
        }
    }
    return false;
}
