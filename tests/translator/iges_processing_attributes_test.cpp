/*
 * Builds small IGES files in memory and checks the attribute chains made from them, the messages
 * logged and the dependency switches changed. Each test adds entities by DE number, makes a
 * context over the file, and then either runs one entity through a processor or calls ProcessAll
 * and reads the results back from the context. The context has to exist before a processor, which
 * is made from it. Chains are linked lists, so helpers flatten them into vectors that one matcher
 * can compare for both order and content. Later tests cover properties that point at other
 * entities, groups that act on their members, and running out of memory.
 */
#include "cv_test.h"
#include "iges_entity_builder.h"
#include "recording_logger.h"

#include "CvGTIgesIdentifier.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using sx::test::IgesFileBuilder;
using sx::test::RecordingLogger;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The type codes of a chain, in order.
std::vector<unsigned> Types(const CvNlibAttribute* chain) {
    // A null chain gives an empty vector, which is how the tests state that no attribute was made.
    std::vector<unsigned> types;
    for (const CvNlibAttribute* a = chain; a; a = a->GetNextAttribute())
        types.push_back(a->GetType());
    return types;
}

// Gathers the levels of the level attributes in chain order and skips the other types. Two level
// attributes on one object therefore come out as one list: 12 from the directory followed by
// 100000007 from a group gives {12, 100000007}. The type test is what makes the downcast valid.
std::vector<std::uint32_t> LevelsOf(const CvNlibAttribute* chain) {
    std::vector<std::uint32_t> levels;
    for (const CvNlibAttribute* a = chain; a; a = a->GetNextAttribute()) {
        if (a->GetType() == CvNlibLevel::kType) {
            for (std::uint32_t level : static_cast<const CvNlibLevel*>(a)->GetLevels())
                levels.push_back(level);
        }
    }
    return levels;
}

constexpr unsigned kId = CvNlibIdProperty::kType;
constexpr unsigned kColor = CvNlibColor::kType;
constexpr unsigned kLevel = CvNlibLevel::kType;
constexpr unsigned kLabel = CvNlibLabel::kType;
constexpr unsigned kWeight = CvNlibLineWeight::kType;
constexpr unsigned kFont = CvNlibLineFont::kType;
constexpr unsigned kBlanked = CvNlibBlankedProperty::kType;
constexpr unsigned kAnnotation = CvNlibAnnotationProperty::kType;

// Holds the file being built and the context made over it. m_context is declared last, so it is
// destroyed first, while the workspace, file and logger it was made with still exist.
class IgesProcessingAttributesTest : public CvTest {
protected:
    // Replaces the context of an earlier call, so a reference returned before is dead after the
    // next call.
    CvNlibIges& Context(CvIgesAITEPAHandler* handler = nullptr) {
        m_context = std::make_unique<CvNlibIges>(builder.file, workspace(), handler, logger, false,
                                                 nullptr);
        return *m_context;
    }
    // Needs an earlier call of Context(), since it dereferences m_context. Directory entry and
    // parameters are looked up anew on each call, so edits made to an entry after Context() still
    // reach the next processor.
    CvNlibIgesProcessor Processor(unsigned de) {
        return CvNlibIgesProcessor(*m_context, de, builder.file.GetGlobalSection(),
                                   builder.file.GetDirectory(de), builder.file.GetParameters(de));
    }
    // The directory attributes of the entity at de, owned by the test.
    std::unique_ptr<CvNlibAttribute> DirectoryChain(unsigned de) {
        CvNlibAttribute* chain = nullptr;
        // EXPECT rather than ASSERT, because the ASSERT macros can only be used in functions that
        // return void.
        EXPECT_EQ(Processor(de).MakeAttributesFromDirectory(builder.file.GetDirectory(de), chain),
                  1000);
        return std::unique_ptr<CvNlibAttribute>(chain);
    }
    // An independent line at de with default directory fields.
    CvIgesDirectoryEntry& Line(unsigned de) { return builder.Entity(de, 110, {0.0}); }

    CvNlibStack workspace;
    IgesFileBuilder builder;
    RecordingLogger logger;

private:
    std::unique_ptr<CvNlibIges> m_context;
};

TEST_F(IgesProcessingAttributesTest, DirectoryFieldsBecomeAttributesInOrder) {
    CvIgesDirectoryEntry& entry = Line(1);
    // Use flag 1 is what brings the annotation property into the chain, right after the
    // identifier.
    entry.entityUseFlag = 1;
    // The leading blanks are part of the label and have to survive. The subscript goes into the
    // same attribute, so the two fields add one entry to the chain, not two.
    entry.entityLabel = "  EDGE 1";
    entry.entitySubscriptNumber = 4;
    entry.colorNumber = 3;
    entry.level = 12;
    entry.lineWeightNumber = 2;
    entry.lineFontPattern = 3;
    entry.blankStatus = 1;
    // The line weight is the weight number times the maximum width, divided by the gradations: 2 *
    // 0.08 / 4 = 0.04.
    builder.file.GetGlobalSection().lineWeightGradations = 4;
    builder.file.GetGlobalSection().maxLineWidth = 0.08;
    Context();
    const auto chain = DirectoryChain(1);
    EXPECT_THAT(Types(chain.get()),
                ElementsAre(kId, kAnnotation, kLabel, kColor, kLevel, kWeight, kFont, kBlanked));
    const auto* id = FindAttribute<CvNlibIdProperty>(chain.get());
    // The identifier leads back from the attribute to the DE number of the entity it came from.
    EXPECT_EQ(static_cast<const CvGTIgesIdentifier*>(id->GetId())->GetDE(), 1u);
    const auto* label = FindAttribute<CvNlibLabel>(chain.get());
    EXPECT_TRUE(label->GetLabel() == "  EDGE 1");
    EXPECT_EQ(label->GetSubscript(), 4);
    const auto* color = FindAttribute<CvNlibColor>(chain.get());
    EXPECT_EQ(color->GetRed(), 0);
    EXPECT_EQ(color->GetGreen(), 100);
    EXPECT_EQ(color->GetBlue(), 0);
    EXPECT_THAT(LevelsOf(chain.get()), ElementsAre(12u));
    EXPECT_DOUBLE_EQ(FindAttribute<CvNlibLineWeight>(chain.get())->GetLineWeight(), 0.04);
    EXPECT_EQ(FindAttribute<CvNlibLineFont>(chain.get())->GetLineFont(), 3);
}

// Each case changes a few fields of a default line entry and lists the types its chain must then
// hold. The untouched fields add nothing beyond the identifier, so every other expected type comes
// from a field the case sets. The setters capture nothing, which is why they convert to the plain
// function pointer in Case.
TEST_F(IgesProcessingAttributesTest, DirectoryFieldCases) {
    struct Case {
        const char* name;
        void (*set)(CvIgesDirectoryEntry&);
        std::vector<unsigned> types;
    };
    // Switch 1 makes the entity dependent and takes away even the identifier, while 2 leaves it.
    // Colour number 9 gives no colour attribute and is not an error.
    const Case cases[] = {
        {"dependent: no identifier",
         [](CvIgesDirectoryEntry& e) { e.subordinateEntitySwitch = 1; },
         {}},
        {"logically dependent",
         [](CvIgesDirectoryEntry& e) { e.subordinateEntitySwitch = 2; },
         {kId}},
        {"colour 9", [](CvIgesDirectoryEntry& e) { e.colorNumber = 9; }, {kId}},
        {"blank label", [](CvIgesDirectoryEntry& e) { e.entityLabel = "        "; }, {kId}},
        {"blank label with subscript",
         [](CvIgesDirectoryEntry& e) {
             // Blanks alone make no label, but a subscript of 4 is enough for one.
             e.entityLabel = "        ";
             e.entitySubscriptNumber = 4;
         },
         {kId, kLabel}},
        {"composite with hierarchy 1",
         [](CvIgesDirectoryEntry& e) {
             // With hierarchy 1 the composite does not get its colour, font and blanked
             // attributes, although all three fields are set. The identifier and the annotation
             // property are not affected.
             e.entityType = 102;
             e.hierarchy = 1;
             e.entityUseFlag = 1;
             e.colorNumber = 2;
             e.lineFontPattern = 1;
             e.blankStatus = 1;
         },
         {kId, kAnnotation}},
        {"instance with hierarchy 1",
         [](CvIgesDirectoryEntry& e) {
             // A subfigure instance (408) with hierarchy 1 loses its level in the same way.
             e.entityType = 408;
             e.hierarchy = 1;
             e.level = 3;
         },
         {kId}},
        {"line with hierarchy 1",
         [](CvIgesDirectoryEntry& e) {
             // The entity type matters as well: on a line, hierarchy 1 holds nothing back and
             // level 3 appears.
             e.hierarchy = 1;
             e.level = 3;
         },
         {kId, kLevel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file, so fields set by one case cannot show up in the next.
        IgesFileBuilder local;
        // Entity returns the directory entry inside the file, so the setter edits it in place and
        // can even change the type from 110 to 102 or 408.
        c.set(local.Entity(1, 110, {0.0}));
        CvNlibIges context(local.file, workspace(), nullptr, logger, false, nullptr);
        CvNlibIgesProcessor processor(context, 1, local.file.GetGlobalSection(),
                                      local.file.GetDirectory(1), local.file.GetParameters(1));
        CvNlibAttribute* chain = nullptr;
        ASSERT_EQ(processor.MakeAttributesFromDirectory(local.file.GetDirectory(1), chain), 1000);
        EXPECT_EQ(Types(chain), c.types);
        delete chain;
    }
}

TEST_F(IgesProcessingAttributesTest, LineFontsAndWeights) {
    struct Case {
        int font;
        long pattern;
        int weight;
        int gradations;
        double width;
    };
    // Fonts 7 and -12 both come out as pattern 6, while 3 stays 3. The widths are 2 * 0.08 / 4 =
    // 0.04 and 1 * 0.08 / 1 = 0.08. Zero gradations count as one, so the middle case gives 2 *
    // 0.08 = 0.16 and not a division by zero.
    const Case cases[] = {{7, 6, 2, 4, 0.04}, {-12, 6, 2, 0, 0.16}, {3, 3, 1, 1, 0.08}};
    builder.file.GetGlobalSection().maxLineWidth = 0.08;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        CvIgesDirectoryEntry& entry = Line(1);
        entry.lineFontPattern = c.font;
        entry.lineWeightNumber = c.weight;
        builder.file.GetGlobalSection().lineWeightGradations = c.gradations;
        // A new context for each round, so nothing kept for DE 1 in the round before can answer
        // for this one.
        Context();
        const auto chain = DirectoryChain(1);
        EXPECT_EQ(FindAttribute<CvNlibLineFont>(chain.get())->GetLineFont(), c.pattern);
        EXPECT_DOUBLE_EQ(FindAttribute<CvNlibLineWeight>(chain.get())->GetLineWeight(), c.width);
    }
}

// A negative colour or level number is a pointer: -25 stands for the entity at DE 25 and -7 for
// the one at DE 7. What they define takes the same place in the chain that a direct value would.
TEST_F(IgesProcessingAttributesTest, PointedColoursAndLevelsAreCopiedFromTheirEntities) {
    CvIgesDirectoryEntry& entry = Line(1);
    entry.colorNumber = -25;
    entry.level = -7;
    builder.Entity(25, 314, {10.0, 20.0, 30.5, "teal"});
    // The leading 3 is the number of levels that follow. Levels are held as unsigned 32-bit
    // values, so -1 comes back as 4294967295.
    builder.Entity(7, 406, {3, -1, 4, 2000000000}, 1);
    CvNlibIges& context = Context();
    const auto chain = DirectoryChain(1);
    EXPECT_THAT(Types(chain.get()), ElementsAre(kId, kColor, kLevel));
    const auto* color = FindAttribute<CvNlibColor>(chain.get());
    EXPECT_EQ(color->GetBlue(), 30.5);
    EXPECT_THAT(LevelsOf(chain.get()), ElementsAre(4294967295u, 4u, 2000000000u));
    // The recorded chains stay the context's.
    CvNlibAttribute* recorded = nullptr;
    ASSERT_EQ(context.GetAttribute(25, recorded), 1000);
    // Compares addresses, not values. The test's chain is still alive here, so two different
    // addresses mean two separate attributes.
    EXPECT_NE(recorded, color);
    // A pointer to nothing is reported and adds nothing.
    entry.colorNumber = -99;
    // The entry is edited after the context was made and the change takes effect without a new
    // one. Level 0 gives no level attribute, which leaves the unresolved colour pointer as the one
    // thing under test.
    entry.level = 0;
    EXPECT_THAT(Types(DirectoryChain(1).get()), ElementsAre(kId));
    // The colon at the end announces a second line with the reason, so this one is looked for
    // among the calls.
    EXPECT_THAT(logger.calls,
                Contains("5 Error creating entity 99 (no directory info available):"));
}

// The records are all of type 406, and the form number decides which attribute is made, if any.
// The first parameter is the number of values that follow.
TEST_F(IgesProcessingAttributesTest, PropertyFormsMakeTheirAttributes) {
    builder.Entity(1, 406, {1, "Bracket"}, 15);
    builder.Entity(3, 406, {1, "made by hand"}, 7222);
    builder.Entity(5, 406, {2, 1.5, -2.0}, 5001);
    // The second value is the integer 2 where this form wants a real. No attribute is recorded,
    // yet the entity ends as done and nothing is logged.
    builder.Entity(7, 406, {2, 1.5, 2}, 5001);
    // The count of 3 runs past the single value. Unlike the case above this is a failure, and it
    // is reported.
    builder.Entity(9, 406, {3, 1.5}, 5001);
    // Form 3 makes no attribute and causes no message.
    builder.Entity(11, 406, {1, 2}, 3);
    builder.Entity(13, 406, {2, 5, 6}, 1);
    CvNlibIges& context = Context();
    ASSERT_EQ(context.ProcessAll(), 1000);
    // GetAttribute answers 1000 even when there is nothing recorded for the DE number, so only the
    // null pointer tells the caller that there is no chain.
    auto recorded = [&](unsigned de) {
        CvNlibAttribute* chain = nullptr;
        EXPECT_EQ(context.GetAttribute(de, chain), 1000);
        return chain;
    };
    const auto* name = static_cast<const CvNlibNameProperty*>(recorded(1));
    // The value is read only after this check has confirmed the type that the cast above assumed.
    // A null chain stops here too, since it gives an empty list.
    ASSERT_EQ(Types(name), std::vector<unsigned>{CvNlibNameProperty::kType});
    EXPECT_TRUE(name->GetName() == "Bracket");
    const auto* comment = static_cast<const CvNlibCommentProperty*>(recorded(3));
    ASSERT_EQ(Types(comment), std::vector<unsigned>{CvNlibCommentProperty::kType});
    EXPECT_TRUE(comment->GetComment() == "made by hand");
    const auto* doubles = static_cast<const CvNlibDoublesProperty*>(recorded(5));
    ASSERT_EQ(Types(doubles), std::vector<unsigned>{CvNlibDoublesProperty::kType});
    EXPECT_EQ(doubles->GetForm(), 5001u);
    EXPECT_THAT(std::vector<double>(doubles->GetDoubles().begin(), doubles->GetDoubles().end()),
                ElementsAre(1.5, -2.0));
    EXPECT_EQ(recorded(7), nullptr);
    EXPECT_EQ(recorded(9), nullptr);
    EXPECT_EQ(recorded(11), nullptr);
    EXPECT_THAT(LevelsOf(recorded(13)), ElementsAre(5u, 6u));
    // 7 and 9 both have no attribute; the state is what keeps "nothing to record" apart from
    // "could not be read".
    EXPECT_EQ(context.GetState(7), CvNlibIges::kDone);
    EXPECT_EQ(context.GetState(9), CvNlibIges::kFailed);
    // There is no colon after the form here, because no line with a reason follows.
    EXPECT_THAT(logger.calls, ElementsAre("5 Error creating entity 9 (type 406, form 5001)",
                                          "0 IGES/Nlib processing done"));
}

// Property pointers at the end of an entity's record are followed, and the attributes of the
// entities they name are attached to the object.
TEST_F(IgesProcessingAttributesTest, AssociatedPropertiesAreCopiedOntoTheEntity) {
    // A line whose record ends with no back pointers and two property pointers.
    builder.Entity(1, 110, {0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0, 2, 3, 5});
    builder.Entity(3, 406, {1, "edge"}, 15);
    // A colour definition can be named as a property too; its colour then follows the name in the
    // chain, in the order of the pointers.
    builder.Entity(5, 314, {0.0, 0.0, 100.0});
    CvIgesAITEPAHandler handler;
    CvNlibIges& context = Context(&handler);
    CvFreeFormattedData data(builder.file.GetParameters(1));
    CvFFDIterator it(data);
    // The iterator starts on the type number. Seven steps pass it and the six coordinates and stop
    // on the 0, the number of back pointers, where the associated data begins.
    for (int i = 0; i < 7; ++i)
        it++;
    CvNlibPoint object(0, 0, 0);
    // This overload attaches the attributes to the object. The one in the next test returns them
    // as a chain.
    ASSERT_EQ(Processor(1).ReadAssociatedAttributes(&object, it), 1000);
    EXPECT_THAT(Types(object.GetFirstAttribute()), ElementsAre(CvNlibNameProperty::kType, kColor));
    EXPECT_EQ(handler.GetInfos().size(), 1u);
    // Following the pointer marks entity 3 as used by another entity.
    EXPECT_TRUE(context.EntityUsedAsComponent(3));
}

// Bad associated data costs only that data: the call still answers 1000 with a null chain, so the
// entity itself need not fail.
TEST_F(IgesProcessingAttributesTest, UnreadableAssociatedDataIsAWarning) {
    // Two steps from the type number lead to 1.5, a real where the number of back pointers
    // belongs.
    builder.Entity(1, 110, {0.0, 1.5});
    // Here the same two steps lead to a count of 5 with just one value after it.
    builder.Entity(3, 110, {0.0, 5, 1});
    Context();
    for (unsigned de : {1u, 3u}) {
        SCOPED_TRACE(de);
        CvFFDIterator it(builder.file.GetParameters(de));
        it++;
        it++;
        CvNlibAttribute* chain = nullptr;
        EXPECT_EQ(Processor(de).ReadAssociatedAttributes(it, chain), 1000);
        EXPECT_EQ(chain, nullptr);
    }
    EXPECT_THAT(logger.calls,
                ElementsAre("4 Problem reading associated data, entity 1 (no directory info "
                            "available)",
                            "4 Problem reading associated data, entity 3 (no directory info "
                            "available)"));
}

// After the count and the name, each record holds 0 back pointers and 1 property pointer.
// Processing 1 requests 3, which requests 1 while it is still being made. The error is reported
// for 1, the entity asked for a second time, and 3 causes no message of its own.
TEST_F(IgesProcessingAttributesTest, PropertiesThatReferToEachOtherAreReportedOnceAndStop) {
    // 1 names 3 as its property, 3 names 1; 5 names itself.
    builder.Entity(1, 406, {1, "one", 0, 1, 3}, 15);
    builder.Entity(3, 406, {1, "three", 0, 1, 1}, 15);
    builder.Entity(5, 406, {1, "five", 0, 1, 5}, 15);
    CvNlibIges& context = Context();
    ASSERT_EQ(context.ProcessAll(), 1000);
    EXPECT_THAT(logger.calls,
                ElementsAre("5 Error creating entity 1 (type 406, form 15):",
                            "6 Entity definition is recursive",
                            "5 Error creating entity 5 (type 406, form 15):",
                            "6 Entity definition is recursive", "0 IGES/Nlib processing done"));
    // Being part of a cycle costs the link, not the attribute: each of the three still has a
    // recorded chain.
    for (unsigned de : {1u, 3u, 5u}) {
        CvNlibAttribute* chain = nullptr;
        EXPECT_EQ(context.GetAttribute(de, chain), 1000);
        EXPECT_NE(chain, nullptr);
    }
}

// A layer group adds a level to those members that no other entity requested. The composite at 9
// comes after the group in DE order, yet its request for 7 counts, which works because groups are
// handled last.
TEST_F(IgesProcessingAttributesTest, LayerGroupsPutTheirLevelOnUnrequestedMembers) {
    // The first value says that five members follow. 99 names no entity and -3 is negative; both
    // are passed over without a message.
    CvIgesDirectoryEntry& group = builder.Entity(1, 402, {5, 3, 5, 7, 99, -3}, 1);
    group.entityLabel = "   LAYER";
    // The subscript makes the level the members get: 100000000 + 7 = 100000007.
    group.entitySubscriptNumber = 7;
    for (unsigned de : {3u, 5u, 7u})
        builder.Entity(de, 116, {0.0, 0.0, 0.0}).subordinateEntitySwitch = 1;
    // The member already has a level of its own. The group's level is added behind it and does not
    // replace it.
    builder.file.GetDirectory(3).level = 12;
    // A composite requests the point at 7.
    builder.Entity(9, 102, {2, 7, 11});
    builder.Entity(11, 110, {0.0, 0.0, 0.0, 1.0, 0.0, 0.0});
    CvNlibIges& context = Context();
    ASSERT_EQ(context.ProcessAll(), 1000);
    CvNlibObject* withLevel = nullptr;
    CvNlibObject* plain = nullptr;
    CvNlibObject* requested = nullptr;
    ASSERT_EQ(context.GetObjectNoProcess(3, withLevel), 1000);
    ASSERT_EQ(context.GetObjectNoProcess(5, plain), 1000);
    ASSERT_EQ(context.GetObjectNoProcess(7, requested), 1000);
    EXPECT_THAT(LevelsOf(withLevel->GetFirstAttribute()), ElementsAre(12u, 100000007u));
    EXPECT_THAT(LevelsOf(plain->GetFirstAttribute()), ElementsAre(100000007u));
    EXPECT_THAT(LevelsOf(requested->GetFirstAttribute()), IsEmpty());
    // Giving 3 the group's level goes with making it independent, from 1 to 0. The requested point
    // at 7 keeps its switch and gets no level.
    EXPECT_EQ(builder.file.GetDirectory(3).subordinateEntitySwitch, 0);
    EXPECT_EQ(builder.file.GetDirectory(7).subordinateEntitySwitch, 1);
    EXPECT_THAT(logger.calls, ElementsAre("0 Marking unused dependent entity 3 independent",
                                          "0 Marking unused dependent entity 5 independent",
                                          "0 IGES/Nlib processing done"));
}

// A member that an earlier group made independent, or that was independent from the start, is
// not reported again.
TEST_F(IgesProcessingAttributesTest, MarkingIsReportedOnlyWhenTheStatusChanges) {
    // These groups have no LAYER label, so making members independent does not depend on one.
    builder.Entity(1, 402, {2, 5, 7}, 7);
    builder.Entity(3, 402, {2, 5, 7}, 7);
    builder.Entity(5, 116, {0.0, 0.0, 0.0}).subordinateEntitySwitch = 1;
    builder.Entity(7, 116, {0.0, 0.0, 0.0});
    ASSERT_EQ(Context().ProcessAll(), 1000);
    EXPECT_EQ(builder.file.GetDirectory(5).subordinateEntitySwitch, 0);
    EXPECT_THAT(logger.calls, ElementsAre("0 Marking unused dependent entity 5 independent",
                                          "0 IGES/Nlib processing done"));
}

TEST_F(IgesProcessingAttributesTest, AssociativitiesRunAfterEveryOtherEntity) {
    // The group comes first but its member is requested, through a property pointer, by the
    // entity after it; other forms are ignored; a group past its record fails.
    builder.Entity(1, 402, {1, 5}, 7);
    builder.Entity(3, 406, {1, "named", 0, 1, 5}, 15);
    builder.Entity(5, 406, {1, "name"}, 15).subordinateEntitySwitch = 1;
    builder.Entity(7, 402, {1, 5}, 2);
    builder.Entity(9, 402, {4, 5}, 14);
    CvNlibIges& context = Context();
    ASSERT_EQ(context.ProcessAll(), 1000);
    EXPECT_THAT(logger.calls, ElementsAre("5 Error creating entity 9 (type 402, form 14)",
                                          "0 IGES/Nlib processing done"));
    // Had the group at 1 been handled in DE order, nothing would have requested 5 yet and this
    // switch would be 0 by now.
    EXPECT_EQ(builder.file.GetDirectory(5).subordinateEntitySwitch, 1);
}

// Repeats a whole run under allocation failures. Each run must end either with success or with the
// out-of-memory status 1002, never with some other error.
TEST_F(IgesProcessingAttributesTest, RunningOutOfMemoryAnywhereEndsCleanly) {
    // The records lead through a colour and a level found by pointer, a property that names
    // another one, levels, doubles and a layer group, so that a failure can land in each of these
    // paths.
    CvIgesDirectoryEntry& line = builder.Entity(1, 110, {0.0, 0, 2, 3, 5});
    line.colorNumber = -5;
    line.level = -7;
    builder.Entity(3, 406, {1, "edge", 0, 1, 5}, 15);
    builder.Entity(5, 314, {0.0, 0.0, 100.0, "blue"});
    builder.Entity(7, 406, {2, 1, 2}, 1);
    builder.Entity(9, 406, {2, 1.0, 2.0}, 5001);
    builder.Entity(11, 402, {1, 1}, 1).entityLabel = "   LAYER";
    const unsigned runs = sx::test::ForEachAllocationFailure([&](unsigned) {
        RecordingLogger messages;
        // The context is made inside the callback, so nothing left over from a failed run reaches
        // the next one.
        CvNlibIges context(builder.file, workspace(), nullptr, messages, false, nullptr);
        const long status = context.ProcessAll();
        CvNlibAttribute* chain = nullptr;
        if (status == 1000) {
            CvNlibIgesProcessor processor(context, 1, builder.file.GetGlobalSection(),
                                          builder.file.GetDirectory(1),
                                          builder.file.GetParameters(1));
            const long made =
                processor.MakeAttributesFromDirectory(builder.file.GetDirectory(1), chain);
            // The failure can also fall into this step after ProcessAll has succeeded, so both
            // outcomes are accepted.
            EXPECT_TRUE(made == 1000 || made == 1002) << made;
        } else {
            EXPECT_EQ(status, 1002);
        }
        // Runs on both paths. After a failed ProcessAll the chain is still null, and deleting null
        // does nothing.
        delete chain;
    });
    // Guards against a loop that ends after a run or two, in which case the checks above would
    // have covered next to nothing.
    EXPECT_GT(runs, 10u);
}

} // namespace
