#pragma once

// SAT records for the tests: a record made from its name and read from the text of its fields,
// and the text a record writes for its fields.

#include "sat_text.h"

#include "CvSatEntityBase.h"
#include "CvSatSubtypeData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A record's type name, the version it is read and written at, and the text of its fields.
struct SatRecordText {
    const char* name;
    unsigned version;
    const char* fields;
};

// A record made from its type name and read from text at a version; subtypes in the text are
// numbered by a table of the record's own.
struct SatReadRecord {
    SatReadRecord(const char* name, std::string text, unsigned version)
        : in(std::move(text), version) {
        in.input.SetSubtypeTable(&subtypes);
        CvSatEntityBase* made = nullptr;
        status = in.input.CreateEntityObjectFromName(name, made);
        record.reset(made);
        if (status == 1000)
            status = record->Read(in.input);
    }

    CvSatSubtypeData subtypes;
    SatTextInput in;
    std::unique_ptr<CvSatEntityBase> record;
    long status = 0;
};

// The fields that a record, definition or subtype writes at a version.
template <class Object>
std::string SatWrittenFields(const Object& object, unsigned version, long expected = 1000) {
    SatTextOutput output(version);
    EXPECT_EQ(object.Write(*output), expected);
    return output.Text();
}

// A record read from the canonical text of its fields (every token followed by one blank)
// reads to the terminator that follows and writes the same text back.
inline void SatExpectRoundTrip(const char* name, unsigned version, const std::string& fields) {
    SCOPED_TRACE(std::string(name) + " at " + std::to_string(version) + ": " + fields);
    SatReadRecord read(name, fields + "#", version);
    ASSERT_EQ(read.status, 1000);
    EXPECT_EQ(read.in.input.ReadTerminator(), 1000);
    EXPECT_STREQ(read.record->GetTypeName(), name);
    EXPECT_EQ(SatWrittenFields(*read.record, version), fields);
}
