// A record format found or created by name in the drawing's resource list.
#pragma once

#include "RecordFormat.h"

// The format named name (length-prefixed, at most 63 characters) in out,
// created with a default record when no object bears the name; a name that
// another kind of object bears gets a free numbered form "name-k".
void FindOrCreateFormat(const unsigned char* name, intptr_t& out);

class NamedRecordFormat : public RecordFormat {
public:
    explicit NamedRecordFormat(intptr_t format);
    explicit NamedRecordFormat(const unsigned char* name);
    // Sets the parameter-format flag (versions 8 and up) before the refresh test.
    NamedRecordFormat(const unsigned char* name, bool parameterFlag);
    ~NamedRecordFormat() override;
};
