// A simulated host that the SDK's host routines reach for the length of a
// test: its callback is installed in SetUp and the previous one put back in
// TearDown.
#pragma once

#include "HostCallback.h"

#include "simhost/SimHost.h"

#include <gtest/gtest.h>

template <class Base = ::testing::Test> class HostBoundFixture : public Base {
protected:
    void SetUp() override {
        saved_ = gHostCallback;
        SetHostCallback(host_.Callback());
    }
    void TearDown() override { SetHostCallback(saved_); }

    simhost::SimHost host_;

private:
    HostCallbackProc saved_ = nullptr;
};
