/*
 * Wraps the host's pop-up and string list calls so that dialogs can pass ordinary C++ text, which
 * is converted to the host's Pascal strings within their fixed size.
 */
#include "DialogSupport.h"

#include "HostAddress.h"
#include "HostRoutines.h"

namespace UI {

PText MakeText(const char* text) {
    PText out{};
    CStringToPString(text, out.data(), out.size());
    return out;
}

PText ListText(int16_t list, int16_t item, const char* fallback) {
    PText text{};
    HostGetIndexedString(gHostCallback, list, item, HostAddress(text), 1);
    // An entry that comes back empty is replaced by the built-in text, so a dialog does not show
    // blank labels.
    return PStringIsEmpty(text.data()) ? MakeText(fallback) : text;
}

void InsertChoice(int32_t dialog, int32_t item, const PText& text, int32_t index) {
    HostInsertChoice(gHostCallback, dialog, item, HostAddress(text), index);
}

void InsertChoice(int32_t dialog, int32_t item, const std::string& text, int32_t index) {
    InsertChoice(dialog, item, MakeText(text.c_str()), index);
}

void SelectChoice(int32_t dialog, int32_t item, int32_t index) {
    HostSelectChoice(gHostCallback, dialog, item, index, 1);
}

} // namespace UI
