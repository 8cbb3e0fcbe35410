/*
 * Covers the attributes that hang on objects as singly linked chains: linking and unlinking,
 * copying, merging, finding by type and adding for a limited time. A chain is owned through its
 * head, so deleting an attribute also deletes what follows it, and taking one out hands it to the
 * caller. Counted attributes make these deletions visible, and forced allocation failures check
 * that a failed operation returns 1002 and leaves its inputs and the object as they were. Small
 * helpers build chains and turn names, identifiers and type codes into values that are easy to
 * compare.
 */
#include "counted_attribute.h"
#include "cv_string_text.h"
#include "cv_test.h"
#include "nlib_matrices.h"
#include "test_identifier.h"

#include "CvNlibObject.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"

#include <string>
#include <vector>

namespace {

using NlibAttributesTest = CvTest;
using ::testing::ExitedWithCode;

// The type codes of a chain, in chain order.
std::vector<unsigned> ChainTypes(const CvNlibAttribute* chain) {
    // A null chain gives an empty vector, so an absent chain can be compared like any other.
    std::vector<unsigned> types;
    for (const CvNlibAttribute* a = chain; a; a = a->GetNextAttribute())
        types.push_back(a->GetType());
    return types;
}

CvNlibAttribute* Name(const char* text) {
    CvNlibNameProperty* name = new CvNlibNameProperty;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a pointer.
    EXPECT_EQ(name->SetName(text), 1000);
    return name;
}

CvNlibAttribute* Level(unsigned level) {
    CvNlibLevel* property = new CvNlibLevel;
    EXPECT_EQ(property->SetLevel(level), 1000);
    return property;
}

// The property takes over the identifier and deletes it; only the returned attribute is left for
// the caller to own.
CvNlibAttribute* Id(unsigned number) {
    return new CvNlibIdProperty(new TestIdentifier(number));
}

// A chain of the given attributes, in order.
CvNlibAttribute* Chained(std::initializer_list<CvNlibAttribute*> attributes) {
    // The first attribute becomes the head, and later ones are added through it at the end. An
    // empty list gives null. Whoever receives the head owns the whole chain.
    CvNlibAttribute* head = nullptr;
    for (CvNlibAttribute* a : attributes) {
        if (head)
            head->AddAttribute(a);
        else
            head = a;
    }
    return head;
}

// The text of a string just handed out, which is still unchecked.
std::string NameOf(const CvNlibAttribute* chain) {
    const CvNlibNameProperty* name = FindAttribute<CvNlibNameProperty>(chain);
    // Only the first name in the chain counts. The placeholder tells a missing name from an empty
    // one.
    return name ? name->GetName().c_str() : "<none>";
}

std::string IdOf(const CvNlibAttribute* chain) {
    // Two cases give the placeholder: no identifier property in the chain, and a property that
    // holds no identifier.
    const CvNlibIdProperty* id = FindAttribute<CvNlibIdProperty>(chain);
    return id && id->GetId() ? Text(id->GetId()->GetName()) : "<none>";
}

// The chain must contain a color, since the result of the search is used at once.
double RedOf(const CvNlibAttribute* chain) {
    return FindAttribute<CvNlibColor>(chain)->GetRed();
}

TEST_F(NlibAttributesTest, ChainsGrowAtTheirEndAndGiveUpAttributesWithoutDeletingThem) {
    int deletions = 0;
    CountedAttribute* a[5];
    for (int i = 0; i < 5; ++i)
        a[i] = new CountedAttribute(deletions, i);
    // Adding an attribute brings its tail along.
    a[0]->AddAttribute(a[1]);
    a[2]->AddAttribute(a[3]);
    // At this point a[2] already leads to a[3], so one call extends the chain by two, and a[4]
    // then lands behind both.
    a[0]->AddAttribute(a[2]);
    a[0]->AddAttribute(a[4]);
    EXPECT_EQ(ChainValues(a[0]), (std::vector<int>{0, 1, 2, 3, 4}));

    a[0]->RemoveAttribute(a[2]);
    EXPECT_EQ(ChainValues(a[0]), (std::vector<int>{0, 1, 3, 4}));
    // The removed attribute must forget its successor. Otherwise deleting it later would take a[3]
    // along, which is still part of the chain.
    EXPECT_EQ(a[2]->GetNextAttribute(), nullptr);
    // Not in the chain: nothing changes.
    a[0]->RemoveAttribute(a[2]);
    EXPECT_EQ(ChainValues(a[0]), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(deletions, 0);

    // Unlink cuts behind a[1]. What follows is a chain of its own, a[3] and a[4], which nobody
    // deletes automatically.
    a[1]->Unlink();
    EXPECT_EQ(ChainValues(a[0]), (std::vector<int>{0, 1}));
    delete a[0];
    // Deleting a[0] takes a[1] with it, which makes 2. Then a[2] goes alone, and a[3] takes a[4],
    // for a total of 5.
    EXPECT_EQ(deletions, 2);
    delete a[2];
    delete a[3];
    EXPECT_EQ(deletions, 5);
}

TEST_F(NlibAttributesTest, ChainMisuseEndsTheProcess) {
    int deletions = 0;
    CountedAttribute first(deletions);
    CountedAttribute* second = new CountedAttribute(deletions);
    first.AddAttribute(second);
    CvNlibPoint p(0, 0, 0);
    // EXPECT_EXIT runs its statement in a separate process, so the chain in this one stays as
    // built for the checks that follow.
    EXPECT_EXIT(first.AddAttribute(nullptr), ExitedWithCode(1), "");
    // Adding an attribute that is already in the chain would link the chain to itself and make a
    // walk along it endless.
    EXPECT_EXIT(first.AddAttribute(second), ExitedWithCode(1), "");
    // An attribute cannot take itself out, as the head has no predecessor to relink. Removing the
    // first attribute is the job of the object that holds the chain.
    EXPECT_EXIT(first.RemoveAttribute(&first), ExitedWithCode(1), "");
    EXPECT_EXIT(p.AddAttribute(nullptr), ExitedWithCode(1), "");
    EXPECT_EXIT(p.RemoveAttribute(nullptr), ExitedWithCode(1), "");
}

TEST_F(NlibAttributesTest, CopiedChainsAreEqualAndIndependent) {
    CvNlibAttribute* chain = Chained({new CvNlibColor(1, 0.5, 0.25), Name("A"), Level(3)});
    CvNlibAttribute* copy = nullptr;
    ASSERT_EQ(chain->MakeCopyChain(copy), 1000);
    EXPECT_EQ(ChainTypes(copy), (std::vector<unsigned>{1, 2, 5}));
    const CvNlibColor* color = FindAttribute<CvNlibColor>(copy);
    // The color heads the original chain, so comparing with the head shows that the copy has a
    // color object of its own.
    EXPECT_NE(color, chain);
    EXPECT_EQ(color->GetGreen(), 0.5);
    EXPECT_EQ(color->GetBlue(), 0.25);
    EXPECT_EQ(FindAttribute<CvNlibLevel>(copy)->GetLevels()[0], 3u);

    // Renaming the copy must not show in the original, which would happen if the two shared one
    // text.
    EXPECT_EQ(FindAttribute<CvNlibNameProperty>(copy)->SetName("B"), 1000);
    EXPECT_EQ(NameOf(chain), "A");
    EXPECT_EQ(NameOf(copy), "B");
    delete copy;
    delete chain;
}

TEST_F(NlibAttributesTest, EveryPropertyCopiesWithItsValues) {
    const double orientation[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    const double position[3] = {4, 5, 6};
    CvNlibDoublesProperty* doubles = new CvNlibDoublesProperty;
    CvStdVector<double> values;
    values.push_back(1.5);
    values.push_back(-2.5);
    ASSERT_EQ(doubles->SetDoubles(5001, values), 1000);
    CvNlibCommentProperty* comment = new CvNlibCommentProperty;
    ASSERT_EQ(comment->SetComment("remark"), 1000);
    CvNlibLabel* label = new CvNlibLabel;
    ASSERT_EQ(label->SetLabel("LBL", -7), 1000);
    CvNlibLineWeight* weight = new CvNlibLineWeight;
    weight->SetLineWeight(0.35);
    CvNlibLineFont* font = new CvNlibLineFont;
    font->SetLineFont(4);
    CvNlibPlaneDisplaySize* size = new CvNlibPlaneDisplaySize;
    size->SetPlaneDisplaySize(12.5);
    // One property of every type from 1 to 14 in ascending order, then a second identifier
    // property left empty. That last one checks that a missing identifier is copied as missing.
    CvNlibAttribute* chain =
        Chained({new CvNlibColor(0.1, 0.2, 0.3), Name("N"), comment,
                 new CvNlibTransformProperty(orientation, position), Level(8), doubles, label,
                 weight, font, new CvNlibBlankedProperty, Id(17), size, new CvNlibExplodedProperty,
                 new CvNlibAnnotationProperty, new CvNlibIdProperty});

    CvNlibAttribute* copy = nullptr;
    ASSERT_EQ(chain->MakeCopyChain(copy), 1000);
    EXPECT_EQ(ChainTypes(copy),
              (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 11}));
    std::vector<CvNlibAttribute*> a;
    for (CvNlibAttribute* at = copy; at; at = at->GetNextAttribute())
        a.push_back(at);
    EXPECT_EQ(static_cast<CvNlibColor*>(a[0])->GetBlue(), 0.3);
    EXPECT_EQ(NameOf(copy), "N");
    EXPECT_EQ(static_cast<CvNlibCommentProperty*>(a[2])->GetComment(), "remark");
    const auto* transform = static_cast<CvNlibTransformProperty*>(a[3]);
    // Indices are row first, then column: -1 stands in row 0, column 1 and +1 in row 1, column 0.
    // Mixing up the two would swap the signs.
    EXPECT_EQ(transform->GetOrientation(0, 1), -1.0);
    EXPECT_EQ(transform->GetOrientation(1, 0), 1.0);
    EXPECT_EQ(transform->GetPosition(2), 6.0);
    EXPECT_EQ(static_cast<CvNlibLevel*>(a[4])->GetLevels().size(), 1u);
    const auto* copiedDoubles = static_cast<CvNlibDoublesProperty*>(a[5]);
    EXPECT_EQ(copiedDoubles->GetForm(), 5001u);
    ASSERT_EQ(copiedDoubles->GetDoubles().size(), 2u);
    EXPECT_EQ(copiedDoubles->GetDoubles()[1], -2.5);
    EXPECT_EQ(static_cast<CvNlibLabel*>(a[6])->GetLabel(), "LBL");
    EXPECT_EQ(static_cast<CvNlibLabel*>(a[6])->GetSubscript(), -7);
    EXPECT_EQ(static_cast<CvNlibLineWeight*>(a[7])->GetLineWeight(), 0.35);
    EXPECT_EQ(static_cast<CvNlibLineFont*>(a[8])->GetLineFont(), 4);
    EXPECT_EQ(IdOf(copy), "17");
    // The identifier has the same name but another address. Both properties delete what they hold,
    // so sharing one would delete it twice.
    EXPECT_NE(static_cast<CvNlibIdProperty*>(a[10])->GetId(),
              FindAttribute<CvNlibIdProperty>(chain)->GetId());
    EXPECT_EQ(static_cast<CvNlibPlaneDisplaySize*>(a[11])->GetPlaneDisplaySize(), 12.5);
    EXPECT_EQ(static_cast<CvNlibIdProperty*>(a[14])->GetId(), nullptr);
    delete copy;

    // Every allocation of the copy may fail: the status is 1002 and nothing is left behind.
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        CvNlibAttribute* partial = nullptr;
        const long status = chain->MakeCopyChain(partial);
        if (!sx::test::AllocationFailure::Fired()) {
            // The run in which no allocation failed produces a complete copy, which has to be
            // freed here.
            delete partial;
            return;
        }
        SCOPED_TRACE(n);
        EXPECT_EQ(status, 1002);
        // On failure the part already copied is deleted and the caller gets null, not a shortened
        // chain.
        EXPECT_EQ(partial, nullptr);
    });
    // The chain has 15 attributes, and some hold text, numbers or an identifier besides, so more
    // than 15 allocations must have been reached.
    EXPECT_GT(failures, 15u);
    delete chain;
}

TEST_F(NlibAttributesTest, TextSettersRefuseStringsInTheirErrorState) {
    CvStdString broken("x");
    // Stands for a string whose earlier allocation failed. The setters have to pass that failure
    // on as 1002 instead of storing the text.
    broken.MarkInError();
    CvNlibNameProperty name;
    CvNlibCommentProperty comment;
    CvNlibLabel label;
    ASSERT_EQ(label.SetLabel("kept", 3), 1000);
    EXPECT_EQ(name.SetName(broken), 1002);
    EXPECT_EQ(comment.SetComment(broken), 1002);
    EXPECT_EQ(label.SetLabel(broken, 9), 1002);
    // The subscript 9 came with the refused text and must not be stored alone: text and subscript
    // change together or not at all.
    EXPECT_EQ(label.GetSubscript(), 3);
    EXPECT_EQ(name.GetName(), "");

    // A copy that cannot be stored is refused too.
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(name.SetName("long enough to need a buffer"), 1002);
}

TEST_F(NlibAttributesTest, LevelsAndDoubles) {
    CvNlibLevel level;
    EXPECT_EQ(level.GetLevels().size(), 0u);
    ASSERT_EQ(level.SetLevel(7), 1000);
    ASSERT_EQ(level.AddLevel(9), 1000);
    ASSERT_EQ(level.GetLevels().size(), 2u);
    EXPECT_EQ(level.GetLevels()[1], 9u);
    CvStdVector<long> numbers;
    numbers.push_back(2);
    numbers.push_back(-1);
    ASSERT_EQ(level.SetLevels(numbers), 1000);
    ASSERT_EQ(level.GetLevels().size(), 2u);
    EXPECT_EQ(level.GetLevels()[0], 2u);
    // The levels are given as signed numbers but kept unsigned, so -1 wraps round to 2^32 - 1.
    EXPECT_EQ(level.GetLevels()[1], 4294967295u);
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(level.AddLevel(1), 1000); // room is left in the first block
    CvNlibLevel fresh;
    // An empty level list has no block yet, so here even the first number needs an allocation, and
    // the armed failure strikes.
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(fresh.AddLevel(1), 1002);

    struct Case {
        unsigned form;
        long status;
    };
    // The valid forms run from 5000 to 9999, both included, and the cases sit on either side of
    // the two limits. A refused form leaves the property at form 0 without numbers.
    const Case cases[] = {{4999, 1001}, {5000, 1000}, {9999, 1000}, {10000, 1001}};
    CvStdVector<double> values;
    values.push_back(3.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        CvNlibDoublesProperty doubles;
        EXPECT_EQ(doubles.SetDoubles(c.form, values), c.status);
        EXPECT_EQ(doubles.GetForm(), c.status == 1000 ? c.form : 0u);
        EXPECT_EQ(doubles.GetDoubles().size(), c.status == 1000 ? 1u : 0u);
    }
}

TEST_F(NlibAttributesTest, TransformPropertyTakesTheMatrixApart) {
    CvNlibStack ws;
    CvNlibTransformProperty property(MakeTurnAboutZ(ws(), 90, 1, 2, 3));
    // A turn by 90 degrees about Z has -sin 90 = -1 in row 0, column 1 and +1 in row 1, column 0.
    // The sine and cosine are rounded, hence the tolerance here, while the translation must come
    // through exactly.
    EXPECT_NEAR(property.GetOrientation(0, 1), -1.0, 1e-15);
    EXPECT_NEAR(property.GetOrientation(1, 0), 1.0, 1e-15);
    EXPECT_EQ(property.GetOrientation(2, 2), 1.0);
    EXPECT_EQ(property.GetPosition(0), 1.0);
    EXPECT_EQ(property.GetPosition(2), 3.0);

    rmatrix* small = S_getrma(2, 2, 0, 0, ws());
    ASSERT_NE(small, nullptr);
    // A matrix of the wrong size, like the one without elements below, is treated as misuse that
    // ends the process with code 1, not as an error status.
    EXPECT_EXIT(property.SetTransform(small), ExitedWithCode(1), "");
    const rmatrix empty{};
    EXPECT_EXIT(property.SetTransform(&empty), ExitedWithCode(1), "");
}

TEST_F(NlibAttributesTest, IdPropertyOwnsItsIdentifier) {
    CvNlibIdProperty owner(new TestIdentifier(12));
    CvNlibIdProperty owned(new TestIdentifier(17));
    EXPECT_EQ(owned.SetAsOwner(&owner), 1000);
    // The owner's number is added in brackets behind the property's own. Setting a new identifier
    // replaces both, so the 12 is gone afterwards.
    EXPECT_EQ(Text(owned.GetId()->GetName()), "17 (12)");
    owned.SetId(new TestIdentifier(5));
    EXPECT_EQ(Text(owned.GetId()->GetName()), "5");

    // Without an identifier on either side there is no owner to record.
    CvNlibIdProperty none;
    // A missing identifier on either side is no error: the call gives 1000 and changes nothing.
    EXPECT_EQ(none.SetAsOwner(&owner), 1000);
    EXPECT_EQ(owned.SetAsOwner(&none), 1000);
    EXPECT_EQ(Text(owned.GetId()->GetName()), "5");
}

TEST_F(NlibAttributesTest, ObjectChainOperations) {
    int deletions = 0;
    CvNlibPoint p(0, 0, 0);
    CountedAttribute* first = new CountedAttribute(deletions, 1);
    CountedAttribute* second = new CountedAttribute(deletions, 2);
    p.AddAttribute(first);
    p.AddAttribute(second);
    // Here the head itself is removed, so the object has to move on to the second attribute.
    // Removing the same one again finds nothing and changes nothing.
    p.RemoveAttribute(first);
    EXPECT_EQ(p.GetFirstAttribute(), second);
    EXPECT_EQ(first->GetNextAttribute(), nullptr);
    p.RemoveAttribute(first);
    EXPECT_EQ(ChainValues(p.GetFirstAttribute()), (std::vector<int>{2}));
    delete first;

    CountedAttribute donor(deletions, 3);
    donor.AddAttribute(new CountedAttribute(deletions, 4));
    // The object receives copies of 3 and 4 behind its own 2. The donor keeps its chain and still
    // deletes it at the end of the test.
    EXPECT_EQ(p.AddMimickedAttributes(&donor), 1000);
    EXPECT_EQ(ChainValues(p.GetFirstAttribute()), (std::vector<int>{2, 3, 4}));
    // The cast picks the overload for a chain; a bare null would fit the one for an object as
    // well.
    EXPECT_EQ(p.AddMimickedAttributes(static_cast<const CvNlibAttribute*>(nullptr)), 1000);
    EXPECT_EQ(ChainValues(p.GetFirstAttribute()), (std::vector<int>{2, 3, 4}));

    CvNlibPoint other(1, 1, 1);
    // MimicAttributes replaces the chain, while AddMimickedAttributes appends to it. The second
    // call therefore brings the 3 attributes to 6.
    EXPECT_EQ(other.MimicAttributes(&p), 1000);
    EXPECT_EQ(ChainValues(other.GetFirstAttribute()), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(other.AddMimickedAttributes(&p), 1000);
    EXPECT_EQ(ChainValues(other.GetFirstAttribute()), (std::vector<int>{2, 3, 4, 2, 3, 4}));
    // An object may copy its own chain.
    EXPECT_EQ(other.MimicAttributes(&other), 1000);
    EXPECT_EQ(ChainValues(other.GetFirstAttribute()).size(), 6u);

    deletions = 0;
    // Mimicking nothing empties the object. Copies report to the same counter as their originals,
    // so the 6 deletions are those of the chain of six.
    EXPECT_EQ(other.MimicAttributes(static_cast<const CvNlibAttribute*>(nullptr)), 1000);
    EXPECT_EQ(other.GetFirstAttribute(), nullptr);
    EXPECT_EQ(deletions, 6);

    deletions = 0;
    // The object takes over the new attribute as it is and deletes the three it had.
    p.ResetAttributes(new CountedAttribute(deletions, 9));
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(ChainValues(p.GetFirstAttribute()), (std::vector<int>{9}));
}

TEST_F(NlibAttributesTest, FailedMimicryLeavesTheObjectAsItWas) {
    CvNlibAttribute* source = Chained({Name("A"), Name("B")});
    CvNlibPoint p(0, 0, 0);
    p.AddAttribute(Name("old"));
    // The object is shared by the runs, so a failed run must leave the old name in place for the
    // next. Only the run without a failure replaces it by the two new ones.
    sx::test::ForEachAllocationFailure([&](unsigned n) {
        SCOPED_TRACE(n);
        const long mimic = p.MimicAttributes(source);
        if (!sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(ChainTypes(p.GetFirstAttribute()).size(), 2u);
            return;
        }
        EXPECT_EQ(mimic, 1002);
        EXPECT_EQ(NameOf(p.GetFirstAttribute()), "old");
        EXPECT_EQ(ChainTypes(p.GetFirstAttribute()).size(), 1u);
    });
    CvNlibPoint q(0, 0, 0);
    q.AddAttribute(Name("old"));
    // Failure while appending is tested on a second object, since the first has lost its old name
    // by now.
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(q.AddMimickedAttributes(source), 1002);
    EXPECT_EQ(ChainTypes(q.GetFirstAttribute()).size(), 1u);
    delete source;
}

TEST_F(NlibAttributesTest, ListToArrayTakesTheChainApart) {
    int deletions = 0;
    CvNlibAttribute* chain =
        Chained({new CountedAttribute(deletions, 1), new CountedAttribute(deletions, 2),
                 new CountedAttribute(deletions, 3)});
    CvStdVector<CvNlibAttribute*> out;
    // An entry placed beforehand shows that the function appends and does not clear the vector:
    // the three attributes land at 1 to 3.
    out.push_back(nullptr);
    ASSERT_EQ(AttributeListToArray(chain, out), 1000);
    ASSERT_EQ(out.size(), 4u);
    for (unsigned i = 1; i < 4; ++i) {
        EXPECT_EQ(static_cast<CountedAttribute*>(out[i])->Value(), static_cast<int>(i));
        // The attributes must come out separated, because they are deleted one by one here, and a
        // link left in place would lead to a second deletion.
        EXPECT_EQ(out[i]->GetNextAttribute(), nullptr);
        delete out[i];
    }
    EXPECT_EQ(deletions, 3);

    // A vector that cannot grow leaves the chain whole.
    chain = Chained({new CountedAttribute(deletions, 1), new CountedAttribute(deletions, 2)});
    CvStdVector<CvNlibAttribute*> failing;
    sx::test::AllocationFailure::FailNth(1);
    // Room must be secured before the first link is cut; otherwise a failure would leave the
    // attributes scattered with nobody holding them.
    EXPECT_EQ(AttributeListToArray(chain, failing), 1002);
    EXPECT_EQ(ChainValues(chain), (std::vector<int>{1, 2}));
    delete chain;
}

TEST_F(NlibAttributesTest, FindAttributeGivesTheFirstOfItsType) {
    CvNlibAttribute* chain = Chained({Level(1), Name("X"), Id(4), Name("Y")});
    EXPECT_EQ(NameOf(chain), "X");
    EXPECT_EQ(IdOf(chain), "4");
    // A type that does not occur and a null chain both give null, so callers need no check of
    // their own before searching.
    EXPECT_EQ(FindAttribute<CvNlibColor>(chain), nullptr);
    EXPECT_EQ(FindAttribute<CvNlibColor>(static_cast<CvNlibAttribute*>(nullptr)), nullptr);
    delete chain;
}

TEST_F(NlibAttributesTest, MergeKeepsOneAttributePerTypeInTypeOrder) {
    CvNlibAttribute* first = Chained({new CvNlibColor(1, 0, 0), Name("A")});
    // The name comes before the color here, yet the merged chain runs 1, 2, 5. The order follows
    // the type codes and not the inputs.
    CvNlibAttribute* second = Chained({Name("B"), new CvNlibColor(0, 0, 1), Level(3)});
    struct Case {
        bool preferFirst;
        double red;
    };
    for (const Case c : {Case{true, 1.0}, Case{false, 0.0}}) {
        SCOPED_TRACE(c.preferFirst);
        CvNlibAttribute* merged = nullptr;
        // For the color the preferred list decides, so red is 1 from the first chain or 0 from the
        // second. The level exists only in the second and is kept either way. Names are not chosen
        // but joined as "A: B", whichever list is preferred.
        ASSERT_EQ(MergeAttributeLists(first, second, c.preferFirst, merged), 1000);
        EXPECT_EQ(ChainTypes(merged), (std::vector<unsigned>{1, 2, 5}));
        EXPECT_EQ(RedOf(merged), c.red);
        EXPECT_EQ(NameOf(merged), "A: B");
        EXPECT_EQ(FindAttribute<CvNlibLevel>(merged)->GetLevels()[0], 3u);
        delete merged;
    }
    // The inputs are only read.
    EXPECT_EQ(ChainTypes(first), (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(NameOf(second), "B");
    delete first;
    delete second;
}

TEST_F(NlibAttributesTest, MergeTakesTheLastOfATypeAndRecordsOwnership) {
    CvNlibAttribute* names = Chained({Name("X"), Name("Y")});
    // An invalid address as start value shows that the result is written without the old value
    // being read or deleted.
    CvNlibAttribute* merged = reinterpret_cast<CvNlibAttribute*>(1);
    ASSERT_EQ(MergeAttributeLists(names, nullptr, true, merged), 1000);
    EXPECT_EQ(ChainTypes(merged), (std::vector<unsigned>{2}));
    // Of two names in the same list the last is kept and the first dropped. Joining applies only
    // between the two lists.
    EXPECT_EQ(NameOf(merged), "Y");
    delete merged;

    ASSERT_EQ(MergeAttributeLists(nullptr, nullptr, false, merged), 1000);
    // The variable still holds the address of the chain just deleted, so merging two empty lists
    // has to set it to null explicitly.
    EXPECT_EQ(merged, nullptr);

    CvNlibAttribute* solid = Chained({Id(12), new CvNlibBlankedProperty});
    CvNlibAttribute* face = Chained({Id(30)});
    ASSERT_EQ(MergeAttributeLists(solid, face, false, merged), 1000);
    EXPECT_EQ(ChainTypes(merged), (std::vector<unsigned>{10, 11}));
    // With identifiers in both lists the one of the second is kept and the one of the first
    // becomes its owner: 30 inside 12. The face itself is not changed.
    EXPECT_EQ(IdOf(merged), "30 (12)");
    EXPECT_EQ(IdOf(face), "30");
    delete merged;
    // An identifier in one chain only is copied as it is.
    ASSERT_EQ(MergeAttributeLists(names, solid, true, merged), 1000);
    EXPECT_EQ(IdOf(merged), "12");
    delete merged;
    delete names;
    delete solid;
    delete face;
}

TEST_F(NlibAttributesTest, FailedMergeLeavesNothingBehind) {
    CvNlibAttribute* first = Chained({new CvNlibColor(1, 0, 0), Name("A"), Id(1)});
    CvNlibAttribute* second = Chained({Name("B"), Level(3), Id(2)});
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        CvNlibAttribute* merged = reinterpret_cast<CvNlibAttribute*>(1);
        const long status = MergeAttributeLists(first, second, true, merged);
        if (!sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(status, 1000);
            delete merged;
            return;
        }
        SCOPED_TRACE(n);
        EXPECT_EQ(status, 1002);
        // A failed merge must overwrite even the invalid start address with null, so that the
        // caller has nothing to free.
        EXPECT_EQ(merged, nullptr);
    });
    // Both chains carry names and identifiers, so joining text and recording an owner are among
    // the steps that are made to fail.
    EXPECT_GT(failures, 5u);
    delete first;
    delete second;
}

TEST_F(NlibAttributesTest, TemporaryAttributesLeaveTheChainAsItWas) {
    int deletions = 0;
    CvNlibPoint p(0, 0, 0);
    p.AddAttribute(new CountedAttribute(deletions, 1));
    {
        // The inner block ends the life of this helper, which then takes its own additions off the
        // object and deletes them. The object must outlive it.
        CvNlibTemporaryAttributes temporary(&p);
        EXPECT_EQ(temporary.AddAttribute(new CountedAttribute(deletions, 2)), 1000);
        // The identifier is a temporary that is gone after this statement, yet its name is read
        // below. The helper must therefore have made its own copy.
        EXPECT_EQ(temporary.AddIdAttribute(TestIdentifier(44)), 1000);
        EXPECT_EQ(ChainTypes(p.GetFirstAttribute()),
                  (std::vector<unsigned>{CountedAttribute::kType, CountedAttribute::kType, 11}));
        EXPECT_EQ(IdOf(p.GetFirstAttribute()), "44");
    }
    EXPECT_EQ(ChainValues(p.GetFirstAttribute()), (std::vector<int>{1}));
    // Only the attribute with value 2 was deleted; the object's own attribute was there before the
    // helper and stays.
    EXPECT_EQ(deletions, 1);
}

TEST_F(NlibAttributesTest, TemporaryAttributesThatCannotBeRecordedStayTheCallers) {
    CvNlibPoint p(0, 0, 0);
    int deletions = 0;
    // It lives on the stack, so the failed call must neither delete it nor leave it linked to the
    // object. The attribute stays with the caller until it has been recorded.
    CountedAttribute refused(deletions, 5);
    {
        CvNlibTemporaryAttributes temporary(&p);
        sx::test::AllocationFailure::FailNth(1);
        EXPECT_EQ(temporary.AddAttribute(&refused), 1002);
        EXPECT_EQ(p.GetFirstAttribute(), nullptr);
    }
    EXPECT_EQ(deletions, 0);

    // Each allocation of an identifier attribute may fail; nothing is added then.
    sx::test::ForEachAllocationFailure([&](unsigned n) {
        SCOPED_TRACE(n);
        // A new helper for every run removes what a successful run added, so the object is empty
        // again at the end.
        CvNlibTemporaryAttributes temporary(&p);
        const long status = temporary.AddIdAttribute(TestIdentifier(3));
        if (sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(status, 1002);
            EXPECT_EQ(p.GetFirstAttribute(), nullptr);
        }
    });
    EXPECT_EQ(p.GetFirstAttribute(), nullptr);
}

} // namespace
