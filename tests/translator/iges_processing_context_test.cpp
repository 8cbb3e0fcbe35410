/*
 * Checks the processing context by itself, without running a whole file through it. Rules about
 * the sending system are derived from strings in the global section, objects and attribute chains
 * are stored and found by DE number, associated data is passed on to a handler, and general notes
 * are collected into a header. Several tests settle ownership: the context takes over the objects
 * and chains it is given, even when it cannot store them, so the test must not delete those
 * itself.
 */
#include "cv_test.h"
#include "iges_entity_builder.h"
#include "recording_logger.h"

#include "CvHeaderInfo.h"
#include "CvIgesNote.h"
#include "CvNlibIgesProcessorContext.h"
#include "CvNlibObject.h"
#include "CvNlibObjectAttributes.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using sx::test::IgesFileBuilder;
using sx::test::IgesValue;
using sx::test::RecordingLogger;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class IgesProcessingContextTest : public CvTest {
protected:
    IgesFileBuilder builder;
    RecordingLogger logger;
};

// Two sender strings and then the expected answers, in the order in which the loop asks for them.
struct SenderCase {
    const char* nativeSystemId;
    const char* preprocessorVersion;
    bool physicallyDependent;
    bool proEngineer;
    bool ignore128;
    bool radians;
    bool surfaceOnly;
};

TEST_F(IgesProcessingContextTest, SenderRulesCompareLeadingCharacters) {
    // A match needs the exact leading characters. A blank inside the name, a missing last letter
    // or a letter in the wrong case is enough to miss a rule, while whatever follows the matched
    // part, such as a version, does not matter. The last two empty strings show the answers when
    // no rule applies.
    const SenderCase cases[] = {
        {"SolidWorks 2005", "x", true, false, false, false, true},
        {"Solid Works 2005", "x", false, false, false, false, true},
        {"Pro/ENGINEER Wildfire", "x", false, true, false, false, true},
        {"Dr.PICZA3", "x", false, false, true, false, true},
        {"Dr.PICZ", "x", false, false, false, false, true},
        {"x", "AutoCAD 2004", false, false, false, true, false},
        {"x", "Corvane 1.2", false, false, false, false, false},
        {"x", "Autocad", false, false, false, false, true},
        {"", "", false, false, false, false, true},
    };
    for (const SenderCase& c : cases) {
        SCOPED_TRACE(std::string(c.nativeSystemId) + " / " + c.preprocessorVersion);
        CvIgesFile file;
        file.GetGlobalSection().nativeSystemId = c.nativeSystemId;
        file.GetGlobalSection().preprocessorVersion = c.preprocessorVersion;
        // A logger for each case, so that a warning from one sender cannot be counted against the
        // next.
        RecordingLogger messages;
        CvNlibIges context(file, nullptr, nullptr, messages, false, nullptr);
        EXPECT_EQ(context.EnsureSubfigureComponentsArePhysicallyDependent(), c.physicallyDependent);
        EXPECT_EQ(context.IsProEngineerSender(), c.proEngineer);
        EXPECT_EQ(context.ShouldIgnore128TrimmingInfo(), c.ignore128);
        EXPECT_EQ(context.IsConeSemiAngleInRadians(), c.radians);
        EXPECT_EQ(context.IsFaceOrientationSurfaceOnly(), c.surfaceOnly);
        // Holds for each sender in the table, so there is no column for it.
        EXPECT_TRUE(context.ShouldUseNlibAssembly());
        // The radians rule is the one that logs a warning; matching another rule leaves the log
        // empty.
        if (c.radians)
            EXPECT_THAT(messages.calls,
                        ElementsAre("4 AutoCAD file detected, now expecting radians in type "
                                    "194 cones"));
        else
            EXPECT_THAT(messages.calls, IsEmpty());
    }
}

TEST_F(IgesProcessingContextTest, ObjectStoreReplacesWithoutDeletingAndOwnsWhatItHolds) {
    CvNlibIges context(builder.file, nullptr, nullptr, logger, false, nullptr);
    auto* first = new CvNlibPoint(1, 2, 3);
    auto* second = new CvNlibPoint(4, 5, 6);
    EXPECT_EQ(context.AddObject(5, first), 1000);
    // Replacing an entry hands the old object back to the caller. The new one belongs to the
    // context, so the test deletes only the first.
    EXPECT_EQ(context.AddObject(5, second), 1000);
    delete first; // replaced, so still ours
    EXPECT_EQ(context.AddObject(3, nullptr), 1000);

    CvNlibObject* found = nullptr;
    EXPECT_EQ(context.GetObjectNoProcess(5, found), 1000);
    EXPECT_EQ(found, second);
    // DE 3 has a null entry and DE 7 has none, and both answer 1001. The output pointer keeps its
    // earlier value, so a caller has to go by the status.
    EXPECT_EQ(context.GetObjectNoProcess(3, found), 1001);
    EXPECT_EQ(context.GetObjectNoProcess(7, found), 1001);
    EXPECT_EQ(found, second);
    EXPECT_TRUE(context.IsObjectPresent(5));
    EXPECT_FALSE(context.IsObjectPresent(3));

    std::vector<unsigned> order;
    // The walk follows DE order, not the order of adding, and it includes the null entry at 3.
    for (auto* pair = context.BeginObjects(); pair != context.EndObjects(); ++pair)
        order.push_back(pair->first);
    EXPECT_THAT(order, ElementsAre(3u, 5u));
}

// The object is taken over even when there is no memory for its entry, so the test does not delete
// it after the 1002.
TEST_F(IgesProcessingContextTest, StoreThatCannotGrowDeletesTheObjectAndFails) {
    CvNlibIges context(builder.file, nullptr, nullptr, logger, false, nullptr);
    auto* point = new CvNlibPoint(1, 2, 3);
    // Armed only after the point exists, so the allocation that fails is the store's own.
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(context.AddObject(1, point), 1002);
    sx::test::AllocationFailure::Disarm();
}

TEST_F(IgesProcessingContextTest, AttributeChainsAreOwnedAndReplaced) {
    CvNlibIges context(builder.file, nullptr, nullptr, logger, false, nullptr);
    EXPECT_EQ(context.AddAttribute(9, new CvNlibColor(1, 2, 3)), 1000);
    // Unlike a replaced object, a replaced chain is the context's to delete; the test keeps no
    // pointer to the first one.
    EXPECT_EQ(context.AddAttribute(9, new CvNlibLineWeight), 1000);

    // A fresh context has an empty store, so adding the first chain has to allocate.
    CvNlibIges failing(builder.file, nullptr, nullptr, logger, false, nullptr);
    auto* weight = new CvNlibLineWeight;
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(failing.AddAttribute(11, weight), 1002);
    sx::test::AllocationFailure::Disarm();
}

TEST_F(IgesProcessingContextTest, AssociatedDataGoesToTheHandlerWhenThereIsOne) {
    CvIgesAITEPAInfo info;
    info.propertyPointers.push_back(7);
    ASSERT_EQ(info.IsOkay(), 1000);
    CvNlibIges withoutHandler(builder.file, nullptr, nullptr, logger, false, nullptr);
    // Having no handler is not an error.
    EXPECT_EQ(withoutHandler.SetAssociatedData(3, info), 1000);

    CvIgesAITEPAHandler handler;
    CvNlibIges context(builder.file, nullptr, &handler, logger, false, nullptr);
    EXPECT_EQ(context.SetAssociatedData(3, info), 1000);
    // A second info for the same DE number is refused with 1001, and the handler keeps the one it
    // has.
    EXPECT_EQ(context.SetAssociatedData(3, info), 1001);
    EXPECT_EQ(handler.GetInfos().size(), 1u);
}

// A general-note string: NC, WT, HT, FC, SL, A, M, VH, XS, YS, ZS, TEXT.
#define NOTE_STRING(text) 5, 1.0, 2.0, 0, 0.0, 0.0, 0, 0, 0.0, 0.0, 0.0, text

TEST_F(IgesProcessingContextTest, GeneralNotesBecomeHeaderNotesInDEOrder) {
    builder.Entity(5, 212, {1, NOTE_STRING("third")});
    // Added after DE 5, but its notes come out first. The record holds two strings and gives two
    // notes, in record order.
    builder.Entity(1, 212, {2, NOTE_STRING("first"), NOTE_STRING("second")});
    builder.Entity(3, 110, {0.0, 0.0, 0.0, 1.0, 1.0, 1.0});
    // A note with a directory entry but no parameters adds nothing and does not make the call
    // fail.
    builder.DirectoryOnly(7, 212);
    CvNlibIges context(builder.file, nullptr, nullptr, logger, false, nullptr);
    CvHeaderInfo header;
    ASSERT_EQ(context.GetNotes(header), 1000);
    std::vector<std::string> texts;
    for (CvGenericNote* note : header.GetNotes()) {
        const CvStdString& text = static_cast<CvIgesNote*>(note)->GetString();
        texts.emplace_back(text.begin(), text.end());
    }
    EXPECT_THAT(texts, ElementsAre("first", "second", "third"));
}

// A general note that cannot be read is left out whole with a warning; the notes around it stay.
TEST_F(IgesProcessingContextTest, BadGeneralNotesAreLeftOut) {
    struct Case {
        const char* name;
        // An initializer_list only refers to its values. They last as long as the cases array,
        // because it is initialised directly from the braces.
        std::initializer_list<IgesValue> values;
    };
    // In the second case the first string can be read, yet "kept" must not show up, because the
    // note goes as a whole. The count of 2000000000 has to be held against the length of the
    // record.
    const Case cases[] = {
        {"real where an integer belongs",
         {1, 2.5, 1.0, 2.0, 0, 0.0, 0.0, 0, 0, 0.0, 0.0, 0.0, "x"}},
        {"integer where the text belongs", {2, NOTE_STRING("kept"), NOTE_STRING(4)}},
        {"count past the record", {2000000000, NOTE_STRING("x")}},
        {"negative count", {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IgesFileBuilder local;
        local.Entity(1, 212, {1, NOTE_STRING("before")});
        local.Entity(3, 212, c.values);
        local.Entity(5, 212, {1, NOTE_STRING("after")});
        sx::test::RecordingLogger recorder;
        CvNlibIges context(local.file, nullptr, nullptr, recorder, false, nullptr);
        CvHeaderInfo header;
        // An unreadable note does not change the status; the warning is the only sign of it.
        EXPECT_EQ(context.GetNotes(header), 1000);
        std::vector<std::string> texts;
        for (CvGenericNote* note : header.GetNotes()) {
            const CvStdString& text = static_cast<CvIgesNote*>(note)->GetString();
            texts.emplace_back(text.begin(), text.end());
        }
        EXPECT_THAT(texts, ElementsAre("before", "after"));
        EXPECT_THAT(recorder.calls, ElementsAre("4 General note 3 cannot be read and is left out"));
    }
}

#undef NOTE_STRING

} // namespace
