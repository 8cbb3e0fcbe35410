// The tapered extrude object in the simulated host: regeneration from its
// profile, the defaults dialog and the properties of its definition.
#include "PrismFixture.h"
#include "Vector2D.h"

#include "simhost/DocumentSvg.h"
#include "simhost/ObjectKinds.h"

#include <filesystem>
#include <fstream>
#include <vector>

using namespace simhost;
using prism_testing::AddressOf;

namespace {

// Drives the plug-in through `module->Call` and, in one test, through a host reset, then checks
// what is left in the simulated document. Most tests build an object from a list of profile
// shapes, regenerate it and count its contents, with a return of 0 for success and a negative code
// for failure. One test swaps a host routine for a recorder that writes to the file's globals,
// which `SetUp` renews for each test. The rest cover the dialog, the definition's properties and
// the resource file.
struct SolidRequest {
    int16_t type;
    double angle, height;
};
std::vector<SolidRequest> gRequests;
const Document* gDocument = nullptr;

class SlopedPrismTest : public prism_testing::PrismFixture {
protected:
    void SetUp() override {
        PrismFixture::SetUp();
        // The vector outlives each fixture, so requests left by an earlier test would upset the
        // count checked later.
        gRequests.clear();
        gDocument = &host.Doc();
    }

    // A profile member that yields no solid yet does not by itself fail the regeneration.
    intptr_t Locus() {
        const Vector2D at(5, 5);
        return HostCreateLocus(cb, AddressOf(&at));
    }
    // Records each request and answers with nothing.
    void RecordSolidRequests() {
        // The unary plus turns the lambda into a plain function pointer, which cannot capture the
        // fixture; that is why the document and the list are globals.
        host.Routines().Set<678>(+[](intptr_t profile, double angle, double height) -> intptr_t {
            gRequests.push_back({gDocument->TypeOf(profile), angle, height});
            return 0;
        });
    }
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
    // A direct call does not clear the contents first, so two more solids join the two already
    // there: 2 + 2 = 4.
    EXPECT_EQ(module->Call(cb, 3, object, 0), 0);
    EXPECT_EQ(Members(object).size(), 4u);
}

TEST_F(SlopedPrismTest, AShapeThatMustExtrudeAndCannotFailsTheWhole) {
    const intptr_t empty = HostCreatePolygon(cb);
    // The empty polygon stands between two good rectangles, so the check for no members also shows
    // that nothing from the first rectangle stays behind.
    const intptr_t object = Prism({Rectangle(0, 100, 200, 0), empty, Rectangle(300, 50, 350, 0)});
    ASSERT_NE(object, 0);
    EXPECT_EQ(module->Call(cb, 3, object, 0), -2);
    EXPECT_TRUE(Members(object).empty());

    // Each locus may be skipped, but a profile that gives no solid at all still counts as a
    // failure.
    const intptr_t onlyLoci = Prism({Locus(), Locus()});
    EXPECT_EQ(module->Call(cb, 3, onlyLoci, 0), -2);
    EXPECT_TRUE(Members(onlyLoci).empty());
    EXPECT_EQ(module->Call(cb, 3, HostCreateGroup(cb), 0), -2) << "no profile";
}

TEST_F(SlopedPrismTest, WithoutParameterRecordAsksWithAngleAndHeightZero) {
    const intptr_t object = Prism({Rectangle(0, 100, 200, 0), Locus()});
    host.Doc().Delete(HostFindAuxObjectOfType(cb, object, 48));
    // Replaced only after the object exists, so the single request counted below can come only
    // from the direct call.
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

    // Item 8 takes the height and item 9 the angle, while the record lists the angle first, so
    // typing 400 and 12 reads back as {12, 400}.
    host.User().QueueScript(
        {UserAction::Type(8, "400"), UserAction::Type(9, "12"), UserAction::OK()});
    EXPECT_EQ(module->Call(cb, 4, 0, format), 0);
    EXPECT_EQ(codec.Values(format, defaults), (std::vector<FieldValue>{12.0, 400.0}));

    // The height 500 would parse on its own; that 400 stays shows the two values are written
    // together or not at all, though the call still returns 0.
    host.User().QueueScript(
        {UserAction::Type(8, "500"), UserAction::Type(9, "steep"), UserAction::OK()});
    EXPECT_EQ(module->Call(cb, 4, 0, format), 0);
    EXPECT_EQ(codec.Values(format, defaults), (std::vector<FieldValue>{12.0, 400.0}))
        << "an angle that does not parse keeps both values";

    // Cancelling is told apart from failure by its own code, -5, and the typed 600 is dropped.
    host.User().QueueScript({UserAction::Type(8, "600"), UserAction::Cancel()});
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
    EXPECT_EQ(module->Call(cb, 5, 0, 12345), -2) << "a definition the host does not know";
    EXPECT_EQ(module->Call(cb, 12, 0, 0), 0);
}

TEST_F(SlopedPrismTest, ItsResourceFileDefinesItsKind) {
    std::string error;
    ASSERT_TRUE(
        DefineObjectKind(host, *module, PluginModule::ResourceFilePath(SLOPED_PRISM_PLUGIN), error))
        << error;
    const PluginDefinition* kind = host.FindPlugin("SlopedPrism");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->module, module.get());
    EXPECT_EQ(kind->fields, (std::vector<FieldSpec>{{"TaperAngle", 3}, {"Height", 7}}));
    EXPECT_EQ(kind->defaults, (std::vector<FieldValue>{0.0, 1000.0}));

    // Each text declares one field, Count. The first gives type 1 a default that does not convert;
    // the second has a word where the type number belongs.
    const std::pair<const char*, const char*> refused[] = {
        {"[PDEf 128]\nBad\n\n1\n[Prm# 128]\nCount||1|many\n", "bad default many"},
        {"[PDEf 128]\nBad\n\n1\n[Prm# 128]\nCount||int\n", "\"int\" is not a 16-bit number"},
    };
    const std::filesystem::path file = ::testing::TempDir() + "slopedprism-kind.rsrc.txt";
    for (const auto& [text, message] : refused) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the file is read, and each round overwrites the last.
        std::ofstream(file) << text;
        EXPECT_FALSE(DefineObjectKind(host, *module, file, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    std::filesystem::remove(file);
}

// The host clears the contents before each regeneration, keeps one solid
// model on an object whose regeneration made solids, and draws the contents
// where the object's placement puts them.
TEST_F(SlopedPrismTest, RegeneratedByTheHostItKeepsOneSolidModelAndIsDrawnInPlace) {
    const intptr_t object = Prism({Rectangle(0, 100, 200, 0)});
    ASSERT_EQ(Members(object).size(), 1u);
    EXPECT_EQ(HostGetObjectType(cb, Members(object)[0]), 113);
    EXPECT_EQ(SolidModels(object), 1);
    // Unlike a direct module call, which would add a second solid, a reset through the host leaves
    // the count at one.
    HostResetObject(cb, object);
    EXPECT_EQ(Members(object).size(), 1u);
    EXPECT_EQ(SolidModels(object), 1);

    HostMoveObject3D(cb, object, 1000.0, 0.0, 50.0);
    // The rectangle spans x 0 to 200 and y 0 to 100. The move adds 1000 to x, giving 1000 to 1200,
    // and the drawing negates y, so the top edge is at -100. The 50 in z does not show in plan.
    EXPECT_NE(DrawingSvg(host).find("1000,-100 1200,-100 1200,0 1000,0"), std::string::npos)
        << DrawingSvg(host);
    Rect2D bounds;
    ASSERT_TRUE(HostGetObjectBounds(cb, object, AddressOf(&bounds)));
    EXPECT_EQ(bounds.left, 1000.0);
    EXPECT_EQ(bounds.right, 1200.0);

    // Adding an empty polygon to the profile makes the next regeneration fail, although the
    // rectangle that worked before is still in it.
    HostAddObjectToContainer(cb, HostCreatePolygon(cb), HostGetPluginObjectProfile(cb, object));
    HostResetObject(cb, object);
    EXPECT_TRUE(Members(object).empty());
    EXPECT_EQ(SolidModels(object), 0) << "a failed regeneration leaves no solid model";
}

} // namespace
