// Tokens for objects handed to scripts: live tokens find their object of
// their kind only; forged, released and other-kind tokens find nothing.
#include "TokenRegistry.h"

#include <gtest/gtest.h>

namespace {

// The kind is passed again on each lookup and release, and has to match the one given at issue.
constexpr TokenRegistry::Kind kDocument = 1;
constexpr TokenRegistry::Kind kState = 2;

TEST(TokenRegistryTest, LiveTokensFindTheirObjectOfTheirKindOnly) {
    TokenRegistry tokens;
    int a = 0, b = 0;
    // The registry hands back the same address it was given; 0 is kept as the value for "no
    // token".
    const uint32_t ta = tokens.Issue(kDocument, &a);
    const uint32_t tb = tokens.Issue(kState, &b);
    ASSERT_NE(ta, 0u);
    ASSERT_NE(tb, 0u);
    EXPECT_NE(ta, tb);
    EXPECT_EQ(tokens.Find<int>(ta, kDocument), &a);
    EXPECT_EQ(tokens.Find<int>(tb, kState), &b);
    EXPECT_EQ(tokens.Find(ta, kState), nullptr) << "a token of another kind";
    EXPECT_EQ(tokens.Find(tb + 100, kState), nullptr) << "a token never issued";
    EXPECT_EQ(tokens.Find(0, kDocument), nullptr);
    EXPECT_EQ(tokens.Release(ta, kState), nullptr);
    EXPECT_EQ(tokens.Find<int>(ta, kDocument), &a) << "a refused release changes nothing";
    // A null object gets no token, so a null result from Find cannot stand for a registered
    // object.
    EXPECT_EQ(tokens.Issue(kDocument, nullptr), 0u);
}

TEST(TokenRegistryTest, ReleasedTokensAreDeadAndNeverIssuedAgain) {
    TokenRegistry tokens;
    int a = 0;
    const uint32_t first = tokens.Issue(kDocument, &a);
    EXPECT_EQ(tokens.Release<int>(first, kDocument), &a);
    EXPECT_EQ(tokens.Release(first, kDocument), nullptr) << "released twice frees once";
    EXPECT_EQ(tokens.Find(first, kDocument), nullptr);
    EXPECT_TRUE(tokens.Empty());
    // The same object and kind, registered after the registry became empty, must still get a new
    // number. Otherwise a script holding the old token would reach the new registration.
    const uint32_t second = tokens.Issue(kDocument, &a);
    EXPECT_NE(second, first);
}

TEST(TokenRegistryTest, TokensOfAKindListInIssueOrder) {
    TokenRegistry tokens;
    int objects[4] = {};
    const uint32_t t0 = tokens.Issue(kDocument, &objects[0]);
    tokens.Issue(kState, &objects[1]);
    const uint32_t t2 = tokens.Issue(kDocument, &objects[2]);
    const uint32_t t3 = tokens.Issue(kDocument, &objects[3]);
    // Leaves a gap between two live tokens of the kind: the list must drop t2, skip the other kind
    // and keep the issue order.
    tokens.Release(t2, kDocument);
    EXPECT_EQ(tokens.Tokens(kDocument), (std::vector<uint32_t>{t0, t3}));
}

} // namespace
