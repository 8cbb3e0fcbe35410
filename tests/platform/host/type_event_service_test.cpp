// The host's object type service (code 3463): sub-codes dispatched from the
// in block, and records, out blocks and handles that are no live host
// memory or object refused without being read.
#include "simhost/SimHost.h"

#include "HostRoutines.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace simhost;

namespace {

// Sends requests to the type service as raw blocks and watches whether they reach a handler
// registered in host.TypeEvents(). In builds the request block and HostCopy places a record in
// host memory; Call passes both on with an optional out block. The service accepts addresses of
// live host blocks that are large enough, so a test gets a refusal by spoiling one of these parts.
class TypeEventServiceTest : public ::testing::Test {
protected:
    // A host block holding the in block: the sub-code and the record's
    // 32-bit address.
    intptr_t In(int16_t subCode, uint32_t record) {
        // Six bytes without padding: two for the sub-code, four for the address. The address
        // starts at offset 2, which is not aligned for it, hence memcpy.
        auto* in = static_cast<unsigned char*>(host.Memory().AllocateBlock(6));
        std::memcpy(in, &subCode, 2);
        std::memcpy(in + 2, &record, 4);
        return reinterpret_cast<intptr_t>(in);
    }

    // For an array T is the array type itself, so sizeof covers all its bytes and not a pointer.
    // The result has 32 bits because that is the room the request has for an address.
    template <class T> uint32_t HostCopy(const T& value) {
        void* block = host.Memory().AllocateBlock(sizeof value);
        std::memcpy(block, &value, sizeof value);
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block));
    }

    bool Call(intptr_t in, intptr_t out = 0) { return HostCallByCode(cb, 3463, in, out); }

    SimHost host;
    HostCallbackProc cb = host.Callback();
};

TEST_F(TypeEventServiceTest, RecordsOutsideHostMemoryAreRefused) {
    int calls = 0;
    // The handler would accept whatever reaches it, so a refusal in the cases below has to come
    // from the host; the counter proves that it did not run.
    host.TypeEvents().handlers[-7] = [&](const TypeEvent&, int32_t&) { return ++calls > 0; };
    unsigned char event[22] = {};
    const int32_t key = -7;
    // For sub-code 6 the type key sits at offset 2 of the record, whereas the record for sub-code
    // 14 in the next test starts with it.
    std::memcpy(event + 2, &key, 4);
    const intptr_t out = reinterpret_cast<intptr_t>(host.Memory().AllocateBlock(4));
    const intptr_t stackIn = reinterpret_cast<intptr_t>(event);
    struct Case {
        const char* what;
        intptr_t in;
        intptr_t out;
    };
    const Case cases[] = {
        {"an in block on the plug-in's stack", stackIn, 0},
        {"a forged record address", In(6, 0x1000), 0},
        {"a record shorter than the event record", In(6, HostCopy(int32_t{0})), 0},
        {"a sub-code without a service", In(99, HostCopy(event)), 0},
        {"no in block", 0, 0},
        {"a handle that is no object", In(8, HostCopy(uint32_t{0x7FFF0000})), out},
        {"no out block for the current type", In(7, 0), 0},
        {"a forged out block", In(7, 0), 0x2000},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Call(c.in, c.out)) << c.what;
    EXPECT_EQ(calls, 0);

    // The same record in host memory reaches the handler.
    EXPECT_TRUE(Call(In(6, HostCopy(event))));
    EXPECT_EQ(calls, 1);
    host.TypeEvents().currentTypeIndex = 4;
    // Sub-code 7 needs no record, so its address may be 0; the answer goes to the out block as a
    // 16-bit number.
    EXPECT_TRUE(Call(In(7, 0), out));
    EXPECT_EQ(*reinterpret_cast<int16_t*>(out), 4);
}

TEST_F(TypeEventServiceTest, TheHandlersAnswerGoesIntoTheRecord) {
    host.TypeEvents().handlers[3] = [](const TypeEvent& event, int32_t& dataOut) {
        dataOut = event.dataIn * 2;
        return event.event == 12;
    };
    // Sets the first byte to 3 and the others to 0, which on a little-endian machine reads as the
    // key 3.
    unsigned char event[18] = {3};
    const int32_t code = 12, data = 21;
    std::memcpy(event + 6, &code, 4);
    std::memcpy(event + 10, &data, 4);
    // The answer is written into the host's copy and not into the local array, so its address is
    // kept for reading back.
    const uint32_t record = HostCopy(event);
    EXPECT_TRUE(Call(In(14, record)));
    int32_t dataOut = 0;
    // The answer takes the last four of the 18 bytes, right after the data at offset 10: 21
    // doubled by the handler gives 42.
    std::memcpy(&dataOut, reinterpret_cast<const void*>(uintptr_t{record} + 14), 4);
    EXPECT_EQ(dataOut, 42);
    ASSERT_EQ(host.TypeEvents().sent.size(), 1u);
    EXPECT_EQ(host.TypeEvents().sent[0].typeKey, 3);
    EXPECT_EQ(host.TypeEvents().sent[0].subCode, 14);
}

} // namespace
