/*
 * Checks the attribute classes through the interface of their common base: type, generic arrays,
 * copies and dumps, with the setters tested on the classes themselves. OneOfEach supplies one
 * filled sample of each class in a fixed order, and tests that match samples by index to types,
 * payloads or dump texts depend on that order. Longs, Doubles and Characters turn a sample's
 * arrays into standard containers, so that a copy can be compared with its source. The identifier
 * attribute shows nothing in those arrays, so its copying and assignment have tests of their own.
 */
#include "attribute_text.h"
#include "kit_test.h"

#include "CvGTIgesIdentifier.h"
#include "CvTSLibAttributes.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class AttributeClassesTest : public KitTest {};

// One attribute of each class with a payload set.
std::vector<std::unique_ptr<IwAttribute>> OneOfEach(const IwContext& context) {
    std::vector<std::unique_ptr<IwAttribute>> all;
    auto* text = new (context) CvTSLibStringAttribute(9501, IW_AB_COPY);
    text->SetValue("Gear");
    all.emplace_back(text);
    auto* number = new (context) CvTSLibDoubleAttribute(9507, IW_AB_COPY);
    number->SetValue(0.25);
    all.emplace_back(number);
    auto* longs = new (context) CvTSLibLongsAttribute(9503, IW_AB_COPY);
    longs->SetValue(-4);
    all.emplace_back(longs);
    auto* iges = new (context) CvTSLibIgesDoublesAttribute(9504, IW_AB_COPY);
    CvStdVector<double> values;
    values.push_back(1.5);
    values.IsOkay();
    iges->SetValue(6001, values);
    all.emplace_back(iges);
    const double rotation[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const double translation[3] = {10, 11, 12};
    all.emplace_back(new (context)
                         CvTSLibTransformAttribute(9505, rotation, translation, IW_AB_COPY));
    auto* label = new (context) CvTSLibStringAndIntAttribute(9506, IW_AB_COPY);
    label->SetValue("P", 3);
    all.emplace_back(label);
    auto* id = new (context) CvTSLibIdAttribute(9511, IW_AB_COPY);
    id->SetId(new CvGTIgesIdentifier(21));
    all.emplace_back(id);
    return all;
}

// The pointer pair picks the range constructor. With a count of 0 and a null address, as the
// identifier attribute has, the range is empty and still valid.
std::vector<long> Longs(const IwAttribute& a) {
    return {a.GetLongElementsAddress(), a.GetLongElementsAddress() + a.GetNumLongElements()};
}
std::vector<double> Doubles(const IwAttribute& a) {
    return {a.GetDoubleElementsAddress(), a.GetDoubleElementsAddress() + a.GetNumDoubleElements()};
}
std::string Characters(const IwAttribute& a) {
    return {a.GetCharacterElementsAddress(),
            a.GetCharacterElementsAddress() + a.GetNumCharacterElements()};
}

TEST_F(AttributeClassesTest, EachClassIsAKindOfItselfAndOfTheKitBasesOnly) {
    // Listed in the order of OneOfEach, since both lists are walked with the same index.
    const std::vector<IwType> types = {12951, 12952, 12953, 12954, 12955, 12956, 12957};
    const auto all = OneOfEach(context);
    for (unsigned i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(types[i]);
        EXPECT_EQ(all[i]->GetType(), types[i]);
        EXPECT_TRUE(all[i]->IsKindOf(IW_ATTRIBUTE_TYPE));
        EXPECT_TRUE(all[i]->IsKindOf(IW_OBJECT_TYPE));
        EXPECT_FALSE(all[i]->IsKindOf(IW_GENERIC_ATTRIBUTE_TYPE));
        for (IwType other : types)
            EXPECT_EQ(all[i]->IsKindOf(other), other == types[i]) << other;
    }
}

TEST_F(AttributeClassesTest, PayloadsShowAsTheGenericArrays) {
    const auto all = OneOfEach(context);
    EXPECT_EQ(Characters(*all[0]), "Gear");
    EXPECT_THAT(Doubles(*all[1]), ElementsAre(0.25));
    EXPECT_THAT(Longs(*all[2]), ElementsAre(-4));
    EXPECT_THAT(Longs(*all[3]), ElementsAre(6001));
    EXPECT_THAT(Doubles(*all[3]), ElementsAre(1.5));
    // The rotation comes first, row by row, then the translation.
    EXPECT_THAT(Doubles(*all[4]), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
    EXPECT_THAT(Longs(*all[5]), ElementsAre(3));
    EXPECT_EQ(Characters(*all[5]), "P");
    for (const auto& a : all) {
        if (a->GetType() == CvTSLibIdAttribute::kType) {
            EXPECT_EQ(a->GetNumLongElements() + a->GetNumDoubleElements() +
                          a->GetNumCharacterElements(),
                      0u);
            EXPECT_EQ(a->GetLongElementsAddress(), nullptr);
            EXPECT_EQ(a->GetCharacterElementsAddress(), nullptr);
        }
    }
}

TEST_F(AttributeClassesTest, CopiesLiveInTheGivenContextWithTheSamePayload) {
    // Declared before the loop so that it outlives each copy made in it. A copy is deleted at the
    // end of its round, which is why the count is 0 afterwards.
    IwContext other(1000, 200, 200, 200);
    for (const auto& a : OneOfEach(context)) {
        SCOPED_TRACE(a->GetType());
        std::unique_ptr<IwAttribute> copy(a->MakeCopy(other));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(&copy->GetContext(), &other);
        EXPECT_EQ(copy->GetType(), a->GetType());
        EXPECT_EQ(copy->GetAttributeID(), a->GetAttributeID());
        EXPECT_EQ(Longs(*copy), Longs(*a));
        EXPECT_EQ(Doubles(*copy), Doubles(*a));
        EXPECT_EQ(Characters(*copy), Characters(*a));
    }
    EXPECT_EQ(other.GetObjectCount(), 0u);
}

TEST_F(AttributeClassesTest, CopiesFailCleanlyWhenMemoryRunsOut) {
    for (const auto& a : OneOfEach(context)) {
        SCOPED_TRACE(a->GetType());
        unsigned failures = 0;
        // Each round fails one later allocation, until a round has none left to fail. For a copy
        // that makes two allocations, n = 1 and n = 2 must give null, and n = 3 must succeed and
        // end the loop with failures at 2.
        for (unsigned n = 1;; ++n) {
            sx::test::AllocationFailure::FailNth(n);
            std::unique_ptr<IwAttribute> copy(a->MakeCopy(context));
            // Read and disarmed before the checks, so that allocations made by the checks
            // themselves cannot fail.
            const bool fired = sx::test::AllocationFailure::Fired();
            sx::test::AllocationFailure::Disarm();
            if (!fired) {
                EXPECT_NE(copy, nullptr);
                break;
            }
            EXPECT_EQ(copy, nullptr) << "allocation " << n;
            ++failures;
        }
        EXPECT_GE(failures, 1u);
    }
}

TEST_F(AttributeClassesTest, IdentifierCopiesOwnTheirIdentifier) {
    CvTSLibIdAttribute original(9511, IW_AB_COPY);
    original.SetId(new CvGTIgesIdentifier(21));
    std::unique_ptr<IwAttribute> copy(original.MakeCopy(context));
    ASSERT_NE(copy, nullptr);
    const CvAbstractIdentifier* id = static_cast<CvTSLibIdAttribute&>(*copy).GetId();
    ASSERT_NE(id, nullptr);
    // A different address with the same name shows that the copy has an identifier of its own and
    // does not share the original's.
    EXPECT_NE(id, original.GetId());
    EXPECT_EQ(sx::test::Text(id->GetName()), "21");

    CvTSLibIdAttribute assigned(9511, IW_AB_COPY);
    assigned.SetId(new CvGTIgesIdentifier(5));
    assigned = original;
    EXPECT_EQ(sx::test::Text(assigned.GetId()->GetName()), "21");
    EXPECT_NE(assigned.GetId(), original.GetId());
}

TEST_F(AttributeClassesTest, AssigningAnIdentifierAttributeToItselfKeepsItsIdentifier) {
    CvTSLibIdAttribute attribute(9511, IW_AB_COPY);
    attribute.SetId(new CvGTIgesIdentifier(8));
    // An assignment that dropped the old identifier before copying from the source would lose it
    // here, as both are the same object.
    CvTSLibIdAttribute& same = attribute;
    attribute = same;
    ASSERT_NE(attribute.GetId(), nullptr);
    EXPECT_EQ(sx::test::Text(attribute.GetId()->GetName()), "8");
    EXPECT_EQ(attribute.IsOkay(), 1000);
}

TEST_F(AttributeClassesTest, SetAsOwnerRecordsTheOtherEntity) {
    CvTSLibIdAttribute owned(9511, IW_AB_COPY);
    CvTSLibIdAttribute owner(9511, IW_AB_COPY);
    // Neither side has an identifier yet, and the call still succeeds. Once both are set, the
    // owner's name follows in parentheses: 3 and 40 give "3 (40)".
    EXPECT_EQ(owned.SetAsOwner(&owner), 1000);
    owned.SetId(new CvGTIgesIdentifier(3));
    owner.SetId(new CvGTIgesIdentifier(40));
    EXPECT_EQ(owned.SetAsOwner(&owner), 1000);
    EXPECT_EQ(sx::test::Text(owned.GetId()->GetName()), "3 (40)");
}

TEST_F(AttributeClassesTest, SettersKeepTheirRules) {
    CvTSLibIgesDoublesAttribute iges(9504, IW_AB_COPY);
    CvStdVector<double> values;
    values.push_back(2.0);
    values.IsOkay();
    // Forms 4999 and 10000 are refused with 1001 and change nothing: the form stays 0 and the
    // doubles stay empty. 9999 is the highest form accepted.
    EXPECT_EQ(iges.SetValue(4999, values), 1001);
    EXPECT_EQ(iges.SetValue(10000, values), 1001);
    EXPECT_EQ(iges.GetForm(), 0u);
    EXPECT_EQ(iges.GetDoubles().size(), 0u);
    EXPECT_EQ(iges.SetValue(9999, values), 1000);
    EXPECT_EQ(iges.GetForm(), 9999u);

    CvTSLibLongsAttribute longs(9503, IW_AB_COPY);
    CvStdVector<unsigned> levels;
    // 4000000000 does not fit a signed 32-bit value, where it would turn into -294967296; the
    // attribute must keep it as it is.
    levels.push_back(4000000000u);
    levels.push_back(2);
    levels.IsOkay();
    EXPECT_EQ(longs.SetValue(levels), 1000);
    EXPECT_THAT(Longs(longs), ElementsAre(4000000000L, 2));
    // A single value replaces the whole list rather than joining it.
    EXPECT_EQ(longs.SetValue(9L), 1000);
    EXPECT_THAT(Longs(longs), ElementsAre(9));

    CvTSLibStringAttribute text(9501, IW_AB_COPY);
    CvStdString broken("x");
    // A string in error is refused with 1002. The label also leaves its subscript at 0, so a
    // refused call does not store half of its arguments.
    broken.MarkInError();
    EXPECT_EQ(text.SetValue(broken), 1002);
    CvTSLibStringAndIntAttribute label(9506, IW_AB_COPY);
    EXPECT_EQ(label.SetValue(broken, 4), 1002);
    EXPECT_EQ(label.GetSubscript(), 0);

    CvTSLibTransformAttribute transform(9505, IW_AB_COPY);
    // Three rows of the rotation, then the position. Element 3 opens the second row, so
    // rotation[1][0] is -1; reading by columns would swap it with rotation[0][1].
    const double twelve[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 7, 8, 9};
    transform.SetTransform(twelve);
    double rotation[3][3];
    transform.GetRotation(rotation);
    EXPECT_EQ(rotation[0][1], 1.0);
    EXPECT_EQ(rotation[1][0], -1.0);
    EXPECT_EQ(transform.GetPosition(), IwVector3d(7, 8, 9));
}

TEST_F(AttributeClassesTest, DumpsDescribeThePayload) {
    const auto all = OneOfEach(context);
    std::vector<std::string> dumps;
    for (const auto& a : all) {
        nmtlib::ClearWrittenText();
        a->Dump();
        dumps.push_back(nmtlib::WrittenText());
    }
    EXPECT_EQ(dumps[0], "CvTSLibStringAttribute - Gear\n");
    EXPECT_EQ(dumps[1], "CvTSLibDoubleAttribute - \t[0] = 0.2500000000000000\n\n");
    EXPECT_EQ(dumps[2], "CvTSLibLongsAttribute - size=1  \t[0] = -4\n\n");
    EXPECT_EQ(dumps[3], "CvTSLibIgesDoublesAttribute - Form=6001\nsize=1  "
                        "\t[0] = 1.5000000000000000\n\n");
    EXPECT_EQ(dumps[5], "CvTSLibStringAndIntAttribute - P subscript=3  \n");
    EXPECT_EQ(dumps[6], "CvTSLibIdAttribute - \n");

    const std::string& transform = dumps[4];
    EXPECT_EQ(transform.rfind("CvTSLibTransformAttribute - ", 0), 0u);
    unsigned lines = 0;
    // The search goes on from at + 1, or it would find the same entry again and not end.
    for (std::size_t at = transform.find("\t["); at != std::string::npos;
         at = transform.find("\t[", at + 1))
        ++lines;
    EXPECT_EQ(lines, 12u);
    EXPECT_THAT(transform, HasSubstr("\t[11] = 12.0000000000000000\n\n"));
}

} // namespace
