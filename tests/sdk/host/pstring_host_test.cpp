// String comparisons that the host decides: the SDK hands the host C strings
// and the comparison mode.
#include "PString.h"
#include "PStringRecords.h"

#include "simhost/SimHost.h"

#include <gtest/gtest.h>

#include <string>
#include <strings.h>
#include <vector>

using namespace simhost;

namespace {

// One comparison as the host saw it. The strings are copied, because the pointers may refer to
// buffers that last no longer than the call.
struct Received {
    std::string a;
    std::string b;
    intptr_t mode;
};
// Shared by the two plain functions below, which have no object to write to; SetUp clears it
// before each test.
std::vector<Received> received;

const char* C(intptr_t word) {
    return reinterpret_cast<const char*>(word);
}

// Mode 2 ignores case in this host.
bool EqualStrings(intptr_t a, intptr_t b, intptr_t mode) {
    received.push_back({C(a), C(b), mode});
    return mode == 2 ? strcasecmp(C(a), C(b)) == 0 : std::string(C(a)) == C(b);
}

int16_t CompareStrings(intptr_t a, intptr_t b, intptr_t mode) {
    received.push_back({C(a), C(b), mode});
    const int order = mode == 2 ? strcasecmp(C(a), C(b)) : std::string(C(a)).compare(C(b));
    // strcasecmp and compare promise just the sign of their result, so it is reduced to -1, 0 or 1
    // for exact comparison.
    return static_cast<int16_t>((order > 0) - (order < 0));
}

class PStringHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        received.clear();
        host_.Routines().Set<969>(&EqualStrings);
        host_.Routines().Set<970>(&CompareStrings);
        // The previous callback is saved before it is replaced, so TearDown can put it back.
        saved_ = gHostCallback;
        SetHostCallback(host_.Callback());
    }
    void TearDown() override { SetHostCallback(saved_); }

    SimHost host_;
    HostCallbackProc saved_ = nullptr;
};

TEST_F(PStringHostTest, EqualityGoesToTheHostInMode2) {
    PString255 ab;
    ab.Assign("ab");
    PString255 upper;
    upper.Assign("AB");
    EXPECT_TRUE(CStringEqualViaHost("x", "X"));
    EXPECT_TRUE(PStringEqualsCStringViaHost(ab.GetPString(), "AB"));
    EXPECT_FALSE(PStringEqualsCStringViaHost("abc", ab.GetPString()));
    EXPECT_TRUE(PStringCompareViaHost(ab.GetPString(), upper.GetPString()));
    EXPECT_TRUE(ab == upper);
    // A null pointer counts as an empty string.
    EXPECT_TRUE(CStringEqualViaHost(nullptr, ""));
    CString20 c20;
    c20.Assign(ab.GetPString());
    EXPECT_TRUE(c20.EqualsViaHost(upper.GetPString()));

    // Each of the seven comparisons above reaches the host once. The third shows that the Pascal
    // string arrives as a C string and that the argument order is kept.
    ASSERT_EQ(received.size(), 7u);
    EXPECT_EQ(received[2].a, "abc");
    EXPECT_EQ(received[2].b, "ab");
    for (const Received& r : received)
        EXPECT_EQ(r.mode, 2);
}

TEST_F(PStringHostTest, OrderGoesToTheHostInTheModeGiven) {
    PString255 b;
    b.Assign("b");
    PString255 a;
    a.Assign("A");
    EXPECT_EQ(CStringCompareViaHost("a", "B", 2), -1);
    // In mode 1 case counts, and 'a' (97) comes after 'B' (66); in mode 2 it is a against b, hence
    // -1 above.
    EXPECT_EQ(CStringCompareViaHost("a", "B", 1), 1);
    EXPECT_EQ(PStringCompareOrderViaHost(b.GetPString(), a.GetPString(), 2), 1);
    EXPECT_EQ(PStringCompareOrderViaHost(b.GetPString(), "b", 1), 0);
    EXPECT_EQ(received.back().mode, 1);
}

TEST_F(PStringHostTest, WithoutHostRoutinesTheNeutralResultsStand) {
    host_.Routines().Remove(969);
    host_.Routines().Remove(970);
    // With no routine to answer, even equal strings count as unequal, and the order is 0.
    EXPECT_FALSE(CStringEqualViaHost("a", "a"));
    EXPECT_EQ(CStringCompareViaHost("a", "b", 1), 0);
}

} // namespace
