/*
 * Exercises how subfigure definitions (IGES entity 308) and their instances (408) become assembly
 * instances or placed collections. A test adds entities to the builder under odd directory entry
 * numbers (DE), runs Process, then looks the results up by the same numbers. Entities and global
 * section values must be set before Process, which reads them. Assemblies are checked by
 * flattening them through PointReceptacle, while skipped or refused input is checked through the
 * logger's calls and the context's state.
 */
#include "iges_entity_fixture.h"
#include "nlib_matrices.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibObjectAttributes.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using sx::test::IgesFileBuilder;
using sx::test::RecordingLogger;
using ::testing::Contains;
using ::testing::ElementsAre;

// Keeps the position and the identifier name of every point it is handed.
class PointReceptacle : public CvNlibAssemblyEntityReceptacle {
public:
    // Position and name are copied out during ReceiveEntity and no pointer is held afterwards, so
    // the entities need not be kept.
    bool KeepsEntities() const override { return false; }
    long ReceiveEntity(CvNlibObject* entity) override {
        EXPECT_EQ(entity->GetMajorType(), CvNlibMajorPoint);
        positions.push_back(static_cast<CvNlibPoint*>(entity)->GetPoint());
        const auto* id = FindAttribute<CvNlibIdProperty>(entity->GetFirstAttribute());
        // The fallbacks "-" (no usable id) and "?" (a string that is not okay) still add a name,
        // so the failure shows up in the ElementsAre comparison.
        const CvStdString name = id && id->GetId() ? id->GetId()->GetName() : CvStdString("-");
        names.push_back(name.IsOkay() == 1000 ? name.c_str() : "?");
        return 1000;
    }
    // Both vectors grow by one per call, so index i refers to the same entity in each.
    std::vector<point> positions;
    std::vector<std::string> names;
};

class IgesSubfiguresTest : public IgesEntityTest {
protected:
    const CvNlibAssemblyInstance* InstanceAt(unsigned de) const {
        // The cast is unchecked, so the major type asked for must be the one that belongs to
        // CvNlibAssemblyInstance. A null result stays null through it.
        return static_cast<const CvNlibAssemblyInstance*>(
            ObjectAt(de, CvNlibMajorAssemblyInstance));
    }
};

// Two points and a line without parameters: the assembly holds copies of the points, each named
// by its member DE (and, handed on, by the definition that owns it), and the line is reported by
// DE and type.
TEST_F(IgesSubfiguresTest, DefinitionCopiesItsUsableMembers) {
    builder.Entity(1, 116, {1.0, 2.0, 3.0});
    builder.Entity(3, 116, {4.0, 5.0, 6.0});
    builder.DirectoryOnly(5, 110);
    // The values are depth, name, member count and member DEs. The unusable DE 5 stands between
    // the two points, so finding "3 (7)" shows that a skipped member does not end the loop over
    // the rest.
    builder.Entity(7, 308, {0, "BOLT", 3, 1, 5, 3});
    Process();
    const CvNlibAssemblyInstance* instance = InstanceAt(7);
    ASSERT_NE(instance, nullptr);
    EXPECT_STREQ(instance->GetAssembly()->GetName().c_str(), "BOLT");
    PointReceptacle receptacle;
    ASSERT_EQ(DisassembleAssemblyInstance(*instance, receptacle), 1000);
    EXPECT_THAT(receptacle.names, ElementsAre("1 (7)", "3 (7)"));
    ExpectPointNear(receptacle.positions[1], {4, 5, 6}, 0);
    EXPECT_THAT(logger.calls,
                Contains("4 Unable to add object (DE 5, type 110) to subfigure definition"));
}

TEST_F(IgesSubfiguresTest, DefinitionWithoutUsableMembersIsStoredEmpty) {
    // DE 9 is not in the file, so unlike the message for a member that has a directory entry, this
    // one can give no type.
    builder.Entity(1, 308, {0, "EMPTY", 1, 9});
    Process();
    const CvNlibAssemblyInstance* instance = InstanceAt(1);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Begin(), instance->End());
    EXPECT_THAT(logger.calls, Contains("4 Unable to add object (DE 9) to subfigure definition"));
    EXPECT_THAT(logger.calls, Contains("4 No usable entities in subfigure DE 1"));
}

TEST_F(IgesSubfiguresTest, MembersOfASolidWorksSubfigureBecomePhysicallyDependent) {
    builder.file.GetGlobalSection().nativeSystemId = "SolidWorks 2020";
    builder.Entity(1, 116, {1.0, 2.0, 3.0});
    builder.Entity(3, 308, {0, "PART", 1, 1});
    Process();
    // Only the lowest bit means physically dependent in the IGES switch, so the mask accepts 1 as
    // well as 3, which adds logical dependence.
    EXPECT_EQ(builder.file.GetDirectory(1).subordinateEntitySwitch & 1, 1);
}

// The placement is the scale about the origin, then the instance's own transformation, then
// the translation.
TEST_F(IgesSubfiguresTest, InstancePlacesACopyByScaleTransformationAndTranslation) {
    builder.Entity(1, 116, {1.0, 1.0, 1.0});
    builder.Entity(3, 308, {0, "P", 1, 1});
    // A quarter turn about z.
    builder.Entity(5, 124, {0.0, -1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0});
    // Traced for the point (1, 1, 1): scaling by 2 gives (2, 2, 2), the quarter turn (-2, 2, 2),
    // and the translation (8, 2, 2). Translating before turning would give (-2, 12, 2) instead, so
    // the expected point fixes the order.
    builder.Entity(7, 408, {3, 10.0, 0.0, 0.0, 2.0}).transformationMatrix = 5;
    builder.Entity(9, 408, {3, 0.0, 0.0, 0.0, 0.0});
    CvNlibIges& context = Process();
    const CvNlibAssemblyInstance* placed = InstanceAt(7);
    ASSERT_NE(placed, nullptr);
    PointReceptacle receptacle;
    ASSERT_EQ(DisassembleAssemblyInstance(*placed, receptacle), 1000);
    ASSERT_EQ(receptacle.positions.size(), 1u);
    ExpectPointNear(receptacle.positions[0], {8, 2, 2}, 1e-12);
    // The definition itself is not moved.
    PointReceptacle unplaced;
    // A receptacle appends and never clears, so a second one is needed for index 0 to be the
    // definition's own point.
    ASSERT_EQ(DisassembleAssemblyInstance(*InstanceAt(3), unplaced), 1000);
    ExpectPointNear(unplaced.positions[0], {1, 1, 1}, 0);
    // A scale of 0 cannot place anything.
    EXPECT_FALSE(context.IsObjectPresent(9));
}

TEST_F(IgesSubfiguresTest, InstanceOfACollectionMovesCopiesOfItsMembers) {
    builder.Entity(1, 106, {2, 2, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0}, 2);
    // The scale is left out here and has to act as 1: the member (1, 1, 1) moves by 5 in z to (1,
    // 1, 6).
    builder.Entity(3, 408, {1, 0.0, 0.0, 5.0});
    CvNlibIges& context = Process();
    CvNlibObject* object = nullptr;
    ASSERT_EQ(context.GetObjectNoProcess(3, object), 1000);
    ASSERT_EQ(object->GetMajorType(), CvNlibMajorIgesCollection);
    const auto& placed = static_cast<const CvNlibIgesCollection&>(*object);
    CvNlibPoint* moved = nullptr;
    ASSERT_EQ(placed.GetPoint(1, moved), 1000);
    ExpectPointNear(moved->GetPoint(), {1, 1, 6}, 1e-12);
    CvNlibObject* source = nullptr;
    ASSERT_EQ(context.GetObjectNoProcess(1, source), 1000);
    CvNlibPoint* original = nullptr;
    ASSERT_EQ(static_cast<const CvNlibIgesCollection*>(source)->GetPoint(1, original), 1000);
    ExpectPointNear(original->GetPoint(), {1, 1, 1}, 0);
}

TEST_F(IgesSubfiguresTest, InstanceOfSomethingThatCannotBePlacedFails) {
    builder.Entity(1, 116, {1.0, 1.0, 1.0});
    builder.Entity(3, 408, {1});
    // DE 3 refers to an existing entity of the wrong kind, a bare point, whereas this one refers
    // to nothing.
    builder.Entity(5, 408, {0});
    CvNlibIges& context = Process();
    EXPECT_FALSE(context.IsObjectPresent(3));
    EXPECT_FALSE(context.IsObjectPresent(5));
    EXPECT_EQ(context.GetState(3), CvNlibIges::kFailed);
}

// A chain of instances, each placing the next, deeper than processing follows references: the
// instances that reach too deep are not made, which is reported once, and the read goes on.
TEST_F(IgesSubfiguresTest, ChainOfInstancesDeeperThanTheLimitIsCutOff) {
    constexpr unsigned kInstances = 400;
    const unsigned definition = 2 * kInstances + 1;
    // Instances take DE 1 to 799, each naming the DE two higher, and the last names the definition
    // at 801. DE 799 therefore needs one step and must exist, while DE 1 needs 400.
    for (unsigned i = 0; i < kInstances; ++i)
        builder.Entity(2 * i + 1, 408, {static_cast<int>(2 * i + 3)});
    builder.Entity(definition, 308, {0, "END", 0});
    CvNlibIges& context = Process();
    EXPECT_FALSE(context.IsObjectPresent(1));
    EXPECT_TRUE(context.IsObjectPresent(definition - 2));
    const auto deep = std::count_if(logger.calls.begin(), logger.calls.end(), [](const auto& c) {
        return c.find("the reference is not followed") != std::string::npos;
    });
    EXPECT_EQ(deep, 1);
    unsigned counts[6] = {};
    EXPECT_EQ(context.CountAll(counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]),
              1000);
}

} // namespace
