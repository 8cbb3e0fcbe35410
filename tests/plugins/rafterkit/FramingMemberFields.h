// The fields of a framing member's parameter record by number, as the
// simulated host stores them.
#pragma once

#include "simhost/SimHost.h"

#include "HostObjectTypes.h"

#include <map>

inline std::map<int, simhost::FieldValue> MemberFields(simhost::SimHost& host, intptr_t member) {
    simhost::Document& doc = host.Doc();
    const intptr_t format = doc.FormatNamed("FramingMember");
    const std::vector<simhost::FieldValue> values =
        doc.Records().Values(format, doc.FindAuxOfType(member, kRecordObject));
    std::map<int, simhost::FieldValue> out;
    for (size_t i = 0; i < values.size(); ++i)
        out[static_cast<int>(i) + 1] = values[i];
    return out;
}
