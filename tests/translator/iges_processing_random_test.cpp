/*
 * Builds small entity files from one seeded generator and drives them through the whole processing
 * context. Each round fills a file model first, then counts, collects the notes, processes
 * everything and finally rebuilds the directory attributes of each entity that has data. The
 * generator is passed by reference through the helpers, so adding or removing one draw changes
 * every value after it.
 */
#include "cv_test.h"
#include "recording_logger.h"

#include "CvHeaderInfo.h"
#include "CvNlibIgesProcessor.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"

#include <random>
#include <string>

using sx::test::RecordingLogger;

namespace {

// Files of entities that point at each other at random, themselves included, with counts,
// pointers and kinds of values that are often wrong: processing, counting and the header notes
// must end with a status every time.
class IgesProcessingRandomTest : public CvTest {};

constexpr int kTypes[] = {110, 116, 124, 184, 186, 212, 308, 314, 402, 406, 408, 514, 106};
constexpr int kForms[] = {0, 1, 2, 7, 12, 14, 15, 5001, 7222, 10000};
constexpr unsigned kEntities = 12;

// Draws from -24 to 26, while the entities sit at the odd numbers 1 to 23. Negative, zero, even
// and too large pointers therefore turn up beside good ones.
int RandomPointer(std::mt19937& random) {
    std::uniform_int_distribution<int> pick(-2 * int(kEntities), 2 * int(kEntities) + 2);
    return pick(random);
}

// Cases 0 to 3 come up once in ten draws each; the other six draws in ten give a pointer.
void AddRandomValue(std::mt19937& random, CvFreeFormattedData& data) {
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0:
        EXPECT_EQ(data.AddReal(std::uniform_real_distribution<double>(-5, 5)(random)), 1000);
        return;
    case 1:
        EXPECT_EQ(data.AddString("   LAYER"), 1000);
        return;
    case 2:
        EXPECT_EQ(data.AddDefault(), 1000);
        return;
    case 3:
        EXPECT_EQ(data.AddInteger(std::uniform_int_distribution<int>(-3, 2000000000)(random)),
                  1000);
        return;
    default:
        EXPECT_EQ(data.AddInteger(RandomPointer(random)), 1000);
    }
}

// The values of a record of the entity's layout, ending with one property pointer, so that
// entities really refer to each other.
void AddWellFormedValues(std::mt19937& random, const CvIgesDirectoryEntry& entry,
                         CvFreeFormattedData& data) {
    // Drawn for every type though only the last branch uses it.
    const int pointers = std::uniform_int_distribution<int>(0, 3)(random);
    if (entry.entityType == 314) {
        for (double value : {10.0, 20.0, 30.0})
            EXPECT_EQ(data.AddReal(value), 1000);
        EXPECT_EQ(data.AddString("colour"), 1000);
    } else if (entry.entityType == 406 && entry.formNumber != 1) {
        EXPECT_EQ(data.AddInteger(1), 1000);
        // Forms 5001 and 10000 get a real number; 7222 gets a string like the low forms.
        if (entry.formNumber > 5000 && entry.formNumber != 7222)
            EXPECT_EQ(data.AddReal(1.5), 1000);
        else
            EXPECT_EQ(data.AddString("name"), 1000);
    } else {
        // The count matches the pointers that follow, so only their targets can be wrong.
        EXPECT_EQ(data.AddInteger(pointers), 1000);
        for (int i = 0; i < pointers; ++i)
            EXPECT_EQ(data.AddInteger(RandomPointer(random)), 1000);
    }
    // An empty first group, then a group of one with its pointer.
    for (int value : {0, 1, RandomPointer(random)})
        EXPECT_EQ(data.AddInteger(value), 1000);
}

void MakeRandomFile(std::mt19937& random, CvIgesFile& file) {
    auto pick = [&](const auto& table) {
        return table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(random)];
    };
    for (unsigned i = 0; i < kEntities; ++i) {
        const unsigned de = 2 * i + 1;
        CvIgesDirectoryEntry entry;
        entry.entityType = pick(kTypes);
        entry.formNumber = pick(kForms);
        // The remainder keeps the sign: -14 gives -4, so colours run from -9 to 9.
        entry.colorNumber = RandomPointer(random) % 10;
        entry.level = RandomPointer(random);
        entry.transformationMatrix =
            std::uniform_int_distribution<int>(0, 3)(random) == 0 ? RandomPointer(random) : 0;
        entry.subordinateEntitySwitch = std::uniform_int_distribution<int>(0, 3)(random);
        entry.entityUseFlag = std::uniform_int_distribution<int>(0, 2)(random);
        entry.lineFontPattern = RandomPointer(random);
        entry.entityLabel = "   LAYER";
        ASSERT_EQ(file.SetDirectoryData(de, entry), 1000);
        // One entity in ten keeps its directory entry but gets no parameter record.
        if (std::uniform_int_distribution<int>(0, 9)(random) == 0)
            continue;
        CvFreeFormattedData data;
        ASSERT_EQ(data.AddInteger(entry.entityType), 1000);
        if (random() % 2 == 0)
            AddWellFormedValues(random, entry, data);
        else
            for (int v = std::uniform_int_distribution<int>(0, 14)(random); v > 0; --v)
                AddRandomValue(random, data);
        ASSERT_EQ(file.SetParameterData(de, data), 1000);
    }
}

TEST_F(IgesProcessingRandomTest, EveryFileEndsWithAStatus) {
    // The fixed seed makes a failure repeatable, but a round depends on the draws of all rounds
    // before it and cannot be run alone.
    std::mt19937 random(20261213);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        CvIgesFile file;
        MakeRandomFile(random, file);
        CvNlibStack workspace;
        CvIgesAITEPAHandler handler;
        RecordingLogger logger;
        // Even rounds pass true and odd rounds false, so both settings meet random files.
        CvNlibIges context(file, workspace(), &handler, logger, round % 2 == 0, nullptr);
        unsigned counts[6] = {};
        const long counted =
            context.CountAll(counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]);
        EXPECT_TRUE(counted == 1000 || counted == 1001 || counted == 2021) << counted;
        CvHeaderInfo header;
        const long notes = context.GetNotes(header);
        EXPECT_TRUE(notes == 1000 || notes == 1001 || notes == 2021) << notes;
        // Unlike counting and the notes, processing must return 1000 however wrong single entities
        // are.
        ASSERT_EQ(context.ProcessAll(), 1000);
        for (unsigned de = 1; de < 2 * kEntities; de += 2) {
            if (!file.DataPresent(de))
                continue;
            CvNlibIgesProcessor processor(context, de, file.GetGlobalSection(),
                                          file.GetDirectory(de), file.GetParameters(de));
            // The test owns the returned chain; deleting it is harmless if it stayed null.
            CvNlibAttribute* chain = nullptr;
            EXPECT_EQ(processor.MakeAttributesFromDirectory(file.GetDirectory(de), chain), 1000);
            delete chain;
            // Checked after the attributes are made, so it also catches an entity that this second
            // pass left half processed.
            EXPECT_NE(context.GetState(de), CvNlibIges::kInProgress);
        }
    }
}

} // namespace
