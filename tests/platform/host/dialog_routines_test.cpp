// Modal dialogs through the SDK stubs: building from a resource and item by
// item, item state, and runs answered by the scripted user.
#include "DrawingFixture.h"

#include "simhost/HostText.h"

#include "HostRoutines.h"

#include <gmock/gmock.h>

using namespace simhost;
using namespace simhost::fixtures;
using ::testing::ElementsAre;

namespace {

// What a plug-in's dialog handler sees, and what it reads when OK comes.
struct Handler {
    // Item number and data of each event in order of arrival, with the number as the host sent it,
    // before the handler replaces it.
    std::vector<std::pair<int32_t, intptr_t>> events;
    int keepOpenOnOK = 0; // OK presses to refuse
    int32_t backTo = 0;   // put in the button's place to refuse it
    // This and the fields below are filled only when an OK is accepted; after a cancelled run they
    // keep their start values.
    double length = 0;
    bool lengthValid = false;
    int32_t count = 0;
    uint8_t checked = 0;
    int16_t choice = -1;
};

// The host calls this by address and passes pointers as integers: user is the Handler given to
// HostRunDialog, and item points to the item number. That number is also the way to answer, since
// the host reads it again after the call.
void HandleEvent(intptr_t dialog, intptr_t item, intptr_t data, intptr_t user) {
    auto& handler = *reinterpret_cast<Handler*>(user);
    auto& number = *reinterpret_cast<int32_t*>(item);
    handler.events.emplace_back(number, data);
    if (number != 1)
        return;
    // Replacing the 1 refuses the button and the dialog stays open, whether backTo is 0 or an item
    // such as 4. The counter falls with each refusal, so keepOpenOnOK = 1 gives two OK events, the
    // second of them accepted.
    if (handler.keepOpenOnOK > 0) {
        --handler.keepOpenOnOK;
        number = handler.backTo;
        return;
    }
    // The items are read while the dialog is still running. The numbers and the real's kind, 3,
    // must match the resource that SetUp stores: 3 check box, 4 real, 5 integer, 6 popup.
    handler.lengthValid = HostGetItemReal(gHostCallback, dialog, 4, 3, AddressOf(&handler.length));
    HostGetItemInteger(gHostCallback, dialog, 5, AddressOf(&handler.count));
    HostGetItemBoolean(gHostCallback, dialog, 3, AddressOf(&handler.checked));
    HostGetSelectedChoice(gHostCallback, dialog, 6, AddressOf(&handler.choice));
}

class DialogTest : public DrawingTest {
protected:
    void SetUp() override {
        // The usual drawing is still needed, as the highlight test looks up a wall in it.
        DrawingTest::SetUp();
        // The handlers get no callback argument and call the stubs through gHostCallback, so it
        // must be set before a dialog runs.
        SetHostCallback(cb);
        // The first string is the title, and each one after it gives an item's number, kind and
        // contents. Items 1 and 2, the OK and Cancel buttons, are not listed, yet the dialog has
        // them.
        host.Res().Put(FourCharCode("DLOG"), 128,
                       {"Rafters", "3 check Gable ends", "4 real 3 600", "5 integer 4", "6 popup",
                        "7 static Spacing"});
    }
    // The callback is global and would outlive this test's host, so it is cleared for the tests
    // that follow.
    void TearDown() override { SetHostCallback(nullptr); }

    // Returns 1 for OK, 2 for Cancel and 0 when there is no such dialog. The run is over when the
    // call returns, so a Handler on the caller's stack lives long enough.
    int32_t Run(intptr_t dialog, Handler& handler) {
        return static_cast<int32_t>(HostRunDialog(
            cb, dialog, reinterpret_cast<intptr_t>(&HandleEvent), AddressOf(&handler)));
    }

    intptr_t FromResource() {
        const intptr_t dialog = HostCreateDialogFromResource(cb, 128);
        // Index 9 lies past the end, so each choice is appended: Common gets 0, Hip 1 and Valley
        // 2.
        for (const char* choice : {"Common", "Hip", "Valley"})
            HostInsertChoice(cb, dialog, 6, PString(choice).Address(), 9);
        return dialog;
    }
};

TEST_F(DialogTest, ScriptedRunDeliversEventsAndReturnsOK) {
    const intptr_t dialog = FromResource();
    ASSERT_NE(dialog, 0);
    EXPECT_TRUE(HostVerifyDialog(cb, dialog));
    host.User().QueueScript({UserAction::Hit(3), UserAction::Type(4, "750"),
                             UserAction::Type(5, "12"), UserAction::Choose(6, 2),
                             UserAction::OK()});
    Handler handler;
    EXPECT_EQ(Run(dialog, handler), 1);
    // The run is framed by -2605 at its start and -2607 at its end, with one event for each action
    // between them. The check box carries 1 and the popup the chosen index 2; typing and the
    // button carry 0.
    EXPECT_THAT(handler.events,
                ElementsAre(std::pair{-2605, 0}, std::pair{3, 1}, std::pair{4, 0}, std::pair{5, 0},
                            std::pair{6, 2}, std::pair{1, 0}, std::pair{-2607, 0}));
    EXPECT_TRUE(handler.lengthValid);
    EXPECT_DOUBLE_EQ(handler.length, 750);
    EXPECT_EQ(handler.count, 12);
    EXPECT_EQ(handler.checked, 1);
    EXPECT_EQ(handler.choice, 2);
    ASSERT_EQ(host.User().Runs().size(), 1u);
    EXPECT_EQ(host.User().Runs()[0].title, "Rafters");
    EXPECT_EQ(host.User().Runs()[0].result, 1);
}

TEST_F(DialogTest, CancelReturns2AndAKeptOpenDialogRunsOn) {
    const intptr_t dialog = FromResource();
    host.User().QueueScript({UserAction::Cancel()});
    Handler cancelled;
    EXPECT_EQ(Run(dialog, cancelled), 2);
    // The closing event is sent after Cancel too, so a handler can rely on it for either answer.
    EXPECT_EQ(cancelled.events.back().first, -2607);

    // The handler refuses the first OK (bad value typed); the user fixes it.
    host.User().QueueScript({UserAction::Type(4, "abc"), UserAction::OK(),
                             UserAction::Type(4, "900"), UserAction::OK()});
    Handler handler;
    handler.keepOpenOnOK = 1;
    EXPECT_EQ(Run(dialog, handler), 1);
    // The handler reads the items only at the accepted OK, so "abc" never reaches length and 900
    // does.
    EXPECT_DOUBLE_EQ(handler.length, 900);
    // Both presses are counted because the handler records the number before it overwrites it.
    EXPECT_EQ(std::count(handler.events.begin(), handler.events.end(), std::pair{1, intptr_t{0}}),
              2);

    // The item to go back to, in the button's place, keeps the dialog open
    // as well.
    host.User().QueueScript({UserAction::OK(), UserAction::OK()});
    Handler goesBack;
    goesBack.keepOpenOnOK = 1;
    goesBack.backTo = 4;
    EXPECT_EQ(Run(dialog, goesBack), 1);
    EXPECT_EQ(std::count(goesBack.events.begin(), goesBack.events.end(), std::pair{1, intptr_t{0}}),
              2);
}

TEST_F(DialogTest, UnscriptedRunsTakeTheDefaultAnswerAndStubbornDialogsAreCancelled) {
    const intptr_t dialog = FromResource();
    Handler handler;
    // With no script queued, the host answers by itself, and the default is OK.
    EXPECT_EQ(Run(dialog, handler), 1);
    host.User().defaultAnswer = UserAction::Kind::Cancel;
    EXPECT_EQ(Run(dialog, handler), 2);
    host.User().defaultAnswer = UserAction::Kind::OK;
    Handler stubborn;
    stubborn.keepOpenOnOK = 100;
    // A result of 2 shows that the host gave up before the 100 refusals were used up; otherwise
    // the next OK would have been accepted and returned 1.
    EXPECT_EQ(Run(dialog, stubborn), 2);
    // The default answer never presses a disabled OK: the dialog is cancelled.
    HostEnableItem(cb, dialog, 1, 0);
    Handler disabled;
    EXPECT_EQ(Run(dialog, disabled), 2);
    // The 2 is the Cancel button, pressed in place of the disabled OK.
    EXPECT_THAT(disabled.events,
                ElementsAre(std::pair{-2605, 0}, std::pair{2, 0}, std::pair{-2607, 0}));
    // A run of a dialog that does not exist shows nothing.
    EXPECT_EQ(Run(999, handler), 0);
}

TEST_F(DialogTest, ActionsOnDisabledHiddenOrMissingItemsAreNotDelivered) {
    const intptr_t dialog = FromResource();
    HostEnableItem(cb, dialog, 3, 0);
    HostSetItemVisible(cb, dialog, 5, 0);
    // Four of these five are refused: item 3 is disabled, 5 is hidden, 42 does not exist, and
    // choice 3 lies past the last index, 2. They are logged as refused and the script goes on to
    // OK.
    host.User().QueueScript({UserAction::Hit(3), UserAction::Type(5, "7"), UserAction::Hit(42),
                             UserAction::Choose(6, 3), UserAction::OK()});
    Handler handler;
    EXPECT_EQ(Run(dialog, handler), 1);
    EXPECT_THAT(handler.events,
                ElementsAre(std::pair{-2605, 0}, std::pair{1, 0}, std::pair{-2607, 0}));
    EXPECT_EQ(host.User().Runs().back().refused.size(), 4u);
    EXPECT_EQ(handler.checked, 0);
}

// A dialog whose item 3 opens a second dialog from inside its run.
void OpenInnerOnItem3(intptr_t dialog, intptr_t item, intptr_t data, intptr_t user) {
    // For item 3 HandleEvent only records the event and leaves the number alone, so the test below
    // still sees 3.
    HandleEvent(dialog, item, data, user);
    if (*reinterpret_cast<int32_t*>(item) != 3)
        return;
    // The inner run has its own Handler, which keeps its events apart from the outer ones. It uses
    // plain HandleEvent, so the hit on item 3 in its script opens no third dialog.
    Handler inner;
    const intptr_t second = HostCreateDialogFromResource(gHostCallback, 129);
    HostRunDialog(gHostCallback, second, reinterpret_cast<intptr_t>(&HandleEvent),
                  AddressOf(&inner));
}

TEST_F(DialogTest, InnerRunsTakeTheNextScriptAndRadioAndColourItemsAnswer) {
    host.Res().Put(FourCharCode("DLOG"), 129, {"Inner", "3 radio Mils", "4 colour Pen"});
    const intptr_t outer = FromResource();
    // Scripts are taken in the order they were queued, one for each run. The outer run takes this
    // one; its hit on item 3 starts the inner run, which takes the next script, and the outer one
    // then continues with OK.
    host.User().QueueScript({UserAction::Hit(3), UserAction::OK()});
    host.User().QueueScript({UserAction::Hit(3), UserAction::Colour(4, {1, 2, 65535}),
                             UserAction::Colour(3, {1, 1, 1}), UserAction::Cancel()});
    Handler handler;
    EXPECT_EQ(static_cast<int32_t>(HostRunDialog(
                  cb, outer, reinterpret_cast<intptr_t>(&OpenInnerOnItem3), AddressOf(&handler))),
              1);
    const auto& runs = host.User().Runs();
    // Runs are listed in the order they start, so the outer dialog comes first although the inner
    // one ends before it.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].title, "Rafters");
    EXPECT_EQ(runs[0].result, 1);
    EXPECT_EQ(runs[1].title, "Inner");
    EXPECT_EQ(runs[1].result, 2);
    // A radio button's hit carries 1; a colour item takes the colour; a radio
    // button takes none.
    EXPECT_THAT(runs[1].events, ::testing::Contains(DialogEvent{3, 1}));
    EXPECT_THAT(runs[1].events, ::testing::Contains(DialogEvent{4, 0}));
    EXPECT_EQ(runs[1].refused.size(), 1u);
    uint16_t colour[3] = {};
    // The dialog and its items can still be read after its run, and the colour has stayed although
    // the run was cancelled.
    HostGetItemColor(cb, runs[1].dialog, 4, AddressOf(&colour));
    EXPECT_THAT(colour, ElementsAre(1, 2, 65535));
}

TEST_F(DialogTest, DialogBuiltItemByItemKeepsItsItemsAndLayout) {
    const intptr_t dialog = HostCreateDialog(
        cb, PString("Light").Address(), 1, PString("Apply").Address(), PString("Close").Address());
    ASSERT_NE(dialog, 0);
    HostCreateCheckBox(cb, dialog, 3, PString("On").Address());
    HostCreateGroupBox(cb, dialog, 4, PString("Colour").Address(), 1);
    HostCreateCustomControl(cb, dialog, 5, 2, PString("Colour").Address(), 0);
    HostCreateCustomControl(cb, dialog, 6, 3, PString("Brightness").Address(), 100);
    HostCreateEditReal(cb, dialog, 7, 1, 0.75, 8);
    HostCreateEditInteger(cb, dialog, 8, 5, 4);
    HostCreatePullDownMenu(cb, dialog, 9, 20);
    HostCreateStaticText(cb, dialog, 10, PString("Kind").Address(), 10);
    EXPECT_TRUE(HostVerifyDialog(cb, dialog));
    EXPECT_TRUE(HostSetFirstLayoutItem(cb, dialog, 3));
    EXPECT_TRUE(HostSetFirstGroupItem(cb, dialog, 4, 5));
    EXPECT_FALSE(HostSetFirstGroupItem(cb, dialog, 3, 5)); // 3 is no group box
    EXPECT_TRUE(HostPlaceItemRight(cb, dialog, 5, 6, 0, 0));
    // The item named first is the anchor and must exist, as must the one placed: 4 goes below 3,
    // while 77 is refused because there is no such item.
    EXPECT_TRUE(HostPlaceItemBelow(cb, dialog, 3, 4, 3, 0));
    EXPECT_FALSE(HostPlaceItemBelow(cb, dialog, 3, 77, 0, 0));
    EXPECT_TRUE(HostSetItemLayoutOption(cb, dialog, 7, 1, 1));

    PString text;
    HostGetItemText(cb, dialog, 1, text.Address());
    EXPECT_EQ(text.Text(), "Apply");
    HostGetItemText(cb, dialog, 7, text.Address());
    EXPECT_EQ(text.Text(), "0.75");
    HostSetItemReal(cb, dialog, 7, 2, 45.5);
    double angle = 0;
    EXPECT_TRUE(HostGetItemReal(cb, dialog, 7, 2, AddressOf(&angle)));
    EXPECT_DOUBLE_EQ(angle, 45.5);
    // The whole text must be a number: "12x" is refused and not read as 12.
    HostSetItemText(cb, dialog, 8, PString("12x").Address());
    int32_t count = -1;
    EXPECT_FALSE(HostGetItemInteger(cb, dialog, 8, AddressOf(&count)));
    HostSetItemInteger(cb, dialog, 8, -3);
    EXPECT_TRUE(HostGetItemInteger(cb, dialog, 8, AddressOf(&count)));
    EXPECT_EQ(count, -3);

    const std::array<uint16_t, 3> white{65535, 65535, 65535};
    std::array<uint16_t, 3> colour{};
    HostSetItemColor(cb, dialog, 5, AddressOf(&white));
    HostGetItemColor(cb, dialog, 5, AddressOf(&colour));
    EXPECT_EQ(colour, white);
    HostSetItemValue(cb, dialog, 6, 40);
    int32_t value = 0;
    HostGetItemValue(cb, dialog, 6, AddressOf(&value));
    EXPECT_EQ(value, 40);

    // The position is given as left, top, but the bounds come back as top, left, bottom, right.
    EXPECT_TRUE(HostSetDialogPosition(cb, dialog, 100, 50));
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    EXPECT_TRUE(HostGetDialogBounds(cb, dialog, AddressOf(&top), AddressOf(&left),
                                    AddressOf(&bottom), AddressOf(&right)));
    EXPECT_EQ(top, 50);
    EXPECT_EQ(left, 100);
    // Here the vertical axis grows downwards, so the bottom is the larger number, unlike the
    // bounds of objects in the drawing.
    EXPECT_GT(bottom, top);
    EXPECT_FALSE(HostSetDialogPosition(cb, 999, 0, 0));
}

TEST_F(DialogTest, PopupChoicesInsertRemoveAndSelect) {
    const intptr_t dialog = FromResource();
    auto count = [&] {
        int16_t n = -1;
        HostGetChoiceCount(cb, dialog, 6, AddressOf(&n));
        return n;
    };
    auto selected = [&] {
        // Starts at 99 because -1 is a real answer, meaning that nothing is chosen.
        int16_t index = 99;
        HostGetSelectedChoice(cb, dialog, 6, AddressOf(&index));
        return index;
    };
    EXPECT_EQ(count(), 3);
    // Chooses "Hip" at index 1. Inserting "Jack" at 0 pushes it to 2, and the selection follows
    // the entry, not the index.
    HostSelectChoice(cb, dialog, 6, 1, 1);
    HostInsertChoice(cb, dialog, 6, PString("Jack").Address(), 0);
    EXPECT_EQ(selected(), 2); // the chosen entry moved along
    PString text;
    HostGetChoiceText(cb, dialog, 6, 2, text.Address());
    EXPECT_EQ(text.Text(), "Hip");
    HostRemoveChoice(cb, dialog, 6, 2);
    // Removing the chosen entry leaves nothing chosen; the selection does not pass to a neighbour.
    EXPECT_EQ(selected(), -1);
    HostSelectChoice(cb, dialog, 6, 7, 1); // no such entry
    EXPECT_EQ(selected(), -1);
    // The buffer still holds "Hip" from the call above, so the empty text shows that it is cleared
    // for a missing entry.
    HostGetChoiceText(cb, dialog, 6, 7, text.Address());
    EXPECT_EQ(text.Text(), "");
    HostRemoveAllChoices(cb, dialog, 6);
    EXPECT_EQ(count(), 0);
}

TEST_F(DialogTest, PicturePopupEntriesAreOneBased) {
    host.Res().Put(FourCharCode("DLOG"), 129, {"Patterns", "3 pictures"});
    const intptr_t dialog = HostCreateDialogFromResource(cb, 129);
    EXPECT_EQ(HostGetImagePopupCount(cb, dialog, 3), 0);
    // Adding returns the new entry's position, counted from 1. That leaves 0 to mean none: it is
    // the selection after clearing, and it cannot be selected.
    EXPECT_EQ(HostAddImagePopupEntry(cb, dialog, 3, 17), 1);
    EXPECT_EQ(HostAddImagePopupEntry(cb, dialog, 3, 18), 2);
    EXPECT_EQ(HostGetImagePopupResource(cb, dialog, 3, 2), 18);
    EXPECT_EQ(HostGetImagePopupResource(cb, dialog, 3, 3), 0);
    EXPECT_TRUE(HostSelectImagePopupEntry(cb, dialog, 3, 2));
    EXPECT_FALSE(HostSelectImagePopupEntry(cb, dialog, 3, 0));
    EXPECT_EQ(HostGetImagePopupSelection(cb, dialog, 3), 2);
    EXPECT_EQ(HostGetImagePopupCount(cb, dialog, 1), -1); // a button
    EXPECT_TRUE(HostClearImagePopup(cb, dialog, 3));
    EXPECT_EQ(HostGetImagePopupSelection(cb, dialog, 3), 0);
}

TEST_F(DialogTest, BadResourcesMakeNoDialog) {
    EXPECT_EQ(HostCreateDialogFromResource(cb, 500), 0);
    // One bad line spoils the whole resource: "x" is no item number, so no dialog is made, not
    // even one with the remaining items.
    host.Res().Put(FourCharCode("DLOG"), 130, {"Broken", "x gadget"});
    EXPECT_EQ(HostCreateDialogFromResource(cb, 130), 0);
    EXPECT_FALSE(HostVerifyDialog(cb, 0));
}

TEST_F(DialogTest, HighlightMarksAnObject) {
    const intptr_t wall = Named("North Wall");
    HostHighlightObject(cb, wall, 1);
    // The flag is read from the document itself, so the check does not depend on another stub.
    EXPECT_TRUE(host.Doc().Find(wall)->highlighted);
    HostHighlightObject(cb, wall, 0);
    EXPECT_FALSE(host.Doc().Find(wall)->highlighted);
}

} // namespace
