// A host with the house drawing loaded: two layers, a slab, two walls with a
// record, a roof with two faces, a texture, a record format and a data node.
#pragma once

#include "simhost/DocumentJson.h"
#include "simhost/SimHost.h"

#include <gtest/gtest.h>

#include <string>

namespace simhost::fixtures {

inline std::string DrawingPath(const std::string& name) {
    return std::string(DRAWING_FIXTURES) + "/" + name;
}

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override { Load(); }

    void Load() {
        std::string error;
        ASSERT_TRUE(LoadDrawingFile(host, DrawingPath("house.json"), error)) << error;
    }

    intptr_t Named(const std::string& name) { return host.Doc().FindByName(name); }

    SimHost host;
    HostCallbackProc cb = host.Callback();
};

// A length-prefixed string in a 256-byte buffer, as plug-ins pass names.
struct PString {
    explicit PString(const std::string& text = {}) {
        bytes[0] = static_cast<unsigned char>(text.size());
        text.copy(reinterpret_cast<char*>(bytes + 1), 255);
    }
    intptr_t Address() { return reinterpret_cast<intptr_t>(bytes); }
    std::string Text() const {
        return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
    }
    unsigned char bytes[256] = {};
};

template <class T> intptr_t AddressOf(T* value) {
    return reinterpret_cast<intptr_t>(value);
}

} // namespace simhost::fixtures
