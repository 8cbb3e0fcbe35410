#include "iges_creator_fixture.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"

#include "nlib/matrix.h"

#include <memory>

namespace {

// An assembly of one point with its first instance, which the test owns.
std::unique_ptr<CvNlibAssemblyInstance> NewInstance(const char* name, CvNlibObject* member) {
    auto* assembly = new CvNlibAssembly;
    EXPECT_EQ(assembly->SetName(CvStdString(name)), 1000);
    EXPECT_EQ(assembly->AddObject(member), 1000);
    return std::make_unique<CvNlibAssemblyInstance>(assembly);
}

// Places instance by the identity with translation (4, 0, 0) and corner as homogeneous divisor.
void Place(CvNlibAssemblyInstance& instance, double corner) {
    CvNlibStack ws;
    rmatrix m{};
    ASSERT_EQ(M_inirma(&m), 0);
    ASSERT_EQ(M_getrma(&m, 3, 3, 0, 4, ws()), 0);
    m.row[0][3] = 4;
    m.row[3][3] = corner;
    ASSERT_EQ(instance.Transform(&m), 1000);
}

using IgesCreatorAssembliesTest = IgesCreatorTest;

TEST_F(IgesCreatorAssembliesTest, InstancesShareOneDefinitionAndCarryTheirPlacement) {
    auto first = NewInstance("PART", new CvNlibPoint(1, 2, 3));
    CvNlibAssemblyInstance second(first->GetAssembly());
    Place(second, 2.0);
    unsigned firstDE = 0;
    unsigned secondDE = 0;
    ASSERT_EQ(creator.WriteAssemblyInstance(first.get(), 0, 0, firstDE), 1000);
    ASSERT_EQ(creator.WriteAssemblyInstance(&second, 0, 0, secondDE), 1000);
    EXPECT_EQ(Entities(),
              (std::vector<std::pair<int, int>>{{116, 0}, {308, 0}, {408, 0}, {124, 0}, {408, 0}}));
    // The definition: DEPTH 0, the assembly's name, its member, physically dependent.
    EXPECT_EQ(Values(3)[1], 0);
    EXPECT_EQ(Text(3, 2), "PART");
    EXPECT_EQ(Values(3)[4], 1);
    EXPECT_EQ(Entry(1).subordinateEntitySwitch, 1);
    // No matrix: origin, scale 1, no transformation.
    EXPECT_EQ(Values(firstDE), (std::vector<double>{408, 3, 0, 0, 0, 1}));
    EXPECT_EQ(Entry(firstDE).transformationMatrix, 0);
    // Divisor 2: scale 0.5 and the matrix with the divisor taken out.
    EXPECT_EQ(Values(secondDE), (std::vector<double>{408, 3, 0, 0, 0, 0.5}));
    EXPECT_EQ(Entry(secondDE).transformationMatrix, 7);
    EXPECT_EQ(Values(7), (std::vector<double>{124, 1, 0, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0}));
    // The creator holds one more instance reference until it goes.
    EXPECT_EQ(first->GetAssembly()->GetInstanceCount(), 3u);
}

TEST_F(IgesCreatorAssembliesTest, RefusedPlacements) {
    // A zero divisor.
    auto flat = NewInstance("FLAT", new CvNlibPoint(0, 0, 0));
    Place(*flat, 0.0);
    unsigned de = 0;
    EXPECT_EQ(creator.WriteAssemblyInstance(flat.get(), 0, 0, de), 1001);

    // A transform attribute and a matrix: both 124 are written, then 1005.
    auto moved = NewInstance("MOVED", new CvNlibPoint(0, 0, 0));
    Place(*moved, 1.0);
    const double orientation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double position[3] = {0, 0, 5};
    moved->AddAttribute(new CvNlibTransformProperty(orientation, position));
    const unsigned before = static_cast<unsigned>(Entities().size());
    EXPECT_EQ(creator.WriteAssemblyInstance(moved.get(), 0, 0, de), 1005);
    const std::vector<std::pair<int, int>> entities = Entities();
    ASSERT_EQ(entities.size(), before + 4);
    EXPECT_EQ(entities[before + 2].first, 124);
    EXPECT_EQ(entities[before + 3].first, 124);
    EXPECT_EQ(Values(2 * (before + 4) - 1)[12], 5);
}

TEST_F(IgesCreatorAssembliesTest, NestedDefinitionsGetTheirDepth) {
    // Level 0 holds a point; each next level holds an instance of the one before.
    auto level = NewInstance("L0", new CvNlibPoint(0, 0, 0));
    for (int depth = 1; depth <= 3; ++depth) {
        CvNlibObject* inner = level.release();
        level = NewInstance(("L" + std::to_string(depth)).c_str(), inner);
    }
    unsigned de = 0;
    ASSERT_EQ(creator.WriteObject(level.get(), 0, 0, de), 1000);
    std::vector<double> depths;
    for (auto* pair = file.BeginDirectory(); pair != file.EndDirectory(); ++pair)
        if (pair->second->entityType == 308)
            depths.push_back(Values(pair->first)[1]);
    EXPECT_EQ(depths, (std::vector<double>{0, 1, 2, 3}));
    // Inner instances are physically dependent, the outer one is not.
    EXPECT_EQ(Entry(de).subordinateEntitySwitch, 0);
    EXPECT_EQ(Entry(de - 4).subordinateEntitySwitch, 1);
}

} // namespace
