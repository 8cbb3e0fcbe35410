// A library plug-in loaded into a fresh simulated host: initialised on load,
// terminated at the end of the test, and called with call blocks that live in
// host memory, as the host's own are.
#pragma once

#include "simhost/PluginModule.h"
#include "simhost/SimHost.h"

#include "CallBlockAccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

class LibraryFixture : public ::testing::Test {
protected:
    void Load(const std::string& path) {
        std::string error;
        module =
            simhost::PluginModule::Load(path, simhost::PluginKind::Library, host->Res(), error);
        ASSERT_NE(module, nullptr) << error;
        initResult = module->Call(host->Callback(), -1);
        hostBlock =
            static_cast<LibraryCallBlock*>(host->Memory().AllocateBlock(sizeof(LibraryCallBlock)));
        ASSERT_NE(hostBlock, nullptr);
    }

    void TearDown() override {
        if (module != nullptr) {
            EXPECT_EQ(module->Call(host->Callback(), -2), terminateResult);
        }
    }

    // Calls the function on a copy of the block in host memory; the block
    // receives what the function left there.
    int32_t Call(int32_t function, LibraryCallBlock& block) {
        std::memcpy(hostBlock, &block, sizeof block);
        const int32_t result =
            module->Call(host->Callback(), function, reinterpret_cast<intptr_t>(hostBlock));
        std::memcpy(&block, hostBlock, sizeof block);
        return result;
    }

    int32_t CallWithoutBlock(int32_t function) { return module->Call(host->Callback(), function); }

    static void SetText(CallSlot& slot, const std::string& text) { SetSlotText(slot, text); }
    static std::string Text(const CallSlot& slot) { return SlotText(slot); }

    std::optional<simhost::SimHost> host{std::in_place};
    std::unique_ptr<simhost::PluginModule> module;
    LibraryCallBlock* hostBlock = nullptr;
    int32_t initResult = 0;
    int32_t terminateResult = 0;
};
