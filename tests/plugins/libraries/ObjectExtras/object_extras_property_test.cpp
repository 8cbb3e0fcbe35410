// ObjectExtras' property store through its script functions: flag groups and
// their bits, named entries and the array handed to scripts, the type asked
// for its properties, failed allocations, and the life cycle.
#include "ObjectExtrasFixture.h"

#include "simhost/HostText.h"

#include "HostRoutines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace simhost;

namespace {

enum SubCommand : uint32_t {
    kSetBit = 0,
    kSetByte = 1,
    kObjectBit = 2,
    kObjectByte = 3,
    kSetFlagBit = 4,
    kSetFlagByte = 5,
    kFlagBit = 6,
    kFlagByte = 7,
    kEraseRecord = 8,
    kClearRecords = 9,
    kEraseFlags = 10,
    kClearFlags = 11,
    kSendObjectEvent = 12,
    kObjectTypeKey = 13,
    kSendTypeEvent = 14,
    kInsertEntry = 15,
    kObjectEntries = 16,
    kObjectEntryValue = 17,
    kAppendEntry = 18,
    kIndexTypeKey = 19,
    kTypeEntries = 20,
    kIndexBit = 21,
    kIndexByte = 22,
};

struct Entry {
    int32_t id;
    int32_t value;
    std::string name;
    bool operator==(const Entry&) const = default;
};

class ObjectExtrasPropertyTest : public ObjectExtrasFixture {
protected:
    // The property's answer as slot 3 holds it, and the result.
    struct Read {
        bool found;
        int32_t value;
    };

    Read ReadBack(uint32_t subCommand, int32_t typeOrIndex, int32_t number) {
        const LibraryCallBlock block = Property(subCommand, {typeOrIndex, number});
        return {BooleanResult(block), SlotLong(block.slots[3])};
    }

    bool Insert(int32_t type, int32_t position, int32_t id, const std::string& name) {
        LibraryCallBlock block = Block({type, position, id, id * 10}, 1);
        SetSlotWord(block.slots[0], kInsertEntry);
        SetSlotText(block.slots[5], name);
        CallOn(kPropertyCommand, block);
        return BooleanResult(block);
    }

    bool Append(int32_t type, int32_t id, const std::string& name) {
        LibraryCallBlock block = Block({type, id, id * 10}, 1);
        SetSlotWord(block.slots[0], kAppendEntry);
        SetSlotText(block.slots[4], name);
        CallOn(kPropertyCommand, block);
        return BooleanResult(block);
    }

    // The entries that sub-command 20 lists for the type, read from the
    // array at the address it answers.
    std::vector<Entry> Entries(int32_t type) {
        const LibraryCallBlock block = Property(kTypeEntries, {type});
        const uint32_t address = SlotWord(block.slots[2]);
        const int16_t count = SlotShort(block.slots[3]);
        std::vector<Entry> entries;
        if (!BooleanResult(block)) {
            EXPECT_EQ(address, 0u);
            EXPECT_EQ(count, 0);
            return entries;
        }
        EXPECT_TRUE(host->Memory().Holds(address, size_t(count) * 136));
        for (int16_t i = 0; i < count; ++i) {
            const auto* bytes = reinterpret_cast<const char*>(uintptr_t{address} + 136u * i);
            Entry entry;
            std::memcpy(&entry.id, bytes, 4);
            std::memcpy(&entry.value, bytes + 4, 4);
            EXPECT_EQ(bytes[135], '\0');
            entry.name = bytes + 8;
            entries.push_back(entry);
        }
        return entries;
    }
};

// Writes through one property number and reads through another: positions
// in the groups, the low byte of a value, bits that two numbers share,
// numbers outside the tables, and the two maps kept apart.
TEST_F(ObjectExtrasPropertyTest, GroupBytesAndBitsReadBackThroughTheStore) {
    struct Case {
        const char* what;
        uint32_t set;
        int32_t setNumber;
        int32_t value;
        bool setResult;
        uint32_t read;
        int32_t readNumber;
        Read expected;
    };
    const Case cases[] = {
        {"a byte reads back", kSetByte, 3, 42, true, kIndexByte, 3, {true, 42}},
        {"only the low byte is kept, read sign-extended",
         kSetByte,
         1,
         0x1FF,
         true,
         kIndexByte,
         1,
         {true, -1}},
        {"bit 2 of group 1 is 4 in its byte", kSetBit, 4, 1, true, kIndexByte, 2, {true, 4}},
        {"properties 8 and 9 share group 1 bit 4", kSetBit, 8, 1, true, kIndexBit, 9, {true, 1}},
        {"number 11 is group 0 bit 0", kSetBit, 11, 1, true, kIndexByte, 1, {true, 1}},
        {"number 12 is outside the table", kSetBit, 12, 1, false, kIndexBit, 12, {false, 0}},
        {"a group never written is not found", kSetByte, 1, 9, true, kIndexByte, 10, {false, 0}},
        {"flag number 3 is bit 2", kSetFlagBit, 3, 1, true, kFlagByte, 1, {true, 4}},
        {"flag number 4 is outside the table", kSetFlagBit, 4, 1, false, kFlagBit, 4, {false, 0}},
        {"a flag byte is read per bit", kSetFlagByte, 2, 2, true, kFlagBit, 2, {true, 1}},
        {"flags are not record properties", kSetFlagByte, 1, 7, true, kIndexByte, 1, {false, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool flagRead = c.read == kFlagBit || c.read == kFlagByte;
        const int32_t readKey = flagRead ? kTreeKey : kTreeIndex;
        EXPECT_EQ(BooleanResult(Property(c.set, {kTreeKey, c.setNumber, c.value})), c.setResult);
        const Read read = ReadBack(c.read, readKey, c.readNumber);
        EXPECT_EQ(read.found, c.expected.found);
        EXPECT_EQ(read.value, c.expected.value);
        Property(kClearRecords, {});
        Property(kClearFlags, {});
    }
}

TEST_F(ObjectExtrasPropertyTest, ClearingABitKeepsTheOthersOfItsGroup) {
    Property(kSetByte, {kTreeKey, 5, 3});
    Property(kSetBit, {kTreeKey, 6, 0});
    EXPECT_EQ(ReadBack(kIndexBit, kTreeIndex, 5).value, 1);
    EXPECT_EQ(ReadBack(kIndexBit, kTreeIndex, 6).value, 0);
    Property(kEraseRecord, {kTreeKey});
    EXPECT_FALSE(ReadBack(kIndexBit, kTreeIndex, 5).found);
    Property(kSetFlagByte, {kTreeKey, 1, 5});
    Property(kEraseFlags, {kTreeKey});
    EXPECT_FALSE(ReadBack(kFlagByte, kTreeKey, 1).found);
}

// Objects find their type: a plug-in object through its plug-in type index,
// a built-in object by its type code, and a handle that is no object not at
// all (the store is then not asked).
TEST_F(ObjectExtrasPropertyTest, ObjectsReadTheRecordOfTheirType) {
    Property(kSetByte, {kTreeKey, 1, 7});
    Property(kSetByte, {3, 1, 9});
    const int32_t oak = static_cast<int32_t>(Object("Oak"));
    const int32_t box = static_cast<int32_t>(Object("Box"));
    EXPECT_EQ(SlotLong(Property(kObjectTypeKey, {oak}).slots[3]), kTreeKey);
    EXPECT_EQ(ReadBack(kObjectByte, oak, 1).value, 7);
    EXPECT_EQ(ReadBack(kObjectByte, box, 1).value, 9);
    EXPECT_EQ(ReadBack(kObjectBit, box, 1).value, 1);

    const size_t eventsBefore = host->TypeEvents().sent.size();
    const LibraryCallBlock noObject = Property(kObjectTypeKey, {0x7FFF0000});
    EXPECT_FALSE(BooleanResult(noObject));
    EXPECT_EQ(SlotLong(noObject.slots[3]), 0);
    const Read noType = ReadBack(kObjectByte, 0x7FFF0000, 1);
    EXPECT_FALSE(noType.found);
    EXPECT_EQ(noType.value, 0);
    EXPECT_EQ(host->TypeEvents().sent.size(), eventsBefore);

    // A plug-in's parameter format stands for the plug-in's type; any other
    // record format for none.
    const auto format = [&](const std::string& plugin) {
        PluginDefinition definition;
        definition.name = plugin;
        host->DefinePlugin(definition);
        const std::string name = std::string(1, char(plugin.size())) + plugin;
        return static_cast<int32_t>(
            HostGetPluginFormat(host->Callback(), reinterpret_cast<intptr_t>(name.data()), 0));
    };
    const int32_t treeFormat = format("Tree");
    const int32_t bushFormat = format("Bush");
    host->RemovePlugin("Bush");
    EXPECT_EQ(SlotLong(Property(kObjectTypeKey, {treeFormat}).slots[3]), kTreeKey);
    EXPECT_EQ(ReadBack(kObjectByte, treeFormat, 1).value, 7);
    EXPECT_EQ(SlotLong(Property(kObjectTypeKey, {bushFormat}).slots[3]), 0);

    const LibraryCallBlock keyOfIndex = Property(kIndexTypeKey, {5});
    EXPECT_TRUE(BooleanResult(keyOfIndex));
    EXPECT_EQ(SlotLong(keyOfIndex.slots[3]), -7);
}

// A type without a record is asked once, through event 5, to declare its
// properties; what it writes during the event is read when it answers 0.
TEST_F(ObjectExtrasPropertyTest, ATypeWithoutARecordIsAskedOnce) {
    for (const int32_t answer : {0, 1}) {
        SCOPED_TRACE(answer);
        Property(kClearRecords, {});
        int asked = 0;
        HandleType(kTreeKey, [&](const TypeEvent& event, int32_t& dataOut) {
            ++asked;
            EXPECT_EQ(event.subCode, 6);
            EXPECT_EQ(event.typeIndex, kTreeIndex);
            EXPECT_EQ(event.event, 5);
            EXPECT_EQ(event.object, 0);
            Property(kSetBit, {kTreeKey, 2, 1});
            dataOut = answer;
            return true;
        });
        const Read read = ReadBack(kIndexBit, kTreeIndex, 2);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(read.found, answer == 0);
        EXPECT_EQ(read.value, answer == 0 ? 1 : 0);
        // The record is there now: no second question.
        ReadBack(kIndexBit, kTreeIndex, 2);
        EXPECT_EQ(asked, 1);
    }
    // A type that cannot be asked (no handler) has nothing.
    EXPECT_FALSE(ReadBack(kIndexByte, 9, 1).found);
    // Flags never ask.
    EXPECT_FALSE(ReadBack(kFlagBit, 9, 1).found);
    EXPECT_EQ(host->TypeEvents().sent.size(), 3u);
}

// Events go to the type when the property that enables them is set: event
// 12 by group 3 bit 0, event 27 by group 3 bit 1; plug-in types through
// sub-code 6, built-in types through sub-code 14.
TEST_F(ObjectExtrasPropertyTest, EventsReachTypesThatEnableThem) {
    std::vector<TypeEvent> delivered;
    const auto handler = [&](const TypeEvent& event, int32_t& dataOut) {
        delivered.push_back(event);
        dataOut = event.dataIn + 100;
        return true;
    };
    HandleType(kTreeKey, handler);
    HandleType(3, handler);
    Property(kSetByte, {kTreeKey, 5, 0});
    Property(kSetByte, {kTreeKey, 6, 2}); // group 3 byte 2
    Property(kSetBit, {3, 5, 1});

    LibraryCallBlock disabled = Property(kSendTypeEvent, {kTreeKey, 12, 7});
    EXPECT_FALSE(BooleanResult(disabled));
    EXPECT_EQ(SlotLong(disabled.slots[3]), 7);
    LibraryCallBlock enabled = Property(kSendTypeEvent, {kTreeKey, 27, 7});
    EXPECT_TRUE(BooleanResult(enabled));
    EXPECT_EQ(SlotLong(enabled.slots[3]), 107);

    const int32_t box = static_cast<int32_t>(Object("Box"));
    LibraryCallBlock toObject = Property(kSendObjectEvent, {box, 12, 1});
    EXPECT_TRUE(BooleanResult(toObject));
    EXPECT_EQ(SlotLong(toObject.slots[3]), 101);

    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].subCode, 6);
    EXPECT_EQ(delivered[0].event, 27);
    EXPECT_EQ(delivered[1].subCode, 14);
    EXPECT_EQ(delivered[1].typeKey, 3);
    EXPECT_EQ(delivered[1].object, box);
}

// Insertion moves the entries at and after the position up by one;
// appending goes after the last; the array's address reads back the
// entries in position order with their names NUL-terminated.
TEST_F(ObjectExtrasPropertyTest, NamedEntriesKeepTheirPositions) {
    EXPECT_TRUE(Append(kTreeKey, 1, "first"));
    EXPECT_TRUE(Insert(kTreeKey, 2, 3, "third"));
    EXPECT_TRUE(Insert(kTreeKey, 1, 2, "second"));
    EXPECT_TRUE(Insert(kTreeKey, 2, 4, "new at 2"));
    EXPECT_TRUE(Insert(kTreeKey, 7, 5, "at 7"));
    EXPECT_TRUE(Append(kTreeKey, 6, std::string(127, 'n')));
    // Positions now: 0 first, 1 second, 2 new, 3 third, 7 at 7, 8 the long one.
    const std::vector<Entry> expected = {{1, 10, "first"},    {2, 20, "second"},
                                         {4, 40, "new at 2"}, {3, 30, "third"},
                                         {5, 50, "at 7"},     {6, 60, std::string(127, 'n')}};
    EXPECT_EQ(Entries(kTreeKey), expected);
    for (const auto& [position, id] :
         std::vector<std::pair<int32_t, int32_t>>{{3, 30}, {7, 50}, {8, 60}, {4, 0}}) {
        const LibraryCallBlock value =
            Property(kObjectEntryValue, {static_cast<int32_t>(Object("Oak")), position});
        EXPECT_EQ(BooleanResult(value), id != 0) << position;
        EXPECT_EQ(SlotShort(value.slots[3]), id) << position;
    }

    // A longer name keeps 127 characters; a value keeps its low 16 bits.
    LibraryCallBlock block = Block({kTreeKey, 0, 70000}, 1);
    SetSlotWord(block.slots[0], kAppendEntry);
    SetSlotText(block.slots[4], std::string(200, 'x'));
    CallOn(kPropertyCommand, block);
    EXPECT_EQ(Entries(kTreeKey).back().name, std::string(127, 'x'));
    EXPECT_EQ(
        SlotShort(Property(kObjectEntryValue, {static_cast<int32_t>(Object("Elm")), 9}).slots[3]),
        4464);

    // The object form lists the same array.
    const LibraryCallBlock byObject =
        Property(kObjectEntries, {static_cast<int32_t>(Object("Oak"))});
    EXPECT_EQ(SlotShort(byObject.slots[3]), 7);
    EXPECT_EQ(Entries(9), std::vector<Entry>{});
}

TEST_F(ObjectExtrasPropertyTest, AppendingToAnEmptyRecordStartsAtZero) {
    Property(kSetByte, {kTreeKey, 1, 1});
    Append(kTreeKey, 1, "a");
    EXPECT_EQ(
        SlotShort(Property(kObjectEntryValue, {static_cast<int32_t>(Object("Oak")), 0}).slots[3]),
        10);
}

// Each allocation of a write fails in turn: the write answers false and
// what the store held before reads back unchanged.
TEST_F(ObjectExtrasPropertyTest, AFailedAllocationLeavesTheStoreAsItWas) {
    Property(kSetByte, {kTreeKey, 1, 1});
    Append(kTreeKey, 1, "kept");
    struct Write {
        const char* what;
        std::function<bool()> run;
    };
    const Write writes[] = {
        {"a byte of a new type",
         [&] {
             return BooleanResult(Property(kSetByte, {-9, 1, 5}));
         }},
        {"a new group of a type",
         [&] {
             return BooleanResult(Property(kSetByte, {kTreeKey, 3, 5}));
         }},
        {"a flag of a new type",
         [&] {
             return BooleanResult(Property(kSetFlagByte, {-9, 1, 5}));
         }},
        {"an entry of a new type", [&] { return Append(-9, 2, "new"); }},
        {"an entry before the others", [&] { return Insert(kTreeKey, 0, 3, "before"); }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        // Every allocation fails in turn until the write needs no more.
        for (int n = 1;; ++n) {
            failAfterBlock = n;
            const bool done = write.run();
            host->Memory().FailAllocation(0);
            if (done) {
                EXPECT_GT(n, 1) << "the write needs memory";
                break;
            }
            EXPECT_FALSE(ReadBack(kIndexByte, 7, 1).found); // type -9
            EXPECT_FALSE(ReadBack(kIndexByte, kTreeIndex, 3).found);
            EXPECT_FALSE(ReadBack(kFlagByte, -9, 1).found);
            EXPECT_EQ(Entries(kTreeKey), (std::vector<Entry>{{1, 10, "kept"}}));
        }
        Property(kEraseRecord, {-9});
        Property(kEraseFlags, {-9});
        Property(kSetByte, {kTreeKey, 3, 0});
        Property(kEraseRecord, {kTreeKey});
        Property(kSetByte, {kTreeKey, 1, 1});
        Append(kTreeKey, 1, "kept");
    }
    // The entry array that cannot grow lists nothing; a later call can.
    std::vector<Entry> expected = {{1, 10, "kept"}};
    for (int32_t id = 2; id <= 4; ++id) {
        Append(kTreeKey, id, "more");
        expected.push_back({id, id * 10, "more"});
    }
    failAfterBlock = 1;
    EXPECT_EQ(Entries(kTreeKey), std::vector<Entry>{});
    EXPECT_EQ(Entries(kTreeKey), expected);
}

// Sub-commands beyond the table, and the current type's functions when the
// host reports no current type or cannot tell it.
TEST_F(ObjectExtrasPropertyTest, SubCommandsAndTheCurrentType) {
    for (const uint32_t outside : {23u, 0xFFFFFFFFu}) {
        LibraryCallBlock block = Property(outside, {kTreeKey, 1, 1});
        EXPECT_FALSE(BooleanResult(block)) << outside;
    }

    // Index -1 (no plug-in type) is type key -1, which works like any other.
    LibraryCallBlock set = Block({1, 1});
    CallOn(kSetCurrentBit, set);
    EXPECT_TRUE(BooleanResult(set));
    EXPECT_EQ(ReadBack(kIndexBit, -1, 1).value, 1);

    host->TypeEvents().currentTypeIndex = kTreeIndex;
    LibraryCallBlock byte = Block({3, 66});
    CallOn(kSetCurrentByte, byte);
    EXPECT_EQ(ReadBack(kIndexByte, kTreeIndex, 3).value, 66);
    LibraryCallBlock insert = Block({4, 8, 80});
    SetSlotText(insert.slots[3], "current");
    CallOn(kInsertCurrentEntry, insert);
    LibraryCallBlock append = Block({9, 90});
    SetSlotText(append.slots[2], "after");
    CallOn(kAppendCurrentEntry, append);
    EXPECT_EQ(Entries(kTreeKey), (std::vector<Entry>{{8, 80, "current"}, {9, 90, "after"}}));

    // No answer from the host: the bit and byte functions write nothing,
    // the others false.
    host->Services().RegisterSubCode(3463, 7, [](intptr_t, intptr_t) { return false; });
    for (const int32_t function : {kSetCurrentBit, kSetCurrentByte, kInsertCurrentEntry,
                                   kCheckCurrentType, kAppendCurrentEntry, kSetCurrentProperty}) {
        LibraryCallBlock block = Block({3, 1});
        SetSlotKind(block.slots[10], 99);
        block.slots[10].value[0] = 1;
        CallOn(function, block);
        const bool untouched = function == kSetCurrentBit || function == kSetCurrentByte;
        EXPECT_EQ(SlotKind(block.slots[10]), untouched ? 99 : 16) << function;
        EXPECT_EQ(block.slots[10].value[0], untouched ? 1 : 0) << function;
    }
}

// The type key goes to the host's routines unchanged, with the address of
// the slot's value bytes.
TEST_F(ObjectExtrasPropertyTest, TheCurrentTypeKeyReachesTheHostRoutines) {
    static int32_t checked = 0;
    static int32_t property = 0;
    static std::string value;
    host->Routines().Set<896>([](intptr_t key) {
        checked = static_cast<int32_t>(key);
        return true;
    });
    host->Routines().Set<961>([](intptr_t key, intptr_t number, intptr_t bytes, intptr_t) {
        property = static_cast<int32_t>(key * 100 + number);
        value = ReadPString(bytes);
        return true;
    });
    host->TypeEvents().currentTypeIndex = 2;
    EXPECT_TRUE(BooleanResult(Run(kCheckCurrentType)));
    EXPECT_EQ(checked, -4);
    LibraryCallBlock block = Block({12});
    SetSlotText(block.slots[1], "bark");
    CallOn(kSetCurrentProperty, block);
    EXPECT_TRUE(BooleanResult(block));
    EXPECT_EQ(property, -400 + 12);
    EXPECT_EQ(value, "bark");
}

// Function 3 hands slot 0 to the host, which keeps it; function 0 reads its
// first word back and function 29 lets the host write it into slot 0.
// Function 24 puts 2 into slot 0 and writes no result.
TEST_F(ObjectExtrasPropertyTest, ServiceFunctionsAndTheConstant) {
    LibraryCallBlock write = Block({123456});
    write.slots[0].value[200] = 7;
    CallOn(kServiceWrite, write);
    EXPECT_EQ(SlotLong(Run(kServiceRead).slots[10]), 123456);
    LibraryCallBlock fill{};
    CallOn(kServiceFill, fill);
    EXPECT_EQ(SlotLong(fill.slots[0]), 123456);
    EXPECT_EQ(fill.slots[0].value[200], 7);

    LibraryCallBlock constant = Block({99});
    SetSlotKind(constant.slots[10], 5);
    CallOn(kConstant, constant);
    EXPECT_EQ(SlotLong(constant.slots[0]), 2);
    EXPECT_EQ(SlotKind(constant.slots[10]), 5);

    host->Services().RegisterSubCode(3463, 10, [](intptr_t, intptr_t) { return false; });
    EXPECT_EQ(SlotLong(Run(kServiceRead).slots[10]), 0);
}

// -1, function calls and -2 in any order: everything the library took from
// the host comes back by the last -2, and a library without its store
// (its initialisation failed) changes nothing.
TEST_F(ObjectExtrasPropertyTest, TheLifeCycleLeavesNothingAllocated) {
    EnableEventSupport();
    host->TypeEvents().currentTypeIndex = kTreeIndex;
    EXPECT_EQ(CallWithoutBlock(-2), 8);
    const size_t blocks = host->Memory().BlockCount();
    const auto useEverything = [&] {
        Property(kSetByte, {kTreeKey, 1, 1});
        Property(kSetFlagByte, {kTreeKey, 1, 1});
        Property(kAppendEntry, {kTreeKey, 1, 1});
        Property(kTypeEntries, {kTreeKey});
        LibraryCallBlock store = Block({7, 5});
        CallOn(kStoreTypeData, store);
        Run(kInstallToolBehaviour, {4});
        LibraryCallBlock brush = Block({-2, 0, 4});
        CallOn(kBrushFeedback, brush);
    };
    const std::vector<std::vector<int32_t>> orders = {
        {-1, 0, -2}, {-1, -1, 0, -2}, {0, -1, 0, -2, -2}, {-2, 0, -1, 0, -1, -2}};
    for (const auto& order : orders) {
        for (const int32_t step : order) {
            if (step == 0)
                useEverything();
            else
                CallWithoutBlock(step);
        }
        EXPECT_EQ(host->Memory().BlockCount(), blocks);
    }

    // The store cannot be made: -1 answers 1, and function 4 leaves the
    // result alone.
    host->Memory().FailAllocation(1);
    EXPECT_EQ(CallWithoutBlock(-1), 1);
    LibraryCallBlock block = Block({kTreeKey, 1, 1}, 1);
    SetSlotKind(block.slots[10], 99);
    CallOn(kPropertyCommand, block);
    EXPECT_EQ(SlotKind(block.slots[10]), 99);
    EXPECT_EQ(host->Memory().BlockCount(), blocks);
    EXPECT_EQ(CallWithoutBlock(-1), 10);
}

} // namespace
