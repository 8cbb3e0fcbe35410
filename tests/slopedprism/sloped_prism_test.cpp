// The tapered extrude object in the simulated host: regeneration from its
// profile, the defaults dialog and the properties of its definition.
#include "HostRoutines.h"
#include "Rect2D.h"
#include "Vector2D.h"

#include "simhost/ObjectKinds.h"
#include "simhost/PluginModule.h"
#include "simhost/SimHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace simhost;

namespace {

// The host routines take addresses and object handles alike as intptr_t.
intptr_t AddressOf(const void* p) {
    return reinterpret_cast<intptr_t>(p);
}

struct SolidRequest {
    int16_t type;
    double angle, height;
};
// These are globals because the routine that fills them is a plain function pointer and can't
// reach the fixture. SetUp resets both for each test.
std::vector<SolidRequest> gRequests;
const Document* gDocument = nullptr;

class SlopedPrismTest : public ::testing::Test {
protected:
    // The order matters: the module must be loaded before the definition can point to it, and the
    // document must exist before its address is kept. If loading fails, the assertion ends SetUp
    // and the test body doesn't run.
    void SetUp() override {
        host.NewDocument();
        std::string error;
        module = PluginModule::Load(SLOPED_PRISM_PLUGIN, PluginKind::Object, host.Res(), error);
        ASSERT_NE(module, nullptr) << error;
        PluginDefinition prism;
        prism.name = "SlopedPrism";
        prism.fields = {{"TaperAngle", 3}, {"Height", 7}};
        // The defaults follow the order of the fields: angle 10, height 250.
        prism.defaults = {10.0, 250.0};
        // The definition gets a plain pointer, while the fixture owns the module.
        prism.module = module.get();
        definition = host.DefinePlugin(prism);
        gRequests.clear();
        gDocument = &host.Doc();
    }

    intptr_t Rectangle(double left, double top, double right, double bottom) {
        const Rect2D box(left, top, right, bottom);
        return HostCreateRectangle(cb, AddressOf(&box));
    }
    intptr_t Locus() {
        const Vector2D at(5, 5);
        return HostCreateLocus(cb, AddressOf(&at));
    }
    // An instance whose profile holds the shapes, regenerated once on creation.
    intptr_t Prism(const std::vector<intptr_t>& shapes) {
        // The group is filled before the object is made, because creation already regenerates from
        // the profile.
        const intptr_t profile = HostCreateGroup(cb);
        for (intptr_t shape : shapes)
            HostAddObjectToContainer(cb, shape, profile);
        return HostCreatePathPluginObject(cb, PString("SlopedPrism"), 0, profile);
    }
    std::vector<intptr_t> Members(intptr_t object) {
        std::vector<intptr_t> members;
        for (intptr_t m = HostGetFirstMember(cb, object); m != 0; m = HostGetNextObject(cb, m))
            members.push_back(m);
        return members;
    }
    // Records each request and answers with nothing.
    void RecordSolidRequests() {
        // The unary plus turns the lambda into a function pointer. Returning 0 tells the plug-in
        // that no solid was made.
        host.Routines().Set<678>(+[](intptr_t profile, double angle, double height) -> intptr_t {
            gRequests.push_back({gDocument->TypeOf(profile), angle, height});
            return 0;
        });
    }
    // The text goes into one buffer shared by all calls, so an address is good only until the next
    // call. The length byte limits names to 255 characters.
    intptr_t PString(const char* text) {
        name_[0] = static_cast<unsigned char>(std::strlen(text));
        std::memcpy(name_ + 1, text, name_[0]);
        return AddressOf(name_);
    }

    SimHost host;
    // Members are initialized in the order they are declared, so host has to stand before the
    // callback taken from it.
    HostCallbackProc cb = host.Callback();
    std::unique_ptr<PluginModule> module;
    PluginDefinition* definition = nullptr;

private:
    unsigned char name_[256] = {};
};

TEST_F(SlopedPrismTest, ExtrudesEveryShapeOfItsProfile) {
    const intptr_t object = Prism({Rectangle(0, 100, 200, 0), Locus(), Rectangle(300, 50, 350, 0)});
    ASSERT_NE(object, 0);
    const std::vector<intptr_t> solids = Members(object);
    ASSERT_EQ(solids.size(), 2u) << "the locus gives nothing and is skipped";
    for (intptr_t solid : solids) {
        const HostObject& found = *host.Doc().Find(solid);
        EXPECT_EQ(found.shape.taper, 10.0);
        EXPECT_EQ(found.shape.height, 250.0);
    }
    // Calling the module directly adds two more solids and leaves the two from creation in place,
    // hence 4.
    EXPECT_EQ(module->Call(cb, 3, object, 0), 0);
    EXPECT_EQ(Members(object).size(), 4u);
}

TEST_F(SlopedPrismTest, AShapeThatMustExtrudeAndCannotFailsTheWhole) {
    // A polygon without vertices can't be extruded. Unlike a locus it isn't skipped but makes the
    // whole regeneration fail.
    const intptr_t empty = HostCreatePolygon(cb);
    const intptr_t object = Prism({Rectangle(0, 100, 200, 0), empty, Rectangle(300, 50, 350, 0)});
    ASSERT_NE(object, 0);
    EXPECT_EQ(module->Call(cb, 3, object, 0), -2);
    // The first rectangle can be extruded, yet its solid must not remain once a later shape fails.
    EXPECT_TRUE(Members(object).empty());

    // Loci are skipped, but when nothing else is in the profile there is no solid at all, and that
    // counts as a failure too.
    const intptr_t onlyLoci = Prism({Locus(), Locus()});
    EXPECT_EQ(module->Call(cb, 3, onlyLoci, 0), -2);
    EXPECT_TRUE(Members(onlyLoci).empty());
    EXPECT_EQ(module->Call(cb, 3, HostCreateGroup(cb), 0), -2) << "no profile";
}

TEST_F(SlopedPrismTest, WithoutParameterRecordAsksWithAngleAndHeightZero) {
    const intptr_t object = Prism({Rectangle(0, 100, 200, 0), Locus()});
    // The parameter record is the auxiliary object of type 48. It is deleted after creation, so
    // only the direct call below runs without it.
    host.Doc().Delete(HostFindAuxObjectOfType(cb, object, 48));
    // Recording starts after the object is made, so the request from its creation isn't counted.
    RecordSolidRequests();
    EXPECT_EQ(module->Call(cb, 3, object, 0), -2);
    ASSERT_EQ(gRequests.size(), 1u) << "the rectangle fails and stops the walk";
    EXPECT_EQ(gRequests[0].type, 3);
    EXPECT_EQ(gRequests[0].angle, 0.0);
    EXPECT_EQ(gRequests[0].height, 0.0);
}

TEST_F(SlopedPrismTest, DefaultsDialogWritesTheFormatsRecordOnOk) {
    const intptr_t format = HostGetPluginFormat(cb, PString("SlopedPrism"), 0);
    const intptr_t defaults = HostFindAuxObjectOfType(cb, format, 48);
    const RecordCodec codec = host.Doc().Records();

    // The answers must be queued before the call, because the dialog runs inside it. Item 8 takes
    // the height and item 9 the angle, while the record stores the angle first, giving {12, 400}.
    host.User().QueueScript(
        {UserAction::Type(8, "400"), UserAction::Type(9, "12"), UserAction::OK()});
    EXPECT_EQ(module->Call(cb, 4, 0, format), 0);
    EXPECT_EQ(codec.Values(format, defaults), (std::vector<FieldValue>{12.0, 400.0}));

    host.User().QueueScript(
        {UserAction::Type(8, "500"), UserAction::Type(9, "steep"), UserAction::OK()});
    // The bad angle also holds back the valid height of 500, and the call still returns 0. Only
    // the unchanged record shows that nothing was written.
    EXPECT_EQ(module->Call(cb, 4, 0, format), 0);
    EXPECT_EQ(codec.Values(format, defaults), (std::vector<FieldValue>{12.0, 400.0}))
        << "an angle that does not parse keeps both values";

    host.User().QueueScript({UserAction::Type(8, "600"), UserAction::Cancel()});
    // Cancel has its own result, -5, so a caller can tell it from OK.
    EXPECT_EQ(module->Call(cb, 4, 0, format), -5);
    EXPECT_EQ(codec.Values(format, defaults), (std::vector<FieldValue>{12.0, 400.0}));

    const intptr_t object = Prism({Rectangle(0, 100, 200, 0)});
    host.User().QueueScript({UserAction::Type(8, "700"), UserAction::OK()});
    EXPECT_EQ(module->Call(cb, 4, object, format), 0);
    EXPECT_EQ(codec.Values(format, defaults), (std::vector<FieldValue>{12.0, 400.0}))
        << "with an object the dialog writes nothing";
}

TEST_F(SlopedPrismTest, SetsTwoPropertiesOfItsDefinition) {
    EXPECT_EQ(module->Call(cb, 5, 0, definition->handle), 0);
    EXPECT_EQ(definition->properties[1], 1);
    EXPECT_EQ(definition->properties[5], 1);
    // 12345 is a made-up handle. The host can't set a property on it, and the plug-in reports that
    // as -2.
    EXPECT_EQ(module->Call(cb, 5, 0, 12345), -2) << "a definition the host does not know";
    EXPECT_EQ(module->Call(cb, 12, 0, 0), 0);
}

TEST_F(SlopedPrismTest, ItsResourceFileDefinesItsKind) {
    std::string error;
    ASSERT_TRUE(
        DefineObjectKind(host, *module, PluginModule::ResourceFilePath(SLOPED_PRISM_PLUGIN), error))
        << error;
    // SetUp has already defined a kind of this name with defaults 10 and 250. Finding 0 and 1000
    // below proves that the definition from the resource file is the one in use.
    const PluginDefinition* kind = host.FindPlugin("SlopedPrism");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->module, module.get());
    EXPECT_EQ(kind->fields, (std::vector<FieldSpec>{{"TaperAngle", 3}, {"Height", 7}}));
    EXPECT_EQ(kind->defaults, (std::vector<FieldValue>{0.0, 1000.0}));

    // Each pair is a resource text and a part of the error it must cause. The first gets as far as
    // the default, where "many" isn't a number. The second fails on the field type, where a number
    // is needed and "int" stands.
    const std::pair<const char*, const char*> refused[] = {
        {"[PDEf 128]\nBad\n\n1\n[Prm# 128]\nCount||1|many\n", "bad default many"},
        {"[PDEf 128]\nBad\n\n1\n[Prm# 128]\nCount||int\n", "\"int\" is not a 16-bit number"},
    };
    const std::filesystem::path file = ::testing::TempDir() + "slopedprism-kind.rsrc.txt";
    for (const auto& [text, message] : refused) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // DefineObjectKind reads it. Opening the file again replaces the text of the previous
        // case.
        std::ofstream(file) << text;
        EXPECT_FALSE(DefineObjectKind(host, *module, file, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    std::filesystem::remove(file);
}

} // namespace
