// TXStringArray: growth by its step, spare slots and their reuse, counts.
#include "TXStringArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads only the used range, 0 to GetCount() - 1. Spare slots behind it don't show up here, so the
// tests reach them through At directly.
std::vector<std::string> Texts(const TXStringArray& array) {
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < array.GetCount(); ++i)
        texts.emplace_back(array.At(i)->GetCString());
    return texts;
}

TEST(TXStringArrayTest, GrowsByItsStepAndReusesRemovedStrings) {
    TXStringArray array(4, 4);
    EXPECT_EQ(array.GetCapacity(), 4u);
    for (const char* text : {"a", "b", "c", "d", "e"})
        ASSERT_TRUE(array.Append(text));
    // Four strings fill the capacity of 4. The fifth needs one more slot, and the array adds a
    // whole step of 4, giving 8.
    EXPECT_EQ(array.GetCapacity(), 8u);

    // The address of "b" is kept so that later checks can tell a moved string object from a newly
    // made one.
    TXString* removed = array.At(1);
    array.RemoveAt(1, 2);
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"a", "d", "e"}));
    EXPECT_EQ(array.At(3), removed) << "removed strings move behind the used range";
    // A removed string gives up its buffer down to 2 bytes, the size an empty text needs.
    EXPECT_EQ(array.At(3)->GetCapacity(), 2u);
    EXPECT_EQ(array.At(4)->GetLength(), 0u);

    // The count is 3 after the removal, so the new text goes into slot 3, which holds the object
    // removed above. No growth is needed.
    ASSERT_TRUE(array.Append("f"));
    EXPECT_EQ(array.At(3), removed);
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"a", "d", "e", "f"}));
    EXPECT_EQ(array.GetCapacity(), 8u);
}

TEST(TXStringArrayTest, NewSlotsHoldEmpty32ByteStrings) {
    TXStringArray array(0, 3);
    EXPECT_EQ(array.GetCapacity(), 0u);
    EXPECT_EQ(array.At(0), nullptr);
    // Four slots with a step of 3 take two steps, so the capacity becomes 6 and not 4.
    ASSERT_TRUE(array.EnsureCapacity(4));
    EXPECT_EQ(array.GetCapacity(), 6u);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(array.At(i)->GetCapacity(), 32u);
    // At returns null from the capacity on, not from the count on: the count is still 0 here, yet
    // slots 0 to 5 are reachable.
    EXPECT_EQ(array.At(6), nullptr);
}

TEST(TXStringArrayTest, SetAtAndSetCount) {
    TXStringArray array(2, 0); // a step of 0 counts as 1
    const unsigned char p[] = {2, 'p', 'q'};
    // Storing at index 3 needs four slots, so the capacity goes from 2 to 4 in steps of 1. The
    // skipped slots 0 to 2 become used and read as empty strings.
    ASSERT_TRUE(array.SetAt(3, p));
    EXPECT_EQ(array.GetCapacity(), 4u);
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"", "", "", "pq"}));
    ASSERT_TRUE(array.SetAt(0, TXString("x")));
    ASSERT_TRUE(array.SetCount(1));
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"x"}));
    ASSERT_TRUE(array.SetCount(3));
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"x", "", ""}));
    // Index UINT32_MAX would need a count one higher, which doesn't fit in 32 bits, so the call
    // has to fail.
    EXPECT_FALSE(array.SetAt(UINT32_MAX, "too far"));
}

TEST(TXStringArrayTest, CopiesAppendsAndFinds) {
    TXStringArray array(1, 2);
    for (const char* text : {"Alpha", "beta", "Gamma"})
        array.Append(text);
    const TXStringArray copy(array);
    EXPECT_EQ(Texts(copy), Texts(array));
    EXPECT_EQ(copy.GetCapacity(), 4u);

    // Source and target are the same array. The number of strings to copy must be fixed at 3
    // beforehand, or the loop would chase its own growing end.
    ASSERT_TRUE(array.AppendArray(array));
    EXPECT_EQ(Texts(array),
              (std::vector<std::string>{"Alpha", "beta", "Gamma", "Alpha", "beta", "Gamma"}));

    bool found = false;
    EXPECT_EQ(array.FindNoCase("GAMMA", &found), 2u);
    EXPECT_TRUE(found);
    // A miss returns 0, which is also a valid index. Only the flag tells the two apart.
    EXPECT_EQ(array.FindNoCase("delta", &found), 0u);
    EXPECT_FALSE(found);
    // Index 9 lies past the six strings, so nothing is removed. The next call is cut to the two
    // strings that exist from index 4 on.
    array.RemoveAt(9, 1);
    array.RemoveAt(4, 100);
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"Alpha", "beta", "Gamma", "Alpha"}));
}

} // namespace
