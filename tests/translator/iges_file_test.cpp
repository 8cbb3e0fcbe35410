/*
 * Checks the in-memory IGES file model and the helpers that read from or write into it. The model
 * keeps directory entries and parameter records in two separate collections under the same odd
 * numbers, so an entity may have only one of its parts; several tests depend on that. The helpers
 * for writing, effective attributes, levels and colours work on such a model, while the tests of
 * trailing pointer groups, notes and identifiers need none. Small builder functions supply the
 * records and entries, and results are judged by status codes as well as by what is left in the
 * outputs.
 */
#include "container_samples.h"
#include "cv_string_text.h"
#include "cv_test.h"

#include "CvGTIgesIdentifier.h"
#include "CvIgesAITEPA.h"
#include "CvIgesDirectoryAttributes.h"
#include "CvIgesFile.h"
#include "CvIgesNote.h"
#include "CvIgesWritingAid.h"

#include <gmock/gmock.h>

#include <initializer_list>
#include <string>
#include <vector>

using sx::test::AllocationFailure;
using sx::test::ForEachAllocationFailure;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A record of integers; the first is the entity type.
CvFreeFormattedData Record(std::initializer_list<int> values) {
    CvFreeFormattedData record;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    for (int value : values)
        EXPECT_EQ(record.AddInteger(value), 1000);
    return record;
}

// The default hierarchy of 1 keeps an entry from handing its attributes down; a test that wants an
// inheriting owner passes 0.
CvIgesDirectoryEntry Entry(int type, int hierarchy = 1) {
    CvIgesDirectoryEntry entry;
    entry.entityType = type;
    entry.hierarchy = hierarchy;
    return entry;
}

// Lists the numbers in the order of iteration. The callers compare with ElementsAre, so they check
// ascending order as well as content.
std::vector<unsigned> Keys(const CvIgesFile& file, bool directory) {
    std::vector<unsigned> keys;
    if (directory) {
        for (auto* p = file.BeginDirectory(); p != file.EndDirectory(); ++p)
            keys.push_back(p->first);
    } else {
        for (auto* p = file.BeginParameters(); p != file.EndParameters(); ++p)
            keys.push_back(p->first);
    }
    return keys;
}

class IgesFileTest : public CvTest {
protected:
    // Directory 1, 3, 7; parameters 1, 3, 5, 9.
    void FillWithStragglers() {
        // Entities 1 and 3 get both parts, 7 only a directory entry, and 5 and 9 only parameters.
        // A failed ASSERT here leaves this helper but not the calling test.
        for (unsigned de : {1u, 3u, 7u})
            ASSERT_EQ(file.SetDirectoryData(de, Entry(110)), 1000);
        for (unsigned de : {1u, 3u, 5u, 9u})
            ASSERT_EQ(file.SetParameterData(de, Record({110, 1})), 1000);
    }

    CvIgesFile file;
};

TEST_F(IgesFileTest, PadGivesEveryOddNumberBothParts) {
    FillWithStragglers();
    EXPECT_EQ(file.CountValidEntities(), 2u);
    ASSERT_EQ(file.Pad(), 1000);
    EXPECT_THAT(Keys(file, true), ElementsAre(1, 3, 5, 7, 9));
    EXPECT_THAT(Keys(file, false), ElementsAre(1, 3, 5, 7, 9));
    EXPECT_EQ(file.CountValidEntities(), 5u);
    // Padding does not complete a half entity, it replaces it: the 110 stored under 7 becomes type
    // 0, and the record {110, 1} under 9 becomes {0}. Complete entities such as 1 keep their data.
    EXPECT_EQ(file.GetDirectory(7).entityType, 0);
    EXPECT_EQ(file.GetParameters(9), Record({0}));
    EXPECT_EQ(file.GetDirectory(1).entityType, 110);
}

TEST_F(IgesFileTest, RemoveStragglersKeepsOnlyCompleteEntities) {
    FillWithStragglers();
    ASSERT_EQ(file.RemoveStragglers(), 1000);
    EXPECT_THAT(Keys(file, true), ElementsAre(1, 3));
    EXPECT_THAT(Keys(file, false), ElementsAre(1, 3));
    EXPECT_EQ(file.IsOkay(), 1000);
}

TEST_F(IgesFileTest, StoringUnderATakenNumberReplacesTheOldEntry) {
    ASSERT_EQ(file.SetDirectoryData(1, Entry(110)), 1000);
    // The second store goes through the overload that takes the two text lines, so replacement is
    // checked across both ways of storing.
    ASSERT_EQ(file.SetDirectoryData(1, CvStdString("     126"), CvStdString("")), 1000);
    EXPECT_EQ(file.GetDirectory(1).entityType, 126);
    EXPECT_EQ(file.CountDirectoryEntities(), 1u);
    EXPECT_TRUE(file.DirectoryPresent(1));
    EXPECT_FALSE(file.DataPresent(1));
}

TEST_F(IgesFileTest, XeroxHeaderCopiesStartLinesAndGlobalsOnly) {
    CvIgesFile other;
    ASSERT_EQ(other.AddStartLine(CvStdString("first")), 1000);
    ASSERT_EQ(other.GetGlobalSection().SetDefaults(), 1000);
    // An entity in the source model, there only to show that it is not copied along with the
    // header.
    ASSERT_EQ(other.SetDirectoryData(1, Entry(110)), 1000);
    ASSERT_EQ(file.XeroxHeader(other), 1000);
    ASSERT_EQ(file.GetStartLines().IsOkay(), 1000);
    ASSERT_EQ(file.GetStartLines().size(), 1u);
    EXPECT_EQ(Text(file.GetStartLines()[0]), "first");
    EXPECT_TRUE(file.GetGlobalSection() == other.GetGlobalSection());
    EXPECT_EQ(file.CountDirectoryEntities(), 0u);
}

TEST_F(IgesFileTest, EveryAllocationFailureIsReportedAndLeavesNoLeak) {
    // Built before the runs, so that the failures hit the model's own work and not the making of
    // its input.
    const CvFreeFormattedData record = Record({110, 2});
    const unsigned failures = ForEachAllocationFailure([&](unsigned n) {
        CvIgesFile model;
        // Stops at the first status other than 1000, so an early failure is not hidden by a later
        // success. Entity 5 has no parameters and 3 is absent, which gives Pad something to
        // allocate for.
        const long status = [&] {
            long s = model.AddStartLine(CvStdString("start"));
            if (s == 1000)
                s = model.SetDirectoryData(1, Entry(110));
            if (s == 1000)
                s = model.SetParameterData(1, record);
            if (s == 1000)
                s = model.SetDirectoryData(5, Entry(116));
            if (s == 1000)
                s = model.Pad();
            return s;
        }();
        if (AllocationFailure::Fired())
            EXPECT_EQ(status, 1002) << n;
        else
            EXPECT_EQ(status, 1000);
    });
    // Without a minimum number of failures the status checks above could pass with hardly any
    // failure having occurred.
    EXPECT_GT(failures, 3u);
}

TEST_F(IgesFileTest, WritingAidNumbersEntitiesInWritingOrder) {
    unsigned next = 1;
    CvIgesDirectoryEntry templateEntry;
    templateEntry.colorNumber = 4;
    CvIgesWritingAid point(file, templateEntry, 116, 0, 1, 0, next);
    // The values land at indexes 0 to 5 in this order. A logical is stored as the integer 1, a
    // pointer as a plain integer with its sign, and a default as an entry with its own tag.
    ASSERT_EQ(point.AddInteger(116), 1000);
    ASSERT_EQ(point.AddReal(1.5), 1000);
    ASSERT_EQ(point.AddLogical(true), 1000);
    ASSERT_EQ(point.AddPointer(-3), 1000);
    ASSERT_EQ(point.AddDefault(), 1000);
    ASSERT_EQ(point.AddString(CvStdString("P")), 1000);
    unsigned de = 0;
    ASSERT_EQ(point.WriteData(de), 1000);
    EXPECT_EQ(de, 1u);
    // Writing takes the current number and moves the counter on by 2, as entities have odd numbers
    // only.
    EXPECT_EQ(next, 3u);

    CvIgesWritingAid named(file, templateEntry, 308, 2, 0, 3, CvStdString("NAME"), 7, next);
    ASSERT_EQ(named.AddInteger(308), 1000);
    // The copy takes over the 308 already added and then grows by itself. Only the copy is
    // written, so entity 3 holds {308, 1} and the original uses up no number.
    CvIgesWritingAid copy(named);
    ASSERT_EQ(copy.AddInteger(1), 1000);
    ASSERT_EQ(copy.WriteData(de), 1000);
    EXPECT_EQ(de, 3u);
    EXPECT_EQ(next, 5u);

    const CvIgesDirectoryEntry& first = file.GetDirectory(1);
    EXPECT_EQ(first.entityType, 116);
    EXPECT_EQ(first.subordinateEntitySwitch, 1);
    EXPECT_EQ(first.colorNumber, 4);
    const CvFreeFormattedData& values = file.GetParameters(1);
    ASSERT_EQ(values.Size(), 6u);
    EXPECT_EQ(values.GetInteger(2), 1);
    EXPECT_EQ(values.GetInteger(3), -3);
    EXPECT_EQ(values.GetTag(4), CvFFDDefault);
    const CvIgesDirectoryEntry& second = file.GetDirectory(3);
    EXPECT_EQ(second.formNumber, 2);
    EXPECT_EQ(second.entityUseFlag, 3);
    EXPECT_EQ(Text(second.entityLabel), "NAME");
    EXPECT_EQ(second.entitySubscriptNumber, 7);
    EXPECT_EQ(file.GetParameters(3), Record({308, 1}));
}

TEST_F(IgesFileTest, EffectiveDirectoryTakesAttributesFromTheFirstOwnerWithHierarchyZero) {
    CvIgesDirectoryEntry entity = Entry(126);
    entity.formNumber = 3;
    entity.colorNumber = 1;
    entity.entityLabel = "OWN";
    // With hierarchy 1 this owner is passed over although it comes first in the list; its colour 2
    // must not appear in the result.
    CvIgesDirectoryEntry passive = Entry(402, 1);
    passive.colorNumber = 2;
    CvIgesDirectoryEntry inheriting = Entry(408, 0);
    inheriting.colorNumber = 5;
    inheriting.level = 9;
    inheriting.lineFontPattern = 2;
    inheriting.view = 3;
    inheriting.blankStatus = 1;
    inheriting.lineWeightNumber = 4;
    // Differs from the entity's own form 3 to show that the form is not inherited. Type and label
    // stay the entity's own too; colour, level, line font, view, blank status and line weight come
    // from the owner.
    inheriting.formNumber = 7;
    ASSERT_EQ(file.SetDirectoryData(1, entity), 1000);
    ASSERT_EQ(file.SetDirectoryData(3, passive), 1000);
    ASSERT_EQ(file.SetDirectoryData(5, inheriting), 1000);

    const CvIgesEffectiveDirectoryCalculator calculator(file);
    CvStdVector<unsigned> owners;
    owners.push_back(3);
    owners.push_back(5);
    ASSERT_EQ(owners.IsOkay(), 1000);
    CvIgesDirectoryEntry out;
    ASSERT_EQ(calculator.Calculate(CvGTIgesIdentifier(1, owners), out), 1000);
    EXPECT_EQ(out.colorNumber, 5);
    EXPECT_EQ(out.level, 9);
    EXPECT_EQ(out.lineFontPattern, 2);
    EXPECT_EQ(out.view, 3);
    EXPECT_EQ(out.blankStatus, 1);
    EXPECT_EQ(out.lineWeightNumber, 4);
    EXPECT_EQ(out.formNumber, 3);
    EXPECT_EQ(out.entityType, 126);
    EXPECT_EQ(Text(out.entityLabel), "OWN");

    ASSERT_EQ(calculator.Calculate(CvGTIgesIdentifier(1), out), 1000);
    EXPECT_EQ(out.colorNumber, 1);

    // Type 999 marks the output, so the check after the failed call shows that nothing was written
    // to it. Number 7 has no directory entry.
    CvIgesDirectoryEntry untouched = Entry(999);
    EXPECT_EQ(calculator.Calculate(CvGTIgesIdentifier(7), untouched), 2315);
    EXPECT_EQ(untouched.entityType, 999);
    CvStdVector<unsigned> missing;
    missing.push_back(11);
    ASSERT_EQ(missing.IsOkay(), 1000);
    EXPECT_EQ(calculator.Calculate(CvGTIgesIdentifier(1, missing), out), 2315);
    EXPECT_EQ(out.colorNumber, 1);
}

// Gives the levels whatever the status is, since a failed lookup may still have collected some.
std::vector<int> LookedUpLevels(const CvIgesFile& file, int level, long expected) {
    CvStdVector<int> levels;
    EXPECT_EQ(CvIgesLookupLevel(file, level, levels), expected) << level;
    EXPECT_EQ(levels.IsOkay(), 1000);
    return std::vector<int>(levels.begin(), levels.end());
}

TEST_F(IgesFileTest, LevelLookupReadsDefinitionLevelsProperties) {
    // After the type come a count and that many levels. Record 11 is complete, 13 announces five
    // levels but holds one, and 15 has a negative count. No directory entries are needed for the
    // lookup.
    ASSERT_EQ(file.SetParameterData(11, Record({406, 3, 2, 4, 6})), 1000);
    ASSERT_EQ(file.SetParameterData(13, Record({406, 5, 1})), 1000);
    ASSERT_EQ(file.SetParameterData(15, Record({406, -2})), 1000);
    EXPECT_THAT(LookedUpLevels(file, 5, 1000), ElementsAre(5));
    // A negative level points to the record under its absolute value, here 11; a positive one such
    // as 5 stands for itself.
    EXPECT_THAT(LookedUpLevels(file, -11, 1000), ElementsAre(2, 4, 6));
    // The level read before the record ran out stays in the result, although the status reports
    // the failure.
    EXPECT_THAT(LookedUpLevels(file, -13, 1001), ElementsAre(1));
    EXPECT_THAT(LookedUpLevels(file, -15, 2021), IsEmpty());
    EXPECT_THAT(LookedUpLevels(file, -17, 1001), IsEmpty());
    // The smallest int has no positive counterpart, so negating it as an int would overflow. It is
    // written as a difference because 2147483648 does not fit an int.
    EXPECT_THAT(LookedUpLevels(file, -2147483647 - 1, 1001), IsEmpty());
}

TEST_F(IgesFileTest, ColorDefinitionGivesComponentsAndName) {
    CvFreeFormattedData color;
    ASSERT_EQ(color.AddInteger(314), 1000);
    ASSERT_EQ(color.AddReal(100.0), 1000);
    // An integer among the components is accepted as a real.
    ASSERT_EQ(color.AddInteger(0), 1000);
    ASSERT_EQ(color.AddReal(0.0), 1000);
    ASSERT_EQ(file.SetParameterData(7, color), 1000);
    // Record 7 was stored before the name was added, so its lookup must still find none and empty
    // the old text in name.
    ASSERT_EQ(color.AddString(CvStdString("RED")), 1000);
    ASSERT_EQ(file.SetParameterData(9, color), 1000);
    // The fifth value is an integer where the name belongs, which gives 2021.
    ASSERT_EQ(file.SetParameterData(11, Record({314, 1, 2, 3, 4})), 1000);

    CvStdString name("old");
    double r = -1, g = -1, b = -1;
    ASSERT_EQ(CvIgesLookupColorDefinition(file, 7, name, r, g, b), 1000);
    EXPECT_EQ(r, 100.0);
    EXPECT_EQ(g, 0.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(Text(name), "");
    ASSERT_EQ(CvIgesLookupColorDefinition(file, 9, name, r, g, b), 1000);
    EXPECT_EQ(Text(name), "RED");
    EXPECT_EQ(CvIgesLookupColorDefinition(file, 11, name, r, g, b), 2021);
    // Unlike a level, a colour pointer must come in as a positive number; -7 is not turned into 7.
    EXPECT_EQ(CvIgesLookupColorDefinition(file, -7, name, r, g, b), 1001);
    EXPECT_EQ(CvIgesLookupColorDefinition(file, 13, name, r, g, b), 1001);
}

TEST(IgesAITEPATest, TrailingGroupsAreReadAndKeptOncePerEntity) {
    struct Case {
        const char* name;
        CvFreeFormattedData record;
        long status;
        std::vector<unsigned> back;
        std::vector<unsigned> properties;
    };
    // Each group is a count followed by its pointers, back pointers first: {2, 11, 13, 1, 15}
    // gives 11 and 13, then 15. A record that ends before the groups counts as having none.
    // Pointers read before the record runs out are kept, as the 7 in the last case, but a negative
    // pointer is not.
    Case cases[] = {
        {"both groups", Record({2, 11, 13, 1, 15}), 1000, {11, 13}, {15}},
        {"no groups", Record({}), 1000, {}, {}},
        {"negative count", Record({-1}), 2021, {}, {}},
        {"negative pointer", Record({1, -5}), 2021, {}, {}},
        {"count past the record", Record({0, 4, 7}), 1001, {}, {7}},
    };
    for (Case& c : cases) {
        CvFFDIterator it(c.record);
        CvIgesAITEPAInfo info;
        EXPECT_EQ(info.CreateFromParameterData(it), c.status) << c.name;
        EXPECT_EQ(Contents(info.backPointers), c.back) << c.name;
        EXPECT_EQ(Contents(info.propertyPointers), c.properties) << c.name;
    }

    CvIgesAITEPAHandler handler;
    // Two zero counts are valid groups without pointers, and the handler stores no info for them.
    CvFreeFormattedData empty = Record({0, 0});
    CvFFDIterator emptyIt(empty);
    ASSERT_EQ(handler.ScanParameterData(1, emptyIt), 1000);
    ASSERT_EQ(CvMapIsOkay(handler.GetInfos()), 1000);
    EXPECT_EQ(handler.GetInfos().size(), 0u);

    CvFreeFormattedData first = Record({1, 21, 0});
    CvFreeFormattedData second = Record({1, 23, 0});
    CvFFDIterator firstIt(first), secondIt(second);
    ASSERT_EQ(handler.ScanParameterData(3, firstIt), 1000);
    // A second scan for the same entity is refused, and the pointer 21 from the first one stays in
    // place of 23.
    EXPECT_EQ(handler.ScanParameterData(3, secondIt), 1001);
    ASSERT_EQ(CvMapIsOkay(handler.GetInfos()), 1000);
    ASSERT_EQ(handler.GetInfos().size(), 1u);
    EXPECT_THAT(Contents(handler.GetInfos().find(3)->second.backPointers), ElementsAre(21));
}

TEST(IgesNoteTest, CopiesCarryTheTextAndTheIgesTag) {
    CvIgesNote note;
    ASSERT_EQ(note.SetString(CvStdString("start line")), 1000);
    // The copy comes back through its base type and belongs to the caller, who deletes it.
    CvGenericNote* copy = nullptr;
    ASSERT_EQ(note.MakeCopy(copy), 1000);
    EXPECT_EQ(copy->GetConcreteType(), CvTranslatorIges);
    EXPECT_EQ(Text(static_cast<CvIgesNote*>(copy)->GetString()), "start line");
    delete copy;
    CvStdString failed;
    // A text in its error state is refused with the same 1002 that stands for a failed allocation
    // above.
    failed.MarkInError();
    EXPECT_EQ(note.SetString(failed), 1002);
}

TEST(GTIgesIdentifierTest, CopiesAndNewIdentifiersStayIges) {
    CvStdVector<unsigned> owners;
    owners.push_back(9);
    ASSERT_EQ(owners.IsOkay(), 1000);
    const CvGTIgesIdentifier id(5, owners);
    CvAbstractIdentifier* copy = nullptr;
    ASSERT_EQ(id.MakeCopy(copy), 1000);
    EXPECT_EQ(copy->GetConcreteType(), CvTranslatorIges);
    EXPECT_EQ(Text(copy->GetName()), Text(id.GetName()));
    CvAbstractIdentifier* fresh = nullptr;
    ASSERT_EQ(id.MakeSameTypeNewId(7u, fresh), 1000);
    // The dynamic type is asserted first, because the static_cast on the next line is only valid
    // for an object of that class.
    ASSERT_NE(dynamic_cast<CvGTIgesIdentifier*>(fresh), nullptr);
    EXPECT_EQ(static_cast<CvGTIgesIdentifier*>(fresh)->GetDE(), 7u);
    delete copy;
    delete fresh;
}

} // namespace
