// Plug-in code walking a drawing through the SDK stubs: layers, containers,
// lists in order, parents, selection, iterators, names and lookups.
#include "DrawingFixture.h"

#include "HostRoutines.h"
#include "Vector2D.h"

#include <gmock/gmock.h>

#include <vector>

using namespace simhost;
using namespace simhost::fixtures;
using ::testing::ElementsAre;

namespace {

// Carries the result of a walk back to the test. Its address travels through the host as the plain
// integer environment argument, so a Visits must outlive the walk that fills it. The items keep
// the handles in visiting order.
struct Visits {
    std::vector<intptr_t> items;
    HostCallbackProc callback = nullptr;
};

// Has the shape the walking routines call. Each visit overwrites the callback, so it holds the one
// from the last visit and stays null when nothing is visited.
void Collect(intptr_t item, HostCallbackProc callback, intptr_t environment) {
    auto* visits = reinterpret_cast<Visits*>(environment);
    visits->items.push_back(item);
    visits->callback = callback;
}

// Deletes every object it visits; the walk must go on with the living ones.
void DeleteVisited(intptr_t item, HostCallbackProc callback, intptr_t environment) {
    // The handle is recorded before the deletion, so the items also count objects that are gone
    // when the walk ends.
    Collect(item, callback, environment);
    HostDeleteObject(callback, item, 0);
}

// Follows the sibling chain until the zero handle that ends it. Only direct members are listed:
// the faces inside a roof do not show up in the types of its layer.
std::vector<int16_t> Types(HostCallbackProc cb, intptr_t container) {
    std::vector<int16_t> types;
    for (intptr_t at = HostGetFirstMember(cb, container); at != 0; at = HostGetNextObject(cb, at))
        types.push_back(HostGetObjectType(cb, at));
    return types;
}

// The host writes into the buffer inside the PString, so the text can be read only after the call.
std::string NameOf(HostCallbackProc cb, intptr_t object) {
    PString name;
    HostGetObjectName(cb, object, name.Address());
    return name.Text();
}

class DrawingWalkTest : public DrawingTest {};

TEST_F(DrawingWalkTest, LayersAndTheirObjectsWalkInOrderWithParents) {
    Visits layers;
    HostForEachLayer(cb, AddressOf(&Collect), AddressOf(&layers));
    // Asserted, not just expected, because the next lines index the first two items.
    ASSERT_EQ(layers.items.size(), 2u);
    EXPECT_EQ(layers.callback, cb);
    const intptr_t ground = layers.items[0];
    const intptr_t roofLayer = layers.items[1];
    EXPECT_EQ(HostGetObjectType(cb, ground), 31);
    EXPECT_EQ(NameOf(cb, roofLayer), "Roof");
    EXPECT_TRUE(HostIsObjectVisible(cb, ground));
    EXPECT_FALSE(HostIsObjectVisible(cb, roofLayer));

    // The 3 is the slab and the 68s are North Wall and South Wall, in that order.
    EXPECT_THAT(Types(cb, ground), ElementsAre(3, 68, 68));
    const intptr_t roof = HostGetFirstMember(cb, roofLayer);
    EXPECT_EQ(HostGetObjectType(cb, roof), 83);
    EXPECT_THAT(Types(cb, roof), ElementsAre(71, 71));
    // The next object after a container is its sibling, not its first member: the walk steps over
    // the two roof faces to the symbol instance.
    const intptr_t instance = HostGetNextObject(cb, roof);
    EXPECT_EQ(HostGetObjectType(cb, instance), 15);
    EXPECT_EQ(HostGetObjectDefinition(cb, instance), Named("Door"));
    EXPECT_EQ(HostGetActiveSymbol(cb), Named("Door"));
    EXPECT_EQ(HostGetParentObject(cb, Named("Door")), HostGetSymbolLibrary(cb));
    const intptr_t face = HostGetFirstMember(cb, roof);
    EXPECT_EQ(HostGetParentObject(cb, face), roof);
    EXPECT_EQ(HostGetParentObject(cb, roof), roofLayer);
    EXPECT_EQ(HostGetPreviousObject(cb, face), 0);
    EXPECT_TRUE(HostIsObjectLocked(cb, HostGetNextObject(cb, face)));
    // The search starts at the slab, so the first 68 after it is North Wall, not South Wall.
    EXPECT_EQ(HostFindNextObjectOfType(cb, HostGetFirstMember(cb, ground), 68),
              Named("North Wall"));
    // The roof is on the other layer. The search ends with the ground layer's list and does not go
    // on to the next layer.
    EXPECT_EQ(HostFindNextObjectOfType(cb, HostGetFirstMember(cb, ground), 83), 0);

    double scale = 0;
    HostGetLayerScale(cb, roofLayer, AddressOf(&scale));
    EXPECT_EQ(scale, 50.0);
    double baseHeight = 0;
    // Code 1000 answers for a layer and writes through the address. For the roof below, the same
    // code reports false.
    EXPECT_TRUE(HostCallByCode(cb, 1000, roofLayer, AddressOf(&baseHeight)));
    EXPECT_EQ(baseHeight, 2700.0);
    EXPECT_FALSE(HostCallByCode(cb, 1000, roof, AddressOf(&baseHeight)));
}

TEST_F(DrawingWalkTest, SelectionIsCountedWalkedAndChanged) {
    EXPECT_EQ(HostCountSelectedObjects(cb), 2);
    EXPECT_EQ(HostGetFirstSelectedObject(cb), Named("Slab"));
    // Both option values must give the same selected objects in drawing order. Visits is made anew
    // in each pass, since Collect only appends.
    for (const intptr_t option : {0, 37}) {
        Visits selected;
        HostForEachObject(cb, option, AddressOf(&Collect), AddressOf(&selected));
        EXPECT_THAT(selected.items, ElementsAre(Named("Slab"), Named("North Wall")));
    }

    HostSetObjectSelected(cb, Named("Slab"), 0);
    HostSetObjectSelected(cb, Named("Main Roof"), 1);
    EXPECT_FALSE(HostIsObjectSelected(cb, Named("Slab")));
    // One object left the selection and one joined, so the count stays at two. North Wall is first
    // now that the slab before it has dropped out.
    EXPECT_EQ(HostCountSelectedObjects(cb), 2);
    EXPECT_EQ(HostGetFirstSelectedObject(cb), Named("North Wall"));
}

TEST_F(DrawingWalkTest, WholeDrawingWalkSurvivesTheFunctionDeletingObjects) {
    Visits all;
    // The seven are the slab, two walls, the roof, its two faces and the symbol instance. The
    // layers themselves are not visited.
    HostForEachObject(cb, 198, AddressOf(&Collect), AddressOf(&all));
    EXPECT_EQ(all.items.size(), 7u); // with the roof faces inside the roof
    // Without this the second count would start from the seven handles already collected.
    all.items.clear();
    HostForEachObject(cb, 70, AddressOf(&DeleteVisited), AddressOf(&all));
    // Each roof face went with its roof before its turn came.
    EXPECT_EQ(all.items.size(), 5u);
    // The layer itself outlives the walk, but its list is empty. Deleted objects also leave the
    // selection count.
    EXPECT_EQ(HostGetFirstMember(cb, host.Doc().Layers()[0]), 0);
    EXPECT_EQ(HostCountSelectedObjects(cb), 0);
}

TEST_F(DrawingWalkTest, ObjectsAreFoundByNameAndByPoint) {
    EXPECT_EQ(HostGetObjectByName(cb, PString("South Wall").Address()), Named("South Wall"));
    EXPECT_EQ(HostGetObjectByName(cb, PString("Nobody").Address()), 0);
    const Vector2D inNorthWall(4000, 5050);
    EXPECT_EQ(HostFindObjectAtPoint(cb, AddressOf(&inNorthWall)), Named("North Wall"));
    const Vector2D outside(-10, -10);
    EXPECT_EQ(HostFindObjectAtPoint(cb, AddressOf(&outside)), 0);

    // Names are unique: a taken name is refused.
    HostSetObjectName(cb, Named("Slab"), PString("North Wall").Address());
    EXPECT_EQ(NameOf(cb, Named("Slab")), "Slab");
    // A free name is accepted, and the lookup by name follows it at once.
    HostSetObjectName(cb, Named("Slab"), PString("Floor").Address());
    EXPECT_EQ(NameOf(cb, Named("Floor")), "Floor");
}

TEST_F(DrawingWalkTest, ObjectsMoveWithinAndBetweenLists) {
    const intptr_t slab = Named("Slab");
    const intptr_t south = Named("South Wall");
    const intptr_t roof = Named("Main Roof");
    // The order slab, north, south becomes north, south, slab.
    HostMoveObjectAfter(cb, slab, south);
    EXPECT_THAT(Types(cb, host.Doc().Layers()[0]), ElementsAre(68, 68, 3));
    // Moving next to an object in another container also changes the parent, so the slab leaves
    // its layer and joins the roof's members.
    HostMoveObjectBefore(cb, slab, HostGetFirstMember(cb, roof));
    EXPECT_EQ(HostGetParentObject(cb, slab), roof);
    EXPECT_THAT(Types(cb, roof), ElementsAre(3, 71, 71));

    // A container never goes inside itself.
    HostAddObjectToContainer(cb, roof, HostGetFirstMember(cb, roof));
    // The target was the slab, which the move above made the roof's first member. The roof would
    // have ended inside its own content, so it stays on its layer.
    EXPECT_EQ(HostGetParentObject(cb, roof), host.Doc().Layers()[1]);
    HostAddObjectToContainer(cb, roof, host.Doc().Layers()[0]);
    EXPECT_EQ(HostGetParentObject(cb, roof), host.Doc().Layers()[0]);
}

TEST_F(DrawingWalkTest, ActiveLayerAndEditContainer) {
    const intptr_t roofLayer = host.Doc().Layers()[1];
    EXPECT_EQ(HostGetActiveLayer(cb), host.Doc().Layers()[0]);
    // With no group open, the edit container is the active layer.
    EXPECT_EQ(HostGetEditContainer(cb), host.Doc().Layers()[0]);
    HostSetActiveLayer(cb, roofLayer);
    EXPECT_EQ(HostGetActiveLayer(cb), roofLayer);
    HostSetActiveLayer(cb, Named("Slab")); // no layer: ignored
    EXPECT_EQ(HostGetActiveLayer(cb), roofLayer);
    // The first auxiliary object of a layer that is no data node.
    EXPECT_EQ(HostGetLayerAttachedObject(cb, roofLayer), 0);
    // The node is made before the wall is attached, so the layer holds both when the lookup runs
    // and the node has to be passed over.
    HostCreateDataNode(cb, roofLayer, 0x41424344, 4);
    HostAttachAuxObject(cb, Named("South Wall"), roofLayer);
    EXPECT_EQ(HostGetLayerAttachedObject(cb, roofLayer), Named("South Wall"));

    // An open group is the edit container; its selected members count.
    const intptr_t roof = Named("Main Roof");
    ASSERT_TRUE(host.Doc().SetEditContainer(roof));
    EXPECT_EQ(HostGetEditContainer(cb), roof);
    HostSetObjectSelected(cb, HostGetFirstMember(cb, roof), 1);
    // The two objects selected from the start plus the roof face.
    EXPECT_EQ(HostCountSelectedObjects(cb), 3);
    HostSetActiveLayer(cb, host.Doc().Layers()[0]); // closes the group
    EXPECT_EQ(HostGetEditContainer(cb), host.Doc().Layers()[0]);
    EXPECT_EQ(HostCountSelectedObjects(cb), 2);

    // Starts as zeros, so the ones found on the diagonal at 0 and 4 must come from the host.
    double matrix[12] = {};
    HostGetCurrentMatrix(cb, AddressOf(matrix));
    EXPECT_EQ(matrix[0], 1.0);
    EXPECT_EQ(matrix[4], 1.0);
    EXPECT_EQ(HostGetDrawingHeader(cb), host.Doc().Header());
}

TEST_F(DrawingWalkTest, RoutinesRefuseValuesThatAreNoObject) {
    const intptr_t bogus = 12345;
    // Starts with a text, so an empty name afterwards shows that the routine wrote to it.
    PString name("x");
    EXPECT_EQ(HostGetObjectType(cb, bogus), 0);
    EXPECT_EQ(HostGetNextObject(cb, bogus), 0);
    EXPECT_EQ(HostGetFirstMember(cb, bogus), 0);
    EXPECT_FALSE(HostIsObjectSelected(cb, bogus));
    // These calls return nothing to check. They must come back without harm, and the unchanged
    // selection count at the end stands for the drawing.
    HostSetObjectSelected(cb, bogus, 1);
    HostDeleteObject(cb, bogus, 1);
    HostAddObjectToContainer(cb, bogus, Named("Main Roof"));
    HostGetObjectName(cb, bogus, name.Address());
    EXPECT_EQ(name.Text(), "");
    EXPECT_EQ(HostCreateDataNode(cb, bogus, 1, 8), 0);
    EXPECT_EQ(HostCountSelectedObjects(cb), 2);
}

} // namespace
