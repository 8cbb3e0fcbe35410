// The media framework glue: nested handle locks, number text that does not
// follow the locale, and a dispatcher that records and answers "not
// available".
#include "media/Dispatcher.h"
#include "media/HandleLock.h"
#include "media/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Two locks on one handle take two unlocks to clear, so the handle still counts as locked after
// the first. UnlockHandle answers true while there is a lock to undo and false on the third call.
TEST(MediaGlueTest, LocksNestUntilEachIsUndone) {
    constexpr intptr_t kHandle = 0x1000;
    EXPECT_FALSE(media::IsHandleLocked(kHandle));
    media::LockHandle(kHandle);
    media::LockHandle(kHandle);
    EXPECT_TRUE(media::UnlockHandle(kHandle));
    EXPECT_TRUE(media::IsHandleLocked(kHandle));
    EXPECT_TRUE(media::UnlockHandle(kHandle));
    EXPECT_FALSE(media::IsHandleLocked(kHandle));
    EXPECT_FALSE(media::UnlockHandle(kHandle));
    // Locking handle 0 leaves it unlocked.
    media::LockHandle(0);
    EXPECT_FALSE(media::IsHandleLocked(0));
}

TEST(MediaGlueTest, NumbersBecomeDecimalTextInEveryLocale) {
    // A locale that groups digits must change nothing.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const struct {
        int32_t number;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {-45, "-45"},
                 {1234567, "1234567"},
                 {INT32_MIN, "-2147483648"},
                 {INT32_MAX, "2147483647"}};
    for (const auto& c : cases) {
        // Twelve bytes are exactly enough: one length byte and the eleven characters of
        // -2147483648, with no room for a terminator. The text therefore has to be read by its
        // length byte; 7 is stored as a 1 followed by the digit.
        unsigned char text[12] = {};
        media::NumberToText(c.number, text);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), c.text);
    }
    // The locale belongs to the whole process, so it is put back for later tests.
    std::setlocale(LC_ALL, "C");
}

TEST(MediaGlueTest, DispatcherRecordsEachSelectorAndAnswersNotAvailable) {
    // The recorded list outlives a call, so it is emptied first.
    media::ClearDispatchedSelectors();
    EXPECT_EQ(media::Dispatch(0x1E00D3, 267), -2095);
    EXPECT_EQ(media::Dispatch(0x250003, 1), media::kNotAvailable);
    EXPECT_EQ(media::DispatchedSelectors(), (std::vector<uint32_t>{0x1E00D3, 0x250003}));
    media::ClearDispatchedSelectors();
    EXPECT_TRUE(media::DispatchedSelectors().empty());
}

} // namespace
