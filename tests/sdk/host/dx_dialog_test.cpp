// Dialogs built on DxDialog, run by the simulated host's scripted user.
#include "DxDialog.h"

#include "HostRoutines.h"

#include "HostBoundFixture.h"
#include "simhost/HostText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace simhost;

namespace {

// Records every operation the dispatch calls.
class RecordingDialog : public DxFC::DxUI::DxDialog {
public:
    explicit RecordingDialog(int32_t resourceId) : resourceId_(resourceId) {}
    bool Create() override { return CreateFromResource(resourceId_); }
    void OnSetup() override { calls.push_back("setup"); }
    void OnClosing() override { calls.push_back("closing"); }
    void OnOK() override { calls.push_back("ok"); }
    void OnCancel() override { calls.push_back("cancel"); }
    void OnOther(int32_t) override { calls.push_back("other"); }
    // Item and data both go into the entry, so one string comparison checks the two arguments
    // together.
    void OnItem(int32_t item, intptr_t data) override {
        calls.push_back("item " + std::to_string(item) + " " + std::to_string(data));
    }

    std::vector<std::string> calls;

private:
    int32_t resourceId_;
};

class DxDialogTest : public HostBoundFixture<> {
protected:
    void SetUp() override {
        // The tests open resource 200, and item 3 is the one that the script hits. Resource 999 is
        // left out on purpose for the failing case.
        host_.Res().Put(FourCharCode("DLOG"), 200, {"Sizes", "3 check Trim", "4 real 3 600"});
        HostBoundFixture::SetUp();
    }
};

TEST_F(DxDialogTest, ScriptedRunReachesTheVirtualOperations) {
    RecordingDialog dialog(200);
    ASSERT_TRUE(dialog.Create());
    EXPECT_NE(dialog.GetDialogID(), 0);
    // The script has to be queued before Run, which plays it and returns when an action ends the
    // dialog.
    host_.User().QueueScript({UserAction::Hit(3, 17), UserAction::OK()});
    EXPECT_EQ(dialog.Run(), 1);
    ASSERT_FALSE(dialog.calls.empty());
    EXPECT_EQ(dialog.calls.front(), "setup");
    // Only the place of "setup" is fixed. The other calls are searched for, so further events
    // between them do not fail the test.
    EXPECT_NE(std::find(dialog.calls.begin(), dialog.calls.end(), "item 3 17"), dialog.calls.end());
    EXPECT_NE(std::find(dialog.calls.begin(), dialog.calls.end(), "ok"), dialog.calls.end());

    RecordingDialog cancelled(200);
    ASSERT_TRUE(cancelled.Create());
    host_.User().QueueScript({UserAction::Cancel()});
    // Run tells the endings apart by its result: 1 after OK, 2 after Cancel.
    EXPECT_EQ(cancelled.Run(), 2);
    EXPECT_NE(std::find(cancelled.calls.begin(), cancelled.calls.end(), "cancel"),
              cancelled.calls.end());
}

TEST_F(DxDialogTest, EventsGoToTheirOperations) {
    RecordingDialog dialog(200);
    const struct {
        int32_t item;
        intptr_t data;
        const char* call;
    } cases[] = {{1, 0, "ok"},          {2, 0, "cancel"},     {-2605, 0, "setup"},
                 {-2607, 0, "closing"}, {3, 42, "item 3 42"}, {-2606, 5, "item -2606 5"}};
    for (const auto& c : cases) {
        dialog.calls.clear();
        // The callback takes the address of the item number as a word, so the number is copied to
        // a local variable that can be pointed to.
        int32_t item = c.item;
        DxFC::DxUI::DxDialog::EventCallback(0, reinterpret_cast<intptr_t>(&item), c.data,
                                            reinterpret_cast<intptr_t>(&dialog));
        // Comparing the whole vector also shows that one event causes exactly one call. Item -2606
        // has no operation of its own here and arrives at OnItem.
        EXPECT_EQ(dialog.calls, std::vector<std::string>{c.call}) << c.item;
    }
    dialog.calls.clear();
    int32_t item = 1;
    // The last argument carries the dialog's address; with 0 there is no dialog to call and the
    // event is dropped.
    DxFC::DxUI::DxDialog::EventCallback(0, reinterpret_cast<intptr_t>(&item), 0, 0);
    EXPECT_TRUE(dialog.calls.empty());
}

TEST_F(DxDialogTest, FailedCreationNeverRuns) {
    bool ran = false;
    // The stub below captures nothing, so it reaches the local flag through this static pointer.
    static bool* ranFlag;
    ranFlag = &ran;
    host_.Routines().Set<620>([](intptr_t, intptr_t, intptr_t) -> intptr_t {
        *ranFlag = true;
        // The stub returns 1, so the 0 expected from Run cannot have come from it.
        return 1;
    });
    RecordingDialog missing(999);
    EXPECT_FALSE(missing.Create());
    EXPECT_EQ(missing.GetDialogID(), 0);
    EXPECT_EQ(missing.Run(), 0);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(host_.User().Runs().empty());
}

} // namespace
