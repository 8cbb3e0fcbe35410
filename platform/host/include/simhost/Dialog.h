// Modal dialogs of the host: made from a dialog resource or item by item,
// with items that keep their state (texts, check marks, choices, pictures,
// colours, values, enabled, visible, help), and run by a scripted user.
//
// A dialog resource ("DLOG", by id) has a first line with the title and
// then one line per item: "<number> <kind> <text>", kinds button, check,
// radio, static, group, edit, integer, real, popup, picture, pictures,
// colour and slider.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace simhost {

enum class DialogItemKind {
    Button,
    CheckBox,
    RadioButton,
    StaticText,
    GroupBox,
    EditText,
    EditInteger,
    EditReal,
    PullDown,
    Picture,
    PicturePopup,
    Color,
    Slider,
};

std::optional<DialogItemKind> ParseDialogItemKind(const std::string& word);

struct DialogItem {
    DialogItemKind kind = DialogItemKind::StaticText;
    std::string text;
    std::string help;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int32_t realKind = 1; // edit reals: 1 number, 2 angle, 3 length
    int32_t width = 0;    // characters
    int32_t value = 0;    // sliders and pictures
    int32_t range = 0;    // sliders
    std::vector<std::string> choices;
    int16_t selected = -1;         // 0-based, -1 none
    std::vector<int32_t> pictures; // picture pop-up entries: resource indexes
    int16_t pictureSelection = 0;  // 1-based, 0 none
    std::array<uint16_t, 3> color{};
    bool textSelected = false;
};

struct DialogLayout {
    int32_t firstItem = 0;
    std::map<int32_t, int32_t> firstOfGroup; // group box -> first member
    // item -> (reference item, true when right of it, indent)
    std::map<int32_t, std::tuple<int32_t, bool, int32_t>> placement;
    std::map<int32_t, std::pair<int32_t, int32_t>> options;
};

struct Dialog {
    int32_t id = 0;
    std::string title;
    std::string okText = "OK";
    std::string cancelText = "Cancel";
    int16_t resourceId = 0; // 0 when built item by item
    std::string help;
    std::map<int32_t, DialogItem> items;
    DialogLayout layout;
    int16_t x = 40, y = 40, width = 400, height = 300;

    DialogItem* Find(int32_t item);
    // Every dialog has its OK (1) and Cancel (2) buttons.
    void AddMissingButtons();
    // Items that a user can act on: enabled and visible.
    bool Usable(int32_t item) const;
};

// Builds a dialog from the lines of a dialog resource; false, with the line
// in error, when a line is malformed.
bool DialogFromResource(const std::vector<std::string>& lines, Dialog& dialog, std::string& error);

} // namespace simhost
