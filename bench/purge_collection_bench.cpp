// The purge command's collection of the resources in use, on a generated
// drawing of 10,000 objects in 10 layers and 1,000 resources: classes,
// textures, image fills, gradients, hatches, indexed styles, symbol
// definitions, record formats and style entries. Every object names a few
// of them (class, fill, part texture, style), every tenth is a symbol and
// every tenth carries a record, so that each set grows to hundreds of values.
#include "InUseSets.h"

#include "HostCallback.h"
#include "simhost/DocumentJson.h"
#include "simhost/SimHost.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;

// The running object number goes from 0 to kLayers * kObjectsPerLayer - 1, that is 0 to 9999. The
// resource counts below are small against it, so the modulo picks in GeneratedDrawing wrap round
// many times and most collected values are duplicates.
constexpr int kLayers = 10;
constexpr int kObjectsPerLayer = 1000;
// Resources of each kind; 1,000 in all.
constexpr int kClasses = 100, kTextures = 150, kImageFills = 100, kGradients = 100, kHatches = 100,
              kIndexedStyles = 100, kSymbols = 150, kFormats = 100, kStyles = 100;
// Resource indexes start here for each kind, a thousand apart.
constexpr int kTextureBase = 1000, kImageFillBase = 2000, kGradientBase = 3000, kHatchBase = 4000,
              kIndexedStyleBase = 5000, kSymbolBase = 6000, kStyleBase = 7000;

json Resource(int type, const std::string& name, int index) {
    return {{"type", type}, {"name", name}, {"resourceIndex", index}};
}

// Builds the resource lists first, then the objects, whose references are worked out from their
// running number. No random source is used, so every run measures the same drawing.
std::string GeneratedDrawing() {
    json classes = json::object();
    json resources = json::array(), hatches = json::array(), styles = json::array();
    // The bound is inclusive: keys "0" to "100" make 101 classes, which is why the objects below
    // take their class modulo kClasses + 1.
    for (int i = 0; i <= kClasses; ++i)
        classes[std::to_string(i)] = {{"name", "Class " + std::to_string(i)},
                                      {"texture", kTextureBase + i % kTextures}};
    // Starts at 1, so class 0 is in the class table but gets no entry among the resources.
    for (int i = 1; i <= kClasses; ++i)
        resources.push_back({{"type", 94}, {"name", "Class " + std::to_string(i)}});
    // Only kinds that share one list and one record shape are in this table. Formats carry an id
    // instead of an index, and hatches and styles go into lists of their own.
    const struct {
        int type, count, base;
        const char* name;
    } kinds[] = {{97, kTextures, kTextureBase, "Texture "},
                 {120, kImageFills, kImageFillBase, "Image "},
                 {119, kGradients, kGradientBase, "Gradient "},
                 {115, kIndexedStyles, kIndexedStyleBase, "Indexed "},
                 {16, kSymbols, kSymbolBase, "Symbol "}};
    for (const auto& kind : kinds) {
        for (int i = 0; i < kind.count; ++i)
            resources.push_back(Resource(kind.type, kind.name + std::to_string(i), kind.base + i));
    }
    for (int i = 0; i < kFormats; ++i)
        resources.push_back({{"type", 47},
                             {"name", "Format " + std::to_string(i)},
                             {"id", i + 1},
                             {"fields", {{{"name", "Value"}, {"type", 1}}}}});
    for (int i = 0; i < kHatches; ++i)
        hatches.push_back(Resource(66, "Hatch " + std::to_string(i), kHatchBase + i));
    for (int i = 0; i < kStyles; ++i)
        styles.push_back(Resource(99, "Style " + std::to_string(i), kStyleBase + i));

    json layers = json::array();
    for (int l = 0; l < kLayers; ++l) {
        json members = json::array();
        for (int o = 0; o < kObjectsPerLayer; ++o) {
            // Numbered across layers, so the cycles do not restart with each layer. Object 234 of
            // layer 1 is n = 1234: class 22, texture 1034, style 7034 and indexed style 5034.
            const int n = l * kObjectsPerLayer + o;
            json object = {{"type", 3},
                           {"class", n % (kClasses + 1)},
                           {"textures", {kTextureBase + n % kTextures, 0, 0}},
                           {"variables",
                            {{"1100", {{"long", kStyleBase + n % kStyles}}},
                             {"1006", {{"long", kIndexedStyleBase + n % kIndexedStyles}}}}}};
            // One candidate of each kind, of which n % 3 picks one. As 3 and 100 share no factor,
            // all 100 indexes of each kind get used within 300 objects. For n = 1234 the pick is
            // gradient 3034, stored negated as -3034.
            const int fills[] = {kImageFillBase + n % kImageFills, kGradientBase + n % kGradients,
                                 kHatchBase + n % kHatches};
            object["fill"] = -fills[n % 3];
            // The three tests look at different remainders, so no object meets two of them.
            // Dividing n by 10 first numbers the symbols 0 to 999 and reaches all 150 definitions;
            // n % kSymbols would reach only 15 here. n = 1501 gives "Symbol 0" again.
            if (n % 10 == 1) {
                object["type"] = 15;
                object["definition"] = "Symbol " + std::to_string(n / 10 % kSymbols);
            }
            // Format ids start at 1, hence the added one: n = 992 names format 100 and n = 1002 is
            // back at format 1.
            if (n % 10 == 2)
                object["aux"] = {
                    {{"type", 48}, {"format", 1 + n / 10 % kFormats}, {"values", {n}}}};
            if (n % 10 == 3)
                object["type"] = 122;
            members.push_back(object);
        }
        layers.push_back({{"type", 31},
                          {"name", "Layer " + std::to_string(l)},
                          {"variables", {{"591", {{"long", kIndexedStyleBase + l}}}}},
                          {"members", members}});
    }
    // Styles hang in an aux node of the resource list, hatches in a second list beside it, and the
    // layers are the header's members.
    const json drawing = {{"hostVersion", {9, 9, 0, 0}},
                          {"classes", classes},
                          {"header",
                           {{"type", 1},
                            {"aux",
                             {{{"type", 57},
                               {"members", resources},
                               {"aux", {{{"tag", "SKST"}, {"data", "00"}, {"aux", styles}}}}},
                              {{"type", 65}, {"members", hatches}}}},
                            {"members", layers}}}};
    return drawing.dump();
}

// Keeps a load error as text instead of throwing, so that each case can report it and skip.
class GeneratedHost {
public:
    GeneratedHost() {
        std::string error;
        if (!simhost::LoadDrawingJson(host_, GeneratedDrawing(), error))
            failure_ = error;
        // The callback works on host_, so this object must outlive every collection; the static in
        // SharedHost sees to that.
        SetHostCallback(host_.Callback());
    }
    const std::string& Failure() const { return failure_; }

private:
    simhost::SimHost host_;
    std::string failure_;
};

// One host, built on first use, serves every case: each host takes its own
// share of the low 4 GiB, which fits only a few of them at once.
const GeneratedHost& SharedHost() {
    static const GeneratedHost host;
    return host;
}

// The collector is a template argument, so one loop serves every set type. The host is fetched
// before the loop, which keeps generating and loading the drawing out of the timing.
template <class Set, void (*Collect)(Set&)> void BM_Collect(benchmark::State& state) {
    const GeneratedHost& host = SharedHost();
    if (!host.Failure().empty()) {
        state.SkipWithError(host.Failure().c_str());
        return;
    }
    int64_t values = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        // A fresh set each round: a kept one would already hold every value, and later rounds
        // would time only duplicates.
        Set set;
        Collect(set);
        values = set.Count();
        benchmark::DoNotOptimize(values);
    }
    kernelShare.Report(state);
    state.counters["inUse"] = static_cast<double>(values);
    // Counts the 10,000 generated objects per round, not the values found, so the rates of the
    // cases compare directly.
    state.SetItemsProcessed(state.iterations() * kLayers * kObjectsPerLayer);
}

BENCHMARK(BM_Collect<IndexSet, CollectClasses>)
    ->Name("CollectClasses")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collect<ObjectSet, CollectFills>)->Name("CollectFills")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collect<ObjectSet, CollectTextures>)
    ->Name("CollectTextures")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collect<ObjectSet, CollectSymbols>)
    ->Name("CollectSymbols")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collect<ObjectSet, CollectRecordFormats>)
    ->Name("CollectRecordFormats")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collect<IndexSet, CollectIndexedStyles>)
    ->Name("CollectIndexedStyles")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collect<IndexSet, CollectStyles>)
    ->Name("CollectStyles")
    ->Unit(benchmark::kMillisecond);

} // namespace
