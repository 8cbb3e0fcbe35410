// The name an object is reported under: its own name property, or for an unnamed B-rep of one
// shell holding one face, that face's.
#include "kit_test.h"
#include "object_solids.h"

#include "CvNlibObjectAttributes.h"
#include "CvNlibObjectToTSLib.h"
#include "CvStdString.h"

#include <string>

namespace {

// Returns a new property by bare pointer; the tests hand it on to a face or a B-rep and do not
// delete it themselves.
CvNlibNameProperty* NameProperty(const char* text) {
    auto* name = new CvNlibNameProperty;
    EXPECT_EQ(name->SetName(CvStdString(text)), 1000);
    return name;
}

// Finding no name is not an error: the status must be 1000 even when the returned string is empty.
std::string Found(const CvNlibObject& object) {
    CvStdString name;
    EXPECT_EQ(FindObjectName(&object, name), 1000);
    return name.c_str();
}

TEST(ObjectNameTest, UnnamedBrepOfOneFaceTakesTheFaceName) {
    CvNlibSolidComponents store;
    const auto box = BoxFaces(CvMakePoint(0, 0, 0), CvMakePoint(1, 1, 1));
    const unsigned named = AddPolygonFace(store, box[0], NameProperty("floor"));
    const unsigned plain = AddPolygonFace(store, box[2]);
    struct Case {
        std::vector<unsigned> faces;
        const char* own;
        std::string expected;
    };
    // The B-rep's own name wins over the face's. With two faces the name of the first is not used,
    // even though the second has none to compete with it.
    for (const Case& c : {Case{{named}, nullptr, "floor"}, Case{{named}, "slab", "slab"},
                          Case{{named, plain}, nullptr, ""}, Case{{plain}, nullptr, ""}}) {
        SCOPED_TRACE(c.expected);
        const auto sheet = Sheet(store, c.faces);
        // A case without a name of its own gets no property at all, rather than one with an empty
        // text.
        if (c.own)
            sheet->AddAttribute(NameProperty(c.own));
        EXPECT_EQ(Found(*sheet), c.expected);
    }
}

} // namespace
