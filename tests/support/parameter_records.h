// The parameter record of a plug-in object in the simulated host, as tests
// set and read it (for areas that link the host).
#pragma once

#include "simhost/Document.h"

#include <vector>

namespace object_testing {

inline constexpr int16_t kParameterRecordType = 48;

// Replaces the object's parameter record by one of the same format with the
// values.
inline void ReplaceParameters(simhost::Document& doc, intptr_t object,
                              const std::vector<simhost::FieldValue>& values) {
    const intptr_t old = doc.FindAuxOfType(object, kParameterRecordType);
    const intptr_t format = doc.FormatOfRecord(old);
    doc.Delete(old);
    const intptr_t record = doc.Records().NewRecord(format, values);
    doc.Adopt(record);
    doc.AttachAux(record, object);
}

inline std::vector<simhost::FieldValue> ParameterValues(simhost::Document& doc, intptr_t object) {
    const intptr_t record = doc.FindAuxOfType(object, kParameterRecordType);
    return doc.Records().Values(doc.FormatOfRecord(record), record);
}

} // namespace object_testing
