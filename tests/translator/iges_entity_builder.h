#pragma once

// Small IGES file models built in memory for the entity processing tests: directory entries with
// the fields a test names and parameter records written as lists of values.

#include "CvFFD.h"
#include "CvIgesFile.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace sx::test {

// One parameter value: an integer, a real or a string.
struct IgesValue {
    enum Kind { kInteger, kReal, kString } kind;
    int integer = 0;
    double real = 0.0;
    std::string text;

    IgesValue(int value) : kind(kInteger), integer(value) {}
    IgesValue(double value) : kind(kReal), real(value) {}
    IgesValue(const char* value) : kind(kString), text(value) {}
};

class IgesFileBuilder {
public:
    CvIgesFile file;

    // Stores an entity of type and form under de whose record starts with the type number and
    // goes on with values; the entry is returned for the test to set further fields.
    CvIgesDirectoryEntry& Entity(unsigned de, int type, std::initializer_list<IgesValue> values,
                                 int form = 0) {
        return EntityFrom(de, type, std::vector<IgesValue>(values), form);
    }

    // The same with values built by the test.
    CvIgesDirectoryEntry& EntityFrom(unsigned de, int type, const std::vector<IgesValue>& values,
                                     int form = 0) {
        DirectoryOnly(de, type, form);
        CvFreeFormattedData data;
        EXPECT_EQ(data.AddInteger(type), 1000);
        for (const IgesValue& value : values)
            EXPECT_EQ(Add(data, value), 1000);
        EXPECT_EQ(file.SetParameterData(de, data), 1000);
        return file.GetDirectory(de);
    }

    // An entry without a parameter record.
    CvIgesDirectoryEntry& DirectoryOnly(unsigned de, int type, int form = 0) {
        CvIgesDirectoryEntry entry;
        entry.entityType = type;
        entry.formNumber = form;
        EXPECT_EQ(file.SetDirectoryData(de, entry), 1000);
        return file.GetDirectory(de);
    }

private:
    static long Add(CvFreeFormattedData& data, const IgesValue& value) {
        switch (value.kind) {
        case IgesValue::kInteger:
            return data.AddInteger(value.integer);
        case IgesValue::kReal:
            return data.AddReal(value.real);
        case IgesValue::kString:
            break;
        }
        return data.AddString(CvStdString(value.text.c_str()));
    }
};

} // namespace sx::test
