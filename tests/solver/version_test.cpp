/*
 * Pins the release string qslGetVersion returns, compared by content, not address.
 */
#include <gtest/gtest.h>

#include "qsl/qsl.h"

TEST(Version, IsTheLibraryRelease) {
    EXPECT_STREQ(qslGetVersion(), "1.5/2001");
}
