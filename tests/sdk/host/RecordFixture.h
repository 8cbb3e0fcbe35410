// A simulated host whose drawing runs in the record layouts of one major
// version, with helpers that build formats and records the way the host
// itself does, for tests of the SDK's record code.
#pragma once

#include "HostBoundFixture.h"
#include "RecordMemory.h"

#include "simhost/SimHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

// The SDK hands the host's string comparison C strings; mode 2 ignores case.
inline bool EqualCStrings(intptr_t a, intptr_t b, intptr_t mode) {
    const auto* x = reinterpret_cast<const char*>(a);
    const auto* y = reinterpret_cast<const char*>(b);
    return mode == 2 ? strcasecmp(x, y) == 0 : std::strcmp(x, y) == 0;
}

class RecordFixture : public HostBoundFixture<::testing::TestWithParam<int>> {
protected:
    void SetUp() override {
        host_.Prefs().version[1] = static_cast<int16_t>(GetParam());
        host_.Routines().Set<969>(&EqualCStrings);
        host_.NewDocument();
        HostBoundFixture::SetUp();
        ClearHostMajorVersion();
    }
    void TearDown() override {
        ClearHostMajorVersion();
        HostBoundFixture::TearDown();
    }

    simhost::Document& Doc() { return host_.Doc(); }
    simhost::RecordCodec Codec() { return Doc().Records(); }

    // A format in the resource list with a default record in its auxiliary list.
    intptr_t MakeFormat(const std::string& name, const std::vector<simhost::FieldSpec>& fields,
                        const std::vector<simhost::FieldValue>& defaults = {}) {
        const intptr_t format = Codec().NewFormat(0, fields, false);
        Doc().Adopt(format);
        Doc().SetName(format, name);
        Doc().AddToContainer(format, Doc().ResourceList());
        const intptr_t record = Codec().NewRecord(format, defaults);
        Doc().Adopt(record);
        Doc().AttachAux(record, format);
        return format;
    }

    // A record of the format attached to the object.
    intptr_t MakeRecord(intptr_t format, intptr_t object,
                        const std::vector<simhost::FieldValue>& values) {
        const intptr_t record = Codec().NewRecord(format, values);
        Doc().Adopt(record);
        Doc().AttachAux(record, object);
        return record;
    }

    intptr_t MakeObject() {
        const intptr_t object = Doc().CreateObject(2);
        Doc().AddToContainer(object, Doc().ActiveLayer());
        return object;
    }
};

inline std::string VersionName(const ::testing::TestParamInfo<int>& info) {
    return "Version" + std::to_string(info.param);
}
