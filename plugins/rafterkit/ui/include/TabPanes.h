// The main framing dialog's panes, one per member family. A pane is no
// dialog of its own: it shows and edits its family's part of the dialog's
// working copy through the dialog's items, and ignores items that are not its
// own. Every pane has a check box that switches the family on, a size pop-up,
// a class pop-up followed by the classes and attributes buttons.
#pragma once

#include "DialogSupport.h"
#include "FramerData.h"

#include <array>
#include <cstdint>

namespace UI {

class CMainRafterKitDlg;

class CTabPane {
public:
    // The pane's items: its check box, size pop-up and class pop-up.
    struct Items {
        int32_t enabled, sizes, classes;
    };

    CTabPane(CMainRafterKitDlg* dialog, bool* enabled, data::tagMemberAttributes* attributes,
             Items items);
    virtual ~CTabPane();
    CTabPane(const CTabPane&) = delete;
    CTabPane& operator=(const CTabPane&) = delete;

    virtual void OnItem(int32_t item, intptr_t data);
    virtual void Setup();
    // Refills the class pop-up and applies the enabling rules again.
    void Refresh();
    // Off, or on with a chosen size and every value in range.
    virtual bool IsValid();
    bool Enabled() const { return *enabled_; }

protected:
    // The size list the size pop-up shows.
    virtual data::tagSizeList& ShownSizes() = 0;
    // The pane's own items beyond the shared ones.
    virtual void ShowValues() {}
    virtual void ApplyRules() {}
    virtual void OnOwnItem(int32_t /*item*/, intptr_t /*data*/) {}
    int32_t DialogId() const;

    CMainRafterKitDlg* dialog_;
    const Items items_;

private:
    bool* enabled_;
    data::tagMemberAttributes* attributes_;
};

class CTabPaneRafters : public CTabPane {
public:
    CTabPaneRafters(CMainRafterKitDlg* dialog, data::tagFramerData* settings);
    void Setup() override;
    bool IsValid() override;

protected:
    data::tagSizeList& ShownSizes() override { return settings_->rafters.sizes; }
    void ShowValues() override;
    void ApplyRules() override;
    void OnOwnItem(int32_t item, intptr_t data) override;

private:
    data::tagFramerData* settings_;
};

class CTabPaneBeams : public CTabPane {
public:
    CTabPaneBeams(CMainRafterKitDlg* dialog, data::tagBeamSettings* beams);

protected:
    // Joists have their own list.
    data::tagSizeList& ShownSizes() override;
    void ShowValues() override;
    void ApplyRules() override;
    void OnOwnItem(int32_t item, intptr_t data) override;

private:
    void ShowPicture();

    data::tagBeamSettings* beams_;
    // Kinds (joist, flush beam, collar tie), then frequencies (every rafter,
    // every other, every third).
    std::array<PText, 6> texts_;
};

// Plates, trimmers, hips and valleys: nothing beyond the shared items.
class CTabPaneMembers : public CTabPane {
public:
    CTabPaneMembers(CMainRafterKitDlg* dialog, data::tagMemberSettings* members, int32_t firstItem);

protected:
    data::tagSizeList& ShownSizes() override { return members_->sizes; }

private:
    data::tagMemberSettings* members_;
};

class CTabPanePlates : public CTabPaneMembers {
public:
    CTabPanePlates(CMainRafterKitDlg* dialog, data::tagMemberSettings* plates)
        : CTabPaneMembers(dialog, plates, 90) {}
};

class CTabPaneTrimmers : public CTabPaneMembers {
public:
    CTabPaneTrimmers(CMainRafterKitDlg* dialog, data::tagMemberSettings* trimmers)
        : CTabPaneMembers(dialog, trimmers, 140) {}
};

class CTabPaneHipValleys : public CTabPaneMembers {
public:
    CTabPaneHipValleys(CMainRafterKitDlg* dialog, data::tagMemberSettings* hipValleys)
        : CTabPaneMembers(dialog, hipValleys, 150) {}
};

class CTabPanePurlins : public CTabPane {
public:
    CTabPanePurlins(CMainRafterKitDlg* dialog, data::tagPurlinSettings* purlins);
    bool IsValid() override;

protected:
    data::tagSizeList& ShownSizes() override { return purlins_->sizes; }
    void ShowValues() override;
    void OnOwnItem(int32_t item, intptr_t data) override;

private:
    data::tagPurlinSettings* purlins_;
};

class CTabPaneRidges : public CTabPane {
public:
    CTabPaneRidges(CMainRafterKitDlg* dialog, data::tagRidgeSettings* ridges);
    bool IsValid() override;

protected:
    data::tagSizeList& ShownSizes() override { return ridges_->sizes; }
    void ShowValues() override;
    void ApplyRules() override;
    void OnOwnItem(int32_t item, intptr_t data) override;

private:
    void ShowStyle();

    data::tagRidgeSettings* ridges_;
};

} // namespace UI
