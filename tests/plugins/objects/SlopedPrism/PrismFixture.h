// The tapered extrude plug-in loaded into a simulated host with a fresh
// drawing, its kind defined with angle 10 and height 250 as defaults, and
// helpers that make profiles and instances.
#pragma once

#include "HostRoutines.h"
#include "Rect2D.h"

#include "simhost/PluginModule.h"
#include "simhost/SimHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace prism_testing {

inline intptr_t AddressOf(const void* p) {
    return reinterpret_cast<intptr_t>(p);
}

class PrismFixture : public ::testing::Test {
protected:
    // The module must be loaded first, because DefineKind stores a raw pointer to it in the
    // definition.
    void SetUp() override {
        host.NewDocument();
        std::string error;
        module = simhost::PluginModule::Load(SLOPED_PRISM_PLUGIN, simhost::PluginKind::Object,
                                             host.Res(), error);
        ASSERT_NE(module, nullptr) << error;
        DefineKind(10.0, 250.0);
    }

    // A test can call this again, before it makes its prism, to work with other defaults such as
    // angle 0. The new definition replaces the one held in the fixture.
    void DefineKind(double angle, double height) {
        simhost::PluginDefinition prism;
        prism.name = "SlopedPrism";
        prism.fields = {{"TaperAngle", 3}, {"Height", 7}};
        prism.defaults = {angle, height};
        prism.module = module.get();
        definition = host.DefinePlugin(prism);
    }

    // Top comes before bottom and is the larger y: 0, 100, 200, 0 is a rectangle 200 wide and 100
    // high with a corner at the origin.
    intptr_t Rectangle(double left, double top, double right, double bottom) {
        const Rect2D box(left, top, right, bottom);
        return HostCreateRectangle(cb, AddressOf(&box));
    }
    // An instance whose profile holds the shapes, regenerated once on creation.
    intptr_t Prism(const std::vector<intptr_t>& shapes) {
        const intptr_t profile = HostCreateGroup(cb);
        for (intptr_t shape : shapes)
            HostAddObjectToContainer(cb, shape, profile);
        return HostCreatePathPluginObject(cb, PString("SlopedPrism"), 0, profile);
    }
    std::vector<intptr_t> Members(intptr_t object) {
        std::vector<intptr_t> members;
        // Members form a chain that ends with 0, so an empty object gives an empty list.
        for (intptr_t m = HostGetFirstMember(cb, object); m != 0; m = HostGetNextObject(cb, m))
            members.push_back(m);
        return members;
    }
    // Looks among the object's auxiliary objects, which Members does not list.
    int SolidModels(intptr_t object) {
        int count = 0;
        for (const intptr_t aux : host.Doc().Find(object)->aux)
            count += HostGetObjectType(cb, aux) == 114 ? 1 : 0;
        return count;
    }
    // The text is stored behind a length byte, so it may have at most 255 characters. All calls
    // share one buffer: an address is good only until the next call and must not outlive the
    // fixture.
    intptr_t PString(const char* text) {
        name_[0] = static_cast<unsigned char>(std::strlen(text));
        std::memcpy(name_ + 1, text, name_[0]);
        return AddressOf(name_);
    }

    simhost::SimHost host;
    HostCallbackProc cb = host.Callback();
    std::unique_ptr<simhost::PluginModule> module;
    simhost::PluginDefinition* definition = nullptr;

private:
    unsigned char name_[256] = {};
};

} // namespace prism_testing
