// Dialog 12001: the seven panes on the working copy, and the operations they
// share (size and class pop-ups, the host's class editor, the attributes
// editor, the OK button).
#include "MainRafterKitDlg.h"

#include "AttributesEditDlg.h"
#include "SizeListEditDlg.h"
#include "TabPanes.h"

#include "HostAddress.h"
#include "HostRoutines.h"

#include <algorithm>

namespace UI {
namespace {

constexpr int32_t kMainDialog = 12001;
constexpr int32_t kOK = 1;
// Refreshes every pane.
constexpr int32_t kRefreshItem = 10;
constexpr int16_t kSeparatorItem = 1;
constexpr int16_t kEditEntryItem = 2;

// Calls visit(class index, position) for every class with a name, in index
// order; stops when visit returns true.
template <class Visit> void ForEachNamedClass(Visit visit) {
    const intptr_t first = HostGetMinClassIndex(gHostCallback);
    const intptr_t last = HostGetMaxClassIndex(gHostCallback);
    int32_t position = 0;
    for (intptr_t index = first; index <= last; ++index) {
        PText name{};
        HostGetClassName(gHostCallback, index, HostAddress(name));
        // An unnamed class uses up no position. If classes 1 and 3 have names and 2 has none, they
        // are visited at positions 0 and 1, which are their indices in the pop-up.
        if (PStringIsEmpty(name.data()))
            continue;
        if (visit(static_cast<int32_t>(index), name, position++))
            return;
    }
}

} // namespace

// The panes keep pointers into working_, not into the caller's settings, so edits stay in the
// copy. The tables are loaded before any pane exists, and the symbols are built here so that they
// are ready when the attributes editor opens.
CMainRafterKitDlg::CMainRafterKitDlg(const data::tagFramerData& settings)
    : working_(settings), separator_(ListText(kMainDialogTexts, kSeparatorItem, "---------")),
      editEntry_(ListText(kMainDialogTexts, kEditEntryItem, "edit list")) {
    working_.LoadTables();
    panes_.push_back(std::make_unique<CTabPaneRafters>(this, &working_));
    panes_.push_back(std::make_unique<CTabPaneBeams>(this, &working_.beams));
    panes_.push_back(std::make_unique<CTabPanePlates>(this, &working_.plates));
    panes_.push_back(std::make_unique<CTabPanePurlins>(this, &working_.purlins));
    panes_.push_back(std::make_unique<CTabPaneRidges>(this, &working_.ridges));
    panes_.push_back(std::make_unique<CTabPaneTrimmers>(this, &working_.trimmers));
    panes_.push_back(std::make_unique<CTabPaneHipValleys>(this, &working_.hipValleys));
    repository_.Build();
}

// The panes are destroyed in the body, while the working copy they point into still exists.
CMainRafterKitDlg::~CMainRafterKitDlg() {
    repository_.Clear();
    for (std::unique_ptr<CTabPane>& pane : panes_)
        pane.reset();
}

bool CMainRafterKitDlg::Create() {
    return CreateFromResource(kMainDialog);
}

void CMainRafterKitDlg::OnSetup() {
    DxDialog::OnSetup();
    for (const auto& pane : panes_)
        pane->Setup();
    UpdateOKButton();
}

// Each item is offered to all panes, since each ignores what is not its own. The OK button is
// checked afterwards because a change in one pane can alter the validity of the whole.
void CMainRafterKitDlg::OnItem(int32_t item, intptr_t data) {
    for (const auto& pane : panes_) {
        if (item == kRefreshItem)
            pane->Refresh();
        else
            pane->OnItem(item, data);
    }
    UpdateOKButton();
}

// The sizes are followed by the separator and the edit entry: with four sizes these are entries 4
// and 5. OnSizePopup relies on every index from count upwards not being a size.
void CMainRafterKitDlg::FillSizePopup(const data::tagSizeList& list, int32_t item) {
    const int32_t dialog = GetDialogID();
    HostRemoveAllChoices(gHostCallback, dialog, item);
    const auto count = static_cast<int32_t>(list.count);
    for (int32_t i = 0; i < count; ++i)
        InsertChoice(dialog, item, list.entries[static_cast<size_t>(i)].Format(), i);
    InsertChoice(dialog, item, separator_, count);
    InsertChoice(dialog, item, editEntry_, count + 1);
    SelectChoice(dialog, item, list.selected);
}

// A size is stored at once; the separator and the edit entry both open the list editor on a copy,
// which replaces the list only when the editor returns 1.
void CMainRafterKitDlg::OnSizePopup(int32_t item, data::tagSizeList& list) {
    const int16_t index = SelectedChoice(GetDialogID(), item);
    if (index >= 0 && static_cast<uint32_t>(index) < list.count) {
        list.selected = index;
    } else if (index >= 0) {
        CSizeListEditDlg editor(false);
        editor.sizes = list;
        if (editor.Create() && editor.Run() == 1) {
            list = editor.sizes;
            FillSizePopup(list, item);
        }
    }
    // Needed after a cancelled edit, when the pop-up would otherwise go on showing the separator
    // or the edit entry.
    SelectChoice(GetDialogID(), item, list.selected);
}

void CMainRafterKitDlg::FillClassPopup(int32_t item, data::tagMemberAttributes& attributes) {
    const int32_t dialog = GetDialogID();
    HostRemoveAllChoices(gHostCallback, dialog, item);
    // -1 means that no class has been chosen yet; the lowest class index is then stored, not just
    // displayed.
    if (attributes.classIndex == -1)
        attributes.classIndex = static_cast<int32_t>(HostGetMinClassIndex(gHostCallback));
    ForEachNamedClass([&](int32_t index, const PText& name, int32_t position) {
        InsertChoice(dialog, item, name, position);
        if (index == attributes.classIndex)
            SelectChoice(dialog, item, position);
        return false;
    });
}

// The pop-up holds only positions, so the classes are walked again in the same order to find the
// index at the chosen one. This holds only while the classes are the same as when the pop-up was
// filled. A negative choice matches no position and leaves the class unchanged.
void CMainRafterKitDlg::OnClassPopup(int32_t item, data::tagMemberAttributes& attributes) {
    const int16_t chosen = SelectedChoice(GetDialogID(), item);
    ForEachNamedClass([&](int32_t index, const PText&, int32_t position) {
        if (position != chosen)
            return false;
        attributes.classIndex = index;
        return true;
    });
}

void CMainRafterKitDlg::OpenClassesDialog(int32_t item, data::tagMemberAttributes& attributes) {
    const PText classes = MakeText("Classes");
    HostRunCommandByName(gHostCallback, HostAddress(classes), 0);
    // The command may have added, renamed or removed classes, which would shift the positions that
    // OnClassPopup counts.
    FillClassPopup(item, attributes);
}

// The editor works on its own copy, so cancelling leaves the member's attributes as they were. It
// borrows the repository, whose symbols must exist until the editor has closed.
void CMainRafterKitDlg::EditAttributes(data::tagMemberAttributes& attributes) {
    auto editor = std::make_unique<CAttributesEditDlg>(&repository_);
    editor->attributes = attributes;
    if (editor->Create() && editor->Run() == 1)
        attributes = editor->attributes;
}

// A pane that is switched off counts as valid, so validity alone would allow OK with every family
// off; at least one must be on as well.
void CMainRafterKitDlg::UpdateOKButton() {
    const bool anyOn =
        std::any_of(panes_.begin(), panes_.end(), [](const auto& pane) { return pane->Enabled(); });
    const bool allValid =
        std::all_of(panes_.begin(), panes_.end(), [](const auto& pane) { return pane->IsValid(); });
    EnableItem(GetDialogID(), kOK, anyOn && allValid);
}

} // namespace UI
