/*
 * Turns the text lines of a dialog resource into a dialog and answers simple questions about its
 * items. The first line is the title, and each further line holds an item number, a kind word and
 * an optional text. Parsing stops at the first bad line, which may leave the dialog partly filled,
 * so callers must check the result.
 */
#include "simhost/Dialog.h"

#include <charconv>
#include <utility>

namespace simhost {

std::optional<DialogItemKind> ParseDialogItemKind(const std::string& word) {
    static const std::pair<const char*, DialogItemKind> kKinds[] = {
        {"button", DialogItemKind::Button},         {"check", DialogItemKind::CheckBox},
        {"radio", DialogItemKind::RadioButton},     {"static", DialogItemKind::StaticText},
        {"group", DialogItemKind::GroupBox},        {"edit", DialogItemKind::EditText},
        {"integer", DialogItemKind::EditInteger},   {"real", DialogItemKind::EditReal},
        {"popup", DialogItemKind::PullDown},        {"picture", DialogItemKind::Picture},
        {"pictures", DialogItemKind::PicturePopup}, {"colour", DialogItemKind::Color},
        {"slider", DialogItemKind::Slider},
    };
    for (const auto& [name, kind] : kKinds) {
        if (word == name)
            return kind;
    }
    return std::nullopt;
}

DialogItem* Dialog::Find(int32_t item) {
    const auto it = items.find(item);
    return it == items.end() ? nullptr : &it->second;
}

// Items 1 and 2 that already exist are kept as they are. The button texts are copied here, so
// okText and cancelText must be set before the call.
void Dialog::AddMissingButtons() {
    for (const auto& [number, text] : {std::pair{1, okText}, std::pair{2, cancelText}}) {
        if (items.count(number) != 0)
            continue;
        DialogItem& button = items[number];
        button.kind = DialogItemKind::Button;
        button.text = text;
    }
}

bool Dialog::Usable(int32_t item) const {
    const auto it = items.find(item);
    return it != items.end() && it->second.enabled && it->second.visible;
}

bool DialogFromResource(const std::vector<std::string>& lines, Dialog& dialog, std::string& error) {
    if (lines.empty()) {
        error = "a dialog resource needs a title line";
        return false;
    }
    dialog.title = lines.front();
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        int32_t number = 0;
        // In "3 edit Name" the number ends at 1 and the kind at 6, which leaves "edit" and "Name".
        const auto [rest, status] = std::from_chars(line.data(), line.data() + line.size(), number);
        const size_t afterNumber = static_cast<size_t>(rest - line.data());
        const size_t kindEnd = line.find(' ', afterNumber + 1);
        // A line that ends with its number has no kind; without this test substr could start past
        // the end and throw.
        const std::string word = afterNumber < line.size()
                                     ? line.substr(afterNumber + 1, kindEnd - afterNumber - 1)
                                     : "";
        const auto kind = ParseDialogItemKind(word);
        if (status != std::errc() || number <= 0 || !kind) {
            error = "bad dialog item line \"" + line + "\"";
            return false;
        }
        // A repeated number replaces the kind and text of the earlier line.
        DialogItem& item = dialog.items[number];
        item.kind = *kind;
        item.text = kindEnd == std::string::npos ? "" : line.substr(kindEnd + 1);
    }
    dialog.AddMissingButtons();
    return true;
}

} // namespace simhost
