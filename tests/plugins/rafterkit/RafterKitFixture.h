// A simulated host that the roof framer's code reaches through gHostCallback,
// installed as the plug-in's main would install it, with its folders in a
// temporary directory of the test's own.
#pragma once

#include "HostBoundFixture.h"

#include "HostAddress.h"

#include "Vector2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class RafterKitTest : public HostBoundFixture<> {
protected:
    void SetUp() override {
        HostBoundFixture::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                (std::string("rafterkit-") + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        host_.Prefs().folderRoot = root_;
    }
    void TearDown() override {
        std::filesystem::remove_all(root_);
        HostBoundFixture::TearDown();
    }

    // Where the framer's list files live.
    std::filesystem::path DataFolder() const { return root_ / "User" / "Dx_Bldg" / "Data"; }

    std::filesystem::path root_;
};

inline void ExpectNear(const Vector2D& actual, const Vector2D& expected, double tol = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}
