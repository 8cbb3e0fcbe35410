// A record (host object type 48) with its format: reading and writing field
// values by field number, and comparing records.
#pragma once

#include "RecordFieldValue.h"
#include "RecordFormat.h"

class AttachedRecord : public RecordFormat {
public:
    explicit AttachedRecord(intptr_t record);

    intptr_t GetRecord() const { return record_; }
    bool GetFieldValue(int n, RecordFieldValue& value) const;
    bool SetFieldValue(int n, const RecordFieldValue& value);

private:
    intptr_t record_;
};

// True when field n has the same type and value in both records.
bool CompareFieldValues(int n, intptr_t recordA, intptr_t recordB);
bool RecordsEqual(intptr_t recordA, intptr_t recordB);
