// The entry protocol as it runs for real: test plug-ins of each kind loaded
// into the simulated host and driven through `main`.
#include "Probe.h"

#include "simhost/PluginModule.h"
#include "simhost/SimHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

using namespace simhost;

namespace {

// Loads test plug-ins and calls them with one of two callback pointers, to check which pointer a
// plug-in holds during a call and after it. The plug-in reports back through routine 326, which
// the fixture replaces with CallByCode; that function records each report in the global observed
// and then runs an optional hook, from which tests make nested calls. The entry report also
// delivers a function that PluginPointer uses to ask the plug-in for its current pointer. SetUp
// clears observed and installs the routine before it loads the module, so that a test sees only
// its own reports.
struct Report {
    intptr_t code;
    intptr_t in;
    intptr_t out;
    // Lets whole lists of reports be compared in one expectation.
    bool operator==(const Report&) const = default;
};

// What the plug-in told the host; the routines below are plain functions, so
// they keep it here.
struct Observed {
    std::vector<Report> reports;
    // Null until the plug-in has sent its first kProbeEntered report.
    ReportProc report = nullptr;
    // Runs inside HostCallByCode after a report is recorded.
    std::function<void(const Report&)> onReport;
    // Each entry starts with the routine's number, followed by the recorded arguments in the order
    // they arrived.
    std::vector<std::vector<intptr_t>> iteratorCalls;
    std::vector<std::pair<intptr_t, intptr_t>> lockCalls;
};
Observed observed;

// Call it only after the plug-in has reported its entry, since the function pointer comes with
// that report.
HostCallbackProc PluginPointer() {
    return observed.report();
}

// Turns the pointer into the integer form that reports and recorded arguments use.
intptr_t Word(HostCallbackProc callback) {
    return reinterpret_cast<intptr_t>(callback);
}

bool CallByCode(intptr_t code, intptr_t in, intptr_t out) {
    // The hook gets this local copy and not the stored element, because a nested call adds reports
    // and may make the vector move its elements.
    const Report report{code, in, out};
    observed.reports.push_back(report);
    // Done before the hook runs, so that the hook can already use PluginPointer.
    if (code == kProbeEntered)
        observed.report = reinterpret_cast<ReportProc>(out);
    if (observed.onReport)
        observed.onReport(report);
    return true;
}

struct PluginFile {
    const char* path;
    PluginKind kind;
};

class PluginEntryTest : public ::testing::TestWithParam<PluginFile> {
protected:
    void SetUp() override {
        observed = Observed{};
        host.Routines().Set<326>(&CallByCode);
        // Without layers the test menu command's walks visit nothing, so that
        // only its own reports reach CallByCode.
        host.Doc().Delete(host.Doc().ActiveLayer());
        module = Load(GetParam());
    }

    // A failed load is recorded here but does not end the test, so callers must check the result
    // for null before they use it.
    std::unique_ptr<PluginModule> Load(const PluginFile& file) {
        std::string error;
        auto loaded = PluginModule::Load(file.path, file.kind, host.Res(), error);
        EXPECT_NE(loaded, nullptr) << error;
        return loaded;
    }

    // Members are destroyed in reverse order, so the module, declared last, goes before the host
    // whose resources it was loaded with.
    SimHost host;
    // A second callback pointer into the same host, to tell calls apart.
    HostLookupProc secondWord = &SimHost::Lookup;
    HostCallbackProc first = host.Callback();
    // Points at the member above, so it is valid only as long as the fixture. It leads to the same
    // lookup function as any pointer to SimHost::Lookup but has its own address.
    HostCallbackProc second = &secondWord;
    std::unique_ptr<PluginModule> module;
};

TEST_P(PluginEntryTest, MainRunsTheHandlerUnderTheCallsPointerAndPutsThePreviousBack) {
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Call(first, 3), HandlerResult(3));
    // The entry report carries a function address that cannot be known beforehand, so it is taken
    // from the report itself. The leaving report shows the pointer in force at the end of the
    // handler.
    EXPECT_EQ(observed.reports, (std::vector<Report>{{kProbeEntered, 3, observed.reports[0].out},
                                                     {kProbeLeaving, 3, Word(first)}}));
    // No call came before this one, so the previous pointer that is put back is null.
    EXPECT_EQ(PluginPointer(), nullptr);
}

TEST_P(PluginEntryTest, ActionsFiveAndSixRestoreThePointerExceptInMenuCommands) {
    ASSERT_NE(module, nullptr);
    // An ordinary call first, so that PluginPointer has its function and the pointer is back to
    // null.
    module->Call(first, 3);
    for (const int32_t action : {5, 6}) {
        module->Call(second, action);
        // In a menu command the pointer goes from null to second on action 5 and is still second
        // after 6. In the other kinds it is null again after each.
        const bool keeps = module->Kind() == PluginKind::MenuCommand;
        EXPECT_EQ(PluginPointer(), keeps ? second : nullptr) << "action " << action;
    }
}

TEST_P(PluginEntryTest, NestedCallLeavesTheOuterCallsPointerInForce) {
    ASSERT_NE(module, nullptr);
    HostCallbackProc afterInner = nullptr;
    observed.onReport = [&](const Report& report) {
        // Only the outer call's entry passes. The inner call uses action 4, so its reports do not
        // start another nested call.
        if (report.code != kProbeEntered || report.in != 3)
            return;
        EXPECT_EQ(module->Call(second, 4), HandlerResult(4));
        // Read while the outer call is still running: the inner call must have put back first, not
        // null.
        afterInner = PluginPointer();
    };
    module->Call(first, 3);
    EXPECT_EQ(afterInner, first);
    EXPECT_EQ(observed.reports.back(), (Report{kProbeLeaving, 3, Word(first)}));
    EXPECT_EQ(PluginPointer(), nullptr);
}

// The kind's name becomes part of each test's name, so it has to be unique and valid in an
// identifier.
INSTANTIATE_TEST_SUITE_P(EveryKind, PluginEntryTest,
                         ::testing::Values(PluginFile{TEST_MENU_PLUGIN, PluginKind::MenuCommand},
                                           PluginFile{TEST_OBJECT_PLUGIN, PluginKind::Object},
                                           PluginFile{TEST_LIBRARY_PLUGIN, PluginKind::Library},
                                           PluginFile{TEST_TOOL_PLUGIN, PluginKind::Tool}),
                         [](const auto& info) { return PluginKindName(info.param.kind); });

// A suite of its own, so that the tests below can be instantiated for the menu plug-in alone.
class MenuCommandTest : public PluginEntryTest {};

TEST_P(MenuCommandTest, ActionFiveKeepsItsPointerUntilTheNextCallThatChangesIt) {
    ASSERT_NE(module, nullptr);
    module->Call(first, 3);
    EXPECT_EQ(module->Call(second, 5), 0);
    EXPECT_EQ(PluginPointer(), second);
    // Action 7 puts back what it found, which is second, left there by action 5. Action 6 then
    // replaces it with first for good.
    module->Call(first, 7);
    EXPECT_EQ(PluginPointer(), second);
    EXPECT_EQ(module->Call(first, 6), 0);
    EXPECT_EQ(PluginPointer(), first);
}

TEST_P(MenuCommandTest, StubRestoresThePointerThatANestedActionFiveLeftBehind) {
    ASSERT_NE(module, nullptr);
    HostCallbackProc afterInner = nullptr;
    observed.onReport = [&](const Report& report) {
        if (report.code != kProbeEntered || report.in != 4)
            return;
        // The nested action 5 returns with second still in place, in the middle of a call that was
        // made with first.
        module->Call(second, 5);
        afterInner = PluginPointer();
    };
    module->Call(first, 4);
    EXPECT_EQ(afterInner, second);
    // Although the hook left second behind, the outer call reports first on leaving, so the
    // pointer was set again after the nested call.
    EXPECT_EQ(observed.reports.back(), (Report{kProbeLeaving, 4, Word(first)}));
}

TEST_P(MenuCommandTest, IteratorsReceiveTheCallbackPointerLast) {
    ASSERT_NE(module, nullptr);
    host.Routines().Set<34>(
        [](intptr_t option, intptr_t function, intptr_t environment, HostCallbackProc callback) {
            observed.iteratorCalls.push_back({34, option, environment, Word(callback)});
            reinterpret_cast<VisitProc>(function)(11, callback, environment);
        });
    host.Routines().Set<122>(
        [](intptr_t function, intptr_t environment, HostCallbackProc callback) {
            observed.iteratorCalls.push_back({122, environment, Word(callback)});
            reinterpret_cast<VisitProc>(function)(12, callback, environment);
        });
    host.Routines().Set<191>(
        [](intptr_t wall, intptr_t, intptr_t environment, HostCallbackProc callback) {
            observed.iteratorCalls.push_back({191, wall, environment, Word(callback)});
        });
    module->Call(first, 3);
    const intptr_t pointer = Word(first);
    // The plug-in passes the routine's own number as environment. The first entry thus reads as
    // routine 34, option 0, environment 34 and the pointer of the call.
    EXPECT_EQ(observed.iteratorCalls,
              (std::vector<std::vector<intptr_t>>{
                  {34, 0, 34, pointer}, {122, 122, pointer}, {191, 68, 191, pointer}}));
    // The plug-in's function reached the host through the pointer it was given.
    std::vector<Report> visits;
    // The list also holds the entry and leaving reports, so the visits are picked out. Each pairs
    // the visited value with its environment, such as 11 with 34.
    for (const Report& report : observed.reports) {
        if (report.code == kProbeVisited)
            visits.push_back(report);
    }
    EXPECT_EQ(visits, (std::vector<Report>{{kProbeVisited, 11, 34}, {kProbeVisited, 12, 122}}));
}

TEST_P(MenuCommandTest, LockAndUnlockReachSetHandleLockedWithFlagsOneAndZero) {
    ASSERT_NE(module, nullptr);
    // The replacement only notes its arguments, so 1234 need not be a live handle.
    host.Routines().Set<382>(
        [](intptr_t handle, intptr_t flag) { observed.lockCalls.emplace_back(handle, flag); });
    module->Call(first, 3);
    EXPECT_EQ(observed.lockCalls,
              (std::vector<std::pair<intptr_t, intptr_t>>{{1234, 1}, {1234, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuCommandTest,
                         ::testing::Values(PluginFile{TEST_MENU_PLUGIN, PluginKind::MenuCommand}));

TEST(LibraryCallTest, FunctionWritesItsResultIntoSlotTen) {
    SimHost host;
    std::string error;
    const auto module =
        PluginModule::Load(TEST_LIBRARY_PLUGIN, PluginKind::Library, host.Res(), error);
    ASSERT_NE(module, nullptr) << error;
    // AllocateBlock hands out zeroed memory, and the count of untouched bytes below depends on
    // that.
    auto* block =
        static_cast<LibraryCallBlock*>(host.Memory().AllocateBlock(sizeof(LibraryCallBlock)));
    ASSERT_NE(block, nullptr);
    auto* bytes = reinterpret_cast<unsigned char*>(block);

    EXPECT_EQ(module->Call(host.Callback(), 0, reinterpret_cast<intptr_t>(block)), 100);
    // Joins two bytes, low one first, into a 16-bit number: 1 is stored as 1, 0 and the 42 after
    // it as 42, 0.
    EXPECT_EQ(bytes[2580] | bytes[2581] << 8, 1);
    EXPECT_EQ(bytes[2582] | bytes[2583] << 8, 42);
    // All 2580 bytes before the result must still be zero, so the function wrote nothing ahead of
    // its slot.
    EXPECT_EQ(std::count(bytes, bytes + 2580, 0), 2580);
    host.Memory().FreeBlock(block);
}

TEST(PluginModuleTest, LoadFailsWithAReasonForAMissingFile) {
    std::string error;
    Resources resources;
    EXPECT_EQ(PluginModule::Load("/nonexistent/Plugin.so", PluginKind::Tool, resources, error),
              nullptr);
    // The message has to name the path, so that a user can tell which file failed.
    EXPECT_NE(error.find("/nonexistent/Plugin.so"), std::string::npos) << error;
}

TEST(PluginModuleTest, LoadFailsForALibraryWithoutMain) {
    std::string error;
    Resources resources;
    // The C maths library can be opened but exports no main, so the load gets past opening and
    // fails at the entry point.
    EXPECT_EQ(PluginModule::Load("libm.so.6", PluginKind::MenuCommand, resources, error), nullptr);
    EXPECT_NE(error.find("no export named main"), std::string::npos) << error;
}

TEST(PluginModuleTest, KindNamesRoundTrip) {
    for (const auto kind :
         {PluginKind::MenuCommand, PluginKind::Object, PluginKind::Library, PluginKind::Tool})
        EXPECT_EQ(ParsePluginKind(PluginKindName(kind)), kind);
    // An unknown name gives an empty result and does not fall back to some kind.
    EXPECT_EQ(ParsePluginKind("gadget"), std::nullopt);
}

} // namespace
