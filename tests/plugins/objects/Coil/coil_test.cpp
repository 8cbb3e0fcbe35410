// The helix object in the simulated host: which of turns and pitch is given,
// when nothing is built, what reaches the helix service and what comes back.
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "Vector3D.h"

#include "simhost/ObjectKinds.h"
#include "simhost/PluginModule.h"
#include "simhost/Regeneration.h"
#include "simhost/SimHost.h"

#include "parameter_records.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

using namespace simhost;

namespace {

// Drives the plugin as the host would: a path is made with host routines, an instance is placed on
// it, its eight parameters are written and a regeneration sends event 3. The tests then read what
// is left on the object: its members, the parameters written back and the greyed ones. SetUp must
// have defined the object kind before an instance can be made by name. One test replaces the helix
// service with its own handler to see the raw block; the others rely on the host's answer.
template <class T> intptr_t AddressOf(const T* value) {
    return reinterpret_cast<intptr_t>(value);
}

// Fields 1 to 8.
struct Helix {
    // The order of declaration is the field order, which Values() repeats: turns is field 2, pitch
    // 3, firstFlag 7 and turnsOnly 8. The tests' initializer lists depend on it as well.
    std::string mode;
    double turns, pitch, firstRadius, secondRadius, angle;
    bool firstFlag, turnsOnly;
    std::vector<FieldValue> Values() const {
        return {mode, turns, pitch, firstRadius, secondRadius, angle, firstFlag, turnsOnly};
    }
};

class CoilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The document comes first, since the kind and all later objects are made in this host.
        host.NewDocument();
        std::string error;
        module = PluginModule::Load(COIL_PLUGIN, PluginKind::Object, host.Res(), error);
        ASSERT_NE(module, nullptr) << error;
        ASSERT_TRUE(
            DefineObjectKind(host, *module, PluginModule::ResourceFilePath(COIL_PLUGIN), error))
            << error;
    }

    // A path 1000 long, along x unless it rises.
    intptr_t Path(const Vector3D& end = Vector3D(1000, 0, 0)) {
        const intptr_t polygon = HostCreatePoly3D(cb);
        for (const Vector3D& p : {Vector3D(0, 0, 0), end})
            HostAddPoly3DVertex(cb, polygon, AddressOf(&p), 0);
        return HostConvertToCurve(cb, polygon, 1);
    }
    // An instance on the path with the parameters, regenerated.
    intptr_t Coil(intptr_t path, const Helix& parameters) {
        // A length byte precedes the name. The literal is split because a hex escape takes every
        // hex digit that follows: joined, "\x04C" would be read as the single character 0x4C.
        const unsigned char name[] = "\x04"
                                     "Coil";
        const intptr_t object = HostCreatePathPluginObject(cb, AddressOf(name), path, 0);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_NE(object, 0);
        // The parameters must be in place before the regeneration, which is when the plugin reads
        // them.
        object_testing::ReplaceParameters(host.Doc(), object, parameters.Values());
        EXPECT_EQ(RegenerateObject(host.Doc(), object,
                                   [this, object] { return module->Call(cb, 3, object, 0); }),
                  0);
        return object;
    }
    std::vector<FieldValue> Parameters(intptr_t object) {
        return object_testing::ParameterValues(host.Doc(), object);
    }
    // The types of the members built inside the object; an empty list means that nothing was
    // built.
    std::vector<int16_t> ContentTypes(intptr_t object) {
        std::vector<int16_t> types;
        for (const intptr_t member : host.Doc().Find(object)->members)
            types.push_back(host.Doc().TypeOf(member));
        return types;
    }

    // The order matters: cb is initialized from host, and members are destroyed in reverse, so the
    // module goes before the host it calls.
    SimHost host;
    HostCallbackProc cb = host.Callback();
    std::unique_ptr<PluginModule> module;
};

TEST_F(CoilTest, TheModeSaysWhichOfTurnsAndPitchIsGivenAndBothAreStored) {
    struct Case {
        const char* what;
        Helix parameters;
        std::string mode;
        double turns, pitch;
        // Parameter numbers counted from 1, so 2 is the turns and 3 the pitch: the greyed one is
        // the value that was derived.
        std::vector<int32_t> greyed;
    };
    // The path is 1000 long, so the derived value is 1000 divided by the given one: a pitch of 100
    // gives 10 turns, 4 turns give a pitch of 250. The value passed for the derived field is
    // deliberately wrong, to show that it is overwritten.
    const Case cases[] = {
        {"pitch in lower case", {"pitch", 3, 100, 50, 50, 0, false, false}, "Pitch", 10, 100, {2}},
        {"turns", {"Turns", 4, 100, 50, 50, 0, false, false}, "Turns", 4, 250, {3}},
        {"field 8 wins over the pitch",
         {"Pitch", 5, 100, 50, 50, 0, false, true},
         "Turns",
         5,
         200,
         {3}},
        {"any other text gives the turns",
         {"Coils", 8, 1, 50, 50, 0, false, false},
         "Turns",
         8,
         125,
         {3}},
        {"a first radius of 0 with a second one",
         {"Turns", 2, 1, 0, 5, 0, false, false},
         "Turns",
         2,
         500,
         {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const intptr_t object = Coil(Path(), c.parameters);
        EXPECT_EQ(ContentTypes(object), std::vector<int16_t>{kCurveObject});
        const std::vector<FieldValue> p = Parameters(object);
        ASSERT_EQ(p.size(), 8u);
        EXPECT_EQ(p[0], FieldValue(c.mode));
        EXPECT_EQ(p[1], FieldValue(c.turns));
        EXPECT_EQ(p[2], FieldValue(c.pitch));
        EXPECT_EQ(host.Doc().Find(object)->plugin.disabledParameters, c.greyed);
    }
}

TEST_F(CoilTest, AHelixWindsAlongARisingPath) {
    // The pitch of 1 is ignored in turns mode; the helix still spans the full height of the path.
    const intptr_t object =
        Coil(Path(Vector3D(0, 0, 1000)), {"Turns", 3, 1, 50, 50, 0, false, false});
    ASSERT_EQ(ContentTypes(object), std::vector<int16_t>{kCurveObject});
    std::array<double, 6> box{}; // maxima, then minima
    HostGetObjectBounds3D(cb, host.Doc().Find(object)->members[0], AddressOf(&box));
    EXPECT_NEAR(box[2], 1000, 1e-9);
    EXPECT_NEAR(box[5], 0, 1e-9);
    EXPECT_NEAR(box[0], 50, 1e-9) << "the radius around the vertical path";
}

TEST_F(CoilTest, NothingIsBuiltWithoutTurnsPitchRadiusOrPath) {
    struct Case {
        const char* what;
        Helix parameters;
        bool withPath;
    };
    // Each case spoils one condition and keeps the rest valid, so no other check can be what stops
    // the build.
    const Case cases[] = {
        {"no turns", {"Turns", 0, 100, 50, 50, 0, false, false}, true},
        {"a negative pitch", {"Pitch", 3, -1, 50, 50, 0, false, false}, true},
        {"both radii 0", {"Turns", 3, 100, 0, 0, 0, false, false}, true},
        {"negative radii", {"Turns", 3, 100, -5, -5, 0, false, false}, true},
        {"no path", {"Turns", 3, 100, 50, 50, 0, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const intptr_t object = Coil(c.withPath ? Path() : 0, c.parameters);
        EXPECT_TRUE(ContentTypes(object).empty());
        // The parameters must stay as entered: no derived value is stored when nothing is built.
        EXPECT_EQ(Parameters(object), c.parameters.Values());
    }
}

// What the helix service received, and its answer: a pitch of its own.
struct HelixCall {
    intptr_t block = 0, through = 0;
    // The block holds 32-bit addresses, which are widened before use.
    uint32_t pitchAddress = 0, turnsAddress = 0;
    double angle = 0, pitch = 0, turns = 0;
    uint8_t flags[3] = {};
};
// Lives outside the fixture and is not reset between tests, so a second test using it would start
// with old values.
HelixCall gCall;

TEST_F(CoilTest, TheServiceGetsTheAngleInRadiansAndItsAnswerIsKept) {
    // The second argument is the address of a pointer, so it takes one more step to reach the
    // block.
    host.Services().Register(3475, [this](intptr_t in, intptr_t out) {
        gCall.block = in;
        gCall.through = *reinterpret_cast<intptr_t*>(out);
        const auto* block = reinterpret_cast<const unsigned char*>(gCall.through);
        // The angle is at 24, the addresses of pitch and turns at 32 and 36, and the three flags
        // from 40.
        std::memcpy(&gCall.angle, block + 24, 8);
        std::memcpy(&gCall.pitchAddress, block + 32, 4);
        std::memcpy(&gCall.turnsAddress, block + 36, 4);
        std::memcpy(gCall.flags, block + 40, 3);
        std::memcpy(&gCall.pitch, reinterpret_cast<void*>(uintptr_t{gCall.pitchAddress}), 8);
        std::memcpy(&gCall.turns, reinterpret_cast<void*>(uintptr_t{gCall.turnsAddress}), 8);
        // Neither the 100 sent nor 1000 / 6, so a stored 123 can only come from this answer.
        const double pitch = 123;
        std::memcpy(reinterpret_cast<void*>(uintptr_t{gCall.pitchAddress}), &pitch, 8);
        const intptr_t curve = host.Doc().CreateObject(kCurveObject);
        host.Doc().Find(curve)->shape.pieces = {{{0, 0, 0}, {1, 1, 1}}};
        // The new curve goes back as a 32-bit handle at offset 4 of the block.
        const auto word = static_cast<uint32_t>(curve);
        std::memcpy(reinterpret_cast<unsigned char*>(gCall.through) + 4, &word, 4);
        return true;
    });
    const intptr_t object = Coil(Path(), {"Turns", 6, 100, 50, 60, 90, true, false});
    EXPECT_EQ(gCall.through, gCall.block) << "sent with the address of the pointer to the block";
    EXPECT_DOUBLE_EQ(gCall.angle, std::numbers::pi / 2);
    // The pitch arrives as entered, not as 1000 / 6: the plugin leaves the derivation to the
    // service.
    EXPECT_EQ(gCall.pitch, 100);
    EXPECT_EQ(gCall.turns, 6);
    EXPECT_EQ(gCall.flags[0], 0) << "turns mode";
    EXPECT_EQ(gCall.flags[1], 1) << "field 7";
    EXPECT_EQ(gCall.flags[2], 0) << "field 8";
    const std::vector<FieldValue> p = Parameters(object);
    EXPECT_EQ(p[1], FieldValue(6.0));
    EXPECT_EQ(p[2], FieldValue(123.0)) << "the service's pitch is stored";
    EXPECT_EQ(ContentTypes(object), std::vector<int16_t>{kCurveObject});
}

TEST_F(CoilTest, ItsDefinitionTakesTwoPropertiesOtherEventsDoNothing) {
    PluginDefinition* definition = host.FindPlugin("Coil");
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(module->Call(cb, 5, 0, definition->handle), 0);
    // The whole map is compared, so an extra property would fail as well.
    EXPECT_EQ(definition->properties, (std::map<int32_t, int32_t>{{1, 2}, {3, 3}}));
    EXPECT_EQ(module->Call(cb, 5, 0, 0), -2) << "no definition";
    EXPECT_EQ(module->Call(cb, 4, 0, 0), 0);
}

} // namespace
