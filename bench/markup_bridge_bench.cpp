// MarkupBridge in the simulated host on a generated document of 10,000
// elements (100 groups of 100 items, the last item alone carrying a "mark"
// attribute): path lookups of the last item, and subtree searches by name
// and by attribute that have to walk the whole document.
#include "CallBlockAccess.h"
#include "simhost/PluginModule.h"
#include "simhost/SimHost.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kGroups = 100;
constexpr int kItemsPerGroup = 100;

std::string GeneratedDocument() {
    std::string text = "<root>";
    for (int g = 1; g <= kGroups; ++g) {
        text += "<group>";
        for (int i = 1; i <= kItemsPerGroup; ++i) {
            const bool last = g == kGroups && i == kItemsPerGroup;
            text += last ? "<last mark=\"here\">" : "<item n=\"" + std::to_string(i) + "\">";
            text += "text</";
            text += last ? "last>" : "item>";
        }
        text += "</group>";
    }
    return text + "</root>";
}

class LoadedDocument {
public:
    LoadedDocument() {
        std::string error;
        module_ = simhost::PluginModule::Load(MARKUP_BRIDGE_PLUGIN, simhost::PluginKind::Library,
                                              host_.Res(), error);
        if (module_ == nullptr)
            throw std::runtime_error(error);
        module_->Call(host_.Callback(), -1);
        block_ = static_cast<LibraryCallBlock*>(host_.Memory().AllocateBlock(sizeof *block_));
        Call(0);
        id_ = SlotWord(block_->slots[10]);
        const std::string text = GeneratedDocument();
        auto* copy = static_cast<char*>(host_.Memory().AllocateBlock(text.size() + 1));
        std::memcpy(copy, text.c_str(), text.size() + 1);
        Reset();
        SetSlotWord(block_->slots[1], static_cast<uint32_t>(reinterpret_cast<uintptr_t>(copy)), 4);
        if (Call(14) != 0)
            throw std::runtime_error("the generated document does not parse");
    }
    ~LoadedDocument() { module_->Call(host_.Callback(), -2); }

    // A block for the document with texts in slots 1, 2, ...
    void Reset(std::initializer_list<const char*> texts = {}) {
        std::memset(block_, 0, sizeof *block_);
        SetSlotWord(block_->slots[0], id_);
        int slot = 1;
        for (const char* text : texts) {
            SetSlotText(block_->slots[slot++], text, std::strlen(text));
        }
    }

    int16_t Call(int32_t function) {
        module_->Call(host_.Callback(), function, reinterpret_cast<intptr_t>(block_));
        return SlotShort(block_->slots[10]);
    }

private:
    simhost::SimHost host_;
    std::unique_ptr<simhost::PluginModule> module_;
    LibraryCallBlock* block_ = nullptr;
    uint32_t id_ = 0;
};

// Loading the plug-in and parsing the document are setup: done once per process rather than for
// every run of every case, where mapping the libraries and faulting in a fresh document tree
// again and again made most of the process's time kernel time.
LoadedDocument& Document() {
    static LoadedDocument document;
    return document;
}

void Run(benchmark::State& state, int32_t function, std::initializer_list<const char*> texts) {
    LoadedDocument& document = Document();
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        document.Reset(texts);
        benchmark::DoNotOptimize(document.Call(function));
    }
    kernelShare.Report(state);
}

void BM_PathLookupOfTheLastElement(benchmark::State& state) {
    Run(state, 4, {"/root/group[100]/last"});
}

void BM_SubtreeSearchByName(benchmark::State& state) {
    Run(state, 19, {"/root", "last"});
}

void BM_SubtreeSearchByAttribute(benchmark::State& state) {
    Run(state, 20, {"/root", "mark"});
}

BENCHMARK(BM_PathLookupOfTheLastElement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubtreeSearchByName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubtreeSearchByAttribute)->Unit(benchmark::kMicrosecond);

} // namespace
